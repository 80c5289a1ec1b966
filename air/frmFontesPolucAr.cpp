/*
 * Drives the entry window in which a process, a stack, a piece of control equipment or a pollutant
 * is included or altered, the global gModo deciding which. The constructor builds the controls for
 * the different modes, mostly hidden; Form_Load reveals those of the current mode and fills the
 * pick lists, and the first Form_Activate keeps the texts that later count as unchanged. Picking a
 * row copies its code and description into the row above, opens the next quantity box and moves
 * the focus there. Arranjar lays out the strip of pick lists around the column in use. cmdOk_Click
 * hands over to the mode's own procedure and reads from shared flags whether the window stays open
 * or gives way to the list.
 */
#include "air/frmFontesPolucAr.h"

#include "air/comum.h"
#include "core/caixas.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/pesquisa.h"
#include "core/proprios.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QFont>
#include <cmath>

using namespace air;

namespace {

// The list window's name as ui::Forms knows it. Remover_Chamine_Provisoria_Ao_Sair looks the same
// two windows up by literal name, so a renamed form has to change there as well.
const QString kLista = QStringLiteral("frmFontesPolucArConsl");

const QString kDicaPalavra = QStringLiteral("( Digite a palavra-chave e tecle <ENTER> )");
const QString kDicaUnidadeMaterial = QStringLiteral("(Selecione com duplo clique)");
const QString kDicaResultados =
    QStringLiteral("( Digite a palavra-chave e tecle <ENTER> ou selecione com duplo clique )");

// Normal widths of the strip's columns.
constexpr int kLarguraProcesso = 2035;
constexpr int kLarguraFonte = 2035;
// The normal widths keep neighbours apart: the source list ends at 2115 + 2035 = 4150, before the
// unit list at 4200; that one ends at 4200 + 1880 = 6080, before the materials at 6124; these end
// at 6124 + 2200 = 8324, before the last list at 8385. Arranjar widens one column at a time and
// puts the others back to these values.
constexpr int kLarguraUniddFonte = 1880;
constexpr int kLarguraMatrl = 2200;
constexpr int kLarguraUniddMatrl = 1880;

// The dictionary's units whose code is below 99000 and does not end in 00.
const QString kUnidadesFonte =
    QStringLiteral("SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA < 99000 AND "
                   "CUNIDDMEDDA % 100 <> 0");
// Units of a material quantity: 1001 to 1299 but 1100 and 1200, and 2101 to 2199.
const QString kUnidadesMaterial = QStringLiteral(
    "SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE (CUNIDDMEDDA > 1000 AND "
    "CUNIDDMEDDA < 1300 AND CUNIDDMEDDA <> 1200 AND CUNIDDMEDDA <> 1100) OR (CUNIDDMEDDA > 2100 "
    "AND CUNIDDMEDDA < 2200 AND CUNIDDMEDDA % 100 <> 0)");
// Dictionary materials offered: codes strictly between 1000 and 1300 or 2100 and 2200, or not
// ending in 00.
const QString kFiltroMateriais =
    QStringLiteral("((d.CMATRIPRIMA > 1000 AND d.CMATRIPRIMA < 1300) OR (d.CMATRIPRIMA > 2100 AND "
                   "d.CMATRIPRIMA < 2200) OR d.CMATRIPRIMA % 100 <> 0)");
// The description a memorial's first row gives to a dictionary item without one.
const QString kMaterialDaMemoria =
    QStringLiteral("(SELECT m.DMATRIPRIMA FROM MATRIPRIMAPRODT m WHERE m.CMATRIPRIMA = d.CMATRIPRIMA "
                   "ORDER BY m.rowid LIMIT 1)");
// A correlated subquery: it needs an outer DICNRFONTE aliased d. It looks through the machines of
// all memorials, not the current one alone, and takes the lowest rowid so that the answer does not
// vary between runs. With no matching machine it gives Null, and adicionar then skips the row.
const QString kFonteDaMemoria =
    QStringLiteral("(SELECT m.DFONTE FROM MAQNAEQUPM m WHERE m.CFONTE = d.CFONTE ORDER BY m.rowid LIMIT 1)");

// Adds the rows of a query (code, description) to a list, in one go; a row without a
// description is skipped. PorDescricao puts them in the order of ORDER BY description COLLATE
// PTBR (equal ones as the query gives them), sorted here on one key per row.
enum class Ordem { DaConsulta, PorDescricao };
// The query must give the code first and the description second, because the double-click handlers
// read the code back through ItemData. Rows are appended and nothing is cleared, which lets a
// caller put the dictionary's rows and the memorial's own rows in one list with two calls; a
// caller that refills a list clears it first.
void adicionar(ui::ListBox* lista, const QString& sql, const dao::Params& p = {}, Ordem ordem = Ordem::DaConsulta) {
    gSql = sql;
    ui::EntryBatch entradas;
    gBanco->ForEachRow(sql, p, [&](const dao::RowReader& linha) { Juntar_Campo(entradas, linha, 1, linha.LongLong(0), false); });
    if (ordem == Ordem::PorDescricao) ui::sortAsPtbr(entradas);
    lista->AddItems(std::move(entradas));
}

// The current memorial's key (NMUNCP, NSEQNC): the own machines and materials a list offers are
// its own, the only ones its process may name (core/referencias).
dao::Params doMemorial() {
    // Bound in this order wherever a query says NMUNCP = ? AND NSEQNC = ?. The keyword searches
    // append their word to it with <<, so their extra placeholder has to come after these two.
    return {Value(qint64(gNmuncp)), Value(gNseqnc)};
}

// An empty list has no row 0 to select, so it is left without a selection; the double-click
// handlers return at once when ListIndex is below 0.
void selecionarPrimeiro(ui::ListBox* lista) {
    if (lista->ListCount() > 0) lista->setListIndex(0);
}

// Gives the focus to a control that can take it (enabled and shown within the window).
void focar(QWidget* w) {
    // Qt counts a disabled or hidden parent against its child, so a caller must enable and show
    // the surrounding picture box before calling this, or the focus stays where it was.
    // isVisibleTo(window()) leaves the window's own state out, so the test also holds while the
    // window is not yet on screen.
    if (w->isEnabled() && w->isVisibleTo(w->window())) w->setFocus();
}

} // namespace

// The order matters: ligarEventos and registrarCampos use the control pointers that criarControles
// assigns. What depends on gModo waits for Form_Load.
frmFontesPolucAr::frmFontesPolucAr() : ui::Form(QStringLiteral("frmFontesPolucAr"), /*mdiChild=*/true) {
    criarControles();
    ligarEventos();
    registrarCampos();
}

