/*
 * Lists the solid wastes of the current memorial in a grid and starts their inclusion, alteration
 * and deletion. One query fills 14 columns, six of them visible, and the hidden ones carry the
 * codes and texts that an alteration hands to frmResdu. Loading runs in a fixed order: format the
 * grid, fill it, restore the selection, then enable the buttons by whether lines exist. mIndice
 * holds the selected line, 0 meaning none, while gModo, gUltCresdu and gLinhaResdu outlive the
 * window and decide which line is selected when it loads again. Continuing opens the next window
 * according to the sections stored for the memorial.
 */
#include "waste_fuel/frmResduConsl.h"

#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "core/utilitarios.h"
#include "waste_fuel/comum.h"
#include "waste_fuel/frmResdu.h"

using namespace wastefuel;

namespace {

const QString kVTQ = QStringLiteral("VTQ");
// Must equal the number of columns kConsulta selects and of widths in kLarguras. The other methods
// address cells by position in that SELECT, so a column moved there has to move in
// cmdAlterar_Click and in Excluir_Resdu as well.
constexpr int kColunas = 14;

// Headings of the visible columns and the widths of all columns (0 hides).
const char* const kTitulos[] = {"Código", "Id.", "Descrição", "Estado Físico", "Classe", "Qtde. (t/ano)"};
// Columns 0 to 5 take the six headings of kTitulos. Columns 6 to 13 have width 0: unit
// abbreviation, unit code, origin, destination code, place, destination text, physical state code
// and ISITCA.
constexpr int kLarguras[kColunas] = {600, 345, 4425, 2195, 600, 1125, 0, 0, 0, 0, 0, 0, 0, 0};

// One line per destination of each waste of the memorial, and one for a waste without any: every
// item the memorial holds, as its printout and export carry it. A code its dictionary lacks (an
// imported memorial's) reads "Não Cadastrado"; the codes themselves come from the memorial's rows.
const QString kConsulta = QStringLiteral(
    "SELECT RESDU.CRESDU, RESDU.NRESDUIDENT, COALESCE(DICNRRESDU.DRESDURESMD, 'Não Cadastrado'), "
    "COALESCE(DICNRESTDOFISCO.DESTDOFISCORESMD, 'Não Cadastrado'), "
    "RESDU.ICLASSRESDU, RESDU.QRESDU, DICNRUNIDDMEDDA.CSIGLAUNIDDMEDDA, RESDU.CUNIDDMEDDA, "
    "RESDU.KRESDUORIGN, RESDUDESTN.CDESTNRESDU, RESDUDESTN.DLOCAL, "
    "COALESCE(DICNRDESTNRESDU.DDESTNRESDU, 'Não Cadastrado'), RESDU.CESTDOFISCO, RESDUDESTN.ISITCA "
    "FROM RESDU LEFT JOIN DICNRRESDU ON DICNRRESDU.CRESDU = RESDU.CRESDU "
    "LEFT JOIN DICNRESTDOFISCO ON DICNRESTDOFISCO.CESTDOFISCO = RESDU.CESTDOFISCO "
    "LEFT JOIN DICNRUNIDDMEDDA ON DICNRUNIDDMEDDA.CUNIDDMEDDA = RESDU.CUNIDDMEDDA "
    "LEFT JOIN RESDUDESTN ON RESDUDESTN.NMUNCP = RESDU.NMUNCP AND RESDUDESTN.NSEQNC = RESDU.NSEQNC "
    "AND RESDUDESTN.AINFRM = RESDU.AINFRM AND RESDUDESTN.CRESDU = RESDU.CRESDU "
    "AND RESDUDESTN.NRESDUIDENT = RESDU.NRESDUIDENT "
    "LEFT JOIN DICNRDESTNRESDU ON DICNRDESTNRESDU.CDESTNRESDU = RESDUDESTN.CDESTNRESDU "
    "WHERE RESDU.NMUNCP = ? AND RESDU.NSEQNC = ? AND RESDU.AINFRM = ? "
    "ORDER BY 3 COLLATE PTBR, RESDU.NRESDUIDENT, RESDU.CRESDU");

} // namespace

