/*
 * Runs the entry of one parameter row of AGUAPOLNT: its raw and final concentrations, their units,
 * and the loads and efficiency derived from them. The global gModo picks the path: "IP" includes a
 * parameter taken from the search list or registered as an own one, "AP" alters a row whose boxes
 * are already filled at the first activation. Leaving a concentration opens one shared unit
 * picker, which writes the code into a hidden box; a change of the final code derives the loads.
 * The texts taken at the first activation are compared with the current ones to enable OK and
 * Cancel. OK keeps a fixed order: declared rules, duplicate check, loads derived again, then the
 * write through Gravar_Memorial.
 */
#include "water/frminvaguap.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/pesquisa.h"
#include "core/proprios.h"
#include "core/regras_despejo.h"
#include "core/situacao.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QHash>

using namespace efluentes;
using vtq::Value;

namespace {

// The declared boxes of the window (core/caixas_agua.cpp), looked up once.
const caixas::Caixa& caixaBruta() {
    // The static keeps the pointer found at the first call and it is dereferenced untested, so
    // AGUAPOLNT must keep a declaration for this column. The two lookups below depend on their
    // columns in the same way.
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUAPOLNT"), QStringLiteral("QCONCNBRUTA"));
    return *c;
}
const caixas::Caixa& caixaFinal() {
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUAPOLNT"), QStringLiteral("QCONCNFINAL"));
    return *c;
}
const caixas::Caixa& caixaDescricao() {
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUAPOLNT"), QStringLiteral("DPOLNT"));
    return *c;
}

void erro(const QString& mensagem, int icone = ui::vbCritical) {
    ui::MsgBox(mensagem, icone, kTitulo);
}

// Spaces alone count as blank, so such a box gives its default in numero and a Null in
// linhaDaJanela.
bool branco(const QString& t) {
    return t.trimmed().isEmpty();
}

// A concentration, load or efficiency as stored: its number; blank gives the default.
Value numero(const QString& t, const Value& seBranco) {
    // A typed 0 is a number and stays 0. The default differs by column in cmdOk_Click: 0 for the
    // two concentrations, Null for the loads and the efficiency.
    return branco(t) ? seBranco : Value(Valor(t));
}

// A unit code: Null when blank or 0.
Value unidade(const QString& t) {
    // The text is rounded to a whole code before the test, so a value that rounds to 0 is stored
    // as Null too.
    const qint64 c = qint64(rt::Round(Numero_Inicial(t)));
    return c == 0 ? Value::null() : Value(c);
}

// The keys of a search box: Enter takes the selected row of its list, Down moves into the list.
void teclaDeBusca(int KeyCode, ui::ListBox* lista, const std::function<void()>& escolher) {
    // Enter runs the choice even with no row selected; the DblClick handlers passed in return
    // early when ListIndex is negative.
    if (KeyCode == ui::vbKeyReturn)
        escolher();
    else if (KeyCode == ui::vbKeyDown)
        lista->setFocus();
}

} // namespace

