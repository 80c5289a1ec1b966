/*
 * Runs the entry window for one machine of a memorial, either adding a row to MAQNAEQUPM or
 * changing one, as gModo says. In adding, the user picks the machine by quick or keyword search,
 * which fills code, description and next item number, and then types quantity, power, capacity and
 * place; units are picked from lists that open when their boxes take the focus. The focus
 * callbacks check fields as they are left and compare the boxes with a snapshot taken at the first
 * activation, which decides whether Ok, Cancelar or Fechar is enabled. Ok checks the whole row
 * again before writing it and either clears the window for another machine or returns to the list
 * window.
 */
#include "materials/frmMaqnsEqptos.h"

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

#include <QHash>

using namespace materiais;

namespace {

// These two texts are the values of mTipoUnidade, which tells the shared unit search box which of
// the two unit lists it works on.
const QString kPotencia = QStringLiteral("Potencia");
const QString kCapacidade = QStringLiteral("Capacidade");
constexpr double kLimiteProprio = proprios::kMaquinas.limite; // own machines lie above
constexpr qint64 kNaoSeAplica = 3406;     // the unit stored when none was picked
constexpr double kAlturaItem = 201;       // the lists' fixed row height for the tooltips

// A field's number, 0 for an empty text.
double numero(const QString& texto) {
    return Valor_Numerico(texto).toDouble();
}

// A quantity, power or capacity as stored: Null when the box is empty.
vtq::Value valorOpcional(const QString& texto) {
    // A box holding only blanks is not empty here, but Numero_Virgula trims it and gives Null as
    // well. A text that is no number makes this throw, so callers build their values inside a
    // trap.
    return texto.isEmpty() ? vtq::Value::null() : Numero_Virgula(texto);
}

// A unit's code as stored: the code kept in the box's tag, 3406 when the box is empty.
vtq::Value codigoUnidade(const ui::TextBox* caixa) {
    // The box shows the unit's abbreviation while its tag keeps the numeric code. The text
    // decides: a box that was emptied stores 3406 even if an old code is still in the tag.
    return caixa->Text().isEmpty() ? vtq::Value(kNaoSeAplica) : vtq::Value(qint64(rt::Val(caixa->Tag())));
}

void aviso(const QString& texto) {
    ui::MsgBox(texto, ui::vbOKOnly);
}

// The declared box of a control of the window, by its name; looked up once.
const caixas::Caixa& caixaDe(const ui::TextBox* t) {
    // The map is built at the first call and keeps pointers to the declared entries themselves, so
    // that list must stay in place, unchanged, for as long as the program runs.
    static const QHash<QString, const caixas::Caixa*> porControle = [] {
        QHash<QString, const caixas::Caixa*> m;
        for (const caixas::Caixa& c : caixas::Caixas_Materiais())
            if (qstrcmp(c.tabela, "MAQNAEQUPM") == 0) m.insert(QString::fromLatin1(c.controle), &c);
        return m;
    }();
    // The lookup goes by object name, so a text box passed here must carry the control name
    // declared for it under MAQNAEQUPM. Renaming a box in the constructor means renaming its
    // declaration too.
    const caixas::Caixa* c = porControle.value(t->objectName());
    Q_ASSERT(c);
    return *c;
}

} // namespace