frmResduConsl::frmResduConsl() : ui::Form(QStringLiteral("frmResduConsl"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Resíduos"));
    resize(ui::twipsToPx(11715), ui::twipsToPx(7620));

    fraCbclh = criarCabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);

    fraResdu = new ui::Frame(this, QStringLiteral("fraResdu"), QStringLiteral("Resíduos"));
    place(fraResdu, 915, 450, 9915, 5610);
    fgrResdu = new ui::FlexGrid(fraResdu, QStringLiteral("fgrResdu"));
    place(fgrResdu, 135, 270, 9630, 5200);
    fgrResdu->setFixedCols(0);
    // Row 0 is the heading line and counts in Rows(), so a list without wastes has Rows() == 1.
    // This is why the tests for content read Rows() > 1.
    fgrResdu->setRows(1);
    fgrResdu->setCols(kColunas);

    fraBotoes = new ui::Frame(this, QStringLiteral("fraBotoes"), QStringLiteral("Resíduos"));
    place(fraBotoes, 100, 6300, 5200, 1100);
    const char* const opcoes[] = {"Resíduos", "Armazenado", "Disposto"};
    for (int i = 0; i < 3; ++i) {
        optOperacao[i] = new ui::OptionButton(fraBotoes, QStringLiteral("optOperacao"), QString::fromUtf8(opcoes[i]));
        optOperacao[i]->setIndex(i);
        // Left edges fall at 150, 1750 and 3350 twips; with a width of 1500 this leaves 100
        // between neighbours.
        place(optOperacao[i], 150 + i * 1600, 250, 1500, 240);
        connect(optOperacao[i], &ui::OptionButton::Click, this, [this, i] { optOperacao_Click(i); });
    }
    cmdIncluir = new ui::CommandButton(fraBotoes, QStringLiteral("cmdIncluir"), QStringLiteral("Incluir"));
    place(cmdIncluir, 150, 600, 870, 345);
    cmdAlterar = new ui::CommandButton(fraBotoes, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"));
    place(cmdAlterar, 1260, 600, 870, 345);
    cmdExcluir = new ui::CommandButton(fraBotoes, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    place(cmdExcluir, 2370, 600, 870, 345);

    // Sets cmdVoltar and cmdContinuar, which the connections and the tab order below use, so it
    // has to come before them.
    fraOperacao = criarOperacao(this, QStringLiteral("fraOperacao"), cmdVoltar, cmdContinuar);

    connect(fgrResdu, &ui::FlexGrid::RowColChange, this, [this] { fgrResdu_RowColChange(); });
    connect(fgrResdu, &ui::FlexGrid::Click, this, [this] { fgrResdu_Click(); });
    connect(fgrResdu, &ui::FlexGrid::DblClick, this, [this] { fgrResdu_DblClick(); });
    connect(fgrResdu, &ui::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { fgrResdu_MouseMove(b, s, x, y); });
    // The lost-focus action is passed before the got-focus one.
    ui::FocusGuard::instance().registerField(fgrResdu, {}, [this] { fgrResdu_LostFocus(); },
                                             [this] { fgrResdu_GotFocus(); });
    connect(cmdIncluir, &ui::CommandButton::Click, this, [this] { cmdIncluir_Click(); });
    connect(cmdAlterar, &ui::CommandButton::Click, this, [this] { cmdAlterar_Click(); });
    connect(cmdExcluir, &ui::CommandButton::Click, this, [this] { cmdExcluir_Click(); });
    connect(cmdContinuar, &ui::CommandButton::Click, this, [this] { cmdContinuar_Click(); });
    connect(cmdVoltar, &ui::CommandButton::Click, this, [this] { cmdVoltar_Click(); });
    setTabOrder(cmdContinuar, cmdVoltar);
}

void frmResduConsl::Form_Load() {
    // cmdAlterar_Click and optOperacao_Click act only while option 0 is on, so it is chosen before
    // the list is loaded.
    optOperacao[0]->setValue(true);
    carregar();
}

// The load steps; the delete runs them again on the open window.
void frmResduConsl::carregar() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { Definir_Ajuda(this, QStringLiteral("Manual.chm::/18_residuos_solidos.htm")); });
    trap([&] { centreChild(400); });
    trap([&] { preencherCabecalho(txtVTQ, txtRazaoSocil, txtAinfrm); });
    // Called directly to give the still unfilled grid its columns, headings and widths; listar
    // formats it again after the fill.
    trap([&] { fgrResdu_RowColChange(); });
    trap([&] { listar(); });
    // Needs the filled grid, since it searches the lines and limits the remembered line to the
    // rows there are.
    trap([&] { reselecionar(); });
    trap([&] {
        const bool linhas = fgrResdu->Rows() > 1;
        cmdIncluir->setEnabled(true);
        cmdAlterar->setEnabled(linhas);
        cmdExcluir->setEnabled(linhas);
    });
    trap([&] { ui::setMousePointer(ui::vbDefault); });
}

