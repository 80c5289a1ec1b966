/*
 * Adds or changes one raw material or product of a memorial, with its quantity and unit. gModo
 * chooses between adding and changing, gImatriprimaprodt chooses the kind, and gNmuncp, gNseqnc,
 * gAinfrm and gCmatriprima address the stored row. When adding, the user picks an item from the
 * quick list or the keyword results, types the quantity and picks the unit. When changing, the row
 * is loaded and its item code stays fixed. The picked codes live in two text boxes, and "&Ok"
 * checks the whole row against the declared rules before the insert or update. Handlers run their
 * steps through Trap and read trap.stopped() where later steps must not follow a failure.
 */
#include "materials/frmMateriaPrima.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/pesquisa.h"
#include "core/proprios.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "materials/comum.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

using namespace materiais;

namespace {

// The comparisons below use > against this bound, so a code equal to it is treated as a dictionary
// item.
constexpr qint64 kLimiteProprio = proprios::kMateriais.limite; // own items lie above
constexpr double kAlturaItem = 201.67;      // the lists' fixed row height for the tooltips

// The declared box of a control of the window, under the caption of the kind it shows.
const caixas::Caixa& caixaDe(const ui::TextBox* t) {
    // The same control can be declared under both captions, so name and caption must both match.
    // These texts therefore have to agree with the declarations letter for letter, accents
    // included.
    const QString janela = gImatriprimaprodt == QLatin1String("M") ? QStringLiteral("Matéria Prima")
                                                                   : QStringLiteral("Produtos");
    for (const caixas::Caixa& c : caixas::Caixas_Materiais())
        if (t->objectName() == QLatin1String(c.controle) && janela == QString::fromUtf8(c.janela)) return c;
    // Reached when no declaration matches this control. Q_ASSERT does nothing in a build without
    // asserts, and the first declaration is then returned because the function has to yield a
    // reference.
    Q_ASSERT(false);
    return caixas::Caixas_Materiais().first();
}

} // namespace