// Controls are created first, then the tab order, the signal connections and the focus callbacks,
// since each later part needs the pointers made before. The object names are not mere labels: the
// declared rules find their boxes by them.
frmMaqnsEqptos::frmMaqnsEqptos() : ui::Form(QStringLiteral("frmMaqnsEqptos"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Máquinas e Equipamentos"));
    Dimensionar(this, 9930, 7290);

    fraCbclh = Criar_Cabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);
    // Disabling the frame disables the boxes inside it, which makes the header band read-only.
    fraCbclh->setEnabled(false);

    fraMaqEqu = new ui::Frame(this, QStringLiteral("fraMaqEqu"), QStringLiteral("Máquinas e Equipamentos"));
    place(fraMaqEqu, 120, 660, 9690, 1575);
    // Makes a caption of fixed height 255 and returns it, so that the few labels needing a tooltip
    // can be kept in members while the others are left to their parent.
    const auto rotulo = [this](QWidget* pai, const char* nome, const QString& texto, int l, int t, int w) {
        auto* r = new ui::Label(pai, QLatin1String(nome), texto);
        place(r, l, t, w, 255);
        return r;
    };
    rotulo(fraMaqEqu, "Label1", QStringLiteral("Código"), 120, 240, 800);
    FramecMaqEqu = new ui::Frame(fraMaqEqu, QStringLiteral("FramecMaqEqu"));
    place(FramecMaqEqu, 120, 480, 900, 375);
    // This frame and FrameIdDescr start disabled, and so do the boxes in them: code, identifier
    // and description are filled from the picked machine rather than typed.
    FramecMaqEqu->setEnabled(false);
    FramecMaqEqu->setFlat(true);
    txtcFonte = new ui::TextBox(FramecMaqEqu, QStringLiteral("txtcFonte"));
    place(txtcFonte, 0, 30, 900, 315);
    txtcFonte->setAlignment(Qt::AlignCenter);
    FrameIdDescr = new ui::Frame(fraMaqEqu, QStringLiteral("FrameIdDescr"));
    place(FrameIdDescr, 1080, 240, 5280, 615);
    FrameIdDescr->setEnabled(false);
    FrameIdDescr->setFlat(true);
    // Borderless holders: a drawn edge would run through the captions at their top.
    for (ui::Frame* f : {FramecMaqEqu, FrameIdDescr})
        f->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: none; margin: 0; padding: 0; }").arg(f->objectName()));
    Label3 = rotulo(FrameIdDescr, "Label3", QStringLiteral("Id."), 60, 0, 440);
    txtnFonteIdent = new ui::TextBox(FrameIdDescr, QStringLiteral("txtnFonteIdent"));
    place(txtnFonteIdent, 0, 270, 500, 315);
    txtnFonteIdent->setLocked(true);
    rotulo(FrameIdDescr, "Label2", QStringLiteral("Descrição"), 660, 0, 2000);
    txtdFonte = new ui::TextBox(FrameIdDescr, QStringLiteral("txtdFonte"));
    place(txtdFonte, 600, 270, 4620, 315);
    txtdFonte->setMaxLength(60);
    Label4 = rotulo(fraMaqEqu, "Label4", QStringLiteral("Qtde."), 6480, 240, 600);
    txtqFonte = new ui::TextBox(fraMaqEqu, QStringLiteral("txtqFonte"));
    place(txtqFonte, 6480, 510, 700, 315);
    txtqFonte->setMaxLength(9);
    txtqFonte->setAlignment(Qt::AlignRight);
    rotulo(fraMaqEqu, "Label5", QStringLiteral("Potência"), 7260, 240, 900);
    txtqPotncFonte = new ui::TextBox(fraMaqEqu, QStringLiteral("txtqPotncFonte"));
    place(txtqPotncFonte, 7260, 510, 900, 315);
    txtqPotncFonte->setMaxLength(8);
    txtqPotncFonte->setAlignment(Qt::AlignRight);
    rotulo(fraMaqEqu, "Label6", QStringLiteral("Unidade"), 8220, 240, 800);
    txtcUnidd = new ui::TextBox(fraMaqEqu, QStringLiteral("txtcUnidd"));
    place(txtcUnidd, 8220, 510, 800, 315);
    txtcUnidd->setLocked(true);
    txtcUnidd->setAlignment(Qt::AlignCenter);
    Label20 = rotulo(fraMaqEqu, "Label20", QStringLiteral("Capacid."), 7260, 900, 900);
    txtqCapcdFonte = new ui::TextBox(fraMaqEqu, QStringLiteral("txtqCapcdFonte"));
    place(txtqCapcdFonte, 7260, 1170, 900, 315);
    txtqCapcdFonte->setMaxLength(8);
    txtqCapcdFonte->setAlignment(Qt::AlignRight);
    txtcUnidd1 = new ui::TextBox(fraMaqEqu, QStringLiteral("txtcUnidd1"));
    place(txtcUnidd1, 8220, 1170, 800, 315);
    txtcUnidd1->setLocked(true);
    txtcUnidd1->setAlignment(Qt::AlignCenter);
    rotulo(fraMaqEqu, "Label7", QStringLiteral("Unidade"), 8220, 900, 800);

    fradLocalResmd = new ui::Frame(this, QStringLiteral("fradLocalResmd"));
    place(fradLocalResmd, 120, 2280, 9690, 615);
    rotulo(fradLocalResmd, "Label8", QStringLiteral("Local / Setor"), 120, 270, 1200);
    txtdLocalResmd = new ui::TextBox(fradLocalResmd, QStringLiteral("txtdLocalResmd"));
    place(txtdLocalResmd, 1380, 210, 4500, 315);
    txtdLocalResmd->setMaxLength(30);

    lblMsgMaqnaEqupm = new ui::Label(this, QStringLiteral("lblMsgMaqnaEqupm"), kDicaRapida);
    place(lblMsgMaqnaEqupm, 120, 2940, 6000, 255);
    txtdMaqEquConsl = new ui::TextBox(this, QStringLiteral("txtdMaqEquConsl"));
    txtdMaqEquConsl->setMaxLength(60); // a keyword that finds nothing becomes the description
    place(txtdMaqEquConsl, 120, 3210, 6000, 315);
    lstdMaqEqu = new ui::ListBox(this, QStringLiteral("lstdMaqEqu"));
    place(lstdMaqEqu, 120, 3540, 6000, 2850);

    fraPesquisa = new ui::Frame(this, QStringLiteral("fraPesquisa"));
    place(fraPesquisa, 6240, 2940, 3570, 3450);
    OptPesquisa[0] =
        new ui::OptionButton(fraPesquisa, QStringLiteral("OptPesquisa"), QStringLiteral("Pesquisa Rápida"));
    place(OptPesquisa[0], 120, 240, 3000, 255);
    OptPesquisa[1] =
        new ui::OptionButton(fraPesquisa, QStringLiteral("OptPesquisa"), QStringLiteral("Por Palavra Chave"));
    place(OptPesquisa[1], 120, 540, 3000, 255);
    for (int i = 0; i < 2; ++i)
        OptPesquisa[i]->setIndex(i);
    // Chosen before the Click handlers are connected further down, so the default does not run
    // OptPesquisa_Click here. Form_Load loads the list for this mode itself.
    OptPesquisa[0]->setValue(true);
    lblInstrucoes =
        new ui::Label(fraPesquisa, QStringLiteral("lblInstrucoes"),
                      QStringLiteral("Não encontrada a descrição desejada (Pesquisa Rápida) :\n"
                                     "1. Clique na opção Por Palavra Chave;\n"
                                     "2. Digite uma palavra contida na descrição desejada e aperte a "
                                     "tecla ENTER;\n"
                                     "3. O programa localizará descrições que contenham a palavra "
                                     "digitada;\n"
                                     "4. Não localizando a descrição desejada, o usuário poderá incluir "
                                     "essa nova descrição\n"
                                     "5. Complete a descrição."));
    lblInstrucoes->setWordWrap(true);
    place(lblInstrucoes, 120, 900, 3330, 2450);

    // The unit controls take up the same area as fraPesquisa: both begin at 6240, 2940, and the
    // lists end at 3780 + 2610 = 6390, as the frame does at 2940 + 3450. They start hidden and are
    // shown by Abrir_Unidades. The two unit lists share one position, so one must be hidden when
    // the other is shown.
    lblUniddMedda = new ui::Label(this, QStringLiteral("lblUniddMedda"));
    place(lblUniddMedda, 6240, 2940, 3570, 255);
    lblUniddMedda->setVisible(false);
    lblMsgUniddMedda = new ui::Label(this, QStringLiteral("lblMsgUniddMedda"),
                                     QStringLiteral("( Selecione com duplo clique )"));
    place(lblMsgUniddMedda, 6240, 3180, 3570, 255);
    lblMsgUniddMedda->setVisible(false);
    txtdUniddMedda = new ui::TextBox(this, QStringLiteral("txtdUniddMedda"));
    place(txtdUniddMedda, 6240, 3450, 3570, 315);
    txtdUniddMedda->setVisible(false);
    lstdUniddMedda = new ui::ListBox(this, QStringLiteral("lstdUniddMedda"));
    place(lstdUniddMedda, 6240, 3780, 3570, 2610);
    lstdUniddMedda->setSorted(true);
    lstdUniddMedda->setVisible(false);
    lstdUniddMedda1 = new ui::ListBox(this, QStringLiteral("lstdUniddMedda1"));
    place(lstdUniddMedda1, 6240, 3780, 3570, 2610);
    lstdUniddMedda1->setSorted(true);
    lstdUniddMedda1->setVisible(false);

    Frame1 = Criar_Botoes_Gravar(this, 6450, cmdOk, cmdCancelar, cmdfechar);
    cmdfechar->setCancel(true);

    // The order in which Tab visits the controls: the search first, then the fields, the unit
    // search, the buttons and the search options. The loop chains neighbours pair by pair, so a
    // new control belongs at its place in this list.
    const QList<QWidget*> ordem{txtdMaqEquConsl, lstdMaqEqu,     txtcFonte,      txtnFonteIdent,  txtdFonte,
                                txtqFonte,       txtqPotncFonte, txtcUnidd,      txtqCapcdFonte,  txtcUnidd1,
                                txtdLocalResmd,  txtdUniddMedda, lstdUniddMedda, lstdUniddMedda1, cmdOk,
                                cmdCancelar,     cmdfechar,      OptPesquisa[0], OptPesquisa[1]};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    caixas::Alargar(this, caixas::Caixas_Materiais());

    for (int i = 0; i < 2; ++i)
        connect(OptPesquisa[i], &ui::OptionButton::Click, this, [this, i] { OptPesquisa_Click(i); });
    connect(txtdMaqEquConsl, &ui::TextBox::Change, this, [this] { txtdMaqEquConsl_Change(); });
    connect(txtdMaqEquConsl, &ui::TextBox::KeyDown, this,
            [this](int& k, int s) { txtdMaqEquConsl_KeyDown(k, s); });
    connect(txtdMaqEquConsl, &ui::TextBox::KeyPress, this, [this](int& k) { txtdMaqEquConsl_KeyPress(k); });
    connect(lstdMaqEqu, &ui::ListBox::DblClick, this, [this] { lstdMaqEqu_DblClick(); });
    connect(lstdMaqEqu, &ui::ListBox::KeyPress, this, [this](int& k) { lstdMaqEqu_KeyPress(k); });
    connect(txtdUniddMedda, &ui::TextBox::Change, this, [this] { txtdUniddMedda_Change(); });
    connect(txtdUniddMedda, &ui::TextBox::KeyDown, this,
            [this](int& k, int s) { txtdUniddMedda_KeyDown(k, s); });
    connect(txtdUniddMedda, &ui::TextBox::KeyPress, this, [this](int& k) { txtdUniddMedda_KeyPress(k); });
    connect(lstdUniddMedda, &ui::ListBox::DblClick, this, [this] { lstdUniddMedda_DblClick(); });
    connect(lstdUniddMedda1, &ui::ListBox::DblClick, this, [this] { lstdUniddMedda1_DblClick(); });
    // Enter on a unit list does the same as a double click, so a unit can be picked without the
    // mouse.
    connect(lstdUniddMedda, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13) lstdUniddMedda_DblClick();
    });
    connect(lstdUniddMedda1, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13) lstdUniddMedda1_DblClick();
    });
    // Each list gets its own handler, which works out the tooltip again at every mouse move from
    // the row under the pointer.
    for (ui::ListBox* lista : {lstdMaqEqu, lstdUniddMedda, lstdUniddMedda1})
        connect(lista, &ui::ListBox::MouseMove, this,
                [lista](int, int, int, int y) { lista->setToolTip(Dica_Lista(lista, y, kAlturaItem)); });
    connect(Label3, &ui::Label::MouseMove, this,
            [this](int, int, int, int) { Label3->setToolTip(QStringLiteral("Identificador")); });
    connect(Label4, &ui::Label::Click, this, [this] { Label4->setToolTip(QStringLiteral("Quantidade")); });
    connect(Label20, &ui::Label::Click, this, [this] { Label20->setToolTip(QStringLiteral("Capacidade")); });

    connect(txtdFonte, &ui::TextBox::KeyPress, this, [this](int& k) { txtdFonte_KeyPress(k); });
    connect(txtnFonteIdent, &ui::TextBox::KeyPress, this, [this](int& k) { txtnFonteIdent_KeyPress(k); });
    connect(txtqFonte, &ui::TextBox::KeyPress, this, [this](int& k) { txtqFonte_KeyPress(k); });
    connect(txtqPotncFonte, &ui::TextBox::KeyPress, this, [this](int& k) { txtqPotncFonte_KeyPress(k); });
    connect(txtqCapcdFonte, &ui::TextBox::KeyPress, this, [this](int& k) { txtqCapcdFonte_KeyPress(k); });
    connect(txtdLocalResmd, &ui::TextBox::KeyPress, this, [this](int& k) { txtdLocalResmd_KeyPress(k); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdfechar, &ui::CommandButton::Click, this, [this] { cmdfechar_Click(); });

    // The callbacks of registerField come in this order: the check made when the field is left,
    // the action once it has lost the focus, and the action when it gains it. An empty {} leaves
    // one out. Running fAlterou on these moves is what keeps the buttons in step with the boxes.
    ui::FocusGuard& guard = ui::FocusGuard::instance();
    const auto alterou = [this] { fAlterou(); };
    guard.registerField(txtdMaqEquConsl, {}, [this] { txtdMaqEquConsl_LostFocus(); });
    guard.registerField(
        txtdFonte, [this] { return txtdFonte_Validate(); }, alterou);
    guard.registerField(
        txtqFonte, [this] { return txtqFonte_Validate(); }, alterou, alterou);
    guard.registerField(
        txtqPotncFonte, [this] { return txtqPotncFonte_Validate(); }, alterou, alterou);
    guard.registerField(
        txtqCapcdFonte, [this] { return txtqCapcdFonte_Validate(); }, alterou);
    guard.registerField(
        txtdLocalResmd, [this] { return txtdLocalResmd_Validate(); }, [this] { txtdLocalResmd_LostFocus(); },
        alterou);
    guard.registerField(txtcUnidd, {}, {}, [this] { txtcUnidd_GotFocus(); });
    guard.registerField(txtcUnidd1, {}, {}, [this] { txtcUnidd1_GotFocus(); });
    guard.registerField(txtdUniddMedda, {}, {}, alterou);
    guard.registerField(lstdUniddMedda1, {}, [this] { lstdUniddMedda1_LostFocus(); });
}