void frmResduConsl::listar() {
    gSql = kConsulta;
    fgrResdu->setRedraw(false);
    // chave() supplies the memorial's key for the three placeholders of kConsulta, in the order
    // NMUNCP, NSEQNC, AINFRM.
    Carregar_Grade(gBanco, fgrResdu, gSql, kColunas, chave());
    fgrResdu->setRedraw(true);
    formatGrid();
}

// Chooses the line to show as selected after a load. After an inclusion it is the first line with
// the code in gUltCresdu, scrolled to the top; otherwise it is the line remembered in gLinhaResdu
// when the window last unloaded.
void frmResduConsl::reselecionar() {
    const int ultima = fgrResdu->Cols() - 1;
    if (gModo == QLatin1String("Incluir_Resdu") && !gUltCresdu.isEmpty()) {
        for (int i = 0; i < fgrResdu->Rows() && !gUltCresdu.isEmpty(); ++i) {
            if (fgrResdu->TextMatrix(i, 0) == gUltCresdu) {
                fgrResdu->setRow(i);
                fgrResdu->setColSel(ultima);
                fgrResdu->setTopRow(i);
                // Emptying the code ends the loop at the first match and keeps a later load from
                // jumping to this waste again.
                gUltCresdu.clear();
            }
        }
        return;
    }
    if (fgrResdu->Rows() > 1 && gLinhaResdu == 0)
        fgrResdu->setRow(1);
    else
        fgrResdu->setRow(gLinhaResdu < fgrResdu->Rows() ? gLinhaResdu : fgrResdu->Rows() - 1);
    fgrResdu->setColSel(ultima);
}

void frmResduConsl::formatGrid() {
    // This runs on each move between cells as well as after a fill, so the column count and the
    // widths are set only where they differ.
    if (fgrResdu->Cols() != kColunas) fgrResdu->setCols(kColunas);
    for (int c = 0; c < 6; ++c)
        fgrResdu->setTextMatrix(0, c, QString::fromUtf8(kTitulos[c]));
    for (int c = 0; c < kColunas; ++c)
        if (fgrResdu->ColWidth(c) != kLarguras[c]) fgrResdu->setColWidth(c, kLarguras[c]);
}

void frmResduConsl::fgrResdu_RowColChange() {
    // Errors here are ignored: each step runs whatever the one before did.
    const auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    passo([&] { formatGrid(); });
    // Keeps mIndice in step with the grid's selection; habilitarBotoes relies on it.
    passo([&] { mIndice = indiceSelecionado(fgrResdu); });
    passo([&] { ui::setMousePointer(ui::vbDefault); });
}

// Enables altering and deleting by the selected line in mIndice, not by the number of lines, so
// mIndice must be refreshed first. Focus moves last, because a disabled button cannot take it.
void frmResduConsl::habilitarBotoes(bool focar) {
    const bool linha = mIndice != 0;
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(linha);
    cmdExcluir->setEnabled(linha);
    if (focar) (linha ? cmdAlterar : cmdIncluir)->setFocus();
}

void frmResduConsl::fgrResdu_Click() {
    Trap trap;
    trap([&] { optOperacao[0]->setValue(true); });
    trap([&] { mIndice = indiceSelecionado(fgrResdu); });
    trap([&] { habilitarBotoes(true); });
}

void frmResduConsl::fgrResdu_DblClick() {
    Trap trap;
    trap([&] { mIndice = indiceSelecionado(fgrResdu); });
    trap([&] {
        // A double click on a waste alters it; with no line selected, as in an empty list, it
        // starts an inclusion instead.
        if (mIndice != 0)
            cmdAlterar_Click();
        else
            cmdIncluir_Click();
    });
}

void frmResduConsl::fgrResdu_GotFocus() {
    fgrResdu->setFocusRect(ui::flexFocusLight);
}

void frmResduConsl::fgrResdu_LostFocus() {
    fgrResdu->setFocusRect(ui::flexFocusNone);
}

