/*
 * Lets the user enter or alter one discharge, a row of the AGUA table. The constructor lays out
 * the boxes and ties them to their handlers, loading fills the lists, and the first activation
 * keeps the joined texts of the boxes as the baseline that later changes are compared with. Each
 * box is judged on leaving it by the rule declared for its column, and "OK" judges the whole set
 * again before it derives the discharged flow and writes. The global gModo picks the path: "ID"
 * offers the activity and discharge pickers and inserts, while "AD" works on a discharge whose
 * boxes were handed over and updates it by its key.
 */
#include "water/frminvntagua.h"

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

using namespace efluentes;
using vtq::Value;

namespace {

void erro(const QString& mensagem) {
    ui::MsgBox(mensagem, ui::vbCritical, kTitulo);
}

// The declared boxes of the window (core/caixas_agua.cpp), looked up once.
const caixas::Caixa& caixaDe(const char* coluna) {
    // The map keeps the pointer found for each column name, so later calls skip the search. The
    // column must be one declared for AGUA, because the pointer is dereferenced as it comes;
    // linhaDaJanela, which is asked for names it does not choose, makes its own lookup and tests
    // for null.
    static QHash<QByteArray, const caixas::Caixa*> lidas;
    const QByteArray chave(coluna);
    auto it = lidas.constFind(chave);
    if (it == lidas.cend()) it = lidas.insert(chave, caixas::Da_Coluna(QStringLiteral("AGUA"), QLatin1String(coluna)));
    return **it;
}

// A box's refusal in the box its declaration gives it (the period's zero is a plain box under the
// program's own title).
void mostrarRecusa(const QString& mensagem, int icone, bool tituloDoPrograma) {
    ui::MsgBox(mensagem, icone, tituloDoPrograma ? QString() : kTitulo);
}

// The window's declarations (core/caixas_agua.cpp), in the order of its boxes.
const QList<const caixas::Caixa*>& declaracoesDaJanela() {
    // Built at the first call and kept. AGUA's declarations serve more than one window, so they
    // are narrowed by the window title each one carries, which is the same constant the
    // constructor sets as this form's title.
    static const QList<const caixas::Caixa*> l = [] {
        QList<const caixas::Caixa*> r;
        for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("AGUA")))
            if (QString::fromUtf8(c->janela) == derivados::kJanelaDespejos) r << c;
        return r;
    }();
    return l;
}

// A field's text as the number to store: 0 when blank.
Value numeroOuZero(const QString& texto) {
    // Blank becomes a stored 0, not null, so the numeric columns written through here hold a
    // number even when nothing was typed. The optional texts go through Texto_Opcional instead.
    return texto.trimmed().isEmpty() ? Value(0.0) : Value(Valor(texto));
}

} // namespace

