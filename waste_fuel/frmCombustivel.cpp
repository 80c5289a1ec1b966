/*
 * Includes or alters one fuel of the current memorial (a COMBS row) or one storage form of a fuel
 * (a COMBSESTCG row), as the global gModo says. Form_Load arranges the window for the mode, and
 * the first activation records the starting values of an alteration, so the caller's values must
 * be in the boxes by then. Picks in the lists fill the boxes, leaving a box checks it and leads on
 * to the unit list, and cmdOk_Click checks the whole row again and writes it. The enabled state of
 * cmdOk doubles as the mark of pending work: habilitarOk sets it and cmdfechar_Click reads it. The
 * answer to "include more?" travels from the include methods back to cmdOk_Click in the global
 * gResposta.
 */
#include "waste_fuel/frmCombustivel.h"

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
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "waste_fuel/comum.h"

#include <QApplication>
#include <cmath>

using namespace wastefuel;

namespace {

const QString kVTQ = QStringLiteral("VTQ");
const QString kDicaPalavra = QStringLiteral("( Digite a palavra-chave e tecle <ENTER> )");

// These captions are never looked up or changed later, so they get an empty object name.
ui::Label* rotulo(QWidget* pai, const QString& texto, int l, int t, int w, int h) {
    auto* r = new ui::Label(pai, QString(), texto);
    place(r, l, t, w, h);
    return r;
}

// The object name matters: caixaDe compares it with the declared control names and textoDeclarado
// finds the box by it. Callers pass a horizontal alignment alone, since the vertical centring is
// added here.
ui::TextBox* caixa(QWidget* pai, const char* nome, int l, int t, int w, int h, Qt::Alignment a = Qt::AlignLeft) {
    auto* c = new ui::TextBox(pai, QString::fromLatin1(nome));
    place(c, l, t, w, h);
    c->setAlignment(a | Qt::AlignVCenter);
    return c;
}

// The critical box of this window's refusals, then the focus to the field.
void recusar(const QString& mensagem, QWidget* foco = nullptr) {
    ui::MsgBox(mensagem, ui::vbCritical + ui::vbOKOnly, kVTQ);
    // A hidden or disabled field gets no focus, but its message has been shown all the same.
    // Validation handlers pass no field, because their false result is what holds the focus.
    if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
}

// The value of a box in the user's notation; 0 for an empty box and for a text that is no number
// (a lone comma), which the separator checks and the zero checks then refuse.
double valor(const QString& texto) {
    const vtq::Value v(texto.trimmed());
    return texto.trimmed().isEmpty() || !rt::IsNumeric(v) ? 0.0 : rt::CDbl(v);
}

// For codes and item numbers. An empty box gives 0, not Null, and the reading stops at a comma
// ("12,5" gives 12), so decimal boxes go through Valor_SQL_Numero instead.
vtq::Value numero(const QString& texto) {
    return vtq::Value(qint64(rt::Val(texto)));
}

// The decimal key filter of the sulphur, quantity and capacity boxes.
void filtroDecimal(ui::TextBox* caixa, int& KeyAscii) {
    // A typed point is turned into a comma before the count below, so both keys meet the same
    // limit of one separator: with "1,5" in the box, a second "." or "," is dropped by setting the
    // key to 0.
    if (KeyAscii == 46) KeyAscii = 44;
    if (KeyAscii == 44 && Contar_Separadores(vtq::Value(caixa->Text())) == 1) {
        KeyAscii = 0;
        return;
    }
    So_Numeros_Virgula(KeyAscii);
}

// The declared box of a control of the window, by its name; the position's (picked, not typed)
// for none.
const caixas::Caixa& caixaDe(const QWidget* controle) {
    // A null control stands for the position, which is matched by its column since it has no text
    // box to be named by. Otherwise the first declaration with the control's object name is
    // returned.
    for (const caixas::Caixa& c : caixas::Caixas_Combustiveis())
        if (controle ? controle->objectName() == QLatin1String(c.controle)
                     : QLatin1String(c.coluna) == QLatin1String("IPOSCAESTCG"))
            return c;
    // A control without a declaration is a programming error: the assertion stops a debug build,
    // and a release build goes on with the first declaration, so that there is a reference to
    // return.
    Q_ASSERT(false);
    return caixas::Caixas_Combustiveis().first();
}

} // namespace

