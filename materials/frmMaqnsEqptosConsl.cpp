/*
 * Lists the machines and equipment of one memorial in a grid, and leads to adding, altering or
 * deleting them. Loading runs one query for the memorial held in gNmuncp, gNseqnc and gAinfrm; the
 * other handlers then read grid cells by column position, so query, headings and handlers must
 * keep the same column order. The entry window is told what to do through gModo, which is set
 * before that window is first touched. The selected row outlives the window in gLinhaMaqna, while
 * gUltCfonte and gUltNfonteident, when both are filled, name a machine to select instead.
 */
#include "materials/frmMaqnsEqptosConsl.h"

#include "core/errors.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "core/referencias.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "materials/comum.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

using namespace materiais;

namespace {

// The entry window is both shown and fetched by this name, so including and altering reach the
// same form.
const QString kEntrada = QStringLiteral("frmMaqnsEqptos");

// Every machine of the memorial: a dictionary machine (proprios::kMaquinas) with the dictionary's
// description, else its own stored one; an own machine with its stored one. A unit only where its
// code is above 0. A code or unit its dictionary lacks (an imported memorial's) reads kNaoCadastrado.
const QString kLista = QStringLiteral(
    "SELECT M.CFONTE AS campo1, M.NFONTEIDENT AS campo2, "
    "CASE WHEN ") + proprios::kMaquinas.sql(QStringLiteral("M.CFONTE")) + QStringLiteral(" THEN M.DFONTE "
    "ELSE COALESCE(D.DFONTE, NULLIF(TRIM(M.DFONTE), ''), 'Não Cadastrado') END AS campo3, "
    "M.QFONTE AS campo4, M.QPOTNC AS campo5, "
    "CASE WHEN M.CUNIDDMEDDA > 0 THEN COALESCE(U.CSIGLAUNIDDMEDDA, 'Não Cadastrado') ELSE '' END AS campo6, "
    "M.QCAPCD AS campo7, "
    "CASE WHEN M.CUNIDDMEDDA1 > 0 THEN COALESCE(U1.CSIGLAUNIDDMEDDA, 'Não Cadastrado') ELSE '' END AS campo8, "
    "M.DLOCALRESMD AS campo9 "
    "FROM MAQNAEQUPM M LEFT JOIN DICNRFONTE D ON D.CFONTE = M.CFONTE "
    "LEFT JOIN DICNRUNIDDMEDDA U ON U.CUNIDDMEDDA = M.CUNIDDMEDDA "
    "LEFT JOIN DICNRUNIDDMEDDA U1 ON U1.CUNIDDMEDDA = M.CUNIDDMEDDA1 "
    "WHERE M.NMUNCP=? AND M.NSEQNC=? AND M.AINFRM=? "
    "ORDER BY 3 COLLATE PTBR, 1, 2");

// Compared with the abbreviation the unit dictionary supplies, so it must match that text exactly.
const QString kNA = QStringLiteral("N/A");

} // namespace