void frmResduConsl::fgrResdu_MouseMove(int, int, int, int) {
    Trap trap;
    trap([&] {
        const int c = fgrResdu->MouseCol();
        // Explains the two shortened headings, "Id." and "Qtde."; over other columns the empty
        // text removes the tip.
        fgrResdu->setToolTipText(c == 1   ? QStringLiteral("Identificação do Resíduo")
                                 : c == 5 ? QStringLiteral("Quantidade Gerada de Resíduo")
                                          : QString());
    });
}

void frmResduConsl::optOperacao_Click(int) {
    Trap trap;
    trap([&] {
        // The index of the clicked option is ignored: what counts is whether option 0 is on, so
        // choosing option 1 or 2 changes nothing here.
        if (!optOperacao[0]->Value()) return;
        mIndice = fgrResdu->Rows() > 1 ? indiceSelecionado(fgrResdu) : 0;
        const bool linhas = fgrResdu->Rows() > 1;
        cmdIncluir->setEnabled(true);
        cmdAlterar->setEnabled(linhas);
        cmdExcluir->setEnabled(linhas);
        // The option can also be set while the window is still loading, and focus is moved only
        // once the window is visible.
        if (isVisible()) (linhas ? cmdAlterar : cmdIncluir)->setFocus();
    });
}

void frmResduConsl::cmdIncluir_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { mIndice = indiceSelecionado(fgrResdu); });
    // Set before frmResdu is shown, which works according to it. The same value later makes
    // reselecionar look for the newly included waste.
    trap([&] { gModo = QStringLiteral("Incluir_Resdu"); });
    trap([&] { Unload(); });
    trap([&] { mostrar(QStringLiteral("frmResdu")); });
    ui::setMousePointer(ui::vbDefault);
}

void frmResduConsl::cmdAlterar_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { mIndice = indiceSelecionado(fgrResdu); });
    if (!trap.stopped() && optOperacao[0]->Value() && mIndice != 0) {
        const int r = fgrResdu->RowSel();
        const auto cel = [&](int c) { return fgrResdu->TextMatrix(r, c); };
        // The line's values as they are now: the window unloads before the entry window shows.
        QStringList v;
        for (int c = 0; c < kColunas; ++c)
            v << cel(c);
        trap([&] { gModo = QStringLiteral("Alterar_Resdu"); });
        frmResdu* w = nullptr;
        // If the entry window cannot be obtained, w stays null, nothing is filled in and this
        // window stays open.
        trap([&] {
            w = ui::Forms::get<frmResdu>(QStringLiteral("frmResdu"));
            w->Text1->setVisible(false);
        });
        if (w) {
            trap([&] { w->txtcresdu->setText(v[0]); });
            trap([&] { w->txtnresduident->setText(v[1]); });
            trap([&] { w->txtdresdu->setText(v[2]); });
            // A code missing from its dictionary arrives as "Não Cadastrado", and with no such
            // entry the list is left without a selection. The code itself still reaches the entry
            // window from column 12, as the destination's does from column 9.
            trap([&] { w->escolherPorTexto(w->cbocestdofisco, v[3]); });
            trap([&] { w->txticlassresdu->setText(v[4]); });
            trap([&] { w->txtqresdu->setText(v[5]); });
            trap([&] { w->TXTCUNIDDMEDDA->setText(v[7]); });
            trap([&] { w->txtcsiglauniddmedda->setText(v[6]); });
            trap([&] { w->txtkresduorign->setText(v[8]); });
            trap([&] { w->txtcdestn->setText(v[9]); });
            trap([&] { w->escolherPorTexto(w->cboRes, v[11]); });
            trap([&] { w->txtdlocal->setText(v[10]); });
            trap([&] { w->txtcestdofisco->setText(v[12]); });
            trap([&] {
                // "E" selects the first option and "F" the second. Another value, as for a waste
                // without a destination, sets neither.
                if (v[13] == QLatin1String("E"))
                    w->optResduDestn[0]->setValue(true);
                else if (v[13] == QLatin1String("F"))
                    w->optResduDestn[1]->setValue(true);
            });
            trap([&] { Unload(); });
            trap([&] { w->Show(); });
        }
    }
    ui::setMousePointer(ui::vbDefault);
}