// Creates the controls and wires their events, without touching the database or the mode; that is
// left to Form_Load. The focus rules and the widening of the declared boxes come last, when the
// controls they refer to exist.
frmCombustivel::frmCombustivel() : ui::Form(QStringLiteral("frmCombustivel"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Combustível"));
    resize(ui::twipsToPx(11715), ui::twipsToPx(7620));

    fraCbclh = criarCabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);

    // The fuel: code, item number, description and unit; sulphur and quantity in the frame
    // laid over it, which is enabled on its own.
    fraCombs = new ui::Frame(this, QStringLiteral("fraCombs"));
    place(fraCombs, 120, 330, 11475, 900);
    fraCombs->setEnabled(false);
    lblIdentForm = new ui::Label(fraCombs, QStringLiteral("lblIdentForm"), QStringLiteral("Combustível"));
    place(lblIdentForm, 60, 30, 1500, 240);
    rotulo(fraCombs, QStringLiteral("Código"), 60, 300, 700, 240);
    txtnCombs = caixa(fraCombs, "txtnCombs", 60, 540, 700, 300, Qt::AlignHCenter);
    rotulo(fraCombs, QStringLiteral("Id."), 800, 300, 500, 240);
    txtnCombsIdent = caixa(fraCombs, "txtnCombsIdent", 800, 540, 500, 300, Qt::AlignHCenter);
    // The fuel's code and item number are picked from its list and identify the row: shown, not typed.
    txtnCombs->setLocked(true);
    // Locked as well as disabled through the frame: Form_Activate enables fraCombs for an own
    // fuel, and the lock then still keeps the key of the row from being typed over.
    txtnCombsIdent->setLocked(true);
    rotulo(fraCombs, QStringLiteral("Descrição"), 1350, 300, 2000, 240);
    txtdCombs = caixa(fraCombs, "txtdCombs", 1350, 540, 5600, 300);
    txtdCombs->setMaxLength(60);
    rotulo(fraCombs, QStringLiteral("Teor S %"), 7050, 300, 900, 240);
    rotulo(fraCombs, QStringLiteral("Qtde. Média Ano"), 8050, 300, 1600, 240);
    rotulo(fraCombs, QStringLiteral("Unidade"), 9750, 300, 1000, 240);
    txtcSiglaUnidd = caixa(fraCombs, "txtcSiglaUnidd", 9750, 540, 1000, 300, Qt::AlignHCenter);
    txtcUnidd = caixa(fraCombs, "txtcUnidd", 10800, 540, 500, 300);
    // The hidden box holds the unit's code and the visible one beside it the abbreviation.
    // lstdUniddMedda_DblClick fills both together; the writes read the code alone.
    txtcUnidd->setVisible(false);
    fraCombs1 = new ui::Frame(this, QStringLiteral("fraCombs1"));
    // A child of the window and not of fraCombs, because in Qt a disabled parent disables its
    // children too. Its place is therefore the origin of fraCombs plus the column's offset: 120 +
    // 7050 = 7170 across and 330 + 540 = 870 down. Moving fraCombs means moving this frame with
    // it.
    place(fraCombs1, 120 + 7050, 330 + 540, 2700, 300);
    fraCombs1->setFlat(true);
    fraCombs1->setEnabled(false);
    txtpTeorEnxfr = caixa(fraCombs1, "txtpTeorEnxfr", 0, 0, 900, 300, Qt::AlignRight);
    txtpTeorEnxfr->setMaxLength(3);
    txtqCombs = caixa(fraCombs1, "txtqCombs", 1000, 0, 1600, 300, Qt::AlignRight);
    txtqCombs->setMaxLength(11);

    // The storage form, laid out the same way.
    frmEstcg = new ui::Frame(this, QStringLiteral("frmEstcg"));
    place(frmEstcg, 120, 1290, 11475, 900);
    frmEstcg->setVisible(false);
    frmEstcg->setEnabled(false);
    rotulo(frmEstcg, QStringLiteral("Formas de Estocagem"), 60, 30, 2500, 240);
    rotulo(frmEstcg, QStringLiteral("Código"), 60, 300, 700, 240);
    txtcEstcg = caixa(frmEstcg, "txtcEstcg", 60, 540, 700, 300, Qt::AlignHCenter);
    rotulo(frmEstcg, QStringLiteral("Id."), 800, 300, 500, 240);
    txtcEstcgIdent = caixa(frmEstcg, "txtcEstcgIdent", 800, 540, 500, 300, Qt::AlignHCenter);
    rotulo(frmEstcg, QStringLiteral("Descrição"), 1350, 300, 2000, 240);
    txtdEstcg = caixa(frmEstcg, "txtdEstcg", 1350, 540, 3800, 300);
    rotulo(frmEstcg, QStringLiteral("Posição"), 5250, 300, 1700, 240);
    rotulo(frmEstcg, QStringLiteral("Capacidade"), 7050, 300, 1500, 240);
    rotulo(frmEstcg, QStringLiteral("Unidade"), 9750, 300, 1000, 240);
    txtcSiglaUnidd1 = caixa(frmEstcg, "txtcSiglaUnidd1", 9750, 540, 1000, 300, Qt::AlignHCenter);
    txtcUnidd1 = caixa(frmEstcg, "txtcUnidd1", 10800, 540, 500, 300);
    txtcUnidd1->setVisible(false);
    frmEstcg1 = new ui::Frame(this, QStringLiteral("frmEstcg1"));
    // Placed like fraCombs1, by the origin of frmEstcg plus an offset: 5370 across and 1830 down.
    // The position and the capacity can so be enabled while frmEstcg itself stays disabled.
    place(frmEstcg1, 120 + 5250, 1290 + 540, 3450, 330);
    frmEstcg1->setFlat(true);
    frmEstcg1->setVisible(false);
    cboiPoscaEstcg = new ui::ComboBox(frmEstcg1, QStringLiteral("cboiPoscaEstcg"));
    place(cboiPoscaEstcg, 0, 0, 1700, 315);
    txtqCapcdNomnl = caixa(frmEstcg1, "txtqCapcdNomnl", 1800, 0, 1600, 300, Qt::AlignRight);
    txtqCapcdNomnl->setMaxLength(11);
    txtiposcaestcg = caixa(this, "txtiposcaestcg", 0, 0, 300, 300);
    // Holds the letter of the position last clicked. cboiPoscaEstcg_Click writes it, posicao reads
    // it before the list's text, and Incluir_CombsEstcg stores it.
    txtiposcaestcg->setVisible(false);

    // The search and pick lists, lower left; the unit list, lower right.
    lblMsgCombs = new ui::Label(this, QStringLiteral("lblMsgCombs"),
                                QStringLiteral("(Digite as letras iniciais ou selecione com duplo clique)"));
    place(lblMsgCombs, 180, 2280, 6500, 240);
    txtPesquisa = caixa(this, "txtPesquisa", 180, 2520, 6000, 300);
    txtPesquisa->setMaxLength(60); // a keyword that finds nothing becomes the description
    lstdCombs = new ui::ListBox(this, QStringLiteral("lstdCombs"));
    lstdcombs2 = new ui::ListBox(this, QStringLiteral("lstdcombs2"));
    lstEstcgCombs = new ui::ListBox(this, QStringLiteral("lstEstcgCombs"));
    // The three lists fill the same rectangle, so visibility and stacking decide which one the
    // user sees. Form_Load chooses between fuels and storage forms, and OptPesquisa_Click lays the
    // keyword results over the fuel list.
    for (ui::ListBox* l : {lstdCombs, lstdcombs2, lstEstcgCombs}) {
        place(l, 180, 2820, 6000, 2400);
        l->setSorted(true);
    }
    lstdcombs2->setVisible(false);
    lstEstcgCombs->setVisible(false);
    fraPesquisa = new ui::Frame(this, QStringLiteral("fraPesquisa"));
    place(fraPesquisa, 180, 5280, 7600, 1560);
    Frame2 = new ui::Frame(fraPesquisa, QStringLiteral("Frame2"));
    place(Frame2, 60, 60, 7480, 1440);
    OptPesquisa[0] = new ui::OptionButton(Frame2, QStringLiteral("OptPesquisa"), QStringLiteral("Pesquisa Rápida"));
    OptPesquisa[1] = new ui::OptionButton(Frame2, QStringLiteral("OptPesquisa"), QStringLiteral("Por Palavra-Chave"));
    for (int i = 0; i < 2; ++i) {
        // Both buttons share one object name and differ by index: 0 is the quick search, 1 the
        // search by keyword.
        OptPesquisa[i]->setIndex(i);
        place(OptPesquisa[i], 60, 120 + i * 300, 2000, 240);
        connect(OptPesquisa[i], &ui::OptionButton::Click, this, [this, i] { OptPesquisa_Click(i); });
    }
    // The quick search is the starting choice. It is set after lblMsgCombs, lstdcombs2 and
    // txtPesquisa have been created, since OptPesquisa_Click uses all three.
    OptPesquisa[0]->setValue(true);
    Label8 = new ui::Label(
        Frame2, QStringLiteral("Label8"),
        QStringLiteral("Não encontrada a descrição desejada (Pesquisa Rápida) :\n"
                       "1. Clique na opção Por Palavra-Chave;\n"
                       "2. Digite uma palavra contida na descrição desejada e aperte a tecla ENTER;\n"
                       "3. O programa localizará descrições que contenham a palavra digitada;\n"
                       "4. Não localizando a descrição desejada, o usuário poderá incluir essa nova descrição "
                       "5. Complete a descrição."));
    place(Label8, 2100, 30, 5300, 1380);
    Label8->setWordWrap(true);
    lblMsgUniddMedda = new ui::Label(this, QStringLiteral("lblMsgUniddMedda"), QStringLiteral("(Selecione com duplo clique)"));
    place(lblMsgUniddMedda, 7900, 2280, 3600, 240);
    txtdUniddMedda = caixa(this, "txtdUniddMedda", 7900, 2520, 3600, 300);
    lstdUniddMedda = new ui::ListBox(this, QStringLiteral("lstdUniddMedda"));
    place(lstdUniddMedda, 7900, 2820, 3600, 1200);
    lstdUniddMedda->setSorted(true);
    for (QWidget* w : {static_cast<QWidget*>(lblMsgUniddMedda), static_cast<QWidget*>(txtdUniddMedda),
                       static_cast<QWidget*>(lstdUniddMedda)})
        w->setVisible(false);

    Frame1 = new ui::Frame(this, QStringLiteral("Frame1"));
    place(Frame1, 7900, 6780, 3700, 700);
    cmdOk = new ui::CommandButton(Frame1, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    place(cmdOk, 120, 200, 1080, 375);
    cmdOk->setEnabled(false);
    cmdCancelar = new ui::CommandButton(Frame1, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    place(cmdCancelar, 1290, 200, 1080, 375);
    cmdCancelar->setEnabled(false);
    cmdCancelar->setCancel(true);
    // Dropping pending work needs no field check first.
    cmdCancelar->setCausesValidation(false);
    cmdfechar = new ui::CommandButton(Frame1, QStringLiteral("cmdfechar"), QStringLiteral("&Fechar"));
    place(cmdfechar, 2460, 200, 1080, 375);

    // The key handlers take the key by reference, so they can replace it or drop it by setting it
    // to 0.
    connect(txtPesquisa, &ui::TextBox::Change, this, [this] { txtPesquisa_Change(); });
    connect(txtPesquisa, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtPesquisa_KeyDown(k, s); });
    connect(txtPesquisa, &ui::TextBox::KeyPress, this, [this](int& k) { txtPesquisa_KeyPress(k); });
    connect(lstdCombs, &ui::ListBox::DblClick, this, [this] { lstdCombs_DblClick(); });
    connect(lstdCombs, &ui::ListBox::KeyPress, this, [this](int& k) { lstdCombs_KeyPress(k); });
    connect(lstdcombs2, &ui::ListBox::DblClick, this, [this] { lstdcombs2_DblClick(); });
    connect(lstdcombs2, &ui::ListBox::KeyPress, this, [this](int& k) { lstdcombs2_KeyPress(k); });
    connect(lstEstcgCombs, &ui::ListBox::DblClick, this, [this] { lstEstcgCombs_DblClick(); });
    connect(lstEstcgCombs, &ui::ListBox::KeyPress, this, [this](int& k) { lstEstcgCombs_KeyPress(k); });
    connect(cboiPoscaEstcg, &ui::ComboBox::Click, this, [this] { cboiPoscaEstcg_Click(); });
    connect(cboiPoscaEstcg, &ui::ComboBox::KeyPress, this, [this](int& k) { cboiPoscaEstcg_KeyPress(k); });
    connect(txtdUniddMedda, &ui::TextBox::Change, this, [this] { txtdUniddMedda_Change(); });
    connect(txtdUniddMedda, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtdUniddMedda_KeyDown(k, s); });
    connect(txtdUniddMedda, &ui::TextBox::KeyPress, this, [this](int& k) { txtdUniddMedda_KeyPress(k); });
    connect(lstdUniddMedda, &ui::ListBox::DblClick, this, [this] { lstdUniddMedda_DblClick(); });
    connect(lstdUniddMedda, &ui::ListBox::KeyPress, this, [this](int& k) { lstdUniddMedda_KeyPress(k); });
    connect(txtdCombs, &ui::TextBox::Change, this, [this] { txtdCombs_Change(); });
    connect(txtpTeorEnxfr, &ui::TextBox::KeyPress, this, [this](int& k) { txtpTeorEnxfr_KeyPress(k); });
    connect(txtqCombs, &ui::TextBox::KeyPress, this, [this](int& k) { txtqCombs_KeyPress(k); });
    connect(txtqCapcdNomnl, &ui::TextBox::KeyPress, this, [this](int& k) { txtqCapcdNomnl_KeyPress(k); });
    // Each list goes with the height of one of its rows, in the unit of the mouse's y;
    // lista_MouseMove divides by it to find the row under the pointer.
    for (auto [lista, altura] : {std::pair{lstdCombs, 201.67}, std::pair{lstdcombs2, 201.67},
                                 std::pair{lstEstcgCombs, 201.67}, std::pair{lstdUniddMedda, 202.5}}) {
        connect(lista, &ui::ListBox::MouseMove, this,
                [this, lista, altura](int, int, int, int y) { lista_MouseMove(lista, y, altura); });
    }
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdfechar, &ui::CommandButton::Click, this, [this] { cmdfechar_Click(); });

    // After the field come its check, what runs when it is left and what runs when it is entered.
    // The capacity has both of the first two: its check may open the unit list, and its leaving
    // handler then moves the focus there.
    ui::FocusGuard& guarda = ui::FocusGuard::instance();
    guarda.registerField(txtPesquisa, {}, [this] { txtPesquisa_LostFocus(); }, [this] { txtPesquisa_GotFocus(); });
    guarda.registerField(cboiPoscaEstcg, {}, [this] { cboiPoscaEstcg_LostFocus(); });
    guarda.registerField(txtdCombs, [this] { return txtdCombs_Validate(); });
    guarda.registerField(txtpTeorEnxfr, {}, [this] { txtpTeorEnxfr_LostFocus(); });
    guarda.registerField(txtqCombs, {}, [this] { txtqCombs_LostFocus(); });
    guarda.registerField(txtqCapcdNomnl, [this] { return txtqCapcdNomnl_Validate(); },
                         [this] { txtqCapcdNomnl_LostFocus(); });
    caixas::Alargar(this, caixas::Caixas_Combustiveis());
}