frminvaguap::frminvaguap() : ui::Form(QStringLiteral("frminvaguap"), /*mdiChild=*/true) {
    setWindowTitle(derivados::kJanelaParametros);
    resize(ui::twipsToPx(11900), ui::twipsToPx(7600));

    Criar_Cabecalho_Memorial(this, fraCbclh, txtVTQ, txtRazaoSocil, txtAinfrm);
    despejo = Criar_Cabecalho_Despejo(this, 120, 540);

    // These boxes hold what the row stores but the user does not see: signs, exponents and unit
    // codes. They are real text boxes so that a code written by the unit picker raises Change and
    // caixaDeclarada can look them up by name.
    const auto oculta = [this](const char* nome, int max) {
        ui::TextBox* t = caixa(this, nome, 0, 0, 300);
        t->setMaxLength(max);
        t->setVisible(false);
        return t;
    };
    rotulo(this, QStringLiteral("Parâmetro"), 120, 1860, 1000);
    rotulo(this, QStringLiteral("Cód."), 120, 2085, 500);
    rotulo(this, QStringLiteral("Descrição"), 720, 2085, 1000);
    rotulo(this, QStringLiteral("Forma de Obtenção"), 5100, 2085, 2000);
    rotulo(this, QStringLiteral("      Concentração                Unidade"), 1200, 2700, 3500);
    rotulo(this, QStringLiteral("Carga  (Kg/d)"), 4800, 2700, 1300);
    rotulo(this, QStringLiteral("Eficiência %"), 6400, 2700, 1300);
    rotulo(this, QStringLiteral("Bruto"), 120, 2970, 900);
    rotulo(this, QStringLiteral("Final"), 120, 3330, 900);

    pnlnpolnt = painel(this, "pnlnpolnt", 120, 2310, 570);
    txtnpolnt = caixa(pnlnpolnt, "txtnpolnt", 0, 0, 570, 300);
    txtnpolnt->setMaxLength(3);
    pnldpolnt = painel(this, "pnldpolnt", 720, 2310, 2265);
    txtdpolntresmd = caixa(pnldpolnt, "txtdpolntresmd", 0, 0, 2265, 300);
    txtdpolntresmd->setMaxLength(60); // an own parameter's name, stored in DPOLNT
    cboiformaobtnc = new ui::ComboBox(this, QStringLiteral("cboiformaobtnc"), ui::vbComboDropdownList);
    place(cboiformaobtnc, 5100, 2310, 2700, 300);

    txtqconcnbruta = caixa(this, "txtqconcnbruta", 1200, 2940, 1400, 300);
    txtqconcnbruta->setMaxLength(9);
    TXTISINALCONCNBRUTA = oculta("TXTISINALCONCNBRUTA", 1);
    TXTQEXPNTCONCNBRUTA = oculta("TXTQEXPNTCONCNBRUTA", 2);
    TXTCUNIDDMEDDA = oculta("TXTCUNIDDMEDDA", 4);
    auto* pSigla = painel(this, "pnlsigla", 2700, 2940, 1500);
    TXTSIGLA = caixa(pSigla, "TXTSIGLA", 0, 0, 1500, 300);
    TXTSIGLA->setAlignment(Qt::AlignCenter);
    pnlcargabruta = painel(this, "pnlcargabruta", 4800, 2940, 1400);
    TXTQCARGABRUTA = caixa(pnlcargabruta, "TXTQCARGABRUTA", 0, 0, 1400, 300);
    TXTQCARGABRUTA->setMaxLength(8);
    TXTISINALCARGABRUTA = oculta("TXTISINALCARGABRUTA", 1);
    TXTQEXPNTCARGABRUTA = oculta("TXTQEXPNTCARGABRUTA", 2);

    TXTQCONCNFINAL = caixa(this, "TXTQCONCNFINAL", 1200, 3300, 1400, 300);
    TXTQCONCNFINAL->setMaxLength(9);
    TXTISINALCONCNFINAL = oculta("TXTISINALCONCNFINAL", 1);
    TXTQEXPNTCONCNFINAL = oculta("TXTQEXPNTCONCNFINAL", 2);
    TXTCUNIDDMEDDA1 = oculta("TXTCUNIDDMEDDA1", 4);
    auto* pSigla1 = painel(this, "pnlsigla1", 2700, 3300, 1500);
    TXTSIGLA1 = caixa(pSigla1, "TXTSIGLA1", 0, 0, 1500, 300);
    TXTSIGLA1->setAlignment(Qt::AlignCenter);
    pnlcargafinal = painel(this, "pnlcargafinal", 4800, 3300, 1400);
    TXTQCARGAFINAL = caixa(pnlcargafinal, "TXTQCARGAFINAL", 0, 0, 1400, 300);
    TXTQCARGAFINAL->setMaxLength(8);
    TXTISINALCARGAFINAL = oculta("TXTISINALCARGAFINAL", 1);
    TXTQEXPNTCARGAFINAL = oculta("TXTQEXPNTCARGAFINAL", 2);
    pnleficn = painel(this, "pnleficn", 6400, 3120, 1200);
    txttotalefici = caixa(pnleficn, "txttotalefici", 0, 0, 1200, 300);
    txttotalefici->setMaxLength(7);
    // Each box takes the widest value its rule takes ("99999,99999999").
    QList<caixas::Caixa> proprias;
    // The declarations are filtered by window name, which is also this window's title, so that
    // Alargar gets the boxes that belong here. It runs after the setMaxLength calls above; a
    // length set later would undo the widening.
    for (const caixas::Caixa& c : caixas::Caixas_Agua())
        if (QString::fromUtf8(c.janela) == derivados::kJanelaParametros) proprias << c;
    caixas::Alargar(this, proprias);
    for (ui::TextBox* t : {txtqconcnbruta, TXTQCONCNFINAL, TXTQCARGABRUTA, TXTQCARGAFINAL, txttotalefici})
        t->setAlignment(Qt::AlignRight);

    pnlPol = new ui::PictureBox(this, QStringLiteral("pnlPol"));
    place(pnlPol, 120, 3780, 7700, 3100);
    rotulo(pnlPol, QStringLiteral("( Digite os caracteres iniciais ou selecione com duplo clique )"), 60, 30,
           7500);
    rotulo(pnlPol, QStringLiteral("Poluente"), 60, 285, 1000);
    txtPol = caixa(pnlPol, "txtPol", 60, 510, 7500, 300);
    txtPol->setMaxLength(60); // as long as the longest name it can look up
    lstPol = new ui::ListBox(pnlPol, QStringLiteral("lstPol"));
    place(lstPol, 60, 840, 7500, 2160);
    lstPol->setMouseTracking(true);
    pnlUnid = new ui::PictureBox(this, QStringLiteral("pnlUnid"));
    // Same rectangle as pnlPol, and created after it, so the unit picker covers the parameter
    // picker when both are visible. That is why abrirUnidades hides pnlPol and cmdOk_Click raises
    // it.
    place(pnlUnid, 120, 3780, 7700, 3100);
    rotulo(pnlUnid, QStringLiteral("( Selecione com duplo clique )"), 60, 30, 7500);
    lblUnid = new ui::Label(pnlUnid, QStringLiteral("lblUnid"));
    place(lblUnid, 60, 285, 5000, 225);
    txtUnid = caixa(pnlUnid, "txtUnid", 60, 510, 7500, 300);
    lstUnid = new ui::ListBox(pnlUnid, QStringLiteral("lstUnid"));
    place(lstUnid, 60, 840, 7500, 2160);
    lstUnid->setMouseTracking(true);
    pnlPol->setVisible(false);
    pnlUnid->setVisible(false);

    cmdCadastrarParametro = new ui::CommandButton(this, QStringLiteral("cmdCadastrarParametro"),
                                                  QStringLiteral("&Ca&dastrar Parâmetro"));
    place(cmdCadastrarParametro, 8100, 3900, 2200, 375);
    Criar_Botoes(this, 6850, fraBotoes, cmdOk, cmdCancl, cmdfechr);
    cmdOk->setEnabled(false);
    cmdCancl->setEnabled(false);
    // Set before Form_Activate takes its snapshot, so in an inclusion this "+" does not count as a
    // change. Limpar_Entrada blanks it and cmdOk_Click puts it back before the next snapshot.
    TXTISINALCONCNFINAL->setText(QStringLiteral("+"));

    // The calls build one chain, where the second control of a call is the first of the next. A
    // control inserted in the middle needs both of its neighbouring calls changed.
    setTabOrder(txtPol, lstPol);
    setTabOrder(lstPol, txtdpolntresmd);
    setTabOrder(txtdpolntresmd, cboiformaobtnc);
    setTabOrder(cboiformaobtnc, txtqconcnbruta);
    setTabOrder(txtqconcnbruta, TXTQCONCNFINAL);
    setTabOrder(TXTQCONCNFINAL, cmdOk);
    setTabOrder(cmdOk, cmdCancl);
    setTabOrder(cmdCancl, cmdfechr);
    setTabOrder(cmdfechr, lstUnid);
    setTabOrder(lstUnid, txtUnid);
    setTabOrder(txtUnid, cmdCadastrarParametro);

    connect(txtPol, &ui::TextBox::Change, this, [this] { txtPol_Change(); });
    connect(txtPol, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtPol_KeyDown(k, s); });
    connect(txtPol, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(lstPol, &ui::ListBox::DblClick, this, [this] { lstPol_DblClick(); });
    connect(lstPol, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13) lstPol_DblClick();
    });
    // The tooltip shows the row under the pointer: y over the divisor, cut to a whole number, plus
    // the first visible row. With y = 500 and TopIndex 3, 500 / 201.67 is 2.47, cut to 2, so row
    // 5. The unit list below does the same with its own divisor.
    connect(lstPol, &ui::ListBox::MouseMove, this,
            [this](int, int, int, int y) { lstPol->setToolTip(lstPol->List(int(y / 201.67) + lstPol->TopIndex())); });
    connect(lstUnid, &ui::ListBox::MouseMove, this,
            [this](int, int, int, int y) { lstUnid->setToolTip(lstUnid->List(int(y / 205.0) + lstUnid->TopIndex())); });
    connect(txtnpolnt, &ui::TextBox::Change, this, [this] { txtnpolnt_Change(); });
    connect(txtdpolntresmd, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(txtqconcnbruta, &ui::TextBox::KeyPress, this, [this](int& k) { Filtro_Numerico(k, txtqconcnbruta); });
    connect(TXTQCONCNFINAL, &ui::TextBox::KeyPress, this, [this](int& k) { Filtro_Numerico(k, TXTQCONCNFINAL); });
    connect(TXTCUNIDDMEDDA, &ui::TextBox::Change, this, [this] { TXTCUNIDDMEDDA_Change(); });
    connect(TXTCUNIDDMEDDA1, &ui::TextBox::Change, this, [this] { TXTCUNIDDMEDDA1_Change(); });
    connect(txtUnid, &ui::TextBox::Change, this, [this] { txtUnid_Change(); });
    connect(txtUnid, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtUnid_KeyDown(k, s); });
    connect(lstUnid, &ui::ListBox::DblClick, this, [this] { lstUnid_DblClick(); });
    // Space (32) takes the unit as well as Enter (13); the parameter list above takes Enter alone.
    connect(lstUnid, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13 || k == 32) lstUnid_DblClick();
    });
    auto& guarda = ui::FocusGuard::instance();
    guarda.registerField(
        txtdpolntresmd, [this] { return txtdpolntresmd_Validate(); }, [this] { txtdpolntresmd_LostFocus(); });
    // The concentrations' rules are their checks; the unit picker opens once the box is left.
    guarda.registerField(
        txtqconcnbruta, [this] { return txtqconcnbruta_Validate(); }, [this] { txtqconcnbruta_LostFocus(); });
    // The control receiving the focus is asked for at the moment of leaving and passed on, because
    // TXTQCONCNFINAL_LostFocus decides by it whether the picker changes to the final side.
    guarda.registerField(
        TXTQCONCNFINAL, [this] { return TXTQCONCNFINAL_Validate(); },
        [this] { TXTQCONCNFINAL_LostFocus(ui::FocusGuard::instance().receivingFocus()); });
    // The empty function means there is no check on leaving: the list and the combo below have a
    // leave action but nothing that can hold the focus.
    guarda.registerField(lstUnid, {}, [this] { lstUnid_LostFocus(); });
    guarda.registerField(cboiformaobtnc, {}, [this] { cboiformaobtnc_LostFocus(); });

    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancl, &ui::CommandButton::Click, this, [this] { cmdCancl_Click(); });
    connect(cmdfechr, &ui::CommandButton::Click, this, [this] { cmdfechr_Click(); });
    connect(cmdCadastrarParametro, &ui::CommandButton::Click, this, [this] { cmdCadastrarParametro_Click(); });
}