frmMaqnsEqptosConsl::frmMaqnsEqptosConsl()
    : ui::Form(QStringLiteral("frmMaqnsEqptosConsl"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Máquinas e Equipamentos"));
    Dimensionar(this, 9930, 6420);

    fraCbclh = Criar_Cabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);
    // The heading boxes only display the memorial: locked against typing and skipped by Tab and
    // mouse focus.
    for (ui::TextBox* t : {txtVTQ, txtRazaoSocil, txtAinfrm}) {
        t->setLocked(true);
        t->setFocusPolicy(Qt::NoFocus);
    }

    fgrMaqnaEqupm = new ui::FlexGrid(this, QStringLiteral("fgrMaqnaEqupm"));
    place(fgrMaqnaEqupm, 120, 720, 9690, 4485);
    Preparar_Grade_Lista(fgrMaqnaEqupm, 9);

    Frame3 = new ui::Frame(this, QStringLiteral("Frame3"), QStringLiteral("Máquinas e Equipamentos"));
    place(Frame3, 120, 5325, 5175, 855);
    Criar_Botoes_Lista(Frame3, cmdIncluir, cmdAlterar, cmdExcluir);
    // Both need a row to act on, so they stay disabled until Form_Activate finds one.
    cmdAlterar->setEnabled(false);
    cmdExcluir->setEnabled(false);

    Frame4 = Criar_Operacao(this, cmdContinuar, cmdVoltar);

    connect(fgrMaqnaEqupm, &ui::FlexGrid::Click, this, [this] { fgrMaqnaEqupm_Click(); });
    connect(fgrMaqnaEqupm, &ui::FlexGrid::DblClick, this, [this] { fgrMaqnaEqupm_DblClick(); });
    connect(fgrMaqnaEqupm, &ui::FlexGrid::KeyPress, this, [this](int& k) { fgrMaqnaEqupm_KeyPress(k); });
    connect(fgrMaqnaEqupm, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { fgrMaqnaEqupm_MouseMove(b, s, x, y); });
    connect(cmdIncluir, &ui::CommandButton::Click, this, [this] { cmdIncluir_Click(); });
    connect(cmdAlterar, &ui::CommandButton::Click, this, [this] { cmdAlterar_Click(); });
    connect(cmdExcluir, &ui::CommandButton::Click, this, [this] { cmdExcluir_Click(); });
    connect(cmdContinuar, &ui::CommandButton::Click, this, [this] { cmdContinuar_Click(); });
    connect(cmdVoltar, &ui::CommandButton::Click, this, [this] { cmdVoltar_Click(); });
    // Focus changes of the grid come through the guard instead of a signal; the lost-focus handler
    // is passed before the got-focus one.
    ui::FocusGuard::instance().registerField(
        fgrMaqnaEqupm, {}, [this] { fgrMaqnaEqupm_LostFocus(); }, [this] { fgrMaqnaEqupm_GotFocus(); });
}

// ---------------------------------------------------------------- loading and activation

void frmMaqnsEqptosConsl::Form_Load() {
    Carregar();
}