// Creates the controls for the different modes at fixed places in twips, most of them hidden or
// disabled; Form_Load shows what its mode needs. Controls that share a parent are stacked in order
// of creation, later ones on top, so moving a block of this method can put an entry box underneath
// a frame.
void frmFontesPolucAr::criarControles() {
    prepararJanela(this);
    const auto caixa = [](QWidget* pai, const char* nome, int l, int t, int w, int h = 285) {
        auto* c = new ui::TextBox(pai, QLatin1String(nome));
        place(c, l, t, w, h);
        return c;
    };
    const auto rotulo = [](QWidget* pai, const QString& texto, int l, int t, int w, int h = 240,
                           const char* nome = "") {
        auto* r = new ui::Label(pai, QLatin1String(nome), texto);
        place(r, l, t, w, h);
        return r;
    };
    // A borderless holder for entry boxes. In Qt a child of a disabled widget cannot be used, so
    // boxes that must open while their frame stays disabled are placed in such a holder beside the
    // frame, and the holder is what gets enabled, disabled, shown or hidden.
    const auto painel = [](QWidget* pai, const char* nome, int l, int t, int w, int h) {
        auto* p = new ui::PictureBox(pai, QLatin1String(nome));
        p->setBorderStyle(0);
        place(p, l, t, w, h);
        return p;
    };
    // Lists sort themselves unless told otherwise; lstdECP is created unsorted because adicionar
    // hands it rows already ordered by description. Mouse tracking makes move events arrive with
    // no button pressed, which the tooltips of listaTooltip depend on.
    const auto lista = [](QWidget* pai, const char* nome, int l, int t, int w, int h, bool ordenada = true) {
        auto* l2 = new ui::ListBox(pai, QLatin1String(nome));
        l2->setSorted(ordenada);
        l2->setMouseTracking(true);
        place(l2, l, t, w, h);
        return l2;
    };

    // Header
    fraCbclh = new ui::Frame(this, QStringLiteral("fraCbclh"));
    fraCbclh->setFlat(true);
    place(fraCbclh, 922, 0, 9870, 240);
    txtVTQ = caixa(fraCbclh, "txtVTQ", 0, 0, 900, 240);
    txtRazaoSocil = caixa(fraCbclh, "txtRazaoSocil", 1000, 0, 7470, 240);
    txtAinfrm = caixa(fraCbclh, "txtAinfrm", 8600, 0, 1155, 240);
    // Disabling the frame also disables the three boxes inside it, so the header can be read but
    // not typed into.
    fraCbclh->setEnabled(false);

    // Chimney
    fraChamn = new ui::Frame(this, QStringLiteral("fraChamn"), QStringLiteral("Chaminé"));
    place(fraChamn, 720, 465, 10215, 1155);
    fraChamn->setVisible(false);
    fraChamn->setEnabled(false);
    rotulo(fraChamn, QStringLiteral("Chaminé"), 120, 300, 900);
    rotulo(fraChamn, QStringLiteral("Temperatura (°C)"), 1100, 300, 1400);
    rotulo(fraChamn, QStringLiteral("Vazão (Nm³/h)"), 2600, 300, 1400);
    rotulo(fraChamn, QStringLiteral("Teor de Oxigênio (%)"), 3990, 300, 1575);
    rotulo(fraChamn, QStringLiteral("Altura (m)"), 5600, 300, 1400);
    rotulo(fraChamn, QStringLiteral("Área Interna (m²)"), 7100, 300, 1400);
    rotulo(fraChamn, QStringLiteral("Dist. Receptor (km)"), 8600, 300, 1500);
    txtqTempr = caixa(fraChamn, "txtqTempr", 1100, 600, 1200);
    txtqvazao = caixa(fraChamn, "txtqvazao", 2600, 600, 1200);
    txtqTeorOxign = caixa(fraChamn, "txtqTeorOxign", 4100, 600, 1200);
    txtqAltra = caixa(fraChamn, "txtqAltra", 5600, 600, 1200);
    txtqArea = caixa(fraChamn, "txtqArea", 7100, 600, 1200);
    txtqDistnRecpt = caixa(fraChamn, "txtqDistnRecpt", 8600, 600, 1200);
    lblObsChamn =
        rotulo(this, QStringLiteral("* Caso o empreendimento não possua chaminés, cadastre a chaminé 999"),
               720, 1680, 6000, 240, "lblObsChamn");
    lblObsChamn->setVisible(false);
    // Over the frame at window level: the number stays typable while the frame is disabled.
    picChamnIdent = painel(this, "picChamnIdent", 840, 1065, 705, 285);
    picChamnIdent->setVisible(false);
    // The holder lies over the first column of the frame's row of boxes: 720 + 120 = 840 across
    // and 465 + 600 = 1065 down. Moving fraChamn means moving it by the same amount.
    picChamnIdent->setEnabled(false);
    txtnChamnIdent = caixa(picChamnIdent, "txtnChamnIdent", 0, 0, 705);

    // The process row, its fields never typed into; the picture boxes over it take the entries.
    fraProces = new ui::Frame(this, QStringLiteral("fraProces"));
    place(fraProces, 607, 1680, 10500, 1425);
    fraProces->setVisible(false);
    fraProces->setEnabled(false);
    rotulo(fraProces, QStringLiteral("Processo"), 100, 180, 1200);
    rotulo(fraProces, QStringLiteral("Código"), 100, 450, 700);
    rotulo(fraProces, QStringLiteral("Ident."), 820, 450, 450);
    rotulo(fraProces, QStringLiteral("Fonte"), 1400, 180, 1200);
    rotulo(fraProces, QStringLiteral("Código"), 1400, 450, 800);
    rotulo(fraProces, QStringLiteral("Capac."), 2753, 450, 705);
    rotulo(fraProces, QStringLiteral("Unidade"), 3480, 450, 640);
    rotulo(fraProces, QStringLiteral("Qtde."), 4133, 450, 705);
    rotulo(fraProces, QStringLiteral("Material"), 4900, 180, 1200);
    rotulo(fraProces, QStringLiteral("Código"), 4900, 450, 850);
    rotulo(fraProces, QStringLiteral("Qtd.ano"), 5798, 450, 690);
    rotulo(fraProces, QStringLiteral("Unidade"), 6520, 450, 615);
    rotulo(fraProces, QStringLiteral("Teor de Enxofre"), 7148, 180, 1185);
    rotulo(fraProces, QStringLiteral("(%)"), 7148, 450, 1000);
    rotulo(fraProces, QStringLiteral("Período Funcionam."), 8400, 180, 1948);
    rotulo(fraProces, QStringLiteral("Horas/Dia"), 8248, 450, 1000);
    rotulo(fraProces, QStringLiteral("Dias/Ano"), 9348, 450, 1000);
    txtnprocs = caixa(fraProces, "txtnprocs", 100, 735, 700);
    txtnprocsident = caixa(fraProces, "txtnprocsident", 820, 735, 450);
    txtcFonte = caixa(fraProces, "txtcFonte", 1400, 735, 800);
    txtcSiglaCapcdFonte = caixa(fraProces, "txtcSiglaCapcdFonte", 3480, 735, 620);
    txtcMatrl = caixa(fraProces, "txtcMatrl", 4900, 735, 850);
    txtcSiglaMatrl = caixa(fraProces, "txtcSiglaMatrl", 6520, 735, 600);
    txtdprocs = caixa(fraProces, "txtdprocs", 100, 1050, 2550);
    txtdprocs->setLocked(true);
    txtdprocs->setMaxLength(100);
    txtdFonte = caixa(fraProces, "txtdFonte", 2700, 1050, 2150);
    txtdMatrl = caixa(fraProces, "txtdMatrl", 4900, 1050, 2200);

    // The four holders of this row are placed in window coordinates over gaps in fraProces: this
    // one at 607 + 2753 = 3360 and 1680 + 735 = 2415, the next ones at 607 + 4133, 607 + 5798 and
    // 607 + 7148. They are siblings of the frame, not children, so they do not follow it when it
    // is moved, hidden or disabled.
    picqCapcdFonte = painel(this, "picqCapcdFonte", 3360, 2415, 705, 285);
    txtqCapcdFonte = caixa(picqCapcdFonte, "txtqCapcdFonte", 0, 0, 705);
    picqCapcdFonte->setVisible(false);
    picqCapcdFonte->setEnabled(false);
    picqFonte = painel(this, "picqFonte", 4740, 2415, 705, 285);
    txtqFonte = caixa(picqFonte, "txtqFonte", 0, 0, 705);
    // Unlike its neighbours this holder is not disabled at creation. txtdProces_KeyPress tries it
    // first as the place to send the focus when a keyword is entered.
    picqFonte->setVisible(false);
    picqMatriPrima = painel(this, "picqMatriPrima", 6405, 2415, 690, 285);
    txtqMatriPrima = caixa(picqMatriPrima, "txtqMatriPrima", 0, 0, 690);
    picqMatriPrima->setVisible(false);
    picqMatriPrima->setEnabled(false);
    // One holder for three boxes that open together: sulphur content, hours per day and days per
    // year. The offsets 1100 and 2200 put the last two under their headings, 8248 - 7148 and 9348
    // - 7148.
    picqTeorS = painel(this, "picqTeorS", 7755, 2415, 3255, 285);
    txtqTeorS = caixa(picqTeorS, "txtqTeorS", 0, 0, 1000);
    txtqPerdoFuncmHora = caixa(picqTeorS, "txtqPerdoFuncmHora", 1100, 0, 1000);
    txtqPerdoFuncmDia = caixa(picqTeorS, "txtqPerdoFuncmDia", 2200, 0, 1000);
    picqTeorS->setVisible(false);
    picqTeorS->setEnabled(false);
    // Holds the code of the chosen unit out of sight while txtcSiglaCapcdFonte shows its
    // abbreviation; lerUnidade fills both together. txtcUniddMatrl below does the same for the
    // material's unit. The codes also count in the text that tells whether a process was changed.
    txtcUniddCapcdFonte = caixa(this, "txtcUniddCapcdFonte", 0, 0, 705);
    txtcUniddCapcdFonte->setVisible(false);
    txtcUniddMatrl = caixa(this, "txtcUniddMatrl", 0, 300, 705);
    txtcUniddMatrl->setVisible(false);

    // The equipment row
    picProcesECP = painel(this, "picProcesECP", 3510, 3210, 4680, 915);
    picProcesECP->setVisible(false);
    rotulo(picProcesECP, QStringLiteral("Equipamento de Controle de Poluição"), 60, 0, 4500);
    rotulo(picProcesECP, QStringLiteral("Código"), 60, 270, 700);
    rotulo(picProcesECP, QStringLiteral("Seq."), 780, 270, 500);
    rotulo(picProcesECP, QStringLiteral("Qtde."), 1350, 270, 600);
    rotulo(picProcesECP, QStringLiteral("R"), 2010, 270, 400);
    rotulo(picProcesECP, QStringLiteral("Descrição"), 2460, 270, 2160);
    pnlkeyecp = painel(picProcesECP, "pnlkeyecp", 60, 510, 700, 285);
    txtnECP = caixa(pnlkeyecp, "txtnECP", 0, 0, 700);
    txtnSeqncECP = caixa(picProcesECP, "txtnSeqncECP", 780, 510, 500);
    pnldecp = painel(picProcesECP, "pnldecp", 2460, 510, 2160, 285);
    txtdECP = caixa(pnldecp, "txtdECP", 0, 0, 2160);
    txtdECP->setLocked(true);
    // Lies over the quantity and flag columns of picProcesECP: 3510 + 1350 = 4860 and 3210 + 510 =
    // 3720. Being a separate holder, it can be opened or shut apart from the code, sequence and
    // description.
    picECP = painel(this, "picECP", 4860, 3720, 1065, 285);
    txtqECP = caixa(picECP, "txtqECP", 0, 0, 600);
    txtsRecptECP = caixa(picECP, "txtsRecptECP", 660, 0, 405);
    txtsRecptECP->setMaxLength(1);
    picECP->setVisible(false);
    picEmissPotnc = painel(this, "picEmissPotnc", 5302, 3705, 1395, 315);
    picEmissPotnc->setVisible(false);
    picEmissPotnc->setEnabled(false);

    // Pollutants
    // Pollutants: the row of a stack's or a process's pollutant (below the process row, which
    // the process pollutants show with it), and their pick lists where the strip stands.
    fraPolnt = new ui::Frame(this, QStringLiteral("fraPolnt"), QStringLiteral("Poluente"));
    place(fraPolnt, 607, 3150, 10500, 900);
    fraPolnt->setVisible(false);
    rotulo(fraPolnt, QStringLiteral("Código"), 100, 270, 700);
    rotulo(fraPolnt, QStringLiteral("Descrição"), 900, 270, 3000);
    rotulo(fraPolnt, QStringLiteral("Sigla"), 4000, 270, 900);
    rotulo(fraPolnt, QStringLiteral("Emissão"), 4695, 270, 1395);
    rotulo(fraPolnt, QStringLiteral("Unidade"), 6200, 270, 1200);
    // Three pairs of boxes share one place each: code, abbreviation and unit. The first code box,
    // the first abbreviation box and txtcSiglaUnidd serve a stack's pollutant, their twins a
    // process's pollutant. Form_Load hides one of each pair according to the mode; with both
    // visible the later one would cover the other.
    txtnpolnt = caixa(fraPolnt, "txtnpolnt", 100, 555, 700);
    txtcPolnt = caixa(fraPolnt, "txtcPolnt", 100, 555, 700);
    txtdPolnt = caixa(fraPolnt, "txtdPolnt", 900, 555, 3000);
    txtcSiglaPolnt = caixa(fraPolnt, "txtcSiglaPolnt", 4000, 555, 600);
    txtnSiglaPolnt = caixa(fraPolnt, "txtnSiglaPolnt", 4000, 555, 600);
    txtcSiglaUnidd = caixa(fraPolnt, "txtcSiglaUnidd", 6200, 555, 1200);
    txtcSiglaPotnc = caixa(fraPolnt, "txtcSiglaPotnc", 6200, 555, 1200);
    fraPolnt->setEnabled(false);
    // Stands at the same place as picEmissPotnc, 607 + 4695 = 5302 and 3150 + 555 = 3705. The
    // stack modes show this one and the process modes the other, so the two are not meant to be
    // visible together.
    picPolnt = painel(this, "picPolnt", 5302, 3705, 1395, 315);
    txtqEmiss = caixa(picPolnt, "txtqEmiss", 0, 0, 1395);
    picPolnt->setVisible(false);
    picPolnt->setEnabled(false);
    txtqEmissPotnc = caixa(picEmissPotnc, "txtqEmissPotnc", 0, 0, 1395);
    // picEmissPotnc was created before fraPolnt, so it would lie underneath that frame, where its
    // box could be neither seen nor clicked.
    picEmissPotnc->raise();
    fraPolnt1 = new ui::Frame(this, QStringLiteral("fraPolnt1"));
    fraPolnt1->setFlat(true);
    // A frame without a border. A styled frame hands its controls the application's font, not
    // the window's: both are the program's face.
    fraPolnt1->setStyleSheet(QStringLiteral("QGroupBox#fraPolnt1 { border: 0; }"));
    place(fraPolnt1, 652, 4155, 10860, 2070);
    fraPolnt1->setVisible(false);
    lblMsgPolnt = rotulo(fraPolnt1, kDicaRapida, 0, 0, 4290, 195, "lblMsgPolnt");
    txtdPolntConsl = caixa(fraPolnt1, "txtdPolntConsl", 15, 420, 4150);
    lstdPolnt = lista(fraPolnt1, "lstdPolnt", 0, 765, 4150, 1230);
    lblMsgUniddMedda = rotulo(fraPolnt1, kDicaRapida, 4500, 0, 4290, 195, "lblMsgUniddMedda");
    txtdUniddMedda = caixa(fraPolnt1, "txtdUniddMedda", 4500, 420, 3000);
    lstdUniddMedda = lista(fraPolnt1, "lstdUniddMedda", 4500, 765, 3000, 1230);
    // The two boxes are created inside the loop's own list, hidden at once, and hold unit codes
    // only. They are still text boxes because a change of txtcUnidd is what tells the window that
    // the unit of a stack's pollutant was altered.
    for (ui::TextBox* t : {txtcUnidd = caixa(this, "txtcUnidd", 0, 600, 705),
                          txtcUniddPotnc = caixa(this, "txtcUniddPotnc", 0, 900, 705)})
        t->setVisible(false);

    // The strip of pick lists
    fraProces1 = new ui::Frame(this, QStringLiteral("fraProces1"));
    fraProces1->setFlat(true);
    // A frame without a border. A styled frame hands its controls the application's font, not
    // the window's: both are the program's face.
    fraProces1->setStyleSheet(QStringLiteral("QGroupBox#fraProces1 { border: 0; }"));
    place(fraProces1, 652, 4155, 10860, 2070);
    fraProces1->setVisible(false);
    lblProcs = rotulo(fraProces1, QStringLiteral("Processo"), 45, 195, 2055, 255, "lblProcs");
    lblFonte = rotulo(fraProces1, QStringLiteral("Fonte"), 2100, 195, 1980, 255, "lblFonte");
    lblUniFonte = rotulo(fraProces1, QStringLiteral("Unidade da Fonte"), 4200, 195, 1830, 255, "lblUniFonte");
    lblMatrl = rotulo(fraProces1, QStringLiteral("Material"), 6120, 195, 1980, 255, "lblMatrl");
    lblUniddMatrl =
        rotulo(fraProces1, QStringLiteral("Unidade do Material"), 8400, 195, 1980, 255, "lblUniddMatrl");
    txtdProces = caixa(fraProces1, "txtdProces", 15, 420, kLarguraProcesso);
    txtdProces->setMaxLength(100); // a keyword that finds nothing becomes the description
    txtdFonteConsl = caixa(fraProces1, "txtdFonteConsl", 2145, 405, kLarguraFonte);
    txtdUniddFonte = caixa(fraProces1, "txtdUniddFonte", 4200, 405, kLarguraUniddFonte);
    txtdMatrlConsl = caixa(fraProces1, "txtdMatrlConsl", 6124, 405, kLarguraMatrl);
    txtdUniddMatrl = caixa(fraProces1, "txtdUniddMatrl", 8400, 405, kLarguraUniddMatrl);
    lstdProces = lista(fraProces1, "lstdProces", 0, 765, kLarguraProcesso, 1230);
    lstdFonte = lista(fraProces1, "lstdFonte", 2115, 765, kLarguraFonte, 1230);
    lstdUniddFonte = lista(fraProces1, "lstdUniddFonte", 4200, 765, kLarguraUniddFonte, 1230);
    lstdMatrl = lista(fraProces1, "lstdMatrl", 6124, 765, kLarguraMatrl, 1230);
    lstdUniddMatrl = lista(fraProces1, "lstdUniddMatrl", 8385, 765, kLarguraUniddMatrl, 1230);
    // Created last: lies over the labels it moves across.
    lblMsgGeral = rotulo(fraProces1, kDicaRapida, 0, 0, 4290, 195, "lblMsgGeral");
    // The strip starts empty. Form_Load shows the process column when a process is included, and
    // the following columns are revealed as the previous step is completed, so a column is not
    // offered before its turn.
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblProcs, lblFonte, lblUniFonte, lblMatrl, lblUniddMatrl, txtdProces, lstdProces, txtdFonteConsl,
             lstdFonte, txtdUniddFonte, lstdUniddFonte, txtdMatrlConsl, lstdMatrl, txtdUniddMatrl,
             lstdUniddMatrl, lblMsgGeral})
        w->setVisible(false);
    // The keyword results for processes. It is a child of the window, not of the strip, and covers
    // lstdProces at the same height, 4155 + 765 = 4920. OptPesquisa_Click shows one of the two and
    // hides the other.
    lstdProces2 = lista(this, "lstdProces2", 645, 4920, kLarguraProcesso, 1230);
    lstdProces2->setVisible(false);
    txtDesc = caixa(this, "txtDesc", 652, 6675, 6840);
    txtDesc->setLocked(true);
    txtDesc->setVisible(false);

    // The equipment pick list
    fraECP1 = new ui::Frame(this, QStringLiteral("fraECP1"));
    fraECP1->setFlat(true);
    // A frame without a border. A styled frame hands its controls the application's font, not
    // the window's: both are the program's face.
    fraECP1->setStyleSheet(QStringLiteral("QGroupBox#fraECP1 { border: 0; }"));
    place(fraECP1, 3457, 4065, 4800, 2430);
    fraECP1->setVisible(false);
    lblMsgECP = rotulo(fraECP1, kDicaRapida, 120, 0, 4290, 195, "lblMsgECP");
    txtdECPConsl = caixa(fraECP1, "txtdECPConsl", 45, 180, 4710, 300);
    lstdECP = lista(fraECP1, "lstdECP", 0, 585, 4710, 1815, /*ordenada=*/false);

    // Search modes
    const auto opcoes = [](ui::Frame* frame, const char* nome, std::array<ui::OptionButton*, 2>& par) {
        const QStringList textos{QStringLiteral("Pesquisa Rápida"), QStringLiteral("Por Palavra-Chave")};
        for (int i = 0; i < 2; ++i) {
            par[i] = new ui::OptionButton(frame, QLatin1String(nome), textos[i]);
            par[i]->setIndex(i);
            place(par[i], i == 0 ? 120 : 2000, 150, 1850, 255);
        }
        // Quick search is the starting mode. No signal is connected yet at this point, so setting
        // the option runs none of the Click handlers.
        par[0]->setValue(true);
    };
    fraPesquisa = new ui::Frame(this, QStringLiteral("fraPesquisa"));
    place(fraPesquisa, 630, 6120, 5595, 1500);
    opcoes(fraPesquisa, "OptPesquisa", OptPesquisa);
    lblAjudaPesquisa =
        rotulo(fraPesquisa,
               QStringLiteral(
                   "Não encontrada a descrição desejada (Pesquisa Rápida) :\n"
                   "1. Clique na opção Por Palavra-Chave;\n"
                   "2. Digite uma palavra contida na descrição desejada e aperte a tecla ENTER;\n"
                   "3. O programa localizará descrições que contenham a palavra digitada;\n"
                   "4. Não localizando a descrição desejada, o usuário poderá incluir essa nova descrição\n"
                   "5. Complete a descrição."),
               120, 420, 5355, 1050, "lblAjudaPesquisa");
    lblAjudaPesquisa->setFrameShape(QFrame::Box);
    lblAjudaPesquisa->setWordWrap(true);
    // Its six steps need a smaller face: the box cannot grow between the list above it and the
    // window's bottom edge.
    QFont ajuda = lblAjudaPesquisa->font();
    ajuda.setPointSize(7);
    lblAjudaPesquisa->setFont(ajuda);
    fraPesquisa->setVisible(false);
    fraPesquisaFonte = new ui::Frame(this, QStringLiteral("fraPesquisaFonte"));
    place(fraPesquisaFonte, 2730, 6120, 3900, 465);
    opcoes(fraPesquisaFonte, "OptPesquisaFonte", OptPesquisaFonte);
    fraPesquisaFonte->setVisible(false);
    fraPesquisaMatrl = new ui::Frame(this, QStringLiteral("fraPesquisaMatrl"));
    place(fraPesquisaMatrl, 6885, 6120, 3900, 465);
    opcoes(fraPesquisaMatrl, "OptPesquisaMatrl", OptPesquisaMatrl);
    fraPesquisaMatrl->setVisible(false);

    // Buttons
    fraOperacao = new ui::Frame(this, QStringLiteral("fraOperacao"), QStringLiteral("Operação"));
    place(fraOperacao, 8200, 6600, 3405, 780);
    cmdOk = new ui::CommandButton(fraOperacao, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    place(cmdOk, 200, 300, 870, 345);
    cmdCancelar =
        new ui::CommandButton(fraOperacao, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    place(cmdCancelar, 1305, 300, 870, 345);
    // Leaves without checking the field left for it: what was typed is dropped.
    cmdCancelar->setCausesValidation(false);
    cmdfechar = new ui::CommandButton(fraOperacao, QStringLiteral("cmdfechar"), QStringLiteral("&Fechar"));
    place(cmdfechar, 2415, 300, 870, 345);
    // Both stay off until habilitarOk(true) finds something to save; meanwhile Fechar is the way
    // out.
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);

    // The limits count characters, the decimal mark included: 3 in txtqTeorS takes "2,5" or "10"
    // but not "10,5". Inside the loop the name caixa is the box from this table and hides the
    // helper of that name above.
    const std::pair<ui::TextBox*, int> limites[] = {
        {txtqCapcdFonte, 8},    {txtqFonte, 5}, {txtqMatriPrima, 11}, {txtqPerdoFuncmHora, 2},
        {txtqPerdoFuncmDia, 3}, {txtqTeorS, 3}, {txtqEmiss, 10},      {txtnECP, 3},
        {txtnChamnIdent, 3},    {txtqTempr, 3}, {txtqvazao, 6},       {txtqTeorOxign, 4},
        {txtqAltra, 3},         {txtqArea, 6},  {txtqDistnRecpt, 4},  {txtnSeqncECP, 1},
        {txtqECP, 4},           {txtdECP, 30}};
    for (const auto& [caixa, n] : limites)
        caixa->setMaxLength(n);
    caixas::Alargar(this, caixas::Caixas_Ar());
}

