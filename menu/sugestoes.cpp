// The main menu's suggestion box: one comment on the program per company name.
#include "menu/F1_TelaPrincipal.h"

#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"
#include "home/sugestoes.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QFrame>
#include <QLocale>

namespace {

// Keeps one comment on the program per company, chosen through the memorial list that the export
// also uses. Label13_Click fills and shows the list, Selecionar_Memorial opens the box for the
// chosen row, and cmdInsere_Click passes the text to Incluir_Sugestao or Alterar_Sugestao,
// depending on whether a comment exists. After a save or a deletion Selecionar_Memorial runs again
// and reloads the box from the database. The handlers find the company through the grid's current
// row, so the hidden list must keep its rows and selection while the box is open.
const QString kTitulo = QStringLiteral("VTQ");

void avisar(const QString& texto) {
    ui::MsgBox(texto, ui::vbExclamation, kTitulo);
}

// A save checks the length the box takes also of a text it did not type (one stored before the box
// was bounded, or imported): a longer one is refused in words and nothing is written.
bool sugestaoCabe(const QString& texto) {
    // The limit itself is still accepted; only a longer text is refused.
    if (texto.size() <= home::kLimiteSugestao) return true;
    // Both numbers are written the Brazilian way, so 1500 appears as "1.500".
    ui::MsgBox(QStringLiteral("A sugestão tem %1 caracteres, mais do que ela pode ter (até %2). Reduza o texto "
                              "para gravá-la.")
                   .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(texto.size()),
                        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(home::kLimiteSugestao)),
               ui::vbCritical, kTitulo);
    return false;
}

} // namespace

void F1_TelaPrincipal::criarSugestoes() {
    PnAviso[0] = new QFrame(this);
    PnAviso[0]->setObjectName(QStringLiteral("PnAviso_0"));
    PnAviso[0]->setStyleSheet(QStringLiteral("QFrame#PnAviso_0 { background: white; border: 1px solid #5a7d5a; }"));
    ui::setTwipsGeometry(PnAviso[0], 3160, 1680, 7212, 5532);
    PnAviso[0]->hide();
    Label1 = new ui::Label(PnAviso[0], QStringLiteral("Label1"),
                           QStringLiteral("Este espaço é reservado para seu(s) comentário(s) sobre a aplicabilidade e "
                                          "eficiência deste sistema. Contamos com sua colaboração!"));
    ui::setTwipsGeometry(Label1, 240, 150, 6735, 1485);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setWordWrap(true);
    Label1->setForeColor(Qt::blue);
    Text1 = new ui::MultiLineTextBox(PnAviso[0], QStringLiteral("Text1"));
    ui::setTwipsGeometry(Text1, 210, 1800, 6852, 2385);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setMaxLength(home::kLimiteSugestao);
    cmdInsere = new ui::CommandButton(PnAviso[0], QStringLiteral("cmdInsere"), QStringLiteral("OK"));
    ui::setTwipsGeometry(cmdInsere, 690, 4620, 1845, 345);
    cmdExcluir = new ui::CommandButton(PnAviso[0], QStringLiteral("cmdExcluir"), QStringLiteral("Excluir/Limpar"));
    ui::setTwipsGeometry(cmdExcluir, 2715, 4605, 1845, 360);
    cmdTelaPrincipal = new ui::CommandButton(PnAviso[0], QStringLiteral("cmdTelaPrincipal"), QStringLiteral("Tela inicial"));
    ui::setTwipsGeometry(cmdTelaPrincipal, 4695, 4605, 1845, 360);
    // The key code travels by reference, so a change made by the filter reaches the text box.
    connect(Text1, &ui::MultiLineTextBox::KeyPress, this, [this](int& k) { Text1_KeyPress(k); });
    connect(cmdInsere, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdInsere_Click);
    connect(cmdExcluir, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdExcluir_Click);
    connect(cmdTelaPrincipal, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdTelaPrincipal_Click);
}

