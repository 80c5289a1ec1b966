// The main menu's information panels: the general orientation guide, the regional offices and
// the links to the agency's web pages.
#include "menu/F1_TelaPrincipal.h"

#include "core/errors.h"
#include "core/globals.h"
#include "home/enderecos.h"
#include "home/orientacao.h"
#include "home/regionais.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

// Builds the main menu's guide, office list and web links, then opens and closes them over the
// menu by showing and hiding what was built. Opening the guide or the office list ends with
// desativamenu and closing ends with ativamenu, so the two calls must stay paired. The guide's
// state is the page number mPagina plus the enabled state of its two paging buttons, and both
// paging handlers redraw through Mostrar_Pagina. The office list is read from the database again
// at each opening. Two of the links do nothing while the guide is open.
ui::Label* link(QWidget* pai, const QString& nome, const QString& texto, const QString& fonte, const QColor& cor,
                int left, int top, int width, int height) {
    auto* l = new ui::Label(pai, nome, texto);
    ui::setTwipsGeometry(l, left, top, width, height);
    QFont f(fonte);
    f.setPointSizeF(8.25);
    f.setBold(true);
    l->setFont(f);
    l->setForeColor(cor);
    return l;
}

} // namespace

// Everything that opens later is created hidden here, so a click only has to place and show it.
// Widgets made inside a panel appear and disappear with it, but the three guide buttons are
// children of the window and must be shown and hidden one by one.
void F1_TelaPrincipal::criarPaineis() {
    // ---- general orientation
    picOrintGerais = new ui::PictureBox(this, QStringLiteral("picOrintGerais"));
    ui::setTwipsGeometry(picOrintGerais, 3090, 2235, 7665, 4050);
    picOrintGerais->setBackColor(palette().color(QPalette::Base));
    picOrintGerais->hide();
    txtOrintGerais = new ui::MultiLineTextBox(picOrintGerais, QStringLiteral("txtOrintGerais"));
    ui::setTwipsGeometry(txtOrintGerais, 0, 0, 7635, 4020);
    // A page to read: no caret, no selection, no typing, no scrolling, yet not greyed.
    txtOrintGerais->setReadOnly(true);
    txtOrintGerais->setFocusPolicy(Qt::NoFocus);
    // The attribute also covers the box's viewport, so the wheel cannot scroll a page whose scroll
    // bars are turned off.
    txtOrintGerais->setAttribute(Qt::WA_TransparentForMouseEvents);
    txtOrintGerais->setTextInteractionFlags(Qt::NoTextInteraction);
    txtOrintGerais->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtOrintGerais->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtOrintGerais->setFrameShape(QFrame::NoFrame);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    arial.setBold(true);
    txtOrintGerais->setFont(arial);
    txtOrintGerais->setStyleSheet(
        QStringLiteral("QPlainTextEdit#txtOrintGerais { background: rgb(215,175,55); color: rgb(0,0,192); }"));
    // Created after the text box under the same parent, so it is drawn on top of the text. The
    // position given here is only a start: Posicionar_Tecla_Tab moves it to the gap in the
    // sentence.
    picTAB = new ui::PictureBox(picOrintGerais, QStringLiteral("picTAB"));
    ui::setTwipsGeometry(picTAB, 645, 2265, 555, 375);
    picTAB->setBackColor(QColor(215, 175, 55));
    picTAB->setPicture(home::Figura_Tecla_Tab());
    picTAB->setAttribute(Qt::WA_TransparentForMouseEvents);
    picTAB->hide();
    const auto botao = [this](const QString& nome, const QString& texto, int left) {
        auto* b = new ui::CommandButton(this, nome, texto);
        // The guide panel ends at 2235 + 4050 = 6285 twips, so a top of 6300 puts the buttons just
        // under it. The first button ends at 5015 + 1815 = 6830, before the next one starts at
        // 6885.
        ui::setTwipsGeometry(b, left, 6300, 1815, 420);
        b->hide();
        return b;
    };
    cmdOrintGerais = botao(QStringLiteral("cmdOrintGerais"), QStringLiteral("&Tela Inicial"), 5015);
    cmdOrientc = botao(QStringLiteral("cmdOrientc"), QStringLiteral("&Voltar"), 6885);
    cmdOrientc2 = botao(QStringLiteral("cmdOrientc2"), QStringLiteral("&Continuar"), 8835);
    connect(cmdOrintGerais, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdOrintGerais_Click);
    connect(cmdOrientc, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdOrientc_Click);
    connect(cmdOrientc2, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdOrientc2_Click);

    // ---- regional offices
    PnAviso[1] = new QFrame(this);
    PnAviso[1]->setObjectName(QStringLiteral("PnAviso_1"));
    PnAviso[1]->setStyleSheet(QStringLiteral("QFrame#PnAviso_1 { background: #f0f0f0; border: 1px solid #5a7d5a; }"));
    ui::setTwipsGeometry(PnAviso[1], 3160, 1680, 7665, 4305);
    PnAviso[1]->hide();
    Label4 = new ui::Label(PnAviso[1], QStringLiteral("Label4"), QStringLiteral("Agências Ambientais da Kestro :"));
    ui::setTwipsGeometry(Label4, 60, 0, 6735, 375);
    Label4->setFontBold(true);
    fgr1 = new ui::FlexGrid(PnAviso[1], QStringLiteral("fgr1"));
    ui::setTwipsGeometry(fgr1, 105, 375, 7500, 3405);
    // Its column widths are in twips for an 8-point sans-serif face.
    QFont oito(QStringLiteral("Arial"));
    oito.setPointSize(8);
    fgr1->setFont(oito);
    fgr1->setFixedRows(1);
    fgr1->setFixedCols(0);
    Command1 = new ui::CommandButton(PnAviso[1], QStringLiteral("Command1"), QStringLiteral("Tela inicial"));
    Command1->setIndex(3);
    ui::setTwipsGeometry(Command1, 6108, 3840, 1452, 360);
    connect(fgr1, &ui::FlexGrid::RowColChange, this, &F1_TelaPrincipal::fgr1_RowColChange);
    connect(Command1, &ui::CommandButton::Click, this, [this] { Command1_Click(3); });

    // ---- links
    Label5 = new MenuLabel(QStringLiteral("Label5"), QStringLiteral("Agência Ambiental de sua região"), this);
    ui::setTwipsGeometry(Label5, 3345, 6840, 4000, 255);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setStyleSheet(QStringLiteral("color: white; font-weight: bold; text-decoration: underline;"));
    connect(Label5, &MenuLabel::Click, this, &F1_TelaPrincipal::Label5_Click);
    Label6 = link(this, QStringLiteral("Label6"),
                  QStringLiteral("Para saber qual a Agência Ambiental que atende a sua região consulte:"),
                  QStringLiteral("Arial"), Qt::blue, 3315, 6240, 6915, 240);
    Label7 = link(this, QStringLiteral("Label7"),
                  QStringLiteral("- Na Região Metropolitana da Capital (") + sys::agencyWebHost() +
                      QStringLiteral("/licenciamento/cep.asp)"),
                  QStringLiteral("Arial"), Qt::red, 3345, 6435, 7125, 210);
    Label14 = link(this, QStringLiteral("Label14"),
                   QStringLiteral("- No Litoral ou no Interior (") + sys::agencyWebHost() +
                       QStringLiteral("/licenciamento/municipios.asp)"),
                   QStringLiteral("Arial"), Qt::red, 3345, 6615, 6615, 210);
    Label2 = link(this, QStringLiteral("Label2"), QStringLiteral("http://") + sys::agencyWebHost(),
                  QStringLiteral("Tahoma"), Qt::red, 8055, 5220, 2655, 390);
    Label7->setCursor(Qt::PointingHandCursor);
    Label14->setCursor(Qt::PointingHandCursor);
    Label2->setCursor(Qt::PointingHandCursor);
    // An empty image over the address; the address takes the clicks where the two overlap.
    Image3 = new MenuLabel(QStringLiteral("Image3"), QString(), this);
    ui::setTwipsGeometry(Image3, 8025, 5145, 2550, 420);
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Image3 was created later and would otherwise lie on top. The loop below keeps this order: it
    // lowers Label2 first and Label5 last, so Label5 ends at the bottom and Label2 stays above
    // Image3.
    Label2->raise();
    // The links lie under every panel that opens over them (lists, orientation, offices).
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Image3, Label14, Label7, Label6, Label5})
        w->lower();
    connect(Label7, &ui::Label::Click, this, &F1_TelaPrincipal::Label7_Click);
    connect(Label14, &ui::Label::Click, this, &F1_TelaPrincipal::Label14_Click);
    connect(Label2, &ui::Label::Click, this, &F1_TelaPrincipal::Label2_Click);
    // Label7 and Label14 stay enabled while the guide is open, so the hand pointer set above is
    // chosen again at each mouse move.
    connect(Label7, &ui::Label::MouseMove, this, [this](int, int, int, int) { Label7_MouseMove(); });
    connect(Label14, &ui::Label::MouseMove, this, [this](int, int, int, int) { Label14_MouseMove(); });
}