// Joins the controls' signals to their handlers. KeyPress handlers receive the key by reference:
// setting it to 0 after Enter (13) marks it as used up, so the control does not act on it a second
// time. The connections have this window as their context, so Qt drops them when it is destroyed.
void frmFontesPolucAr::ligarEventos() {
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdfechar, &ui::CommandButton::Click, this, [this] { cmdfechar_Click(); });

    connect(lstdProces, &ui::ListBox::Click, this, [this] { lstdProces_Click(); });
    connect(lstdProces2, &ui::ListBox::Click, this, [this] { lstdProces2_Click(); });
    connect(lstdFonte, &ui::ListBox::Click, this, [this] { lstdFonte_Click(); });
    connect(lstdUniddFonte, &ui::ListBox::Click, this, [this] { lstdUniddFonte_Click(); });
    connect(lstdMatrl, &ui::ListBox::Click, this, [this] { lstdMatrl_Click(); });
    connect(lstdUniddMatrl, &ui::ListBox::Click, this, [this] { lstdUniddMatrl_Click(); });
    connect(lstdProces, &ui::ListBox::DblClick, this, [this] { lstdProces_DblClick(); });
    connect(lstdProces2, &ui::ListBox::DblClick, this, [this] { lstdProces2_DblClick(); });
    connect(lstdFonte, &ui::ListBox::DblClick, this, [this] { lstdFonte_DblClick(); });
    connect(lstdUniddFonte, &ui::ListBox::DblClick, this, [this] { lstdUniddFonte_DblClick(); });
    connect(lstdMatrl, &ui::ListBox::DblClick, this, [this] { lstdMatrl_DblClick(); });
    connect(lstdUniddMatrl, &ui::ListBox::DblClick, this, [this] { lstdUniddMatrl_DblClick(); });
    connect(lstdECP, &ui::ListBox::DblClick, this, [this] { lstdECP_DblClick(); });
    connect(lstdPolnt, &ui::ListBox::DblClick, this, [this] { lstdPolnt_DblClick(); });
    connect(lstdUniddMedda, &ui::ListBox::DblClick, this, [this] { lstdUniddMedda_DblClick(); });
    // Enter in a list picks its item, as a double click does (not in the keyword results).
    const auto enter = [this](ui::ListBox* l, void (frmFontesPolucAr::*pick)()) {
        connect(l, &ui::ListBox::KeyPress, this, [this, pick](int& k) {
            if (k == 13) {
                k = 0;
                (this->*pick)();
            }
        });
    };
    enter(lstdProces, &frmFontesPolucAr::lstdProces_DblClick);
    enter(lstdFonte, &frmFontesPolucAr::lstdFonte_DblClick);
    enter(lstdUniddFonte, &frmFontesPolucAr::lstdUniddFonte_DblClick);
    enter(lstdMatrl, &frmFontesPolucAr::lstdMatrl_DblClick);
    enter(lstdUniddMatrl, &frmFontesPolucAr::lstdUniddMatrl_DblClick);
    enter(lstdECP, &frmFontesPolucAr::lstdECP_DblClick);
    // Tooltips: the item under the pointer.
    for (ui::ListBox* l : {lstdProces, lstdFonte, lstdUniddFonte, lstdMatrl, lstdUniddMatrl})
        connect(l, &ui::ListBox::MouseMove, this,
                [this, l](int, int, int, int y) { listaTooltip(l, y, 205); });
    connect(lstdProces2, &ui::ListBox::MouseMove, this,
            [this](int, int, int, int y) { listaTooltip(lstdProces2, y, 205, true); });
    connect(lstdECP, &ui::ListBox::MouseMove, this,
            [this](int, int, int, int y) { listaTooltip(lstdECP, y, 201.67); });

    // The index is captured by value, since the handlers run long after the loop has ended; index
    // 0 is quick search and 1 is the keyword mode in the three groups.
    for (int i = 0; i < 2; ++i) {
        connect(OptPesquisa[i], &ui::OptionButton::Click, this, [this, i] { OptPesquisa_Click(i); });
        connect(OptPesquisaFonte[i], &ui::OptionButton::Click, this,
                [this, i] { OptPesquisaFonte_Click(i); });
        connect(OptPesquisaMatrl[i], &ui::OptionButton::Click, this,
                [this, i] { OptPesquisaMatrl_Click(i); });
    }
    connect(txtcUnidd, &ui::TextBox::Change, this, [this] { txtcUnidd_Change(); });

    // Search boxes: type-ahead, the Down key, the apostrophe filter and Enter.
    connect(txtdProces, &ui::TextBox::Change, this, [this] {
        Trap trap;
        trap([&] { Procurar_Lista(txtdProces, lstdProces); });
    });
    connect(txtdFonteConsl, &ui::TextBox::Change, this, [this] {
        Trap trap;
        trap([&] {
            // In keyword mode the list holds the results of the last search, and typing a new word
            // must not move the selection in it. The list is left alone until Enter runs
            // Pesquisar_Fonte. The material box follows the same rule.
            if (OptPesquisaFonte[0]->Value()) Procurar_Lista(txtdFonteConsl, lstdFonte);
        });
    });
    connect(txtdMatrlConsl, &ui::TextBox::Change, this, [this] {
        Trap trap;
        trap([&] {
            if (OptPesquisaMatrl[0]->Value()) Procurar_Lista(txtdMatrlConsl, lstdMatrl);
        });
    });
    // For boxes whose list has a single search mode, so each change of the text moves the
    // selection without a test. The two pointers are copied into the handler, as the helper's
    // parameters are gone by the time it runs.
    const auto tipoAdiante = [this](ui::TextBox* caixa, ui::ListBox* l) {
        connect(caixa, &ui::TextBox::Change, this, [caixa, l] {
            Trap trap;
            trap([&] { Procurar_Lista(caixa, l); });
        });
    };
    tipoAdiante(txtdUniddFonte, lstdUniddFonte);
    tipoAdiante(txtdUniddMatrl, lstdUniddMatrl);
    tipoAdiante(txtdECPConsl, lstdECP);
    tipoAdiante(txtdPolntConsl, lstdPolnt);
    tipoAdiante(txtdUniddMedda, lstdUniddMedda);

    connect(txtdProces, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown) descerPara(lstdProces, true);
    });
    connect(txtdFonteConsl, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown) descerPara(lstdFonte, false);
    });
    connect(txtdMatrlConsl, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown) descerPara(lstdMatrl, false);
    });
    connect(txtdUniddFonte, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        // While a process is being altered, leaving a unit box can send the focus on to the next
        // quantity (see registrarCampos), so the Down key does not lead into the unit lists in
        // that mode.
        if (k == ui::vbKeyDown && gModo != kAlterarProcesso) descerPara(lstdUniddFonte, false);
    });
    connect(txtdUniddMatrl, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown && gModo != kAlterarProcesso) descerPara(lstdUniddMatrl, false);
    });
    connect(txtdECPConsl, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown) descerPara(lstdECP, false);
    });
    connect(txtdPolntConsl, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown) descerPara(lstdPolnt, false);
    });
    connect(txtdUniddMedda, &ui::TextBox::KeyDown, this, [this](int& k, int) {
        if (k == ui::vbKeyDown) descerPara(lstdUniddMedda, false);
    });

    connect(txtdProces, &ui::TextBox::KeyPress, this, [this](int& k) { txtdProces_KeyPress(k); });
    connect(txtdFonteConsl, &ui::TextBox::KeyPress, this, [this](int& k) { txtdFonteConsl_KeyPress(k); });
    connect(txtdMatrlConsl, &ui::TextBox::KeyPress, this, [this](int& k) { txtdMatrlConsl_KeyPress(k); });
    connect(txtdUniddFonte, &ui::TextBox::KeyPress, this, [this](int& k) {
        Trocar_Aspas(k);
        if (k == 13) {
            k = 0;
            lstdUniddFonte_DblClick();
        }
    });
    connect(txtdUniddMatrl, &ui::TextBox::KeyPress, this, [this](int& k) {
        Trocar_Aspas(k);
        if (k == 13) {
            k = 0;
            lstdUniddMatrl_DblClick();
        }
    });
    connect(txtdECPConsl, &ui::TextBox::KeyPress, this, [this](int& k) {
        Trocar_Aspas(k);
        if (k == 13) {
            k = 0;
            // The equipment list opens with its first row selected. Without this test Enter in an
            // empty box would take that row although the user had asked for nothing.
            if (!txtdECPConsl->Text().isEmpty()) lstdECP_DblClick();
        }
    });
    connect(txtdPolntConsl, &ui::TextBox::KeyPress, this, [this](int& k) {
        Trocar_Aspas(k);
        if (k == 13) {
            k = 0;
            if (!rt::Trim(txtdPolntConsl->Text()).isEmpty()) lstdPolnt_DblClick();
        }
    });
    connect(txtdUniddMedda, &ui::TextBox::KeyPress, this, [this](int& k) {
        Trocar_Aspas(k);
        if (k == 13) {
            k = 0;
            if (!txtdUniddMedda->Text().isEmpty()) lstdUniddMedda_DblClick();
        }
    });

    connect(txtqCapcdFonte, &ui::TextBox::Change, this, [this] { txtqCapcdFonte_Change(); });
    // These measures may have a fraction, so their filter also receives the box being typed in;
    // the boxes of the next loop are counts and codes that accept digits only. A new numeric box
    // belongs in one of the two loops.
    for (ui::TextBox* t : {txtqCapcdFonte, txtqMatriPrima, txtqTeorS, txtqEmiss, txtqEmissPotnc,
                           txtqTeorOxign, txtqArea, txtqDistnRecpt})
        connect(t, &ui::TextBox::KeyPress, this, [t](int& k) { filtroDecimal(t, k); });
    for (ui::TextBox* t : {txtqFonte, txtqPerdoFuncmHora, txtqPerdoFuncmDia, txtnSeqncECP, txtqECP, txtcUnidd,
                           txtnChamnIdent, txtqTempr, txtqvazao, txtqAltra})
        connect(t, &ui::TextBox::KeyPress, this, [](int& k) { So_Numeros(k); });
    connect(txtsRecptECP, &ui::TextBox::Change, this, [this] { txtsRecptECP_Change(); });
}

