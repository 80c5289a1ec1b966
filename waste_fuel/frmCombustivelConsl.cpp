/*
 * Shows the current memorial's fuels in one grid and the storage forms of the selected fuel in a
 * second one, and starts the inclusion, alteration or deletion of either. The two option buttons
 * decide which grid the three command buttons act on. The selected fuel row feeds the storage
 * query, and the selected storage row fills the globals that an alteration copies into
 * frmCombustivel, with gModo naming the operation. The rows saved when the window closes are
 * selected again at the next load. Both ways out to the neighbouring windows first pass
 * Verificar_Grade.
 */
#include "waste_fuel/frmCombustivelConsl.h"

#include "core/caixas.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "waste_fuel/comum.h"
#include "waste_fuel/frmCombustivel.h"

using namespace wastefuel;

namespace {

// Title of this window's message boxes; avisar replaces it with an empty title for rules that have
// tituloDoPrograma set.
const QString kVTQ = QStringLiteral("VTQ");
// Help pages for the two halves of the window. The chosen option button, and the commands that
// open a storage form, switch between them.
const QString kAjudaCombs = QStringLiteral("Manual.chm::/07_combustiveis.htm");
const QString kAjudaEstcg = QStringLiteral("Manual.chm::/08_combustiveis_estocagem.htm");

// The memorial's fuels by code: a dictionary fuel with the dictionary's description, else its own
// stored one; an own fuel (proprios::kCombustiveis) with its stored one. Every fuel is listed: a code
// or unit its dictionary lacks (an imported memorial's) reads "Não Cadastrado".
const QString kConsultaCombs = QStringLiteral(
    "SELECT COMBS.NCOMBS AS NCOMBS, COMBS.NCOMBSIDENT AS NCOMBSIDENT, "
    "CASE WHEN ") + proprios::kCombustiveis.sql(QStringLiteral("COMBS.NCOMBS")) + QStringLiteral(" THEN COMBS.DCOMBS "
    "ELSE COALESCE(DICNRCOMBS.DCOMBS, NULLIF(TRIM(COMBS.DCOMBS), ''), 'Não Cadastrado') END AS DCOMBS, "
    "COMBS.PTEORENXFR, COMBS.QCOMBS, COALESCE(DICNRUNIDDMEDDA.CSIGLAUNIDDMEDDA, 'Não Cadastrado'), "
    "COMBS.CUNIDDMEDDA "
    "FROM COMBS LEFT JOIN DICNRCOMBS ON DICNRCOMBS.NCOMBS = COMBS.NCOMBS "
    "LEFT JOIN DICNRUNIDDMEDDA ON DICNRUNIDDMEDDA.CUNIDDMEDDA = COMBS.CUNIDDMEDDA "
    "WHERE COMBS.NMUNCP = ? AND COMBS.NSEQNC = ? AND COMBS.AINFRM = ? "
    "ORDER BY COMBS.NCOMBS, COMBS.NCOMBSIDENT");

// The storage forms of one fuel item, every one: a type or unit its dictionary lacks reads
// "Não Cadastrado"; the position is its stored code, shown in its list's words once loaded.
const QString kConsultaEstcg = QStringLiteral(
    "SELECT COMBSESTCG.CESTCG, COMBSESTCG.CESTCGIDENT, COALESCE(DICNRESTCG.DESTCG, 'Não Cadastrado') AS DESTCG, "
    "COMBSESTCG.IPOSCAESTCG, "
    "COMBSESTCG.QCAPCDNOMNL, COALESCE(DICNRUNIDDMEDDA.CSIGLAUNIDDMEDDA, 'Não Cadastrado'), COMBSESTCG.CUNIDDMEDDA "
    "FROM COMBSESTCG LEFT JOIN DICNRESTCG ON COMBSESTCG.CESTCG = DICNRESTCG.CESTCG "
    "LEFT JOIN DICNRUNIDDMEDDA ON COMBSESTCG.CUNIDDMEDDA = DICNRUNIDDMEDDA.CUNIDDMEDDA "
    "WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND COMBSESTCG.NCOMBS = ? AND COMBSESTCG.NCOMBSIDENT = ? "
    "ORDER BY 3 COLLATE PTBR, COMBSESTCG.CESTCGIDENT, COMBSESTCG.CESTCG");

// Writes one heading in row 0, the header row of both grids, and centres it.
void cabecalho(ui::FlexGrid* g, int col, const QString& titulo, int largura) {
    g->setTextMatrix(0, col, titulo);
    g->setFixedAlignment(col, ui::flexAlignCenterCenter);
    // A negative width means "leave the column as it is": layoutCombs passes -1 for "Unid.". An
    // unchanged width is not set again.
    if (largura >= 0 && g->ColWidth(col) != largura) g->setColWidth(col, largura);
}

// The grid's selection row, or its last row when the row given does not exist.
int linhaValida(const ui::FlexGrid* g, int linha) {
    // Rows() counts the header. With 3 fuels it is 4; once the fuel in row 3 is deleted it is 3,
    // so the remembered row 3 becomes row 2. With the header alone the result is 0.
    return linha < g->Rows() ? linha : g->Rows() - 1;
}

} // namespace