// ---------------------------------------------------------------- general orientation

bool F1_TelaPrincipal::orientacaoAberta() const {
    // isHidden() reports the panel's own hide state; isVisible() would also be false while the
    // window itself is not on screen.
    return !picOrintGerais->isHidden();
}

// The first piece replaces the previous page and the others are appended. Only the last page has
// the key picture, and a page without pieces would leave the old text standing.
void F1_TelaPrincipal::Mostrar_Pagina(int n) {
    Trap trap;
    const QStringList pedacos = home::Pedacos_Pagina(n);
    for (int i = 0; i < pedacos.size(); ++i) {
        // Tested before piece i is added, so the picture is placed against the pieces already on
        // screen, the last of which must hold the gap.
        if (n == home::kPaginasOrientacao && i == home::kPedacosAntesDaTecla) {
            // The Tab-key picture stands in the blanks the TAB-key sentence leaves.
            trap([&] {
                Posicionar_Tecla_Tab();
                picTAB->setVisible(true);
            });
        }
        trap([&] {
            if (i == 0) txtOrintGerais->setText(pedacos[i]);
            else txtOrintGerais->setText(txtOrintGerais->Text() + pedacos[i]);
        });
        // A stop leaves the pieces added so far and skips the final widening.
        if (trap.stopped()) return;
    }
    // The text is whole now: the blanks are drawn as wide as the picture, which then covers
    // them alone and not the full stop after them.
    if (n == home::kPaginasOrientacao) trap([&] { Posicionar_Tecla_Tab(true); });
}