// Registers what happens as a field is left or entered. The callbacks come in the order
// validation, leaving, entering, and {} stands for none. For the strip's search boxes, entering
// calls Arranjar with porFoco true, which brings that column forward.
void frmFontesPolucAr::registrarCampos() {
    ui::FocusGuard& guarda = ui::FocusGuard::instance();
    guarda.registerField(
        txtdProces, [this] { return txtdProces_Validate(); }, [this] { txtdProces_LostFocus(); },
        [this] { Arranjar(ColProcesso, true); });
    guarda.registerField(txtdFonteConsl, {}, {}, [this] { Arranjar(ColFonte, true); });
    // Leaving a box of the process row while altering moves on to the item's quantity.
    const auto seguirPara = [this](QWidget* painel, QWidget* proximo) {
        // Returns a callback bound to one holder and one box, so three fields can share the rule.
        // gModo is read when the field is left, not when it is registered.
        return [this, painel, proximo] {
            if (gModo != kAlterarProcesso) return;
            Trap trap;
            trap([&] {
                // The holder has to be enabled first: focar ignores a box whose parent is
                // disabled.
                painel->setEnabled(true);
                focar(proximo);
            });
        };
    };
    guarda.registerField(
        txtdUniddFonte, {},
        [this, seguir = seguirPara(picqFonte, txtqFonte)] {
            // Once a unit code is held the focus stays where the user sent it; with the code still
            // empty, an alteration goes on to the source quantity.
            if (txtcUniddCapcdFonte->Text().isEmpty()) seguir();
        },
        [this] { Arranjar(ColUniddFonte, true); });
    guarda.registerField(txtdMatrlConsl, {}, seguirPara(picqMatriPrima, txtqMatriPrima),
                         [this] { Arranjar(ColMatrl, true); });
    guarda.registerField(txtdUniddMatrl, {}, seguirPara(picqTeorS, txtqTeorS),
                         [this] { Arranjar(ColUniddMatrl, true); });
    guarda.registerField(txtdprocs, {}, [this] { txtdprocs_LostFocus(); });
    guarda.registerField(
        txtqCapcdFonte, [this] { return txtqCapcdFonte_Validate(); }, [this] { txtqCapcdFonte_LostFocus(); });
    guarda.registerField(
        txtqFonte, [this] { return txtqFonte_Validate(); }, [this] { txtqFonte_LostFocus(); });
    guarda.registerField(
        txtqMatriPrima, [this] { return txtqMatriPrima_Validate(); }, [this] { txtqMatriPrima_LostFocus(); });
    guarda.registerField(
        txtqPerdoFuncmHora, [this] { return txtqPerdoFuncmHora_Validate(); },
        [this] { txtqPerdoFuncmHora_LostFocus(); });
    guarda.registerField(
        txtqPerdoFuncmDia, [this] { return txtqPerdoFuncmDia_Validate(); },
        [this] { txtqPerdoFuncmDia_LostFocus(); });
    guarda.registerField(
        txtqTeorS, [this] { return txtqTeorS_Validate(); }, [this] { txtqTeorS_LostFocus(); });
    guarda.registerField(txtnprocsident, {}, [this] { txtnprocsident_LostFocus(); });
    guarda.registerField(txtnECP, {}, [this] { txtnECP_LostFocus(); });
    guarda.registerField(
        txtnSeqncECP, [this] { return txtnSeqncECP_Validate(); }, [this] { txtnSeqncECP_LostFocus(); });
    guarda.registerField(
        txtqECP, [this] { return txtqECP_Validate(); }, [this] { txtqECP_LostFocus(); });
    guarda.registerField(txtsRecptECP, {}, [this] { txtsRecptECP_LostFocus(); });
    guarda.registerField(
        txtnChamnIdent, [this] { return txtnChamnIdent_Validate(); }, [this] { txtnChamnIdent_LostFocus(); });
    guarda.registerField(
        txtqTempr, [this] { return txtqTempr_Validate(); }, [this] { rastrearChamine(); });
    guarda.registerField(
        txtqvazao, [this] { return txtqvazao_Validate(); }, [this] { rastrearChamine(); });
    guarda.registerField(
        txtqAltra, [this] { return txtqAltra_Validate(); }, [this] { rastrearChamine(); });
    guarda.registerField(
        txtqTeorOxign, [this] { return txtqTeorOxign_Validate(); }, [this] { txtqTeorOxign_LostFocus(); });
    guarda.registerField(
        txtqArea, [this] { return txtqArea_Validate(); }, [this] { txtqArea_LostFocus(); });
    guarda.registerField(
        txtqDistnRecpt, [this] { return txtqDistnRecpt_Validate(); }, [this] { txtqDistnRecpt_LostFocus(); });
    guarda.registerField(
        txtqEmiss, [this] { return txtqEmiss_Validate(); }, [this] { txtqEmiss_LostFocus(); });
    guarda.registerField(txtqEmissPotnc, [this] { return txtqEmissPotnc_Validate(); });
    // Leaving the box with something typed takes the selected pollutant, so typing the initials
    // and pressing Tab is enough. A box left blank picks nothing, though the list may have a row
    // selected. The unit box below works likewise.
    guarda.registerField(txtdPolntConsl, {}, [this] {
        if (!rt::Trim(txtdPolntConsl->Text()).isEmpty()) lstdPolnt_DblClick();
    });
    guarda.registerField(txtdUniddMedda, {}, [this] {
        if (!txtdUniddMedda->Text().isEmpty()) lstdUniddMedda_DblClick();
    });
}

// Lets code that holds the window only as a ui::Form run its procedures by name. The names must
// match exactly, and a procedure missing from this chain falls through to the base class. The
// arguments are ignored by the procedures listed here, and an empty value is returned since none
// of them has a result.
vtq::Value frmFontesPolucAr::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    if (procedure == QLatin1String("Carrega_ListFontes"))
        Carrega_ListFontes();
    else if (procedure == QLatin1String("Incluir_Processo"))
        Incluir_Processo();
    else if (procedure == QLatin1String("Alterar_Processo"))
        Alterar_Processo();
    else if (procedure == QLatin1String("Incluir_ProcsECP"))
        Incluir_ProcsECP();
    else if (procedure == QLatin1String("Alterar_ProcsECP"))
        Alterar_ProcsECP();
    else if (procedure == QLatin1String("Incluir_Chamine"))
        Incluir_Chamine();
    else if (procedure == QLatin1String("Alterar_Chamine"))
        Alterar_Chamine();
    else if (procedure == QLatin1String("Incluir_Poluente"))
        Incluir_Poluente();
    else if (procedure == QLatin1String("Alterar_Poluente"))
        Alterar_Poluente();
    else if (procedure == QLatin1String("Incluir_ProcsPolnt"))
        Incluir_ProcsPolnt();
    else if (procedure == QLatin1String("Alterar_ProcsPolnt"))
        Alterar_ProcsPolnt();
    else
        return ui::Form::invoke(procedure, args);
    return {};
}