// incluindo and alterando read the mode from the global gModo. With any other value both are
// false, and then Ok writes nothing.
bool frmMaqnsEqptos::incluindo() {
    return gModo == QLatin1String("Incluir_MaqnsEqupm");
}
bool frmMaqnsEqptos::alterando() {
    return gModo == QLatin1String("Alterar_MaqnsEqupm");
}

// ---------------------------------------------------------------- loading and activation

void frmMaqnsEqptos::Form_Load() {
    // Both unit lists are loaded in either mode, because a unit can be changed in an existing row
    // too. The machine list is loaded just for adding, since Form_Activate hides the machine
    // search when a row is being changed.
    Trap trap;
    trap([this] { centreChild(400); });
    trap([this] {
        Preencher_Cabecalho(txtVTQ, txtRazaoSocil, txtAinfrm);
        setHelpTopic(QStringLiteral("Manual.chm::/06_maquinas_e_equipamentos.htm"));
    });
    // The remainder test drops codes such as 3400 (3400 % 100 = 0) and keeps 3401 (remainder 1).
    // Unlike the power list below, this query does not leave out 3406.
    trap([this] {
        // Capacity: every unit below 99000 that is not a group heading (codes ending in 00).
        mSql =
            QStringLiteral("SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA < 99000 "
                           "AND CUNIDDMEDDA % 100 <> 0 ORDER BY DUNIDDMEDDA COLLATE PTBR");
        dao::Recordset rs = gBanco->OpenRecordset(mSql, {}, dao::dbOpenSnapshot);
        // Column 1, the description, is the text shown and column 0, the code, is kept as the
        // entry's item data, which Escolher_Unidade reads back.
        Encher_Lista(lstdUniddMedda1, rs, 1, 0);
        // An entry is selected from the start, so Enter in the search box has something to pick.
        // The count is tested because an empty list has no entry 0.
        if (lstdUniddMedda1->ListCount() > 0) lstdUniddMedda1->setListIndex(0);
        rs.Close();
    });
    trap([this] {
        // Power: the power units, "not applicable" (3406) aside.
        mSql = QStringLiteral("SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA > 3400 "
                              "AND CUNIDDMEDDA <= 3499 AND CUNIDDMEDDA % 100 <> 0 AND CUNIDDMEDDA <> 3406 "
                              "ORDER BY DUNIDDMEDDA COLLATE PTBR");
        dao::Recordset rs = gBanco->OpenRecordset(mSql, {}, dao::dbOpenSnapshot);
        Encher_Lista(lstdUniddMedda, rs, 1, 0);
        if (lstdUniddMedda->ListCount() > 0) lstdUniddMedda->setListIndex(0);
        rs.Close();
    });
    if (incluindo()) trap([this] { Carga_MaqnsEqupm(); });
}

