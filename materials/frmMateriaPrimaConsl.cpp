/*
 * Lists one memorial's items of a single kind in a grid and leads from there to the entry window,
 * to deletion or to the neighbouring step of the sequence. One window class serves both kinds:
 * gImatriprimaprodt picks the rows, captions and help page, and moving between the kinds unloads
 * the window and shows it again with the flag switched. Loading fills the grid, then settles which
 * row is current, and the current row's code goes to gCmatriprima. The entry window receives its
 * task through the globals gModo and gCmatriprima, so they are set before it is shown. Steps run
 * inside a Trap, whose stopped() decides whether risky work goes on.
 */
#include "materials/frmMateriaPrimaConsl.h"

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

// The name the form registers under and the one passed to Mostrar when the window reopens itself
// for the other kind, so both uses must stay the same string.
const QString kNome = QStringLiteral("frmMateriaPrimaConsl");

// The memorial's items of one kind, every one: a dictionary item (proprios::kMateriais) with the
// dictionary's description, else its own stored one; an own item with its stored one; sorted by
// description. A code or unit its dictionary lacks (an imported memorial's) reads "Não Cadastrado".
const QString kLista =
    QStringLiteral("SELECT M.CMATRIPRIMA, CASE WHEN ") + proprios::kMateriais.sql(QStringLiteral("M.CMATRIPRIMA")) +
    QStringLiteral(" THEN M.DMATRIPRIMA "
                   "ELSE COALESCE(D.DMATRIPRIMA, NULLIF(TRIM(M.DMATRIPRIMA), ''), 'Não Cadastrado') END AS DMATRIPRIMA, "
                   "M.QMATRIPRIMA, COALESCE(U.CSIGLAUNIDDMEDDA, 'Não Cadastrado') "
                   "FROM MATRIPRIMAPRODT M LEFT JOIN DICNRMATRIPRIMA D ON D.CMATRIPRIMA = M.CMATRIPRIMA "
                   "LEFT JOIN DICNRUNIDDMEDDA U ON U.CUNIDDMEDDA = M.CUNIDDMEDDA "
                   "WHERE M.NMUNCP=? AND M.NSEQNC=? AND M.AINFRM=? AND M.IMATRIPRIMAPRODT=? "
                   "ORDER BY 2 COLLATE PTBR, 1");

} // namespace

// Builds the controls and wires them to the handlers; nothing here depends on the kind, whose
// captions and help page are set in Carregar.
frmMateriaPrimaConsl::frmMateriaPrimaConsl() : ui::Form(kNome, /*mdiChild=*/true) {
    Dimensionar(this, 9930, 6420);

    fraCbclh = Criar_Cabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);
    // The header boxes display the memorial's identification, so they are locked against typing
    // and left out of the focus order.
    for (ui::TextBox* t : {txtVTQ, txtRazaoSocil, txtAinfrm}) {
        t->setLocked(true);
        t->setFocusPolicy(Qt::NoFocus);
    }

    fraDescr = new ui::Frame(this, QStringLiteral("fraDescr"));
    place(fraDescr, 120, 660, 9690, 4605);
    fgrProdt = new ui::FlexGrid(fraDescr, QStringLiteral("fgrProdt"));
    place(fgrProdt, 120, 240, 9450, 4245);
    // Four columns, matching the four fields kLista selects and the count given to Carregar_Grade;
    // RowColChange has a width, alignment and title for four as well. A new column has to be added
    // in all these places.
    Preparar_Grade_Lista(fgrProdt, 4);

    Frame3 = new ui::Frame(this, QStringLiteral("Frame3"));
    place(Frame3, 120, 5325, 5175, 855);
    Criar_Botoes_Lista(Frame3, cmdIncluir, cmdAlterar, cmdExcluir);

    Frame4 = Criar_Operacao(this, cmdContinuar, cmdVoltar);

    connect(fgrProdt, &ui::FlexGrid::Click, this, [this] { fgrProdt_Click(); });
    connect(fgrProdt, &ui::FlexGrid::DblClick, this, [this] { fgrProdt_DblClick(); });
    connect(fgrProdt, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { fgrProdt_MouseMove(b, s, x, y); });
    connect(fgrProdt, &ui::FlexGrid::RowColChange, this, [this] { fgrProdt_RowColChange(); });
    connect(cmdIncluir, &ui::CommandButton::Click, this, [this] { cmdIncluir_Click(); });
    connect(cmdAlterar, &ui::CommandButton::Click, this, [this] { cmdAlterar_Click(); });
    connect(cmdExcluir, &ui::CommandButton::Click, this, [this] { cmdExcluir_Click(); });
    connect(cmdContinuar, &ui::CommandButton::Click, this, [this] { cmdContinuar_Click(); });
    connect(cmdVoltar, &ui::CommandButton::Click, this, [this] { cmdVoltar_Click(); });
    // The guard takes the lost-focus handler before the got-focus one; swapping them would show
    // the focus rectangle at the wrong moment.
    ui::FocusGuard::instance().registerField(
        fgrProdt, {}, [this] { fgrProdt_LostFocus(); }, [this] { fgrProdt_GotFocus(); });
}

