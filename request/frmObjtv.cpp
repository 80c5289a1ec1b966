/*
 * Runs the window that states why a licence is requested: activity, object, purposes, registration
 * number, company size and address change. Form_Load fills it from the stored rows, fixes the
 * object to renewal and takes a snapshot of the values; focus-loss handlers compare the screen
 * with that snapshot to switch the buttons. The click handlers keep object, purposes and situation
 * consistent with one another. OK checks the values against their declarations, inserts or updates
 * the request, copies the results to the globals and moves on through seguir, which the close
 * button also uses when it reads Continuar.
 */
#include "request/frmObjtv.h"

#include "core/cadastro.h"
#include "core/caixas.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/utilitarios.h"
#include "core/regras_cadastro.h"
#include "core/situacao.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "request/cadastro.h"
#include "request/janelas.h"
#include "request/mestre.h"
#include "request/navegacao.h"

using namespace request;

namespace {

const QString kTitulo = QStringLiteral("VTQ");
const QString kDicaInicial =
    QStringLiteral("(Digite trecho da descrição da Atividade da sua Empresa e Clique em Buscar)");
const QString kDicaAlterar = QStringLiteral(
    "(Para alterar a Atividade, digite parte da descrição da Atividade da sua Empresa e Clique em Buscar)");
const QString kDicaSemBusca =
    QStringLiteral("(Digite parte da descrição da Atividade da sua Empresa e clique em Buscar)");
const QString kDicaEnter = QStringLiteral("(Digite a Atividade da sua Empresa e tecle <ENTER>)");
const QString kRenovacao = QStringLiteral("RENOVAÇÃO");
// This caption and the next also carry state: cmdfechr_Click compares the button's caption with
// kFechar to tell leaving from going on. Change the wording here, not on the button.
const QString kFechar = QStringLiteral("Fechar");
const QString kContinuar = QStringLiteral("Continuar");
const QString kJaCadastrada = QStringLiteral("Tentativa de Cadastrar Empresa Já Cadastrada");

// A number column compared with a code: Null counts as no code.
qint64 numero(const vtq::Value& v) {
    // -1 differs from the codes 0 to 5 that Form_Load compares with, so a Null column ticks
    // nothing. For NSITCA it matters too that Null is not 0: there 0 means the answer Sim, while
    // -1 leads to Não.
    return v.isEmptyOrNull() ? -1 : v.toLongLong();
}

// A weight W: Null gives the empty text.
vtq::Value peso(const vtq::Value& w) {
    return w.isEmptyOrNull() ? vtq::Value(QString()) : w;
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool marcada(const ui::CheckBox* c) {
    return c->Value() == ui::vbChecked;
}

// The two boxes of the registration number, as declared (core/caixas_solicitacao.cpp).
const caixas::Caixa& caixaMunicipio() {
    // Looked up on the first call and kept for the life of the program. The column must stay
    // declared, because the pointer is dereferenced below as it comes.
    static const caixas::Caixa* const c =
        caixas::Da_Coluna(QStringLiteral("EMPRSQUEST"), QStringLiteral("NMUNCP"));
    return *c;
}

const caixas::Caixa& caixaSequencia() {
    static const caixas::Caixa* const c =
        caixas::Da_Coluna(QStringLiteral("EMPRSQUEST"), QStringLiteral("NSEQNC"));
    return *c;
}

// A declared refusal in the box its declaration gives it.
void mostrar(const caixas::Aviso& a) {
    ui::MsgBox(a.mensagem, a.icone, a.tituloDoPrograma ? QString() : kTitulo);
}

} // namespace

frmObjtv::frmObjtv() : ui::Form(QStringLiteral("frmObjtv"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Motivo da Solicitação"));
    // The controls must exist first: ligarEventos connects signals and focus handlers through the
    // pointers that criarControles fills.
    criarControles();
    ligarEventos();
}

void frmObjtv::criarControles() {
    resize(ui::twipsToPx(8985), ui::twipsToPx(7335));

    frmativd = new ui::Frame(this, QStringLiteral("frmativd"), QStringLiteral("Atividade da Empresa"));
    place(frmativd, 120, 60, 8745, 1155);
    lblCNAC = new ui::Label(frmativd, QStringLiteral("lblCNAC"), QStringLiteral("CNAE"));
    place(lblCNAC, 120, 330, 495, 255);
    txtCNAEbusca = new ui::TextBox(frmativd, QStringLiteral("txtCNAEbusca"));
    txtCNAEbusca->setText(kDicaInicial);
    place(txtCNAEbusca, 720, 285, 6735, 315);
    cmdBusca = new ui::CommandButton(frmativd, QStringLiteral("cmdBusca"), QStringLiteral("Buscar"));
    place(cmdBusca, 7560, 270, 1035, 345);
    cmbCNAEbusca = new ui::ComboBox(frmativd, QStringLiteral("cmbCNAEbusca"), ui::vbComboDropdownList);
    place(cmbCNAEbusca, 720, 705, 7875, 315);
    cmbCNAEbusca->setVisible(false);
    // This hidden list runs parallel to cmbCNAEbusca: row i holds the ten-digit code of the
    // activity named in row i of the combo. Whatever adds to or clears one must do the same to the
    // other, since cmbCNAEbusca_Click finds the code by position.
    lstCNAEbusca = new ui::ListBox(this, QStringLiteral("lstCNAEbusca"));
    place(lstCNAEbusca, 8880, 120, 90, 255);
    lstCNAEbusca->setVisible(false);

    frameobjto = new ui::Frame(this, QStringLiteral("frameobjto"), QStringLiteral("Objeto da Solicitação"));
    place(frameobjto, 120, 1275, 8745, 1035);
    const QStringList objetos{QStringLiteral("Licença Prévia"), QStringLiteral("Licença Prévia e Instalação"),
                              QStringLiteral("Licença de Instalação"), QStringLiteral("Licença de Operação"),
                              QStringLiteral("Renovação da Licença de Operação")};
    // The tags are the values compared with DOBJTO on loading and handed over on saving, so they
    // are data and not captions. Captions, tags and the three position arrays share one index,
    // which the handlers use as well: 0 is LP, 1 the joint LP/LI, 2 LI, 3 LO and 4 renewal.
    const QStringList tags{QStringLiteral("LP"), QStringLiteral("LP/LI"), QStringLiteral("LI"),
                           QStringLiteral("LO"), kRenovacao};
    const int objLeft[5] = {240, 2640, 5640, 240, 2640};
    const int objTop[5] = {300, 300, 300, 660, 660};
    const int objWidth[5] = {2295, 2895, 2655, 2295, 3615};
    for (int i = 0; i < 5; ++i) {
        optobjto[i] = new ui::OptionButton(frameobjto, QStringLiteral("optobjto"), objetos[i]);
        optobjto[i]->setIndex(i);
        optobjto[i]->setTag(tags[i]);
        place(optobjto[i], objLeft[i], objTop[i], objWidth[i], 255);
    }

    framefinld = new ui::Frame(this, QStringLiteral("framefinld"), QStringLiteral("Finalidade"));
    place(framefinld, 120, 2370, 8745, 1845);
    chknovoestbl =
        new ui::CheckBox(framefinld, QStringLiteral("chknovoestbl"), QStringLiteral("Novo Estabelecimento"));
    place(chknovoestbl, 240, 300, 2535, 255);
    lblEdifcExist = new ui::Label(framefinld, QStringLiteral("lblEdifcExist"), QStringLiteral(" "));
    place(lblEdifcExist, 2880, 300, 135, 255);
    lblEdifcExist->setVisible(false);
    picEdifcExist = new ui::PictureBox(framefinld, QStringLiteral("picEdifcExist"));
    place(picEdifcExist, 3120, 285, 4935, 285);
    optEdifcExistS = new ui::OptionButton(picEdifcExist, QStringLiteral("optEdifcExistS"),
                                          QStringLiteral("Edifício Existente"));
    place(optEdifcExistS, 0, 15, 2295, 255);
    optEdifcExistN = new ui::OptionButton(picEdifcExist, QStringLiteral("optEdifcExistN"),
                                          QStringLiteral("Edifício a Construir"));
    place(optEdifcExistN, 2400, 15, 2415, 255);
    optEdifcExistS->setVisible(false);
    optEdifcExistN->setVisible(false);

    chkamplc = new ui::CheckBox(framefinld, QStringLiteral("chkamplc"), QStringLiteral("Ampliação"));
    place(chkamplc, 240, 660, 2535, 255);
    lblProcsIndst = new ui::Label(framefinld, QStringLiteral("lblProcsIndst"),
                                  QStringLiteral("É ampliação da atividade fim do empreendimento?"));
    place(lblProcsIndst, 2880, 660, 4215, 255);
    lblProcsIndst->setVisible(false);
    picProcsIndst = new ui::PictureBox(framefinld, QStringLiteral("picProcsIndst"));
    place(picProcsIndst, 7200, 645, 1455, 285);
    optProcsIndstS =
        new ui::OptionButton(picProcsIndst, QStringLiteral("optProcsIndstS"), QStringLiteral("Sim"));
    place(optProcsIndstS, 0, 15, 660, 255);
    optProcsIndstN =
        new ui::OptionButton(picProcsIndst, QStringLiteral("optProcsIndstN"), QStringLiteral("Não"));
    place(optProcsIndstN, 720, 15, 660, 255);
    optProcsIndstS->setVisible(false);
    optProcsIndstN->setVisible(false);
    cmbProcsIndstN = new ui::ComboBox(framefinld, QStringLiteral("cmbProcsIndstN"), ui::vbComboDropdownList);
    place(cmbProcsIndstN, 2880, 1020, 5655, 315);
    cmbProcsIndstN->setVisible(false);
    chkequpm = new ui::CheckBox(framefinld, QStringLiteral("chkequpm"), QStringLiteral("Novos Equipamentos"));
    place(chkequpm, 240, 1440, 2535, 255);
    // Below the frame's bottom edge: never seen.
    chkrefrmmodfc = new ui::CheckBox(framefinld, QStringLiteral("chkrefrmmodfc"),
                                     QStringLiteral("Reforma ou Modificação"));
    place(chkrefrmmodfc, 240, 1965, 2535, 255);

    framecadst =
        new ui::Frame(this, QStringLiteral("framecadst"), QStringLiteral("Nº do Cadastro na KESTRO"));
    place(framecadst, 120, 4275, 8745, 735);
    txtnMuncp = new ui::TextBox(framecadst, QStringLiteral("txtnMuncp"));
    // txtnMuncp_Change runs the check as soon as the text has 3 characters, so this limit and that
    // comparison must change together.
    txtnMuncp->setMaxLength(3);
    place(txtnMuncp, 240, 300, 615, 315);
    txtnSeqnc = new ui::TextBox(framecadst, QStringLiteral("txtnSeqnc"));
    // The same width as the zero padding in Form_Load and txtnSeqnc_Validate.
    txtnSeqnc->setMaxLength(6);
    place(txtnSeqnc, 960, 300, 1035, 315);

    frameMEEPP = new ui::Frame(this, QStringLiteral("frameMEEPP"),
                               QStringLiteral("É Micro Empresa (ME) ou Empresa de Pequeno Porte (EPP)?"));
    place(frameMEEPP, 120, 5070, 8745, 615);
    optMEEPPS = new ui::OptionButton(frameMEEPP, QStringLiteral("optMEEPPS"), QStringLiteral("Sim"));
    place(optMEEPPS, 240, 270, 855, 255);
    optMEEPPN = new ui::OptionButton(frameMEEPP, QStringLiteral("optMEEPPN"), QStringLiteral("Não"));
    place(optMEEPPN, 1200, 270, 855, 255);

    frameAltrc =
        new ui::Frame(this, QStringLiteral("frameAltrc"),
                      QStringLiteral("Ocorreu alteração da Razão Social ou do Nome e/ou nº do logradouro?"));
    place(frameAltrc, 120, 5745, 8745, 615);
    optAltrcS = new ui::OptionButton(frameAltrc, QStringLiteral("optAltrcS"), QStringLiteral("Sim"));
    place(optAltrcS, 240, 270, 855, 255);
    optAltrcN = new ui::OptionButton(frameAltrc, QStringLiteral("optAltrcN"), QStringLiteral("Não"));
    place(optAltrcN, 1200, 270, 855, 255);
    optAltrcN->setValue(true);

    // The order of the tie must match the order in which criarBotoes returns the frame and its
    // three buttons.
    std::tie(Frame21, cmdOk, cmdCancl, cmdfechr) = criarBotoes(this, 5400, 6360);

    // Tab order: the search box first, "Reforma ou Modificação" last.
    const QList<QWidget*> ordem{txtCNAEbusca,   cmdBusca,    cmbCNAEbusca,   optobjto[0],    optobjto[1],
                                optobjto[2],    optobjto[3], optobjto[4],    chknovoestbl,   optEdifcExistS,
                                optEdifcExistN, chkamplc,    optProcsIndstS, optProcsIndstN, cmbProcsIndstN,
                                chkequpm,       txtnMuncp,   txtnSeqnc,      optMEEPPS,      optMEEPPN,
                                optAltrcS,      optAltrcN,   cmdOk,          cmdCancl,       cmdfechr,
                                chkrefrmmodfc};
    // Qt's setTabOrder links two widgets at a time, so the list is chained pair by pair: each
    // widget follows the one before it.
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    // The hidden code list only stores data, so it must not take the keyboard focus.
    lstCNAEbusca->setFocusPolicy(Qt::NoFocus);
}

void frmObjtv::ligarEventos() {
    connect(cmdBusca, &ui::CommandButton::Click, this, [this] { cmdBusca_Click(); });
    connect(cmbCNAEbusca, &ui::ComboBox::Click, this, [this] { cmbCNAEbusca_Click(); });
    connect(txtCNAEbusca, &ui::TextBox::KeyPress, this, [this](int& k) { txtCNAEbusca_KeyPress(k); });
    // The index is captured by value, so each button keeps its own number after the loop variable
    // is gone.
    for (int i = 0; i < 5; ++i)
        connect(optobjto[i], &ui::OptionButton::Click, this, [this, i] { optobjto_Click(i); });
    connect(chknovoestbl, &ui::CheckBox::Click, this, [this] { chknovoestbl_Click(); });
    connect(chkamplc, &ui::CheckBox::Click, this, [this] { chkamplc_Click(); });
    connect(chkequpm, &ui::CheckBox::Click, this, [this] { chkequpm_Click(); });
    connect(chkrefrmmodfc, &ui::CheckBox::Click, this, [this] { chkrefrmmodfc_Click(); });
    connect(optProcsIndstS, &ui::OptionButton::Click, this, [this] { optProcsIndstS_Click(); });
    connect(optProcsIndstN, &ui::OptionButton::Click, this, [this] { optProcsIndstN_Click(); });
    connect(cmbProcsIndstN, &ui::ComboBox::Click, this, [this] { cmbProcsIndstN_Click(); });
    connect(txtnMuncp, &ui::TextBox::KeyPress, this, [this](int& k) { txtnMuncp_KeyPress(k); });
    connect(txtnSeqnc, &ui::TextBox::KeyPress, this, [this](int& k) { txtnSeqnc_KeyPress(k); });
    connect(txtnMuncp, &ui::TextBox::Change, this, [this] { txtnMuncp_Change(); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancl, &ui::CommandButton::Click, this, [this] { cmdCancl_Click(); });
    connect(cmdfechr, &ui::CommandButton::Click, this, [this] { cmdfechr_Click(); });

    ui::FocusGuard& guard = ui::FocusGuard::instance();
    // The callbacks go in the order validation, focus loss, focus gain; an empty one means the
    // field has no such handler.
    guard.registerField(txtCNAEbusca, {}, {}, [this] { txtCNAEbusca_GotFocus(); });
    guard.registerField(cmbCNAEbusca, {}, [this] { cmbCNAEbusca_LostFocus(); });
    for (int i = 0; i < 5; ++i)
        guard.registerField(optobjto[i], {}, [this, i] { optobjto_LostFocus(i); });
    // The focus-loss handlers of these controls only run the change check.
    for (QWidget* w : QList<QWidget*>{chknovoestbl, optEdifcExistS, optEdifcExistN, chkamplc, optProcsIndstS,
                                      optProcsIndstN, cmbProcsIndstN, chkequpm, chkrefrmmodfc, optMEEPPS,
                                      optMEEPPN, optAltrcS, optAltrcN})
        guard.registerField(w, {}, [this] { fAlterou(); });
    // A Validate handler as the guard runs it: true lets the focus go.
    const auto validacao = [this](void (frmObjtv::*validate)(bool&)) {
        return [this, validate] {
            // Starts as false because the validators return without touching it for a locked or
            // blank box, and such a box must let the focus go.
            bool cancel = false;
            (this->*validate)(cancel);
            return !cancel;
        };
    };
    guard.registerField(txtnMuncp, validacao(&frmObjtv::txtnMuncp_Validate),
                        [this] { txtnMuncp_LostFocus(); });
    guard.registerField(txtnSeqnc, validacao(&frmObjtv::txtnSeqnc_Validate),
                        [this] { txtnSeqnc_LostFocus(); });
}

vtq::Value frmObjtv::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    // Makes the change check reachable by name, in any letter case; other names go on to the base
    // form.
    if (procedure.compare(QLatin1String("fAlterou"), Qt::CaseInsensitive) == 0) {
        fAlterou();
        return {};
    }
    return ui::Form::invoke(procedure, args);
}

// ---------------------------------------------------------------- loading

void frmObjtv::Form_Load() {
    // The order of the steps matters. The activity comes first, then the situation list, because
    // the stored situation is shown in that list, then the stored request, then the forced renewal
    // with its disabled controls. The snapshot for the change check comes after all of these.
    Trap trap;
    trap([&] { centreChild(400); });
    trap([&] { mSpreviconcm.clear(); });
    trap([&] { Definir_Ajuda(this, QStringLiteral("Manual.chm::/00_solicitacao.HTM")); });

    // The stored activity.
    dao::Recordset rs;
    QString sufixo;
    vtq::Value cibge;
    QString descricao;
    trap([&] {
        gSql = QStringLiteral("SELECT CIBGE, DATIVD from EMPRS where NMUNCP=? and NSEQNC=?");
        rs = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
    });
    trap([&] {
        // Emptied before the row is read, so that a memorial without a stored activity does not
        // inherit the code of the one opened before. An empty gCcnae also skips the dictionary
        // query below.
        gCcnae = vtq::Value(QString());
        sufixo.clear();
        mCnaeWInicial = vtq::Value(QString());
        mCnaeWAtual = vtq::Value(QString());
    });
    trap([&] {
        if (rs.isOpen() && !rs.EOF_()) {
            cibge = rs.Fields(QStringLiteral("CIBGE"));
            descricao = rt::Trim(rs.Fields(QStringLiteral("DATIVD")).toString());
            const QString codigo = Codigo_Atividade(cibge);
            // The code is cut by position: 0000123004 gives the activity 0000123 and the suffix
            // 004, which the query below compares as the numbers 123 and 4.
            gCcnae = vtq::Value(rt::Left(codigo, 7));
            sufixo = rt::Right(codigo, 3);
        }
        rs.Close();
    });
    dao::Recordset cnae;
    bool temAtividade = false;
    trap([&] {
        if (gCcnae.toString().isEmpty()) return;
        gSql = QStringLiteral("select * from cnae WHERE NNIVEL=4 AND CCNAE=? AND NSEQNC=?");
        cnae = gBanco->OpenRecordset(
            gSql, {vtq::Value(gCcnae.toString().toLongLong()), vtq::Value(sufixo.toLongLong())});
        // Stays false when there is no code to look up or the dictionary has no such row; the next
        // test tells these two cases apart by gCcnae.
        temAtividade = !cnae.EOF_();
    });
    // A stored code the sample dictionary lacks is the agency's (a memorial imported): kept as
    // stored, under its stored description; one no table holds is no activity.
    const caixas::Caixa* atividade = caixas::Da_Coluna(QStringLiteral("EMPRS"), QStringLiteral("CIBGE"));
    const bool atividadeDaAgencia = !temAtividade && !gCcnae.toString().isEmpty() && atividade &&
                                    !caixas::Conferir_Guardado(*atividade, cibge, {});
    if (temAtividade || atividadeDaAgencia) {
        // The name comes from the dictionary if the code is there, otherwise from the stored
        // description, and from a fixed text if that is blank.
        const QString nome = temAtividade ? cnae.Fields(QStringLiteral("DCNAE")).toString()
                             : descricao.isEmpty() ? QStringLiteral("Não Cadastrado")
                                                   : descricao;
        trap([&] { txtCNAEbusca->setText(nome); });
        trap([&] {
            // Both lists need their row before the selection below, because cmbCNAEbusca_Click
            // reads the code from lstCNAEbusca at the index chosen in the combo.
            cmbCNAEbusca->AddItem(nome);
            lstCNAEbusca->AddItem(temAtividade
                                      ? Codigo_Atividade(cnae.Fields(QStringLiteral("CCNAE")).toLongLong(),
                                                         cnae.Fields(QStringLiteral("NSEQNC")).toLongLong())
                                      : Codigo_Atividade(cibge));
        });
        // Runs the activity selection while the window is still invisible.
        trap([&] { cmbCNAEbusca->setListIndex(0); });
        // Form_Activate takes a visible combo as the sign that an activity was loaded, and changes
        // the hint accordingly.
        trap([&] { cmbCNAEbusca->setVisible(true); });
    }
    trap([&] { cnae.Close(); });

    // The company situations offered after "Não".
    trap([&] {
        gSql = QStringLiteral("select * from SITCAEMPRS where ") + Condicao_Situacoes_Oferecidas() +
               QStringLiteral(" order by DSITCA COLLATE PTBR");
        dao::Recordset sit = gBanco->OpenRecordset(gSql);
        while (!sit.EOF_()) {
            cmbProcsIndstN->AddItem(sit.Fields(QStringLiteral("DSITCA")).toString());
            // NewIndex is the row just added, so the code is tied to its text whatever the sort
            // order. codigoSituacao reads it back from there.
            cmbProcsIndstN->setItemData(cmbProcsIndstN->NewIndex(),
                                        sit.Fields(QStringLiteral("NSITCA")).toLongLong());
            sit.MoveNext();
        }
        sit.Close();
    });

    // Becomes true only if a request row is found below. Cancelar uses it to choose between the
    // questionnaire and frmVTQ.
    trap([&] { mExisteQuest = false; });

    // The stored request.
    dao::Recordset q;
    trap([&] {
        // Without an open memorial no query is made, so q stays closed and the isOpen test below
        // skips the whole block.
        if (gNmuncp == 0) return;
        gSql = QStringLiteral("SELECT * FROM EMPRSQUEST WHERE NMUNCP=? AND NSEQNC=?");
        q = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
    });
    if (q.isOpen() && !q.EOF_()) {
        trap([&] {
            mExisteQuest = true;
            // A stored request can be carried on without saving again, so the close button becomes
            // Continuar, while OK and Cancelar wait for the change check to find a difference.
            cmdfechr->setCaption(kContinuar);
            cmdfechr->setEnabled(true);
            cmdOk->setEnabled(false);
            cmdCancl->setEnabled(false);
        });
        trap([&] {
            // The object is restored before the purposes because optobjto_Click clears them when
            // the renewal is chosen. A Null or unknown object selects nothing here.
            const vtq::Value objeto = q.Fields(QStringLiteral("DOBJTO"));
            for (int i = 0; i < 5; ++i) {
                if (!objeto.isEmptyOrNull() && optobjto[i]->Tag() == objeto.toString()) {
                    optobjto[i]->setValue(true);
                    break;
                }
            }
        });
        trap([&] {
            // Each purpose column stores its own code instead of a plain 1: NESTBLNOVO 1,
            // NEDIFCEXIST 2, NAMPLC 3, NREFRMMODFC 4 and NEQUPMNOVO 5. The first two both mean a
            // new establishment and differ in the building: 1 is one to construct, 2 an existing
            // one. linhaDaJanela writes the same codes.
            if (numero(q.Fields(QStringLiteral("NESTBLNOVO"))) == 1) {
                chknovoestbl->setValue(ui::vbChecked);
                optEdifcExistN->setValue(true);
            }
        });
        trap([&] {
            if (numero(q.Fields(QStringLiteral("NEDIFCEXIST"))) == 2) {
                chknovoestbl->setValue(ui::vbChecked);
                optEdifcExistS->setValue(true);
            }
        });
        trap([&] {
            if (numero(q.Fields(QStringLiteral("NAMPLC"))) == 3) {
                chkamplc->setValue(ui::vbChecked);
                // A situation of 0 stands for Sim, because answering Sim clears the situation
                // combo and codigoSituacao then gives 0. A positive code is a situation chosen
                // after Não.
                if (numero(q.Fields(QStringLiteral("NSITCA"))) == 0)
                    optProcsIndstS->setValue(true);
                else
                    optProcsIndstN->setValue(true);
            }
        });
        trap([&] {
            if (numero(q.Fields(QStringLiteral("NREFRMMODFC"))) == 4) chkrefrmmodfc->setValue(ui::vbChecked);
        });
        trap([&] {
            if (numero(q.Fields(QStringLiteral("NEQUPMNOVO"))) == 5) chkequpm->setValue(ui::vbChecked);
        });
        trap([&] {
            txtnMuncp->setText(QString::number(gNmuncp));
            txtnSeqnc->setText(rt::Right(QStringLiteral("00000") + rt::Str(vtq::Value(gNseqnc)), 6));
            for (ui::TextBox* caixa : {txtnMuncp, txtnSeqnc}) {
                // The number is the key of the stored rows, so it cannot be edited once a request
                // exists. The locked state is also read elsewhere: the validators skip a locked
                // box, and chknovoestbl_Click does not empty it.
                caixa->setLocked(true);
                caixa->setFocusPolicy(Qt::ClickFocus); // out of the tab order
                caixa->setEnabled(false);
            }
            // 100 / 0 is the provisional slot of a memorial without a number, the same pair
            // cmdOk_Click falls back to, so the boxes are shown blank and not as a real number.
            if (gNseqnc == 0 && gNmuncp == 100) {
                txtnMuncp->setText(QString());
                txtnSeqnc->setText(QString());
            }
        });
        trap([&] {
            if (sim(q.Fields(QStringLiteral("SMICROEPP"))))
                optMEEPPS->setValue(true);
            else
                optMEEPPN->setValue(true);
            if (sim(q.Fields(QStringLiteral("SENDRCALTRD"))))
                optAltrcS->setValue(true);
            else
                optAltrcN->setValue(true);
        });
        trap([&] {
            gSql = QStringLiteral("select CCLASFKESTRO, DSITCA from EMPRSINVNT E, SITCAEMPRS S "
                                  "where E.NMUNCP=? AND E.NSEQNC=? and S.NSITCA=CCLASFKESTRO");
            dao::Recordset inv =
                gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
            if (!inv.EOF_()) {
                const vtq::Value codigo = inv.Fields(QStringLiteral("CCLASFKESTRO"));
                // A positive code in the inventory row selects Não and its situation, whatever
                // NSITCA gave above; Null or 0 leaves that choice alone.
                if (!codigo.isEmptyOrNull() && codigo.toDouble() > 0) {
                    optProcsIndstN->setValue(true);
                    Mostrar_Guardado(cmbProcsIndstN, inv.Fields(QStringLiteral("DSITCA")).toString(),
                                     qint64(codigo.toDouble()));
                }
            }
            inv.Close();
        });
    }
    trap([&] { q.Close(); });

    // Every memorial is a renewal of the operating licence.
    trap([&] { optobjto[4]->setValue(true); });
    // Besides blocking the user, the disabled frame is a signal: cmbCNAEbusca_Click reads it and
    // then no longer enables object options when another activity is picked. This must therefore
    // come after the activity selection made earlier in this method.
    trap([&] {
        for (int i = 0; i < 4; ++i)
            optobjto[i]->setEnabled(false);
        frameobjto->setEnabled(false);
        for (ui::CheckBox* c : {chknovoestbl, chkamplc, chkequpm, chkrefrmmodfc})
            c->setEnabled(false);
    });
    // Taken after the forced renewal and the disabled controls; taken earlier, those changes would
    // look like edits by the user and OK would be offered at once.
    trap([&] { mValoresIniciais = Valores(); });
    trap([&] {
        if (mExisteQuest) request::Guardar_Solicitacao_Lida(this);
    });
    // Its GotFocus, which selects the hint, runs after the Activate that writes it.
    trap([&] { txtCNAEbusca->setFocus(); });
}

void frmObjtv::Form_Activate() {
    // As the window opens only: coming back to the front later, the search box keeps what the user
    // typed there and the activity stays the stored one until a save.
    if (!beforeFirstActivate()) return;
    // With an activity loaded, the hint about changing it replaces the name that Form_Load put in
    // the search box. The name itself stays in the combo and goes to gDcnae.
    if (ui::Visible(cmbCNAEbusca)) {
        txtCNAEbusca->setText(kDicaAlterar);
        gDcnae = vtq::Value(cmbCNAEbusca->Text());
    }
}

// Turns the tracked controls into one text, so that two states can be compared with a single test.
// The snapshot and the later check both come from here, so the field order is free, but a new
// control must be added here to count as a change.
QString frmObjtv::Valores() const {
    // One field per tracked value, kept apart so that two texts cannot run into each other.
    const QChar sep(0x1F);
    QStringList v;
    v << cmbCNAEbusca->Text();
    for (int i = 0; i < 5; ++i)
        v << flag(optobjto[i]->Value());
    v << flag(ui::Enabled(framefinld));
    for (ui::CheckBox* c : {chknovoestbl, chkamplc, chkequpm, chkrefrmmodfc})
        v << QString::number(c->Value());
    v << flag(optEdifcExistS->Value()) << flag(optProcsIndstS->Value());
    v << cmbProcsIndstN->Text();
    v << flag(txtnMuncp->Locked()) << txtnMuncp->Text() << txtnSeqnc->Text();
    v << flag(optMEEPPS->Value()) << flag(optAltrcS->Value());
    return v.join(sep);
}

// ---------------------------------------------------------------- change tracking

void frmObjtv::fAlterou() {
    Trap trap;
    // Contents are compared instead of a flag being set, so putting a value back as it was makes
    // the window count as unchanged again.
    trap([&] { mValoresAtuais = Valores(); });
    trap([&] { habilitarBotoes(mValoresIniciais != mValoresAtuais, cmdOk, cmdCancl, cmdfechr); });
}

// ---------------------------------------------------------------- activity

void frmObjtv::txtCNAEbusca_GotFocus() {
    // The whole text is selected, so the first key typed replaces the hint or the previous search.
    txtCNAEbusca->setSelStart(0);
    txtCNAEbusca->setSelLength(txtCNAEbusca->Text().size());
}

void frmObjtv::txtCNAEbusca_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

void frmObjtv::cmbCNAEbusca_LostFocus() {
    fAlterou();
}

void frmObjtv::cmdBusca_Click() {
    Trap trap;
    trap([&] {
        // The combo must be visible before it can take the focus. Both lists are emptied together,
        // which also removes the selected activity until the user picks one from the new results.
        cmbCNAEbusca->setVisible(true);
        cmbCNAEbusca->Clear();
        lstCNAEbusca->Clear();
        cmbCNAEbusca->setFocus();
    });
    if (trap.stopped() || txtCNAEbusca->Text() == kDicaSemBusca) return;
    trap([&] {
        // The typed text is searched as text: no character of it acts as a wildcard.
        gSql = QStringLiteral("Select * from CNAE where NNIVEL=4 and instr(UCASE(DCNAE), UCASE(?)) > 0 "
                              "ORDER BY DCNAE COLLATE PTBR, CCNAE, NSEQNC");
        dao::Recordset rs =
            gBanco->OpenRecordset(gSql, {vtq::Value(txtCNAEbusca->Text())}, dao::dbOpenForwardOnly);
        cmbCNAEbusca->Clear();
        lstCNAEbusca->Clear();
        while (!rs.EOF_()) {
            // The name and the code are added in the same pass, which keeps the two lists in step.
            cmbCNAEbusca->AddItem(rs.Fields(QStringLiteral("DCNAE")).toString());
            lstCNAEbusca->AddItem(Codigo_Atividade(rs.Fields(QStringLiteral("CCNAE")).toLongLong(),
                                                   rs.Fields(QStringLiteral("NSEQNC")).toLongLong()));
            rs.MoveNext();
        }
        rs.Close();
    });
    trap([&] {
        if (cmbCNAEbusca->ListCount() > 0) {
            cmbCNAEbusca->showPopup();
        } else {
            ui::MsgBox(QStringLiteral("Não há atividade para esta busca"), ui::vbExclamation, kTitulo);
            // The focus had already moved to the combo; sending it back also selects the text
            // through txtCNAEbusca_GotFocus, ready for another word.
            txtCNAEbusca->setFocus();
        }
    });
}

void frmObjtv::cmbCNAEbusca_Click() {
    Trap trap;
    // Selects the same row in the code list, so that lstCNAEbusca->Text() gives the code of the
    // activity. Saving and the declared checks read the activity from there, not from the combo.
    trap([&] { lstCNAEbusca->setListIndex(cmbCNAEbusca->ListIndex()); });
    trap([&] { txtCNAEbusca->setText(cmbCNAEbusca->Text()); });
    // -1 means that no activity is selected. The code list has followed to -1 by then, and there
    // is no code to look up.
    if (trap.stopped() || cmbCNAEbusca->ListIndex() == -1) return;
    dao::Recordset rs;
    trap([&] {
        const QString codigo = lstCNAEbusca->Text();
        gSql = QStringLiteral("SELECT SPREVICONCM, W FROM CNAE where NNIVEL=4 and CCNAE=? and NSEQNC=?");
        rs = gBanco->OpenRecordset(gSql, {vtq::Value(rt::Left(codigo, 7).toLongLong()),
                                          vtq::Value(rt::Right(codigo, 3).toLongLong())});
    });
    // An activity the dictionary lacks (the agency's, kept as stored) restricts no object and
    // weighs nothing.
    bool listada = false;
    trap([&] { listada = !rs.EOF_(); });
    // A column is read only if the query found a row; otherwise Null goes through the same path,
    // giving no restriction and an empty weight.
    const auto campo = [&](const char* nome) {
        return listada ? rs.Fields(QLatin1String(nome)) : vtq::Value::null();
    };
    trap([&] {
        // While Form_Load runs, the frame is still enabled and the options are opened or closed to
        // suit the activity. Afterwards the frame is disabled, and picking another activity may
        // close options but opens none.
        const bool objetoAberto = ui::Enabled(frameobjto);
        // SPREVICONCM decides which licences may be asked for. If it is set, LP and LI on their
        // own are closed and the joint LP/LI is the one opened; if not, the joint one is closed.
        // mSpreviconcm keeps the outcome for recuarLicencaConjunta, which must not undo a joint
        // licence the activity itself requires.
        if (sim(campo("SPREVICONCM"))) {
            optobjto[0]->setValue(false);
            optobjto[0]->setEnabled(false);
            if (objetoAberto) optobjto[1]->setEnabled(true);
            optobjto[2]->setValue(false);
            optobjto[2]->setEnabled(false);
            mSpreviconcm = QStringLiteral("S");
        } else {
            if (objetoAberto) optobjto[0]->setEnabled(true);
            optobjto[1]->setValue(false);
            optobjto[1]->setEnabled(false);
            if (objetoAberto) optobjto[2]->setEnabled(true);
            mSpreviconcm.clear();
        }
    });
    trap([&] {
        const vtq::Value w = peso(campo("W"));
        // An invisible window means that Form_Load is selecting the stored activity, so its weight
        // is both the initial and the current one. A later choice by the user changes only the
        // current one: OK publishes that, while Cancelar and Continuar put the initial one back.
        if (!Visible()) {
            mCnaeWInicial = w;
            mCnaeWAtual = mCnaeWInicial;
        } else {
            mCnaeWAtual = w;
        }
    });
    trap([&] { rs.Close(); });
}

// ---------------------------------------------------------------- object, purposes and situation

void frmObjtv::mostrarQuestaoSeSoAmpliacao() {
    // The question about the main activity is shown only if the expansion is the sole purpose
    // ticked. In other cases nothing is hidden here; the callers do that themselves.
    const bool soAmpliacao = chkamplc->Value() == ui::vbChecked && chknovoestbl->Value() == ui::vbUnchecked &&
                             chkequpm->Value() == ui::vbUnchecked &&
                             chkrefrmmodfc->Value() == ui::vbUnchecked;
    if (!soAmpliacao) return;
    lblProcsIndst->setVisible(true);
    optProcsIndstS->setVisible(true);
    optProcsIndstN->setVisible(true);
    cmbProcsIndstN->setVisible(optProcsIndstN->Value());
}

void frmObjtv::excluirFinalidade(ui::CheckBox* outra, ui::CheckBox* marcadaAgora) {
    // Needs both boxes ticked, so unticking a box leaves the others alone. The box that loses its
    // tick excludes nothing in return, because its own handler then finds it unticked.
    if (marcada(outra) && marcada(marcadaAgora)) outra->setValue(ui::vbUnchecked);
}

void frmObjtv::excluirAmpliacao(ui::CheckBox* marcadaAgora) {
    // Hides the question about the expansion and removes its tick. The answers themselves are
    // cleared in chkamplc_Click, which does so on either of its branches once the box is unticked.
    if (!marcada(chkamplc) || !marcada(marcadaAgora)) return;
    lblProcsIndst->setVisible(false);
    optProcsIndstS->setVisible(false);
    optProcsIndstN->setVisible(false);
    cmbProcsIndstN->setVisible(false);
    chkamplc->setValue(ui::vbUnchecked);
}

void frmObjtv::recuarLicencaConjunta() {
    // Undoes what cmbProcsIndstN_Click did: LP and LI are opened again and LP is selected. It does
    // nothing if the activity requires the joint licence, or if that licence is not selected.
    // Options 0 and 2 are enabled before 0 is chosen, so the selection never rests on a closed
    // option.
    if (!mSpreviconcm.isEmpty() || !optobjto[1]->Value()) return;
    optobjto[1]->setValue(false);
    optobjto[1]->setEnabled(false);
    optobjto[0]->setEnabled(true);
    optobjto[2]->setEnabled(true);
    optobjto[0]->setValue(true);
}

void frmObjtv::optobjto_Click(int index) {
    Trap trap;
    // A renewal has no purposes: building, answers, situation and the four boxes are cleared
    // before their frame is closed, so no old choice is stored behind a disabled frame. The
    // question about a changed name or address opens for the renewal only and starts at Não.
    if (index == 4) {
        trap([&] { chknovoestbl->setValue(ui::vbUnchecked); });
        trap([&] {
            optEdifcExistS->setValue(false);
            optEdifcExistN->setValue(false);
        });
        trap([&] {
            optProcsIndstS->setValue(false);
            optProcsIndstN->setValue(false);
        });
        trap([&] { cmbProcsIndstN->setListIndex(-1); });
        trap([&] { chkamplc->setValue(ui::vbUnchecked); });
        trap([&] { chkequpm->setValue(ui::vbUnchecked); });
        trap([&] { chkrefrmmodfc->setValue(ui::vbUnchecked); });
        trap([&] { framefinld->setEnabled(false); });
        trap([&] { optAltrcN->setValue(true); });
        trap([&] { frameAltrc->setEnabled(true); });
    } else {
        // For the other objects it is the reverse: the purposes open and the question about the
        // changed name or address closes.
        trap([&] { framefinld->setEnabled(true); });
        trap([&] { frameAltrc->setEnabled(false); });
    }
}

void frmObjtv::optobjto_LostFocus(int) {
    fAlterou();
}

void frmObjtv::chknovoestbl_Click() {
    Trap trap;
    trap([&] {
        const bool novo = chknovoestbl->Value() == ui::vbChecked;
        // The two building options belong to a new establishment only, so they appear with its
        // tick and lose their values without it. Otherwise an old answer would still be saved as
        // NESTBLNOVO or NEDIFCEXIST.
        lblEdifcExist->setVisible(novo);
        optEdifcExistS->setVisible(novo);
        optEdifcExistN->setVisible(novo);
        if (!novo) {
            optEdifcExistS->setValue(false);
            optEdifcExistN->setValue(false);
        }
    });
    // A new establishment stands alone, so the other three purposes give way. The question about
    // the expansion is considered only after these exclusions, when the final set of ticks is
    // known.
    trap([&] { excluirAmpliacao(chknovoestbl); });
    trap([&] { excluirFinalidade(chkequpm, chknovoestbl); });
    trap([&] { excluirFinalidade(chkrefrmmodfc, chknovoestbl); });
    trap([&] { mostrarQuestaoSeSoAmpliacao(); });
    trap([&] {
        // A new establishment takes no typed number: the boxes are closed and emptied, and the
        // request then goes to the provisional slot. A locked number belongs to a stored request
        // and keeps its text.
        if (chknovoestbl->Value() == ui::vbChecked) {
            framecadst->setEnabled(false);
            txtnMuncp->setEnabled(false);
            txtnSeqnc->setEnabled(false);
            if (!txtnMuncp->Locked()) {
                txtnMuncp->setText(QString());
                txtnSeqnc->setText(QString());
            }
        } else {
            framecadst->setEnabled(true);
            txtnMuncp->setEnabled(true);
            txtnSeqnc->setEnabled(true);
        }
    });
}

void frmObjtv::chkamplc_Click() {
    Trap trap;
    trap([&] {
        // The joint licence may have come from a situation chosen for the expansion, so removing
        // the expansion takes it back to LP.
        if (chkamplc->Value() == ui::vbUnchecked) recuarLicencaConjunta();
    });
    if (trap.stopped()) return;
    // The question applies to an expansion alone, so with another purpose in play it is hidden and
    // its answers are cleared. New establishment and reform are then unticked, but new equipment
    // is not: expansion and equipment may stand together, for example codes 3 and 5 in one
    // request.
    if ((marcada(chknovoestbl) && marcada(chkamplc)) || marcada(chkequpm) || marcada(chkrefrmmodfc)) {
        trap([&] {
            lblProcsIndst->setVisible(false);
            optProcsIndstS->setVisible(false);
            optProcsIndstS->setValue(false);
            optProcsIndstN->setVisible(false);
            optProcsIndstN->setValue(false);
            cmbProcsIndstN->setVisible(false);
            cmbProcsIndstN->setListIndex(-1);
        });
        trap([&] { excluirFinalidade(chknovoestbl, chkamplc); });
        trap([&] { excluirFinalidade(chkrefrmmodfc, chkamplc); });
    } else {
        trap([&] {
            const bool amplc = marcada(chkamplc);
            lblProcsIndst->setVisible(amplc);
            optProcsIndstS->setVisible(amplc);
            optProcsIndstN->setVisible(amplc);
            if (!amplc) {
                optProcsIndstS->setValue(false);
                optProcsIndstN->setValue(false);
            }
        });
        trap([&] {
            // The situation list accompanies the answer Não only. Without that answer it is hidden
            // and cleared, so that no situation code remains to be saved.
            if (optProcsIndstN->Value()) {
                cmbProcsIndstN->setVisible(true);
                optProcsIndstN->setVisible(true);
            } else {
                cmbProcsIndstN->setVisible(false);
                cmbProcsIndstN->setListIndex(-1);
            }
        });
    }
}

void frmObjtv::chkequpm_Click() {
    Trap trap;
    // Equipment excludes reform and new establishment but not the expansion, matching the pair
    // that chkamplc_Click allows.
    trap([&] { excluirFinalidade(chkrefrmmodfc, chkequpm); });
    trap([&] { excluirFinalidade(chknovoestbl, chkequpm); });
    trap([&] { mostrarQuestaoSeSoAmpliacao(); });
}

void frmObjtv::chkrefrmmodfc_Click() {
    Trap trap;
    // A reform excludes the other three purposes, as a new establishment does.
    trap([&] { excluirAmpliacao(chkrefrmmodfc); });
    trap([&] { excluirFinalidade(chknovoestbl, chkrefrmmodfc); });
    trap([&] { excluirFinalidade(chkequpm, chkrefrmmodfc); });
    trap([&] { mostrarQuestaoSeSoAmpliacao(); });
}

void frmObjtv::optProcsIndstS_Click() {
    Trap trap;
    trap([&] { cmbProcsIndstN->setVisible(false); });
    // With nothing selected codigoSituacao gives 0, which is how the answer Sim is stored and
    // recognised on loading.
    trap([&] { cmbProcsIndstN->setListIndex(-1); });
    // A joint licence set by a situation under Não no longer applies once the answer is Sim.
    trap([&] { recuarLicencaConjunta(); });
}

void frmObjtv::optProcsIndstN_Click() {
    Trap trap;
    trap([&] { cmbProcsIndstN->setVisible(true); });
}

void frmObjtv::cmbProcsIndstN_Click() {
    // Clearing the list is not a choice, so it must not switch the object to the joint licence.
    if (cmbProcsIndstN->ListIndex() == -1) return;
    Trap trap;
    // Choosing a situation turns a request for LP or LI into the joint LP/LI. Option 1 is enabled
    // before it is selected, and the two single licences close only afterwards. With another
    // object selected, the selection stays and only the availability changes.
    // recuarLicencaConjunta is the way back.
    if (optobjto[0]->Value() || optobjto[2]->Value()) {
        trap([&] { optobjto[1]->setEnabled(true); });
        trap([&] { optobjto[1]->setValue(true); });
        trap([&] {
            optobjto[0]->setEnabled(false);
            optobjto[2]->setEnabled(false);
        });
    } else {
        trap([&] {
            optobjto[0]->setEnabled(false);
            optobjto[2]->setEnabled(false);
            optobjto[1]->setEnabled(true);
        });
    }
}

// ---------------------------------------------------------------- registration number

void frmObjtv::txtnMuncp_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        So_Numeros(KeyAscii);
        if (KeyAscii == 13) KeyAscii = 0; // only digits and Backspace
    });
}