// Fills the machine list with the dictionary's entries of kind 'E' and the own machines found in
// MAQNAEQUPM, those with codes above the limit. The second query has no memorial filter, so own
// machines entered for any memorial in the database are offered. UNION drops equal pairs of code
// and description; one code with two descriptions still gives two entries.
void frmMaqnsEqptos::Carga_MaqnsEqupm() {
    Trap trap;
    ui::EntryBatch entradas;
    trap([&] {
        mSql = QStringLiteral("SELECT CFONTE, DFONTE FROM DICNRFONTE WHERE SFONTE='E' UNION "
                              "SELECT DISTINCT CFONTE, DFONTE FROM MAQNAEQUPM WHERE CFONTE > ?");
        entradas = Ler_Uniao(mSql, {qint64(kLimiteProprio)});
    });
    // The entries are read completely before the list is touched, and then moved into it; entradas
    // must not be used after this step.
    trap([&] {
        lstdMaqEqu->Clear();
        lstdMaqEqu->AddItems(std::move(entradas));
    });
    trap([&] {
        if (lstdMaqEqu->ListCount() > 0) lstdMaqEqu->setListIndex(0);
    });
}

// Joins the editable and displayed boxes into one text, so that a single comparison tells whether
// anything changed. Units count by the abbreviation shown, not by the code in the tag. A new field
// must be added here, or changing it alone would not enable Ok.
QString frmMaqnsEqptos::Valores() const {
    QString v;
    for (const ui::TextBox* t : {txtdFonte, txtcFonte, txtnFonteIdent, txtqFonte, txtqPotncFonte, txtcUnidd,
                                 txtqCapcdFonte, txtcUnidd1, txtdLocalResmd})
        v += t->Text() + QChar(0x1F); // kept apart so that two texts cannot run into each other
    return v;
}

void frmMaqnsEqptos::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    // The snapshot is taken before mAtivada is set, so fAlterou has real starting values to
    // compare with from its first effective run. When a row is being changed, its values must
    // already be in the boxes by now.
    trap([this] {
        mValoresIniciais = Valores();
        mValoresAtuais.clear();
        mAtivada = true;
    });
    if (incluindo()) {
        trap([this] { txtdMaqEquConsl->setFocus(); });
    } else if (alterando()) {
        // Kept so that Gravar_Alteracao can tell whether the description was edited and leaves
        // DFONTE out of the update when it was not.
        trap([this] { mDfonteAnterior = txtdFonte->Text(); });
        // What the save writes, as the file holds it now.
        trap([this] {
            // The row is found by machine code and item number. The columns named here are those
            // Gravar_Alteracao can set, so a column added to that update belongs in this list too.
            Guardar_Linha_Lida(this, QStringLiteral("MAQNAEQUPM"),
                               {{QStringLiteral("CFONTE"), vtq::Value(rt::Val(txtcFonte->Text()))},
                                {QStringLiteral("NFONTEIDENT"), vtq::Value(rt::Val(txtnFonteIdent->Text()))}},
                               {QStringLiteral("DFONTE"), QStringLiteral("QFONTE"), QStringLiteral("QPOTNC"),
                                QStringLiteral("CUNIDDMEDDA"), QStringLiteral("QCAPCD"), QStringLiteral("CUNIDDMEDDA1"),
                                QStringLiteral("DLOCALRESMD")});
        });
        // A row being changed keeps its machine, so the whole machine search is taken away. This
        // also frees the area in which the unit lists open.
        trap([this] {
            fraPesquisa->setVisible(false);
            lstdMaqEqu->setVisible(false);
            txtdMaqEquConsl->setVisible(false);
            lblMsgMaqnaEqupm->setVisible(false);
        });
    }
}

// Ok and Cancelar go together and Fechar is their opposite: with a change pending, the window is
// left by saving or cancelling, and without one there is nothing to save.
void frmMaqnsEqptos::Habilitar(bool alterado) {
    cmdOk->setEnabled(alterado);
    cmdCancelar->setEnabled(alterado);
    cmdfechar->setEnabled(!alterado);
}

void frmMaqnsEqptos::fAlterou() {
    // A field that takes the focus as the window is shown, before its activation, changes nothing.
    if (!mAtivada) return;
    Trap trap;
    // The comparison is with the starting values, not with the last ones: typing 5 over 4 enables
    // Ok, and typing 4 again disables it once the focus moves.
    trap([this] { mValoresAtuais = Valores(); });
    trap([this] { Habilitar(mValoresAtuais != mValoresIniciais); });
}

// ---------------------------------------------------------------- closing

void frmMaqnsEqptos::cmdfechar_Click() {
    Fechar_e_Mostrar(this, QStringLiteral("frmMaqnsEqptosConsl"));
}

// What was typed lives just in the boxes until Ok writes it, so closing the window is enough to
// drop it.
void frmMaqnsEqptos::cmdCancelar_Click() {
    cmdfechar_Click();
}

// ---------------------------------------------------------------- the equipment searches

void frmMaqnsEqptos::OptPesquisa_Click(int) {
    Trap trap;
    // The list is emptied whichever option was chosen. Quick search fills it again with all
    // machines in the next step; keyword search leaves it empty until a keyword is searched.
    trap([this] {
        ui::setMousePointer(ui::vbHourglass);
        gTipoPesquisa = QStringLiteral("MaqnsEqupm");
        lstdMaqEqu->Clear();
    });
    trap([this] {
        if (OptPesquisa[0]->Value()) {
            lblMsgMaqnaEqupm->setCaption(kDicaRapida);
            Carga_MaqnsEqupm();
        } else {
            lblMsgMaqnaEqupm->setCaption(kDicaPalavra);
        }
    });
    trap([this] {
        txtdMaqEquConsl->setText(QString());
        // The option can also be set by code, as Incluir does after a save, so the focus is moved
        // just when the box is able to take it.
        if (txtdMaqEquConsl->isEnabled() && ui::Visible(txtdMaqEquConsl)) txtdMaqEquConsl->setFocus();
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmMaqnsEqptos::txtdMaqEquConsl_Change() {
    Trap trap;
    trap([this] {
        // Quick search follows each change of the text. In keyword mode typing does nothing yet:
        // the search waits for Enter or for the box to be left.
        if (OptPesquisa[0]->Value()) Procurar_Lista(txtdMaqEquConsl, lstdMaqEqu);
    });
}

void frmMaqnsEqptos::txtdMaqEquConsl_KeyDown(int& KeyCode, int) {
    Trap trap;
    trap([&] {
        if (KeyCode == ui::vbKeyDown) lstdMaqEqu->setFocus();
    });
}

void frmMaqnsEqptos::txtdMaqEquConsl_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] { Trocar_Aspas(KeyAscii); });
    if (KeyAscii != 13) return;
    // Enter is used up here, so it is not passed on to the box as a character.
    KeyAscii = 0;
    if (OptPesquisa[0]->Value()) {
        lstdMaqEqu_DblClick();
    } else {
        // The keyword is copied into the description before the search. It stays there if the
        // search leaves gNovoItem other than 0; otherwise txtdMaqEquConsl_LostFocus empties the
        // description again.
        trap([this] { txtdFonte->setText(txtdMaqEquConsl->Text()); });
        txtdMaqEquConsl_LostFocus();
    }
}