// The whole name is compared, which matters because "Alterar_Combs" is also the beginning of
// "Alterar_CombsEstcg".
bool frmCombustivel::modo(const char* m) const {
    return gModo == QLatin1String(m);
}

// True once Form_Activate has recorded the starting values of an alteration. Until then the change
// handlers must not take the values put in by the caller for edits of the user.
bool frmCombustivel::rastreando() const {
    return mRastrear;
}

// Ok and Cancelar go together and Fechar is their opposite: with work pending the window is left
// by saving or cancelling, without work by closing. cmdfechar_Click relies on this state too.
void frmCombustivel::habilitarOk(bool sim) {
    cmdOk->setEnabled(sim);
    cmdCancelar->setEnabled(sim);
    cmdfechar->setEnabled(!sim);
}

// ---------------------------------------------------------------- loading and activation

void frmCombustivel::Form_Load() {
    // gModo must be set before the window loads: it picks the help topic, what Carrega_Combs fills
    // and which frames are shown. The pointer is restored outside the traps, as the last step.
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { centreChild(400); });
    // F1 keeps the topic of the fuel list, which names the storage forms in their modes.
    trap([&] {
        setHelpTopic(gModo.endsWith(QLatin1String("CombsEstcg")) ? QStringLiteral("Manual.chm::/08_combustiveis_estocagem.htm")
                                                                 : QStringLiteral("Manual.chm::/07_combustiveis.htm"));
    });
    trap([&] { preencherCabecalho(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([&] { Carrega_Combs(); });
    trap([&] {
        if (modo("Incluir_Combs")) {
            // gSubModo tells the search box which list its keys act on: "CB" for the fuels,
            // "CB_ESTCG" for the storage forms.
            gSubModo = QStringLiteral("CB");
        } else if (modo("Incluir_CombsEstcg")) {
            gSubModo = QStringLiteral("CB_ESTCG");
            // Needed for the search as well as for the looks: txtPesquisa_Change tries the fuel
            // list first and reaches the storage list only when the fuel list is hidden.
            lstdCombs->setVisible(false);
            fraCombs->setEnabled(false);
            fraCombs1->setEnabled(false);
            frmEstcg->setVisible(true);
            // The position and the capacity wait for a storage form; lstEstcgCombs_DblClick
            // enables them once one is accepted.
            frmEstcg1->setEnabled(false);
            txtPesquisa->setVisible(true);
            lblMsgCombs->setVisible(true);
            lstEstcgCombs->setVisible(true);
        } else if (modo("Alterar_Combs")) {
            gSubModo = QStringLiteral("CB");
            // The fuel is already known here, so its values are open at once and the search is put
            // away.
            fraCombs1->setEnabled(true);
            txtPesquisa->setVisible(false);
            lstdCombs->setVisible(false);
            lblMsgCombs->setVisible(false);
        } else if (modo("Alterar_CombsEstcg")) {
            gSubModo = QStringLiteral("CB_ESTCG");
            for (QWidget* w : {static_cast<QWidget*>(txtPesquisa), static_cast<QWidget*>(lstdCombs),
                               static_cast<QWidget*>(lblMsgCombs), static_cast<QWidget*>(lstEstcgCombs)})
                w->setVisible(false);
            fraCombs->setEnabled(false);
            fraCombs1->setEnabled(false);
            frmEstcg->setVisible(true);
            frmEstcg->setEnabled(false);
            frmEstcg1->setEnabled(true);
            gSql = QStringLiteral("SELECT NESTCGTIPO FROM DICNRESTCG WHERE CESTCG = ?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gCestcg.toDouble()))}, dao::dbOpenSnapshot);
            // Type 1 is the kind of storage that takes a position, as in lstEstcgCombs_DblClick.
            // Form_Activate settles the list's state afterwards, by whether the row shows a
            // position.
            if (!rs.EOF_() && rs.Fields(0).toLongLong() == 1) cboiPoscaEstcg->setEnabled(true);
            rs.Close();
        }
    });
    ui::setMousePointer(ui::vbDefault);
}

// Fills the lists the mode needs. Units and positions serve all four modes; the pick lists of
// fuels and storage forms are skipped when a row is altered, because its fuel or form is fixed by
// then.
void frmCombustivel::Carrega_Combs() {
    ui::setMousePointer(ui::vbHourglass);
    gSql = QStringLiteral("SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA "
                          "WHERE CUNIDDMEDDA = 1201 OR CUNIDDMEDDA = 1203 OR CUNIDDMEDDA = 2101 OR CUNIDDMEDDA = 2103");
    gRsUnidades = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    lstdUniddMedda->Clear();
    // The last two arguments are the columns of the shown text and of the code kept as the item's
    // data. They follow the order of the SELECT: 1 and 0 here, 0 and 1 for the fuels, whose query
    // names the description first.
    Encher_Lista(lstdUniddMedda, gRsUnidades, 1, 0);
    gRsUnidades.Close();
    // A first row is selected so that Enter has something to pick. An empty list keeps no
    // selection, and the pick handlers return on a negative index.
    if (lstdUniddMedda->ListCount() > 0) lstdUniddMedda->setListIndex(0);

    // The positions as their declaration shows them, stored by its letter (letraDaPosicao).
    cboiPoscaEstcg->Clear();
    for (const QString& p : caixas::Mostrados(posicaoDeclarada()))
        cboiPoscaEstcg->AddItem(p);

    // Comes after the units and positions, which an alteration still offers.
    if (modo("Alterar_Combs") || modo("Alterar_CombsEstcg")) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    preencherCombustiveis();
    gSql = QStringLiteral("SELECT CESTCG, DESTCG FROM DICNRESTCG");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    lstEstcgCombs->Clear();
    Encher_Lista(lstEstcgCombs, rs, 1, 0);
    rs.Close();
    if (lstEstcgCombs->ListCount() > 0) lstEstcgCombs->setListIndex(0);
    ui::setMousePointer(ui::vbDefault);
}

// The fuel pick list: the dictionary and the own fuels of every memorial of the file.
void frmCombustivel::preencherCombustiveis() {
    // UNION removes equal pairs of description and code, so an own fuel that several memorials
    // hold under one description is listed once; the same code with two descriptions gives two
    // entries. cmdOk_Click calls this again after an inclusion, so that a fuel just written can be
    // picked for the next one.
    gSql = QStringLiteral("SELECT DCOMBS, NCOMBS FROM DICNRCOMBS UNION SELECT DCOMBS, NCOMBS FROM COMBS WHERE ") +
           proprios::kCombustiveis.sql(QStringLiteral("NCOMBS"));
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    lstdCombs->Clear();
    Encher_Lista(lstdCombs, rs, 0, 1);
    rs.Close();
    if (lstdCombs->ListCount() > 0) lstdCombs->setListIndex(0);
}

void frmCombustivel::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    if (modo("Alterar_Combs")) {
        trap([&] {
            // The sulphur content is kept as text and the quantity as a number. A quantity retyped
            // in another notation of the same value, such as "10,0" for "10", therefore does not
            // count as a change.
            mTeorEnxfrAnterior = txtpTeorEnxfr->Text();
            mQtdCombsAnterior = valor(txtqCombs->Text());
            mUniddAnterior = qint32(rt::Val(txtcUnidd->Text()));
            mDCombsAnterior = txtdCombs->Text();
            // The values handed over are not the user's edits.
            habilitarOk(false);
            // Tracking is switched on last, when the starting values are in place and the buttons
            // are set to "nothing pending".
            mRastrear = true;
        });
        // What the save writes from the boxes, as the file holds it now.
        trap([&] {
            // The second group lists the columns that Alterar_Combs may update. A column added to
            // that UPDATE belongs here too.
            Guardar_Linha_Lida(this, QStringLiteral("COMBS"),
                               {{QStringLiteral("AINFRM"), vtq::Value(gAinfrm)},
                                {QStringLiteral("NCOMBS"), numero(txtnCombs->Text())},
                                {QStringLiteral("NCOMBSIDENT"), numero(txtnCombsIdent->Text())}},
                               {QStringLiteral("DCOMBS"), QStringLiteral("PTEORENXFR"), QStringLiteral("QCOMBS"),
                                QStringLiteral("CUNIDDMEDDA")});
        });
        trap([&] {
            // An own fuel's description lives in its COMBS row and may be edited, so the entry
            // starts there. A dictionary fuel's description is shown disabled and the entry starts
            // at the sulphur content.
            if (proprios::kCombustiveis.contem(rt::Val(txtnCombs->Text()))) {
                fraCombs->setEnabled(true);
                txtdCombs->setEnabled(true);
                txtdCombs->setFocus();
            } else {
                txtdCombs->setEnabled(false);
                txtpTeorEnxfr->setFocus();
            }
            fraCombs1->setEnabled(true);
        });
    } else if (gModo.startsWith(QLatin1String("Incluir"))) {
        trap([&] { txtPesquisa->setFocus(); });
    } else if (modo("Alterar_CombsEstcg")) {
        trap([&] {
            // mUniddAnterior serves both alterations: it is read from txtcUnidd1 here and from
            // txtcUnidd for a fuel. lstdUniddMedda_DblClick must compare it with the box of the
            // same mode.
            mUniddAnterior = qint32(rt::Val(txtcUnidd1->Text()));
            mCapcdAnterior = valor(txtqCapcdNomnl->Text());
            mPoscaAnterior = cboiPoscaEstcg->Text();
            habilitarOk(false);
            mRastrear = true;
        });
        trap([&] {
            // Here too the second group matches the columns Alterar_CombsEstcg may write.
            // CESTCGIDENT is part of the key because one storage form can have several rows, one
            // for each position.
            Guardar_Linha_Lida(this, QStringLiteral("COMBSESTCG"),
                               {{QStringLiteral("AINFRM"), vtq::Value(gAinfrm)},
                                {QStringLiteral("NCOMBS"), numero(txtnCombs->Text())},
                                {QStringLiteral("NCOMBSIDENT"), numero(txtnCombsIdent->Text())},
                                {QStringLiteral("CESTCG"), numero(txtcEstcg->Text())},
                                {QStringLiteral("CESTCGIDENT"), numero(txtcEstcgIdent->Text())}},
                               {QStringLiteral("IPOSCAESTCG"), QStringLiteral("QCAPCDNOMNL"), QStringLiteral("CUNIDDMEDDA")});
        });
        trap([&] {
            frmEstcg1->setEnabled(true);
            // No text means that the row has no position, so the list is closed and the entry
            // starts at the capacity. Otherwise the position is unlocked and comes first.
            if (cboiPoscaEstcg->Text().isEmpty()) {
                cboiPoscaEstcg->setEnabled(false);
                cboiPoscaEstcg->setLocked(true);
                txtqCapcdNomnl->setFocus();
            } else {
                cboiPoscaEstcg->setLocked(false);
                cboiPoscaEstcg->setEnabled(true);
                cboiPoscaEstcg->setFocus();
            }
        });
    }
}

// ---------------------------------------------------------------- searches and picks

void frmCombustivel::txtPesquisa_GotFocus() {
    // Emptied at each entry, so the keyword that txtPesquisa_LostFocus reads was typed during this
    // visit to the box.
    txtPesquisa->setText(QString());
}

// Moves the selection of the list in use while the user types. The keyword results are not
// followed here; their search runs when the box is left.
void frmCombustivel::txtPesquisa_Change() {
    Trap trap;
    trap([&] {
        if (ui::Visible(lstdCombs))
            Procurar_Lista(txtPesquisa, lstdCombs);
        else if (ui::Visible(lstEstcgCombs))
            Procurar_Lista(txtPesquisa, lstEstcgCombs);
    });
}

void frmCombustivel::txtPesquisa_KeyDown(int& KeyCode, int) {
    if (KeyCode != ui::vbKeyDown) return;
    (gSubModo == QLatin1String("CB") ? lstdCombs : lstEstcgCombs)->setFocus();
}

// Enter picks the row that the typing has selected, as a double click would. In a keyword search
// it only moves the focus to the list, and that starts txtPesquisa_LostFocus.
void frmCombustivel::txtPesquisa_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        Trocar_Aspas(KeyAscii);
        if (KeyAscii != 13) return;
        if (gSubModo == QLatin1String("CB")) {
            if (OptPesquisa[0]->Value())
                lstdCombs_DblClick();
            else
                lstdCombs->setFocus(); // leaving the box runs the keyword search
        } else {
            lstEstcgCombs_DblClick();
        }
    });
}