// Moves the picture to the gap in the text now shown; with alargar it first widens the gap's three
// blanks to the picture's width. If the gap's text is not on the page, the picture stays where it
// was.
void F1_TelaPrincipal::Posicionar_Tecla_Tab(bool alargar) {
    const QString lacuna = home::Lacuna_Tecla_Tab();
    // Paragraph breaks count as one character here as they do in the document, so an index into
    // this string is also a cursor position.
    const QString visivel = txtOrintGerais->document()->toPlainText();
    const int inicio = visivel.lastIndexOf(lacuna);
    if (inicio < 0) return;
    // The gap's text must contain three blanks in a row. If it starts at 200 and its blanks come
    // 10 characters in, brancos is 210.
    const int brancos = inicio + lacuna.indexOf(QStringLiteral("   "));
    QTextCursor cursor(txtOrintGerais->document());
    if (alargar) {
        // Only how the blanks are drawn changes; the text keeps its three blanks.
        cursor.setPosition(brancos);
        cursor.setPosition(brancos + 3, QTextCursor::KeepAnchor);
        const QFontMetrics fm(cursor.charFormat().font());
        const int falta = picTAB->width() - fm.horizontalAdvance(QStringLiteral("   "));
        // Nothing is added when the blanks are already wide enough, so widening a gap twice does
        // not stretch it further.
        if (falta > 0) {
            QTextCharFormat largo;
            largo.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // The spacing is added after each of the three blanks. With a picture 37 pixels wide
            // and blanks measuring 12, falta is 25 and each blank gains (25 + 2) / 3 = 9 pixels,
            // which makes the gap 39 wide, two more than the picture.
            largo.setFontLetterSpacing((falta + 2) / 3.0);
            cursor.mergeCharFormat(largo);
        }
    }
    // Drops the selection and returns to the first blank. The rectangle is read after the widening
    // because a wider gap can change where the line breaks.
    cursor.setPosition(brancos);
    const QRect celula = txtOrintGerais->cursorRect(cursor);
    // cursorRect answers in viewport coordinates, while the picture is placed in those of
    // picOrintGerais, its parent.
    const QPoint alvo = txtOrintGerais->viewport()->mapTo(picOrintGerais, celula.topLeft());
    // Taller than a line, it hangs from the top of the blanks' line into the blank line below
    // and leaves the text above it uncovered.
    picTAB->move(alvo.x(), alvo.y());
}