// Fills the lists before the first activation. The unit list is built here for the parameter
// number txtnpolnt holds at this moment, and picking another parameter afterwards does not build
// it again.
void frminvaguap::Form_Load() {
    Trap trap;
    trap([&] { centreChild(400); });
    trap([&] { Mostrar_Cabecalho_Memorial(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([&] {
        for (const QString& f : caixas::Mostrados(formaDeclarada()))
            cboiformaobtnc->AddItem(f);
    });
    trap([&] {
        QStringList codigos;
        // The codes are integers, so they are joined straight into the statement: 5 and 12 give IN
        // (5,12).
        for (qint64 c : derivados::Unidades_Da_Janela(qint64(Numero_Inicial(txtnpolnt->Text()))))
            codigos << QString::number(c);
        mSql = QStringLiteral("SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA IN (%1) "
                              "ORDER BY DUNIDDMEDDA COLLATE PTBR")
                   .arg(codigos.join(QLatin1Char(',')));
        dao::Recordset rs = gBanco->OpenRecordset(mSql, {}, dao::dbOpenSnapshot);
        // Column 1 is the text shown and column 0 the item data, the code by which
        // lstUnid_DblClick reads the chosen unit.
        Encher_Lista(lstUnid, rs, 1, 0);
        if (lstUnid->ListCount() > 0) lstUnid->setListIndex(0);
    });
    if (gModo == QLatin1String("IP")) {
        trap([&] {
            // Joins the catalogue's parameters with the own ones already stored in AGUAPOLNT.
            // UNION drops equal rows, so an own parameter used in several discharges appears once,
            // but twice if it was stored under two descriptions.
            mSql = QStringLiteral("SELECT NPOLNT, DPOLNTRESMD AS DPOLNT FROM DICNRPOLNT WHERE IINVNT = 2 "
                                  "UNION SELECT NPOLNT, DPOLNT FROM AGUAPOLNT WHERE ") +
                   proprios::kParametros.sql(QStringLiteral("NPOLNT"));
            lstPol->AddItems(Ler_Uniao(mSql));
            if (lstPol->ListCount() > 0) lstPol->setListIndex(0);
            cboiformaobtnc->setListIndex(-1);
        });
    }
}

void frminvaguap::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    trap([&] {
        // The snapshot has to come before the steps below: in "AP" an empty mValoresIniciais makes
        // Verificar_Alteracoes return without touching the buttons.
        mValoresIniciais = Valores();
        mValoresAtuais.clear();
    });
    // A stored row whose loads are not what its rule derives shows them derived, as a change.
    if (gModo == QLatin1String("AP"))
        trap([&] {
            // Valores() leaves the loads out, so a stale load would not show as a difference from
            // the snapshot. This flag carries it instead, and keeps OK enabled for as long as the
            // window is open.
            mDesatualizado = derivados::Parametro_Desatualizado(
                gNmuncp, gNseqnc, qint64(Numero_Inicial(despejo.txtnprocs->Text())),
                qint64(Numero_Inicial(despejo.txtnprocsident->Text())), qint64(Numero_Inicial(txtnpolnt->Text())));
            if (!mDesatualizado) return;
            const derivados::Cargas c = cargasDaJanela();
            if (!c.semConversao) mostrarCargas(c);
            Verificar_Alteracoes();
        });
    // What the save writes from the boxes, as the file holds it now (the loads and the efficiency
    // are derived by the save).
    if (gModo == QLatin1String("AP"))
        trap([&] {
            // The key takes the discharge and the parameter from the boxes. The column list
            // matches what the UPDATE in cmdOk_Click writes from the user's boxes, so a column
            // added there belongs here too.
            Guardar_Linha_Lida(
                this, QStringLiteral("AGUAPOLNT"),
                {{QStringLiteral("NPROCS"), Value(qint64(Numero_Inicial(despejo.txtnprocs->Text())))},
                 {QStringLiteral("NPROCSIDENT"), Value(qint64(Numero_Inicial(despejo.txtnprocsident->Text())))},
                 {QStringLiteral("NPOLNT"), Value(qint64(Numero_Inicial(txtnpolnt->Text())))}},
                {QStringLiteral("DPOLNT"), QStringLiteral("IFORMAOBTNC"), QStringLiteral("QCONCNBRUTA"),
                 QStringLiteral("ISINALCONCNBRUTA"), QStringLiteral("QEXPNTCONCNBRUTA"), QStringLiteral("CUNIDDMEDDA"),
                 QStringLiteral("QCONCNFINAL"), QStringLiteral("ISINALCONCNFINAL"), QStringLiteral("QEXPNTCONCNFINAL"),
                 QStringLiteral("CUNIDDMEDDA1")});
        });
    trap([&] {
        if (gModo == QLatin1String("AP")) {
            cmdCadastrarParametro->setVisible(false);
            // Opened to alter: the first box the user can change takes the focus.
            focar(txtdpolntresmd->isEnabled() ? static_cast<QWidget*>(txtdpolntresmd) : cboiformaobtnc);
        } else if (gModo == QLatin1String("IP")) {
            cmdCadastrarParametro->setVisible(true);
            pnlPol->setVisible(true);
            focar(txtPol);
        }
    });
}

// Judged from the number now in txtnpolnt, so the answer changes with that box. It decides whether
// the description is checked on leaving and stored in DPOLNT.
bool frminvaguap::proprio() const {
    return proprios::kParametros.contem(Numero_Inicial(txtnpolnt->Text()));
}

// Finds a declared box by the control name given in the constructor. A name that matches no text
// box gives nullptr, which textoDeclarado turns into an empty text, so renaming a control means
// changing its declaration too.
ui::TextBox* frminvaguap::caixaDeclarada(const caixas::Caixa& c) const {
    QString nome = QString::fromLatin1(c.controle);
    // A rule of the row that names no control is told at the box of its column.
    if (nome.isEmpty())
        for (const caixas::Caixa* d : caixas::Da_Tabela(QStringLiteral("AGUAPOLNT")))
            if (*d->controle && qstricmp(d->coluna, c.coluna) == 0) {
                nome = QString::fromLatin1(d->controle);
                break;
            }
    return nome.isEmpty() ? nullptr : findChild<ui::TextBox*>(nome);
}

QWidget* frminvaguap::controleDeclarado(const caixas::Caixa& c) const {
    // This column is edited in a combo, which the text box search in caixaDeclarada cannot find.
    if (qstricmp(c.coluna, "IFORMAOBTNC") == 0) return cboiformaobtnc;
    return caixaDeclarada(c);
}

const caixas::Caixa& frminvaguap::formaDeclarada() {
    return *caixas::Da_Coluna(QStringLiteral("AGUAPOLNT"), QStringLiteral("IFORMAOBTNC"));
}

// Turns the text shown in the combo back into its stored code. With nothing selected it gives an
// empty text, which the column's declared rule judges at OK.
QString frminvaguap::formaEscolhida() const {
    const int i = cboiformaobtnc->ListIndex();
    return i < 0 ? QString() : caixas::Codigo_Escolhido(formaDeclarada(), cboiformaobtnc->List(i));
}

QString frminvaguap::textoDeclarado(const caixas::Caixa& c) const {
    // The way the concentrations were obtained, by its letter.
    if (qstricmp(c.coluna, "IFORMAOBTNC") == 0)
        return formaEscolhida();
    const ui::TextBox* t = caixaDeclarada(c);
    return t ? t->Text() : QString();
}

// Gives the rules a view of the row about to be stored, by column name. The function returned
// reads the boxes at each call, so it sees their current texts, and it holds this window's
// pointer, so it must not outlive the window.
caixas::Campo frminvaguap::linhaDaJanela() const {
    return [this](const char* coluna) -> Value {
        if (qstricmp(coluna, "NPOLNT") == 0) return Value(qint64(Numero_Inicial(txtnpolnt->Text())));
        // A column that exists for the rules alone: true while including and Null while altering,
        // so that a rule can tell the two apart.
        if (qstricmp(coluna, regras_despejo::kParametroIncluido) == 0)
            return gModo == QLatin1String("IP") ? Value(true) : Value::null();
        for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("AGUAPOLNT"))) {
            if (!*c->controle || qstricmp(c->coluna, coluna) != 0) continue;
            const QString t = textoDeclarado(*c);
            if (branco(t)) return Value::null();
            // A number box whose text does not read as a number falls through and hands over the
            // text itself, so the rule sees what was typed.
            if (c->tipo == caixas::Tipo::Numero)
                if (const auto n = Numero_Decimal(t)) return Value(*n);
            return Value(t);
        }
        // Reached for a column that has no declared control here; a blank box gives an explicit
        // Null above instead.
        return Value();
    };
}