// Ok and Cancelar go together, and Fechar is their opposite: while an entry is pending the user
// must confirm or drop it, and cannot merely close. cmdfechar_Click reads the state of cmdOk to
// the same end, so change these buttons through here.
void frmFontesPolucAr::habilitarOk(bool ok) {
    cmdOk->setEnabled(ok);
    cmdCancelar->setEnabled(ok);
    cmdfechar->setEnabled(!ok);
}

// Moves from a search box down into its list. exigeVisivel is for the process list, which is
// hidden while its keyword results stand in its place; the key then does nothing.
void frmFontesPolucAr::descerPara(ui::ListBox* lista, bool exigeVisivel) {
    if (!ui::Enabled(lista)) return;
    if (exigeVisivel && !ui::Visible(lista)) return;
    focar(lista);
}

// Finds the row under the pointer from the first row in view and the row height, in the same unit
// as y. With TopIndex 3, y = 450 and height 205, floor(2.19) = 2 gives row 5. Below the last item
// the tooltip is emptied, so no stale text remains. With soComItens an empty list keeps the
// tooltip it had.
void frmFontesPolucAr::listaTooltip(ui::ListBox* lista, int y, double altura, bool soComItens) {
    if (soComItens && lista->ListCount() == 0) return;
    const int i = lista->TopIndex() + int(std::floor(y / altura));
    lista->setToolTip(i >= 0 && i < lista->ListCount() ? lista->List(i) : QString());
}

// ---------------------------------------------------------------- load, activation, buttons

void frmFontesPolucAr::Form_Load() {
    // Shows the controls of the mode in gModo and leaves the focus and the unchanged values to
    // Form_Activate. The steps run under separate trap calls, so a failure in one, such as filling
    // a list, does not keep the window from being laid out.
    Trap trap;
    trap([&] { centreChild(400); });
    trap([&] {
        // Municipality and sequence are padded to three digits and joined: 7 and 12 read "007012".
        // A number with more than three digits is shown in full.
        txtVTQ->setText(rt::Format(Value(gNmuncp), QStringLiteral("000")) +
                        rt::Format(Value(gNseqnc), QStringLiteral("000")));
        txtRazaoSocil->setText(gDrazaosocil.toString());
        txtAinfrm->setText(rt::Str(Value(gAinfrm)));
    });
    if (gModo == kIncluirProcesso) {
        trap([&] { Carrega_ListFontes(); });
        trap([&] {
            picqCapcdFonte->setVisible(true);
            picqFonte->setVisible(true);
            picqMatriPrima->setVisible(true);
            fraProces->setVisible(true);
            lstdProces->setVisible(true);
            lblProcs->setVisible(true);
            txtdProces->setVisible(true);
            fraProces1->setVisible(true);
            lblMsgGeral->setCaption(kDicaRapida);
            lblMsgGeral->setVisible(true);
        });
        // Carrega_ListFontes selects the first row of the process, source, material and equipment
        // lists but not of the unit lists. Without a selection, Enter in the empty material-unit
        // box would do nothing, as lstdUniddMatrl_DblClick returns when no row is selected.
        trap([&] { selecionarPrimeiro(lstdUniddMatrl); });
    } else if (gModo == kAlterarProcesso) {
        trap([&] { Carrega_ListFontes(); });
        trap([&] {
            // An alteration opens the quantities at once and in any order, where an inclusion
            // opens them one by one as rows are picked. fraProces stays disabled, so the codes and
            // descriptions inside it cannot be typed over.
            for (ui::PictureBox* p : {picqCapcdFonte, picqFonte, picqMatriPrima}) {
                p->setVisible(true);
                p->setEnabled(true);
            }
            picqTeorS->setEnabled(true);
            fraProces->setVisible(true);
        });
    } else if (gModo == QLatin1String("Incluir_Chamine")) {
        // Only the stack's number is open at first: fraChamn keeps the disabled state it was
        // created with, so its measures cannot be typed yet.
        trap([&] {
            fraChamn->setVisible(true);
            picChamnIdent->setVisible(true);
            picChamnIdent->setEnabled(true);
            lblObsChamn->setVisible(true);
        });
    } else if (gModo == QLatin1String("Alterar_Chamine")) {
        // The reverse of an inclusion: the measures are open while picChamnIdent keeps its
        // disabled state, so the number that identifies the stack is seen but not changed.
        trap([&] {
            fraChamn->setVisible(true);
            fraChamn->setEnabled(true);
            picChamnIdent->setVisible(true);
        });
    } else if (gModo == QLatin1String("Incluir_Poluente") || gModo == QLatin1String("Alterar_Poluente")) {
        const bool incluir = gModo == QLatin1String("Incluir_Poluente");
        trap([&] { Carrega_ListFontes(); });
        trap([&] {
            // The stack the pollutant belongs to, above the pollutant row.
            fraChamn->setVisible(true);
            picChamnIdent->setVisible(true);
            // Brings the pollutant row up to just below the stack's frame, which ends at 465 +
            // 1155 = 1620. In the process modes it stays at 3150, below the process row that ends
            // at 1680 + 1425 = 3105.
            ui::setTwipsTop(fraPolnt, 1680);
            fraPolnt->setVisible(true);
            txtcPolnt->setVisible(false);
            txtnSiglaPolnt->setVisible(false);
            txtcSiglaPotnc->setVisible(false);
            fraPolnt1->setVisible(true);
            fraPolnt1->setEnabled(true);
            picPolnt->setVisible(true);
            // picPolnt is not a child of fraPolnt and does not follow it, so it is moved
            // separately; 555 is the height of the row of boxes inside the frame.
            ui::setTwipsTop(picPolnt, 1680 + 555);
            // An alteration can type the emission straight away and gets no pollutant list, as the
            // pollutant itself stays the same. An inclusion starts from the list, with the
            // emission still shut.
            picPolnt->setEnabled(!incluir);
            for (QWidget* w :
                 std::initializer_list<QWidget*>{txtdUniddMedda, lblMsgUniddMedda, lstdUniddMedda})
                w->setVisible(false);
            for (QWidget* w : std::initializer_list<QWidget*>{lblMsgPolnt, txtdPolntConsl, lstdPolnt})
                w->setVisible(incluir);
            // Carrega_ListFontes leaves the pollutant list without a selection, and Enter or a
            // double click needs one to act on.
            if (incluir && lstdPolnt->ListCount() > 0) lstdPolnt->setListIndex(0);
        });
    } else if (gModo == QLatin1String("Incluir_ProcsPolnt") || gModo == QLatin1String("Alterar_ProcsPolnt")) {
        const bool incluir = gModo == QLatin1String("Incluir_ProcsPolnt");
        trap([&] { Carrega_ListFontes(); });
        trap([&] {
            fraProces->setVisible(true);
            fraProces->setEnabled(false);
            // The process is shown for reference only: with these holders disabled as well as
            // fraProces, nothing of it can be altered while its pollutant is entered.
            for (ui::PictureBox* p : {picqCapcdFonte, picqFonte, picqMatriPrima, picqTeorS}) {
                p->setVisible(true);
                p->setEnabled(false);
            }
            fraPolnt->setVisible(true);
            txtnpolnt->setVisible(false);
            txtcSiglaPolnt->setVisible(false);
            txtcSiglaUnidd->setVisible(false);
            txtdPolnt->setVisible(false);
            picEmissPotnc->setVisible(true);
            picEmissPotnc->setEnabled(!incluir);
            fraPolnt1->setVisible(true);
            for (QWidget* w :
                 std::initializer_list<QWidget*>{txtdUniddMedda, lblMsgUniddMedda, lstdUniddMedda})
                w->setVisible(false);
            for (QWidget* w : std::initializer_list<QWidget*>{lblMsgPolnt, txtdPolntConsl, lstdPolnt})
                w->setVisible(incluir);
        });
    } else if (gModo == kAlterarECP) {
        // The equipment row is altered in its quantity and flag only.
        txtnECP->setLocked(true);
        txtnSeqncECP->setLocked(true);
    } else if (gModo == kIncluirECP) {
        trap([&] { Carrega_ListFontes(); });
        trap([&] {
            fraProces->setVisible(true);
            fraProces->setEnabled(false);
            picqCapcdFonte->setVisible(true);
            picqFonte->setVisible(true);
            picqMatriPrima->setVisible(true);
            fraECP1->setVisible(true);
            picProcesECP->setVisible(true);
            picECP->setVisible(true);
            // The list frame begins at 4065, before picProcesECP ends at 3210 + 915 = 4125, so it
            // must lie on top for its hint to be seen whole.
            fraECP1->raise();
        });
    }
}

void frmFontesPolucAr::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    if (gModo == kIncluirProcesso) {
        trap([&] {
            // Form_Load leaves this holder hidden when a process is included or altered; it
            // appears here, before the focus is set.
            picqTeorS->setVisible(true);
            focar(txtdProces);
        });
    } else if (gModo == kAlterarProcesso) {
        trap([&] {
            picqTeorS->setVisible(true);
            focar(txtqCapcdFonte);
            mTeorSCarregado = txtqTeorS->Text();
            mCapacidadeCarregada = txtqCapcdFonte->Text();
            // The row's quantities, unit codes and working periods joined into one text, as it
            // stands before the user touches it. A later comparison must join the same boxes in
            // the same order, or an untouched row would count as changed.
            mProcessoSalvo = txtqCapcdFonte->Text() + txtqFonte->Text() + txtqMatriPrima->Text() +
                             txtcUniddCapcdFonte->Text() + txtcUniddMatrl->Text() + txtqTeorS->Text() +
                             txtqPerdoFuncmHora->Text() + txtqPerdoFuncmDia->Text();
        });
    } else if (gModo == kIncluirECP) {
        trap([&] {
            picqTeorS->setVisible(true);
            picqTeorS->raise();
        });
    } else if (gModo == kAlterarECP) {
        trap([&] {
            mProcsECPSalvo = txtqECP->Text() + txtsRecptECP->Text();
            picqTeorS->setVisible(true);
            picqTeorS->raise();
            focar(txtqECP);
        });
    }
    if (gModo == QLatin1String("Incluir_Chamine")) {
        trap([&] { focar(txtnChamnIdent); });
    } else if (gModo == QLatin1String("Alterar_Chamine")) {
        trap([&] {
            mChamineSalva = txtqTempr->Text() + txtqvazao->Text() + txtqTeorOxign->Text() +
                            txtqAltra->Text() + txtqArea->Text() + txtqDistnRecpt->Text();
        });
    } else if (gModo == QLatin1String("Alterar_Poluente")) {
        // mChamineSalva serves the stack's measures in one mode and its pollutant in another,
        // which is sound because a window has one mode. The order, emission then unit code, has to
        // agree with txtcUnidd_Change, which builds the text compared with this one.
        trap([&] { mChamineSalva = txtqEmiss->Text() + txtcUnidd->Text(); });
    } else if (gModo == QLatin1String("Alterar_ProcsPolnt")) {
        trap([&] { mProcsPolntSalvo = txtqEmissPotnc->Text() + txtcUniddPotnc->Text(); });
    }
    // Selecting the first rows while the lists are filled can leave a description here through
    // Arranjar; the window opens without it.
    trap([&] { txtDesc->setText(QString()); });
    trap([&] { Guardar_Linha_Do_Modo(); });
}

void frmFontesPolucAr::Form_Resize() {
    // The pollutant lists of a stack stand 800 twips higher, moved once.
    if (poluenteSubiu_ ||
        (gModo != QLatin1String("Incluir_Poluente") && gModo != QLatin1String("Alterar_Poluente")))
        return;
    // Resize events come many times, and the move is relative: without this flag the frame would
    // go from 4155 to 3355, then to 2555, and so on with each event.
    poluenteSubiu_ = true;
    ui::setTwipsTop(fraPolnt1, ui::twipsTop(fraPolnt1) - 800);
}

void frmFontesPolucAr::Form_Unload(int& cancel) {
    (void)cancel;
    // The window passes itself because it may still count as loaded while it unloads; the
    // placeholder stack is removed only if the other air window is not open. cancel is left as it
    // came, so unloading is not refused here.
    Remover_Chamine_Provisoria_Ao_Sair(this);
}