void F1_TelaPrincipal::lblOrintGerais_Click() {
    Trap trap;
    trap([&] {
        ui::twipsMove(picOrintGerais, 3090, 2235);
        picOrintGerais->setVisible(true);
    });
    trap([&] {
        ui::twipsMove(cmdOrintGerais, 5015, 6300);
        cmdOrintGerais->setVisible(true);
    });
    trap([&] {
        ui::setTwipsTop(cmdOrientc, 6300);
        cmdOrientc->setVisible(true);
    });
    trap([&] {
        cmdOrientc2->setVisible(true);
        // Takes its height from cmdOrientc, so that button has to be placed first.
        cmdOrientc2->move(cmdOrientc2->x(), cmdOrientc->y());
    });
    trap([&] {
        // Page 1 is reached by a simulated "Continuar" from page 0. This needs cmdOrientc2
        // enabled, or the page would stay 0; cmdOrintGerais_Click enables it again at each closing
        // for this reason.
        mPagina = 0;
        cmdOrientc2_Click();
    });
    trap([&] {
        mPagina = 1;
        // The simulated click has just enabled "Voltar", because it handles page 1 like page 2. It
        // is turned off afterwards, as nothing comes before the first page.
        cmdOrientc->setEnabled(false);
    });
    // Label7 and Label14 are not disabled with these; their handlers ask orientacaoAberta()
    // instead.
    trap([&] { Image3->setEnabled(false); });
    trap([&] { Label2->setEnabled(false); });
    trap([&] { Image1->setEnabled(false); });
    trap([&] { Label5->setEnabled(false); });
    trap([&] { desativamenu(); });
}

void F1_TelaPrincipal::cmdOrientc2_Click() {
    Trap trap;
    trap([&] {
        // The page advances only while the button is enabled, which keeps a direct call on the
        // last page from running past the end.
        if (cmdOrientc2->isEnabled()) mPagina = mPagina.toLongLong() + 1;
    });
    const int n = int(mPagina.toLongLong());
    trap([&] { Mostrar_Pagina(n); });
    // Going from page 1 to page 2 is what gives "Voltar" back to the user. Later pages find it
    // enabled already.
    if (n == 1 || n == 2) trap([&] { cmdOrientc->setEnabled(true); });
    if (n == home::kPaginasOrientacao) trap([&] { cmdOrientc2->setEnabled(false); });
}

void F1_TelaPrincipal::cmdOrientc_Click() {
    Trap trap;
    trap([&] {
        if (cmdOrientc->isEnabled()) mPagina = mPagina.toLongLong() - 1;
    });
    const int n = int(mPagina.toLongLong());
    trap([&] { Mostrar_Pagina(n); });
    if (n == 1) {
        trap([&] { cmdOrientc->setEnabled(false); });
        trap([&] { cmdOrientc2->setEnabled(true); });
    } else if (n == home::kPaginasOrientacao - 1) {
        // The text is already that of the page before, so the picture has to go. Of the two
        // branches only this one hides it, which relies on the guide having at least three pages.
        trap([&] { picTAB->setVisible(false); });
        trap([&] { cmdOrientc2->setEnabled(true); });
    }
}

void F1_TelaPrincipal::cmdOrintGerais_Click() {
    Trap trap;
    trap([&] { cmdOrintGerais->setVisible(false); });
    trap([&] { picOrintGerais->setVisible(false); });
    trap([&] { cmdOrientc->setVisible(false); });
    trap([&] {
        // Reading to the last page leaves "Continuar" disabled, and the next opening depends on
        // it. mPagina needs no reset here, since opening sets it.
        cmdOrientc2->setEnabled(true);
        cmdOrientc2->setVisible(false);
    });
    trap([&] { picTAB->setVisible(false); });
    trap([&] { Image3->setEnabled(true); });
    trap([&] { Label2->setEnabled(true); });
    trap([&] { Image1->setEnabled(true); });
    trap([&] { Label5->setEnabled(true); });
    trap([&] { ativamenu(); });
}

// ---------------------------------------------------------------- regional offices