// Unit codes and exponents live in hidden boxes that cannot take the focus. A refused unit
// therefore opens the picker on its side, and a refused exponent goes to the visible concentration
// it belongs to.
void frminvaguap::focarRecusada(const caixas::Caixa& c) {
    const QLatin1String coluna(c.coluna);
    if (coluna == QLatin1String("CUNIDDMEDDA")) {
        abrirUnidades(QStringLiteral("Bruta"));
    } else if (coluna == QLatin1String("CUNIDDMEDDA1")) {
        abrirUnidades(QStringLiteral("Final"));
    } else if (coluna == QLatin1String("QEXPNTCONCNBRUTA")) {
        focar(txtqconcnbruta);
    } else if (coluna == QLatin1String("QEXPNTCONCNFINAL")) {
        focar(TXTQCONCNFINAL);
    } else if (coluna == QLatin1String("QCONCNFINAL") && !*c.controle) {
        // The final concentration or its unit: the unit list beside the box.
        pnlUnid->setVisible(true);
        // The picker is shown without abrirUnidades, which would move the focus to the search box.
        // Leaving the concentration then opens it for the final side.
        focar(TXTQCONCNFINAL);
    } else {
        focar(controleDeclarado(c));
    }
}

// The text by which changes are detected. It holds the entered values and the unit codes, and
// leaves out the derived loads, the efficiency and the unit symbols, so a change in those alone
// does not enable OK.
QString frminvaguap::Valores() const {
    QString v = txtnpolnt->Text() + cboiformaobtnc->Text().left(1) + txtqconcnbruta->Text() +
                TXTISINALCONCNBRUTA->Text() + TXTQEXPNTCONCNBRUTA->Text() + TXTCUNIDDMEDDA->Text() +
                TXTQCONCNFINAL->Text() + TXTISINALCONCNFINAL->Text() + TXTQEXPNTCONCNFINAL->Text() +
                TXTCUNIDDMEDDA1->Text();
    // While including, the description is not compared: registering an own parameter already
    // changes txtnpolnt, which is part of the text.
    if (gModo != QLatin1String("IP") && proprio()) v += txtdpolntresmd->Text();
    return v;
}