void frmObjtv::txtnSeqnc_KeyPress(int& KeyAscii) {
    txtnMuncp_KeyPress(KeyAscii);
}

void frmObjtv::txtnMuncp_Change() {
    // Checks as soon as the third digit is in, so that the focus can move on without Tab. The
    // cancel value is dropped because no focus change is pending here.
    if (txtnMuncp->Text().size() == 3) {
        bool cancel = false;
        txtnMuncp_Validate(cancel);
    }
}

void frmObjtv::txtnMuncp_Validate(bool& Cancel) {
    Trap trap;
    trap([&] {
        // A blank box is accepted, since a memorial may be saved without a number; a locked one
        // holds the stored key and is not checked again.
        if (txtnMuncp->Locked() || rt::Trim(txtnMuncp->Text()).isEmpty()) return;
        if (const auto recusa = caixas::Conferir_Ao_Sair(caixaMunicipio(), txtnMuncp->Text())) {
            mostrar(*recusa);
            // Cancel reaches only the focus guard. The call from txtnMuncp_Change discards it, so
            // the focus is also set here.
            txtnMuncp->setFocus();
            Cancel = true;
            return;
        }
        Cancel = false;
        // The focus moves on only for a number other than the open one. Form_Load writes the
        // stored number before locking the box: with gNmuncp 123 the text 123 matches, and the
        // sequence box does not take the focus.
        if (Numero_Digitado(txtnMuncp->Text()) != gNmuncp) txtnSeqnc->setFocus();
    });
}