// Creates the controls first, then sets the tab order, then connects the signals and registers the
// focus callbacks, so nothing set on a control during construction reaches a handler of this
// window.
frmMateriaPrima::frmMateriaPrima() : ui::Form(QStringLiteral("frmMateriaPrima"), /*mdiChild=*/true) {
    Dimensionar(this, 9930, 6930);

    fraCbclh = Criar_Cabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);
    fraCbclh->setEnabled(false);

    // Disabling a Qt parent disables its children, so the code, description and unit boxes inside
    // cannot be entered until the frame is enabled. Form_Load does that when a row is being
    // changed.
    fraMatriPrima = new ui::Frame(this, QStringLiteral("fraMatriPrima"));
    place(fraMatriPrima, 120, 660, 9690, 1215);
    fraMatriPrima->setEnabled(false);
    lblIdentForm = new ui::Label(fraMatriPrima, QStringLiteral("lblIdentForm"));
    place(lblIdentForm, 120, 0, 2500, 255);
    // The frame's title: drawn over the frame's top edge, which it hides behind its caption.
    lblIdentForm->setAutoFillBackground(true);
    Label2 = new ui::Label(fraMatriPrima, QStringLiteral("Label2"), QStringLiteral("Código"));
    place(Label2, 120, 300, 1095, 255);
    txtcMatriprima = new ui::TextBox(fraMatriPrima, QStringLiteral("txtcMatriprima"));
    place(txtcMatriprima, 120, 540, 1095, 315);
    txtcMatriprima->setLocked(true);
    txtcMatriprima->setAlignment(Qt::AlignCenter);
    Label17 = new ui::Label(fraMatriPrima, QStringLiteral("Label17"), QStringLiteral("Descrição"));
    place(Label17, 1320, 300, 5000, 255);
    txtdMatriPrima = new ui::TextBox(fraMatriPrima, QStringLiteral("txtdMatriPrima"));
    place(txtdMatriPrima, 1320, 540, 5655, 315);
    txtdMatriPrima->setLocked(true);
    txtdMatriPrima->setMaxLength(100);
    // The label and the quantity frame belong to the window, not to fraMatriPrima, so they do not
    // share its disabled state. They still line up with it: the label's top is 660 + 300 = 960,
    // and the quantity box's top is 1140 + 60 = 1200, the same as 660 + 540 for the other boxes.
    Label19 = new ui::Label(this, QStringLiteral("Label19"), QStringLiteral("Qt. Média Ano"));
    place(Label19, 7200, 960, 1215, 255);
    Label21 = new ui::Label(fraMatriPrima, QStringLiteral("Label21"), QStringLiteral("Unidade"));
    place(Label21, 8520, 300, 1000, 255);
    txtcSiglaUnidd = new ui::TextBox(fraMatriPrima, QStringLiteral("txtcSiglaUnidd"));
    place(txtcSiglaUnidd, 8520, 540, 1035, 315);
    txtcSiglaUnidd->setLocked(true);
    txtcSiglaUnidd->setAlignment(Qt::AlignCenter);
    // Holds the unit's code, which is what gets stored. The visible box above it shows just the
    // abbreviation.
    txtcUnidd = new ui::TextBox(fraMatriPrima, QStringLiteral("txtcUnidd"));
    place(txtcUnidd, 8520, 880, 1035, 315);
    txtcUnidd->setLocked(true);
    txtcUnidd->setVisible(false);
    // The quantity has a frame of its own so that it can be opened for typing once an item is
    // picked while the description stays closed.
    fraMatriPrima1 = new ui::Frame(this, QStringLiteral("fraMatriPrima1"));
    place(fraMatriPrima1, 7140, 1140, 1335, 555);
    fraMatriPrima1->setEnabled(false);
    fraMatriPrima1->setFlat(true);
    txtqMatriPrima = new ui::TextBox(fraMatriPrima1, QStringLiteral("txtqMatriPrima"));
    place(txtqMatriPrima, 60, 60, 1215, 315);
    txtqMatriPrima->setAlignment(Qt::AlignRight);
    txtqMatriPrima->setMaxLength(11);

    lblMsgMatriPrima = new ui::Label(this, QStringLiteral("lblMsgMatriPrima"), kDicaRapida);
    place(lblMsgMatriPrima, 120, 1920, 6855, 255);
    txtPesquisa = new ui::TextBox(this, QStringLiteral("txtPesquisa"));
    txtPesquisa->setMaxLength(100); // a keyword that finds nothing becomes the description
    place(txtPesquisa, 120, 2190, 6855, 315);
    lstdMatriPrima = new ui::ListBox(this, QStringLiteral("lstdMatriPrima"));
    place(lstdMatriPrima, 120, 2520, 6855, 3255);
    lstdMatriPrima->setSorted(true);
    // Occupies the same rectangle as the quick list and, being created later, is stacked above it.
    // Showing or hiding this list is enough to switch between the two searches.
    lstdMatriPrima2 = new ui::ListBox(this, QStringLiteral("lstdMatriPrima2"));
    place(lstdMatriPrima2, 120, 2520, 6855, 3255);
    lstdMatriPrima2->setSorted(true);
    lstdMatriPrima2->setVisible(false);

    fraPesquisa = new ui::Frame(this, QStringLiteral("fraPesquisa"));
    place(fraPesquisa, 7080, 1920, 2730, 3855);
    OptPesquisa[0] =
        new ui::OptionButton(fraPesquisa, QStringLiteral("OptPesquisa"), QStringLiteral("Pesquisa Rápida"));
    place(OptPesquisa[0], 120, 240, 2500, 255);
    OptPesquisa[1] =
        new ui::OptionButton(fraPesquisa, QStringLiteral("OptPesquisa"), QStringLiteral("Por Palavra-Chave"));
    place(OptPesquisa[1], 120, 540, 2500, 255);
    for (int i = 0; i < 2; ++i)
        OptPesquisa[i]->setIndex(i);
    // Set before the Click connections are made, so choosing the quick search here runs no handler
    // and moves no focus.
    OptPesquisa[0]->setValue(true);
    Frame2 = new ui::Frame(fraPesquisa, QStringLiteral("Frame2"));
    place(Frame2, 60, 900, 2610, 2895);
    Label4 =
        new ui::Label(Frame2, QStringLiteral("Label4"),
                      QStringLiteral("Não encontrada a descrição desejada (Pesquisa Rápida) :\n"
                                     "1. Clique na opção Por Palavra-Chave;\n"
                                     "2. Digite uma palavra contida na descrição desejada e aperte a tecla "
                                     "ENTER;\n"
                                     "3. O programa localizará descrições que contenham a palavra digitada;\n"
                                     "4. Não localizando a descrição desejada, o usuário poderá incluir essa "
                                     "nova descrição 5. Complete a descrição."));
    Label4->setWordWrap(true);
    place(Label4, 60, 120, 2490, 2745);

    lblMsgUniddMedda = new ui::Label(this, QStringLiteral("lblMsgUniddMedda"),
                                     QStringLiteral("( Selecione com duplo clique )"));
    // The unit picker takes the place of the search frame. Both begin at 7080, 1920, and the unit
    // list ends at 2520 + 3255 = 5775, as the frame does at 1920 + 3855. Whoever shows one has to
    // hide the other.
    place(lblMsgUniddMedda, 7080, 1920, 2730, 255);
    lblMsgUniddMedda->setVisible(false);
    txtPesquisa_Medidas = new ui::TextBox(this, QStringLiteral("txtPesquisa_Medidas"));
    place(txtPesquisa_Medidas, 7080, 2190, 2730, 315);
    txtPesquisa_Medidas->setVisible(false);
    lstUniddMedda = new ui::ListBox(this, QStringLiteral("lstUniddMedda"));
    place(lstUniddMedda, 7080, 2520, 2730, 3255);
    lstUniddMedda->setSorted(true);
    lstUniddMedda->setVisible(false);

    Frame1 = Criar_Botoes_Gravar(this, 5880, cmdOk, cmdCancelar, cmdfechar);
    cmdCancelar->setCancel(true);

    const QList<QWidget*> ordem{txtPesquisa,    lstdMatriPrima, lstdMatriPrima2,     txtdMatriPrima,
                                txtqMatriPrima, txtcSiglaUnidd, txtPesquisa_Medidas, lstUniddMedda,
                                cmdOk,          cmdCancelar,    cmdfechar,           OptPesquisa[0],
                                OptPesquisa[1]};
    // Each call links one neighbouring pair, so the order of the list above is the order of the
    // Tab key.
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    caixas::Alargar(this, caixas::Caixas_Materiais());

    for (int i = 0; i < 2; ++i)
        connect(OptPesquisa[i], &ui::OptionButton::Click, this, [this, i] { OptPesquisa_Click(i); });
    connect(txtPesquisa, &ui::TextBox::Change, this, [this] { txtPesquisa_Change(); });
    connect(txtPesquisa, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtPesquisa_KeyDown(k, s); });
    connect(txtPesquisa, &ui::TextBox::KeyPress, this, [this](int& k) { txtPesquisa_KeyPress(k); });
    connect(lstdMatriPrima, &ui::ListBox::DblClick, this, [this] { lstdMatriPrima_DblClick(); });
    connect(lstdMatriPrima, &ui::ListBox::KeyPress, this, [this](int& k) { lstdMatriPrima_KeyPress(k); });
    connect(lstdMatriPrima2, &ui::ListBox::DblClick, this, [this] { lstdMatriPrima2_DblClick(); });
    connect(lstdMatriPrima2, &ui::ListBox::KeyPress, this, [this](int& k) { lstdMatriPrima2_KeyPress(k); });
    connect(txtdMatriPrima, &ui::TextBox::KeyPress, this, [this](int& k) { txtdMatriPrima_KeyPress(k); });
    connect(txtqMatriPrima, &ui::TextBox::KeyPress, this, [this](int& k) { txtqMatriPrima_KeyPress(k); });
    connect(txtPesquisa_Medidas, &ui::TextBox::Change, this, [this] { txtPesquisa_Medidas_Change(); });
    connect(txtPesquisa_Medidas, &ui::TextBox::KeyDown, this,
            [this](int& k, int s) { txtPesquisa_Medidas_KeyDown(k, s); });
    connect(txtPesquisa_Medidas, &ui::TextBox::KeyPress, this,
            [this](int& k) { txtPesquisa_Medidas_KeyPress(k); });
    connect(lstUniddMedda, &ui::ListBox::DblClick, this, [this] { lstUniddMedda_DblClick(); });
    connect(lstUniddMedda, &ui::ListBox::KeyPress, this, [this](int& k) { lstUniddMedda_KeyPress(k); });
    for (ui::ListBox* lista : {lstdMatriPrima, lstdMatriPrima2, lstUniddMedda})
        connect(lista, &ui::ListBox::MouseMove, this, [lista](int, int, int, int y) {
            // An empty list has no item under the mouse to describe, so its tooltip is left as it
            // is.
            if (lista->ListCount() == 0) return;
            lista->setToolTip(Dica_Lista(lista, y, kAlturaItem));
        });
    connect(Label19, &ui::Label::MouseMove, this,
            [this](int, int, int, int) { Label19->setToolTip(QStringLiteral("Quantidade Média Anual")); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdfechar, &ui::CommandButton::Click, this, [this] { cmdfechar_Click(); });

    // The callbacks are given in the order: check before leaving, action after leaving, action on
    // entering. An empty pair of braces leaves that one out, so the search box can be left without
    // a check.
    ui::FocusGuard& guard = ui::FocusGuard::instance();
    guard.registerField(
        txtPesquisa, {}, [this] { txtPesquisa_LostFocus(); }, [this] { txtPesquisa_GotFocus(); });
    guard.registerField(
        txtdMatriPrima, [this] { return txtdMatriPrima_Validate(); }, [this] { txtdMatriPrima_LostFocus(); });
    guard.registerField(
        txtqMatriPrima, [this] { return txtqMatriPrima_Validate(); }, [this] { txtqMatriPrima_LostFocus(); });
    guard.registerField(txtcSiglaUnidd, {}, {}, [this] { txtcSiglaUnidd_GotFocus(); });
}