// Runs when the window loads and again after a delete, so it must be repeatable. Each stage has
// its own trap call. The unit clean-up comes last because it works on the cells the query has just
// filled.
void frmMaqnsEqptosConsl::Carregar() {
    Trap trap;
    trap([this] {
        Definir_Ajuda(this, QStringLiteral("Manual.chm::/06_maquinas_e_equipamentos.htm"));
        centreChild(400);
    });
    trap([this] { Preencher_Cabecalho(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([this] {
        mSql = kLista;
        // Bound by position to the three placeholders of kLista: NMUNCP, NSEQNC, AINFRM, in that
        // order.
        const vtq::Value n{qint64(gNmuncp)}, s{gNseqnc}, d{gAinfrm};
        fgrMaqnaEqupm->setRedraw(false);
        Carregar_Grade(gBanco, fgrMaqnaEqupm, mSql, 9, {n, s, d});
        fgrMaqnaEqupm->setRedraw(true);
    });
    trap([this] {
        // One width per query column; they add up to 9320, against the 9690 given to the grid in
        // the constructor.
        static const int larguras[9] = {705, 555, 3395, 570, 675, 600, 645, 600, 1575};
        const QString titulos[9] = {
            QStringLiteral("Código"), QStringLiteral("Ident."),  QStringLiteral("Descrição"),
            QStringLiteral("Qtde."),  QStringLiteral("Potênc."), QStringLiteral("Unid."),
            QStringLiteral("Capac."), QStringLiteral("Unid."),   QStringLiteral("Local")};
        for (int c = 0; c < 9; ++c) {
            fgrMaqnaEqupm->setTextMatrix(0, c, titulos[c]);
            fgrMaqnaEqupm->setColWidth(c, larguras[c]);
        }
    });
    trap([this] {
        // A unit that does not apply is not shown beside an empty value.
        for (int r = 1; r < fgrMaqnaEqupm->Rows(); ++r) {
            // Only the displayed text changes, and only when both conditions hold: "N/A" beside an
            // empty power becomes blank, while "N/A" beside a power of 10 stays. Row 0 holds the
            // headings, so the loop starts at 1.
            if (fgrMaqnaEqupm->TextMatrix(r, 5) == kNA && fgrMaqnaEqupm->TextMatrix(r, 4).isEmpty())
                fgrMaqnaEqupm->setTextMatrix(r, 5, QString());
            if (fgrMaqnaEqupm->TextMatrix(r, 7) == kNA && fgrMaqnaEqupm->TextMatrix(r, 6).isEmpty())
                fgrMaqnaEqupm->setTextMatrix(r, 7, QString());
        }
    });
}

// Extends the selection from the current column to the last one, so the whole row is marked. With
// topo the row is also scrolled to the top of the grid, for a row that could be out of view.
void frmMaqnsEqptosConsl::Selecionar(int linha, bool topo) {
    fgrMaqnaEqupm->setRow(linha);
    if (topo) fgrMaqnaEqupm->setTopRow(linha);
    fgrMaqnaEqupm->setColSel(fgrMaqnaEqupm->Cols() - 1);
}

// Restores the user's place in the list. An empty list puts the selection on heading row 0 and
// leaves the buttons as they are. Otherwise a machine named by gUltCfonte and gUltNfonteident
// takes precedence over the remembered row number.
void frmMaqnsEqptosConsl::Form_Activate() {
    Trap trap;
    if (!temLinhas()) {
        trap([this] { Selecionar(0, false); });
        return;
    }
    trap([this] {
        cmdAlterar->setEnabled(true);
        cmdExcluir->setEnabled(true);
    });
    if (!gUltCfonte.isEmpty() && !gUltNfonteident.isEmpty()) {
        trap([this] {
            for (int r = 1; r < fgrMaqnaEqupm->Rows(); ++r) {
                // Code and identifier must both match, since one code may appear with several
                // identifiers. The comparison is on cell text, so "1" and "01" would differ.
                if (fgrMaqnaEqupm->TextMatrix(r, 0) == gUltCfonte &&
                    fgrMaqnaEqupm->TextMatrix(r, 1) == gUltNfonteident) {
                    Selecionar(r, true);
                    break;
                }
            }
        });
        // Cleared even when no row matched, so the request serves one activation and later ones
        // fall back on gLinhaMaqna.
        trap([] {
            gUltCfonte.clear();
            gUltNfonteident.clear();
        });
    } else if (gLinhaMaqna > 1) {
        trap([this] {
            // The list may have shrunk since the row was saved. With 9 machines Rows() is 10,
            // counting the heading, so a saved 12 becomes 9, the last machine.
            if (gLinhaMaqna > fgrMaqnaEqupm->Rows() - 1) gLinhaMaqna = qint16(fgrMaqnaEqupm->Rows() - 1);
            Selecionar(gLinhaMaqna, true);
        });
    }
}

// Saves the current row for Form_Activate to restore. The cancel argument is left untouched, so
// this handler never holds back the closing.
void frmMaqnsEqptosConsl::Form_QueryUnload(int&) {
    Trap trap;
    trap([this] { gLinhaMaqna = qint16(fgrMaqnaEqupm->Row()); });
}

// ---------------------------------------------------------------- the grid

void frmMaqnsEqptosConsl::fgrMaqnaEqupm_Click() {
    // Moves focus to the button that fits the list, so the next key press acts there: alter when
    // there are rows, include when there are none.
    Trap trap;
    trap([this] {
        if (temLinhas())
            cmdAlterar->setFocus();
        else
            cmdIncluir->setFocus();
    });
}

// Shared by double click and Enter: opens the selected machine, or starts a new one when the list
// is empty.
void frmMaqnsEqptosConsl::fgrMaqnaEqupm_DblClick() {
    ui::setMousePointer(ui::vbHourglass);
    if (temLinhas())
        cmdAlterar_Click();
    else
        cmdIncluir_Click();
    ui::setMousePointer(ui::vbDefault);
}

void frmMaqnsEqptosConsl::fgrMaqnaEqupm_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) fgrMaqnaEqupm_DblClick();
}

void frmMaqnsEqptosConsl::fgrMaqnaEqupm_GotFocus() {
    fgrMaqnaEqupm->setFocusRect(ui::flexFocusLight);
}

void frmMaqnsEqptosConsl::fgrMaqnaEqupm_LostFocus() {
    fgrMaqnaEqupm->setFocusRect(ui::flexFocusNone);
}

void frmMaqnsEqptosConsl::fgrMaqnaEqupm_MouseMove(int, int, int, int) {
    static const char* const dicas[9] = {"",
                                         "Identificador",
                                         "",
                                         "Quantidade",
                                         "Potência",
                                         "Unidade de Medida de Potência",
                                         "Capacidade",
                                         "Unidade de Medida de Capacidade",
                                         ""};
    const int c = fgrMaqnaEqupm->MouseCol();
    // The column under the mouse can lie outside the nine, so it is checked before indexing. An
    // empty entry clears the tip left by the previous column. The texts hold accented letters,
    // hence the UTF-8 conversion.
    fgrMaqnaEqupm->setToolTipText(c >= 0 && c < 9 ? QString::fromUtf8(dicas[c]) : QString());
}

// ---------------------------------------------------------------- commands

void frmMaqnsEqptosConsl::cmdIncluir_Click() {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([] { gModo = QStringLiteral("Incluir_MaqnsEqupm"); });
    trap([this] { Unload(); });
    trap([] { Mostrar(kEntrada); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// Loads the entry window without showing it, copies the selected row into its boxes, unloads this
// list and only then shows the other. The cells must be read before the unload; the steps after it
// use only the entry window.
void frmMaqnsEqptosConsl::cmdAlterar_Click() {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([] { gModo = QStringLiteral("Alterar_MaqnsEqupm"); });
    const int r = fgrMaqnaEqupm->Row();
    const auto celula = [this, r](int c) { return fgrMaqnaEqupm->TextMatrix(r, c); };
    // The first touch loads the entry window, which sets itself up by gModo.
    ui::Form* entrada = nullptr;
    trap([&] { entrada = ui::Forms::get(kEntrada); });
    if (trap.stopped() || !entrada) return;
    // Looks a box up by its control name. A missing one raises error 424 inside the running step
    // instead of handing back a null pointer.
    const auto caixa = [entrada](const char* nome) {
        auto* t = entrada->control<ui::TextBox>(QLatin1String(nome));
        if (!t) throw rt::RuntimeError(424, QStringLiteral("Object required: ") + QLatin1String(nome));
        return t;
    };
    trap([&] {
        if (!temLinhas()) return;
        // The grid shows units only as abbreviations, so their numeric codes are read from the
        // table and kept in the Tag of the two unit boxes.
        mSql = QStringLiteral("SELECT CUNIDDMEDDA, CUNIDDMEDDA1 FROM MAQNAEQUPM WHERE NMUNCP=? AND NSEQNC=? "
                              "AND CFONTE=? AND NFONTEIDENT=?");
        dao::Recordset rs = gBanco->OpenRecordset(
            mSql, {qint64(gNmuncp), gNseqnc, rt::Val(rt::Trim(celula(0))), rt::Val(rt::Trim(celula(1)))},
            dao::dbOpenSnapshot);
        if (!rs.EOF_()) {
            caixa("txtcUnidd")->setTag(rs.Fields(QStringLiteral("CUNIDDMEDDA")).toString());
            caixa("txtcUnidd1")->setTag(rs.Fields(QStringLiteral("CUNIDDMEDDA1")).toString());
        }
        rs.Close();
    });
    trap([&] {
        caixa("txtcFonte")->setText(celula(0));
        caixa("txtnFonteIdent")->setText(celula(1));
        caixa("txtdFonte")->setText(celula(2));
        QWidget* quadro = entrada->control<QWidget>(QStringLiteral("FrameIdDescr"));
        // Only an own machine may have its description altered, so focus starts there; for a
        // dictionary machine it starts at the quantity. The frame is switched first, because Qt
        // gives no focus to a box inside a disabled parent.
        const bool proprio = proprios::kMaquinas.contem(rt::Val(celula(0)));
        if (quadro) quadro->setEnabled(proprio);
        (proprio ? caixa("txtdFonte") : caixa("txtqFonte"))->setFocus();
        caixa("txtqFonte")->setText(celula(3));
        caixa("txtqPotncFonte")->setText(celula(4));
        // A unit that does not apply, of no quantity: no unit. Any other is shown, and kept, as stored.
        const auto unidade = [](const QString& u, const QString& quantidade) {
            return u == kNA && quantidade.isEmpty() ? QString() : u;
        };
        // Reads the power box back, so the power must be set before its unit; the capacity pair
        // below follows the same order.
        caixa("txtcUnidd")->setText(unidade(celula(5), caixa("txtqPotncFonte")->Text()));
        caixa("txtqCapcdFonte")->setText(celula(6));
        caixa("txtcUnidd1")->setText(unidade(celula(7), caixa("txtqCapcdFonte")->Text()));
        caixa("txtdLocalResmd")->setText(celula(8));
    });
    trap([this] { Unload(); });
    trap([entrada] { entrada->Show(); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmMaqnsEqptosConsl::cmdExcluir_Click() {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    if (!temLinhas()) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    const int r = fgrMaqnaEqupm->Row();
    // The key is taken before any question is asked, so the check and the delete both work on the
    // same machine.
    const double codigo = rt::Val(rt::Trim(fgrMaqnaEqupm->TextMatrix(r, 0)));
    const double item = rt::Val(rt::Trim(fgrMaqnaEqupm->TextMatrix(r, 1)));
    // A machine another window's row names (an air process's source) is refused before anything
    // is asked; the delete judges it again, in its transaction.
    const referencias::Chave chave{{"AINFRM", gAinfrm}, {"CFONTE", codigo}, {"NFONTEIDENT", item}};
    // Starts as false, so a check that ends without an answer counts as a refusal.
    bool permitida = false;
    trap([&] { permitida = referencias::Exclusao_Permitida(QStringLiteral("MAQNAEQUPM"), chave, kTitulo); });
    if (!permitida) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    // Zero is not vbYes, so a prompt that fails deletes nothing. The second button, No, is the
    // default, which keeps a stray Enter from confirming.
    int resposta = 0;
    trap([&] {
        resposta = ui::MsgBox(QStringLiteral("Confirma a Exclusão?"),
                              ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitulo);
    });
    if (resposta != ui::vbYes) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    // All or nothing, and a delete the database refuses is reported, not called a success.
    const std::optional<QString> excluido = referencias::Excluir_Nomeado(QStringLiteral("MAQNAEQUPM"), chave, kTitulo);
    // Reloaded whatever the outcome, and before the message, so the grid behind it already shows
    // what the table holds.
    trap([this] { Carregar(); });
    if (excluido) trap([&] { ui::MsgBox(*excluido, ui::vbInformation, kTitulo); });
    trap([this] {
        if (!temLinhas()) {
            // Reloading does not touch the buttons, so deleting the last machine has to disable
            // them here.
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
        }
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// Moving on does not ask for any row here, so a memorial without machines can continue.
void frmMaqnsEqptosConsl::cmdContinuar_Click() {
    Fechar_e_Mostrar(this, QStringLiteral("frmResduConsl"));
}

void frmMaqnsEqptosConsl::cmdVoltar_Click() {
    Fechar_e_Mostrar(this, QStringLiteral("frmMateriaPrimaConsl"));
}
