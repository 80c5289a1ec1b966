/*
 * Lets the user add or alter one row of AGUATRATM, as gModo says: "IT" inserts, "AT" alters.
 * Form_Load fills the pick list for an insert, and the first Form_Activate takes a snapshot of the
 * entry. The field handlers then compare the boxes with that snapshot to set the state of the
 * buttons. OK checks the entry and writes it through Gravar_Memorial, then either clears the
 * window for another row or leaves it. The discharge numbers come from the header boxes in
 * despejo, which must hold them before the first activation and when OK is pressed.
 */
#include "water/frminvttrat.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/pesquisa.h"
#include "core/proprios.h"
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
const caixas::Caixa& caixaMarca() {
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUATRATM"), QStringLiteral("SREPTCTRATM"));
    return *c;
}
const caixas::Caixa& caixaDescricao() {
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUATRATM"), QStringLiteral("DTRATM"));
    return *c;
}
} // namespace

frminvttrat::frminvttrat() : ui::Form(QStringLiteral("frminvttrat"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Fontes de Poluição da Água  -  Efluentes Líquidos (Tratamentos)"));
    resize(ui::twipsToPx(11900), ui::twipsToPx(7000));

    Criar_Cabecalho_Memorial(this, fraCbclh, txtVTQ, txtRazaoSocil, txtAinfrm);
    despejo = Criar_Cabecalho_Despejo(this, 120, 540);

    rotulo(this, QStringLiteral("Tratamento"), 120, 1860, 1200);
    rotulo(this, QStringLiteral("Código"), 120, 2085, 600);
    rotulo(this, QStringLiteral("SEQ"), 780, 2085, 400);
    rotulo(this, QStringLiteral("R"), 1260, 2085, 300);
    rotulo(this, QStringLiteral("Descrição"), 1620, 2085, 1000);
    pnlCod = painel(this, "pnlCod", 120, 2310, 600);
    txtNTRATM = caixa(pnlCod, "txtNTRATM", 0, 0, 600, 300);
    txtNTRATM->setMaxLength(3);
    // Active from the start so that an insert can type the sequence; Form_Activate disables this
    // panel for an alter.
    pnlntratm = painel(this, "pnlntratm", 780, 2310, 420, /*ativo=*/true);
    TXTNSEQNCTRATM = caixa(pnlntratm, "TXTNSEQNCTRATM", 0, 0, 420, 300);
    TXTNSEQNCTRATM->setMaxLength(2);
    TXTNSEQNCTRATM->setAlignment(Qt::AlignCenter);
    // Placed on the form itself and not inside pnlntratm, so the mark stays editable when that
    // panel is disabled.
    TXTSREPTCTRATM = caixa(this, "TXTSREPTCTRATM", 1260, 2310, 300, 300);
    TXTSREPTCTRATM->setMaxLength(1);
    TXTSREPTCTRATM->setAlignment(Qt::AlignCenter);
    Panel3D1 = painel(this, "Panel3D1", 1620, 2310, 6000);
    txtDTRATM = caixa(Panel3D1, "txtDTRATM", 0, 0, 6000, 300);
    txtDTRATM->setMaxLength(60);

    pnlTrat = new ui::PictureBox(this, QStringLiteral("pnlTrat"));
    place(pnlTrat, 120, 2760, 7500, 3600);
    rotulo(pnlTrat, QStringLiteral("( Digite os caracteres iniciais ou selecione com duplo clique )"), 60, 30,
           7300);
    txtTrat = caixa(pnlTrat, "txtTrat", 60, 285, 7300, 300);
    txtTrat->setMaxLength(60); // as long as the longest name it can look up
    lstTrat = new ui::ListBox(pnlTrat, QStringLiteral("lstTrat"));
    place(lstTrat, 60, 615, 7300, 2900);
    lstTrat->setMouseTracking(true);

    cmdCadastrar = new ui::CommandButton(this, QStringLiteral("cmdCadastrar"),
                                         QStringLiteral("Ca&dastrar Unidade de Tratamento"));
    place(cmdCadastrar, 7800, 2760, 3000, 375);
    Criar_Botoes(this, 6250, fraBotoes, cmdOk, cmdCancl, cmdfechr);
    // Nothing has changed yet, so OK and Cancel wait for Verificar_Alteracoes to find a
    // difference.
    cmdOk->setEnabled(false);
    cmdCancl->setEnabled(false);

    // Each call puts its second control right after its first, so the calls must stay in this
    // order to form one chain.
    setTabOrder(lstTrat, txtNTRATM);
    setTabOrder(txtNTRATM, txtDTRATM);
    setTabOrder(txtDTRATM, TXTNSEQNCTRATM);
    setTabOrder(TXTNSEQNCTRATM, TXTSREPTCTRATM);
    setTabOrder(TXTSREPTCTRATM, cmdOk);
    setTabOrder(cmdOk, cmdCancl);
    setTabOrder(cmdCancl, cmdfechr);

    connect(txtTrat, &ui::TextBox::Change, this, [this] { txtTrat_Change(); });
    connect(txtTrat, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtTrat_KeyDown(k, s); });
    connect(txtTrat, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(lstTrat, &ui::ListBox::DblClick, this, [this] { lstTrat_DblClick(); });
    // Enter (13) and Space (32) choose the row just as a double click does.
    connect(lstTrat, &ui::ListBox::KeyPress, this, [this](int& k) {
        if (k == 13 || k == 32) lstTrat_DblClick();
    });
    // Shows the text of the row under the pointer, taking 201.67 units of y as one row and adding
    // the first visible row. With y = 450 and TopIndex 10, 2.23 + 10 is cut to row 12.
    connect(lstTrat, &ui::ListBox::MouseMove, this,
            [this](int, int, int, int y) { lstTrat->setToolTip(lstTrat->List(int(y / 201.67) + lstTrat->TopIndex())); });
    connect(txtDTRATM, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(TXTNSEQNCTRATM, &ui::TextBox::KeyPress, this, [](int& k) { So_Numeros(k); });
    connect(TXTNSEQNCTRATM, &ui::TextBox::Change, this, [this] { TXTNSEQNCTRATM_Change(); });
    auto& guarda = ui::FocusGuard::instance();
    guarda.registerField(
        txtDTRATM, [this] { return txtDTRATM_Validate(); }, [this] { Verificar_Alteracoes(); });
    guarda.registerField(TXTNSEQNCTRATM, {}, [this] { Verificar_Alteracoes(); });
    // No third argument here, because this check calls Verificar_Alteracoes itself once the mark
    // is accepted.
    guarda.registerField(TXTSREPTCTRATM, [this] { return TXTSREPTCTRATM_LostFocus(); });
    connect(cmdCadastrar, &ui::CommandButton::Click, this, [this] { cmdCadastrar_Click(); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancl, &ui::CommandButton::Click, this, [this] { cmdCancl_Click(); });
    connect(cmdfechr, &ui::CommandButton::Click, this, [this] { cmdfechr_Click(); });
}

void frminvttrat::Form_Load() {
    Trap trap;
    trap([&] {
        centreChild(400);
        Mostrar_Cabecalho_Memorial(txtVTQ, txtRazaoSocil, txtAinfrm);
    });
    // An alter needs no pick list, as its treatment is fixed and Form_Activate hides pnlTrat.
    if (gModo != QLatin1String("IT")) return;
    trap([&] {
        // Joins the catalogue with the own codes already used in AGUATRATM. UNION drops a repeated
        // pair of code and name, but one own code stored under two names gives two rows.
        mSql = QStringLiteral("SELECT NTRATM, DTRATM FROM DICNRTRATM "
                              "UNION SELECT NTRATM, DTRATM FROM AGUATRATM WHERE ") +
               proprios::kTratamentos.sql(QStringLiteral("NTRATM"));
        lstTrat->AddItems(Ler_Uniao(mSql));
        if (lstTrat->ListCount() > 0) lstTrat->setListIndex(0);
    });
}

// Worked out from the code box at each call, so the answer follows a newly picked or newly
// assigned code.
bool frminvttrat::proprio() const {
    return proprios::kTratamentos.contem(Numero_Inicial(txtNTRATM->Text()));
}

// Joins the editable boxes into one string for comparison: code 5, sequence 2 and mark R give
// "52R". The description counts only when an own treatment is altered, the one case in which an
// alter stores it.
QString frminvttrat::Valores() const {
    QString v = txtNTRATM->Text() + TXTNSEQNCTRATM->Text() + TXTSREPTCTRATM->Text();
    if (gModo != QLatin1String("IT") && proprio()) v += txtDTRATM->Text();
    return v;
}

void frminvttrat::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    trap([&] {
        // Later edits are measured against this snapshot, so the boxes must already hold the row
        // being altered.
        mValoresIniciais = Valores();
        mValoresAtuais.clear();
        gNovoItem = 0;
    });
    trap([&] {
        if (gModo == QLatin1String("IT")) {
            cmdCadastrar->setVisible(true);
            focar(txtTrat);
        } else if (gModo == QLatin1String("AT")) {
            cmdCadastrar->setVisible(false);
            pnlTrat->setVisible(false);
            // The sequence is part of the WHERE of the UPDATE in cmdOk_Click; if it could be
            // edited, the alter would look for a different row.
            pnlntratm->setEnabled(false);
            focar(TXTSREPTCTRATM);
        }
    });
    // What the save writes from the boxes, as the file holds it now.
    trap([&] {
        // An insert has no stored row to remember. The two columns listed last are the ones the
        // UPDATE in cmdOk_Click can set.
        if (gModo != QLatin1String("AT")) return;
        Guardar_Linha_Lida(this, QStringLiteral("AGUATRATM"),
                           {{QStringLiteral("NPROCS"), Value(qint64(Numero_Inicial(despejo.txtnprocs->Text())))},
                            {QStringLiteral("NPROCSIDENT"), Value(qint64(Numero_Inicial(despejo.txtnprocsident->Text())))},
                            {QStringLiteral("NTRATM"), Value(qint64(Numero_Inicial(txtNTRATM->Text())))},
                            {QStringLiteral("NSEQNCTRATM"), Value(qint64(Numero_Inicial(TXTNSEQNCTRATM->Text())))}},
                           {QStringLiteral("SREPTCTRATM"), QStringLiteral("DTRATM")});
    });
}

void frminvttrat::txtTrat_Change() {
    Trap trap;
    trap([&] {
        // Clearing the box starts no search, so the reset after a save does not disturb the list's
        // selection through here.
        if (!txtTrat->Text().isEmpty()) Procurar_Lista(txtTrat, lstTrat);
    });
}

void frminvttrat::txtTrat_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyDown) lstTrat->setFocus();
}