void frmCombustivel::txtPesquisa_LostFocus() {
    Trap trap;
    // Leaving the box means something in the keyword search alone; the quick search has followed
    // each change already.
    if (!OptPesquisa[1]->Value()) return;
    QString palavra;
    trap([&] {
        // The word is copied before the search, which is handed the box itself. A blank box leaves
        // palavra empty.
        if (!rt::Trim(txtPesquisa->Text()).isEmpty()) palavra = txtPesquisa->Text();
    });
    trap([&] {
        gTipoPesquisa = QStringLiteral("Combs");
        Pesquisar_Dicionario(txtPesquisa, lstdcombs2);
    });
    trap([&] {
        // A fuel code in txtnCombs after the search means there is a fuel to describe, and the
        // typed word becomes its description. Without a code the word is dropped.
        if (!txtnCombs->Text().isEmpty()) txtdCombs->setText(palavra);
    });
    trap([&] {
        if (lstdcombs2->ListCount() > 0)
            lblMsgCombs->setCaption(QStringLiteral("( Digite a palavra-chave e tecle <ENTER> ou selecione com duplo clique )"));
    });
}

// The index is ignored: the state of button 0 says which search is active. For the keyword search
// the result list is raised over the fuel list, which stays visible underneath, and is emptied so
// that no results of an earlier word remain.
void frmCombustivel::OptPesquisa_Click(int) {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        gTipoPesquisa = QStringLiteral("Combs");
        if (OptPesquisa[0]->Value()) {
            lblMsgCombs->setCaption(QStringLiteral("( Digite os caracteres iniciais ou selecione com duplo clique )"));
            lstdcombs2->setVisible(false);
        } else {
            lblMsgCombs->setCaption(kDicaPalavra);
            lstdcombs2->setVisible(true);
            lstdcombs2->raise();
            lstdcombs2->Clear();
        }
        txtPesquisa->setText(QString());
        // The choice can be made before the window is on screen, and a box not yet visible is not
        // given the focus.
        if (txtPesquisa->isVisible()) txtPesquisa->setFocus();
    });
    ui::setMousePointer(ui::vbDefault);
}

// Takes the selected fuel and gives it the next item number of this memorial. A fuel may be
// included more than once; cmdOk_Click then refuses a repeated sulphur content.
void frmCombustivel::lstdCombs_DblClick() {
    Trap trap;
    if (lstdCombs->ListIndex() < 0) return;
    const qint64 codigo = lstdCombs->ItemData(lstdCombs->ListIndex());
    const QString texto = lstdCombs->Text();
    trap([&] {
        gSql = QStringLiteral("SELECT MAX(NCOMBSIDENT) AS NMAXMO FROM COMBS "
                              "WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NCOMBS = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, chave({vtq::Value(codigo)}), dao::dbOpenSnapshot);
        // MAX without matching rows still returns one row, holding Null, so no end-of-data test is
        // needed. Null gives item 1; stored items 1 and 2 give 3.
        const vtq::Value maior = rs.Fields(0);
        rs.Close();
        txtnCombsIdent->setText(maior.isEmptyOrNull() ? QStringLiteral("1") : QString::number(maior.toLongLong() + 1));
    });
    trap([&] {
        txtnCombs->setText(QString::number(codigo));
        // Setting the description raises txtdCombs_Change, which enables Ok while a fuel is being
        // included.
        txtdCombs->setText(texto);
    });
    trap([&] {
        fraCombs1->setEnabled(true);
        fraPesquisa->setVisible(false);
        // fraCombs1 is enabled first, since a box in a disabled frame cannot take the focus.
        txtpTeorEnxfr->setFocus();
    });
}

void frmCombustivel::lstdCombs_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) lstdCombs_DblClick();
}