QString F1_TelaPrincipal::razaoDaLinha() const {
    // Column 1 holds the company name. Row 0 is the heading, so with no row selected the first
    // memorial is taken. Memorials with the same company name lead to the same comment.
    return fgrVTQ->TextMatrix(fgrVTQ->Row() > 0 ? fgrVTQ->Row() : 1, 1);
}

void F1_TelaPrincipal::Label13_Click() {
    if (!bancoDisponivel()) return;
    Trap trap;
    trap([&] {
        mModoLista = QStringLiteral("sug");
        lblSelecioneVTQ->setCaption(QStringLiteral("Selecione o VTQ para sugestão"));
        lblSelecioneVTQ->show();
    });
    // Selecionar_Memorial tells the two uses of the list apart by this tag: "Disquete" means
    // export and any other value leads to the suggestion box.
    trap([&] { Frame1->setTag(QStringLiteral("Sugestões")); });
    trap([&] {
        ui::twipsMove(PnAviso[0], 3160, 1680);
        ui::twipsMove(Frame1, 3160, 1680);
        Picture6->hide();
        // The box and its buttons stay disabled until Selecionar_Memorial has a company to work
        // on.
        for (QWidget* w : std::initializer_list<QWidget*>{Text1, cmdInsere, cmdExcluir, cmdTelaPrincipal})
            w->setEnabled(false);
    });
    if (trap.stopped()) return;
    dao::Recordset rs;
    trap([&] {
        // The export list's order, so that a row names the same memorial in every list.
        gSql = QStringLiteral("SELECT NMUNCP, DRAZAOSOCIL, NSEQNC FROM EMPRS ORDER BY NMUNCP, NSEQNC");
        rs = banco().OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    });
    if (trap.stopped() || !rs.isOpen()) return;
    // With no memorial there is no company to attach a comment to, so the list is hidden and the
    // menu given back.
    if (rs.EOF_()) {
        trap([] { ui::MsgBox(QStringLiteral("É necessário cadastrar o VTQ"), ui::vbExclamation, kTitulo); });
        trap([&] { Frame1->hide(); });
        trap([&] { lblSelecioneVTQ->hide(); });
        trap([&] { ativamenu(); });
        return;
    }
    trap([&] {
        Frame1->show();
        Frame1->raise();
        // One heading row plus one row per record: three records give rows 0 to 3, and the loop
        // fills from row 1.
        fgrVTQ->setRows(1 + rs.RecordCount());
        int linha = 1;
        for (; !rs.EOF_(); rs.MoveNext(), ++linha) {
            // The column order matters to other methods: saving reads the memorial's key from
            // columns 0 and 2, and razaoDaLinha reads the name from column 1.
            fgrVTQ->setTextMatrix(linha, 0, rs.Fields(0).toString());
            fgrVTQ->setTextMatrix(linha, 1, rs.Fields(1).toString());
            fgrVTQ->setTextMatrix(linha, 2, rs.Fields(2).toString());
        }
        // A comment is about the program: no status is listed (nor left from another list).
        for (int r = 0; r < fgrVTQ->Rows(); ++r) fgrVTQ->setTextMatrix(r, 3, QString());
    });
    trap([&] {
        fgrVTQ->setTextMatrix(0, 0, QStringLiteral("Código"));
        fgrVTQ->setTextMatrix(0, 1, QStringLiteral("Razão Social"));
        fgrVTQ->setTextMatrix(0, 2, QStringLiteral("Sequência"));
        fgrVTQ->setColWidth(0, 835);
        fgrVTQ->setColWidth(1, 6500);
        fgrVTQ->setColWidth(2, 835);
        fgrVTQ->setColAlignment(0, ui::flexAlignCenterCenter);
    });
    trap([&] { desativamenu(); });
    // Forgets a save made in an earlier visit, so that an existing comment opens with the focus in
    // its text.
    trap([&] { mSugestaoGravada = 0; });
}