void frmObjtv::txtnSeqnc_Validate(bool& Cancel) {
    Trap trap;
    trap([&] {
        if (txtnSeqnc->Locked() || rt::Trim(txtnSeqnc->Text()).isEmpty()) return;
        // Padded before the check, so the declaration sees the six-digit form: 42 becomes
        // 00000042, whose last six characters are 000042. A number that is already complete comes
        // out unchanged.
        txtnSeqnc->setText(rt::Right(QStringLiteral("000000") + txtnSeqnc->Text(), 6));
        if (const auto recusa = caixas::Conferir_Ao_Sair(caixaSequencia(), txtnSeqnc->Text())) {
            mostrar(*recusa);
            txtnSeqnc->setFocus();
            Cancel = true;
        }
    });
}

void frmObjtv::txtnMuncp_LostFocus() {
    fAlterou();
}

void frmObjtv::txtnSeqnc_LostFocus() {
    fAlterou();
}

// ---------------------------------------------------------------- OK

bool frmObjtv::recusar(const QString& mensagem, QWidget* foco, QWidget* alternativo) {
    // Wraps a plain text as a notice with the exclamation icon and this window's own title instead
    // of the program's.
    return recusar({mensagem, ui::vbExclamation, false}, foco, alternativo);
}

bool frmObjtv::recusar(const caixas::Aviso& aviso, QWidget* foco, QWidget* alternativo) {
    mostrar(aviso);
    // A field that cannot take the focus (hidden, disabled) passes it to the control where the
    // user can act on the message, or leaves it where it is.
    const auto podeFocar = [this](QWidget* w) { return w && w->isVisibleTo(this) && w->isEnabledTo(this); };
    // A null pointer is allowed for either control: podeFocar rejects it, and the focus moves to
    // the alternative or stays. The result is false on every path, so a check can show its refusal
    // and fail in one return.
    if (podeFocar(foco))
        foco->setFocus();
    else if (podeFocar(alternativo))
        alternativo->setFocus();
    return false;
}