// Builds the controls and connects them; no data is read here, that is left to Form_Load.
frmCombustivelConsl::frmCombustivelConsl() : ui::Form(QStringLiteral("frmCombustivelConsl"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Combustível"));
    resize(ui::twipsToPx(11715), ui::twipsToPx(7620));

    fraCbclh = criarCabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);

    fraDescr = new ui::Frame(this, QStringLiteral("fraDescr"), QStringLiteral("Combustível"));
    place(fraDescr, 915, 450, 9915, 3645);
    fgrCombs = new ui::FlexGrid(this, QStringLiteral("fgrCombs"));
    place(fgrCombs, 1050, 720, 9630, 3165);
    Frame2 = new ui::Frame(this, QStringLiteral("Frame2"), QStringLiteral("Formas de Estocagem"));
    place(Frame2, 915, 4095, 9915, 1980);
    fgrCombsEstcg = new ui::FlexGrid(this, QStringLiteral("fgrCombsEstcg"));
    place(fgrCombsEstcg, 1050, 4395, 9630, 1545);
    // Both grids start with the header alone. They are children of the form, not of the frames
    // drawn around them, so they are raised above those frames.
    for (ui::FlexGrid* g : {fgrCombs, fgrCombsEstcg}) {
        g->setFixedCols(0);
        // Seven columns, as in both queries: six to be seen and the unit code in column 6, which
        // the layout methods hide. A change to either SELECT must keep this count and order.
        g->setCols(7);
        g->setRows(1);
        g->raise();
    }

    Frame3 = new ui::Frame(this, QStringLiteral("Frame3"));
    place(Frame3, 100, 6600, 3405, 780);
    optOperacao[0] = new ui::OptionButton(Frame3, QStringLiteral("optOperacao"), QStringLiteral("Combustível"));
    place(optOperacao[0], 100, 0, 1500, 240); // wide enough for the caption in this font
    optOperacao[1] = new ui::OptionButton(Frame3, QStringLiteral("optOperacao"), QStringLiteral("Estocagem"));
    place(optOperacao[1], 1620, 0, 1500, 240);
    for (int i = 0; i < 2; ++i) {
        optOperacao[i]->setIndex(i);
        // The index is passed along, but optOperacao_Click goes by the state of the buttons.
        connect(optOperacao[i], &ui::OptionButton::Click, this, [this, i] { optOperacao_Click(i); });
    }
    cmdIncluir = new ui::CommandButton(Frame3, QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"));
    place(cmdIncluir, 150, 300, 870, 345);
    cmdAlterar = new ui::CommandButton(Frame3, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"));
    place(cmdAlterar, 1260, 300, 870, 345);
    cmdExcluir = new ui::CommandButton(Frame3, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    place(cmdExcluir, 2370, 300, 870, 345);
    Frame4 = criarOperacao(this, QStringLiteral("Frame4"), cmdVoltar, cmdContinuar);
    setTabOrder(cmdContinuar, cmdVoltar);
    setTabOrder(cmdVoltar, optOperacao[0]);

    connect(fgrCombs, &ui::FlexGrid::Click, this, [this] { fgrCombs_Click(); });
    connect(fgrCombsEstcg, &ui::FlexGrid::Click, this, [this] { fgrCombsEstcg_Click(); });
    // While mPreenchendo is above zero a grid is being filled by code, and its cell changes are
    // not the user's. Without this test they could switch the option or run the storage query in
    // the middle of a fill.
    connect(fgrCombs, &ui::FlexGrid::EnterCell, this, [this] {
        if (!mPreenchendo) fgrCombs_EnterCell();
    });
    connect(fgrCombsEstcg, &ui::FlexGrid::EnterCell, this, [this] {
        if (!mPreenchendo) fgrCombsEstcg_EnterCell();
    });
    connect(fgrCombs, &ui::FlexGrid::RowColChange, this, [this] {
        if (!mPreenchendo) fgrCombs_RowColChange();
    });
    connect(fgrCombsEstcg, &ui::FlexGrid::RowColChange, this, [this] {
        if (!mPreenchendo) fgrCombsEstcg_RowColChange();
    });
    connect(fgrCombs, &ui::FlexGrid::DblClick, this, [this] { fgrCombs_DblClick(); });
    connect(fgrCombsEstcg, &ui::FlexGrid::DblClick, this, [this] { fgrCombsEstcg_DblClick(); });
    connect(fgrCombs, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { fgrCombs_MouseMove(b, s, x, y); });
    connect(fgrCombsEstcg, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { fgrCombsEstcg_MouseMove(b, s, x, y); });
    for (ui::FlexGrid* g : {fgrCombs, fgrCombsEstcg})
        ui::FocusGuard::instance().registerField(
            g, {}, [g] { g->setFocusRect(ui::flexFocusNone); }, [g] { g->setFocusRect(ui::flexFocusLight); });
    connect(cmdIncluir, &ui::CommandButton::Click, this, [this] { cmdIncluir_Click(); });
    connect(cmdAlterar, &ui::CommandButton::Click, this, [this] { cmdAlterar_Click(); });
    connect(cmdExcluir, &ui::CommandButton::Click, this, [this] { cmdExcluir_Click(); });
    connect(cmdContinuar, &ui::CommandButton::Click, this, [this] { cmdContinuar_Click(); });
    connect(cmdVoltar, &ui::CommandButton::Click, this, [this] { cmdVoltar_Click(); });
}

void frmCombustivelConsl::Form_Load() {
    // The command handlers read the options to choose a grid, so one is set before anything is
    // loaded.
    optOperacao[0]->setValue(true);
    carregar();
    cmdContinuar->setFocus(); // first in the tab order
}

// The load steps; the delete runs them again on the open window.
void frmCombustivelConsl::carregar() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { centreChild(400); });
    trap([&] { Definir_Ajuda(this, kAjudaCombs); });
    trap([&] { preencherCabecalho(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([&] {
        gSql = kConsultaCombs;
        // A counter rather than a flag, as fgrCombs_RowColChange raises it as well for its own
        // fill.
        ++mPreenchendo;
        fgrCombs->setRedraw(false);
        Carregar_Grade(gBanco, fgrCombs, gSql, 7, chave());
        fgrCombs->setRedraw(true);
        --mPreenchendo;
    });
    trap([&] { layoutCombs(); });
    // The handler was held back during the fill, so it is called directly to bring the storage
    // forms into line with the fuel now selected.
    trap([&] { fgrCombs_RowColChange(); });
    trap([&] {
        // Row 0 is the header, so a grid has something to alter or delete from two rows up.
        const bool linhas = fgrCombs->Rows() > 1;
        cmdAlterar->setEnabled(linhas);
        cmdExcluir->setEnabled(linhas);
        cmdIncluir->setEnabled(true);
    });
    if (trap.stopped()) return;
    // The fuel comes first: moving to its row refills the storage grid through
    // fgrCombs_RowColChange, and a storage row chosen earlier would be lost.
    trap([&] { selecionarCombustivel(); });
    trap([&] { selecionarEstocagem(); });
    ui::setMousePointer(ui::vbDefault);
}

// The column numbers follow the order of the SELECT in kConsultaCombs; the headings must move with
// it.
void frmCombustivelConsl::layoutCombs() {
    cabecalho(fgrCombs, 0, QStringLiteral("Código"), 795);
    cabecalho(fgrCombs, 1, QStringLiteral("Ident."), 795);
    cabecalho(fgrCombs, 2, QStringLiteral("Descrição"), 4905);
    cabecalho(fgrCombs, 3, QStringLiteral("Teor S %"), 855);
    cabecalho(fgrCombs, 4, QStringLiteral("Quantidade"), 1095);
    // Width 0 hides the unit's code, but the column has to stay: cmdAlterar_Click hands the code
    // to frmCombustivel from here.
    if (fgrCombs->ColWidth(6) != 0) fgrCombs->setColWidth(6, 0);
    cabecalho(fgrCombs, 5, QStringLiteral("Unid."), -1);
}

// Run after each refill of the storage grid, with the columns in the order of kConsultaEstcg.
void frmCombustivelConsl::layoutEstcg() {
    cabecalho(fgrCombsEstcg, 0, QStringLiteral("Código"), 795);
    cabecalho(fgrCombsEstcg, 1, QStringLiteral("Id."), 480);
    cabecalho(fgrCombsEstcg, 2, QStringLiteral("Descrição"), 4020);
    cabecalho(fgrCombsEstcg, 3, QStringLiteral("Posição"), 2400);
    cabecalho(fgrCombsEstcg, 4, QStringLiteral("Capacidade"), 1035);
    // Hidden like column 6 of the fuels, and read by cmdAlterar_Click in the same way.
    if (fgrCombsEstcg->ColWidth(6) != 0) fgrCombsEstcg->setColWidth(6, 0);
    cabecalho(fgrCombsEstcg, 5, QStringLiteral("Unid."), 795);
}

// Compares a "code;item" key with the first two cells of a row: "12;1" matches the row with code
// 12 and item 1. A text that does not split into exactly two parts matches no row.
bool frmCombustivelConsl::mesmaChave(const ui::FlexGrid* grade, int linha, const QString& chave) {
    const QStringList partes = chave.split(QLatin1Char(';'));
    if (partes.size() != 2) return false;
    return inteiroCelula(grade->TextMatrix(linha, 0)) == partes[0] &&
           inteiroCelula(grade->TextMatrix(linha, 1)) == partes[1];
}

// Selects the row of an item just included, in either grid. If the key is not found, both the
// selection and the key stay as they were.
void frmCombustivelConsl::irParaIncluido(ui::FlexGrid* grade, QString& chave) {
    for (int i = 1; i < grade->Rows(); ++i) {
        if (mesmaChave(grade, i, chave)) {
            grade->setRow(i);
            // Brings the row into view, as a new item may be sorted far down the list.
            grade->setTopRow(i);
            grade->setColSel(grade->Cols() - 1);
            // chave is the caller's global. Emptying it makes the next load go back to the
            // remembered row instead of jumping to this item again.
            chave.clear();
            break;
        }
    }
}

// Chooses the fuel to show after a load: the one just included if there is one, else the row saved
// in gLinhaCombs.
void frmCombustivelConsl::selecionarCombustivel() {
    const int ultima = fgrCombs->Cols() - 1;
    if (gModo == QLatin1String("Incluir_Combs") && !gUltNcombs.isEmpty()) {
        irParaIncluido(fgrCombs, gUltNcombs);
        return;
    }
    // 0 means no row was remembered, and the first fuel is taken. In an empty list Rows() is 1, so
    // this test fails and the next one (0 < 1) selects the header.
    if (fgrCombs->Rows() > 1 && gLinhaCombs == 0) {
        fgrCombs->setRow(1);
    } else if (gLinhaCombs < fgrCombs->Rows()) { // a row that no longer exists is left alone
        fgrCombs->setRow(gLinhaCombs);
    }
    // Extends the selection to the last column, so that the whole row is marked.
    fgrCombs->setColSel(ultima);
}

// The same choice for the storage forms. The header is selected when there are none, and the other
// methods read row 0 as "no storage form".
void frmCombustivelConsl::selecionarEstocagem() {
    const int ultima = fgrCombsEstcg->Cols() - 1;
    if (gModo == QLatin1String("Incluir_CombsEstcg") && !gUltCombsEstcg.isEmpty()) {
        irParaIncluido(fgrCombsEstcg, gUltCombsEstcg);
        return;
    }
    if (fgrCombsEstcg->Rows() <= 1)
        fgrCombsEstcg->setRow(0);
    else if (gLinhaCombsEstcg == 0)
        fgrCombsEstcg->setRow(1);
    else if (gLinhaCombsEstcg < fgrCombsEstcg->Rows()) // a row that no longer exists is left alone
        fgrCombsEstcg->setRow(gLinhaCombsEstcg);
    fgrCombsEstcg->setColSel(ultima);
}

// ---------------------------------------------------------------- grids

void frmCombustivelConsl::fgrCombs_RowColChange() {
    // Reloads the storage grid for the selected fuel. It serves the user's moves in the fuel grid
    // as well as carregar, which calls it directly.
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        const int r = fgrCombs->RowSel();
        // The header holds titles and not numbers, so on row 0 both parts of the key are set to 0
        // instead of being read from the cells.
        const qint64 codigo = r > 0 ? qint64(numeroCelula(fgrCombs->TextMatrix(r, 0))) : 0;
        const qint64 item = r > 0 ? qint64(numeroCelula(fgrCombs->TextMatrix(r, 1))) : 0;
        gSql = kConsultaEstcg;
        // Covers the rewriting of the positions too, until the grid is in its final state.
        ++mPreenchendo;
        Carregar_Grade(gBanco, fgrCombsEstcg, gSql, 7, chave({vtq::Value(codigo), vtq::Value(item)}));
        // The position as "P - APOIADA": its code and the words its list shows (a code the list
        // lacks, alone).
        const caixas::Caixa& posicao = *caixas::Da_Coluna(QStringLiteral("COMBSESTCG"), QStringLiteral("IPOSCAESTCG"));
        for (int r = 1; r < fgrCombsEstcg->Rows(); ++r) {
            const QString codigo = rt::Trim(fgrCombsEstcg->TextMatrix(r, 3));
            const QString mostrado = caixas::Mostrado_Do_Codigo(posicao, codigo);
            // cmdAlterar_Click takes the code back from this text by cutting it at " - ", so the
            // separator must be the same in both places.
            if (!mostrado.isEmpty()) fgrCombsEstcg->setTextMatrix(r, 3, codigo + QStringLiteral(" - ") + mostrado.toUpper());
        }
        --mPreenchendo;
    });
    trap([&] { layoutEstcg(); });
    // Called directly because the guard held the grid's own signal back; otherwise the globals
    // would still describe a storage form of the previous fuel.
    trap([&] { fgrCombsEstcg_RowColChange(); });
    ui::setMousePointer(ui::vbDefault);
}

// Copies the selected storage row into the globals from which cmdAlterar_Click fills
// frmCombustivel. On the header row they describe no storage form, and cmdAlterar_Click returns
// before using them.
void frmCombustivelConsl::fgrCombsEstcg_RowColChange() {
    Trap trap;
    trap([&] {
        const int r = fgrCombsEstcg->RowSel();
        const auto cel = [&](int c) { return fgrCombsEstcg->TextMatrix(r, c); };
        gCestcg = vtq::Value(numeroCelula(cel(0)));
        gCestcgident = vtq::Value(numeroCelula(cel(1)));
        gDestcg = vtq::Value(rt::Trim(cel(2)));
        gSposcaestcg = vtq::Value(rt::Trim(cel(3)));
        // The capacity is kept as the text of the cell, not turned into a number, and goes into
        // the text box in that form.
        gQcapcdnomnl = vtq::Value(cel(4));
        gCsiglauniddmedda = rt::Trim(cel(5));
    });
}

void frmCombustivelConsl::optOperacao_Click(int) {
    Trap trap;
    trap([&] {
        // The buttons' state is read instead of the index: the second option chosen means storage
        // forms, anything else means fuels.
        const bool estocagem = optOperacao[1]->Value();
        ui::FlexGrid* grade = estocagem ? fgrCombsEstcg : fgrCombs;
        Definir_Ajuda(this, estocagem ? kAjudaEstcg : kAjudaCombs);
        const bool linhas = grade->Rows() > 1;
        cmdAlterar->setEnabled(linhas);
        cmdExcluir->setEnabled(linhas);
        cmdIncluir->setEnabled(true);
        // With an empty grid inclusion is the operation left. Focus is moved only in a visible
        // window, since Form_Load also sets an option.
        if (!linhas && isVisible()) cmdIncluir->setFocus();
    });
}

void frmCombustivelConsl::fgrCombs_Click() {
    Trap trap;
    trap([&] { optOperacao[0]->setValue(true); });
    // One click picks the list and puts the focus on the likely next step: alteration if there are
    // rows, inclusion if there are none.
    trap([&] { (fgrCombs->Rows() > 1 ? cmdAlterar : cmdIncluir)->setFocus(); });
}

void frmCombustivelConsl::fgrCombsEstcg_Click() {
    Trap trap;
    trap([&] { optOperacao[1]->setValue(true); });
    trap([&] { (fgrCombsEstcg->Rows() > 1 ? cmdAlterar : cmdIncluir)->setFocus(); });
}

void frmCombustivelConsl::fgrCombs_EnterCell() {
    Trap trap;
    trap([&] {
        // Asks about the option still in force, before the last step switches it to fuels. Setting
        // the option first would make this condition false every time.
        if (optOperacao[1]->Value() && fgrCombsEstcg->RowSel() == 0) {
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
            if (isVisible()) cmdIncluir->setFocus();
        } else {
            cmdAlterar->setEnabled(true);
            cmdExcluir->setEnabled(true);
        }
    });
    trap([&] { optOperacao[0]->setValue(true); });
}

void frmCombustivelConsl::fgrCombsEstcg_EnterCell() {
    Trap trap;
    trap([&] { optOperacao[1]->setValue(true); });
}

// The two handlers called here act on the option in force, which fgrCombs_Click sets to fuels.
void frmCombustivelConsl::fgrCombs_DblClick() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        if (fgrCombs->RowSel() > 0)
            cmdAlterar_Click();
        else
            cmdIncluir_Click();
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmCombustivelConsl::fgrCombsEstcg_DblClick() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // Must come before the calls below, which choose between fuel and storage form by this option.
    trap([&] { optOperacao[1]->setValue(true); });
    trap([&] {
        // A storage form is stored under a fuel's code and item number, so with no fuel selected
        // there is nothing to attach it to.
        if (fgrCombs->RowSel() == 0) {
            ui::MsgBox(QStringLiteral("Cadastrar Combustível para Estocagem"), ui::vbCritical + ui::vbOKOnly, kVTQ);
            return;
        }
        if (fgrCombsEstcg->RowSel() > 0)
            cmdAlterar_Click();
        else
            cmdIncluir_Click();
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmCombustivelConsl::fgrCombs_MouseMove(int, int, int, int) {
    Trap trap;
    trap([&] {
        const int c = fgrCombs->MouseCol();
        // Explains the shortened headings; over the other columns the empty text removes the
        // previous tip.
        fgrCombs->setToolTipText(c == 1   ? QStringLiteral("Identificador")
                                 : c == 3 ? QStringLiteral("Teor de Enxofre (%)")
                                 : c == 5 ? QStringLiteral("Unidade de Medida de Quantidade de Combustível")
                                          : QString());
    });
}

void frmCombustivelConsl::fgrCombsEstcg_MouseMove(int, int, int, int) {
    Trap trap;
    trap([&] {
        const int c = fgrCombsEstcg->MouseCol();
        fgrCombsEstcg->setToolTipText(c == 1   ? QStringLiteral("Identificador")
                                      : c == 5 ? QStringLiteral("Unidade de Medida de Capacidade")
                                               : QString());
    });
}

// Keeps both rows for selecionarCombustivel and selecionarEstocagem at the next load. The argument
// is left untouched, so closing is not refused here.
void frmCombustivelConsl::Form_QueryUnload(int&) {
    gLinhaCombs = qint16(fgrCombs->Row());
    gLinhaCombsEstcg = qint16(fgrCombsEstcg->Row());
}

// ---------------------------------------------------------------- commands

void frmCombustivelConsl::cmdIncluir_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    if (optOperacao[0]->Value()) {
        trap([&] { gModo = QStringLiteral("Incluir_Combs"); });
    } else {
        // Rows() includes the header and so equals the number of storage forms after the
        // inclusion: with 2 listed it is 3, and the rules below are asked about 3.
        const int r = fgrCombs->RowSel();
        // The fuel's storage forms with one more: the rules over the list's rows say whether it takes one.
        if (r > 0)
            for (const caixas::RegraDasLinhas* regra : caixas::Regras_Da_Tabela(QStringLiteral("COMBS")))
                if (const auto m = caixas::Conferir_Linhas(*regra, combustivelDaLinha(r), fgrCombsEstcg->Rows())) {
                    // Refused before gModo changes and before frmCombustivel is fetched, so this
                    // window simply stays open.
                    avisar(*regra, *m);
                    ui::setMousePointer(ui::vbDefault);
                    return;
                }
        trap([&] { gModo = QStringLiteral("Incluir_CombsEstcg"); });
        trap([&] { Definir_Ajuda(this, kAjudaEstcg); });
        if (indiceSelecionado(fgrCombs) == 0) {
            ui::MsgBox(QStringLiteral("Cadastrar Combustível para Estocagem"), ui::vbCritical, kVTQ);
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        const auto cel = [&](int c) { return fgrCombs->TextMatrix(r, c); };
        // The fuel is shown as context for its new storage form. Its cells are read from this
        // window's grid, so the copying has to be done before Unload.
        trap([&] {
            auto* w = ui::Forms::get<frmCombustivel>(QStringLiteral("frmCombustivel"));
            w->fraPesquisa->setVisible(false);
            w->txtnCombs->setText(inteiroCelula(cel(0)));
            w->txtnCombsIdent->setText(inteiroCelula(cel(1)));
            w->txtdCombs->setText(rt::Trim(cel(2)));
            w->txtpTeorEnxfr->setText(cel(3));
            w->txtqCombs->setText(cel(4));
            w->txtcSiglaUnidd->setText(cel(5));
            w->frmEstcg1->setVisible(true);
        });
    }
    trap([&] { Unload(); });
    trap([&] { mostrar(QStringLiteral("frmCombustivel")); });
    ui::setMousePointer(ui::vbDefault);
}

void frmCombustivelConsl::cmdAlterar_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    const int r = fgrCombs->RowSel();
    const int re = fgrCombsEstcg->RowSel();
    const bool estocagem = optOperacao[1]->Value();
    if (r < 1 || (estocagem && re < 1)) { // no row to alter
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    frmCombustivel* w = nullptr;
    if (!estocagem) {
        // The mode is set before the window is fetched, because frmCombustivel works by what gModo
        // names.
        trap([&] { gModo = QStringLiteral("Alterar_Combs"); });
        trap([&] {
            w = ui::Forms::get<frmCombustivel>(QStringLiteral("frmCombustivel"));
            w->fraPesquisa->setVisible(false);
        });
    } else {
        trap([&] { gModo = QStringLiteral("Alterar_CombsEstcg"); });
        trap([&] { Definir_Ajuda(this, kAjudaEstcg); });
        trap([&] {
            w = ui::Forms::get<frmCombustivel>(QStringLiteral("frmCombustivel"));
            w->frmEstcg1->setVisible(true);
            w->fraPesquisa->setVisible(false);
            // These values come from the globals filled by fgrCombsEstcg_RowColChange for the
            // selected storage row.
            w->txtcEstcg->setText(gCestcg.toString());
            w->txtcEstcgIdent->setText(gCestcgident.toString());
            w->txtdEstcg->setText(gDestcg.toString());
            // The position in the words its list shows ("Apoiada" for the grid's "P - APOIADA"); a
            // stored code the list lacks is shown as it is, for the "OK" to refuse.
            const QString codigo = gSposcaestcg.toString().section(QStringLiteral(" - "), 0, 0).trimmed();
            const QString mostrado = caixas::Mostrado_Do_Codigo(
                *caixas::Da_Coluna(QStringLiteral("COMBSESTCG"), QStringLiteral("IPOSCAESTCG")), codigo);
            if (mostrado.isEmpty() && !codigo.isEmpty())
                Mostrar_Guardado(w->cboiPoscaEstcg, codigo);
            else
                w->cboiPoscaEstcg->setText(mostrado);
            w->txtqCapcdNomnl->setText(gQcapcdnomnl.toString());
            // The unit's code has no global of its own and is read from the hidden column.
            w->txtcUnidd1->setText(fgrCombsEstcg->TextMatrix(re, 6));
            w->txtcSiglaUnidd1->setText(gCsiglauniddmedda);
            w->frmEstcg1->setEnabled(true);
        });
    }
    // Still null when the step that fetches the window did not get that far; this window then
    // stays open.
    if (!w) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    const auto cel = [&](int c) { return fgrCombs->TextMatrix(r, c); };
    // Filled in both modes: a storage form's key includes the fuel's code and item number.
    trap([&] {
        w->txtnCombs->setText(inteiroCelula(cel(0)));
        w->txtnCombsIdent->setText(inteiroCelula(cel(1)));
        w->txtdCombs->setText(rt::Trim(cel(2)));
        w->txtpTeorEnxfr->setText(cel(3));
        w->txtqCombs->setText(cel(4));
        w->txtcUnidd->setText(inteiroCelula(cel(6)));
        w->txtcSiglaUnidd->setText(rt::Trim(cel(5)));
    });
    // The grid's cells have all been copied by now, so this window can go before the other one is
    // shown.
    trap([&] { Unload(); });
    trap([&] { w->Show(); });
    ui::setMousePointer(ui::vbDefault);
}

void frmCombustivelConsl::cmdExcluir_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // Remembered before the question and the reload, for voltarLinha to return to.
    trap([&] { gLinhaCombs = qint16(fgrCombs->Row()); });
    const int ultimaCol = fgrCombs->Cols() - 1;
    // Puts the fuel selection back, or on the last row if the list became shorter. A failure to
    // select is swallowed, as it must not interrupt the rest of the command.
    const auto voltarLinha = [&] {
        try {
            fgrCombs->setRow(linhaValida(fgrCombs, gLinhaCombs));
            fgrCombs->setColSel(ultimaCol);
        } catch (...) {
        }
    };
    // "Yes" is the default button, so the Enter key confirms the deletion.
    if (ui::MsgBox(QStringLiteral("Confirma Exclusão?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, kVTQ) !=
        ui::vbYes) {
        voltarLinha();
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    const bool estocagem = optOperacao[1]->Value();
    const int r = fgrCombs->RowSel();
    const int re = fgrCombsEstcg->RowSel();
    if (r < 1 || (estocagem && re < 1)) {
        ui::MsgBox(estocagem ? QStringLiteral("Nenhuma forma de estocagem selecionada: nada foi excluído.")
                             : QStringLiteral("Nenhum combustível selecionado: nada foi excluído."),
                   ui::vbInformation, kVTQ);
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    // The order must match the question marks in condicao: the three values of the memorial, then
    // the fuel's code and item number.
    const dao::Params combustivel = chave({vtq::Value(qint64(numeroCelula(fgrCombs->TextMatrix(r, 0)))),
                                           vtq::Value(qint64(numeroCelula(fgrCombs->TextMatrix(r, 1))))});
    const QString condicao =
        QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NCOMBS = ? AND NCOMBSIDENT = ?");
    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        if (!estocagem) {
            // The storage forms go before their fuel, in the same Gravar_Memorial call, so that
            // none is left without one. A fuel may have no storage form, hence the plain Executar
            // here and Executar_Exigido for the fuel itself.
            gSql = QStringLiteral("DELETE FROM COMBSESTCG") + condicao;
            Executar(gSql, combustivel);
            gSql = QStringLiteral("DELETE FROM COMBS") + condicao;
            Executar_Exigido(gSql, combustivel);
        } else {
            gSql = QStringLiteral("DELETE FROM COMBSESTCG") + condicao + QStringLiteral(" AND CESTCG = ? AND CESTCGIDENT = ?");
            // The two extra values follow the fuel's key, just as their conditions follow condicao
            // in the text.
            Executar_Exigido(gSql, combustivel + dao::Params{
                                                         vtq::Value(qint64(numeroCelula(fgrCombsEstcg->TextMatrix(re, 0)))),
                                                         vtq::Value(qint64(numeroCelula(fgrCombsEstcg->TextMatrix(re, 1))))});
        }
    });
    if (feito) ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::vbInformation, kVTQ);
    // Cleared whether or not the deletion went through, before the list is loaded again.
    gHouveErro = false;
    // The list shows what the file holds, the item not found there included.
    trap([&] { carregar(); });
    trap([&] {
        if (!estocagem && fgrCombs->Rows() <= 1) {
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
            if (isVisible()) cmdIncluir->setFocus();
        } else if (estocagem && fgrCombsEstcg->Rows() <= 1) {
            // carregar enabled these by the number of fuels, but here the storage forms are the
            // chosen list and none is left.
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
        } else {
            ui::FlexGrid* g = estocagem ? fgrCombsEstcg : fgrCombs;
            selecionarLinha(g, 1);
        }
    });
    // The selection made above is provisional for the fuels: the grid ends on the remembered row.
    // After a storage form is deleted, that is the same fuel, with its remaining forms.
    voltarLinha();
    ui::setMousePointer(ui::vbDefault);
}

// Tells whether the user may leave for the next or previous window. It asks the stored rows, not
// the grid, and only the first refusal is reported.
bool frmCombustivelConsl::Verificar_Grade() {
    Trap trap;
    bool passa = true;
    trap([&] {
        // The rules over the list's rows (core/caixas_combustiveis.cpp), on the rows as stored: the
        // first fuel refused is selected, its storage forms shown, and the rule's message said.
        const QList<caixas::LinhasRecusadas> recusadas =
            caixas::Linhas_Recusadas(*gBanco, gNmuncp, gNseqnc, QStringLiteral("COMBS"));
        if (recusadas.isEmpty()) {
            // Gone through, the list ends on its last fuel, which it shows again when reopened.
            if (fgrCombs->Rows() > 1) selecionarLinha(fgrCombs, fgrCombs->Rows() - 1);
            return;
        }
        const caixas::LinhasRecusadas& recusada = recusadas.first();
        // Builds the "code;item" text that mesmaChave expects; passing through qint64 drops any
        // decimals, so a key of 12 and 1 gives "12;1".
        const QString chave = QStringLiteral("%1;%2").arg(qint64(recusada.chave.value(0).toDouble()))
                                  .arg(qint64(recusada.chave.value(1).toDouble()));
        for (int i = 1; i < fgrCombs->Rows(); ++i)
            if (mesmaChave(fgrCombs, i, chave)) {
                selecionarLinha(fgrCombs, i);
                break;
            }
        // Said even when the refused fuel is not in the grid; the selection then stays where it
        // was.
        avisar(*recusada.regra, recusada.mensagem);
        passa = false;
    });
    // A check that was stopped by an error counts as not passed, which keeps the window open.
    return passa && !trap.stopped();
}

// Gives the rules access to a fuel by column name. The two key values are copied into the returned
// function, so it does not depend on the grid afterwards.
derivados::Campo frmCombustivelConsl::combustivelDaLinha(int linha) const {
    const vtq::Value codigo(numeroCelula(fgrCombs->TextMatrix(linha, 0)));
    const vtq::Value item(numeroCelula(fgrCombs->TextMatrix(linha, 1)));
    return [codigo, item](const char* nome) {
        // Names are compared without regard to case. Other columns give an empty value, so a rule
        // used with this function can rely on the key alone.
        if (qstricmp(nome, "NCOMBS") == 0) return codigo;
        if (qstricmp(nome, "NCOMBSIDENT") == 0) return item;
        return vtq::Value();
    };
}

void frmCombustivelConsl::avisar(const caixas::RegraDasLinhas& regra, const QString& mensagem) {
    ui::MsgBox(mensagem, regra.icone, regra.tituloDoPrograma ? QString() : kVTQ);
}

void frmCombustivelConsl::cmdContinuar_Click() {
    if (!Verificar_Grade()) return;
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // The optional sections on the memorial's road as stored.
    int secoes = 0;
    // The inventory bit is removed so that it does not affect the choice below: a road of 3 leads
    // to the same window with or without it.
    trap([&] { secoes = Estrada_Atual() & ~kSecaoInventario; });
    // The road is read before Unload, so a failure leaves the user in this window.
    if (trap.stopped()) return;
    trap([&] { Unload(); });
    trap([&] {
        // The values are sums of bits. 3 and 7 contain bit 2, which takes precedence; without it,
        // bit 4 separates 5 from 1.
        switch (secoes) {
        case 1:
            mostrar(QStringLiteral("frmEntrg"));
            break;
        case 3:
        case 7:
            mostrar(QStringLiteral("frmFontesPolucArConsl"));
            break;
        case 5:
            mostrar(QStringLiteral("frmBalancHidrc"));
            break;
        default:
            break;
        }
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmCombustivelConsl::cmdVoltar_Click() {
    // Going back is held to the same rules as going on, so a refused fuel has to be corrected
    // first.
    if (!Verificar_Grade()) return;
    fecharEMostrar(this, QStringLiteral("frmResduConsl"));
}