frminvntagua::frminvntagua() : ui::Form(QStringLiteral("frminvntagua"), /*mdiChild=*/true) {
    setWindowTitle(derivados::kJanelaDespejos);
    resize(ui::twipsToPx(11900), ui::twipsToPx(7300));

    Criar_Cabecalho_Memorial(this, fraCbclh, txtVTQ, txtRazaoSocil, txtAinfrm);

    rotulo(this, QStringLiteral("Despejo"), 120, 570, 1300);
    rotulo(this, QStringLiteral("Código"), 120, 795, 780);
    rotulo(this, QStringLiteral("Ident."), 930, 795, 480);
    rotulo(this, QStringLiteral("Contínuo"), 1470, 570, 1400);
    rotulo(this, QStringLiteral("Vazão (m³/d)"), 1470, 795, 1000);
    rotulo(this, QStringLiteral("met"), 2520, 795, 360);
    rotulo(this, QStringLiteral("Descontínuo"), 2940, 570, 2300);
    rotulo(this, QStringLiteral("peri."), 2940, 795, 700);
    rotulo(this, QStringLiteral("Vol. (m³)"), 3690, 795, 800);
    rotulo(this, QStringLiteral("Dur.(h)"), 4530, 795, 650);
    rotulo(this, QStringLiteral("Disposição Final"), 5250, 570, 3000);
    rotulo(this, QStringLiteral("Código"), 5250, 795, 600);
    rotulo(this, QStringLiteral("Descrição"), 5910, 795, 1000);
    rotulo(this, QStringLiteral("Recirc.(m³/d)"), 9300, 795, 1150);
    rotulo(this, QStringLiteral("Lançam.(m³/d)"), 10500, 795, 1150);
    rotulo(this, QStringLiteral("Descrição"), 120, 1395, 1000);
    rotulo(this, QStringLiteral("Complemento"), 7300, 1395, 1200);

    pnlNPROCS = painel(this, "pnlNPROCS", 120, 1020, 780);
    txtnprocs = caixa(pnlNPROCS, "txtnprocs", 0, 0, 780, 300);
    // Six digits hold the longest codes handled here: own discharges start at 999000, since
    // lstDesp_Click takes a code divided by 100 that reaches 9990 as an own type.
    txtnprocs->setMaxLength(6);
    pnlNPROCSIDENT = painel(this, "pnlNPROCSIDENT", 930, 1020, 480);
    txtnprocsident = caixa(pnlNPROCSIDENT, "txtnprocsident", 0, 0, 480, 300);
    txtqvazao = caixa(this, "txtqvazao", 1470, 1020, 1020, 300);
    txtqvazao->setMaxLength(9);
    txtimetdovazao = caixa(this, "txtimetdovazao", 2520, 1020, 360, 300);
    txtimetdovazao->setMaxLength(1);
    // Shares its place with txtimetdovazao and is wider than it. Only one of the two is in use at
    // a time: txtimetdovazao_GotFocus shows the list over the box, and cboimetdovazao_LostFocus
    // hides it and gives the box back.
    cboimetdovazao = new ui::ComboBox(this, QStringLiteral("cboimetdovazao"), ui::vbComboDropdownList);
    place(cboimetdovazao, 2520, 1020, 2400, 300);
    cboimetdovazao->setVisible(false);
    txtnperdclancmdia = caixa(this, "txtnperdclancmdia", 2940, 1020, 720, 300);
    txtnperdclancmdia->setMaxLength(6);
    txtqdesct = caixa(this, "txtqdesct", 3690, 1020, 810, 300);
    txtqdesct->setMaxLength(7);
    txtqdescthora = caixa(this, "txtqdescthora", 4530, 1020, 660, 300);
    txtqdescthora->setMaxLength(5);
    pnlNDISPSFINAL = painel(this, "pnlNDISPSFINAL", 5250, 1020, 630);
    txtndispsfinal = caixa(pnlNDISPSFINAL, "txtndispsfinal", 0, 0, 630, 300);
    txtndispsfinal->setMaxLength(4);
    cboddispsresmdfinal = new ui::ComboBox(this, QStringLiteral("cboddispsresmdfinal"), ui::vbComboDropdownList);
    place(cboddispsresmdfinal, 5910, 1020, 1425, 300);
    txtqvazaorecrc = caixa(this, "txtqvazaorecrc", 9300, 1020, 1170, 300);
    txtqvazaorecrc->setMaxLength(9);
    txtqvazaolancm = caixa(this, "txtqvazaolancm", 10500, 1020, 1170, 300);
    txtqvazaolancm->setMaxLength(9);
    // Never typed by the user: its text comes from the handed-over row or from Vazao_Lancamento,
    // and "OK" stores whatever calcularVazao left in it.
    txtqvazaolancm->setEnabled(false);
    for (ui::TextBox* t : {txtnprocs, txtnprocsident, txtqvazao, txtnperdclancmdia, txtqdesct, txtqdescthora,
                           txtqvazaorecrc, txtqvazaolancm})
        t->setAlignment(Qt::AlignRight);
    pnlDPROCS = painel(this, "pnlDPROCS", 120, 1620, 7050);
    txtdprocs = caixa(pnlDPROCS, "txtdprocs", 0, 0, 7050, 300);
    txtdprocs->setMaxLength(60);
    txtddispsfinalcompm = caixa(this, "txtddispsfinalcompm", 7300, 1620, 4370, 300);
    txtddispsfinalcompm->setMaxLength(60);
    lblq710 = rotulo(this, QStringLiteral("Q7,10(m³/d)"), 7300, 2000, 1000);
    lblexpnt = rotulo(this, QStringLiteral("E"), 8400, 2000, 200);
    txtq710 = caixa(this, "txtq710", 7300, 2220, 900, 300);
    txtq710->setMaxLength(5);
    txtqexpntq710 = caixa(this, "txtqexpntq710", 8400, 2220, 400, 300);
    txtqexpntq710->setMaxLength(2);
    // Hidden and disabled here, but still part of the row: their texts count in Valores and are
    // stored by "OK", so values handed over for an existing discharge survive an update.
    for (QWidget* w : std::initializer_list<QWidget*>{lblq710, lblexpnt, txtq710, txtqexpntq710}) {
        w->setVisible(false);
        w->setEnabled(false);
    }
    // Each box takes the widest value its rule takes ("99999,99999999").
    QList<caixas::Caixa> proprias;
    for (const caixas::Caixa& c : caixas::Caixas_Agua())
        if (QString::fromUtf8(c.janela) == derivados::kJanelaDespejos) proprias << c;
    // Comes after the fixed setMaxLength calls above, because a fixed limit set later would cut
    // down a box that has been widened here.
    caixas::Alargar(this, proprias);

    pnlDesp = new ui::PictureBox(this, QStringLiteral("pnlDesp"));
    place(pnlDesp, 120, 2100, 5700, 4350);
    rotulo(pnlDesp, QStringLiteral("ATIVIDADE (Digite as letras iniciais ou selecione com clique)"), 60, 30,
           5580);
    txtDesp = caixa(pnlDesp, "txtDesp", 60, 285, 5580, 300);
    lstDesp = new ui::ListBox(pnlDesp, QStringLiteral("lstDesp"));
    place(lstDesp, 60, 615, 5580, 3660);
    lstDesp->setMouseTracking(true);
    pnlDesp1 = new ui::PictureBox(this, QStringLiteral("pnlDesp1"));
    place(pnlDesp1, 5970, 2100, 5700, 4350);
    rotulo(pnlDesp1, QStringLiteral("DESPEJO (Selecione com duplo clique)"), 60, 30, 5580);
    txtdesp1 = caixa(pnlDesp1, "txtdesp1", 60, 285, 5580, 300);
    lstdesp1 = new ui::ListBox(pnlDesp1, QStringLiteral("lstdesp1"));
    place(lstdesp1, 60, 615, 5580, 3200);
    lstdesp1->setMouseTracking(true);
    cmdCadastrar = new ui::CommandButton(pnlDesp1, QStringLiteral("cmdCadastrar"), QStringLiteral("Ca&dastrar Despejo"));
    place(cmdCadastrar, 60, 3870, 2000, 375);
    // Both pickers start closed. Form_Load opens them when a discharge is being included, and an
    // alteration leaves them closed because the type is part of the row's key.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlDesp, pnlDesp1}) {
        w->setVisible(false);
        w->setEnabled(false);
    }

    Criar_Botoes(this, 6500, fraBotoes, cmdOk, cmdCancl, cmdfechr);
    cmdfechr->setCancel(true);

    // Qt places the second widget right after the first, so these calls build one chain and must
    // stay in this order. The method's list is not in the chain: its leave handler sends the focus
    // on to the period box.
    setTabOrder(txtdprocs, txtqvazao);
    setTabOrder(txtqvazao, txtimetdovazao);
    setTabOrder(txtimetdovazao, txtnperdclancmdia);
    setTabOrder(txtnperdclancmdia, txtqdesct);
    setTabOrder(txtqdesct, txtqdescthora);
    setTabOrder(txtqdescthora, cboddispsresmdfinal);
    setTabOrder(cboddispsresmdfinal, txtddispsfinalcompm);
    setTabOrder(txtddispsfinalcompm, txtqvazaorecrc);
    setTabOrder(txtqvazaorecrc, txtDesp);
    setTabOrder(txtDesp, lstDesp);
    setTabOrder(lstDesp, txtdesp1);
    setTabOrder(txtdesp1, lstdesp1);
    setTabOrder(lstdesp1, cmdOk);
    setTabOrder(cmdOk, cmdCancl);
    setTabOrder(cmdCancl, cmdfechr);

    // Lists and type-ahead.
    connect(lstDesp, &ui::ListBox::Click, this, [this] { lstDesp_Click(); });
    connect(lstDesp, &ui::ListBox::DblClick, this, [this] { lstDesp_Click(); });
    connect(lstDesp, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13 || k == 32) lstDesp_Click();
    });
    // The row under the mouse is the first visible row plus y divided by 200.45, with the fraction
    // dropped. With TopIndex 10 and y 450 the quotient is 2.24, so the tip shows row 12. The tip
    // gives the full text of a row wider than the list.
    connect(lstDesp, &ui::ListBox::MouseMove, this,
            [this](int, int, int, int y) { lstDesp->setToolTip(lstDesp->List(lstDesp->TopIndex() + int(y / 200.45))); });
    connect(lstdesp1, &ui::ListBox::MouseMove, this, [this](int, int, int, int y) {
        lstdesp1->setToolTip(lstdesp1->List(lstdesp1->TopIndex() + int(y / 200.45)));
    });
    connect(txtDesp, &ui::TextBox::Change, this, [this] { txtDesp_Change(); });
    connect(txtDesp, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtDesp_KeyDown(k, s); });
    connect(txtDesp, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(txtdesp1, &ui::TextBox::Change, this, [this] { txtdesp1_Change(); });
    connect(txtdesp1, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtdesp1_KeyDown(k, s); });
    connect(txtdesp1, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(lstdesp1, &ui::ListBox::DblClick, this, [this] { lstdesp1_DblClick(); });
    connect(lstdesp1, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13 || k == 32) lstdesp1_DblClick();
    });
    connect(cmdCadastrar, &ui::CommandButton::Click, this, [this] { cmdCadastrar_Click(); });
    connect(txtdprocs, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });

    // Fields.
    for (ui::TextBox* t : {txtqvazao, txtqdesct, txtqdescthora, txtqvazaorecrc})
        connect(t, &ui::TextBox::KeyPress, this, [t](int& k) { Filtro_Numerico(k, t); });
    // Lets through the digits (48 to 57), the slash (47) that parts the two numbers of the period,
    // and backspace (8); other keys are turned into 0.
    connect(txtnperdclancmdia, &ui::TextBox::KeyPress, this, [](int& k) {
        if (!((k >= 48 && k <= 57) || k == 47 || k == 8)) k = 0;
    });
    connect(txtnperdclancmdia, &ui::TextBox::Change, this, [this] { txtnperdclancmdia_Change(); });
    connect(txtimetdovazao, &ui::TextBox::Change, this, [this] { txtimetdovazao_Change(); });
    connect(txtndispsfinal, &ui::TextBox::Change, this, [this] { txtndispsfinal_Change(); });
    // The discharge shown decides which of the boxes are the window's to fill.
    connect(txtnprocs, &ui::TextBox::Change, this, [this] { habilitarDeclaradas(); });
    connect(cboddispsresmdfinal, &ui::ComboBox::Click, this, [this] { cboddispsresmdfinal_Click(); });
    // An apostrophe (39) becomes a grave accent (96), and a vertical bar (124) is dropped.
    connect(txtddispsfinalcompm, &ui::TextBox::KeyPress, this, [](int& k) {
        if (k == 39) k = 96;
        if (k == 124) k = 0;
    });
    // After the widget come, in this order, the check that may hold the focus by returning false,
    // the action on leaving and the action on arriving. An empty {} skips one, so a handler put in
    // the wrong place would run at the wrong moment.
    auto& guarda = ui::FocusGuard::instance();
    guarda.registerField(txtqvazao, [this] { return txtqvazao_LostFocus(); });
    guarda.registerField(txtqdesct, [this] { return txtqdesct_LostFocus(); });
    guarda.registerField(txtqdescthora, [this] { return txtqdescthora_LostFocus(); });
    guarda.registerField(txtqvazaorecrc, [this] { return txtqvazaorecrc_LostFocus(); });
    guarda.registerField(txtnperdclancmdia, [this] { return txtnperdclancmdia_LostFocus(); });
    // Registered for arrival only: the box passes the focus to its list at once, so there is no
    // typed text to judge on leaving.
    guarda.registerField(txtimetdovazao, {}, {}, [this] { txtimetdovazao_GotFocus(); });
    guarda.registerField(cboimetdovazao, {}, [this] { cboimetdovazao_LostFocus(); });
    guarda.registerField(
        cboddispsresmdfinal, {}, [this] { cboddispsresmdfinal_LostFocus(); },
        [this] {
            // Opened to 3650 the list runs from 5910 to 9560 and covers the start of
            // txtqvazaorecrc at 9300, which is why it is also raised.
            // cboddispsresmdfinal_LostFocus brings it back to the 1425 set in the constructor.
            ui::setTwipsWidth(cboddispsresmdfinal, 3650);
            cboddispsresmdfinal->raise();
        });
    guarda.registerField(
        txtddispsfinalcompm, [this] { return txtddispsfinalcompm_Validate(); },
        [this] { txtddispsfinalcompm_LostFocus(); });
    guarda.registerField(txtdprocs, [this] { return txtdprocs_Validate(); });
    guarda.registerField(txtdesp1, {}, [this] { Procurar_Lista(txtdesp1, lstdesp1); });

    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancl, &ui::CommandButton::Click, this, [this] { cmdCancl_Click(); });
    connect(cmdfechr, &ui::CommandButton::Click, this, [this] { cmdfechr_Click(); });
}