// Any value other than "M" counts as a product, which affects the captions, the help topic, the
// units offered and the messages.
bool frmMateriaPrima::materias() const {
    return gImatriprimaprodt == QLatin1String("M");
}
// The mode is read from the global at each call and not kept in the window, so gModo must hold its
// value for as long as the window is open. With any other value, neither this nor alterando() is
// true.
bool frmMateriaPrima::incluindo() {
    return gModo == QLatin1String("Incluir_MP");
}
bool frmMateriaPrima::alterando() {
    return gModo == QLatin1String("Alterar_MP");
}

// ---------------------------------------------------------------- loading and activation

void frmMateriaPrima::Form_Load() {
    // The caption and lists are prepared in both modes, and the rest depends on the mode. When
    // adding, the item frames stay disabled until a pick.
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([this] { centreChild(400); });
    trap([this] { Preencher_Cabecalho(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([this] {
        const QString titulo = materias() ? QStringLiteral("Matéria Prima") : QStringLiteral("Produtos");
        setCaption(titulo);
        lblIdentForm->setCaption(titulo);
        // The label covers the frame's edge, so its width is fitted to the caption just set. A
        // fixed width would hide too much of the edge behind the shorter "Produtos".
        lblIdentForm->resize(lblIdentForm->sizeHint().width(), lblIdentForm->height());
        // F1 keeps the topic of the list.
        setHelpTopic(materias() ? QStringLiteral("Manual.chm::/02_MATERIAS_PRIMAS.HTM")
                                : QStringLiteral("Manual.chm::/04_PRODUTOS.HTM"));
    });
    trap([this] { Carrega_Combos(); });
    if (incluindo()) {
        trap([] { gSubModo = QStringLiteral("MP"); });
    } else if (alterando()) {
        trap([] { gSubModo = QStringLiteral("MP"); });
        // The row has to be loaded before the next step, which decides from the code and unit
        // boxes what to lock and what to show.
        trap([this] { Exibir_MatriPrima(); });
        trap([this] {
            fraMatriPrima->setEnabled(true);
            txtcMatriprima->setLocked(true);
            // Only an own item, with a code above the limit, can have its description edited. A
            // dictionary item is described by the dictionary, and Alterar_MateriaPrima leaves its
            // description out of the update as well.
            txtdMatriPrima->setLocked(!(rt::Val(txtcMatriprima->Text()) > kLimiteProprio));
            txtcUnidd->setLocked(true);
            txtcSiglaUnidd->setLocked(true);
            txtPesquisa->setVisible(false);
            lblMsgMatriPrima->setVisible(false);
            lstdMatriPrima->setVisible(false);
            // A row stored without a unit shows the unit picker at once. With a unit present, the
            // picker waits until the quantity box is left.
            if (rt::Trim(txtcUnidd->Text()).isEmpty()) {
                txtPesquisa_Medidas->setVisible(true);
                lblMsgUniddMedda->setVisible(true);
                lstUniddMedda->setVisible(true);
            }
        });
    }
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// Fills the item list only when adding, because the item of an existing row cannot be exchanged.
// The units are filled in both modes.
void frmMateriaPrima::Carrega_Combos() {
    if (incluindo()) {
        // The whole dictionary, then the own items of every memorial of the file.
        // Both read before the list takes them, in one go.
        gSql = QStringLiteral("SELECT DMATRIPRIMA, CMATRIPRIMA FROM DICNRMATRIPRIMA");
        gRsPesquisa = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
        // The first number is the column shown and the second the column kept as the entry's item
        // data. Here that is the code, which Escolher_Item reads back.
        QList<ui::ListEntry> entradas = Ler_Lista(gRsPesquisa, 0, 1);
        gRsPesquisa.Close();
        // DISTINCT applies to the pair, so an own code stored ten times with one description gives
        // one entry, and a code stored with two descriptions gives two. There is no filter on the
        // kind, so own items entered as products are also offered as raw materials, and the
        // reverse.
        gSql = QStringLiteral(
            "SELECT DISTINCT DMATRIPRIMA, CMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA > ?");
        gRsPesquisa = gBanco->OpenRecordset(gSql, {kLimiteProprio}, dao::dbOpenSnapshot);
        entradas += Ler_Lista(gRsPesquisa, 0, 1);
        gRsPesquisa.Close();
        lstdMatriPrima->Clear();
        lstdMatriPrima->AddItems(entradas);
        // The first entry is preselected so that Enter in the search box has something to pick.
        if (lstdMatriPrima->ListCount() > 0) lstdMatriPrima->setListIndex(0);
    }
    // The units of a quantity: count, volume, mass and pieces; products also by power.
    gSql = QStringLiteral(
               "SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE (CUNIDDMEDDA IN (1001, 1101) "
               "OR CUNIDDMEDDA BETWEEN 1201 AND 1299 OR CUNIDDMEDDA BETWEEN 2101 AND 2199 "
               "OR CUNIDDMEDDA BETWEEN 7450 AND 7455") +
           (materias() ? QString()
                       : QStringLiteral(" OR CUNIDDMEDDA BETWEEN 3401 AND 3405 OR CUNIDDMEDDA = 3407")) +
           QStringLiteral(") ORDER BY DUNIDDMEDDA COLLATE PTBR");
    // The extra ranges are joined inside the parentheses opened after WHERE. For a product, for
    // example, 3405 and 3407 are offered but 3406 is not, and for a raw material none of the three
    // is.
    gRsUnidades = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    lstUniddMedda->Clear();
    // The columns come in the opposite order to the item query: column 1 is the text shown and
    // column 0 the code kept with it.
    Encher_Lista(lstUniddMedda, gRsUnidades, 1, 0);
    gRsUnidades.Close();
    if (lstUniddMedda->ListCount() > 0) lstUniddMedda->setListIndex(0);
}

// Fills the boxes from the row named by the global keys. The left joins keep the row even when its
// item or unit is not in a dictionary. An own item shows its stored description. Any other shows
// the dictionary's description, then the stored one if that is not blank, then the fixed text.
void frmMateriaPrima::Exibir_MatriPrima() {
    // The row as its list shows it: a code or unit its dictionary lacks reads "Não Cadastrado".
    gSql = QStringLiteral(
        "SELECT M.CMATRIPRIMA, CASE WHEN ") + proprios::kMateriais.sql(QStringLiteral("M.CMATRIPRIMA")) + QStringLiteral(
        " THEN M.DMATRIPRIMA "
        "ELSE COALESCE(D.DMATRIPRIMA, NULLIF(TRIM(M.DMATRIPRIMA), ''), 'Não Cadastrado') END "
        "AS DESCRICAO, M.QMATRIPRIMA, M.CUNIDDMEDDA, COALESCE(U.CSIGLAUNIDDMEDDA, 'Não Cadastrado') AS CSIGLAUNIDDMEDDA "
        "FROM MATRIPRIMAPRODT M LEFT JOIN DICNRUNIDDMEDDA U ON U.CUNIDDMEDDA = M.CUNIDDMEDDA "
        "LEFT JOIN DICNRMATRIPRIMA D ON D.CMATRIPRIMA = M.CMATRIPRIMA "
        "WHERE M.NMUNCP=? AND M.NSEQNC=? AND M.AINFRM=? AND M.CMATRIPRIMA=? AND M.IMATRIPRIMAPRODT=?");
    // The values are bound by position, so they must stay in the order of the question marks. The
    // kind is part of the key because one code can stand both as a raw material and as a product
    // of the same memorial.
    gRsPesquisa = gBanco->OpenRecordset(
        gSql, {qint64(gNmuncp), gNseqnc, gAinfrm, gCmatriprima, gImatriprimaprodt}, dao::dbOpenSnapshot);
    txtcMatriprima->setText(gRsPesquisa.Fields(QStringLiteral("CMATRIPRIMA")).toString());
    txtdMatriPrima->setText(gRsPesquisa.Fields(QStringLiteral("DESCRICAO")).toString());
    // The quantity as its box shows it, so that the unchanged "&Ok" takes it back as stored.
    txtqMatriPrima->setText(
        caixas::Mostrar(caixaDe(txtqMatriPrima), gRsPesquisa.Fields(QStringLiteral("QMATRIPRIMA"))));
    // For a row without a unit this box is empty while the abbreviation box reads "Não
    // Cadastrado". Whether a unit exists is therefore tested on this box and not on the visible
    // one.
    txtcUnidd->setText(gRsPesquisa.Fields(QStringLiteral("CUNIDDMEDDA")).toString());
    txtcSiglaUnidd->setText(gRsPesquisa.Fields(QStringLiteral("CSIGLAUNIDDMEDDA")).toString());
    gRsPesquisa.Close();
    // What the save writes, as the file holds it now.
    Guardar_Linha_Lida(this, QStringLiteral("MATRIPRIMAPRODT"),
                       {{QStringLiteral("AINFRM"), vtq::Value(gAinfrm)},
                        {QStringLiteral("CMATRIPRIMA"), vtq::Value(gCmatriprima)},
                        {QStringLiteral("IMATRIPRIMAPRODT"), vtq::Value(gImatriprimaprodt)}},
                       {QStringLiteral("DMATRIPRIMA"), QStringLiteral("QMATRIPRIMA"), QStringLiteral("CUNIDDMEDDA")});
}

void frmMateriaPrima::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    if (incluindo()) {
        trap([this] { txtPesquisa->setFocus(); });
    } else if (alterando()) {
        // A disabled control cannot take the focus, so the quantity frame is enabled before the
        // next step chooses where the cursor goes.
        trap([this] { fraMatriPrima1->setEnabled(true); });
        trap([this] {
            if (txtdMatriPrima->Locked())
                txtqMatriPrima->setFocus();
            else
                txtdMatriPrima->setFocus();
        });
        // The texts as displayed, which the LostFocus handlers compare with the boxes. The
        // comparison is between texts and not numbers, so changing "12,50" to "12,5" counts as a
        // change.
        trap([this] {
            mQMatriPrima = txtqMatriPrima->Text();
            mDMatriPrima = txtdMatriPrima->Text();
        });
        // The item of an existing row is fixed, so there is nothing to search for, and the unit
        // picker needs this area.
        trap([this] { fraPesquisa->setVisible(false); });
    }
}

// ---------------------------------------------------------------- closing

void frmMateriaPrima::cmdfechar_Click() {
    Fechar_e_Mostrar(this, QStringLiteral("frmMateriaPrimaConsl"));
}

// There is nothing to undo here, because the row is written only from cmdOk_Click.
void frmMateriaPrima::cmdCancelar_Click() {
    cmdfechar_Click();
}

// ---------------------------------------------------------------- the searches

void frmMateriaPrima::OptPesquisa_Click(int index) {
    // Index 0 is the quick search and 1 the keyword search. Besides covering the quick list, the
    // visibility of lstdMatriPrima2 tells txtPesquisa_Change and txtPesquisa_KeyDown which search
    // is in use.
    Trap trap;
    trap([] {
        ui::setMousePointer(ui::vbHourglass);
        gTipoPesquisa = QStringLiteral("MatriPrima");
    });
    trap([&] {
        if (index == 0) {
            lblMsgMatriPrima->setCaption(kDicaRapida);
            lstdMatriPrima2->setVisible(false);
        } else {
            lblMsgMatriPrima->setCaption(kDicaPalavra);
            lstdMatriPrima2->setVisible(true);
            // Results of an earlier keyword must not be open to picking before a new search has
            // run.
            lstdMatriPrima2->Clear();
        }
    });
    // The text is cleared after the lists are switched, because the Change handler it can set off
    // looks at which list is visible.
    trap([this] {
        txtPesquisa->setText(QString());
        txtPesquisa->setFocus();
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// Each entry into the box starts a new search, so a word left from the last one is not extended by
// accident.
void frmMateriaPrima::txtPesquisa_GotFocus() {
    Trap trap;
    trap([this] { txtPesquisa->setText(QString()); });
}

void frmMateriaPrima::txtPesquisa_Change() {
    Trap trap;
    trap([this] {
        // The quick search follows the text as it is typed. The keyword search waits until the box
        // is left and runs in txtPesquisa_LostFocus.
        if (OptPesquisa[0]->Value() && !ui::Visible(lstdMatriPrima2))
            Procurar_Lista(txtPesquisa, lstdMatriPrima);
    });
}

void frmMateriaPrima::txtPesquisa_KeyDown(int& KeyCode, int) {
    Trap trap;
    trap([&] {
        if (KeyCode != ui::vbKeyDown) return;
        // In the keyword search the result list covers the quick list: the arrow goes there.
        if (ui::Visible(lstdMatriPrima2))
            lstdMatriPrima2->setFocus();
        else
            lstdMatriPrima->setFocus();
    });
}

void frmMateriaPrima::txtPesquisa_KeyPress(int& KeyAscii) {
    Trap trap;
    // Done before the test for Enter because the replacement works on the same KeyAscii that is
    // passed on to the box.
    trap([&] { Trocar_Aspas(KeyAscii); });
    trap([&] {
        if (KeyAscii != 13) return;
        KeyAscii = 0;
        // In the quick search Enter picks the selected entry. In the keyword search it merely
        // moves the focus to the results, and it is leaving the box that runs the search.
        if (OptPesquisa[0]->Value())
            lstdMatriPrima_DblClick();
        else
            lstdMatriPrima2->setFocus();
    });
}

void frmMateriaPrima::txtPesquisa_LostFocus() {
    // Only the keyword search works on leaving the box. The quick search has already followed the
    // typing.
    if (!OptPesquisa[1]->Value()) return;
    Trap trap;
    QString palavra;
    trap([&] {
        if (!rt::Trim(txtPesquisa->Text()).isEmpty()) palavra = txtPesquisa->Text();
    });
    // The word and the fact that something was typed are noted before the search, which is handed
    // the box itself. A text of blanks counts as typed but leaves palavra empty.
    const bool procurou = !txtPesquisa->Text().isEmpty();
    trap([&] {
        // Reset so that the value read afterwards comes from this search and not from an earlier
        // one.
        gNovoItem = 0;
        Pesquisar_Dicionario(txtPesquisa, lstdMatriPrima2);
    });
    // After a failed search the earlier pick stays as it was.
    if (trap.stopped()) return;
    trap([&] {
        // A new search replaces an earlier pick: its code and description do not stay behind
        // with another item's text.
        if (procurou && gNovoItem == 0) {
            txtcMatriprima->setText(QString());
            txtdMatriPrima->setText(QString());
        }
    });
    // When something was typed, a code is still present here only if gNovoItem came back non-zero,
    // because the step above emptied it otherwise. The typed word then becomes the description of
    // that new item.
    trap([&] {
        if (!txtcMatriprima->Text().isEmpty()) txtdMatriPrima->setText(palavra);
    });
    trap([&] {
        if (lstdMatriPrima2->ListCount() > 0) lblMsgMatriPrima->setCaption(kDicaPalavraLista);
    });
}

// ---------------------------------------------------------------- picking

void frmMateriaPrima::Escolher_Item(ui::ListBox* lista) {
    // Shared by both item lists. Without an entry selected there is no code to read, so nothing
    // happens.
    if (lista->ListCount() == 0 || lista->ListIndex() < 0) return;
    Trap trap;
    bool repetido = false;
    trap([&] {
        // Looks for the same item in the same memorial and with the same kind before accepting it.
        // A code already entered as a product can still be picked as a raw material.
        gSql =
            QStringLiteral("SELECT CMATRIPRIMA FROM MATRIPRIMAPRODT WHERE NMUNCP=? AND NSEQNC=? AND AINFRM=? "
                           "AND CMATRIPRIMA=? AND IMATRIPRIMAPRODT=?");
        gRsPesquisa = gBanco->OpenRecordset(
            gSql, {qint64(gNmuncp), gNseqnc, gAinfrm, lista->ItemData(lista->ListIndex()), gImatriprimaprodt},
            dao::dbOpenSnapshot);
        repetido = !gRsPesquisa.EOF_();
        gRsPesquisa.Close();
    });
    // If the query failed, repetido still says false without having been established, so the pick
    // is dropped and not accepted as new.
    if (trap.stopped()) return;
    if (repetido) {
        trap([this] {
            ui::MsgBox(materias() ? QStringLiteral("Matéria Prima já Cadastrada")
                                  : QStringLiteral("Produto já Cadastrado"),
                       ui::vbCritical + ui::vbOKOnly, kTitulo);
        });
        trap([&] {
            // Index 0 exists, because an empty list was turned away at the top.
            lista->setListIndex(0);
            txtPesquisa->setText(QString());
            txtPesquisa->setFocus();
        });
    } else {
        trap([&] {
            // The code box is what the insert stores, and the text is the description shown. The
            // quantity frame has to be enabled before setFocus, since a disabled box would not
            // take the cursor.
            txtcMatriprima->setText(QString::number(lista->ItemData(lista->ListIndex())));
            txtdMatriPrima->setText(lista->Text());
            fraPesquisa->setVisible(false);
            fraMatriPrima1->setEnabled(true);
            txtqMatriPrima->setFocus();
        });
    }
    trap([this] {
        if (!incluindo()) return;
        fraMatriPrima1->setEnabled(true);
        Habilitar_Gravacao();
    });
}

// Once something is waiting to be saved, the window is left through "&Ok" or cancel, so the close
// button is turned off. After a successful insert cmdOk_Click sets the three buttons back the
// other way.
void frmMateriaPrima::Habilitar_Gravacao() {
    cmdOk->setEnabled(true);
    cmdCancelar->setEnabled(true);
    cmdfechar->setEnabled(false);
}

void frmMateriaPrima::lstdMatriPrima_DblClick() {
    Escolher_Item(lstdMatriPrima);
}

void frmMateriaPrima::lstdMatriPrima_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) lstdMatriPrima_DblClick();
}

void frmMateriaPrima::lstdMatriPrima2_DblClick() {
    Escolher_Item(lstdMatriPrima2);
}

void frmMateriaPrima::lstdMatriPrima2_KeyPress(int& KeyAscii) {
    if (KeyAscii != 0) lstdMatriPrima2_DblClick();
}

// ---------------------------------------------------------------- description and quantity

void frmMateriaPrima::txtdMatriPrima_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

// The description of an own item, by its declared rule: required, and a text the transfer file
// can carry.
bool frmMateriaPrima::txtdMatriPrima_Validate() {
    // A user who is giving up must be able to leave even with an invalid description, so a move to
    // the cancel button is let through unchecked.
    if (ui::FocusGuard::instance().receivingFocus() == cmdCancelar) return true;
    return caixaAoSair(txtdMatriPrima);
}

void frmMateriaPrima::txtdMatriPrima_LostFocus() {
    // Without this return the last step would pull the focus away from the cancel button and into
    // the quantity.
    if (ui::FocusGuard::instance().receivingFocus() == cmdCancelar) return;
    Trap trap;
    trap([this] {
        // The save buttons come on only for a real difference from the text noted at the first
        // activation. Passing through the box does not count as a change.
        if (alterando() && txtdMatriPrima->Text() != mDMatriPrima) Habilitar_Gravacao();
    });
    trap([this] { txtqMatriPrima->setFocus(); });
}

void frmMateriaPrima::txtqMatriPrima_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        // The period is turned into a comma first so that the next test counts it as a separator.
        // With "12,5" in the box, a typed period becomes a comma, one separator is already there,
        // and the key is dropped.
        if (KeyAscii == '.') KeyAscii = ',';
        if (KeyAscii == ',' && Contar_Separadores(txtqMatriPrima->Text()) >= 1)
            KeyAscii = 0;
        else
            So_Numeros_Virgula(KeyAscii);
    });
}

// The quantity by its declared rule; an empty one is left to "&Ok".
bool frmMateriaPrima::txtqMatriPrima_Validate() {
    return caixaAoSair(txtqMatriPrima, /*vazioAoSair=*/true);
}

// Returns the message of the declared rule the box breaks, or nothing when the text is accepted or
// the rule does not apply to this row.
std::optional<QString> frmMateriaPrima::mensagemDaCaixa(const ui::TextBox* t) const {
    // The item as the window shows it: its code and kind.
    const caixas::Campo linha = [this](const char* coluna) -> vtq::Value {
        if (qstrcmp(coluna, "IMATRIPRIMAPRODT") == 0) return vtq::Value(gImatriprimaprodt);
        // A blank code is handed over as null and not as a number, so a rule can tell a missing
        // item from a picked one. Columns not named here are null too.
        if (qstrcmp(coluna, "CMATRIPRIMA") == 0 && !rt::Trim(txtcMatriprima->Text()).isEmpty())
            return vtq::Value(rt::Val(txtcMatriprima->Text()));
        return vtq::Value::null();
    };
    const caixas::Caixa& c = caixaDe(t);
    // A declaration may carry a condition on the row, and where the condition does not hold, the
    // text is accepted whatever it is.
    if (c.aplica && !c.aplica(linha)) return std::nullopt;
    return caixas::Conferir(c, t->Text(), linha);
}

// Returns true when the box may be left. With vazioAoSair a blank text passes while the user moves
// about, but not while conferindoAoSalvar_ is set, so the same check is stricter during the save.
bool frmMateriaPrima::caixaAoSair(const ui::TextBox* t, bool vazioAoSair) {
    if (vazioAoSair && !conferindoAoSalvar_ && Texto_Em_Branco(t->Text())) return true;
    const auto m = mensagemDaCaixa(t);
    if (!m) return true;
    Trap trap;
    trap([&] { ui::MsgBox(*m, ui::vbCritical, kTitulo); });
    return false;
}

// Checks one box for the save and returns true if it is accepted. On refusal the box's own
// registered check is run again, so the message and the focus come from the same place as when the
// user leaves the box.
bool frmMateriaPrima::caixaAceita(ui::TextBox* t) {
    if (!mensagemDaCaixa(t)) return true;
    // Held only around this recheck. If it stayed set, a blank quantity would be refused when
    // merely leaving the box.
    conferindoAoSalvar_ = true;
    const bool passou = ui::recheckFields({t});
    conferindoAoSalvar_ = false;
    // The message can be read without testing it, because the first line of this function has
    // already established that there is one.
    if (passou) { // refused, though its check when left let it go: said here
        ui::MsgBox(*mensagemDaCaixa(t), ui::vbCritical, kTitulo);
        t->setFocus();
    }
    return false;
}

// Checks the whole row before it is stored, including the codes that are picked and so have no
// typed box of their own. It reports the first refusal only, puts the focus where it can be
// corrected and returns false.
bool frmMateriaPrima::declaracoesAceitas() {
    const caixas::Campo linha = [this](const char* coluna) -> vtq::Value {
        if (qstricmp(coluna, "IMATRIPRIMAPRODT") == 0) return vtq::Value(gImatriprimaprodt);
        const ui::TextBox* t = qstricmp(coluna, "CMATRIPRIMA") == 0 ? txtcMatriprima
                               : qstricmp(coluna, "CUNIDDMEDDA") == 0 ? txtcUnidd
                                                                      : nullptr;
        // As in mensagemDaCaixa, a code not yet picked is passed as null and not as a number.
        if (t && !rt::Trim(t->Text()).isEmpty()) return vtq::Value(rt::Val(t->Text()));
        return vtq::Value::null();
    };
    // The item and the unit are picked from their lists: their codes are the boxes' texts.
    const auto texto = [this](const caixas::Caixa& c) -> QString {
        // Each control named in the declarations of this table must exist in the window under that
        // object name. findChild gives null for an unknown name, and the result is used directly.
        if (*c.controle) return findChild<ui::TextBox*>(QLatin1String(c.controle))->Text();
        if (qstricmp(c.coluna, "CMATRIPRIMA") == 0) return txtcMatriprima->Text();
        if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0) return txtcUnidd->Text();
        return QString();
    };
    const auto recusa = caixas::Primeira_Recusa(caixas::Da_Tabela(QStringLiteral("MATRIPRIMAPRODT")), texto, linha);
    // No refusal means that every declared rule for the row accepted it.
    if (!recusa) return true;
    const caixas::Caixa& c = *recusa->caixa;
    if (*c.controle) {
        // A typed box says it as its own check does, the focus left in it.
        auto* t = findChild<ui::TextBox*>(QLatin1String(c.controle));
        // If caixaAceita returns false, it has already shown a message, and a second would repeat
        // it. If it returns true, the box passes on its own while the row was refused, so the
        // row's message is shown here.
        if (caixaAceita(t)) {
            ui::MsgBox(recusa->mensagem, ui::vbCritical, kTitulo);
            t->setFocus();
        }
        return false;
    }
    ui::MsgBox(recusa->mensagem, ui::vbCritical, kTitulo);
    // A picked code is corrected by searching again, so the focus goes to the search box of the
    // unit or of the item, not to the box that holds the code.
    if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0)
        txtPesquisa_Medidas->setFocus();
    else
        txtPesquisa->setFocus();
    return false;
}