void frminvaguap::txtPol_Change() {
    Procurar_Na_Lista(txtPol, lstPol);
}

void frminvaguap::txtPol_KeyDown(int& KeyCode, int) {
    teclaDeBusca(KeyCode, lstPol, [this] { lstPol_DblClick(); });
}

// Also reached by Enter in the list or in its search box. Writing the number hides the register
// button through txtnpolnt_Change.
void frminvaguap::lstPol_DblClick() {
    Trap trap;
    trap([&] {
        const int i = lstPol->ListIndex();
        if (i < 0) return;
        ui::setTwipsWidth(pnldpolnt, 2265);
        ui::setTwipsWidth(txtdpolntresmd, 2265);
        txtdpolntresmd->setText(lstPol->List(i));
        txtnpolnt->setText(QString::number(lstPol->ItemData(i)));
        // Disabling the panel disables the box inside it, so a name picked from the list cannot be
        // edited and txtdpolntresmd_Validate lets it pass.
        pnldpolnt->setEnabled(false);
        focar(cboiformaobtnc);
    });
    trap([&] { Verificar_Alteracoes(); });
}

// An own parameter can be registered while no number is held; Limpar_Entrada empties the box and
// so brings the button back.
void frminvaguap::txtnpolnt_Change() {
    cmdCadastrarParametro->setVisible(branco(txtnpolnt->Text()));
}

// Returns the box to its normal width after cmdCadastrarParametro_Click widened it for typing.
void frminvaguap::txtdpolntresmd_LostFocus() {
    ui::setTwipsWidth(pnldpolnt, 2265);
    ui::setTwipsWidth(txtdpolntresmd, 2265);
    Verificar_Alteracoes();
}

void frminvaguap::abrirUnidades(const QString& tipo) {
    // Has to be set before a unit is picked: lstUnid_DblClick writes to the raw or the final boxes
    // by this text alone, and lstUnid_LostFocus acts on "Final".
    mTipoConcentracao = tipo;
    pnlPol->setVisible(false);
    pnlUnid->setVisible(true);
    lblUnid->setCaption(tipo == QLatin1String("Bruta") ? QStringLiteral("Unid. Medida Concentração Bruta")
                                                       : QStringLiteral("Unid. Medida Concentração FINAL"));
    // One search serves both concentrations and every parameter: it starts empty each time, so
    // what the user types is what is searched.
    txtUnid->setText(QString());
    focar(txtUnid);
}

namespace {
// The leave check of a concentration: its box's own rule.
bool concentracaoValida(const QString& texto, const caixas::Caixa& caixa) {
    // An empty concentration may be left, and whether the row needs one is judged at OK. A box
    // holding only spaces is not empty and goes through the rule.
    if (texto.isEmpty()) return true;
    if (const auto m = caixas::Conferir(caixa, texto)) {
        ui::MsgBox(*m, ui::vbCritical, kTitulo);
        return false;
    }
    return true;
}
} // namespace

bool frminvaguap::txtqconcnbruta_Validate() {
    return concentracaoValida(txtqconcnbruta->Text(), caixaBruta());
}

bool frminvaguap::TXTQCONCNFINAL_Validate() {
    return concentracaoValida(TXTQCONCNFINAL->Text(), caixaFinal());
}

bool frminvaguap::txtdpolntresmd_Validate() {
    // Only an own parameter's description is typed and stored; an empty one is told by "OK".
    if (!proprio() || !txtdpolntresmd->isEnabled() || branco(txtdpolntresmd->Text())) return true;
    if (const auto m = caixas::Conferir(caixaDescricao(), txtdpolntresmd->Text())) {
        erro(*m);
        return false;
    }
    return true;
}

bool frminvaguap::txtqconcnbruta_LostFocus() {
    // A refused value returns before the picker opens, so the focus is not taken away from the box
    // to be corrected.
    if (!txtqconcnbruta_Validate()) return false;
    abrirUnidades(QStringLiteral("Bruta"));
    Verificar_Alteracoes();
    return true;
}

// A null destino counts as outside the picker, which then opens for the final concentration.
bool frminvaguap::TXTQCONCNFINAL_LostFocus(QWidget* destino) {
    if (!TXTQCONCNFINAL_Validate()) return false;
    // Into the picker open for the raw concentration (a click there), the picker goes on serving it.
    if (destino != txtUnid && destino != lstUnid) abrirUnidades(QStringLiteral("Final"));
    Verificar_Alteracoes();
    return true;
}

// calclcarg1 also calls this and the next method, to open the picker on the side whose unit is
// missing.
void frminvaguap::TXTQEXPNTCONCNBRUTA_LostFocus() {
    abrirUnidades(QStringLiteral("Bruta"));
}

void frminvaguap::TXTQEXPNTCONCNFINAL_LostFocus() {
    // Without a final concentration there is no unit to ask for, so the picker stays as it is.
    if (!TXTQCONCNFINAL->Text().isEmpty()) abrirUnidades(QStringLiteral("Final"));
    Verificar_Alteracoes();
}

void frminvaguap::TXTCUNIDDMEDDA_Change() {
    // A raw unit picked is a change "OK" saves, as the final one is.
    Verificar_Alteracoes();
}