void F1_TelaPrincipal::Selecionar_Memorial() {
    Trap trap;
    // The export branch keeps the row's key in globals, replaces the list with Picture6 and
    // returns before anything of the suggestion box is touched.
    if (Frame1->Tag() == QLatin1String("Disquete")) {
        const int r = fgrVTQ->Row() > 0 ? fgrVTQ->Row() : 1;
        trap([&] {
            gNmuncpExp = fgrVTQ->TextMatrix(r, 0);
            gNseqncExp = fgrVTQ->TextMatrix(r, 2);
            gMemorialExp = memorialDaLista(r);
        });
        trap([this] {
            cmdExportar->setEnabled(true);
            Command3->setEnabled(true);
        });
        trap([this] {
            lblSelecioneVTQ->hide();
            Frame1->hide();
        });
        trap([this] {
            pBar1->setValue(0);
            // The notice and the bar of an earlier export wait for "Exportar".
            lblAvisoExportacao->hide();
            pBar1->hide();
        });
        trap([this] {
            Picture6->show();
            Picture6->raise();
        });
        return;
    }
    // An empty optional means that the company has no comment yet. A lookup that fails without
    // stopping the handler looks the same here, but cmdInsere_Click looks again before it writes.
    std::optional<QString> sugestao;
    trap([&] { sugestao = home::Sugestao_Da_Empresa(banco(), razaoDaLinha()); });
    trap([&] {
        Frame1->hide();
        PnAviso[0]->show();
        PnAviso[0]->raise();
        Text1->setEnabled(true);
    });
    if (trap.stopped()) return;
    if (sugestao) {
        trap([&] {
            // Each call puts its second widget right after the first, so the pairs must be given
            // in chain order: text, OK, "Tela inicial", "Excluir/Limpar".
            setTabOrder(Text1, cmdInsere);
            setTabOrder(cmdInsere, cmdTelaPrincipal);
            setTabOrder(cmdTelaPrincipal, cmdExcluir);
        });
        trap([&] { Text1->setText(*sugestao); });
        trap([&] {
            cmdInsere->setEnabled(true);
            cmdTelaPrincipal->setEnabled(true);
            cmdExcluir->setEnabled(true);
        });
        trap([&] {
            // Just after a save the focus goes to the way back to the menu; otherwise it goes to
            // the text.
            if (mSugestaoGravada == 1) cmdTelaPrincipal->setFocus();
            else Text1->setFocus();
        });
    } else {
        trap([&] {
            setTabOrder(cmdInsere, Text1);
            setTabOrder(Text1, cmdTelaPrincipal);
        });
        trap([&] { Text1->setText(QString()); });
        trap([&] {
            cmdInsere->setEnabled(true);
            cmdTelaPrincipal->setEnabled(true);
            // There is nothing stored to delete yet.
            cmdExcluir->setEnabled(false);
        });
        trap([&] { Text1->setFocus(); });
    }
}

void F1_TelaPrincipal::Text1_KeyPress(int& KeyAscii) {
    home::Filtrar_Sugestao(KeyAscii);
}

void F1_TelaPrincipal::cmdInsere_Click() {
    Trap trap;
    // The memorial chosen may have been deleted since (in the data-entry frame): nothing is written,
    // and the menu is given back.
    bool memorial = true;
    trap([&] {
        const int r = fgrVTQ->Row() > 0 ? fgrVTQ->Row() : 1;
        memorial = Memorial_Existe(banco(), qint32(rt::CLng(vtq::Value(fgrVTQ->TextMatrix(r, 0)))),
                                   rt::CDbl(vtq::Value(fgrVTQ->TextMatrix(r, 2))));
    });
    // If the check fails but the handler goes on, memorial is still true and the save continues.
    if (trap.stopped()) return;
    if (!memorial) {
        Avisar_Memorial_Ausente();
        // Closes the box through the same handler as its button, which also reactivates the menu.
        cmdTelaPrincipal_Click();
        return;
    }
    bool existe = false;
    // Looked up at the moment of saving, not taken from when the box opened, so the choice between
    // change and insert follows what is stored now.
    trap([&] { existe = home::Sugestao_Da_Empresa(banco(), razaoDaLinha()).has_value(); });
    if (trap.stopped()) return;
    if (existe) trap([&] { Alterar_Sugestao(); });
    else trap([&] { Incluir_Sugestao(); });
}