// Picks from the keyword results. Unlike lstdCombs_DblClick it refuses a fuel the memorial already
// has, so the item number here is simply 1.
void frmCombustivel::lstdcombs2_DblClick() {
    Trap trap;
    if (lstdcombs2->ListCount() == 0 || lstdcombs2->ListIndex() < 0) return;
    const qint64 codigo = lstdcombs2->ItemData(lstdcombs2->ListIndex());
    const QString texto = lstdcombs2->Text();
    trap([&] {
        gSql = QStringLiteral("SELECT NCOMBS FROM COMBS WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NCOMBS = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, chave({vtq::Value(codigo)}), dao::dbOpenSnapshot);
        const bool existe = !rs.EOF_();
        rs.Close();
        if (existe) {
            recusar(QStringLiteral("Combustível já Cadastrado"));
            lstdcombs2->setListIndex(0);
            txtPesquisa->setText(QString());
            txtPesquisa->setFocus();
        } else {
            txtnCombs->setText(QString::number(codigo));
            txtnCombsIdent->setText(QStringLiteral("1"));
            txtdCombs->setText(texto);
            fraPesquisa->setVisible(false);
            fraCombs1->setEnabled(true);
            txtqCombs->setFocus();
        }
    });
    trap([&] {
        if (modo("Incluir_Combs")) {
            fraCombs1->setEnabled(true);
            habilitarOk(true);
        }
    });
}

// The key is not looked at: any key press picks the selected row, where lstdCombs_KeyPress waits
// for Enter.
void frmCombustivel::lstdcombs2_KeyPress(int&) {
    lstdcombs2_DblClick();
}

// Takes a storage form for the fuel shown. Forms of type 1 go on to the position, which gives them
// their item number; the others get item 1 and go straight to the capacity.
void frmCombustivel::lstEstcgCombs_DblClick() {
    Trap trap;
    if (lstEstcgCombs->ListIndex() < 0) return;
    const qint64 codigo = lstEstcgCombs->ItemData(lstEstcgCombs->ListIndex());
    const QString texto = lstEstcgCombs->Text();
    trap([&] {
        // The former pick is wiped before the new code is set, so that an old item number or
        // description cannot stay beside it.
        txtcEstcg->setText(QString());
        txtcEstcgIdent->setText(QString());
        txtdEstcg->setText(QString());
        txtcEstcg->setText(QString::number(codigo));
    });
    // The rest numbers a new row, which an alteration must not do. The code is still empty if the
    // step above failed.
    if (!modo("Incluir_CombsEstcg") || txtcEstcg->Text().isEmpty()) return;
    bool aceito = false;
    trap([&] {
        const dao::Params item = chave({numero(txtnCombs->Text()), numero(txtnCombsIdent->Text()), vtq::Value(codigo)});
        gSql = QStringLiteral("SELECT NMUNCP FROM COMBSESTCG WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? "
                              "AND NCOMBS = ? AND NCOMBSIDENT = ? AND CESTCG = ?");
        dao::Recordset ja = gBanco->OpenRecordset(gSql, item, dao::dbOpenSnapshot);
        const bool registrado = !ja.EOF_();
        ja.Close();
        gSql = QStringLiteral("SELECT NESTCGTIPO FROM DICNRESTCG WHERE CESTCG = ?");
        dao::Recordset tipo = gBanco->OpenRecordset(gSql, {vtq::Value(codigo)}, dao::dbOpenSnapshot);
        const bool tanque = !tipo.EOF_() && tipo.Fields(0).toLongLong() == 1;
        tipo.Close();
        // Tested before `registrado` on purpose: a form of type 1 may be stored again in another
        // position, and cboiPoscaEstcg_Click refuses just the position already used. Any other
        // form is allowed once for each fuel item.
        if (tanque) {
            txtdEstcg->setText(texto);
            cboiPoscaEstcg->setEnabled(true);
            frmEstcg1->setEnabled(true);
            cboiPoscaEstcg->setFocus();
        } else if (registrado) {
            recusar(QStringLiteral("Estocagem já Cadastrada"));
            lstEstcgCombs->setListIndex(0);
            txtcEstcg->setText(QString());
            txtPesquisa->setFocus();
            return;
        } else {
            txtcEstcgIdent->setText(QStringLiteral("1"));
            cboiPoscaEstcg->setEnabled(false);
            txtdEstcg->setText(texto);
            frmEstcg1->setEnabled(true);
            txtqCapcdNomnl->setFocus();
        }
        // Reached by both accepted cases. A refusal returns earlier and an error skips this line,
        // so neither of them enables Ok.
        aceito = true;
    });
    if (aceito) habilitarOk(true);
}

void frmCombustivel::lstEstcgCombs_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) lstEstcgCombs_DblClick();
}

// Checks the chosen position against the other rows of the same fuel item and storage form and,
// for an inclusion, gives the new row its item number.
void frmCombustivel::cboiPoscaEstcg_Click() {
    Trap trap;
    const QString letra = letraDaPosicao();
    // The letter is stored before it is checked, which is why the refusal below has to empty this
    // box again.
    trap([&] { txtiposcaestcg->setText(letra); });
    // No selection gives no letter. This also covers the list being reset with index -1.
    if (letra.isEmpty()) return;
    if (!(modo("Incluir_CombsEstcg") || (modo("Alterar_CombsEstcg") && !txtcEstcg->Text().isEmpty()))) return;
    // The position the changed row holds is its own, not another's.
    if (modo("Alterar_CombsEstcg") && letra == caixas::Codigo_Mostrado(posicaoDeclarada(), mPoscaAnterior)) return;
    trap([&] {
        const dao::Params tipo =
            chave({numero(txtnCombs->Text()), numero(txtnCombsIdent->Text()), numero(txtcEstcg->Text())});
        gSql = QStringLiteral("SELECT IPOSCAESTCG FROM COMBSESTCG WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? "
                              "AND NCOMBS = ? AND NCOMBSIDENT = ? AND CESTCG = ? AND IPOSCAESTCG = ?");
        // The letter is appended because its placeholder is the last one of the query; `tipo`
        // alone serves the MAX query below.
        dao::Recordset rs = gBanco->OpenRecordset(gSql, tipo + dao::Params{letra}, dao::dbOpenSnapshot);
        const bool usada = !rs.EOF_();
        rs.Close();
        if (usada) {
            recusar(QStringLiteral("Posição já Cadastrada"));
            // The refused position is undone, so that it cannot be stored.
            cboiPoscaEstcg->setListIndex(-1);
            cboiPoscaEstcg->setText(QString());
            txtiposcaestcg->setText(QString());
            cboiPoscaEstcg->setEnabled(true);
            cboiPoscaEstcg->setFocus();
            return;
        }
        // An altered row keeps its item number, which is part of the key Alterar_CombsEstcg
        // searches by.
        if (modo("Alterar_CombsEstcg")) return;
        gSql = QStringLiteral("SELECT MAX(CESTCGIDENT) AS NMAXMO FROM COMBSESTCG WHERE NMUNCP = ? AND NSEQNC = ? "
                              "AND AINFRM = ? AND NCOMBS = ? AND NCOMBSIDENT = ? AND CESTCG = ?");
        dao::Recordset m = gBanco->OpenRecordset(gSql, tipo, dao::dbOpenSnapshot);
        const vtq::Value maior = m.Fields(0);
        m.Close();
        // Numbered after the highest item in use: none stored gives 1, items 1 and 2 stored give
        // 3. Checar_CombsEstcg takes an empty number as a position not chosen.
        txtcEstcgIdent->setText(maior.isEmptyOrNull() ? QStringLiteral("1") : QString::number(maior.toLongLong() + 1));
    });
}

void frmCombustivel::cboiPoscaEstcg_KeyPress(int& KeyAscii) {
    // Typed keys are dropped, so the user can set the position only by choosing an entry of the
    // list.
    KeyAscii = 0;
}

void frmCombustivel::cboiPoscaEstcg_LostFocus() {
    // In an alteration nothing counts before the starting values are recorded. In an inclusion
    // Form_Activate records no earlier position, so a chosen one differs and enables Ok.
    if (gModo.startsWith(QLatin1String("Alterar")) && !rastreando()) return;
    if (cboiPoscaEstcg->Text() != mPoscaAnterior) habilitarOk(true);
}

void frmCombustivel::txtdUniddMedda_Change() {
    Trap trap;
    trap([&] { Procurar_Lista(txtdUniddMedda, lstdUniddMedda); });
}

void frmCombustivel::txtdUniddMedda_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyDown) lstdUniddMedda->setFocus();
}

void frmCombustivel::txtdUniddMedda_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
    if (KeyAscii == 13) lstdUniddMedda_DblClick();
}