// The final unit is the last input in the normal path, so its change derives the loads; the raw
// unit's change above only refreshes the buttons.
void frminvaguap::TXTCUNIDDMEDDA1_Change() {
    TXTCUNIDDMEDDA1_LostFocus();
}

void frminvaguap::TXTCUNIDDMEDDA1_LostFocus() {
    Trap trap;
    trap([&] {
        // Clearing the box raises Change as well. The test keeps Limpar_Entrada from starting a
        // derivation on a half-cleared entry.
        if (!TXTCUNIDDMEDDA1->Text().isEmpty()) calclcarg1();
    });
    trap([&] { Verificar_Alteracoes(); });
}

void frminvaguap::txtUnid_Change() {
    Procurar_Na_Lista(txtUnid, lstUnid);
}

void frminvaguap::txtUnid_KeyDown(int& KeyCode, int) {
    teclaDeBusca(KeyCode, lstUnid, [this] { lstUnid_DblClick(); });
}

// Takes the selected unit for the side named in mTipoConcentracao. The returns inside leave just
// the lambda, so the mouse pointer is restored at the end on those paths too.
void frminvaguap::lstUnid_DblClick() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] {
        const int i = lstUnid->ListIndex();
        if (i < 0) return;
        mSql = QStringLiteral("SELECT CSIGLAUNIDDMEDDA, CUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
        dao::Recordset rs = gBanco->OpenRecordset(mSql, {Value(lstUnid->ItemData(i))}, dao::dbOpenSnapshot);
        // A unit that is gone from the table or has no symbol is not taken, and the boxes keep
        // what they had.
        if (rs.EOF_() || rs.Fields(0).toString().isEmpty()) return;
        const QString sigla = rs.Fields(0).toString();
        const QString codigo = rt::Str(rs.Fields(1));
        if (mTipoConcentracao == QLatin1String("Bruta")) {
            // After the raw unit the focus goes on to the final concentration; leaving that box
            // opens this same picker for the final side.
            TXTSIGLA->setText(sigla);
            TXTCUNIDDMEDDA->setText(codigo);
            focar(TXTQCONCNFINAL);
        } else if (mTipoConcentracao == QLatin1String("Final")) {
            // The symbol goes in before the code, because the code's Change derives the loads at
            // once and may show a message; by then the window already shows the new unit.
            TXTSIGLA1->setText(sigla);
            TXTCUNIDDMEDDA1->setText(codigo);
            focar(cmdOk);
        }
    });
    ui::setMousePointer(ui::vbDefault);
}

// Leaving the list on the final side ends the entry, so the focus goes to OK, or to Close while
// nothing has changed. On the raw side the focus goes where the user sends it.
void frminvaguap::lstUnid_LostFocus() {
    if (mTipoConcentracao != QLatin1String("Final")) return;
    if (cmdOk->isEnabled())
        focar(cmdOk);
    else if (cmdfechr->isEnabled())
        focar(cmdfechr);
}

void frminvaguap::cboiformaobtnc_LostFocus() {
    Verificar_Alteracoes();
}

void frminvaguap::Verificar_Alteracoes() {
    Trap trap;
    trap([&] {
        // While altering, the boxes raise Change before the snapshot exists, and without a
        // selected way of obtaining there is nothing valid to save. In both cases the buttons stay
        // as they are.
        if (gModo == QLatin1String("AP") && (mValoresIniciais.isEmpty() || cboiformaobtnc->ListIndex() < 0)) return;
        mValoresAtuais = Valores();
        habilitarBotoes(mValoresAtuais != mValoresIniciais || mDesatualizado, cmdOk, cmdCancl, cmdfechr);
    });
}

// Blanks the entry for another inclusion. The Change handlers run during the loop, so the caller
// takes a new snapshot and refreshes the buttons afterwards.
void frminvaguap::Limpar_Entrada() {
    Trap trap;
    trap([&] {
        txtnpolnt->setText(QString());
        txtdpolntresmd->setText(QString());
        cboiformaobtnc->setListIndex(-1);
        for (ui::TextBox* t : {txtqconcnbruta, TXTISINALCONCNBRUTA, TXTQEXPNTCONCNBRUTA, txttotalefici, TXTCUNIDDMEDDA,
                               TXTQCONCNFINAL, TXTISINALCONCNFINAL, TXTQEXPNTCONCNFINAL, TXTCUNIDDMEDDA1,
                               TXTQCARGABRUTA, TXTISINALCARGABRUTA, TXTQEXPNTCARGABRUTA, TXTQCARGAFINAL,
                               TXTISINALCARGAFINAL, TXTQEXPNTCARGAFINAL, TXTSIGLA1, TXTSIGLA})
            t->setText(QString());
    });
}

derivados::Cargas frminvaguap::cargasDaJanela() const {
    // The boxes as the row stores them: numbers typed with the comma, the signs as texts.
    const QHash<QString, const ui::TextBox*> caixas{
        {QStringLiteral("NPOLNT"), txtnpolnt},
        {QStringLiteral("QCONCNBRUTA"), txtqconcnbruta},
        {QStringLiteral("ISINALCONCNBRUTA"), TXTISINALCONCNBRUTA},
        {QStringLiteral("QEXPNTCONCNBRUTA"), TXTQEXPNTCONCNBRUTA},
        {QStringLiteral("CUNIDDMEDDA"), TXTCUNIDDMEDDA},
        {QStringLiteral("QCONCNFINAL"), TXTQCONCNFINAL},
        {QStringLiteral("ISINALCONCNFINAL"), TXTISINALCONCNFINAL},
        {QStringLiteral("QEXPNTCONCNFINAL"), TXTQEXPNTCONCNFINAL},
        {QStringLiteral("CUNIDDMEDDA1"), TXTCUNIDDMEDDA1}};
    // The kind of value follows from the start of the column name: ISINAL gives the text and
    // QCONCN a decimal number, while exponents, unit codes and NPOLNT take the last line.
    // QEXPNTCONCNBRUTA starts with neither, so it is read as a plain number. A column outside the
    // table gives Null.
    const auto campo = [&](const char* nome) -> Value {
        const ui::TextBox* t = caixas.value(QLatin1String(nome));
        if (!t || branco(t->Text())) return Value::null();
        const QString n = QLatin1String(nome);
        if (n.startsWith(QLatin1String("ISINAL"))) return Value(t->Text());
        if (n.startsWith(QLatin1String("QCONCN"))) return Value(Valor(t->Text()));
        return Value(Numero_Inicial(t->Text()));
    };
    // The flows come from the discharge header, not from the row, so the same concentrations give
    // other loads under another discharge.
    return derivados::Cargas_Do_Parametro(campo, Vazoes_Do_Cabecalho(despejo));
}