// Hands out the boxes themselves, not their texts, so whoever fills them writes straight into this
// window and its Change handlers follow, such as the one that selects the disposal for a code put
// in txtndispsfinal.
efluentes::CamposDespejo frminvntagua::camposDespejo() {
    efluentes::CamposDespejo c;
    c.txtimetdovazao = txtimetdovazao;
    c.txtnperdclancmdia = txtnperdclancmdia;
    c.txtqdescthora = txtqdescthora;
    c.txtddispsfinalcompm = txtddispsfinalcompm;
    c.txtqvazaorecrc = txtqvazaorecrc;
    c.txtqvazaolancm = txtqvazaolancm;
    c.txtq710 = txtq710;
    c.txtqexpntq710 = txtqexpntq710;
    c.txtnprocs = txtnprocs;
    c.txtnprocsident = txtnprocsident;
    c.txtdprocs = txtdprocs;
    c.txtqvazao = txtqvazao;
    c.txtqdesct = txtqdesct;
    c.txtndispsfinal = txtndispsfinal;
    return c;
}

void frminvntagua::Form_Load() {
    Trap trap;
    trap([&] { centreChild(400); });
    trap([&] { Mostrar_Cabecalho_Memorial(txtVTQ, txtRazaoSocil, txtAinfrm); });
    // Only an inclusion picks a type. When altering, the type and identifier find the row to
    // update, so no picker is offered and the activities are not read.
    if (gModo == QLatin1String("ID")) {
        trap([&] {
            for (QWidget* w : std::initializer_list<QWidget*>{pnlDesp, pnlDesp1}) {
                w->setEnabled(true);
                w->setVisible(true);
            }
        });
        trap([&] { Carregar_Atividades(); });
    }
    trap([&] {
        // Row 0 is a blank choice with code 0. cboddispsresmdfinal_Click turns it into an empty
        // txtndispsfinal, which "OK" stores as null, so the blank row must stay first.
        cboddispsresmdfinal->AddItem(QString());
        cboddispsresmdfinal->setItemData(0, 0);
        // The list shows the full description but is sorted by the short one. The code travels as
        // item data, because the row's position says nothing about it.
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral("SELECT NDISPSFINAL, DDISPSFINAL FROM DICNRDISPSFINAL ORDER BY DDISPSFINALRESMD COLLATE PTBR"),
            {}, dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            cboddispsresmdfinal->AddItem(rs.Fields(1).toString());
            cboddispsresmdfinal->setItemData(cboddispsresmdfinal->NewIndex(), rs.Fields(0).toLongLong());
        }
        cboddispsresmdfinal->setListIndex(0);
    });
    trap([&] {
        // The first letter of each entry is the code that is stored: "C - Calha Parshall" puts "C"
        // in txtimetdovazao. Entries must therefore start with their letter, and no two may share
        // one, since txtimetdovazao_Change stops at the first match. The blank entry clears the
        // method.
        cboimetdovazao->AddItem(QString());
        for (const char* m : {"R - Radioisótopos", "V - Vert. Triangular", "E - Estimativa", "C - Calha Parshall",
                              "T - Vert. Retangular", "L - Volumétrico", "O - Outros"})
            cboimetdovazao->AddItem(QString::fromUtf8(m));
    });
}