QString frmObjtv::tagObjeto() const {
    // Gives the tag of the first selected option, or an empty text if none is selected, which lets
    // the declared rule see a missing object.
    for (ui::OptionButton* o : optobjto)
        if (o->Value()) return o->Tag();
    return QString();
}

qint32 frmObjtv::codigoSituacao() const {
    const int i = cmbProcsIndstN->ListIndex();
    // 0 means that no situation is chosen; otherwise it is the NSITCA that Form_Load attached to
    // the row.
    return i == -1 ? 0 : qint32(cmbProcsIndstN->ItemData(i));
}

// The answer of a pair of options as the declarations read it: "S", "N" or none.
QString frmObjtv::resposta(const ui::OptionButton* sim, const ui::OptionButton* nao) {
    // The empty result keeps an unanswered question apart from an answered Não, which a single
    // true or false could not do.
    return sim->Value() ? QStringLiteral("S") : nao->Value() ? QStringLiteral("N") : QString();
}

// The text of the control a declaration (core/caixas_solicitacao.cpp) names, as its rule reads it.
QString frmObjtv::textoDeclarado(const caixas::Caixa& c) const {
    const QLatin1String nome(c.controle);
    // Index -1 must read as empty, so that a search without a choice counts as no activity.
    if (nome == QLatin1String("lstCNAEbusca"))
        return lstCNAEbusca->ListIndex() == -1 ? QString() : lstCNAEbusca->Text();
    if (nome == QLatin1String("optobjto")) return tagObjeto();
    if (nome == QLatin1String("chknovoestbl")) {
        // One declaration speaks for the four purpose boxes under the name of the first. Its text
        // is S as soon as one of them is ticked, and empty if none is, so a rule can demand at
        // least one purpose.
        const bool alguma = marcada(chknovoestbl) || marcada(chkamplc) || marcada(chkequpm) || marcada(chkrefrmmodfc);
        return alguma ? QStringLiteral("S") : QString();
    }
    // A pair of options is declared under the name of its S button, and the text covers both
    // answers.
    if (nome == QLatin1String("optEdifcExistS")) return resposta(optEdifcExistS, optEdifcExistN);
    if (nome == QLatin1String("optProcsIndstS")) return resposta(optProcsIndstS, optProcsIndstN);
    if (nome == QLatin1String("cmbProcsIndstN")) return cmbProcsIndstN->Text();
    if (nome == QLatin1String("optMEEPPS")) return resposta(optMEEPPS, optMEEPPN);
    if (nome == QLatin1String("optAltrcS")) return resposta(optAltrcS, optAltrcN);
    // The remaining names are searched among the text boxes by object name, so the names given in
    // criarControles must match the declarations. A name not found reads as empty text.
    if (auto* t = findChild<ui::TextBox*>(QString(nome))) return t->Text();
    return QString();
}