void frminvaguap::mostrarCargas(const derivados::Cargas& c) {
    const auto mostrar = [](ui::TextBox* caixa, const derivados::Derivado& d) {
        // Three cases: a value that was not derived leaves the box as it was, a derived Null
        // clears it, and a number replaces it.
        if (d) caixa->setText(d->isEmptyOrNull() ? QString() : rt::numberText(d->toDouble()));
    };
    mostrar(TXTQCARGABRUTA, c.bruta);
    mostrar(TXTQCARGAFINAL, c.final_);
    mostrar(txttotalefici, c.eficiencia);
}

// Returns false when an error was trapped, not when the loads could not be derived: a missing or
// unsuitable unit still gives true. Refusing such a row is up to the declared rules, which
// cmdOk_Click runs first.
bool frminvaguap::calclcarg1() {
    Trap trap;
    bool calculado = true;
    trap([&] {
        const derivados::Cargas c = cargasDaJanela();
        // A raw concentration without its unit has no loads: its declaration tells it at "OK",
        // and the unit list is open for it.
        if (c.fim == carga::Fim::SemUnidadeBruta) {
            TXTQEXPNTCONCNBRUTA_LostFocus();
            return;
        }
        // A unit that cannot convert was refused by its declaration: no load to show.
        if (c.semConversao) return;
        // Shown before the final unit is examined, so the values that could be derived appear even
        // when that unit is missing.
        mostrarCargas(c);
        if (c.fim == carga::Fim::SemUnidadeFinal) {
            TXTQEXPNTCONCNFINAL_LostFocus();
        } else if (c.fim == carga::Fim::UnidadesIncoerentes) {
            // This message informs and does not stop: the method still returns true and a save in
            // progress goes on.
            ui::MsgBox(QStringLiteral("Verifique se as unidades de medida utilizadas estão coerentes"), ui::vbOKOnly);
        }
    });
    return calculado && !trap.stopped();
}