void frmMateriaPrima::txtqMatriPrima_LostFocus() {
    Trap trap;
    trap([this] {
        // With the picker already open, the unit is the next thing to enter after the quantity.
        if (ui::Visible(txtPesquisa_Medidas)) txtPesquisa_Medidas->setFocus();
    });
    trap([this] {
        if (alterando() && txtqMatriPrima->Text() != mQMatriPrima) Habilitar_Gravacao();
    });
    trap([this] {
        QWidget* destino = ui::FocusGuard::instance().receivingFocus();
        // Leaving the quantity opens the unit picker wherever the focus was going, except to close
        // or cancel. Without that exception Abrir_Unidades would take the focus back from someone
        // leaving the window.
        if (!ui::Visible(lstUniddMedda) && destino != cmdfechar && destino != cmdCancelar) Abrir_Unidades();
    });
}

// ---------------------------------------------------------------- the unit

void frmMateriaPrima::Abrir_Unidades() {
    // The controls are shown before the focus is set, because a hidden box cannot take the cursor.
    // Preselecting the first unit lets Enter pick at once.
    lstUniddMedda->setVisible(true);
    if (lstUniddMedda->ListCount() > 0) lstUniddMedda->setListIndex(0);
    txtPesquisa_Medidas->setVisible(true);
    lblMsgUniddMedda->setVisible(true);
    txtPesquisa_Medidas->setFocus();
}