void frminvntagua::Carregar_Atividades() {
    lstDesp->Clear();
    // A code is the activity times 100 plus the discharge within it, so multiples of 100 are the
    // activities themselves. The second half adds the own types already used in AGUA, which are
    // not in the dictionary. UNION drops repeated rows, so an own type used by several discharges
    // under the same text is listed once.
    mSql = QStringLiteral("SELECT NDESPJ, DDESPJ FROM DICNRDESPJ WHERE NDESPJ % 100 = 0 "
                          "UNION SELECT NPROCS AS NDESPJ, DDESPJ FROM AGUA WHERE ") +
           proprios::kDespejos.sql(QStringLiteral("NPROCS"));
    lstDesp->AddItems(Ler_Uniao(mSql));
    if (lstDesp->ListCount() > 0) {
        if (lstDesp->ListIndex() == 0) lstDesp_Click();
        lstDesp->setListIndex(0);
    }
}

void frminvntagua::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    trap([&] {
        // The baseline is taken before the derived flow below is put in its box. In the other
        // order the derived flow would be part of the baseline and would not count as a change for
        // "OK" to write.
        mValoresIniciais = Valores();
        mValoresAtuais.clear();
        gNovoItem = 0;
    });
    // Opened to alter: the values handed over are the ones to compare with, nothing is changed yet;
    // a stored discharged flow that is not what the flows derive is shown derived, as a change
    // that "OK" writes.
    if (gModo == QLatin1String("AD")) {
        trap([&] {
            // Leaves this step alone when the stored flow already agrees with its sources; the
            // steps after it still run.
            if (!derivados::Despejo_Desatualizado(gNmuncp, gNseqnc, qint64(Numero_Inicial(txtnprocs->Text())),
                                                  qint64(Numero_Inicial(txtnprocsident->Text()))))
                return;
            const auto v = Vazao_Lancamento(txtqvazao->Text(), txtqdesct->Text(), txtnperdclancmdia->Text(),
                                            txtqvazaorecrc->Text(), false);
            // When no flow can be derived the stored one stays on show.
            if (v) txtqvazaolancm->setText(rt::numberText(*v));
        });
        trap([&] { Verificar_Alteracoes(); });
        // What the save writes from the boxes, as the file holds it now (the discharged flow is
        // derived by the save).
        trap([&] {
            // The columns listed are those the UPDATE in cmdOk_Click sets from the boxes, with
            // DDESPJ for own types; QVAZAOLANCM is left out. A column added to that UPDATE belongs
            // here too.
            Guardar_Linha_Lida(
                this, QStringLiteral("AGUA"),
                {{QStringLiteral("NPROCS"), Value(qint64(Numero_Inicial(txtnprocs->Text())))},
                 {QStringLiteral("NPROCSIDENT"), Value(qint64(Numero_Inicial(txtnprocsident->Text())))}},
                {QStringLiteral("DDESPJ"), QStringLiteral("QVAZAO"), QStringLiteral("IMETDOVAZAO"),
                 QStringLiteral("NPERDCLANCMDIA"), QStringLiteral("QDESCT"), QStringLiteral("QDESCTHORA"),
                 QStringLiteral("NDISPSFINAL"), QStringLiteral("DDISPSFINALCOMPM"), QStringLiteral("QQ710"),
                 QStringLiteral("QEXPNTQ710"), QStringLiteral("QVAZAORECRC")});
        });
    }
    trap([&] {
        // The close button takes the focus first, so it holds it when neither mode below moves it
        // on to a box.
        if (cmdfechr->isEnabled()) focar(cmdfechr);
        if (gModo == QLatin1String("AD")) {
            cmdCadastrar->setVisible(false);
            focar(txtqvazao);
        } else if (gModo == QLatin1String("ID")) {
            cmdCadastrar->setVisible(true);
            focar(txtDesp);
        }
    });
}

// One joined text stands for the state of the window, and two of them are compared to tell a
// change. The derived flow is included, so a difference in it alone is enough to count as one.
QString frminvntagua::Valores() const {
    return txtnprocs->Text() + txtnprocsident->Text() + txtqvazao->Text() + txtimetdovazao->Text() +
           txtnperdclancmdia->Text() + txtqdesct->Text() + txtqdescthora->Text() + txtndispsfinal->Text() +
           txtddispsfinalcompm->Text() + txtqvazaorecrc->Text() + txtqvazaolancm->Text() + txtq710->Text() +
           txtqexpntq710->Text();
}

void frminvntagua::lstDesp_Click() {
    Trap trap;
    trap([&] {
        const int i = lstDesp->ListIndex();
        if (i < 0) return;
        const qint64 codigo = lstDesp->ItemData(i);
        // Integer division drops the discharge part of the code: 1200 gives activity 12, whose
        // discharges are then the codes 1201 to 1299.
        const qint64 atividade = codigo / 100;
        dao::Recordset rs;
        // Own types, from code 999000 on, have no dictionary entries beneath them. The row picked
        // is itself the discharge, so it is looked up again in AGUA by both its text and its code.
        if (atividade >= 9990) {
            mSql = QStringLiteral("SELECT NPROCS AS NDESPJ, DDESPJ FROM AGUA WHERE DDESPJ = ? AND NPROCS = ?");
            rs = gBanco->OpenRecordset(mSql, {Value(lstDesp->List(i)), Value(codigo)}, dao::dbOpenSnapshot);
        } else {
            mSql = QStringLiteral("SELECT NDESPJ, DDESPJ FROM DICNRDESPJ WHERE NDESPJ / 100 = ? AND NDESPJ % 100 <> 0 "
                                  "ORDER BY DDESPJ COLLATE PTBR");
            rs = gBanco->OpenRecordset(mSql, {Value(atividade)}, dao::dbOpenSnapshot);
        }
        lstdesp1->Clear();
        // Field 1 is the text shown and field 0 the code kept with it, so both queries above must
        // select the code first and the description second.
        Encher_Lista(lstdesp1, rs, 1, 0);
        // With nothing found the second list stays empty and its panel is left as it was.
        if (lstdesp1->ListCount() > 0) {
            lstdesp1->setListIndex(0);
            pnlDesp1->setVisible(true);
            pnlDesp1->setEnabled(true);
        }
    });
}

void frminvntagua::txtDesp_Change() {
    Procurar_Na_Lista(txtDesp, lstDesp);
}

// Down goes to the list to choose there, while Enter takes the list's current row at once, the one
// the type-ahead has reached.
void frminvntagua::txtDesp_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyDown)
        lstDesp->setFocus();
    else if (KeyCode == ui::vbKeyReturn)
        lstDesp_Click();
}

void frminvntagua::txtdesp1_Change() {
    Procurar_Na_Lista(txtdesp1, lstdesp1);
}