void frminvttrat::lstTrat_DblClick() {
    Trap trap;
    trap([&] { Tomar_Da_Lista(lstTrat, Panel3D1, txtDTRATM, txtNTRATM); });
    // The code box has no change handler of its own, so the comparison is run here after the boxes
    // are filled.
    trap([&] { Verificar_Alteracoes(); });
    trap([&] { focar(TXTNSEQNCTRATM); });
}

void frminvttrat::cmdCadastrar_Click() {
    Trap trap;
    trap([&] {
        const std::optional<int> codigo = Pedir_Codigo_Proprio(
            QStringLiteral("Cadastrar Unidade de Tratamento?"), txtTrat, QStringLiteral("AGUATRATM"),
            QStringLiteral("NTRATM"),
            QStringLiteral("Superou o número de Unidade de Tratamento disponíveis para cadastro."));
        // Without a code the entry stays as it was.
        if (!codigo) return;
        txtNTRATM->setText(QString::number(*codigo));
        // Panel and box must both be enabled before the focus moves, since a Qt child of a
        // disabled parent cannot take it.
        Panel3D1->setEnabled(true);
        txtDTRATM->setEnabled(true);
        // Removes the name left by an earlier pick, which would otherwise be stored under the new
        // code.
        txtDTRATM->setText(QString());
        focar(txtDTRATM);
        gNovoItem = -1;
    });
}