void frmResduConsl::cmdExcluir_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // Starts as "no", so nothing is deleted if the question could not be shown.
    int resposta = ui::vbNo;
    trap([&] {
        resposta = ui::MsgBox(QStringLiteral("Confirma Exclusão?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1,
                              kVTQ);
    });
    if (resposta == ui::vbYes) {
        trap([&] { mIndice = indiceSelecionado(fgrResdu); });
        // Must be set before Excluir_Resdu, whose reload calls reselecionar: a leftover
        // "Incluir_Resdu" could send it down the inclusion branch.
        trap([&] { gModo = QStringLiteral("Excluir_Resdu"); });
        trap([&] { Excluir_Resdu(); });
        trap([&] {
            if (fgrResdu->Rows() <= 1) {
                cmdAlterar->setEnabled(false);
                cmdExcluir->setEnabled(false);
            }
        });
    }
    ui::setMousePointer(ui::vbDefault);
}

// Deletes the waste of the current line together with all its destinations, since the condition
// names the waste and its identification but no destination. A waste with two destinations fills
// two lines, and deleting either one removes both.
void frmResduConsl::Excluir_Resdu() {
    const int r = fgrResdu->Row();
    if (r < 1) return; // the heading line names no waste
    const QString codigo = fgrResdu->TextMatrix(r, 0);
    const vtq::Value item(qint64(numeroCelula(fgrResdu->TextMatrix(r, 1))));
    const QString condicao =
        QStringLiteral("WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND CRESDU = ? AND NRESDUIDENT = ?");
    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        gSql = QStringLiteral("DELETE FROM RESDUDESTN ") + condicao;
        // The destinations go before the waste they belong to, both inside the one Gravar_Memorial
        // call. The code and identification follow the memorial's key, matching the five
        // placeholders.
        Executar(gSql, chave({codigo, item}));
        gSql = QStringLiteral("DELETE FROM RESDU ") + condicao;
        // The item may have gone already (another delete, an import): then nothing is removed.
        Executar_Exigido(gSql, chave({codigo, item}));
    });
    gHouveErro = false;
    // The list shows what the file holds, the item not found there included.
    carregar();
    if (feito) ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::vbInformation, kVTQ);
}

// Selects each waste line in turn and returns false if an error stops the pass. An empty list
// passes. Both cmdContinuar_Click and cmdVoltar_Click leave the window only when it returns true.
bool frmResduConsl::Verificar_Grade() {
    Trap trap;
    trap([&] {
        if (fgrResdu->Rows() <= 1) return;
        for (int i = 1; i < fgrResdu->Rows(); ++i)
            selecionarLinha(fgrResdu, i);
    });
    return !trap.stopped();
}

void frmResduConsl::cmdContinuar_Click() {
    if (!Verificar_Grade()) return;
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // The optional sections on the memorial's road as stored.
    int secoes = 0;
    // The sections are bits of one number; the inventory's bit is cleared so that it does not
    // affect the comparisons below.
    trap([&] { secoes = Estrada_Atual() & ~kSecaoInventario; });
    if (trap.stopped()) return;
    trap([&] {
        // The lowest bit present decides the next window. Odd values contain 1 and go to the
        // fuels; 2 and 6 go to the air pollution sources; 4 alone goes to the water balance. So 6
        // (2 + 4) opens frmFontesPolucArConsl first. With no section left, frmEntrg follows.
        if (secoes == 1 || secoes == 3 || secoes == 5 || secoes == 7)
            mostrar(QStringLiteral("frmCombustivelConsl"));
        else if (secoes == 2 || secoes == 6)
            mostrar(QStringLiteral("frmFontesPolucArConsl"));
        else if (secoes == 4)
            mostrar(QStringLiteral("frmBalancHidrc"));
    });
    trap([&] {
        if (secoes == 0) mostrar(QStringLiteral("frmEntrg"));
    });
    trap([&] { Unload(); });
    ui::setMousePointer(ui::vbDefault);
}

void frmResduConsl::cmdVoltar_Click() {
    if (!Verificar_Grade()) return;
    fecharEMostrar(this, QStringLiteral("frmMaqnsEqptosConsl"));
}

void frmResduConsl::Form_QueryUnload(int&) {
    // Remembers the current line, heading included in the count, so that reselecionar can return
    // to it when the window next loads.
    gLinhaResdu = qint16(fgrResdu->Row());
}