// Runs the procedure of the current mode. The including modes answer through gResposta, set to 6
// beforehand: 7 closes the window, other values keep it open for a further entry. The altering
// modes answer through mProcessoAlterado or alteracaoGravada_, and close only when the change was
// made; otherwise the window and its entries remain.
void frmFontesPolucAr::cmdOk_Click() {
    ui::setMousePointer(ui::vbHourglass);
    gResposta = 6;
    Trap trap;
    if (gModo == kIncluirProcesso) {
        trap([&] { Incluir_Processo(); });
        // cmdfechar_Click unloads only while cmdOk is disabled, so an including procedure that
        // answers 7 must have called habilitarOk(false) by then; with Ok still enabled the window
        // would stay.
        if (gResposta.toLongLong() == 7 && !gResposta.isEmptyOrNull()) {
            // The window unloads itself; nothing of it is touched afterwards.
            cmdfechar_Click();
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        if (!gResposta.isEmptyOrNull() && gResposta.toLongLong() == 6) {
            // Ready for the next process: the choice of search mode comes back, set to quick
            // search, after lstdProces_DblClick had hidden it.
            trap([&] {
                fraPesquisa->setVisible(true);
                OptPesquisa[0]->setValue(true);
            });
        }
    } else if (gModo == kAlterarProcesso) {
        ui::setMousePointer(ui::vbDefault);
        trap([&] { Alterar_Processo(); });
        // Anything but 1 means that the alteration was not completed, and the window stays with
        // what was typed. The flag has to be read before Unload; afterwards only the list window
        // is addressed, by name.
        if (mProcessoAlterado == 1) {
            Unload();
            ui::Forms::get(kLista)->Show();
        }
        return;
    } else if (gModo == kIncluirECP) {
        trap([&] { Incluir_ProcsECP(); });
        if (!gResposta.isEmptyOrNull() && gResposta.toLongLong() == 7) {
            cmdfechar_Click();
            ui::setMousePointer(ui::vbDefault);
            return;
        }
    } else if (gModo == QLatin1String("Incluir_Chamine") || gModo == QLatin1String("Incluir_Poluente") ||
               gModo == QLatin1String("Incluir_ProcsPolnt")) {
        if (gModo == QLatin1String("Incluir_Chamine"))
            trap([&] { Incluir_Chamine(); });
        else if (gModo == QLatin1String("Incluir_Poluente"))
            trap([&] { Incluir_Poluente(); });
        else
            trap([&] { Incluir_ProcsPolnt(); });
        if (!gResposta.isEmptyOrNull() && gResposta.toLongLong() == 7) {
            cmdfechar_Click();
            ui::setMousePointer(ui::vbDefault);
            return;
        }
    } else if (gModo == QLatin1String("Alterar_Chamine") || gModo == QLatin1String("Alterar_Poluente") ||
               gModo == QLatin1String("Alterar_ProcsPolnt")) {
        if (gModo == QLatin1String("Alterar_Chamine"))
            trap([&] { Alterar_Chamine(); });
        else if (gModo == QLatin1String("Alterar_Poluente"))
            trap([&] { Alterar_Poluente(); });
        else
            trap([&] { Alterar_ProcsPolnt(); });
        ui::setMousePointer(ui::vbDefault);
        if (alteracaoGravada_) {
            Unload();
            ui::Forms::get(kLista)->Show();
        }
        return;
    } else if (gModo == kAlterarECP) {
        trap([&] { Alterar_ProcsECP(); });
        ui::setMousePointer(ui::vbDefault);
        // A refused or failed alteration keeps the window and the user's entries.
        if (alteracaoGravada_) {
            Unload();
            ui::Forms::get(kLista)->Show();
        }
        return;
    }
    ui::setMousePointer(ui::vbDefault);
    // The altering modes have returned above, so this clears the description left from the last
    // selection for the next entry of an including mode.
    txtDesc->setText(QString());
}

// Saves nothing: the entries are lost with the window. Showing the list is a separate step, so a
// failure while unloading does not leave the user without a window.
void frmFontesPolucAr::cmdCancelar_Click() {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    trap([&] { Unload(); });
    trap([&] { ui::Forms::get(kLista)->Show(); });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucAr::cmdfechar_Click() {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    // The test matters although habilitarOk greys the button out: cmdOk_Click also calls this
    // method directly. With Ok enabled an entry is still pending, and the window is not closed
    // over it.
    if (!cmdOk->isEnabled()) {
        trap([&] { Unload(); });
        trap([&] { ui::Forms::get(kLista)->Show(); });
    }
    ui::setMousePointer(ui::vbDefault);
}

// ---------------------------------------------------------------- pick lists

void frmFontesPolucAr::Carrega_ListFontes() {
    // Fills the pick lists, whatever the mode needs of them. Only the source and material lists
    // are cleared first, so this is meant to run once per window, as Form_Load does; a second call
    // would append the other rows again.
    Trap trap;
    trap([&] {
        adicionar(lstdPolnt, QStringLiteral("SELECT NPOLNT, DPOLNT FROM DICNRPOLNT WHERE IINVNT = 1"));
    });
    trap([&] {
        const QString sql = QStringLiteral("SELECT CUNIDDMEDDA, DUNIDDMEDDA FROM DICNRUNIDDMEDDA");
        if (gModo == QLatin1String("Incluir_Poluente") || gModo == QLatin1String("Alterar_Poluente")) {
            adicionar(lstdUniddMedda,
                      sql + QStringLiteral(" WHERE CUNIDDMEDDA >= 9107 AND CUNIDDMEDDA <= 9109"));
        } else if (gModo == QLatin1String("Incluir_ProcsPolnt") ||
                   gModo == QLatin1String("Alterar_ProcsPolnt")) {
            // Of the range 2405 to 2411 the exclusions leave 2405, 2409, 2410 and 2411. A stack's
            // pollutant is offered 9107 to 9109 instead, and the remaining modes get the general
            // source units, which also fill lstdUniddFonte.
            adicionar(lstdUniddMedda,
                      sql + QStringLiteral(" WHERE CUNIDDMEDDA >= 2405 AND CUNIDDMEDDA <= 2411 AND "
                                           "CUNIDDMEDDA <> 2406 AND CUNIDDMEDDA <> 2407 AND "
                                           "CUNIDDMEDDA <> 2408"));
        } else {
            adicionar(lstdUniddMedda, kUnidadesFonte);
            adicionar(lstdUniddFonte, kUnidadesFonte);
        }
    });
    trap([&] { adicionar(lstdUniddMatrl, kUnidadesMaterial); });
    trap([&] {
        adicionar(lstdProces, QStringLiteral("SELECT NPROCS, DPROCS FROM DICNRPROCS"));
        // The memorials' own processes join those of the dictionary. No memorial key restricts
        // them, unlike the own machines and materials, so one entered for another memorial is
        // offered here too. DISTINCT works on code and description together: a code stored with
        // two descriptions appears twice.
        adicionar(lstdProces, QStringLiteral("SELECT DISTINCT NPROCS, DPROCS FROM AR WHERE ") +
                                 proprios::kProcessos.sql(QStringLiteral("NPROCS")));
        selecionarPrimeiro(lstdProces);
    });
    trap([&] { carregarFontes(); });
    trap([&] { carregarMateriais(false); });
    trap([&] {
        adicionar(lstdECP, QStringLiteral("SELECT NECP, DECP FROM DICNRECP"), {}, Ordem::PorDescricao);
        selecionarPrimeiro(lstdECP);
    });
}

void frmFontesPolucAr::carregarFontes() {
    // Also called when the user returns to quick search, so the rows of the last keyword search
    // have to go first.
    lstdFonte->Clear();
    adicionar(lstdFonte, QStringLiteral("SELECT d.CFONTE, COALESCE(d.DFONTE, ") + kFonteDaMemoria +
                             QStringLiteral(") FROM DICNRFONTE d WHERE d.SFONTE = 'E'"));
    // The second half of the list: machines of the current memorial that the dictionary does not
    // supply. The key is bound in the order of the two placeholders, and the condition from
    // proprios adds none of its own.
    adicionar(lstdFonte,
              QStringLiteral(
                  "SELECT DISTINCT CFONTE, DFONTE FROM MAQNAEQUPM WHERE NMUNCP = ? AND NSEQNC = ? AND ") +
                  proprios::kMaquinas.sql(QStringLiteral("CFONTE")),
              doMemorial());
    selecionarPrimeiro(lstdFonte);
}

// resumida chooses the column of short descriptions: loading the window passes false, returning to
// quick search true. The column name is put into the SQL as text, which works because it is one of
// two literals. A material without that description takes the one from kMaterialDaMemoria, and
// without either it is skipped.
void frmFontesPolucAr::carregarMateriais(bool resumida) {
    lstdMatrl->Clear();
    const QString coluna = resumida ? QStringLiteral("d.DMATRIPRIMARESMD") : QStringLiteral("d.DMATRIPRIMA");
    adicionar(lstdMatrl, QStringLiteral("SELECT d.CMATRIPRIMA, COALESCE(") + coluna + QStringLiteral(", ") +
                             kMaterialDaMemoria + QStringLiteral(") FROM DICNRMATRIPRIMA d WHERE ") +
                             kFiltroMateriais);
    adicionar(
        lstdMatrl,
        QStringLiteral("SELECT DISTINCT CMATRIPRIMA, DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE NMUNCP = ? AND "
                       "NSEQNC = ? AND ") +
            proprios::kMateriais.sql(QStringLiteral("CMATRIPRIMA")),
        doMemorial());
    selecionarPrimeiro(lstdMatrl);
}

// Puts the last column back to its resting place, undoing the shift to 8175 and the width of 2100
// that Arranjar gives it while it is in use. The search box rests at 8400, or at 8385 in line with
// its list when asked.
void frmFontesPolucAr::layoutPadraoUnidadeMaterial(bool caixaEm8385) {
    ui::setTwipsLeft(lstdUniddMatrl, 8385);
    ui::setTwipsWidth(lstdUniddMatrl, kLarguraUniddMatrl);
    ui::setTwipsLeft(txtdUniddMatrl, caixaEm8385 ? 8385 : 8400);
    ui::setTwipsWidth(txtdUniddMatrl, kLarguraUniddMatrl);
    ui::setTwipsLeft(lblUniddMatrl, 8400);
}

// Lays out the strip around column c. porFoco is true when a search box was entered and false when
// a row was selected, which also happens while the lists are being filled; several steps therefore
// show things only for the focus, or only if the column is already visible. The order counts:
// widths first, then the labels that those widths cover, then the stacking.
void frmFontesPolucAr::Arranjar(Coluna c, bool porFoco) {
    // The hint
    switch (c) {
    case ColFonte:
        lblMsgGeral->setCaption(OptPesquisaFonte[0]->Value() ? kDicaRapida : kDicaPalavra);
        break;
    case ColMatrl:
        lblMsgGeral->setCaption(OptPesquisaMatrl[0]->Value() ? kDicaRapida : kDicaPalavra);
        break;
    case ColUniddFonte:
        lblMsgGeral->setCaption(kDicaRapida);
        break;
    case ColUniddMatrl:
        // A selection made while the window is still loading leaves the caption.
        if (porFoco || isVisible()) lblMsgGeral->setCaption(kDicaUnidadeMaterial);
        break;
    default:
        break;
    }
    // Indexed by the column, like listas and caixas further down: process, keyword results,
    // source, source unit, material, material unit. A new or moved value of the enumeration has to
    // be carried into the three arrays alike.
    const int esquerdas[] = {45, 45, 2100, 4200, 6120, 8175};
    ui::setTwipsLeft(lblMsgGeral, esquerdas[c]);
    lblMsgGeral->setVisible(true);

    // Widths: the column brought forward widens over its right-hand neighbour.
    if (c == ColProcesso) {
        // From 0 to 4150 the process list covers the source list exactly, which ends at 2115 +
        // 2035 = 4150. That is why the source label is hidden for this column.
        ui::setTwipsWidth(lstdProces, 4150);
        ui::setTwipsWidth(txtdProces, 4150);
        if (porFoco) ui::setTwipsWidth(lstdProces2, 4150);
    } else if (c == ColProcesso2) {
        ui::setTwipsWidth(lstdProces2, 4150);
        ui::setTwipsWidth(txtdProces, 4150);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{lstdProces, lstdProces2, txtdProces})
            ui::setTwipsWidth(w, kLarguraProcesso);
    }
    // Widened, the source list ends at 2115 + 3960 = 6075, over the unit list but short of the
    // materials at 6124. By the same reckoning the source units reach 4200 + 4150 = 8350, over the
    // materials.
    ui::setTwipsWidth(lstdFonte, c == ColFonte ? 3960 : kLarguraFonte);
    ui::setTwipsWidth(txtdFonteConsl, c == ColFonte ? 3960 : kLarguraFonte);
    ui::setTwipsWidth(lstdUniddFonte, c == ColUniddFonte ? 4150 : kLarguraUniddFonte);
    ui::setTwipsWidth(txtdUniddFonte, c == ColUniddFonte ? 4150 : kLarguraUniddFonte);
    // Three widths, because the last column moves left to 8175 when in use. At the normal 2200 the
    // materials would reach 8324 and run under it; at 1880 they end at 8004.
    const int matrl = c == ColMatrl ? 4150 : c == ColUniddMatrl ? 1880 : kLarguraMatrl;
    ui::setTwipsWidth(lstdMatrl, matrl);
    ui::setTwipsWidth(txtdMatrlConsl, matrl);
    if (c == ColUniddMatrl) {
        for (QWidget* w : std::initializer_list<QWidget*>{lstdUniddMatrl, txtdUniddMatrl}) {
            ui::setTwipsLeft(w, 8175);
            ui::setTwipsWidth(w, 2100);
        }
        ui::setTwipsLeft(lblUniddMatrl, 8200);
    } else {
        layoutPadraoUnidadeMaterial(c == ColFonte && !porFoco);
    }

    // Labels: the column's own shown, its right-hand neighbour's hidden, the others shown with
    // their lists.
    const bool processo = c == ColProcesso || c == ColProcesso2;
    lblProcs->setVisible(processo || ui::Visible(lstdProces));
    lblFonte->setVisible(processo ? false : c == ColFonte || ui::Visible(lstdFonte));
    lblUniFonte->setVisible(c == ColFonte ? false : c == ColUniddFonte || ui::Visible(lstdUniddFonte));
    // Selecting a row does not by itself bring up this label: the first material is selected while
    // loading, when the column may still be hidden, and a heading would then stand over nothing.
    lblMatrl->setVisible(c == ColUniddFonte ? false : (c == ColMatrl && porFoco) || ui::Visible(lstdMatrl));
    lblUniddMatrl->setVisible(c == ColMatrl ? false
                                            : (c == ColUniddMatrl && porFoco) || ui::Visible(lstdUniddMatrl));

    // Search-mode frames
    switch (c) {
    case ColProcesso:
        // The selection of the first process during loading must not bring up the search options,
        // since the lists are filled in modes that do not use this column as well.
        if (porFoco) {
            fraPesquisa->setVisible(true);
            fraPesquisaFonte->setVisible(false);
        }
        break;
    case ColProcesso2:
        fraPesquisaFonte->setVisible(false);
        break;
    case ColFonte:
        fraPesquisaFonte->setVisible(true);
        break;
    case ColMatrl:
        fraPesquisaFonte->setVisible(false);
        if (porFoco || ui::Visible(txtdMatrlConsl)) fraPesquisaMatrl->setVisible(true);
        break;
    default:
        fraPesquisaFonte->setVisible(false);
        break;
    }

    // Front
    ui::ListBox* listas[] = {lstdProces, lstdProces2, lstdFonte, lstdUniddFonte, lstdMatrl, lstdUniddMatrl};
    ui::TextBox* caixas[] = {txtdProces,     txtdProces,     txtdFonteConsl,
                             txtdUniddFonte, txtdMatrlConsl, txtdUniddMatrl};
    // A widened list overlaps its right-hand neighbour, which was created later and would
    // otherwise be drawn over it.
    listas[c]->raise();
    caixas[c]->raise();
    // raise orders siblings only. lstdProces2 belongs to the window, so this lifts it above the
    // strip as a whole; while hidden it covers nothing.
    if (porFoco && c == ColProcesso) lstdProces2->raise();
    lblMsgGeral->raise();

    // A selection shows the whole description in txtDesc, as a narrow list may cut it off.
    // Entering a search box selects nothing new, so the text is left as it is. Units are short and
    // are not repeated there.
    if (!porFoco) {
        if (processo) listas[c]->setToolTip(listas[c]->Text());
        if (c == ColProcesso || c == ColProcesso2 || c == ColFonte || c == ColMatrl)
            txtDesc->setText(listas[c]->Text());
    }
}

// The common way from a click to the layout. The columns differ only in the value passed, and an
// error in the layout is kept inside the trap.
void frmFontesPolucAr::clicarLista(Coluna coluna) {
    Trap trap;
    trap([&] { Arranjar(coluna, false); });
}
void frmFontesPolucAr::lstdProces_Click() {
    clicarLista(ColProcesso);
}
void frmFontesPolucAr::lstdProces2_Click() {
    clicarLista(ColProcesso2);
}
void frmFontesPolucAr::lstdFonte_Click() {
    clicarLista(ColFonte);
}
void frmFontesPolucAr::lstdUniddFonte_Click() {
    clicarLista(ColUniddFonte);
}
void frmFontesPolucAr::lstdMatrl_Click() {
    clicarLista(ColMatrl);
}
void frmFontesPolucAr::lstdUniddMatrl_Click() {
    clicarLista(ColUniddMatrl);
}

// Gives the process its item number: the highest one stored for the same memorial, source and
// process code, plus one. With items 1, 2 and 4 stored the next is 5; a gap is not filled. Both
// code boxes must be set beforehand, because an empty one is read as 0. The number goes out of
// date when either code changes, so the pick handlers call this again.
void frmFontesPolucAr::numerarProcesso() {
    gSql = QStringLiteral("SELECT MAX(NPROCSIDENT) AS NMAXMO FROM AR WHERE NMUNCP = ? AND NSEQNC = ? AND "
                          "AINFRM = ? AND CFONTE = ? AND NPROCS = ?");
    dao::Params p = chaveMemorial();
    p << Value(numero(txtcFonte->Text())) << Value(numero(txtnprocs->Text()));
    dao::Recordset rs = gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot);
    const Value maior = rs.Fields(QStringLiteral("NMAXMO"));
    // MAX without grouping gives one row even when nothing matches, its value then being Null, so
    // there is no need to test for the end of the recordset; Null means that this is item 1.
    txtnprocsident->setText(maior.isEmptyOrNull() ? QStringLiteral("1")
                                                  : QString::number(maior.toLongLong() + 1));
    rs.Close();
}