// Unlike in txtDesp, Enter only moves to the list here. Taking a discharge fills the key boxes, so
// it needs a double click, Enter or space in the list itself.
void frminvntagua::txtdesp1_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyDown || KeyCode == ui::vbKeyReturn) lstdesp1->setFocus();
}

// Numbers discharges of the same type within one memorial. The next number is the highest plus
// one, so with 1, 2 and 4 stored it gives 5 and the gap stays. txtnprocs must already hold the new
// type, because the query reads the code from it.
void frminvntagua::calcularIdentificador() {
    mSql = QStringLiteral("SELECT MAX(NPROCSIDENT) AS nmaxmo FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ?");
    dao::Recordset rs = gBanco->OpenRecordset(
        mSql, {Value(qint64(gNmuncp)), Value(gNseqnc), Value(qint64(Numero_Inicial(txtnprocs->Text())))},
        dao::dbOpenSnapshot);
    // MAX without GROUP BY returns one row even when no discharge matches, so the field can be
    // read without an end-of-set test. Null then means the first of its type, number 1.
    const Value maior = rs.Fields(0);
    txtnprocsident->setText(maior.isEmptyOrNull() ? QStringLiteral("1") : QString::number(maior.toLongLong() + 1));
}

void frminvntagua::lstdesp1_DblClick() {
    Trap trap;
    trap([&] {
        // Taking the row fills the description and the code, and only then can the identifier be
        // worked out for that code. When nothing was taken, the identifier in the box stays.
        if (Tomar_Da_Lista(lstdesp1, pnlDPROCS, txtdprocs, txtnprocs)) calcularIdentificador();
    });
    trap([&] { Verificar_Alteracoes(); });
    trap([&] { focar(txtqvazao); });
}

void frminvntagua::cmdCadastrar_Click() {
    Trap trap;
    trap([&] {
        if (ui::MsgBox(QStringLiteral("Cadastrar Despejo?"), ui::vbYesNo, kTitulo) != ui::vbYes) {
            focar(txtdesp1);
            return;
        }
        const std::optional<qint64> codigo = Proximo_Codigo(QStringLiteral("Despejos"));
        if (!codigo) {
            erro(QStringLiteral("Superou o número de Despejos disponíveis para cadastro."));
            return;
        }
        txtDesp->setText(QString());
        txtdesp1->setText(QString());
        // The new code goes in before calcularIdentificador, which reads it from this box. Nothing
        // is inserted in AGUA at this point: the type gets its row there when "OK" saves the
        // discharge.
        txtnprocs->setText(QString::number(*codigo));
        calcularIdentificador();
        // The panel is enabled along with the box, because a Qt child cannot be used while its
        // parent is disabled. Once enabled, the box is also judged by txtdprocs_Validate, which
        // passes over a disabled one.
        pnlDPROCS->setEnabled(true);
        txtdprocs->setEnabled(true);
        txtdprocs->setText(QString());
        focar(txtdprocs);
    });
}

void frminvntagua::cboddispsresmdfinal_Click() {
    Trap trap;
    trap([&] {
        const int i = cboddispsresmdfinal->ListIndex();
        txtndispsfinal->setText(i <= 0 ? QString() : QString::number(cboddispsresmdfinal->ItemData(i)));
    });
}

void frminvntagua::cboddispsresmdfinal_LostFocus() {
    ui::setTwipsWidth(cboddispsresmdfinal, 1425);
    Verificar_Alteracoes();
}

void frminvntagua::txtimetdovazao_GotFocus() {
    Trap trap;
    // Called for its capitals, so that the letter matches an entry of the list. Its result is not
    // used, because the user is about to choose from the list anyway.
    trap([&] { txtimetdovazao_LostFocus(); });
    trap([&] {
        // The box is disabled while its list lies over it, and the list is shown and raised before
        // it gets the focus. cboimetdovazao_LostFocus undoes each of these steps.
        txtimetdovazao->setEnabled(false);
        cboimetdovazao->setVisible(true);
        cboimetdovazao->raise();
        focar(cboimetdovazao);
    });
}

void frminvntagua::txtimetdovazao_Change() {
    Trap trap;
    trap([&] {
        const QString t = txtimetdovazao->Text().toUpper();
        if (t.isEmpty()) return;
        // Selects the entry starting with the letter in the box, whether typed in capitals or not.
        // A letter without an entry leaves the selection alone.
        for (int i = 0; i < cboimetdovazao->ListCount(); ++i) {
            if (cboimetdovazao->List(i).left(1) == t.left(1)) {
                cboimetdovazao->setListIndex(i);
                return;
            }
        }
    });
}

bool frminvntagua::txtimetdovazao_LostFocus() {
    const QString t = txtimetdovazao->Text().toUpper();
    if (t != txtimetdovazao->Text()) txtimetdovazao->setText(t);
    if (const auto m = caixas::Conferir(caixaDe("IMETDOVAZAO"), t)) {
        erro(*m);
        return false;
    }
    return true;
}

void frminvntagua::cboimetdovazao_LostFocus() {
    Trap trap;
    trap([&] {
        // The letter is copied before the list is hidden. The box is enabled again here, since
        // leaving it disabled would keep it from opening the list the next time.
        txtimetdovazao->setText(cboimetdovazao->Text().left(1));
        cboimetdovazao->setVisible(false);
        txtimetdovazao->setEnabled(true);
        focar(txtnperdclancmdia);
    });
    trap([&] { Verificar_Alteracoes(); });
}

// Moves on by itself once the period is full. The focus test keeps this from happening when the
// text is set by code, as when a stored discharge is handed over.
void frminvntagua::txtnperdclancmdia_Change() {
    if (txtnperdclancmdia->Text().size() == txtnperdclancmdia->MaxLength() && txtnperdclancmdia->hasFocus())
        focar(txtqdesct);
}

// The message comes before the focus, because a message box takes the focus while it is open. The
// result is always false, so a check can return it directly.
bool frminvntagua::recusar(const QString& mensagem, QWidget* foco) {
    erro(mensagem);
    focar(foco);
    return false;
}

bool frminvntagua::txtnperdclancmdia_LostFocus() {
    const QString t = txtnperdclancmdia->Text();
    if (t.isEmpty()) return true;
    if (const auto a = caixas::Conferir_Aviso(caixaDe("NPERDCLANCMDIA"), t)) {
        mostrarRecusa(a->mensagem, a->icone, a->tituloDoPrograma);
        return false;
    }
    // The rule just above has to refuse any text Ler_Periodicidade cannot read, because its result
    // is used here without a test. A looser rule for this column would need one.
    const auto p = Ler_Periodicidade(t);
    const QString normal = Formatar_Periodicidade(p->first, p->second);
    // The text is put back in its standard form, and only when it differs, so an already standard
    // period raises no Change.
    if (normal != t) txtnperdclancmdia->setText(normal);
    Verificar_Alteracoes();
    return true;
}