// Works in stages, each needing the one before: the checks set ok, the defaults fill empty signs,
// the loads are derived, and then the row is written. Any other gModo leaves without effect.
void frminvaguap::cmdOk_Click() {
    Trap trap;
    const bool incluir = gModo == QLatin1String("IP");
    if (!incluir && gModo != QLatin1String("AP")) return;
    const auto recusar = [](const QString& m, QWidget* foco, int icone = ui::vbCritical) {
        erro(m, icone);
        focar(foco);
    };
    // The four key values of the discharge, in the order of the WHERE clauses below. The INSERT
    // takes them one by one because AINFRM stands between the second and the third.
    const dao::Params chaveDespejo{Value(qint64(gNmuncp)), Value(gNseqnc),
                                   Value(qint64(Numero_Inicial(despejo.txtnprocs->Text()))),
                                   Value(qint64(Numero_Inicial(despejo.txtnprocsident->Text())))};
    // Becomes true at the last line of the checks, so a refusal and a trapped error both end the
    // save.
    bool ok = false;
    trap([&] {
        if (incluir) {
            if (txtnpolnt->Text().isEmpty()) {
                pnlPol->setVisible(true);
                return recusar(QStringLiteral("Preenchimento obrigatório do poluente"), txtPol);
            }
        }
        // The window's declarations (core/caixas_agua.cpp), in the order of its boxes: the first that
        // refuses the row about to be stored says so, and its box takes the focus.
        if (const auto r = caixas::Primeira_Recusa(
                caixas::Da_Tabela(QStringLiteral("AGUAPOLNT")),
                [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linhaDaJanela())) {
            // A declaration whose icon is 0 is told with the critical one.
            erro(r->mensagem, r->caixa->icone ? r->caixa->icone : ui::vbCritical);
            focarRecusada(*r->caixa);
            return;
        }
        if (incluir) {
            // Needed for an inclusion alone, since an alteration keeps the key of its row.
            mSql = QStringLiteral("SELECT count(*) AS nReg FROM AGUAPOLNT WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                  "NPROCS = ? AND NPROCSIDENT = ? AND NPOLNT = ?");
            dao::Recordset rs = gBanco->OpenRecordset(
                mSql, chaveDespejo + dao::Params{Value(qint64(Numero_Inicial(txtnpolnt->Text())))},
                dao::dbOpenSnapshot);
            if (rs.Fields(0).toLongLong() != 0) {
                pnlPol->setVisible(true);
                // The unit picker may be open over the same rectangle, so the parameter picker is
                // brought to the front before its search box takes the focus.
                pnlPol->raise();
                return recusar(QStringLiteral("Poluente já Cadastrado"), txtPol);
            }
        }
        ok = true;
    });
    if (!ok) return;

    trap([&] {
        // The defaults go into the boxes, not just into the statement, because calclcarg1 reads
        // the boxes next. The exponent is filled for an alteration alone; the INSERT writes 0 by
        // itself.
        if (TXTISINALCONCNBRUTA->Text().isEmpty()) TXTISINALCONCNBRUTA->setText(QStringLiteral("+"));
        if (TXTISINALCONCNFINAL->Text().isEmpty()) TXTISINALCONCNFINAL->setText(QStringLiteral("+"));
        if (!incluir && TXTQEXPNTCONCNBRUTA->Text().isEmpty()) TXTQEXPNTCONCNBRUTA->setText(QStringLiteral("0"));
    });
    bool calculado = false;
    // Derived again because a concentration may have changed since the final unit was picked, and
    // leaving a concentration does not derive the loads.
    trap([&] { calculado = calclcarg1(); });
    if (trap.stopped() || !calculado) return;

    const QString codigo = txtnpolnt->Text();
    const Value npolnt(qint64(Numero_Inicial(codigo)));
    const Value forma = cboiformaobtnc->ListIndex() < 0 ? Value::null() : Value(formaEscolhida());
    const Value zero(0.0);
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        if (incluir) {
            // Signs and exponents of a new row are the constants '+' and 0, so 23 columns take 15
            // placeholders. The values below must keep the column order.
            mSql = QStringLiteral(
                "INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT, IFORMAOBTNC, "
                "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, "
                "QEXPNTCONCNFINAL, CUNIDDMEDDA1, PEFICNTRATM, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, "
                "QCARGAFINAL, ISINALCARGAFINAL, QEXPNTCARGAFINAL) "
                "VALUES (?,?,?,?,?,?,?,?,?,'+',0,?,?,'+',0,?,?,?,'+',0,?,'+',0)");
            // DPOLNT is filled for an own parameter; a catalogue one gets Null, as its name is
            // read from DICNRPOLNT.
            Executar(mSql, {chaveDespejo[0], chaveDespejo[1], Value(gAinfrm), chaveDespejo[2],
                                        chaveDespejo[3], npolnt,
                                        proprio() ? Texto_Opcional(txtdpolntresmd->Text()) : Value::null(), forma,
                                        numero(txtqconcnbruta->Text(), zero), unidade(TXTCUNIDDMEDDA->Text()),
                                        numero(TXTQCONCNFINAL->Text(), zero), unidade(TXTCUNIDDMEDDA1->Text()),
                                        numero(txttotalefici->Text(), Value::null()),
                                        numero(TXTQCARGABRUTA->Text(), Value::null()),
                                        numero(TXTQCARGAFINAL->Text(), Value::null())});
        } else {
            const auto expoente = [](const QString& t) { return Value(qint64(rt::Round(Numero_Inicial(t)))); };
            // The concentrations keep the signs and exponents held in the boxes, while those of
            // the loads go back to '+' and 0, since the load boxes hold plain numbers. DPOLNT is
            // added to the statement for an own parameter alone.
            mSql = QStringLiteral(
                       "UPDATE AGUAPOLNT SET IFORMAOBTNC = ?, QCONCNBRUTA = ?, ISINALCONCNBRUTA = ?, "
                       "QEXPNTCONCNBRUTA = ?, CUNIDDMEDDA = ?, QCONCNFINAL = ?, ISINALCONCNFINAL = ?, "
                       "QEXPNTCONCNFINAL = ?, CUNIDDMEDDA1 = ?, PEFICNTRATM = ?, QCARGABRUTA = ?, "
                       "ISINALCARGABRUTA = '+', QEXPNTCARGABRUTA = 0, QCARGAFINAL = ?, ISINALCARGAFINAL = '+', "
                       "QEXPNTCARGAFINAL = 0") +
                   (proprio() ? QStringLiteral(", DPOLNT = ?") : QString()) +
                   QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ? AND NPOLNT = ?");
            dao::Params p{forma,
                          numero(txtqconcnbruta->Text(), zero),
                          Texto_Opcional(TXTISINALCONCNBRUTA->Text()),
                          expoente(TXTQEXPNTCONCNBRUTA->Text()),
                          unidade(TXTCUNIDDMEDDA->Text()),
                          numero(TXTQCONCNFINAL->Text(), zero),
                          Texto_Opcional(TXTISINALCONCNFINAL->Text()),
                          expoente(TXTQEXPNTCONCNFINAL->Text()),
                          unidade(TXTCUNIDDMEDDA1->Text()),
                          numero(txttotalefici->Text(), Value::null()),
                          numero(TXTQCARGABRUTA->Text(), Value::null()),
                          numero(TXTQCARGAFINAL->Text(), Value::null())};
            // The optional placeholder stands after the other values and before the WHERE clause,
            // so its value is appended here, ahead of the key. Both tests of proprio() must agree
            // or the values shift.
            if (proprio()) p << Texto_Opcional(txtdpolntresmd->Text());
            Executar_Exigido(mSql, p + chaveDespejo + dao::Params{npolnt});
        }
    });
    // A failed save keeps the entry as it was.
    if (!gravado) return;
    if (!incluir) {
        Avisar_Alteracao();
        cmdfechr_Click();
        return;
    }
    gResposta = Value(ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                                 ui::vbYesNo + ui::vbInformation, kTitulo));
    // Kept before the answer is examined, so the last included number is recorded whether the user
    // goes on or closes.
    gUltNpolnt = codigo;
    if (gResposta.toLongLong() == ui::vbNo) {
        cmdfechr_Click();
        return;
    }
    // The search starts again at the first row. The list itself is not read again here, so it
    // stays as Form_Load filled it.
    trap([&] {
        txtPol->setText(QString());
        if (lstPol->ListCount() > 0) lstPol->setListIndex(0);
    });
    trap([&] { Limpar_Entrada(); });
    // The cleared entry is the next row's start: nothing is changed yet.
    trap([&] {
        // Has to follow Limpar_Entrada, which blanks this sign, and precede the snapshot, so that
        // the empty entry compares as unchanged and the buttons are disabled.
        TXTISINALCONCNFINAL->setText(QStringLiteral("+"));
        mValoresIniciais = Valores();
    });
    trap([&] { Verificar_Alteracoes(); });
    trap([&] {
        pnlUnid->setVisible(false);
        pnlPol->setVisible(true);
        focar(txtPol);
    });
}

// Starts an own parameter: asks for a free code, then opens the description for typing. With no
// code given the entry stays untouched.
void frminvaguap::cmdCadastrarParametro_Click() {
    Trap trap;
    trap([&] {
        const std::optional<int> codigo =
            Pedir_Codigo_Proprio(QStringLiteral("Cadastrar Parâmetro?"), txtPol, QStringLiteral("AGUAPOLNT"),
                                 QStringLiteral("NPOLNT"),
                                 QStringLiteral("Superou o número de Parâmetros disponíveis para cadastro."));
        if (!codigo) return;
        txtnpolnt->setText(QString::number(*codigo));
        // An earlier pick from the list may have disabled this panel, so it is enabled before its
        // box gets the focus. The wider box lasts until it is left or a listed parameter is
        // picked.
        pnldpolnt->setEnabled(true);
        ui::setTwipsWidth(pnldpolnt, 4395);
        ui::setTwipsWidth(txtdpolntresmd, 4395);
        txtdpolntresmd->setText(QString());
        focar(txtdpolntresmd);
        gNovoItem = -1;
    });
}

// Cancelling closes the window like Close does, without asking; the pending entry is not written.
void frminvaguap::cmdCancl_Click() {
    cmdfechr_Click();
}

void frminvaguap::cmdfechr_Click() {
    Voltar_Ao_Navegador(this);
}