// Runs the keyword search, both when the box loses the focus and when Enter calls it directly. In
// quick mode it returns at once, so leaving the box there keeps the machine already picked.
void frmMaqnsEqptos::txtdMaqEquConsl_LostFocus() {
    if (!OptPesquisa[1]->Value()) return;
    Trap trap;
    // Noted before the search, so that the later test concerns the text as it was when the search
    // began, whatever the search does to the box.
    const bool procurou = !txtdMaqEquConsl->Text().isEmpty();
    trap([this] {
        // Reset first, so that the value tested below comes from this search and not from an
        // earlier one.
        gNovoItem = 0;
        Pesquisar_Dicionario(txtdMaqEquConsl, lstdMaqEqu);
    });
    // A failed search ends here, which leaves an earlier pick in the boxes instead of clearing it.
    if (trap.stopped()) return;
    trap([&] {
        // A new search replaces an earlier pick: no code stays behind with another item's text.
        if (procurou && gNovoItem == 0) {
            txtcFonte->setText(QString());
            txtdFonte->setText(QString());
            txtnFonteIdent->setText(QString());
        }
    });
    trap([this] {
        if (lstdMaqEqu->ListCount() > 0) lblMsgMaqnaEqupm->setCaption(kDicaPalavraLista);
    });
}

// Takes the selected machine into the entry boxes: its code from the item data and its description
// from the text. It then works out the item number and moves on to the quantity. Enter on the list
// and Enter in the quick search also come here, and without a selected entry nothing happens.
void frmMaqnsEqptos::lstdMaqEqu_DblClick() {
    if (lstdMaqEqu->ListCount() == 0 || lstdMaqEqu->ListIndex() < 0) return;
    Trap trap;
    trap([this] {
        ui::setMousePointer(ui::vbHourglass);
        txtcFonte->setText(QString::number(lstdMaqEqu->ItemData(lstdMaqEqu->ListIndex())));
        txtdFonte->setText(lstdMaqEqu->Text());
    });
    trap([this] {
        // The next item number of this equipment in the memorial.
        mSql = QStringLiteral("SELECT MAX(NFONTEIDENT) AS NMAXMO FROM MAQNAEQUPM WHERE NMUNCP=? AND NSEQNC=? "
                              "AND AINFRM=? AND CFONTE=?");
        gRsPesquisa = gBanco->OpenRecordset(
            mSql, {qint64(gNmuncp), gNseqnc, gAinfrm, rt::Val(txtcFonte->Text())}, dao::dbOpenSnapshot);
        // MAX over no rows still returns one row, holding Null, so the field can be read without
        // an end-of-file test. Null gives item 1; with items 1 and 3 stored, the maximum 3 gives
        // 4, so a gap is not filled again.
        const vtq::Value maior = gRsPesquisa.Fields(QStringLiteral("NMAXMO"));
        txtnFonteIdent->setText(maior.isEmptyOrNull() ? QStringLiteral("1")
                                                      : QString::number(maior.toLongLong() + 1));
        gRsPesquisa.Close();
    });
    trap([this] {
        // Hiding the search frame clears the area where Abrir_Unidades will show the unit list.
        fraPesquisa->setVisible(false);
        txtqFonte->setFocus();
        ui::setMousePointer(ui::vbDefault);
    });
}

void frmMaqnsEqptos::lstdMaqEqu_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) lstdMaqEqu_DblClick();
}

// ---------------------------------------------------------------- the units

ui::ListBox* frmMaqnsEqptos::listaUnidades() const {
    // Before any unit list has been opened mTipoUnidade matches neither text and the result is
    // null, which is why the callers test the pointer before using it.
    return mTipoUnidade == kCapacidade ? lstdUniddMedda1
           : mTipoUnidade == kPotencia ? lstdUniddMedda
                                       : nullptr;
}

// Shows the unit search for power or capacity in place of the other one. mTipoUnidade is set
// first, so that a Change raised by emptying the search box already finds the right list. The
// focus is moved last, once the search box is visible.
void frmMaqnsEqptos::Abrir_Unidades(bool potencia) {
    mTipoUnidade = potencia ? kPotencia : kCapacidade;
    lblUniddMedda->setCaption(potencia ? QStringLiteral("Unidades de Medida de Potência")
                                       : QStringLiteral("Unidades de Medida de Capacidade"));
    lblUniddMedda->setVisible(true);
    txtdUniddMedda->setText(QString());
    txtdUniddMedda->setVisible(true);
    lblMsgUniddMedda->setVisible(true);
    ui::ListBox* outra = potencia ? lstdUniddMedda1 : lstdUniddMedda;
    ui::ListBox* esta = potencia ? lstdUniddMedda : lstdUniddMedda1;
    outra->setVisible(false);
    outra->lower();
    esta->setVisible(true);
    esta->raise();
    txtdUniddMedda->setFocus();
}

void frmMaqnsEqptos::txtcUnidd_GotFocus() {
    Trap trap;
    trap([this] {
        // The unit box is locked, so taking the focus is what opens its list. With a measure that
        // is empty or 0 the list stays closed, since no unit goes with it.
        if (numero(txtqPotncFonte->Text()) != 0) Abrir_Unidades(true);
    });
    trap([this] { fAlterou(); });
}

void frmMaqnsEqptos::txtcUnidd1_GotFocus() {
    Trap trap;
    trap([this] {
        if (numero(txtqCapcdFonte->Text()) != 0) Abrir_Unidades(false);
    });
    trap([this] { fAlterou(); });
}

void frmMaqnsEqptos::txtdUniddMedda_Change() {
    Trap trap;
    trap([this] {
        if (ui::ListBox* lista = listaUnidades()) Procurar_Lista(txtdUniddMedda, lista);
    });
}

void frmMaqnsEqptos::txtdUniddMedda_KeyDown(int& KeyCode, int) {
    Trap trap;
    trap([&] {
        if (KeyCode != ui::vbKeyDown) return;
        if (ui::ListBox* lista = listaUnidades()) lista->setFocus();
    });
}

void frmMaqnsEqptos::txtdUniddMedda_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] { Trocar_Aspas(KeyAscii); });
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // Both unit lists share this search box, so Enter picks the selected entry of the list opened
    // last.
    if (mTipoUnidade == kPotencia)
        lstdUniddMedda_DblClick();
    else if (mTipoUnidade == kCapacidade)
        lstdUniddMedda1_DblClick();
}