void frminvntagua::calcularVazao() {
    // A flow that is no number is told by its own box's check; nothing is derived from it.
    for (const ui::TextBox* t : {txtqvazao, txtqdesct, txtqvazaorecrc})
        if (!Numerico(t->Text())) return;
    // Without a result the box keeps its earlier text. The hours box is not among the sources, so
    // a change there has nothing to derive.
    const auto v = Vazao_Lancamento(txtqvazao->Text(), txtqdesct->Text(), txtnperdclancmdia->Text(),
                                    txtqvazaorecrc->Text(), false);
    if (v) txtqvazaolancm->setText(rt::numberText(*v));
}

// Judges the recirculated flow against the other flows, and derives the discharged flow only once
// that rule accepts them. A text that is no number passes as true here, since the check of its own
// box tells it and a second message would be about the same mistake.
bool frminvntagua::conferirRecirculacao() {
    for (const ui::TextBox* t : {txtqvazao, txtqdesct, txtqvazaorecrc})
        if (!Numerico(t->Text())) return true;
    // Looks for the declaration of the column that carries a rule over the row (regraDe). caixaDe
    // is not used for this, as it keeps a single declaration per column and serves the check of
    // the box alone.
    for (const caixas::Caixa* c : caixas::Da_Tabela(QStringLiteral("AGUA")))
        if (c->regraDe && qstrcmp(c->coluna, "QVAZAORECRC") == 0)
            if (const auto a = caixas::Conferir_Aviso(*c, textoDeclarado(*c), linhaDaJanela())) {
                mostrarRecusa(a->mensagem, a->icone, a->tituloDoPrograma);
                focar(txtqvazaorecrc);
                return false;
            }
    calcularVazao();
    return true;
}

namespace {
// The leave check of a comma-typed number: its box's own rule.
bool numeroValido(const QString& texto, const char* coluna) {
    if (const auto m = caixas::Conferir(caixaDe(coluna), texto)) {
        erro(*m);
        return false;
    }
    return true;
}
} // namespace

bool frminvntagua::txtqvazao_LostFocus() {
    Trap trap;
    // A return inside the trapped body leaves only that body, so the verdict for the focus guard
    // is carried out in this variable. The other flow checks below work the same way.
    bool sair = true;
    trap([&] {
        if (txtqvazao->Text().isEmpty()) return;
        if (!numeroValido(txtqvazao->Text(), "QVAZAO")) {
            sair = false;
            return;
        }
        // The rule on recirculation is not judged here but on leaving the volume or the
        // recirculated flow, and again by "OK".
        calcularVazao();
        Verificar_Alteracoes();
    });
    return sair;
}

bool frminvntagua::txtqdesct_LostFocus() {
    Trap trap;
    bool sair = true;
    trap([&] {
        if (txtqdesct->Text().isEmpty()) return;
        if (!numeroValido(txtqdesct->Text(), "QDESCT")) {
            sair = false;
            return;
        }
        // The verdict stays true on purpose of the flow of focus: conferirRecirculacao has already
        // sent the user to txtqvazaorecrc, and holding the focus in this box would work against
        // that.
        if (!conferirRecirculacao()) return;
        Verificar_Alteracoes();
    });
    return sair;
}

bool frminvntagua::txtqdescthora_LostFocus() {
    Trap trap;
    bool sair = true;
    trap([&] {
        if (txtqdescthora->Text().isEmpty()) return;
        if (!numeroValido(txtqdescthora->Text(), "QDESCTHORA")) {
            sair = false;
            return;
        }
        Verificar_Alteracoes();
    });
    return sair;
}

bool frminvntagua::txtqvazaorecrc_LostFocus() {
    Trap trap;
    bool sair = true;
    trap([&] {
        // A blank box skips only its own number rule. It still goes on to conferirRecirculacao, so
        // clearing the recirculated flow derives the discharged flow again, where the other flow
        // boxes return at once when blank.
        if (!txtqvazaorecrc->Text().isEmpty() &&
            !numeroValido(txtqvazaorecrc->Text(), "QVAZAORECRC")) {
            sair = false;
            return;
        }
        if (!conferirRecirculacao()) {
            sair = false;
            return;
        }
        Verificar_Alteracoes();
    });
    return sair;
}

// Follows a code put in the box by selecting its row, the reverse of cboddispsresmdfinal_Click.
// The two set each other off, but both carry the same code, so the second pass changes nothing. A
// code not in the list leaves the selection alone.
void frminvntagua::txtndispsfinal_Change() {
    Trap trap;
    trap([&] {
        const qint64 codigo = qint64(Numero_Inicial(txtndispsfinal->Text()));
        for (int i = 0; i < cboddispsresmdfinal->ListCount(); ++i) {
            if (cboddispsresmdfinal->ItemData(i) == codigo) {
                cboddispsresmdfinal->setListIndex(i);
                return;
            }
        }
    });
}

bool frminvntagua::txtddispsfinalcompm_Validate() {
    // Checked as typed (the word "Null" is refused, not taken in capitals), then as it is stored:
    // in capitals.
    const QString digitado = txtddispsfinalcompm->Text();
    // Answers with the disposal code whatever column it is asked for, which holds only while the
    // rule of this box reads no column but NDISPSFINAL. A rule reading another one needs
    // linhaDaJanela here.
    const derivados::Campo linha = [this](const char*) { return Value(txtndispsfinal->Text()); };
    const caixas::Caixa& c = caixaDe("DDISPSFINALCOMPM");
    if (!Texto_Em_Branco(digitado) && !caixas::Texto_Transferivel(digitado)) {
        erro(caixas::Texto_Nao_Transferivel(c));
        return false;
    }
    if (const auto m = caixas::Conferir(c, digitado.toUpper(), linha)) {
        erro(*m);
        return false;
    }
    return true;
}

// Runs after the check above has accepted the text. The capitals are written into the box because
// "OK" stores its text as it stands, unlike the method, which is put in capitals again at the
// save.
void frminvntagua::txtddispsfinalcompm_LostFocus() {
    const QString t = txtddispsfinalcompm->Text().toUpper();
    if (t != txtddispsfinalcompm->Text()) txtddispsfinalcompm->setText(t);
    Verificar_Alteracoes();
}

bool frminvntagua::txtdprocs_Validate() {
    // Only an own type's description is typed and stored.
    if (!txtdprocs->isEnabled() || !proprios::kDespejos.contem(Numero_Inicial(txtnprocs->Text())))
        return true;
    if (Texto_Em_Branco(txtdprocs->Text())) return true; // told by "OK"
    if (const auto m = caixas::Conferir(caixaDe("DDESPJ"), txtdprocs->Text())) {
        erro(*m);
        return false;
    }
    return true;
}

// Run after the accepted leave of a box and after code changes the boxes. Typing the first values
// back makes the two texts equal again, so the buttons return to their unchanged state.
void frminvntagua::Verificar_Alteracoes() {
    Trap trap;
    trap([&] {
        mValoresAtuais = Valores();
        habilitarBotoes(mValoresAtuais != mValoresIniciais, cmdOk, cmdCancl, cmdfechr);
    });
}