// Tests for "M", while the unload, continue and back handlers test for "P". The two ways agree as
// long as the flag holds one of these two values.
bool frmMateriaPrimaConsl::materias() const {
    return gImatriprimaprodt == QLatin1String("M");
}

// ---------------------------------------------------------------- loading

void frmMateriaPrimaConsl::Form_Load() {
    Carregar();
}

// Runs from Form_Load and again after a delete, so it must be repeatable on an open window. The
// order matters: the grid is filled before a row is chosen, and the buttons are set last from the
// resulting row count.
void frmMateriaPrimaConsl::Carregar() {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([this] {
        if (materias()) {
            Definir_Ajuda(this, QStringLiteral("Manual.chm::/02_MATERIAS_PRIMAS.HTM"));
            Frame3->setCaption(QStringLiteral("Matérias-primas"));
        } else {
            Definir_Ajuda(this, QStringLiteral("Manual.chm::/04_PRODUTOS.HTM"));
            Frame3->setCaption(QStringLiteral("Produtos"));
        }
    });
    trap([this] { centreChild(400); });
    trap([this] {
        setCaption(materias() ? QStringLiteral("Matéria Prima") : QStringLiteral("Produtos"));
        Preencher_Cabecalho(txtVTQ, txtRazaoSocil, txtAinfrm);
    });
    trap([this] {
        gSql = kLista;
        // Bound by position to the question marks of kLista: municipality number, sequence,
        // AINFRM, then the kind. The order must follow the WHERE clause.
        const vtq::Value n{qint64(gNmuncp)}, s{gNseqnc}, d{gAinfrm}, tipo{gImatriprimaprodt};
        // Redrawing is held back while the rows are loaded and turned on again once they are in.
        fgrProdt->setRedraw(false);
        Carregar_Grade(gBanco, fgrProdt, gSql, 4, {n, s, d, tipo});
        fgrProdt->setRedraw(true);
    });
    // Called directly so that titles, widths and alignments are put on the grid even when no row
    // change signals it, as with an empty list.
    trap([this] { fgrProdt_RowColChange(); });
    trap([this] { Escolher_Linha(); });
    trap([this] {
        fraDescr->setCaption(materias() ? QStringLiteral("Matéria Prima") : QStringLiteral("Produtos"));
    });
    trap([this] {
        // Row 0 holds the titles, so a row count of 1 means an empty list, where there is nothing
        // to alter or delete but including stays possible.
        const bool linhas = fgrProdt->Rows() > 1;
        cmdAlterar->setEnabled(linhas);
        cmdExcluir->setEnabled(linhas);
        cmdIncluir->setEnabled(true);
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// Makes the row current and stretches the selection to the last column, so the whole line reads as
// selected.
void frmMateriaPrimaConsl::Selecionar(int linha) {
    fgrProdt->setRow(linha);
    fgrProdt->setColSel(fgrProdt->Cols() - 1);
}

// Chooses the row to show after loading. Following an inclusion it looks for the new item's code,
// since sorting by description can put it anywhere; otherwise it returns to the row remembered for
// this kind.
void frmMateriaPrimaConsl::Escolher_Linha() {
    if (gModo == QLatin1String("Incluir_MP") && !gUltCmatriprima.isEmpty()) {
        for (int r = 1; r < fgrProdt->Rows(); ++r) {
            if (fgrProdt->TextMatrix(r, 0) == gUltCmatriprima) {
                fgrProdt->setRow(r);
                fgrProdt->setTopRow(r);
                fgrProdt->setColSel(fgrProdt->Cols() - 1);
                // The code is used once: with it cleared, the next load takes the remembered row
                // even if gModo still says "Incluir_MP".
                gUltCmatriprima.clear();
                return;
            }
        }
        // A code that is not in the list leaves the grid's current row as loading left it.
        return;
    }
    // Each kind has its own remembered row, fitted to the present list. With 4 rows, titles
    // included, a remembered 7 becomes 3, a 0 becomes 1 and a 2 stays 2; with the titles alone,
    // row 0 is selected.
    const int lembrada = materias() ? gLinhaMatri : gLinhaProdt;
    const int rows = fgrProdt->Rows();
    if (rows <= 1)
        Selecionar(0);
    else if (lembrada <= 0)
        Selecionar(1);
    else if (lembrada >= rows)
        Selecionar(rows - 1);
    else
        Selecionar(lembrada);
}

// Stores the current row under the kind still held in gImatriprimaprodt, for Escolher_Linha to
// restore. The cancel argument is left untouched, so this handler does not hold the window open.
void frmMateriaPrimaConsl::Form_QueryUnload(int&) {
    Trap trap;
    trap([this] {
        const auto linha = static_cast<qint16>(fgrProdt->Row());
        if (gImatriprimaprodt == QLatin1String("P"))
            gLinhaProdt = linha;
        else
            gLinhaMatri = linha;
    });
}

// ---------------------------------------------------------------- the grid

void frmMateriaPrimaConsl::fgrProdt_RowColChange() {
    // Keeps gCmatriprima in step with the current row, then sets the titles and column layout
    // again.
    Trap trap;
    trap([this] { gCmatriprima = rt::Val(fgrProdt->TextMatrix(fgrProdt->Row(), 0)); });
    trap([this] {
        // The widths add up to 9325, which fits the grid's 9450 with 125 to spare; widening one
        // column means taking the space from another.
        static const int larguras[4] = {840, 6565, 1125, 795};
        static const int alinhamentos[4] = {ui::flexAlignCenterCenter, ui::flexAlignGeneral,
                                            ui::flexAlignRightCenter, ui::flexAlignCenterCenter};
        const QString titulos[4] = {QStringLiteral("Código"),
                                    materias() ? QStringLiteral("Matéria Prima") : QStringLiteral("Produtos"),
                                    QStringLiteral("Qt. Média Ano"), QStringLiteral("Unid.")};
        for (int c = 0; c < 4; ++c) {
            fgrProdt->setColAlignment(c, alinhamentos[c]);
            fgrProdt->setFixedAlignment(c, ui::flexAlignCenterCenter);
            fgrProdt->setTextMatrix(0, c, titulos[c]);
            fgrProdt->setColWidth(c, larguras[c]);
        }
    });
}

// Passes the focus to the likely next command: altering when there are items, including when the
// list is empty.
void frmMateriaPrimaConsl::fgrProdt_Click() {
    Trap trap;
    trap([this] {
        if (fgrProdt->Rows() > 1)
            cmdAlterar->setFocus();
        else
            cmdIncluir->setFocus();
    });
}

void frmMateriaPrimaConsl::fgrProdt_DblClick() {
    // Row 0 is current when Selecionar found no items, so a double click on an empty list starts
    // an inclusion.
    if (fgrProdt->Row() == 0)
        cmdIncluir_Click();
    else
        cmdAlterar_Click();
}

void frmMateriaPrimaConsl::fgrProdt_GotFocus() {
    fgrProdt->setFocusRect(ui::flexFocusLight);
}

void frmMateriaPrimaConsl::fgrProdt_LostFocus() {
    fgrProdt->setFocusRect(ui::flexFocusNone);
}

void frmMateriaPrimaConsl::fgrProdt_MouseMove(int, int, int, int) {
    // Spells out the two abbreviated titles according to the column under the pointer; elsewhere
    // the tip is emptied so the previous column's text does not linger.
    switch (fgrProdt->MouseCol()) {
    case 2:
        fgrProdt->setToolTipText(QStringLiteral("Quantidade Média Anual"));
        break;
    case 3:
        fgrProdt->setToolTipText(QStringLiteral("Unidade de Medida"));
        break;
    default:
        fgrProdt->setToolTipText(QString());
    }
}

// ---------------------------------------------------------------- commands

void frmMateriaPrimaConsl::cmdIncluir_Click() {
    Trap trap;
    // The mode is set before the entry window is shown, because that window reads it to tell
    // inclusion from alteration.
    trap([] { gModo = QStringLiteral("Incluir_MP"); });
    trap([this] { Unload(); });
    trap([] { Mostrar(QStringLiteral("frmMateriaPrima")); });
}

void frmMateriaPrimaConsl::cmdAlterar_Click() {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([] { gModo = QStringLiteral("Alterar_MP"); });
    // The code is read from the grid before Unload, while this window still holds its rows.
    trap([this] { gCmatriprima = rt::Val(fgrProdt->TextMatrix(fgrProdt->Row(), 0)); });
    trap([this] { Unload(); });
    trap([] { Mostrar(QStringLiteral("frmMateriaPrima")); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmMateriaPrimaConsl::cmdExcluir_Click() {
    Trap trap;
    // An item another window's row names (an air process's material) is refused before anything is
    // asked; the delete judges it again, in its transaction.
    bool permitida = false;
    // permitida starts as false, so an error during the check ends the command just as a refusal
    // does.
    trap([&] {
        permitida = referencias::Exclusao_Permitida(
            QStringLiteral("MATRIPRIMAPRODT"),
            {{"AINFRM", gAinfrm},
             {"CMATRIPRIMA", rt::Val(fgrProdt->TextMatrix(fgrProdt->Row(), 0))},
             {"IMATRIPRIMAPRODT", gImatriprimaprodt}},
            kTitulo);
    });
    if (!permitida) return;
    // Starts at a value other than vbYes, so a question that fails to appear counts as no consent.
    int resposta = 0;
    trap([&] {
        resposta = ui::MsgBox(QStringLiteral("Confirma Exclusão?"), ui::vbYesNo + ui::vbQuestion, kTitulo);
    });
    if (resposta != ui::vbYes) return;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([this] { gCmatriprima = rt::Val(fgrProdt->TextMatrix(fgrProdt->Row(), 0)); });
    // If the code could not be read, gCmatriprima may still name another item, so the delete must
    // not go ahead.
    if (trap.stopped()) return;
    // All or nothing, and a delete the database refuses is reported, not called a success.
    const std::optional<QString> excluido = referencias::Excluir_Nomeado(
        QStringLiteral("MATRIPRIMAPRODT"),
        {{"AINFRM", gAinfrm}, {"CMATRIPRIMA", gCmatriprima}, {"IMATRIPRIMAPRODT", gImatriprimaprodt}}, kTitulo);
    // The list is reloaded whether or not the delete went through, and before the message, so the
    // user reads the outcome with the current rows behind it.
    trap([this] { Carregar(); });
    trap([this] { fgrProdt_RowColChange(); });
    if (excluido) trap([&] { ui::MsgBox(*excluido, ui::vbInformation, kTitulo); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
    trap([this] {
        if (fgrProdt->Rows() <= 1) {
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
        }
    });
}

// Visits the rows from 1 onwards and stops at the first error; an empty list passes at once. On
// success the last row is left current, and that is the row Form_QueryUnload then stores.
bool frmMateriaPrimaConsl::Verificar_Grade() {
    Trap trap;
    if (fgrProdt->Rows() <= 1) return true;
    for (int r = 1; r < fgrProdt->Rows() && !trap.stopped(); ++r)
        trap([&] { Selecionar(r); });
    return !trap.stopped();
}

void frmMateriaPrimaConsl::cmdContinuar_Click() {
    if (!Verificar_Grade()) return;
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    if (gImatriprimaprodt == QLatin1String("P")) {
        trap([this] { Unload(); });
        trap([] { Mostrar(QStringLiteral("frmMaqnsEqptosConsl")); });
    } else {
        // Unload comes before the switch to "P" because Form_QueryUnload files the row by this
        // flag; switched earlier, the raw materials' row would be kept as the products' one.
        trap([this] { Unload(); });
        trap([] { gImatriprimaprodt = QStringLiteral("P"); });
        trap([] { Mostrar(kNome); });
    }
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmMateriaPrimaConsl::cmdVoltar_Click() {
    if (!Verificar_Grade()) return;
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    if (gImatriprimaprodt == QLatin1String("P")) {
        // The same order as in cmdContinuar_Click: the products' row is stored first, then the
        // flag goes back to "M" and the window reopens with the raw materials.
        trap([this] { Unload(); });
        trap([] { gImatriprimaprodt = QStringLiteral("M"); });
        trap([] { Mostrar(kNome); });
    } else {
        trap([this] { Unload(); });
        // An error of the status goes to this trap; the chooser is shown all the same.
        trap([] { Atualizar_Situacao(); });
        Trap seguinte;
        seguinte([] { Mostrar(QStringLiteral("frmVTQ")); });
    }
    trap([] { ui::setMousePointer(ui::vbDefault); });
}