// Puts the selected unit into its box, closes the unit search and moves on to the next field. Text
// and tag are set together, because the text is what the user sees and the tag is the code that
// gets stored. With nothing selected it returns at once and the unit search stays open.
void frmMaqnsEqptos::Escolher_Unidade(ui::ListBox* lista, ui::TextBox* caixa, bool potencia) {
    if (lista->ListIndex() < 0) return;
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        const qint64 codigo = lista->ItemData(lista->ListIndex());
        // An entry with code 0 stands for no unit and clears both text and tag. The return leaves
        // just this step; the steps below still close the list and move the focus.
        if (codigo == 0) {
            caixa->setText(QString());
            caixa->setTag(QString());
            return;
        }
        mSql = QStringLiteral("SELECT * FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
        gRsPesquisa = gBanco->OpenRecordset(mSql, {codigo}, dao::dbOpenSnapshot);
        if (!gRsPesquisa.EOF_()) {
            const QString sigla = gRsPesquisa.Fields(QStringLiteral("CSIGLAUNIDDMEDDA")).toString();
            // The box changes just when the unit is found and has an abbreviation. An empty text
            // would be stored as 3406 whatever the tag said, so in that case the earlier unit is
            // kept.
            if (!sigla.isEmpty()) {
                caixa->setText(sigla);
                caixa->setTag(gRsPesquisa.Fields(QStringLiteral("CUNIDDMEDDA")).toString());
            }
        }
        gRsPesquisa.Close();
    });
    trap([this] { fAlterou(); });
    trap([this] {
        lblUniddMedda->setVisible(false);
        txtdUniddMedda->setText(QString());
        txtdUniddMedda->setVisible(false);
        lblMsgUniddMedda->setVisible(false);
        lstdUniddMedda->setVisible(false);
        lstdUniddMedda1->setVisible(false);
    });
    // After the power unit comes the capacity; after the capacity unit comes the place.
    trap([&] {
        (potencia ? txtqCapcdFonte : txtdLocalResmd)->setFocus();
        ui::setMousePointer(ui::vbDefault);
    });
}

void frmMaqnsEqptos::lstdUniddMedda_DblClick() {
    Escolher_Unidade(lstdUniddMedda, txtcUnidd, true);
}

void frmMaqnsEqptos::lstdUniddMedda1_DblClick() {
    Escolher_Unidade(lstdUniddMedda1, txtcUnidd1, false);
}

// Leaving the capacity list leads to the place box, the same field Escolher_Unidade goes to after
// a capacity unit is picked.
void frmMaqnsEqptos::lstdUniddMedda1_LostFocus() {
    Trap trap;
    trap([this] { txtdLocalResmd->setFocus(); });
}

// ---------------------------------------------------------------- field rules

void frmMaqnsEqptos::txtdFonte_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

void frmMaqnsEqptos::txtnFonteIdent_KeyPress(int& KeyAscii) {
    So_Numeros(KeyAscii);
}

void frmMaqnsEqptos::txtqFonte_KeyPress(int& KeyAscii) {
    So_Numeros(KeyAscii);
    // Enter moves on to the power box, and the key is cleared so that the quantity box does not
    // receive it.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        txtqPotncFonte->setFocus();
    }
}

// Lets one decimal separator into the box. A typed point becomes a comma first, so with "1,5" in
// the box both keys count as a second separator and are dropped. Other keys go through
// So_Numeros_Virgula.
void frmMaqnsEqptos::Filtro_Decimal(ui::TextBox* caixa, int& KeyAscii) {
    if (KeyAscii == '.') KeyAscii = ',';
    if (KeyAscii == ',' && Contar_Separadores(caixa->Text()) == 1)
        KeyAscii = 0;
    else
        So_Numeros_Virgula(KeyAscii);
}

void frmMaqnsEqptos::txtqPotncFonte_KeyPress(int& KeyAscii) {
    Filtro_Decimal(txtqPotncFonte, KeyAscii);
}

void frmMaqnsEqptos::txtqCapcdFonte_KeyPress(int& KeyAscii) {
    Filtro_Decimal(txtqCapcdFonte, KeyAscii);
}

// A measure the user leaves empty or 0 has no unit: its unit box is emptied (stored 3406). Done as
// the box is left, with the value it keeps, not on each key (a "0" begins "0,5"); a measure shown as
// stored keeps its row as it is.
void frmMaqnsEqptos::semMedidaSemUnidade(const ui::TextBox* medida, ui::TextBox* unidade) {
    // For example, "0,0" typed as the power empties the unit box, while "0,5" keeps it. Emptying
    // the text is enough even though the tag keeps its code, because codigoUnidade looks at the
    // text first. The isModified test is what leaves a stored row alone when its box is merely
    // visited.
    if (medida->isModified() && Numero_Decimal(medida->Text()).value_or(0) == 0) unidade->setText(QString());
}

// Each box by its declared rule; an empty quantity or place is left to "&Ok".
bool frmMaqnsEqptos::txtdFonte_Validate() {
    return caixaAoSair(txtdFonte);
}

bool frmMaqnsEqptos::txtqFonte_Validate() {
    return caixaAoSair(txtqFonte, /*vazioAoSair=*/true);
}

bool frmMaqnsEqptos::txtqPotncFonte_Validate() {
    // The check comes first: a refused measure returns at once, so the unit is not emptied on
    // account of a value the user still has to correct.
    if (!caixaAoSair(txtqPotncFonte)) return false;
    semMedidaSemUnidade(txtqPotncFonte, txtcUnidd);
    return true;
}

bool frmMaqnsEqptos::txtqCapcdFonte_Validate() {
    if (!caixaAoSair(txtqCapcdFonte)) return false;
    semMedidaSemUnidade(txtqCapcdFonte, txtcUnidd1);
    return true;
}

bool frmMaqnsEqptos::txtdLocalResmd_Validate() {
    return caixaAoSair(txtdLocalResmd, /*vazioAoSair=*/true);
}

// Gives the message of the box's declared rule, or nothing when the text is accepted or the rule
// does not apply to this machine. The row handed to the rule knows the machine code alone; other
// columns read as Null, unlike the full row of linhaDaJanela used by Ok.
std::optional<QString> frmMaqnsEqptos::mensagemDaCaixa(const ui::TextBox* t) const {
    // The machine as the window shows it: its code.
    const caixas::Campo linha = [this](const char* coluna) -> vtq::Value {
        if (qstrcmp(coluna, "CFONTE") == 0 && !rt::Trim(txtcFonte->Text()).isEmpty())
            return vtq::Value(rt::Val(txtcFonte->Text()));
        return vtq::Value::null();
    };
    const caixas::Caixa& c = caixaDe(t);
    if (c.aplica && !c.aplica(linha)) return std::nullopt;
    return caixas::Conferir(c, t->Text(), linha);
}

void frmMaqnsEqptos::recusarCaixa(const ui::TextBox* t, const QString& mensagem) {
    if (t == txtqCapcdFonte)
        ui::MsgBox(mensagem, ui::vbCritical, kTitulo);
    else
        aviso(mensagem);
}

// True lets the user leave the box. With vazioAoSair a blank text passes for now, so that the user
// can move about a half-filled window; Ok checks it later. A refusal returns false even if showing
// the message fails.
bool frmMaqnsEqptos::caixaAoSair(const ui::TextBox* t, bool vazioAoSair) {
    if (vazioAoSair && Texto_Em_Branco(t->Text())) return true;
    const auto m = mensagemDaCaixa(t);
    if (!m) return true;
    Trap trap;
    trap([&] { recusarCaixa(t, *m); });
    return false;
}