// Takes the selected unit into the boxes of the fuel or of the storage form, as the mode says, and
// passes the focus on to Ok.
void frmCombustivel::lstdUniddMedda_DblClick() {
    Trap trap;
    if (lstdUniddMedda->ListIndex() < 0) return;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        const qint64 codigo = lstdUniddMedda->ItemData(lstdUniddMedda->ListIndex());
        gSql = QStringLiteral("SELECT CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {vtq::Value(codigo)}, dao::dbOpenSnapshot);
        const QString sigla = rs.EOF_() ? QString() : rs.Fields(0).toString();
        rs.Close();
        const bool estocagem = modo("Incluir_CombsEstcg") || modo("Alterar_CombsEstcg");
        // A unit that is not found or has no abbreviation is not taken, and the boxes keep the
        // unit they had.
        if (!sigla.isEmpty() && (estocagem || modo("Incluir_Combs") || modo("Alterar_Combs"))) {
            (estocagem ? txtcUnidd1 : txtcUnidd)->setText(QString::number(codigo));
            (estocagem ? txtcSiglaUnidd1 : txtcSiglaUnidd)->setText(sigla);
        }
        // In an alteration, picking the unit the row already had leaves Ok as it was.
        if (rastreando()) {
            const QString unidade = (modo("Alterar_Combs") ? txtcUnidd : txtcUnidd1)->Text();
            if (qint32(rt::Val(unidade)) != mUniddAnterior) habilitarOk(true);
        }
        // Ok may still be disabled when an alteration has changed nothing; the focus then stays
        // where it is.
        if (cmdOk->isEnabled()) cmdOk->setFocus();
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmCombustivel::lstdUniddMedda_KeyPress(int&) {
    lstdUniddMedda_DblClick();
}

void frmCombustivel::txtdCombs_Change() {
    Trap trap;
    trap([&] {
        // A blank description does not enable Ok, so emptying the boxes after an inclusion leaves
        // it disabled.
        if (modo("Incluir_Combs") && !rt::Trim(txtdCombs->Text()).isEmpty()) habilitarOk(true);
        if (modo("Alterar_Combs") && rastreando()) {
            // While altering, a changed description counts for an own fuel only, because
            // Alterar_Combs writes DCOMBS for no other.
            const bool propria = !txtnCombs->Text().isEmpty() && proprios::kCombustiveis.contem(rt::Val(txtnCombs->Text()));
            habilitarOk(propria && rt::Trim(txtdCombs->Text()) != mDCombsAnterior);
        }
    });
}

// Shows the full text of the row under the pointer as a tip, for descriptions wider than the list.
void frmCombustivel::lista_MouseMove(ui::ListBox* lista, int y, double altura) {
    if (lista == lstdcombs2 && lista->ListCount() == 0) return;
    // The row is the first one in view plus the whole rows above the pointer: with row 10 on top,
    // y 450 and a height of 201.67, 450 / 201.67 is 2.23, so row 12. Below the last row the tip is
    // cleared.
    const int i = lista->TopIndex() + int(std::floor(y / altura));
    lista->setToolTip(i >= 0 && i < lista->ListCount() ? lista->List(i) : QString());
}

// ---------------------------------------------------------------- field rules

void frmCombustivel::txtpTeorEnxfr_KeyPress(int& KeyAscii) {
    filtroDecimal(txtpTeorEnxfr, KeyAscii);
}

void frmCombustivel::txtqCombs_KeyPress(int& KeyAscii) {
    filtroDecimal(txtqCombs, KeyAscii);
}

void frmCombustivel::txtqCapcdNomnl_KeyPress(int& KeyAscii) {
    filtroDecimal(txtqCapcdNomnl, KeyAscii);
}

// The description of an own fuel, by its declared rule: a text the transfer file can carry.
bool frmCombustivel::txtdCombs_Validate() {
    // No text back means that the box is accepted. A refusal returns false, which keeps the focus
    // in the description.
    const auto m = mensagemDaCaixa(txtdCombs);
    if (m) recusar(*m);
    return !m;
}

// The sulphur content and the quantity by their declared rules as they are left; an empty quantity
// is left to "&Ok".
void frmCombustivel::txtpTeorEnxfr_LostFocus() {
    Trap trap;
    trap([&] {
        if (const auto m = mensagemDaCaixa(txtpTeorEnxfr)) {
            recusar(*m, txtpTeorEnxfr);
            // recusar has just sent the focus back from the box it was going to. If that was the
            // quantity, its own leaving handler runs now, and this flag keeps it from adding a
            // second message or opening the unit list.
            mTeorEnxfrValido = false;
            return;
        }
        if (modo("Alterar_Combs") && rastreando() && txtpTeorEnxfr->Text() != mTeorEnxfrAnterior)
            habilitarOk(true);
        mTeorEnxfrValido = true;
    });
}

void frmCombustivel::txtqCombs_LostFocus() {
    Trap trap;
    trap([&] {
        const QString texto = txtqCombs->Text();
        // An empty quantity returns before the unit list is opened, so the user can still move
        // freely between the boxes.
        if (Texto_Em_Branco(texto) || !mTeorEnxfrValido) return;
        // Ok is enabled before the quantity is checked. That does not let a refused value through,
        // because checarCombustivel checks the row again before it is written.
        if (modo("Alterar_Combs") && rastreando() && valor(texto) != mQtdCombsAnterior) habilitarOk(true);
        if (const auto m = mensagemDaCaixa(txtqCombs)) {
            recusar(*m, txtqCombs);
            return;
        }
        if (!ui::Visible(lstdUniddMedda)) {
            mostrarUnidades();
        } else {
            txtdUniddMedda->setFocus();
        }
    });
}

// Shows the unit list with its first unit selected and puts the focus in its search box.
void frmCombustivel::mostrarUnidades() {
    // Also called by declaracoesAceitas when the unit is refused, so it starts the choice afresh:
    // first unit selected, search box emptied.
    if (lstdUniddMedda->ListCount() > 0) lstdUniddMedda->setListIndex(0);
    lstdUniddMedda->setVisible(true);
    txtdUniddMedda->setVisible(true);
    lblMsgUniddMedda->setVisible(true);
    txtdUniddMedda->setText(QString());
    txtdUniddMedda->setFocus();
}

// The capacity by its declared rule: required, above zero, within its bounds.
bool frmCombustivel::txtqCapcdNomnl_Validate() {
    Trap trap;
    // False until the end is reached, so a refusal and a trapped error both hold the focus in the
    // capacity.
    bool sai = false;
    trap([&] {
        const QString texto = txtqCapcdNomnl->Text();
        if (const auto m = mensagemDaCaixa(txtqCapcdNomnl)) {
            recusar(*m);
            return;
        }
        if (modo("Alterar_CombsEstcg") && rastreando() && valor(texto) != mCapcdAnterior) habilitarOk(true);
        // The unit list is not opened when the user is on the way to Fechar, since the focus would
        // then be drawn away from the button.
        if (!ui::Visible(lstdUniddMedda) && ui::FocusGuard::instance().receivingFocus() != cmdfechar) {
            lstdUniddMedda->setVisible(true);
            lblMsgUniddMedda->setVisible(true);
            if (lstdUniddMedda->ListCount() > 0) lstdUniddMedda->setListIndex(0);
            txtdUniddMedda->setText(QString());
            // The focus is not moved here, while the check is still deciding whether it may leave;
            // txtqCapcdNomnl_LostFocus moves it to this box afterwards.
            txtdUniddMedda->setVisible(true);
        }
        sai = true;
    });
    return sai;
}

void frmCombustivel::txtqCapcdNomnl_LostFocus() {
    if (txtdUniddMedda->isVisible()) txtdUniddMedda->setFocus();
}

// ---------------------------------------------------------------- checks

std::optional<QString> frmCombustivel::mensagemDaCaixa(const QWidget* controle, const QString& texto) const {
    // The row as the window shows it: the fuel's code and the storage form's type.
    const caixas::Campo linha = [this](const char* coluna) -> vtq::Value {
        // The two columns a single box's rule can ask for; any other column is answered with Null.
        const ui::TextBox* caixa = qstrcmp(coluna, "NCOMBS") == 0   ? txtnCombs
                                   : qstrcmp(coluna, "CESTCG") == 0 ? txtcEstcg
                                                                    : nullptr;
        // An empty box must be answered as Null, because Val would make it code 0.
        if (!caixa || rt::Trim(caixa->Text()).isEmpty()) return vtq::Value::null();
        return vtq::Value(rt::Val(caixa->Text()));
    };
    const caixas::Caixa& c = caixaDe(controle);
    // A rule that does not apply to the row shown accepts any text. No value back means accepted,
    // otherwise it is the message to show.
    if (c.aplica && !c.aplica(linha)) return std::nullopt;
    return caixas::Conferir(c, texto, linha);
}

std::optional<QString> frmCombustivel::mensagemDaCaixa(const ui::TextBox* caixa) const {
    return mensagemDaCaixa(caixa, caixa->Text());
}

bool frmCombustivel::caixaAceita(ui::TextBox* caixa) {
    const auto m = mensagemDaCaixa(caixa);
    if (m) recusar(*m, caixa);
    return !m;
}

// Relies on the position being declared in caixas under this table and column: the pointer found
// is used directly.
const caixas::Caixa& frmCombustivel::posicaoDeclarada() {
    return *caixas::Da_Coluna(QStringLiteral("COMBSESTCG"), QStringLiteral("IPOSCAESTCG"));
}

// The letter of the position chosen in the list now; "" where none is (a stored one shown in its
// item's words, the list's index untouched).
QString frmCombustivel::letraDaPosicao() const {
    const int i = cboiPoscaEstcg->ListIndex();
    return i < 0 ? QString() : caixas::Codigo_Mostrado(posicaoDeclarada(), cboiPoscaEstcg->List(i));
}

// The position as the checks see it. The writes take another way: Incluir_CombsEstcg stores
// txtiposcaestcg, and Alterar_CombsEstcg writes a letter only if one is selected in the list. A
// stored position that is merely shown is therefore checked but not written again.
QString frmCombustivel::posicao() const {
    // Picked now, or shown as stored: the letter of the text its list shows for it ("Aérea"), or a
    // stored code the list lacks as it is.
    if (!txtiposcaestcg->Text().isEmpty()) return txtiposcaestcg->Text();
    return caixas::Codigo_Escolhido(posicaoDeclarada(), rt::Trim(cboiPoscaEstcg->Text()));
}

// Gives the text that a declared column is checked with. The position comes first, as it may come
// from the list or from the stored row; then columns with a named box; then those the user fills
// by picking.
QString frmCombustivel::textoDeclarado(const caixas::Caixa& c) const {
    if (qstricmp(c.coluna, "IPOSCAESTCG") == 0) return posicao();
    // The declared name must be the object name of a text box of this window, as the result is
    // used without a test.
    if (*c.controle) return findChild<ui::TextBox*>(QLatin1String(c.controle))->Text();
    // Both tables have a CUNIDDMEDDA column, so the table decides which of the two hidden unit
    // boxes is read.
    const bool estocagem = qstricmp(c.tabela, "COMBSESTCG") == 0;
    if (qstricmp(c.coluna, "NCOMBS") == 0) return txtnCombs->Text();
    if (qstricmp(c.coluna, "NCOMBSIDENT") == 0) return txtnCombsIdent->Text();
    if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0) return (estocagem ? txtcUnidd1 : txtcUnidd)->Text();
    return QString();
}

// The row of `tabela` (the fuel or its storage form) by its declarations, in the order of the
// window's boxes: the first refusal said, the focus on its box (a list opened for a unit).
bool frmCombustivel::declaracoesAceitas(const QString& tabela) {
    const caixas::Campo linha = [this](const char* coluna) -> vtq::Value {
        // Unlike the callback of a single box, this one also answers for the position, since rules
        // of the whole row may depend on it.
        if (qstricmp(coluna, "IPOSCAESTCG") == 0) return vtq::Value(posicao());
        const ui::TextBox* caixa = qstricmp(coluna, "NCOMBS") == 0   ? txtnCombs
                                   : qstricmp(coluna, "CESTCG") == 0 ? txtcEstcg
                                                                      : nullptr;
        if (!caixa || rt::Trim(caixa->Text()).isEmpty()) return vtq::Value::null();
        return vtq::Value(rt::Val(caixa->Text()));
    };
    const auto recusa = caixas::Primeira_Recusa(
        caixas::Da_Tabela(tabela), [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linha);
    if (!recusa) return true;
    const caixas::Caixa& c = *recusa->caixa;
    if (qstricmp(c.coluna, "IPOSCAESTCG") == 0) {
        // The list may have been disabled for a form without a position, and recusar gives the
        // focus only to an enabled control.
        cboiPoscaEstcg->setLocked(false);
        cboiPoscaEstcg->setEnabled(true);
        recusar(recusa->mensagem, cboiPoscaEstcg);
    } else if (*c.controle) {
        recusar(recusa->mensagem, findChild<ui::TextBox*>(QLatin1String(c.controle)));
    } else if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0) {
        // The unit has no box of its own to type in, so its list is opened first; txtdUniddMedda
        // must be visible to receive the focus.
        mostrarUnidades();
        recusar(recusa->mensagem, txtdUniddMedda);
    } else {
        // What remains are columns filled by a pick, so the user is sent to the search. Where the
        // search is hidden, as in an alteration, just the message appears.
        recusar(recusa->mensagem, txtPesquisa);
    }
    return false;
}

// The fuel checks, by the declarations of its row.
bool frmCombustivel::checarCombustivel() {
    return declaracoesAceitas(QStringLiteral("COMBS"));
}

// Ok for an altered fuel: check, write, then back to the list window. An inclusion does not pass
// here; cmdOk_Click checks and writes it itself.
void frmCombustivel::Checar_Combs() {
    if (!checarCombustivel()) return;
    if (!Alterar_Combs()) return; // a refused write leaves the window as it was
    Unload();
    mostrar(QStringLiteral("frmCombustivelConsl"));
}

void frmCombustivel::Checar_CombsEstcg() {
    if (!declaracoesAceitas(QStringLiteral("COMBSESTCG"))) return;
    // An include numbers the form by its position: none picked leaves it unnumbered.
    if (modo("Incluir_CombsEstcg") && txtcEstcgIdent->Text().isEmpty()) {
        cboiPoscaEstcg->setLocked(false);
        cboiPoscaEstcg->setEnabled(true);
        recusar(QStringLiteral("Preenchimento Obrigatório da Posição de Estocagem"), cboiPoscaEstcg);
        return;
    }
    // After an inclusion the window stays open for a further form and the buttons go back to
    // "nothing pending". After an alteration it closes and the list window is shown.
    if (modo("Incluir_CombsEstcg")) {
        if (Incluir_CombsEstcg()) {
            cmdOk->setEnabled(false);
            cmdCancelar->setEnabled(false);
            cmdfechar->setEnabled(true);
        }
    } else if (Alterar_CombsEstcg()) {
        Unload();
        mostrar(QStringLiteral("frmCombustivelConsl"));
    }
}

// ---------------------------------------------------------------- OK and the writes

void frmCombustivel::cmdOk_Click() {
    Trap trap;
    // 6 is the value of VB's vbYes. The question is asked only after a successful inclusion, so an
    // answer of No left from an earlier pass must not close the window when this one is refused.
    gResposta = 6;
    if (modo("Incluir_Combs")) {
        bool valido = false;
        trap([&] { valido = checarCombustivel(); });
        if (!valido) return;
        trap([&] { ui::setMousePointer(ui::vbHourglass); });
        // Starts as true and is cleared by the last step of the checks, so an error on the way
        // counts as a refusal and nothing is written.
        bool repetido = true;
        trap([&] {
            const dao::Params combustivel = chave({numero(txtnCombs->Text())});
            const vtq::Value teor = txtpTeorEnxfr->Text().isEmpty() ? vtq::Value(0.0)
                                                                    : Valor_SQL_Numero(vtq::Value(txtpTeorEnxfr->Text()));
            // The same fuel may be stored under several items, but not twice with one sulphur
            // content. On a refusal that box is emptied and gets the focus.
            gSql = QStringLiteral("SELECT NMUNCP FROM COMBS WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? "
                                  "AND NCOMBS = ? AND PTEORENXFR = ?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql, combustivel + dao::Params{teor}, dao::dbOpenSnapshot);
            bool achou = !rs.EOF_();
            rs.Close();
            if (achou) {
                recusar(QStringLiteral("Combustível já Cadastrado com mesmo Teor de Enxofre"));
                txtpTeorEnxfr->setText(QString());
                if (txtpTeorEnxfr->isEnabled()) txtpTeorEnxfr->setFocus();
                return;
            }
            // The item number was worked out when the fuel was picked, so the full key is looked
            // up again just before the write.
            gSql = QStringLiteral("SELECT NMUNCP FROM COMBS WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? "
                                  "AND NCOMBS = ? AND NCOMBSIDENT = ?");
            rs = gBanco->OpenRecordset(gSql, combustivel + dao::Params{numero(txtnCombsIdent->Text())},
                                       dao::dbOpenSnapshot);
            achou = !rs.EOF_();
            rs.Close();
            if (achou) {
                recusar(QStringLiteral("Combustível já Cadastrado"));
                if (lstdCombs->isVisible()) lstdCombs->setFocus();
                return;
            }
            repetido = false;
        });
        if (repetido || trap.stopped()) {
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        bool gravado = false;
        trap([&] { gravado = Incluir_Combs(); });
        if (!gravado) {
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        trap([&] {
            // Has to come before the call of cmdfechar_Click below, which leaves the window only
            // while Ok is disabled.
            habilitarOk(false);
            fraCombs1->setEnabled(false);
            txtdUniddMedda->setVisible(false);
            lblMsgUniddMedda->setVisible(false);
            lstdUniddMedda->setVisible(false);
        });
        ui::setMousePointer(ui::vbDefault);
        if (gResposta.toLongLong() == ui::vbNo) {
            cmdfechar_Click();
            return;
        }
        trap([&] {
            // The pick had hidden the search options; they return for the next fuel, with the list
            // read again.
            fraPesquisa->setVisible(true);
            preencherCombustiveis();
        });
    } else if (modo("Incluir_CombsEstcg")) {
        trap([&] { Checar_CombsEstcg(); });
        // Ok is disabled only after a successful inclusion, so a refused check keeps the window
        // open with its values.
        if (gResposta.toLongLong() == ui::vbNo && !cmdOk->isEnabled()) cmdfechar_Click();
    } else if (modo("Alterar_Combs")) {
        trap([&] { Checar_Combs(); });
    } else if (modo("Alterar_CombsEstcg")) {
        trap([&] { Checar_CombsEstcg(); });
    }
    ui::setMousePointer(ui::vbDefault);
}

bool frmCombustivel::Incluir_Combs() {
    const bool propria = proprios::kCombustiveis.contem(rt::Val(txtnCombs->Text()));
    // Code and item are copied now, because Limpar_Campos has emptied the boxes by the time
    // gUltNcombs is set.
    const QString codigo = QString::number(qint64(rt::Val(txtnCombs->Text())));
    const QString item = QString::number(qint64(rt::Val(txtnCombsIdent->Text())));
    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        gSql = QStringLiteral("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, "
                              "PTEORENXFR, DCOMBS) VALUES (?,?,?,?,?,?,?,?,?)");
        // An empty sulphur content is stored as Null, which keeps "not informed" apart from a
        // content of 0.
        const vtq::Value teor = txtpTeorEnxfr->Text().isEmpty() ? vtq::Value::null()
                                                                : Valor_SQL_Numero(vtq::Value(txtpTeorEnxfr->Text()));
        // The values follow the column list: the three of the key from chave, then fuel, item,
        // quantity, unit, sulphur and description. The description is passed on for an own fuel
        // alone; a dictionary fuel has its own in DICNRCOMBS.
        Executar(gSql, chave({numero(txtnCombs->Text()), numero(txtnCombsIdent->Text()),
                              Valor_SQL_Numero(vtq::Value(txtqCombs->Text())), numero(txtcUnidd->Text()), teor,
                              Texto_Opcional(propria ? txtdCombs->Text() : QString())}));
    });
    // On a failed write the boxes keep their contents, so the user can try again.
    if (!feito) {
        gHouveErro = false;
        return false;
    }
    // cmdOk_Click reads this answer after the method returns and closes the window on No.
    gResposta = ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"), ui::vbYesNo + ui::vbInformation,
                           kVTQ);
    gTransacao.clear();
    // Code and item in one text: fuel 12, item 2 gives "12;2".
    gUltNcombs = codigo + QLatin1Char(';') + item;
    Limpar_Campos(this, fraCbclh);
    fraCombs->setEnabled(false);
    lstdUniddMedda->setVisible(false);
    txtdUniddMedda->setVisible(false);
    lblMsgUniddMedda->setVisible(false);
    txtPesquisa->setVisible(true);
    lstdCombs->setVisible(true);
    lblMsgCombs->setVisible(true);
    if (lstdCombs->ListCount() > 0) lstdCombs->setListIndex(0);
    txtPesquisa->setFocus();
    return true;
}

// Writes the new storage form and clears the window for the next one. The fuel's code and item
// number stay in their boxes, since the next form belongs to the same fuel.
bool frmCombustivel::Incluir_CombsEstcg() {
    ui::setMousePointer(ui::vbHourglass);
    const QString tipo = QString::number(qint64(rt::Val(txtcEstcg->Text())));
    const QString item = QString::number(qint64(rt::Val(txtcEstcgIdent->Text())));
    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        gSql = QStringLiteral("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
                              "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,?,?,?,?,?,?,?)");
        // The position is the letter checked by cboiPoscaEstcg_Click. For a form without a
        // position the hidden box is empty.
        Executar(gSql, chave({numero(txtnCombs->Text()), numero(txtnCombsIdent->Text()), numero(txtcEstcg->Text()),
                              numero(txtcEstcgIdent->Text()), Valor_SQL_Numero(vtq::Value(txtqCapcdNomnl->Text())),
                              numero(txtcUnidd1->Text()), Texto_Opcional(txtiposcaestcg->Text())}));
    });
    if (!feito) {
        gHouveErro = false;
        ui::setMousePointer(ui::vbDefault);
        return false;
    }
    gResposta = ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"), ui::vbYesNo + ui::vbInformation,
                           kVTQ);
    gUltCombsEstcg = tipo + QLatin1Char(';') + item;
    frmEstcg1->setEnabled(false);
    txtdUniddMedda->setVisible(false);
    lblMsgUniddMedda->setVisible(false);
    lstdUniddMedda->setVisible(false);
    txtPesquisa->setVisible(true);
    lblMsgCombs->setVisible(true);
    lstEstcgCombs->setVisible(true);
    txtPesquisa->setText(QString());
    txtcEstcg->setText(QString());
    txtcEstcgIdent->setText(QString());
    txtdEstcg->setText(QString());
    // Index and text are reset together, because the list can show a text without having an entry
    // selected.
    cboiPoscaEstcg->setListIndex(-1);
    cboiPoscaEstcg->setText(QString());
    cboiPoscaEstcg->setEnabled(false);
    txtqCapcdNomnl->setText(QString());
    txtcUnidd1->setText(QString());
    txtcSiglaUnidd1->setText(QString());
    // posicao looks at this box first, so a letter left here would be taken as the position of the
    // next form.
    txtiposcaestcg->setText(QString());
    if (lstEstcgCombs->ListCount() > 0) lstEstcgCombs->setListIndex(0);
    txtPesquisa->setFocus();
    gTransacao.clear();
    ui::setMousePointer(ui::vbDefault);
    return true;
}