void frmFontesPolucAr::lstdProces_DblClick() {
    if (lstdProces->ListIndex() < 0) return;
    Trap trap;
    trap([&] {
        ui::setTwipsWidth(lblProcs, 1980);
        ui::setTwipsWidth(lstdProces, kLarguraProcesso);
        ui::setTwipsWidth(txtdProces, kLarguraProcesso);
    });
    trap([&] {
        fraPesquisa->setVisible(false);
        fraPesquisaFonte->setVisible(true);
    });
    trap([&] {
        txtdFonteConsl->setText(QString());
        txtdFonteConsl->setVisible(true);
        ui::setTwipsLeft(lblMsgGeral, 2100);
        lblFonte->setVisible(true);
        lstdFonte->setVisible(true);
    });
    trap([&] {
        // While the keyword results are showing, a process is taken from them by
        // lstdProces2_DblClick; the hidden list still has a selected row, which must not replace
        // that choice.
        if (!ui::Visible(lstdProces2)) {
            txtnprocs->setText(QString::number(lstdProces->ItemData(lstdProces->ListIndex())));
            txtdprocs->setText(lstdProces->Text());
            // Another process after the source: its item number counts for the new code.
            if (!txtcFonte->Text().isEmpty()) numerarProcesso();
            focar(txtdFonteConsl);
        }
    });
    // From the first pick on there is something to save or drop, so Ok and Cancelar open and
    // Fechar shuts.
    trap([&] { habilitarOk(true); });
}

void frmFontesPolucAr::lstdProces2_DblClick() {
    // A keyword search may find nothing, which leaves neither a row nor a code to take.
    if (lstdProces2->ListCount() == 0 || lstdProces2->ListIndex() < 0) return;
    Trap trap;
    trap([&] {
        txtnprocs->setText(QString::number(lstdProces2->ItemData(lstdProces2->ListIndex())));
        txtdprocs->setText(lstdProces2->Text());
        if (!txtcFonte->Text().isEmpty()) numerarProcesso();
        fraPesquisa->setVisible(false);
    });
    trap([&] {
        ui::setTwipsWidth(lblProcs, 1980);
        ui::setTwipsWidth(lstdProces2, kLarguraProcesso);
        ui::setTwipsWidth(txtdProces, kLarguraProcesso);
    });
    trap([&] {
        txtdFonteConsl->setText(QString());
        ui::setTwipsWidth(txtdFonteConsl, 3960);
        ui::setTwipsWidth(lstdFonte, 3960);
        txtdFonteConsl->setVisible(true);
        ui::setTwipsLeft(lblMsgGeral, 2100);
        lblFonte->setVisible(true);
        lstdFonte->setVisible(true);
    });
    trap([&] {
        if (ui::Enabled(txtdFonteConsl) && ui::Visible(txtdFonteConsl)) focar(txtdFonteConsl);
    });
}

void frmFontesPolucAr::lstdFonte_DblClick() {
    if (lstdFonte->ListIndex() < 0) return;
    // The item number is counted per process and source, so the process has to be known first. The
    // focus goes back to its search box and nothing of the source is taken.
    if (txtnprocs->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Preenchimento Obrigatório do Processo"), ui::vbCritical + ui::vbOKOnly,
                   kVTQ);
        focar(txtdProces);
        return;
    }
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    trap([&] {
        txtcFonte->setText(QString::number(lstdFonte->ItemData(lstdFonte->ListIndex())));
        txtdFonte->setText(lstdFonte->Text());
    });
    // Must follow the step that writes txtcFonte, since the count reads the code from that box.
    trap([&] { numerarProcesso(); });
    trap([&] {
        lblMsgGeral->setVisible(false);
        ui::setTwipsWidth(lstdFonte, kLarguraFonte);
        ui::setTwipsWidth(txtdFonteConsl, kLarguraFonte);
        fraPesquisaFonte->setVisible(false);
        // Arranjar hid this label while the source list was spread over it; with the list back at
        // its normal width the label returns, provided its column is already in use.
        if (ui::Visible(txtdUniddFonte)) lblUniFonte->setVisible(true);
    });
    trap([&] {
        picqCapcdFonte->setEnabled(true);
        focar(txtqCapcdFonte);
    });
    ui::setMousePointer(ui::vbDefault);
}