void frminvttrat::TXTNSEQNCTRATM_Change() {
    // Two digits fill the box and move on: "07" jumps to the mark, "7" stays. The focus test keeps
    // text set by code from pulling the focus away.
    if (TXTNSEQNCTRATM->Text().size() == TXTNSEQNCTRATM->MaxLength() && TXTNSEQNCTRATM->hasFocus())
        focar(TXTSREPTCTRATM);
}

bool frminvttrat::TXTSREPTCTRATM_LostFocus() {
    const QString t = TXTSREPTCTRATM->Text().toUpper();
    // Capitals are written back before the comparison, so typing "r" over a stored "R" counts as
    // no change. The box is set only when the text differs.
    if (t != TXTSREPTCTRATM->Text()) TXTSREPTCTRATM->setText(t);
    if (const auto m = caixas::Conferir(caixaMarca(), t)) {
        erro(*m);
        return false;
    }
    Verificar_Alteracoes();
    return true;
}

bool frminvttrat::txtDTRATM_Validate() {
    // Only an own treatment's description is typed and stored; an empty one is told by "OK".
    if (!proprio() || !txtDTRATM->isEnabled() || Texto_Em_Branco(txtDTRATM->Text())) return true;
    if (const auto m = caixas::Conferir(caixaDescricao(), txtDTRATM->Text())) {
        erro(*m);
        return false;
    }
    return true;
}