void F1_TelaPrincipal::Label11_Click() {
    // Without a database the click does nothing: no panel opens and the menu stays active.
    if (!bancoDisponivel()) return;
    Trap trap;
    trap([&] {
        ui::twipsMove(PnAviso[1], 3160, 1680);
        PnAviso[1]->setVisible(true);
        PnAviso[1]->raise();
    });
    trap([&] {
        PnAviso[0]->setVisible(false);
        Frame1->setVisible(false);
        if (auto* painel = findChild<QWidget*>(QStringLiteral("Picture6"))) painel->setVisible(false);
    });
    trap([&] {
        // The grid keeps its cells between openings, so the old ones are emptied before the new
        // size is known.
        for (int r = 0; r < fgr1->Rows(); ++r)
            for (int c = 0; c < fgr1->Cols(); ++c) fgr1->setTextMatrix(r, c, QString());
    });
    dao::Recordset rs;
    trap([&] {
        // The count must use the same filter as the list query below, because it sizes the grid
        // that query fills.
        gSql = QStringLiteral("SELECT count(*) AS numregio FROM REGNL") + home::Filtro_Regionais();
        rs = banco().OpenRecordset(gSql, {}, dao::dbOpenForwardOnly);
    });
    // Two extra rows hold the headings (row 0) and the office with NREGNL = 1 (row 1). With a
    // count of 14 there are 16 rows, and the filtered offices fill rows 2 to 15.
    trap([&] { fgr1->setRows(int(rs.Fields(QStringLiteral("numregio")).toLongLong()) + 2); });
    trap([&] {
        // This office is read by itself, outside the filter and the sort, so that it heads the
        // list.
        rs = banco().OpenRecordset(home::Colunas_Regionais() + QStringLiteral(" FROM REGNL WHERE NREGNL = 1"),
                                   {}, dao::dbOpenForwardOnly);
    });
    // The columns must exist before any cell of them is written.
    trap([&] { fgr1->setCols(home::kColunasRegionais); });
    trap([&] {
        const QStringList celulas = home::Celulas_Regional(rs);
        for (int c = 0; c < celulas.size(); ++c) fgr1->setTextMatrix(1, c, celulas[c]);
    });
    trap([&] {
        // Offices in Portuguese alphabetical order, letter case ignored.
        gSql = home::Colunas_Regionais() + QStringLiteral(" FROM REGNL") + home::Filtro_Regionais() +
               QStringLiteral(" ORDER BY DRESMDREGNL COLLATE PTBR");
        rs = banco().OpenRecordset(gSql, {}, dao::dbOpenForwardOnly);
    });
    trap([&] {
        int linha = 2;
        for (; !rs.EOF_(); rs.MoveNext(), ++linha) {
            const QStringList celulas = home::Celulas_Regional(rs);
            for (int c = 0; c < celulas.size(); ++c) fgr1->setTextMatrix(linha, c, celulas[c]);
        }
    });
    // Called directly to put back the headings that the clearing above removed and to set the
    // column widths.
    trap([&] { fgr1_RowColChange(); });
    trap([&] { desativamenu(); });
}

void F1_TelaPrincipal::Label5_Click() {
    Label11_Click();
}

void F1_TelaPrincipal::fgr1_RowColChange() {
    Trap trap;
    const QStringList titulos = home::Titulos_Regionais();
    const QList<int> larguras = home::Larguras_Regionais();
    for (int c = 0; c < home::kColunasRegionais; ++c) {
        trap([&] {
            // Leaves this column's step only, not the loop. It covers a cell change that comes
            // before Label11_Click has set the number of columns.
            if (c >= fgr1->Cols()) return;
            fgr1->setColWidth(c, larguras[c]);
            fgr1->setTextMatrix(0, c, titulos[c]);
            fgr1->setFixedAlignment(c, ui::flexAlignCenterCenter);
        });
    }
}

// The index of the button is not used. Panels that Label11_Click hid stay hidden, and only the
// menu is given back.
void F1_TelaPrincipal::Command1_Click(int) {
    Trap trap;
    trap([&] { PnAviso[1]->setVisible(false); });
    trap([&] { ativamenu(); });
}

// ---------------------------------------------------------------- links

void F1_TelaPrincipal::Label7_Click() {
    if (orientacaoAberta()) return;
    Trap trap;
    trap([] { home::Abrir_Endereco(home::Endereco_Capital()); });
}

void F1_TelaPrincipal::Label14_Click() {
    if (orientacaoAberta()) return;
    Trap trap;
    trap([] { home::Abrir_Endereco(home::Endereco_Interior()); });
}

void F1_TelaPrincipal::Label2_Click() {
    // No test for an open guide is needed here, because opening the guide disables Label2.
    Trap trap;
    trap([] { home::Abrir_Endereco(home::Endereco_Site()); });
}

void F1_TelaPrincipal::Label7_MouseMove() {
    Label7->setCursor(orientacaoAberta() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void F1_TelaPrincipal::Label14_MouseMove() {
    Label14->setCursor(orientacaoAberta() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}