void F1_TelaPrincipal::Incluir_Sugestao() {
    Trap trap;
    const int r = fgrVTQ->Row() > 0 ? fgrVTQ->Row() : 1;
    if (Text1->Text().isEmpty()) {
        trap([] { ui::MsgBox(QStringLiteral("O campo não pode estar em branco."), ui::vbCritical, kTitulo); });
        return;
    }
    if (!sugestaoCabe(Text1->Text())) return;
    bool existe = false;
    // Checked again so that this method keeps to one comment per company even when it is called on
    // its own.
    trap([&] { existe = home::Sugestao_Da_Empresa(banco(), razaoDaLinha()).has_value(); });
    if (trap.stopped()) return;
    if (existe) {
        trap([] { ui::MsgBox(QStringLiteral("Sugestão já cadastrada"), ui::vbOKOnly); });
        return;
    }
    bool gravado = false;
    trap([&] {
        // The key as the list shows it, read as numbers.
        const qint32 n = qint32(rt::CLng(vtq::Value(fgrVTQ->TextMatrix(r, 0))));
        const double s = rt::CDbl(vtq::Value(fgrVTQ->TextMatrix(r, 2)));
        home::Inserir_Sugestao(banco(), n, s, Text1->Text());
        // Reached only when the insert did not fail. Otherwise gravado stays false, and the method
        // returns with the typed text still in the box.
        gravado = true;
    });
    if (!gravado) return;
    trap([] { avisar(QStringLiteral("Sua sugestão foi cadastrada com sucesso.")); });
    trap([&] { Text1->setText(QString()); });
    // Must be set before Selecionar_Memorial, which reads it to place the focus. That call then
    // finds the new comment, shows it as stored and enables "Excluir/Limpar".
    trap([&] { mSugestaoGravada = 1; });
    trap([&] { Selecionar_Memorial(); });
}

void F1_TelaPrincipal::Alterar_Sugestao() {
    Trap trap;
    if (Text1->Text().isEmpty()) {
        trap([] { ui::MsgBox(QStringLiteral("O campo não pode estar em branco."), ui::vbCritical, kTitulo); });
        return;
    }
    // Refused before the write, so the stored comment stays as it was.
    if (!sugestaoCabe(Text1->Text())) return;
    // A comment not found is refused by the write, and the box keeps the text.
    if (!trap([&] { home::Atualizar_Sugestao(banco(), razaoDaLinha(), Text1->Text()); })) return;
    trap([&] { avisar(QStringLiteral("Sua sugestão foi alterada com sucesso.")); });
    trap([&] { Text1->setText(QString()); });
    trap([&] { mSugestaoGravada = 1; });
    trap([&] { Selecionar_Memorial(); });
}

void F1_TelaPrincipal::cmdExcluir_Click() {
    Trap trap;
    // A failed deletion returns here, before the success message, and leaves the text in the box.
    if (!trap([&] { home::Apagar_Sugestao(banco(), razaoDaLinha()); })) return;
    trap([&] { avisar(QStringLiteral("Sua sugestão foi excluída com sucesso.")); });
    trap([&] { Text1->setText(QString()); });
    // The lookup now finds no comment, so the box reopens empty with "Excluir/Limpar" disabled.
    trap([&] { Selecionar_Memorial(); });
}

void F1_TelaPrincipal::cmdTelaPrincipal_Click() {
    Trap trap;
    // Text not yet saved is not asked about; the next selection replaces it.
    trap([&] { PnAviso[0]->hide(); });
    trap([&] { ativamenu(); });
}