// Takes the selected unit's code and abbreviation from the dictionary. A unit that is missing
// there or has no abbreviation gives false and leaves both boxes untouched. The caller must have
// checked that a row is selected, as ListIndex is used here without a test.
bool frmFontesPolucAr::lerUnidade(ui::ListBox* lista, ui::TextBox* codigo, ui::TextBox* sigla) {
    gSql = QStringLiteral("SELECT CSIGLAUNIDDMEDDA, CUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
    dao::Recordset rs =
        gBanco->OpenRecordset(gSql, {Value(lista->ItemData(lista->ListIndex()))}, dao::dbOpenSnapshot);
    if (rs.EOF_() || rs.Fields(0).toString().isEmpty()) return false;
    codigo->setText(rs.Fields(1).toString());
    gSql = QStringLiteral("SELECT CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
    dao::Recordset s = gBanco->OpenRecordset(gSql, {Value(numero(codigo->Text()))}, dao::dbOpenSnapshot);
    sigla->setText(s.EOF_() ? QString() : s.Fields(0).toString());
    return true;
}

void frmFontesPolucAr::lstdUniddFonte_DblClick() {
    if (lstdUniddFonte->ListIndex() < 0) return;
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    // Stays false when the reading fails as well as when the unit is refused; in both cases the
    // next box is not opened.
    bool tomada = false;
    trap([&] { tomada = lerUnidade(lstdUniddFonte, txtcUniddCapcdFonte, txtcSiglaCapcdFonte); });
    if (tomada) {
        trap([&] {
            ui::setTwipsWidth(lstdUniddFonte, kLarguraUniddFonte);
            ui::setTwipsWidth(txtdUniddFonte, kLarguraUniddFonte);
            lblMsgGeral->setVisible(false);
            if (ui::Visible(txtdMatrlConsl)) lblMatrl->setVisible(true);
        });
        trap([&] {
            picqFonte->setEnabled(true);
            if (gModo == kIncluirProcesso) focar(txtqFonte);
        });
    }
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucAr::lstdMatrl_DblClick() {
    if (lstdMatrl->ListIndex() < 0) return;
    Trap trap;
    trap([&] {
        txtcMatrl->setText(QString::number(lstdMatrl->ItemData(lstdMatrl->ListIndex())));
        txtdMatrl->setText(lstdMatrl->Text());
    });
    trap([&] {
        ui::setTwipsWidth(lstdMatrl, kLarguraMatrl);
        ui::setTwipsWidth(txtdMatrlConsl, kLarguraMatrl);
        fraPesquisaMatrl->setVisible(false);
        lblMsgGeral->setVisible(false);
        if (ui::Visible(lstdUniddMatrl)) lblUniddMatrl->setVisible(true);
    });
    trap([&] {
        // The row advances one step at a time: the source quantity closes as the material quantity
        // opens. The new holder is enabled before the focus is sent to its box, which would
        // otherwise refuse it.
        picqFonte->setEnabled(false);
        picqMatriPrima->setEnabled(true);
        focar(txtqMatriPrima);
    });
}

void frmFontesPolucAr::lstdUniddMatrl_DblClick() {
    if (lstdUniddMatrl->ListIndex() < 0) return;
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    bool tomada = false;
    trap([&] {
        tomada = lerUnidade(lstdUniddMatrl, txtcUniddMatrl, txtcSiglaMatrl);
        lblMsgGeral->setVisible(false);
    });
    if (tomada) {
        trap([&] {
            picqTeorS->setEnabled(true);
            focar(txtqTeorS);
        });
    }
    trap([&] {
        // Runs whether or not the unit was taken: the column goes back to its place and the
        // material quantity is closed, while the sulphur content opens only for a unit that was
        // accepted.
        layoutPadraoUnidadeMaterial();
        ui::setTwipsWidth(txtdMatrlConsl, kLarguraMatrl);
        ui::setTwipsWidth(lstdMatrl, kLarguraMatrl);
        picqMatriPrima->setEnabled(false);
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucAr::lstdECP_DblClick() {
    if (lstdECP->ListIndex() < 0) return;
    Trap trap;
    trap([&] { txtnECP->setText(QString::number(lstdECP->ItemData(lstdECP->ListIndex()))); });
    trap([&] { txtdECP->setText(lstdECP->Text()); });
    trap([&] { focar(txtnSeqncECP); });
    trap([&] { habilitarOk(true); });
    // Hidden last, after the focus has gone to the sequence box. Qt chooses another control by
    // itself when the one with the focus is hidden, and the user could end up elsewhere.
    trap([&] { fraECP1->setVisible(false); });
}

// ---------------------------------------------------------------- search modes

void frmFontesPolucAr::OptPesquisa_Click(int index) {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    trap([&] { gTipoPesquisa = QStringLiteral("Fontes"); });
    trap([&] {
        // The process has a list for each mode, so lstdProces keeps its rows while hidden and
        // returning to quick search needs no query. The results list is cleared on entering
        // keyword mode, so that an earlier search is not taken for the new one.
        if (index == 0) {
            lblMsgGeral->setCaption(kDicaRapida);
            lstdProces2->setVisible(false);
            lstdProces->setVisible(true);
        } else {
            lblMsgGeral->setCaption(kDicaPalavra);
            ui::setTwipsWidth(lstdProces2, ui::twipsWidth(lstdProces));
            lstdProces2->setVisible(true);
            lstdProces->setVisible(false);
            lstdProces2->Clear();
        }
    });
    trap([&] {
        txtdProces->setText(QString());
        focar(txtdProces);
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucAr::OptPesquisaFonte_Click(int index) {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    // The source has a single list for both modes. Returning to quick search therefore reloads it,
    // while choosing the keyword mode leaves the present rows in place until Enter runs the
    // search. Materials work the same way.
    if (index == 0) {
        trap([&] { lblMsgGeral->setCaption(kDicaRapida); });
        trap([&] { txtdFonteConsl->setText(QString()); });
        trap([&] { carregarFontes(); });
    } else {
        trap([&] {
            lblMsgGeral->setCaption(kDicaPalavra);
            focar(txtdFonteConsl);
        });
    }
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucAr::OptPesquisaMatrl_Click(int index) {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    if (index == 0) {
        trap([&] { lblMsgGeral->setCaption(kDicaRapida); });
        trap([&] { txtdMatrlConsl->setText(QString()); });
        trap([&] { carregarMateriais(true); });
    } else {
        trap([&] {
            lblMsgGeral->setCaption(kDicaPalavra);
            focar(txtdMatrlConsl);
        });
    }
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucAr::txtcUnidd_Change() {
    // Rebuilds the text in the order used by Form_Activate. With emission "12,5" and unit 9107 the
    // saved text is "12,59107"; choosing 9108 makes it "12,59108" and opens Ok. An empty saved
    // text means that the starting values are not yet recorded, so filling the boxes while the
    // window opens does not count as a change.
    mChamineAtual = txtqEmiss->Text() + txtcUnidd->Text();
    if (gModo == QLatin1String("Alterar_Poluente") && !mChamineSalva.isEmpty() &&
        mChamineSalva != mChamineAtual)
        habilitarOk(true);
}

// ---------------------------------------------------------------- search boxes

void frmFontesPolucAr::txtdProces_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] { Trocar_Aspas(KeyAscii); });
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // In quick mode the selection has followed the typing, so Enter takes the selected row at
    // once.
    if (OptPesquisa[0]->Value()) {
        lstdProces_DblClick();
        return;
    }
    // Keyword mode: the search runs when the box loses the focus, which Enter moves on.
    trap([&] {
        // A new keyword replaces the earlier choice. The boxes must be emptied before the focus
        // moves, since txtdProces_LostFocus looks at txtnprocs after the search to see whether a
        // code was given.
        txtdprocs->setText(QString());
        txtnprocs->setText(QString());
        lstdProces2->Clear();
    });
    trap([&] {
        if (ui::Enabled(picqFonte) && picqFonte->isVisibleTo(this)) {
            ui::setTwipsWidth(lstdProces2, kLarguraProcesso);
            picqFonte->setFocus();
        } else if (txtdFonteConsl->isEnabled() && ui::Visible(txtdFonteConsl)) {
            txtdFonteConsl->setFocus();
        } else {
            ui::setTwipsWidth(lstdProces2, kLarguraProcesso);
            // With nowhere else to go, the holder is opened so that it can receive the focus: if
            // the focus did not leave the box, the keyword search would not run at all.
            picqFonte->setEnabled(true);
            picqFonte->setVisible(true);
            picqFonte->setFocus();
        }
    });
}

void frmFontesPolucAr::txtdProces_LostFocus() {
    if (OptPesquisa[0]->Value()) return;
    Trap trap;
    QString palavra;
    trap([&] {
        ui::setTwipsWidth(lstdProces2, kLarguraProcesso);
        // The keyword is kept aside before the search, which is handed the box itself. A word of
        // blanks only is kept as empty.
        if (!rt::Trim(txtdProces->Text()).isEmpty()) palavra = txtdProces->Text();
    });
    trap([&] {
        gTipoPesquisa = QStringLiteral("Fontes");
        Pesquisar_Dicionario(txtdProces, lstdProces2);
    });
    trap([&] {
        // Enter emptied txtnprocs, so a code found here after it comes from the search: the
        // keyword has become a new process, and its text is the description. With no code the user
        // still has to choose from the results.
        if (!txtnprocs->Text().isEmpty()) txtdprocs->setText(palavra);
    });
    trap([&] {
        if (lstdProces2->ListCount() > 0) lblMsgGeral->setCaption(kDicaResultados);
    });
}

void frmFontesPolucAr::txtdFonteConsl_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // Enter has two meanings, by search mode: take the selected row, or search for the word.
    // Unlike the process box, this one runs the search directly and not through the loss of focus.
    if (OptPesquisaFonte[0]->Value())
        lstdFonte_DblClick();
    else
        Pesquisar_Fonte();
}

void frmFontesPolucAr::txtdMatrlConsl_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    if (OptPesquisaMatrl[0]->Value())
        lstdMatrl_DblClick();
    else
        Pesquisar_Material();
}

// The keyword is matched as text anywhere in the description, letter case ignored: no character
// of it acts as a pattern.
void frmFontesPolucAr::Pesquisar_Fonte() {
    Trap trap;
    const QString palavra = txtdFonteConsl->Text();
    trap([&] { lstdFonte->Clear(); });
    trap([&] {
        adicionar(lstdFonte,
                  QStringLiteral("SELECT CFONTE, DFONTE FROM DICNRFONTE WHERE SFONTE = 'E' AND "
                                 "INSTR(UCASE(DFONTE), UCASE(?)) > 0"),
                  {Value(palavra)});
    });
    trap([&] {
        // Adds the memorial's own machines to those just found in the dictionary. The keyword is
        // appended after the memorial key because its placeholder is the last of the three in the
        // statement.
        adicionar(lstdFonte,
                  QStringLiteral(
                      "SELECT DISTINCT CFONTE, DFONTE FROM MAQNAEQUPM WHERE NMUNCP = ? AND NSEQNC = ? AND ") +
                      proprios::kMaquinas.sql(QStringLiteral("CFONTE")) +
                      QStringLiteral(" AND INSTR(UCASE(DFONTE), UCASE(?)) > 0"),
                  doMemorial() << Value(palavra));
    });
    trap([&] {
        // Judged after both queries, so the message appears only when neither the dictionary nor
        // the memorial has a match. The focus then returns to the box for another word; otherwise
        // the first hit is selected, ready to be taken from the list.
        if (lstdFonte->ListCount() == 0) {
            ui::MsgBox(QStringLiteral("Fonte inexistente para esta procura"), ui::vbCritical + ui::vbOKOnly,
                       kVTQ);
            focar(txtdFonteConsl);
        } else {
            lstdFonte->setListIndex(0);
        }
    });
}

void frmFontesPolucAr::Pesquisar_Material() {
    Trap trap;
    const QString palavra = txtdMatrlConsl->Text();
    trap([&] { lstdMatrl->Clear(); });
    trap([&] {
        // The inner query settles which description a material has, its own or the one borrowed
        // from a memorial, and names it DESCRICAO; the outer one searches that result. A material
        // is thus found by the text that the list will show.
        adicionar(lstdMatrl,
                  QStringLiteral("SELECT CMATRIPRIMA, DESCRICAO FROM (SELECT d.CMATRIPRIMA, COALESCE("
                                 "d.DMATRIPRIMA, ") +
                      kMaterialDaMemoria + QStringLiteral(") AS DESCRICAO FROM DICNRMATRIPRIMA d WHERE ") +
                      kFiltroMateriais + QStringLiteral(") WHERE INSTR(UCASE(DESCRICAO), UCASE(?)) > 0"),
                  {Value(palavra)});
    });
    trap([&] {
        adicionar(lstdMatrl,
                  QStringLiteral(
                      "SELECT DISTINCT CMATRIPRIMA, DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE NMUNCP = ? AND "
                      "NSEQNC = ? AND ") +
                      proprios::kMateriais.sql(QStringLiteral("CMATRIPRIMA")) +
                      QStringLiteral(" AND INSTR(UCASE(DMATRIPRIMA), UCASE(?)) > 0"),
                  doMemorial() << Value(palavra));
    });
    // As in Pesquisar_Fonte, the message waits for both queries. Selecting the first hit also puts
    // its description in txtDesc through the list's Click.
    trap([&] {
        if (lstdMatrl->ListCount() == 0) {
            ui::MsgBox(QStringLiteral("Material inexistente para esta procura"),
                       ui::vbCritical + ui::vbOKOnly, kVTQ);
            focar(txtdMatrlConsl);
        } else {
            lstdMatrl->setListIndex(0);
        }
    });
}

// Once the description of a process is done, the source column opens just as it does after a pick.
// The search box has to be visible before the last step, because focar passes over hidden
// controls; entering it then makes Arranjar bring the column forward.
void frmFontesPolucAr::txtdprocs_LostFocus() {
    Trap trap;
    trap([&] {
        txtdFonteConsl->setText(QString());
        txtdFonteConsl->setVisible(true);
        ui::setTwipsLeft(lblMsgGeral, 2100);
        lblFonte->setVisible(true);
        lstdFonte->setVisible(true);
        focar(txtdFonteConsl);
    });
}