// A unit as the window stores it: the code kept in the box's tag, 3406 when the box is empty; the
// rule of the measure that requires it reads the box as it shows (empty: none).
QString frmMaqnsEqptos::textoDeclarado(const caixas::Caixa& c) const {
    // The first character tells whether the declaration names a control. If it does, the box's
    // text is the answer, and a box of that name must exist in this window. Declarations without a
    // control are rules of the row, resolved by column below.
    if (*c.controle) return findChild<ui::TextBox*>(QLatin1String(c.controle))->Text();
    if (qstricmp(c.coluna, "CFONTE") == 0) return txtcFonte->Text();
    const auto unidade = [&c](const ui::TextBox* caixa) {
        // A rule that requires a unit has to see that none was picked. Without this line an empty
        // box would read as 3406 and the rule would take it for a unit.
        if (c.regraDe && caixa->Text().isEmpty()) return QString();
        return codigoUnidade(caixa).toString();
    };
    if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0) return unidade(txtcUnidd);
    if (qstricmp(c.coluna, "CUNIDDMEDDA1") == 0) return unidade(txtcUnidd1);
    // A rule of the row on another column reads the box declared for that column. The recursion
    // ends after one step, because caixaDaColuna returns just entries that name a control and
    // those are answered by the first line.
    if (const caixas::Caixa* d = caixaDaColuna(c.coluna)) return textoDeclarado(*d);
    return QString();
}

const caixas::Caixa* frmMaqnsEqptos::caixaDaColuna(const char* coluna) {
    for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("MAQNAEQUPM")))
        if (*c->controle && qstricmp(c->coluna, coluna) == 0) return c;
    return nullptr;
}

// Returns a function that gives a column's value as the window shows it, for rules that look at
// several columns. It reads the boxes when it is called, not when it is made, and it holds this,
// so it must not outlive the window. Blank texts and undeclared columns read as Null.
caixas::Campo frmMaqnsEqptos::linhaDaJanela() const {
    return [this](const char* coluna) -> vtq::Value {
        if (qstricmp(coluna, "CFONTE") == 0)
            return rt::Trim(txtcFonte->Text()).isEmpty() ? vtq::Value::null() : vtq::Value(rt::Val(txtcFonte->Text()));
        for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("MAQNAEQUPM"))) {
            if (qstricmp(c->coluna, coluna) != 0) continue;
            const QString t = textoDeclarado(*c);
            if (Texto_Em_Branco(t)) return vtq::Value::null();
            // A numeric column is handed over as a number when its text can be read as one;
            // otherwise it falls through and the rule gets the text as typed.
            if (c->tipo == caixas::Tipo::Numero)
                if (const auto n = Numero_Decimal(t)) return vtq::Value(*n);
            return vtq::Value(t);
        }
        return vtq::Value::null();
    };
}

// Checks the whole row for Ok, in both modes, and stops at the first refusal: it shows the message
// and then leads the user to where the value can be put right. This is where fields left blank
// along the way are caught.
bool frmMaqnsEqptos::declaracoesAceitas() {
    std::optional<caixas::Recusada> recusa;
    Trap trap;
    trap([&] {
        recusa = caixas::Primeira_Recusa(
            caixas::Da_Tabela(QStringLiteral("MAQNAEQUPM")),
            [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linhaDaJanela());
    });
    // An error during the checks counts as a refusal, so a row that could not be checked is not
    // written.
    if (trap.stopped()) return false;
    if (!recusa) return true;
    const caixas::Caixa& c = *recusa->caixa;
    // True for a rule of the row about a unit column. Such a refusal is answered by opening the
    // unit list, as the unit box itself is locked.
    const bool unidade = !*c.controle && (qstricmp(c.coluna, "CUNIDDMEDDA") == 0 || qstricmp(c.coluna, "CUNIDDMEDDA1") == 0);
    // A rule of the row names no control, so the box that holds its column is looked up to receive
    // the focus. There may be none, hence the null tests.
    const caixas::Caixa* daCaixa = *c.controle ? &c : caixaDaColuna(c.coluna);
    ui::TextBox* caixa = daCaixa ? findChild<ui::TextBox*>(QLatin1String(daCaixa->controle)) : nullptr;
    // A box's own rule in its box's words; a rule of the row as the window tells what is missing.
    trap([&] {
        if (*c.controle)
            recusarCaixa(caixa, recusa->mensagem);
        else
            aviso(recusa->mensagem);
    });
    trap([&] {
        // A unit is picked from its list, opened for it; the machine from the search of its list.
        if (qstricmp(c.coluna, "CFONTE") == 0) {
            // When a row is being changed the machine search is hidden, and then the focus stays
            // where it is.
            if (txtdMaqEquConsl->isEnabled() && txtdMaqEquConsl->isVisibleTo(this)) txtdMaqEquConsl->setFocus();
        } else if (unidade) {
            Abrir_Unidades(qstricmp(c.coluna, "CUNIDDMEDDA") == 0);
        } else if (caixa) {
            if (caixa->isEnabled() && caixa->isVisibleTo(this)) caixa->setFocus();
        }
    });
    return false;
}

void frmMaqnsEqptos::txtdLocalResmd_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
    // The vertical bar (124) is not let into the place; 0 means that no character is entered.
    if (KeyAscii == 124) KeyAscii = 0;
}

void frmMaqnsEqptos::txtdLocalResmd_LostFocus() {
    // Must come before the test below, because it decides whether Ok is enabled. After a change in
    // this last field the focus then goes straight to Ok.
    fAlterou();
    if (cmdOk->isEnabled()) cmdOk->setFocus();
}

// ---------------------------------------------------------------- "&Ok"

void frmMaqnsEqptos::cmdOk_Click() {
    // 6 is the value of the answer Yes. Gravar_Inclusao replaces it with the user's answer; if the
    // question gives none, Incluir goes on as if more machines were to be added.
    gResposta = 6;
    if (incluindo())
        Incluir();
    else if (alterando())
        Alterar();
}