// The texts are cleared through the boxes, so their Change handlers run too: an empty txtnprocs
// has habilitarDeclaradas decide again which boxes are in use.
void frminvntagua::Limpar_Entrada() {
    Trap trap;
    trap([&] {
        for (ui::TextBox* t : {txtnprocs, txtdprocs, txtnprocsident, txtqvazao, txtimetdovazao, txtnperdclancmdia,
                               txtqdesct, txtqdescthora, txtndispsfinal, txtddispsfinalcompm, txtqvazaorecrc,
                               txtqvazaolancm, txtq710, txtqexpntq710})
            t->setText(QString());
        gNovoItem = 0;
    });
}

// Gives the rules the text behind a column. After the three special cases it searches this
// window's declarations for one of the same column that names a control, so a rule without a
// control of its own still reaches the box. When there is none the text is empty, which the rules
// see as blank.
QString frminvntagua::textoDeclarado(const caixas::Caixa& c) const {
    const QLatin1String coluna(c.coluna);
    if (coluna == QLatin1String("NPROCS")) return txtnprocs->Text();
    if (coluna == QLatin1String("NDISPSFINAL")) return txtndispsfinal->Text();
    // The method as it is stored: in capitals.
    if (coluna == QLatin1String("IMETDOVAZAO")) return txtimetdovazao->Text().toUpper();
    // A rule between boxes reads the text of the box it names.
    for (const caixas::Caixa* d : caixas::Da_Tabela(QStringLiteral("AGUA")))
        if (*d->controle && qstricmp(d->coluna, c.coluna) == 0 && qstrcmp(d->janela, c.janela) == 0)
            if (const auto* t = findChild<ui::TextBox*>(QLatin1String(d->controle))) return t->Text();
    return QString();
}

caixas::Campo frminvntagua::linhaDaJanela() const {
    // The function returned reads the boxes each time it is called, not when it is made, so it
    // always sees the current texts. It holds the window's pointer and must not outlive it.
    return [this](const char* coluna) -> Value {
        const QLatin1String c(coluna);
        if (c == QLatin1String("NPROCS")) return Value(qint64(Numero_Inicial(txtnprocs->Text())));
        if (c == QLatin1String("NDISPSFINAL"))
            return txtndispsfinal->Text().isEmpty() ? Value::null()
                                                     : Value(qint64(Numero_Inicial(txtndispsfinal->Text())));
        if (c == QLatin1String("NPERDCLANCMDIA")) {
            const auto p = Ler_Periodicidade(txtnperdclancmdia->Text());
            // The same packing the save uses: a period read as 3 and 30 becomes 3030, and one that
            // cannot be read becomes 0. Both places must change together, or the rules would judge
            // another value than the one stored.
            return Value(qint64(p ? p->first * 1000 + p->second : 0));
        }
        const caixas::Caixa* d = caixas::Da_Coluna(QStringLiteral("AGUA"), c);
        // An undeclared column yields an empty Value, while a declared box left blank yields null.
        if (!d) return Value();
        const QString t = textoDeclarado(*d);
        if (Texto_Em_Branco(t)) return Value::null();
        // A numeric column is handed over as a number when its text reads as one; otherwise the
        // text itself goes through.
        if (d->tipo == caixas::Tipo::Numero)
            if (const auto n = Numero_Decimal(t)) return Value(*n);
        return Value(t);
    };
}

void frminvntagua::habilitarDeclaradas() {
    Trap trap;
    trap([&] {
        const QStringList fora = caixas::Fora_De_Uso(declaracoesDaJanela(), linhaDaJanela());
        for (const QString& nome : fora)
            if (auto* w = findChild<QWidget*>(nome); w && w->isEnabled()) {
                // Only boxes that were enabled are switched off, and their names are remembered.
                // Boxes disabled for another reason, such as the derived flow, never enter the
                // list and so are not enabled by the loop below.
                w->setEnabled(false);
                mForaDeUso << nome;
            }
        // Enables again the remembered boxes that are back in use. erase returns the next
        // position, so the iterator is advanced by hand only when the name is kept.
        for (auto it = mForaDeUso.begin(); it != mForaDeUso.end();) {
            if (fora.contains(*it)) {
                ++it;
                continue;
            }
            if (auto* w = findChild<QWidget*>(*it)) w->setEnabled(true);
            it = mForaDeUso.erase(it);
        }
    });
}

// Says where the focus goes when a column is refused. The method leads to its list, not its box,
// because the letter is chosen there.
QWidget* frminvntagua::controleDe(const caixas::Caixa& c) const {
    const QLatin1String coluna(c.coluna);
    if (coluna == QLatin1String("DDESPJ")) return txtdprocs;
    if (coluna == QLatin1String("QVAZAO")) return txtqvazao;
    if (coluna == QLatin1String("IMETDOVAZAO")) return cboimetdovazao;
    if (coluna == QLatin1String("NPERDCLANCMDIA")) return txtnperdclancmdia;
    if (coluna == QLatin1String("QDESCT")) return txtqdesct;
    if (coluna == QLatin1String("QDESCTHORA")) return txtqdescthora;
    if (coluna == QLatin1String("DDISPSFINALCOMPM")) return txtddispsfinalcompm;
    if (coluna == QLatin1String("QVAZAORECRC")) return txtqvazaorecrc;
    return cboddispsresmdfinal; // the disposal, and the Q7,10 pair it takes
}