bool frmCombustivel::Alterar_Combs() {
    const bool propria = proprios::kCombustiveis.contem(rt::Val(txtnCombs->Text()));
    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        dao::Params p;
        gSql = QStringLiteral("UPDATE COMBS SET ");
        // The description is optional in the statement, so its value must be added to p at the
        // same point as its text. An own fuel binds 4 values and 5 of the key, a dictionary fuel 3
        // and 5.
        if (propria) {
            gSql += QStringLiteral("DCOMBS = ?, ");
            p << Texto_Opcional(txtdCombs->Text());
        }
        gSql += QStringLiteral("PTEORENXFR = ?, QCOMBS = ?, CUNIDDMEDDA = ? "
                               "WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NCOMBS = ? AND NCOMBSIDENT = ?");
        p << (rt::Trim(txtpTeorEnxfr->Text()).isEmpty() ? vtq::Value::null()
                                                        : Valor_SQL_Numero(vtq::Value(txtpTeorEnxfr->Text())))
          << Valor_SQL_Numero(vtq::Value(txtqCombs->Text())) << numero(txtcUnidd->Text());
        Executar_Exigido(gSql, p + chave({numero(txtnCombs->Text()), numero(txtnCombsIdent->Text())}));
    });
    if (!feito) {
        gHouveErro = false;
        return false;
    }
    ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbOKOnly + ui::vbInformation, kVTQ);
    cmdOk->setEnabled(false);
    gTransacao.clear();
    return true;
}