// The row the window is about to store, as the declarations' rules read it.
caixas::Campo frmObjtv::linhaDaJanela() const {
    // The returned function holds a pointer to the window and reads the controls each time it is
    // asked for a column. It gives their state at that moment, not at its creation, and must not
    // outlive the window.
    return [this](const char* coluna) -> vtq::Value {
        const auto e = [coluna](const char* nome) { return qstricmp(coluna, nome) == 0; };
        if (e(regras_cadastro::kLinhaDaSolicitacao)) return vtq::Value(true);
        if (e(regras_cadastro::kNovoEstabelecimento)) return vtq::Value(marcada(chknovoestbl));
        if (e(regras_cadastro::kAmpliacaoDaAtividadeFim)) return resposta(optProcsIndstS, optProcsIndstN);
        if (e("DOBJTO")) return tagObjeto();
        // The purposes appear with the codes Form_Load reads back, and 0 if they do not apply.
        // Expansion together with equipment, for example, gives NAMPLC 3, NEQUPMNOVO 5 and 0 in
        // the other three.
        if (e("NAMPLC")) return vtq::Value(marcada(chkamplc) ? 3 : 0);
        if (e("NESTBLNOVO")) return vtq::Value(optEdifcExistN->Value() ? 1 : 0);
        if (e("NEDIFCEXIST")) return vtq::Value(optEdifcExistS->Value() ? 2 : 0);
        if (e("NREFRMMODFC")) return vtq::Value(marcada(chkrefrmmodfc) ? 4 : 0);
        if (e("NEQUPMNOVO")) return vtq::Value(marcada(chkequpm) ? 5 : 0);
        if (e("NSITCA")) return vtq::Value(int(codigoSituacao()));
        // A column this window does not supply gives an empty value.
        return vtq::Value();
    };
}