bool frminvntagua::VerificarDadosDoDespejos() {
    Trap trap;
    // Starts as false and turns true in one place only, when no rule refuses, so any other way out
    // of the step stops the save.
    bool ok = false;
    trap([&] {
        // The discharge's type, its key, picked from the list before any box is judged.
        if (txtnprocs->Text().isEmpty()) {
            recusar(QStringLiteral("Preenchimento obrigatório do tipo de Despejo"), txtDesp);
            return;
        }
        // The rules see the row as it would be stored, and only the first refusal is told, so the
        // user deals with one box at a time.
        const auto r = caixas::Primeira_Recusa(
            declaracoesDaJanela(), [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linhaDaJanela());
        if (!r) {
            ok = true;
            return;
        }
        QWidget* foco = controleDe(*r->caixa);
        // The method is picked from its list.
        if (foco == cboimetdovazao) {
            // The list is normally hidden, so it takes the place of its box before the focus is
            // sent to it, as on arriving at txtimetdovazao.
            txtimetdovazao->setEnabled(false);
            cboimetdovazao->setVisible(true);
        }
        mostrarRecusa(r->mensagem, r->icone, r->tituloDoPrograma);
        focar(foco);
    });
    return ok;
}

// Saves in a fixed order: the rules, the discharged flow, the values, the check of what will be
// derived, and only then the writing. The flow is derived again here because leaving the period
// box does not do it, so a period typed last reaches txtqvazaolancm at this step.
void frminvntagua::cmdOk_Click() {
    Trap trap;
    gResposta = Value(int(ui::vbYes));
    if (!VerificarDadosDoDespejos()) return;
    // The discharged flow, derived from the flows the declarations took (the recirculated flow's
    // rule among them).
    trap([&] { calcularVazao(); });
    if (trap.stopped()) return;

    dao::Params valores;
    const double disposicao = Numero_Inicial(txtndispsfinal->Text());
    // The order of the values matters: 0 and 1 are the key, 2 the description, and from 3 on they
    // follow the column order of both the INSERT and the UPDATE. The description is stored for own
    // types only; other types get null, as their text is in the dictionary.
    trap([&] {
        const double codigo = Numero_Inicial(txtnprocs->Text());
        const auto periodo = Ler_Periodicidade(txtnperdclancmdia->Text());
        valores = {Value(qint64(codigo)),
                   Value(qint64(Numero_Inicial(txtnprocsident->Text()))),
                   codigo > proprios::kDespejos.limite ? Texto_Opcional(txtdprocs->Text()) : Value::null(),
                   numeroOuZero(txtqvazao->Text()),
                   Texto_Opcional(txtimetdovazao->Text().toUpper()),
                   Value(qint64(periodo ? periodo->first * 1000 + periodo->second : 0)),
                   numeroOuZero(txtqdesct->Text()),
                   numeroOuZero(txtqdescthora->Text()),
                   txtndispsfinal->Text().isEmpty() ? Value::null() : Value(qint64(disposicao)),
                   Texto_Opcional(txtddispsfinalcompm->Text()),
                   numeroOuZero(txtq710->Text()),
                   Value(qint64(rt::Round(numeroOuZero(txtqexpntq710->Text()).toDouble()))),
                   numeroOuZero(txtqvazaorecrc->Text()),
                   numeroOuZero(txtqvazaolancm->Text())};
    });
    // The list is assigned in one go at the end of the step above, so an empty one means that step
    // did not finish and there is nothing fit to write.
    if (valores.isEmpty()) return;

    // What the save derives for the parameters' window, checked before anything is written.
    std::optional<QString> recusa;
    trap([&] {
        recusa = derivados::Recusa_Ao_Derivar(
            gNmuncp, gNseqnc, valores[0].toLongLong(), valores[1].toLongLong(),
            Vazoes_Dos_Textos(txtqvazao->Text(), txtqdesct->Text(), txtnperdclancmdia->Text(), txtqvazaorecrc->Text()));
    });
    // No refusal means acceptance only if the check ran to its end, so a stopped step leaves
    // before recusa is read.
    if (trap.stopped()) return;
    if (recusa) {
        recusar(*recusa, txtqvazaorecrc);
        return;
    }
    // A save of the sanitary sewage moves the balance's effluent line.
    const bool esgoto = valores[0].toLongLong() == derivados::kEsgoto;

    const Value nmuncp{qint64(gNmuncp)};
    const Value nseqnc(gNseqnc);
    if (gModo == QLatin1String("ID")) {
        const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
            mSql = QStringLiteral(
                "INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DDESPJ, QVAZAO, IMETDOVAZAO, "
                "NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, DDISPSFINALCOMPM, QQ710, QEXPNTQ710, QVAZAORECRC, "
                "QVAZAOLANCM) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            // Three values go before the fourteen of the window, matching the seventeen columns of
            // the INSERT.
            Executar(mSql, dao::Params{nmuncp, nseqnc, Value(gAinfrm)} + valores);
            // Comes after the INSERT because it is given only the key of the discharge, whose row
            // must exist by then. The mark on the company's row belongs to the same group of
            // writes.
            derivados::Derivar_Despejo(gNmuncp, gNseqnc, valores[0].toLongLong(), valores[1].toLongLong());
            mSql = QStringLiteral("UPDATE EMPRSINVNT SET SINVNTAGUA = -1 WHERE NMUNCP = ? AND NSEQNC = ?");
            Executar(mSql, {nmuncp, nseqnc});
        });
        // A failed include keeps the entry as it was.
        if (!gravado) return;
        if (esgoto) avisarBalanco();
        gResposta = Value(ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                                     ui::vbYesNo + ui::vbInformation, kTitulo));
        // Kept before Limpar_Entrada below empties both boxes.
        gUltNprocs = txtnprocs->Text();
        gUltNprocsident = txtnprocsident->Text();
        // Read again because an own type just saved now has a row in AGUA and so belongs in the
        // list for the next inclusion.
        trap([&] { Carregar_Atividades(); });
        trap([&] {
            txtDesp->setText(QString());
            txtdesp1->setText(QString());
        });
        trap([&] { Limpar_Entrada(); });
        trap([&] { Verificar_Alteracoes(); });
        if (gResposta.toLongLong() == ui::vbNo) {
            cmdfechr_Click();
            return;
        }
        focar(txtDesp);
    } else if (gModo == QLatin1String("AD")) {
        const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
            const double codigo = Numero_Inicial(txtnprocs->Text());
            const bool proprio = proprios::kDespejos.contem(codigo);
            mSql = QStringLiteral("UPDATE AGUA SET QVAZAO = ?, IMETDOVAZAO = ?, NPERDCLANCMDIA = ?, QDESCT = ?, "
                                  "QDESCTHORA = ?, NDISPSFINAL = ?, DDISPSFINALCOMPM = ?, QQ710 = ?, QEXPNTQ710 = ?, "
                                  "QVAZAORECRC = ?, QVAZAOLANCM = ?") +
                   (proprio ? QStringLiteral(", DDESPJ = ?") : QString()) +
                   QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ?");
            // Drops the key and the description, leaving the eleven values of the fixed SET
            // columns. The optional description and then the four key values are appended in the
            // order their marks appear in the statement.
            dao::Params p = valores.mid(3);
            if (proprio) p << Value(txtdprocs->Text());
            p << nmuncp << nseqnc << valores[0] << valores[1];
            Executar_Exigido(mSql, p);
            // What is derived from the discharge's flows follows them, in the same transaction.
            derivados::Derivar_Despejo(gNmuncp, gNseqnc, valores[0].toLongLong(), valores[1].toLongLong());
        });
        // A discharge the file does not hold has been told; the window keeps what was typed.
        if (!gravado) return;
        Avisar_Alteracao();
        if (esgoto) avisarBalanco();
        cmdfechr_Click();
    }
}

// Called only after a successful write, so it informs and cannot undo the save. When there is
// nothing to tell, no message appears.
void frminvntagua::avisarBalanco() {
    Trap trap;
    trap([&] {
        if (const auto aviso = derivados::Aviso_Do_Balanco(gNmuncp, gNseqnc))
            ui::MsgBox(*aviso, ui::vbExclamation, kTitulo);
    });
}

// Cancelling takes the same way out as closing. Typed values are not written, since cmdOk_Click is
// the one handler here that writes to the tables.
void frminvntagua::cmdCancl_Click() {
    cmdfechr_Click();
}

void frminvntagua::cmdfechr_Click() {
    Voltar_Ao_Navegador(this);
}