// Updates the position, capacity and unit of the row; the type and item number of the storage form
// identify it and are not changed.
bool frmCombustivel::Alterar_CombsEstcg() {
    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        dao::Params p;
        gSql = QStringLiteral("UPDATE COMBSESTCG SET ");
        // With nothing selected in the list the position column is left out, and the stored value
        // stays even if the list has no entry for it. The statement binds 10 values with a letter
        // and 9 without.
        if (const QString letra = letraDaPosicao(); !letra.isEmpty()) {
            gSql += QStringLiteral("IPOSCAESTCG = ?, ");
            p << letra;
        }
        gSql += QStringLiteral("QCAPCDNOMNL = ?, CUNIDDMEDDA = ? WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? "
                               "AND NCOMBS = ? AND NCOMBSIDENT = ? AND CESTCG = ? AND CESTCGIDENT = ?");
        p << Valor_SQL_Numero(vtq::Value(txtqCapcdNomnl->Text())) << numero(txtcUnidd1->Text());
        Executar_Exigido(gSql, p + chave({numero(txtnCombs->Text()), numero(txtnCombsIdent->Text()),
                                          numero(txtcEstcg->Text()), numero(txtcEstcgIdent->Text())}));
    });
    if (!feito) {
        gHouveErro = false;
        return false;
    }
    ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbOKOnly + ui::vbInformation, kVTQ);
    gTransacao.clear();
    return true;
}

void frmCombustivel::cmdCancelar_Click() {
    // Without pending work Cancelar is disabled, and a click that arrives in any other way is
    // ignored.
    if (!cmdCancelar->isEnabled()) return;
    fecharEMostrar(this, QStringLiteral("frmCombustivelConsl"));
}

void frmCombustivel::cmdfechar_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // With work pending the window stays open. This test is needed beside the disabled button
    // because cmdOk_Click calls the method directly.
    if (!cmdOk->isEnabled()) {
        trap([&] { Unload(); });
        trap([&] { mostrar(QStringLiteral("frmCombustivelConsl")); });
    }
    ui::setMousePointer(ui::vbDefault);
}