// Where a refusal puts the focus: the box it names, or for a control that cannot take it (the
// activity's hidden code list, an option disabled) the one where the user acts on the message.
QWidget* frmObjtv::focoDe(const caixas::Caixa& c) const {
    const QLatin1String nome(c.controle);
    if (nome == QLatin1String("lstCNAEbusca"))
        return ui::Visible(cmbCNAEbusca) ? static_cast<QWidget*>(cmbCNAEbusca) : txtCNAEbusca;
    if (nome == QLatin1String("optobjto")) return ui::Enabled(optobjto[0]) ? optobjto[0] : optobjto[1];
    // May be null if no control has that name; recusar accepts this and uses the alternative
    // control.
    return findChild<QWidget*>(QString(nome));
}

bool frmObjtv::Consistir_Dados() {
    // The window's declarations, in the order of its boxes: the first that refuses the row the
    // window is about to store says so and takes the focus.
    static const QList<const caixas::Caixa*> declaradas = [] {
        QList<const caixas::Caixa*> l;
        // The list is built once and keeps addresses, so the declarations must live as long as the
        // program. They are picked by window title, which must stay equal to the title set in the
        // constructor.
        for (const caixas::Caixa& c : caixas::Caixas_Solicitacao())
            if (qstrcmp(c.janela, "Motivo da Solicitação") == 0) l << &c;
        return l;
    }();
    if (const auto recusa = caixas::Primeira_Recusa(
            declaradas, [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linhaDaJanela()))
        return recusar({recusa->mensagem, recusa->icone, recusa->tituloDoPrograma}, focoDe(*recusa->caixa),
                       txtCNAEbusca);

    // The number is the memorial's key: a new memorial takes no number another one holds.
    const std::optional<qint64> municipio = Numero_Digitado(txtnMuncp->Text());
    const std::optional<qint64> sequencia = Numero_Digitado(txtnSeqnc->Text());
    // Checked only for a new memorial with a complete number. Sequence 0 is left out because it
    // belongs to the provisional slot, which cmdOk_Click handles itself.
    if (municipio && sequencia && *sequencia != 0 && gModoMemorial.toString() == QLatin1String("Incluir")) {
        gSql = QStringLiteral("SELECT * FROM EMPRSINVNT where nmuncp = ? and NSEQNC = ?");
        dao::Recordset rs =
            gBanco->OpenRecordset(gSql, {vtq::Value(*municipio), vtq::Value(double(*sequencia))});
        // The result is kept in a variable so that the recordset is closed on both paths before
        // the method returns.
        const bool existe = !rs.EOF_();
        if (existe) recusar(kJaCadastrada, txtnSeqnc);
        rs.Close();
        if (existe) return false;
    }
    return true;
}

request::Solicitacao frmObjtv::solicitacao(qint32 nmuncp, double nseqnc) const {
    // The key comes from the caller instead of the boxes, because a memorial in the provisional
    // slot has blank boxes and must be saved under the key in the globals.
    request::Solicitacao s;
    s.nmuncp = nmuncp;
    s.nseqnc = nseqnc;
    s.objeto = tagObjeto();
    s.situacao = codigoSituacao();
    s.atividade = lstCNAEbusca->Text();
    s.dativd = cmbCNAEbusca->Text();
    s.edifcConstruir = optEdifcExistN->Value();
    s.edifcExistente = optEdifcExistS->Value();
    s.ampliacao = chkamplc->Value() == ui::vbChecked;
    s.reforma = chkrefrmmodfc->Value() == ui::vbChecked;
    s.equipamentos = chkequpm->Value() == ui::vbChecked;
    s.microEpp = optMEEPPS->Value();
    s.alteracaoEndereco = optAltrcS->Value();
    return s;
}

void frmObjtv::cmdOk_Click() {
    Trap trap;
    bool valido = false;
    // valido stays false if the check itself ends in an error, so nothing is stored without a
    // completed check.
    trap([&] { valido = Consistir_Dados(); });
    if (!valido) return;

    // The key of the request: the typed number, or the provisional slot 100 / 0.
    const std::optional<qint64> municipio = Numero_Digitado(txtnMuncp->Text());
    const std::optional<qint64> sequencia = Numero_Digitado(txtnSeqnc->Text());
    // Both parts are needed to count as a typed number. 123 and 000042 give the key 123 / 42; two
    // blank boxes give 100 / 0 and leave this false, which selects another path below.
    const bool numeroDigitado = municipio.has_value() && sequencia.has_value();
    const qint32 m = qint32(municipio.value_or(100));
    const double s = double(sequencia.value_or(0));

    bool existe = false;
    trap([&] {
        gSql = QStringLiteral("SELECT * FROM EMPRSQUEST WHERE NMUNCP=? and NSEQNC=?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(m)), vtq::Value(s)});
        existe = !rs.EOF_();
        rs.Close();
    });
    // After a failed query existe is still false, which would be taken for a new request and lead
    // to an insert.
    if (trap.stopped()) return;

    bool gravado = false;
    if (!existe) {
        // A new request: the memorial's three rows, all of them or none.
        trap([&] {
            // True if the open memorial is being changed under its own key but has no request row
            // yet. Incluir_Solicitacao is told, since the key then belongs to this memorial and
            // not to a new one.
            const bool mesmoMemorial =
                gModoMemorial.toString() == QLatin1String("Alterar") && m == gNmuncp && s == gNseqnc;
            gravado = Incluir_Solicitacao(solicitacao(m, s), mesmoMemorial);
            if (gravado) {
                // The globals take the new key only once the insert has succeeded; after a refusal
                // they still point to the memorial that was open.
                gNmuncp = m;
                gNseqnc = s;
            }
        });
    } else if (numeroDigitado) {
        // The typed key already has a request. If it is the open memorial's key, the request is
        // updated. If another memorial is open, this would be a change of number and is refused.
        // With gNmuncp 0 nothing is open, which is the case of the last branch.
        if (m == gNmuncp && s == gNseqnc) {
            trap([&] { gravado = Alterar_Solicitacao(solicitacao(m, s)); });
        } else if (gNmuncp != 0) {
            ui::MsgBox(QStringLiteral("Tentativa de alteração de código de cadastro da empresa"),
                       ui::vbExclamation, kTitulo);
            return;
        } else {
            // A new memorial under a number whose request is stored already: that request is
            // left as it is and the typed values stay on screen.
            recusar(kJaCadastrada, txtnSeqnc);
            return;
        }
    } else if (gNmuncp > 0) {
        // No number was typed, but a memorial is open, so its request is updated under its own
        // key. With the provisional memorial open, for example, the boxes are blank and 100 / 0 is
        // saved again.
        trap([&] { gravado = Alterar_Solicitacao(solicitacao(gNmuncp, gNseqnc)); });
    } else {
        // A new memorial without a number while the single provisional slot holds another one.
        ui::MsgBox(
            QStringLiteral("Já existe um memorial sem o Nº do Cadastro na KESTRO aguardando o cadastro da "
                           "empresa. Conclua o cadastro desse memorial antes de incluir outro sem número."),
            ui::vbExclamation, kTitulo);
        return;
    }
    if (!gravado) return; // the central handler has told why; the window keeps the user's values

    trap([&] {
        if (numeroDigitado) {
            gNmuncp = m;
            gNseqnc = s;
        }
    });
    trap([&] {
        // The later windows get their data through these globals, so they are filled only after a
        // successful save. The activity code is cut to its first seven digits, as in Form_Load,
        // and the weight is that of the activity now selected.
        gDcnae = vtq::Value(cmbCNAEbusca->Text());
        gCcnae = vtq::Value(rt::Left(lstCNAEbusca->Text(), 7));
        gSmicroepp = vtq::Value(optMEEPPS->Value());
        gCnaeW = mCnaeWAtual;
        gDobjto = vtq::Value(tagObjeto());
    });
    seguir(trap);
}

// ---------------------------------------------------------------- Cancelar and the close button

void frmObjtv::cmdCancl_Click() {
    Trap trap;
    // Nothing was saved, so the weight goes back to that of the stored activity even if another
    // one was picked on screen.
    trap([&] { gCnaeW = mCnaeWInicial; });
    // Copied to a local before Unload, so that the choice of the next window does not depend on a
    // member of a window already unloaded.
    const bool questionario = mExisteQuest;
    trap([&] { Unload(); });
    trap([&] { mostrar(questionario ? QStringLiteral("frmQuest") : QStringLiteral("frmVTQ")); });
}

void frmObjtv::cmdfechr_Click() {
    Trap trap;
    // Under the caption Fechar there is no request to carry on, so the window simply returns to
    // frmVTQ. The rest of the method serves Continuar, which goes on with the stored request
    // without saving.
    if (cmdfechr->Caption() == kFechar) {
        trap([&] { Unload(); });
        trap([&] { mostrar(QStringLiteral("frmVTQ")); });
        return;
    }
    trap([&] {
        const std::optional<qint64> municipio = Numero_Digitado(txtnMuncp->Text());
        const std::optional<qint64> sequencia = Numero_Digitado(txtnSeqnc->Text());
        // For the provisional memorial the boxes are blank, so the globals keep the 100 / 0 they
        // already hold.
        if (municipio && sequencia) {
            gNmuncp = qint32(*municipio);
            gNseqnc = double(*sequencia);
        }
    });
    trap([&] { gDcnae = vtq::Value(cmbCNAEbusca->Text()); });
    trap([&] { gCnaeW = mCnaeWInicial; });
    trap([&] { gSmicroepp = vtq::Value(optMEEPPS->Value()); });
    trap([&] {
        // The object is read from the stored row and not from the options, because Form_Load has
        // set those to renewal whatever the row holds.
        gSql = QStringLiteral("SELECT DOBJTO FROM EMPRSQUEST where NMUNCP=? AND NSEQNC=?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
        gDobjto = rs.Fields(QStringLiteral("DOBJTO"));
        rs.Close();
    });
    seguir(trap);
}

void frmObjtv::seguir(Trap& trap) {
    // The road of the request as stored (the window leaves only once its values are saved or
    // unchanged): the short road goes to the registration, the other through the questionnaire.
    bool curta = false;
    // The caller's trap is used, so its state carries over from the earlier steps. If the road
    // cannot be determined, curta stays false and the questionnaire is shown. Both callers fill
    // the key and the other globals before coming here.
    trap([&] { curta = Estrada_Curta(Estrada_Atual()); });
    if (curta) {
        // Exibir_Cadastro has already masked the CNPJ box: the window is only shown.
        trap([&] { Exibir_Cadastro(); });
        trap([&] { janelaCadastro()->Show(); });
    } else {
        trap([&] { mostrar(QStringLiteral("frmQuest")); });
    }
    // Here the next window is shown before this one is unloaded, the reverse of the order in
    // cmdCancl_Click.
    trap([&] { Unload(); });
}