void frmMateriaPrima::txtcSiglaUnidd_GotFocus() {
    Trap trap;
    trap([this] {
        // In change mode the picker is opened by Form_Load or on leaving the quantity, so entering
        // the abbreviation box does nothing.
        if (alterando() || Parte_Inteira(txtqMatriPrima->Text()) == 0) return;
        Abrir_Unidades();
    });
}

void frmMateriaPrima::txtPesquisa_Medidas_Change() {
    Trap trap;
    trap([this] { Procurar_Lista(txtPesquisa_Medidas, lstUniddMedda); });
}

void frmMateriaPrima::txtPesquisa_Medidas_KeyDown(int& KeyCode, int) {
    Trap trap;
    trap([&] {
        if (KeyCode == ui::vbKeyDown) lstUniddMedda->setFocus();
    });
}

void frmMateriaPrima::txtPesquisa_Medidas_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] { Trocar_Aspas(KeyAscii); });
    // Enter picks the unit selected in the list. The key is cleared first so that the box does not
    // handle it as well.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        lstUniddMedda_DblClick();
    }
}

void frmMateriaPrima::lstUniddMedda_DblClick() {
    // ItemData needs a valid index, and both steps below read it.
    if (lstUniddMedda->ListIndex() < 0) return;
    Trap trap;
    trap(
        [this] { txtcUnidd->setText(QString::number(lstUniddMedda->ItemData(lstUniddMedda->ListIndex()))); });
    // The list carries just the code and the full description, so the abbreviation for the visible
    // box is read from the dictionary by code.
    trap([this] {
        gSql = QStringLiteral("SELECT CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
        gRsPesquisa = gBanco->OpenRecordset(gSql, {lstUniddMedda->ItemData(lstUniddMedda->ListIndex())},
                                            dao::dbOpenSnapshot);
        txtcSiglaUnidd->setText(gRsPesquisa.Fields(QStringLiteral("CSIGLAUNIDDMEDDA")).toString());
        gRsPesquisa.Close();
    });
    // "&Ok" must be enabled before it is given the focus. A second Enter then saves the row.
    trap([this] {
        Habilitar_Gravacao();
        cmdOk->setFocus();
    });
}

void frmMateriaPrima::lstUniddMedda_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) lstUniddMedda_DblClick();
}