void frminvttrat::Verificar_Alteracoes() {
    Trap trap;
    trap([&] {
        // Compares with the snapshot and not with the previous state, so typing the original
        // values back counts as unchanged again.
        mValoresAtuais = Valores();
        habilitarBotoes(mValoresAtuais != mValoresIniciais, cmdOk, cmdCancl, cmdfechr);
    });
}

// Leaves the discharge header alone, so the next insert goes to the same discharge.
void frminvttrat::Limpar_Entrada() {
    for (ui::TextBox* t : {txtNTRATM, TXTNSEQNCTRATM, txtDTRATM, TXTSREPTCTRATM, txtTrat})
        t->setText(QString());
}

void frminvttrat::cmdOk_Click() {
    Trap trap;
    const bool incluir = gModo == QLatin1String("IT");
    // Any other mode writes nothing.
    if (!incluir && gModo != QLatin1String("AT")) return;
    // The message comes first, so the box at fault receives the focus after it is closed.
    const auto recusar = [](const QString& m, QWidget* foco) {
        erro(m);
        focar(foco);
    };
    // The mark is stored "R" or Null.
    const QString marcaTexto = TXTSREPTCTRATM->Text().trimmed().toUpper();
    const Value marca = marcaTexto.isEmpty() ? Value::null() : Value(marcaTexto);
    // The order matches the four placeholders of "onde"; the INSERT below picks the same values by
    // index.
    const dao::Params chaveDespejo{Value(qint64(gNmuncp)), Value(gNseqnc),
                                   Value(qint64(Numero_Inicial(despejo.txtnprocs->Text()))),
                                   Value(qint64(Numero_Inicial(despejo.txtnprocsident->Text())))};
    const Value ntratm(qint64(Numero_Inicial(txtNTRATM->Text())));
    const Value seq(qint64(Numero_Inicial(TXTNSEQNCTRATM->Text())));
    const QString onde = QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ?");

    // The window's declarations (core/caixas_agua.cpp), in the order of its boxes, for the include
    // and the alter alike: the first that refuses the row about to be stored says so, and its box
    // takes the focus.
    const auto declaracaoRecusada = [&] {
        // The first callback gives the text of each declared box, found by its object name, or an
        // empty text if there is no such box. The second gives the value of another column and
        // answers only for NTRATM, with an empty Value for the rest.
        const std::optional<caixas::Recusada> r = caixas::Primeira_Recusa(
            caixas::Da_Tabela(QStringLiteral("AGUATRATM")),
            [this](const caixas::Caixa& c) {
                const auto* t = findChild<ui::TextBox*>(QLatin1String(c.controle));
                // The mark as it is stored: in capitals.
                return !t ? QString() : t == TXTSREPTCTRATM ? t->Text().toUpper() : t->Text();
            },
            [this](const char* coluna) -> Value {
                if (qstricmp(coluna, "NTRATM") == 0) return Value(qint64(Numero_Inicial(txtNTRATM->Text())));
                return Value();
            });
        if (r) recusar(r->mensagem, findChild<QWidget*>(QLatin1String(r->caixa->controle)));
        return r.has_value();
    };
    if (incluir) {
        // A "return" inside the trap leaves only the lambda, so this flag carries the result out.
        // It turns true only after every check has passed.
        bool ok = false;
        trap([&] {
            // The focus goes to the search box because the code is filled in from the list or by
            // cmdCadastrar.
            if (txtNTRATM->Text().isEmpty())
                return recusar(QStringLiteral("Preenchimento obrigatório do código do tratamento"), txtTrat);
            if (declaracaoRecusada()) return;
            // Counts the rows of this discharge that hold the value in the given column. The
            // column name is joined into the SQL and must stay a literal; the values are bound.
            const auto existe = [&](const QString& coluna, const Value& v) {
                dao::Recordset rs = gBanco->OpenRecordset(
                    QStringLiteral("SELECT count(*) AS Nreg FROM AGUATRATM") + onde + QStringLiteral(" AND ") + coluna +
                        QStringLiteral(" = ?"),
                    chaveDespejo + dao::Params{v}, dao::dbOpenSnapshot);
                return rs.Fields(0).toLongLong() != 0;
            };
            // Code and sequence are tested separately: if the discharge has code 12 at sequence 1,
            // both code 12 at sequence 2 and code 15 at sequence 1 are refused.
            if (existe(QStringLiteral("NTRATM"), ntratm))
                return recusar(QStringLiteral("Tipo de tratamento já informado para o despejo"), txtTrat);
            if (existe(QStringLiteral("NSEQNCTRATM"), seq))
                return recusar(QStringLiteral("Seqüência de tratamento já informada"), TXTNSEQNCTRATM);
            ok = true;
        });
        if (!ok) return;
        // Copied now because Limpar_Entrada empties the box before the window is left; gUltNtratm
        // receives it below.
        const QString codigo = txtNTRATM->Text();
        const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
            mSql = QStringLiteral("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, DTRATM, "
                                  "NSEQNCTRATM, SREPTCTRATM) VALUES (?,?,?,?,?,?,?,?,?)");
            // The values follow the column list, with AINFRM between the two halves of the key. A
            // catalogue treatment stores Null as its description.
            Executar(mSql, {chaveDespejo[0], chaveDespejo[1], Value(gAinfrm), chaveDespejo[2], chaveDespejo[3], ntratm,
                            proprio() ? Texto_Opcional(txtDTRATM->Text()) : Value::null(), seq, marca});
        });
        // A failed save keeps the entry as it was.
        if (!gravado) return;
        gResposta = Value(ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                                     ui::vbYesNo + ui::vbInformation, kTitulo));
        gUltNtratm = codigo;
        trap([&] {
            txtTrat->setText(QString());
            if (lstTrat->ListCount() > 0) lstTrat->setListIndex(0);
            Limpar_Entrada();
            // The cleared entry is the next row's start: nothing is changed yet.
            mValoresIniciais = Valores();
            Verificar_Alteracoes();
        });
        // "No" leaves the window; otherwise it stays open in insert mode with the search box
        // ready.
        if (gResposta.toLongLong() == ui::vbNo) {
            cmdfechr_Click();
            return;
        }
        focar(txtTrat);
        return;
    }

    // Alter: the row is found by its discharge, code and sequence.
    bool recusada = true;
    trap([&] { recusada = declaracaoRecusada(); });
    if (recusada) return;
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        // The same proprio() test adds both the DTRATM placeholder and its parameter, and the two
        // must stay in step. An own treatment binds eight values: mark, description, four
        // discharge keys, code and sequence; a catalogue one binds seven.
        mSql = QStringLiteral("UPDATE AGUATRATM SET SREPTCTRATM = ?") +
               (proprio() ? QStringLiteral(", DTRATM = ?") : QString()) + onde +
               QStringLiteral(" AND NTRATM = ? AND NSEQNCTRATM = ?");
        dao::Params p{marca};
        if (proprio()) p << Texto_Opcional(txtDTRATM->Text());
        Executar_Exigido(mSql, p + chaveDespejo + dao::Params{ntratm, seq});
    });
    // The window stays open with the entry when the save fails.
    if (!gravado) return;
    Avisar_Alteracao();
    cmdfechr_Click();
}

// Nothing is written before OK, so leaving the window is enough to drop the changes.
void frminvttrat::cmdCancl_Click() {
    cmdfechr_Click();
}

// Cancel, a finished alter and a "No" after an insert all leave through here.
void frminvttrat::cmdfechr_Click() {
    Voltar_Ao_Navegador(this);
}