void frmMaqnsEqptos::Incluir() {
    Trap trap;
    // The checks, in order; the first that fails says so and ends the event.
    bool recusado = true;
    trap([&] {
        // The declared boxes of the row, the machine picked first.
        if (!declaracoesAceitas()) {
            // refused, the focus in its box
        } else {
            // Looks for a row with the same memorial, date, machine and item number before
            // inserting. The item number was worked out when the machine was picked, so a row
            // stored since then could have taken it.
            mSql = QStringLiteral("SELECT CFONTE, NFONTEIDENT FROM MAQNAEQUPM WHERE NMUNCP=? AND NSEQNC=? "
                                  "AND AINFRM=? AND CFONTE=? AND NFONTEIDENT=?");
            dao::Recordset rs =
                gBanco->OpenRecordset(mSql,
                                      {qint64(gNmuncp), gNseqnc, gAinfrm, rt::Val(txtcFonte->Text()),
                                       rt::Val(txtnFonteIdent->Text())},
                                      dao::dbOpenSnapshot);
            const bool existe = !rs.EOF_();
            // Closed before the message box, so that no query stays open while the program waits
            // for the user.
            rs.Close();
            if (existe) {
                ui::MsgBox(QStringLiteral("Equipamento já cadastrado"), ui::vbCritical, kTitulo);
                txtdMaqEquConsl->setFocus();
            } else {
                // The single place where the refusal is lifted. An error anywhere earlier in the
                // step leaves recusado true, and nothing is written.
                recusado = false;
            }
        }
    });
    if (recusado || trap.stopped()) return;

    // A write the database refuses leaves the window as it was, with the handler's message.
    if (!Gravar_Inclusao()) {
        // The failed write has been dealt with by now, so the global flag is cleared and does not
        // mark later work as failed.
        gHouveErro = false;
        return;
    }
    // The key of the new row is noted before the next step clears the boxes it is read from.
    trap([this] {
        gUltCfonte = txtcFonte->Text();
        gUltNfonteident = txtnFonteIdent->Text();
    });
    trap([this] { Limpar_Campos(this, fraCbclh); });
    // Compares the cleared boxes with the values of the first activation. When the window opened
    // with empty boxes they are equal, so Ok and Cancelar are disabled and Fechar is available
    // again.
    trap([this] { fAlterou(); });
    trap([this] {
        if (OptPesquisa[1]->Value()) OptPesquisa[0]->setValue(true);
    });
    trap([this] {
        // Puts the window back as it was before a machine was picked: the unit search is hidden
        // and the machine search shown.
        for (QWidget* w : QList<QWidget*>{lblUniddMedda, lstdUniddMedda, lstdUniddMedda1, txtdUniddMedda,
                                          lblMsgUniddMedda})
            w->setVisible(false);
        for (QWidget* w : QList<QWidget*>{txtdMaqEquConsl, lblMsgMaqnaEqupm, lstdMaqEqu})
            w->setVisible(true);
        if (lstdMaqEqu->ListCount() > 0) lstdMaqEqu->setListIndex(0);
    });
    if (gResposta.toLongLong() == ui::vbNo) {
        trap([this] { cmdfechar_Click(); });
        ui::setMousePointer(ui::vbDefault);
        // Returns here because cmdfechar_Click has unloaded the window; the step below would go on
        // to use its controls.
        return;
    }
    trap([this] {
        // Brings back the search frame that picking the machine had hidden, ready for the next
        // one.
        fraPesquisa->setVisible(true);
        txtdMaqEquConsl->setFocus();
        ui::setMousePointer(ui::vbDefault);
        gNovoItem = 0;
    });
}

bool frmMaqnsEqptos::Gravar_Inclusao() {
    const double codigo = rt::Val(txtcFonte->Text());
    dao::Params valores;
    bool pronto = false;
    Trap trap;
    trap([&] {
        // The order must follow the column list of the INSERT below: 13 values for 13 columns. The
        // typed description goes along just for an own machine, one with a code above
        // kLimiteProprio; for a dictionary machine an empty text is passed instead, since the code
        // already leads to its description. The last value, ISITCA, is stored as Null.
        valores = {qint64(gNmuncp),
                   gNseqnc,
                   gAinfrm,
                   qint64(codigo),
                   qint64(rt::Val(txtnFonteIdent->Text())),
                   qint64(rt::Val(txtqFonte->Text())),
                   valorOpcional(txtqPotncFonte->Text()),
                   codigoUnidade(txtcUnidd),
                   valorOpcional(txtqCapcdFonte->Text()),
                   codigoUnidade(txtcUnidd1),
                   rt::Trim(txtdLocalResmd->Text()),
                   Texto_Opcional(codigo > kLimiteProprio ? txtdFonte->Text() : QString()),
                   vtq::Value::null()};
        // Reading a measure can throw, so this line is reached just when every value was
        // converted. Otherwise the function returns false before any write begins.
        pronto = true;
    });
    if (!pronto) return false;
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        mSql = QStringLiteral(
            "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, "
            "CUNIDDMEDDA, QCAPCD, CUNIDDMEDDA1, DLOCALRESMD, DFONTE, ISITCA) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Executar(mSql, valores);
    });
    if (!gravado) return false;
    // Asked after the row has been stored, so a failure here does not change the result: the
    // function still reports success. Incluir reads the answer from gResposta.
    trap([] {
        gResposta = ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                               ui::vbYesNo + ui::vbInformation, kTitulo);
    });
    return true;
}

void frmMaqnsEqptos::Alterar() {
    Trap trap;
    // Starts as true, so both a refused check, whose return leaves just the inner step, and an
    // error prevent the write.
    bool recusado = true;
    trap([&] {
        // The declared boxes of the row. A unit kept as stored is taken back as it is, whether or not
        // the units' table at hand holds it; a unit picked anew comes from the table.
        if (!declaracoesAceitas()) return;
        recusado = false;
    });
    if (recusado || trap.stopped()) return;
    if (!Gravar_Alteracao()) {
        gHouveErro = false;
        return;
    }
    trap([] { ui::setMousePointer(ui::vbDefault); });
    // After a change the window goes back to the list window, whereas adding offers to stay for
    // another machine.
    trap([this] { cmdfechar_Click(); });
}

// Builds the statement and its values side by side, then runs it through Gravar_Memorial. Since
// the placeholders are matched by position, each "?" added to the text needs its value added at
// the same point. The machine code and item number select the row and are not changed.
bool frmMaqnsEqptos::Gravar_Alteracao() {
    QString sql = QStringLiteral("UPDATE MAQNAEQUPM SET ");
    dao::Params valores;
    bool pronto = false;
    Trap trap;
    trap([&] {
        // DFONTE is set just for an own machine whose description differs from the one noted at
        // activation. It stands first in the SET list, so its value must be the first one added.
        if (rt::Val(txtcFonte->Text()) > kLimiteProprio && txtdFonte->Text() != mDfonteAnterior) {
            sql += QStringLiteral("DFONTE=?, ");
            valores << Texto_Opcional(txtdFonte->Text());
        }
        sql += QStringLiteral("QFONTE=?, QPOTNC=?, CUNIDDMEDDA=?, QCAPCD=?, CUNIDDMEDDA1=?, DLOCALRESMD=? "
                              "WHERE NMUNCP=? AND NSEQNC=? AND CFONTE=? AND NFONTEIDENT=?");
        valores << qint64(rt::Val(txtqFonte->Text())) << valorOpcional(txtqPotncFonte->Text())
                << codigoUnidade(txtcUnidd) << valorOpcional(txtqCapcdFonte->Text())
                << codigoUnidade(txtcUnidd1) << rt::Trim(txtdLocalResmd->Text()) << qint64(gNmuncp) << gNseqnc
                << rt::Val(txtcFonte->Text()) << rt::Val(txtnFonteIdent->Text());
        pronto = true;
    });
    if (!pronto) return false;
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        mSql = sql;
        Executar_Exigido(mSql, valores);
    });
    if (!gravado) return false;
    // Shown once the write has succeeded; an error in showing it is trapped and does not turn the
    // result into a failure.
    trap([] { ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbInformation, kTitulo); });
    return true;
}