// ---------------------------------------------------------------- "&Ok" and the storage

void frmMateriaPrima::cmdOk_Click() {
    Trap trap;
    // Incluir_MateriaPrima replaces this with the answer to its question. The preset keeps a "no"
    // from an earlier insert from closing the window.
    trap([] { gResposta = 6; });
    // The row the window is about to store, by its declarations in the order of its boxes: the
    // item picked, the description of an own item, the quantity and the unit picked.
    bool falta = false;
    trap([&] { falta = !declaracoesAceitas(); });
    // Stops before the hourglass is set, so a refused row leaves the pointer normal and the boxes
    // as typed.
    if (falta || trap.stopped()) return;
    trap([] { ui::setMousePointer(ui::vbHourglass); });

    if (incluindo()) {
        const QString codigo = txtcMatriprima->Text();
        // Starts as false, so an insert broken off before the next assignment counts as not saved,
        // just like one that reports its failure through gHouveErro.
        bool gravado = false;
        trap([&] {
            Incluir_MateriaPrima();
            gravado = !gHouveErro;
        });
        // A refused insert leaves the window as it was, ready to try again.
        if (!gravado || trap.stopped()) {
            // The flag is cleared once the failure has been dealt with. Left set, it could make
            // the next attempt look refused.
            gHouveErro = false;
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        // The code just stored is kept for use outside this window, from a copy taken before the
        // boxes are cleared.
        trap([&] { gUltCmatriprima = codigo; });
        trap([this] { Limpar_Campos(this, fraCbclh); });
        // Brings back the state for a new pick: quick search chosen, search frame shown, and the
        // item and quantity frames disabled until Escolher_Item opens the quantity again.
        trap([this] {
            lstdMatriPrima->setVisible(true);
            if (!OptPesquisa[0]->Value()) {
                txtPesquisa->setVisible(true);
                OptPesquisa[0]->setValue(true);
            }
            if (lstdMatriPrima->ListCount() > 0) lstdMatriPrima->setListIndex(0);
            txtPesquisa->setVisible(true);
            lblMsgMatriPrima->setVisible(true);
            fraPesquisa->setVisible(true);
            fraMatriPrima->setEnabled(false);
            fraMatriPrima1->setEnabled(false);
        });
        if (gResposta.toLongLong() == ui::vbNo) {
            trap([this] { cmdfechar_Click(); });
            return;
        }
        trap([this] { txtPesquisa->setFocus(); });
    } else if (alterando()) {
        bool gravado = false;
        trap([&] {
            Alterar_MateriaPrima();
            gravado = !gHouveErro;
        });
        // A refused update leaves the window as it was.
        if (!gravado || trap.stopped()) {
            gHouveErro = false;
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        // After a change there is no next item, so the window closes and the list is shown. The
        // return skips the steps below, which prepare this window for another insert.
        trap([this] { Unload(); });
        trap([] { Mostrar(QStringLiteral("frmMateriaPrimaConsl")); });
        trap([] { ui::setMousePointer(ui::vbDefault); });
        return;
    }
    // Puts the unit picker away, which frees its place for the search frame, and reverses what
    // Habilitar_Gravacao did to the buttons.
    trap([this] {
        lstUniddMedda->setVisible(false);
        txtPesquisa_Medidas->setVisible(false);
        lblMsgUniddMedda->setVisible(false);
        cmdOk->setEnabled(false);
        cmdCancelar->setEnabled(false);
        cmdfechar->setEnabled(true);
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmMateriaPrima::Incluir_MateriaPrima() {
    const qint64 codigo = qint64(rt::Val(txtcMatriprima->Text()));
    // The typed description is stored only for an own item. For a dictionary code an empty text is
    // passed on, since Exibir_MatriPrima takes that description from the dictionary.
    const vtq::Value descricao = Texto_Opcional(codigo > kLimiteProprio ? rt::Trim(txtdMatriPrima->Text()) : QString());
    const vtq::Value quantidade = Numero_Virgula(txtqMatriPrima->Text());
    const qint64 unidade = qint64(rt::Val(txtcUnidd->Text()));
    // The insert is handed over as a function, and the result says whether the row was stored. The
    // question about another item is asked only after that.
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        Executar(
            QStringLiteral(
                "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
                "DMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,?,?,?,?,?)"),
            {qint64(gNmuncp), gNseqnc, gAinfrm, codigo, gImatriprimaprodt, descricao, quantidade, unidade});
    });
    if (!gravado) return; // gHouveErro stays set: no question, the caller keeps the window
    gResposta = ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                           ui::vbYesNo + ui::vbInformation, kTitulo);
}

// Updates the row under the keys it was opened with. The item code and the kind appear only in the
// WHERE clause, so an update cannot turn the row into another item.
void frmMateriaPrima::Alterar_MateriaPrima() {
    dao::Params valores;
    QString sql = QStringLiteral("UPDATE MATRIPRIMAPRODT SET ");
    // The description joins the statement only if it was changed and the item is an own one.
    // Otherwise the stored text is not touched.
    if (txtdMatriPrima->Text() != mDMatriPrima && gCmatriprima > kLimiteProprio) {
        sql += QStringLiteral("DMATRIPRIMA=?, ");
        valores << Texto_Opcional(txtdMatriPrima->Text());
    }
    sql += QStringLiteral(
        "QMATRIPRIMA=?, CUNIDDMEDDA=? WHERE NMUNCP=? AND NSEQNC=? AND AINFRM=? AND CMATRIPRIMA=? "
        "AND IMATRIPRIMAPRODT=?");
    // Values are bound by position, so this order has to follow the question marks: quantity and
    // unit, then the five keys, seven in all. With the description in front there are eight, and
    // its value was added first, as its column was.
    valores << Numero_Virgula(txtqMatriPrima->Text()) << qint64(rt::Val(txtcUnidd->Text())) << qint64(gNmuncp)
            << gNseqnc << gAinfrm << gCmatriprima << gImatriprimaprodt;
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] { Executar_Exigido(sql, valores); });
    // gHouveErro is left for cmdOk_Click to read, which then keeps the window open, and the
    // success message is not shown.
    if (!gravado) return;
    gCmatriprima = rt::Val(txtcMatriprima->Text());
    ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbInformation, kTitulo);
}
