/*
 * Shows the water balance of one memorial as eighteen fixed lines, lets the user include, alter or
 * delete it, and stores it as a whole. Lines on screen and codes in the tables are two numberings,
 * joined by Codigo_Linha and Indice_Linha. Form_Load reads the balance and locks the rows; a mode
 * button sets mModo, Incluir and Alterar unlock the rows, and cmdOk_Click checks, writes and
 * returns to reading. The two sanitary flows are derived, not typed, so Exibir_Sanitarios
 * refreshes them before the check and the save derives them again. Group totals are recomputed by
 * txtqmedia_LostFocus.
 */
#include "water/frmBalancHidrc.h"

#include "core/caixas.h"
#include "core/caixas_balanco.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/derivados.h"
#include "core/esgoto.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "platform/apppath.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <algorithm>

namespace {

const QString kTitulo = QStringLiteral("VTQ");
const QString kAjuda = QStringLiteral("Manual.chm::/14_balanco_hidrico.htm");
// The declared boxes of the window (core/caixas_agua.cpp), looked up once.
const caixas::Caixa& caixaVazao() {
    // The static keeps the result of the first call for later ones. The table and column must stay
    // declared under these names, because the pointer is dereferenced on return.
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUABALNCHIDRC"), QStringLiteral("QCONSMMEDIA"));
    return *c;
}
const caixas::Caixa& caixaDescricao() {
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUABALNCCOMPM"), QStringLiteral("DHIDRCCOMPM"));
    return *c;
}

const caixas::Caixa& caixaClasse() {
    static const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUABALNCCOMPM"), QStringLiteral("NCLASS"));
    return *c;
}

// Line indexes of the totals and of the groups they sum.
constexpr int kTotalCaptado = 7;
constexpr int kTotalEfluentes = 16;
constexpr int kTotalUso = 17;

// The total a line belongs to (-1 for lines outside the three groups and for the totals).
int totalDoGrupo(int index) {
    if (index >= 0 && index <= 6) return kTotalCaptado;
    if (index >= 8 && index <= 10) return kTotalUso;
    if (index >= 13 && index <= 15) return kTotalEfluentes;
    return -1;
}

// The inverse of totalDoGrupo, and the two must change together. The default branch answers for
// the effluents whatever else is passed, so call it with one of the three total indexes;
// txtqmedia_LostFocus makes sure of that by leaving on a negative total first.
QList<int> membrosDoGrupo(int total) {
    switch (total) {
    case kTotalCaptado:
        return {0, 1, 2, 3, 4, 5, 6};
    case kTotalUso:
        return {8, 9, 10};
    default:
        return {13, 14, 15};
    }
}

// A flow as the database stores it: Null for an empty text, otherwise the number the text reads
// as in the locale (a lone "," is 0).
vtq::Value vazao(const QString& texto) {
    if (texto.isEmpty()) return vtq::Value::null();
    return vtq::Value(Valor_Numerico(texto).toDouble());
}

vtq::Value chave() {
    return vtq::Value(qint64(gNmuncp));
}

// ---- layout, in twips ----

constexpr int kTopoLinhas = 1110; // top of the first row slot
// Fifteen twips more than the height of a field, which is the gap between one row and the next.
constexpr int kPasso = 285;       // height of a row slot
constexpr int kAltura = 270;      // height of a field
constexpr int kEsqDescricao = 240;
constexpr int kEsqComplemento = 3000;
constexpr int kLargComplemento = 3300;
constexpr int kEsqClasse = 6420;
constexpr int kLargClasse = 735;
constexpr int kEsqMedia = 7320;
constexpr int kLargMedia = 1500;
constexpr int kLargura = 9600;

// Display slot of each line index, and of the group headings, top to bottom.
constexpr int kSlotLinha[frmBalancHidrc::kLinhas] = {1,  3,  4,  5,  7,  8,  9,  10, 12,
                                                     13, 14, 16, 17, 19, 20, 21, 22, 15};
constexpr int kSlotCaptacao = 0, kSlotSuperficiais = 2, kSlotSubterraneas = 6, kSlotUso = 11,
              kSlotEfluente = 18;
// The eighteen lines and the five headings fill slots 0 to 22 with no slot used twice. A new line
// or heading needs a slot of its own, a higher count here and the later slots moved down.
constexpr int kSlots = 23;

// Slot 12, the sanitary use, starts at 1110 + 12 × 285 = 4530 twips. Passing kSlots gives the
// first free position under the rows, where the note and the buttons are placed.
int topoSlot(int slot) {
    return kTopoLinhas + slot * kPasso;
}

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

// A borderless frame that holds fields; its children are placed in window coordinates.
ui::Frame* moldura(QWidget* janela, const QString& nome, int index, int left, int top, int width,
                   int height) {
    auto* f = new ui::Frame(janela, nome);
    f->setIndex(index);
    f->setFlat(true);
    f->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    place(f, left, top, width, height);
    return f;
}

// Callers give window coordinates, and the frame's own position is taken off because Qt places a
// child relative to its parent: a field at 7320 in a frame at 7320 lands at 0. The frame must
// already be in its place, since its position is read here.
void placeIn(ui::Frame* f, QWidget* w, int left, int top, int width, int height) {
    place(w, left - ui::twipsLeft(f), top - ui::twipsTop(f), width, height);
}

} // namespace

// The controls come first because ligarEventos connects to the pointers that criarControles sets.
frmBalancHidrc::frmBalancHidrc() : ui::Form(QStringLiteral("frmBalancHidrc"), /*mdiChild=*/true) {
    setWindowTitle(derivados::kJanelaBalanco);
    criarControles();
    ligarEventos();
}

// Gives the code a line is stored under: 0 to 6 become 1 to 7, 8 to 10 become 31 to 33, 11 and 12
// become 51 and 52, 13 to 15 become 61 to 63. The answer 0 marks the totals 7, 16 and 17, which
// have no row in the tables; Incluir_Balanco skips lines by it.
int frmBalancHidrc::Codigo_Linha(int index) {
    if (index >= 0 && index <= 6) return index + 1;
    if (index >= 8 && index <= 10) return index + 23;
    if (index == 11 || index == 12) return index + 40;
    if (index >= 13 && index <= 15) return index + 48;
    return 0;
}

// The exact inverse of Codigo_Linha: code 31 gives 31 - 23 = 8 and code 61 gives 61 - 48 = 13. A
// code outside the ranges gives -1, which callers must test before using it as an index.
int frmBalancHidrc::Indice_Linha(int codigo) {
    if (codigo >= 1 && codigo <= 7) return codigo - 1;
    if (codigo >= 31 && codigo <= 33) return codigo - 23;
    if (codigo == 51 || codigo == 52) return codigo - 40;
    if (codigo >= 61 && codigo <= 63) return codigo - 48;
    return -1;
}

// ---------------------------------------------------------------- controls

void frmBalancHidrc::criarControles() {
    // The rows end at topoSlot(23) = 1110 + 23 × 285 = 7665 twips; the 1560 added leave room for
    // the note at 60 and the buttons at 600 below that point.
    resize(ui::twipsToPx(kLargura + 120), ui::twipsToPx(topoSlot(kSlots) + 1560));

    fraCbclh = new ui::Frame(this, QStringLiteral("fraCbclh"));
    place(fraCbclh, 120, 60, kLargura - 120, 615);
    txtVTQ = new ui::TextBox(fraCbclh, QStringLiteral("txtVTQ"));
    place(txtVTQ, 120, 210, 1095, 315);
    txtAinfrm = new ui::TextBox(fraCbclh, QStringLiteral("txtAinfrm"));
    place(txtAinfrm, 1320, 210, 1215, 315);
    txtRazaoSocil = new ui::TextBox(fraCbclh, QStringLiteral("txtRazaoSocil"));
    place(txtRazaoSocil, 2640, 210, kLargura - 2880, 315);
    for (ui::TextBox* t : {txtVTQ, txtAinfrm, txtRazaoSocil}) {
        // Locked, not disabled, and out of the tab order: the texts come from the globals of the
        // memorial in Form_Load.
        t->setLocked(true);
        t->setFocusPolicy(Qt::NoFocus);
    }

    // Column headings; 3 to 8 belong to the maximum and minimum columns.
    const QStringList cabecalhos{
        QStringLiteral("Descrição"),    QStringLiteral("Classe"),    QStringLiteral("Vazão Média (m³/dia)"),
        QStringLiteral("Vazão Máxima"), QStringLiteral(" (m³/dia)"), QStringLiteral("Época"),
        QStringLiteral("Vazão Mínima"), QStringLiteral(" (m³/dia)"), QStringLiteral("Época")};
    const int esqCabecalho[9] = {kEsqDescricao, kEsqClasse, kEsqMedia, 9000, 9000,
                                 10500,         11400,      11400,     12900};
    const int largCabecalho[9] = {2600, kLargClasse, kLargura - kEsqMedia, 1400, 1400, 800, 1400, 1400, 800};
    for (int i = 0; i < 9; ++i) {
        auto* l = new ui::Label(this, QStringLiteral("Lblcabcl"), cabecalhos[i]);
        l->setIndex(i);
        l->setFontBold(true);
        // Headings 4 and 7 carry the unit of the heading before them, so they go 180 twips lower,
        // as a second line at the same left edge.
        place(l, esqCabecalho[i], i == 4 || i == 7 ? 960 : 780, largCabecalho[i], 255);
        Lblcabcl << l;
    }

    const QList<std::pair<int, QString>> titulos{{kSlotCaptacao, QStringLiteral("CAPTAÇÃO")},
                                                 {kSlotSuperficiais, QStringLiteral("Águas Superficiais")},
                                                 {kSlotSubterraneas, QStringLiteral("Águas Subterrâneas")},
                                                 {kSlotUso, QStringLiteral("USO")},
                                                 {kSlotEfluente, QStringLiteral("EFLUENTE")}};
    for (int i = 0; i < titulos.size(); ++i) {
        auto* l = new ui::Label(this, QStringLiteral("lbltitlo"), titulos[i].second);
        l->setIndex(i);
        const bool grupo = titulos[i].first == kSlotCaptacao || titulos[i].first == kSlotUso ||
                           titulos[i].first == kSlotEfluente;
        l->setFontBold(grupo);
        place(l, grupo ? 120 : kEsqDescricao, topoSlot(titulos[i].first), 3000, kAltura);
        lbltitlo << l;
    }

    const QStringList legendas{QStringLiteral("Rede Pública"),
                               QStringLiteral("Rio"),
                               QStringLiteral("Lagoa"),
                               QStringLiteral("Outros"),
                               QStringLiteral("Poço Profundo"),
                               QStringLiteral("Poço Freático"),
                               QStringLiteral("Outros"),
                               QStringLiteral("Total Captado"),
                               QStringLiteral("Sanitário"),
                               QStringLiteral("Industrial"),
                               QStringLiteral("Outros"),
                               QStringLiteral("Incorporação de Água ao Produto"),
                               QStringLiteral("Perdas (evaporação, irrigação etc)"),
                               QStringLiteral("Sanitário"),
                               QStringLiteral("Industrial"),
                               QStringLiteral("Outros"),
                               QStringLiteral("Total de Efluentes"),
                               QStringLiteral("Total de Uso")};
    for (int i = 0; i < kLinhas; ++i) {
        auto* l = new ui::Label(this, QStringLiteral("lbldescr"), legendas[i]);
        l->setIndex(i);
        const bool total = i == kTotalCaptado || i == kTotalUso || i == kTotalEfluentes;
        l->setFontBold(total);
        // Rows without a complement field have room up to the flow.
        const bool temComplemento =
            std::find(mLinhasComplemento.begin(), mLinhasComplemento.end(), i) != mLinhasComplemento.end();
        const int fim = temComplemento ? kEsqComplemento : kEsqMedia;
        // With a complement the caption gets 3000 - 240 - 240 = 2520 twips, without one 7320 - 240
        // - 240 = 6840. Totals start 120 further left than the other captions.
        place(l, kEsqDescricao + (total ? 0 : 120), topoSlot(kSlotLinha[i]) + 15, fim - kEsqDescricao - 240,
              kAltura);
        lbldescr << l;
    }

    // Frames of the flows: 0 the captures up to "Poço Freático", Frame1 the other underground
    // capture, 1 the uses, 2 the incorporation, 3 the losses, 4 the effluents.
    const int esqVazao = kEsqMedia;
    const int largVazao = kLargura - kEsqMedia;
    auto molduraDeLinhas = [&](const QString& nome, int index, int primeira, int ultima) {
        const int topo = topoSlot(kSlotLinha[primeira]);
        const int fim = topoSlot(kSlotLinha[ultima]) + kAltura;
        return moldura(this, nome, index, esqVazao, topo, largVazao, fim - topo);
    };
    // The order of these additions is the index that molduraDaLinha uses below, so a frame added
    // in the middle would shift the ones after it.
    Framevazao << molduraDeLinhas(QStringLiteral("Framevazao"), 0, 0, 5)
               << molduraDeLinhas(QStringLiteral("Framevazao"), 1, 8, 10)
               << molduraDeLinhas(QStringLiteral("Framevazao"), 2, 11, 11)
               << molduraDeLinhas(QStringLiteral("Framevazao"), 3, 12, 12)
               << molduraDeLinhas(QStringLiteral("Framevazao"), 4, 13, 15);
    Frame1 = molduraDeLinhas(QStringLiteral("Frame1"), -1, 6, 6);
    FrameCaptc = molduraDeLinhas(QStringLiteral("FrameCaptc"), -1, kTotalCaptado, kTotalCaptado);
    FrameUso = molduraDeLinhas(QStringLiteral("FrameUso"), -1, kTotalUso, kTotalUso);
    FrameEflnt = molduraDeLinhas(QStringLiteral("FrameEflnt"), -1, kTotalEfluentes, kTotalEfluentes);

    auto molduraDaLinha = [&](int index) -> ui::Frame* {
        switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return Framevazao[0];
        case 6:
            return Frame1;
        case kTotalCaptado:
            return FrameCaptc;
        case 8:
        case 9:
        case 10:
            return Framevazao[1];
        case 11:
            return Framevazao[2];
        case 12:
            return Framevazao[3];
        case kTotalEfluentes:
            return FrameEflnt;
        case kTotalUso:
            return FrameUso;
        default:
            return Framevazao[4];
        }
    };

    // Sized first, so that a line without one of these fields holds a null pointer at its index.
    // Later loops rely on that: they test the pointer or skip the line.
    txtqmedia.resize(kLinhas);
    txtqmaxma.resize(kLinhas);
    txtdepocamaxma.resize(kLinhas);
    txtqminma.resize(kLinhas);
    txtdepocaminma.resize(kLinhas);
    Cmbdhidrccompm.resize(kLinhas);
    Cmbdhidrccompmclass.resize(kLinhas);
    for (int i = 0; i < kLinhas; ++i) {
        ui::Frame* f = molduraDaLinha(i);
        const int topo = topoSlot(kSlotLinha[i]);
        auto* media = new ui::TextBox(f, QStringLiteral("txtqmedia"));
        media->setIndex(i);
        placeIn(f, media, kEsqMedia, topo, kLargMedia, kAltura);
        media->setAlignment(Qt::AlignRight);
        txtqmedia[i] = media;
        if (i == kTotalCaptado || i == kTotalUso || i == kTotalEfluentes) {
            QFont negrito = media->font();
            negrito.setBold(true);
            media->setFont(negrito);
            media->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
            // Computed, never typed.
            media->setLocked(true);
            media->setFocusPolicy(Qt::NoFocus);
            // Leaves the total lines without maximum, minimum and period fields. Their entries
            // stay null, so code that walks the lines must pass over 7, 16 and 17 before touching
            // them.
            continue;
        }
        // The maximum and minimum columns, kept empty and out of sight.
        txtqmaxma[i] = new ui::TextBox(f, QStringLiteral("txtqmaxma"));
        txtdepocamaxma[i] = new ui::MaskEdBox(f, QStringLiteral("txtdepocamaxma"), QStringLiteral("##/##"));
        txtqminma[i] = new ui::TextBox(f, QStringLiteral("txtqminma"));
        txtdepocaminma[i] = new ui::MaskEdBox(f, QStringLiteral("txtdepocaminma"), QStringLiteral("##/##"));
        // Limpar_Balanco and Incluir_Balanco still read and write these four fields, so they have
        // to exist although Form_Load hides them.
        const QList<QWidget*> ocultos{txtqmaxma[i], txtdepocamaxma[i], txtqminma[i], txtdepocaminma[i]};
        int esq = kEsqMedia + kLargMedia + 120;
        for (QWidget* w : ocultos) {
            // The list holds plain QWidget pointers because it mixes text boxes and masked boxes;
            // setIndex is reached through the ControlProps base they share.
            dynamic_cast<ui::ControlProps*>(w)->setIndex(i);
            placeIn(f, w, esq, topo, 900, kAltura);
            esq += 960;
        }
    }

    // Frames of the complements: 0 the surface captures with the river's class, 1 the other
    // underground capture, 2 the other use, 3 the other effluent.
    auto molduraComplemento = [&](int index, int primeira, int ultima) {
        const int topo = topoSlot(kSlotLinha[primeira]);
        const int fim = topoSlot(kSlotLinha[ultima]) + kAltura + 30;
        // The width, 7320 - 60 - 3000 = 4260 twips, takes in the class list as well, which ends at
        // 6420 + 735 = 7155. The flow fields start clear of it at 7320.
        return moldura(this, QStringLiteral("Framecompl"), index, kEsqComplemento, topo,
                       kEsqMedia - 60 - kEsqComplemento, fim - topo);
    };
    Framecompl << molduraComplemento(0, 1, 3) << molduraComplemento(1, 6, 6) << molduraComplemento(2, 10, 10)
               << molduraComplemento(3, 15, 15);
    // The complement frame of each line, -1 where there is none. A line added to
    // mLinhasComplemento or mLinhasClasse needs a real index here, because the loops below use the
    // entry directly.
    const int emMoldura[kLinhas] = {-1, 0, 0, 0, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, -1, 3, -1, -1};
    for (int i : mLinhasComplemento) {
        ui::Frame* f = Framecompl[emMoldura[i]];
        auto* c = new ui::ComboBox(f, QStringLiteral("Cmbdhidrccompm"));
        c->setIndex(i);
        // Used as a text field: the list part is never offered.
        c->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; } "
                                        "QComboBox::down-arrow { image: none; }"));
        placeIn(f, c, kEsqComplemento, topoSlot(kSlotLinha[i]), kLargComplemento, kAltura + 15);
        Cmbdhidrccompm[i] = c;
    }
    for (int i : mLinhasClasse) {
        ui::Frame* f = Framecompl[emMoldura[i]];
        // A closed list, unlike the complement beside it: the user picks a class and cannot type
        // one.
        auto* c = new ui::ComboBox(f, QStringLiteral("Cmbdhidrccompmclass"), ui::vbComboDropdownList);
        c->setIndex(i);
        placeIn(f, c, kEsqClasse, topoSlot(kSlotLinha[i]), kLargClasse, kAltura + 15);
        Cmbdhidrccompmclass[i] = c;
    }

    Label34 = new ui::Label(
        this, QStringLiteral("Label34"),
        QStringLiteral("Obs: Total Captado deve ser igual a Total de Uso. Total de Efluentes mais "
                       "Total de Incorporação e Perdas deve ser igual ao Total Captado. "));
    Label34->setWordWrap(true);
    place(Label34, 120, topoSlot(kSlots) + 60, kLargura - 120, 480);

    const int topoBotoes = topoSlot(kSlots) + 600;
    fraBalanco = new ui::Frame(this, QStringLiteral("fraBalanco"), QStringLiteral("Balanço Hídrico"));
    place(fraBalanco, 120, topoBotoes, 5880, 735);
    auto botao = [](QWidget* pai, const QString& nome, const QString& legenda, int esq) {
        auto* b = new ui::CommandButton(pai, nome, legenda);
        place(b, esq, 270, 1035, 345);
        // The buttons start disabled. Voltar and Continuar are enabled just below, and Form_Load
        // chooses among Incluir, Alterar and Excluir once it knows whether a balance is stored.
        b->setEnabled(false);
        return b;
    };
    cmdInclr = botao(fraBalanco, QStringLiteral("cmdInclr"), QStringLiteral("&Incluir"), 120);
    cmdAltrr = botao(fraBalanco, QStringLiteral("cmdAltrr"), QStringLiteral("&Alterar"), 1260);
    cmdExclr = botao(fraBalanco, QStringLiteral("cmdExclr"), QStringLiteral("&Excluir"), 2400);
    cmdCancl = botao(fraBalanco, QStringLiteral("cmdCancl"), QStringLiteral("Cancelar"), 3540);
    // Ends the operation without checking the row left for it: what was typed is dropped.
    cmdCancl->setCausesValidation(false);
    cmdOk = botao(fraBalanco, QStringLiteral("cmdOk"), QStringLiteral("&OK"), 4680);
    fraOperacao = new ui::Frame(this, QStringLiteral("fraOperacao"), QStringLiteral("Operação"));
    place(fraOperacao, 6120, topoBotoes, kLargura - 6120, 735);
    cmdVoltr = botao(fraOperacao, QStringLiteral("cmdVoltr"), QStringLiteral("&Voltar"), 180);
    cmdContn = botao(fraOperacao, QStringLiteral("cmdContn"), QStringLiteral("&Continuar"), 1440);
    cmdVoltr->setEnabled(true);
    cmdContn->setEnabled(true);

    // Tab order: the way on, the way back, the operations, then the rows top to bottom, each
    // row's complement and class before its flows.
    QList<QWidget*> ordem{cmdContn, cmdVoltr, cmdInclr, cmdAltrr, cmdExclr, cmdCancl, cmdOk};
    QList<int> porSlot(kSlots, -1);
    for (int i = 0; i < kLinhas; ++i)
        porSlot[kSlotLinha[i]] = i;
    for (int i : porSlot) {
        if (i < 0) continue;
        if (Cmbdhidrccompm[i]) ordem << Cmbdhidrccompm[i];
        if (Cmbdhidrccompmclass[i]) ordem << Cmbdhidrccompmclass[i];
        ordem << txtqmedia[i];
        for (QWidget* w : QList<QWidget*>{txtqmaxma[i], txtdepocamaxma[i], txtqminma[i], txtdepocaminma[i]})
            if (w) ordem << w;
    }
    // Qt orders tab stops in pairs, so each widget is chained to the one before it; the pairs must
    // be set from first to last.
    for (int k = 1; k < ordem.size(); ++k)
        QWidget::setTabOrder(ordem[k - 1], ordem[k]);
}

void frmBalancHidrc::ligarEventos() {
    connect(cmdInclr, &ui::CommandButton::Click, this, [this] { cmdInclr_Click(); });
    connect(cmdAltrr, &ui::CommandButton::Click, this, [this] { cmdAltrr_Click(); });
    connect(cmdExclr, &ui::CommandButton::Click, this, [this] { cmdExclr_Click(); });
    connect(cmdCancl, &ui::CommandButton::Click, this, [this] { cmdCancl_Click(); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdContn, &ui::CommandButton::Click, this, [this] { cmdContn_Click(); });
    connect(cmdVoltr, &ui::CommandButton::Click, this, [this] { cmdVoltr_Click(); });
    ui::FocusGuard& guarda = ui::FocusGuard::instance();
    for (int i = 0; i < kLinhas; ++i) {
        // The key arrives by reference: what the handler leaves in it, a changed character or 0,
        // is what the field goes on with.
        connect(txtqmedia[i], &ui::TextBox::KeyPress, this, [this, i](int& k) { txtqmedia_KeyPress(i, k); });
        // Two steps on leaving a flow: the first may refuse and hold the focus, the second
        // recomputes the group's total.
        guarda.registerField(
            txtqmedia[i], [this, i] { return txtqmedia_Validate(i); }, [this, i] { txtqmedia_LostFocus(i); });
    }
    for (int i : mLinhasComplemento) {
        connect(Cmbdhidrccompm[i], &ui::ComboBox::KeyPress, this,
                [this, i](int& k) { Cmbdhidrccompm_KeyPress(i, k); });
        // No check is given for leaving a complement. It is checked in the lost-focus handler
        // instead, which brings the focus back when a text is refused.
        guarda.registerField(Cmbdhidrccompm[i], {}, [this, i] { Cmbdhidrccompm_LostFocus(i); });
    }
}

// ---------------------------------------------------------------- load

void frmBalancHidrc::Form_Load() {
    // The order of the steps matters. The class list is filled before the stored class is chosen
    // in it, and Exibir_Balanco settles mExisteBalanco before the buttons are picked by it. The
    // opening in alteration comes last, since it undoes the locking of the rows and the choice of
    // buttons made just before.
    Trap trap;
    trap([&] {
        // The constructor has already built the fields for these lines. A line added here alone
        // would have no field, and the loops over the list use the field without a test.
        mLinhasComplemento = {1, 2, 3, 6, 10, 15};
        mLinhasClasse = {1};
        mExisteBalanco = false;
    });
    trap([&] { Definir_Ajuda(this, kAjuda); });
    trap([&] { centreChild(400); });
    trap([&] {
        txtVTQ->setText(rt::Format(vtq::Value(qint64(gNmuncp)), QStringLiteral("000")) +
                        rt::Format(vtq::Value(gNseqnc), QStringLiteral("000")));
        txtAinfrm->setText(gAinfrm.isValid() ? rt::Str(vtq::Value(gAinfrm)) : QString());
        txtRazaoSocil->setText(gDrazaosocil.toString());
    });
    trap([&] {
        for (int i = 3; i <= 8; ++i)
            Lblcabcl[i]->setVisible(false);
    });
    trap([&] {
        txtqmedia[8]->setEnabled(false);
        txtqmedia[13]->setEnabled(false);
    });
    trap([&] {
        for (int i = 0; i < kLinhas; ++i) {
            // The totals have no such fields; one test is enough because the four are created
            // together.
            if (!txtqmaxma[i]) continue;
            txtqmaxma[i]->setVisible(false);
            txtdepocamaxma[i]->setVisible(false);
            txtqminma[i]->setVisible(false);
            txtdepocaminma[i]->setVisible(false);
        }
    });
    trap([&] { Carrega_Classes(); });
    trap([&] { Exibir_Balanco(); });
    trap([&] { Habilitar_Frames(false); });
    trap([&] {
        // Either a balance is stored and can be altered or deleted, or there is none and one can
        // be included. The three buttons were created disabled, so those not named here stay off.
        if (mExisteBalanco) {
            cmdAltrr->setEnabled(true);
            cmdExclr->setEnabled(true);
        } else {
            cmdInclr->setEnabled(true);
        }
    });
    trap([&] { cmdContn->setFocus(); });
    // A stored sanitary line that is not what the staff or the sewage derive (shown derived above)
    // is a change, and a balance that no longer passes the window's rules (a save elsewhere moved
    // a sanitary line) is one to mend: the window opens altering, its "OK" enabled.
    trap([&] {
        if (mExisteBalanco && (derivados::Balanco_Desatualizado(gNmuncp, gNseqnc) ||
                               !derivados::Recusas_Do_Balanco(*gBanco, gNmuncp, gNseqnc).isEmpty()))
            cmdAltrr_Click();
    });
}

void frmBalancHidrc::Carrega_Classes() {
    for (int i : mLinhasClasse) {
        ui::ComboBox* classe = Cmbdhidrccompmclass[i];
        // Runs at load and again from Limpar_Balanco; filling an empty list alone keeps the four
        // classes from being added twice.
        if (classe->ListCount() == 0)
            for (const char* c : {"1", "2", "3", "4"})
                classe->AddItem(QString::fromLatin1(c));
        classe->setListIndex(-1);
    }
}

void frmBalancHidrc::Habilitar_Frames(bool habilitar) {
    ui::setMousePointer(ui::vbHourglass);
    for (ui::Frame* f : Framecompl)
        f->setEnabled(habilitar);
    for (ui::Frame* f : Framevazao)
        f->setEnabled(habilitar);
    Frame1->setEnabled(habilitar);
    ui::setMousePointer(ui::vbDefault);
}

// Empties the screen and what was remembered from the last reading. It does not touch the tables
// or mExisteBalanco, which the caller sets where the balance is gone.
void frmBalancHidrc::Limpar_Balanco() {
    ui::setMousePointer(ui::vbHourglass);
    for (int i : mLinhasComplemento)
        Cmbdhidrccompm[i]->Clear();
    Carrega_Classes();
    // Incluir_Balanco prefers these remembered values to the screen, so what is left of a
    // cancelled or deleted balance would be written into the next one.
    mPeriodos.clear();
    mComplementosLidos.clear();
    for (int i = 0; i <= 16; ++i) {
        txtqmedia[i]->setText(QString());
        if (!txtqmaxma[i]) continue;
        txtqmaxma[i]->setText(QString());
        txtqminma[i]->setText(QString());
        // The empty picture of the ##/## mask, with its separator in place.
        txtdepocamaxma[i]->setText(QStringLiteral("__/__"));
        txtdepocaminma[i]->setText(QStringLiteral("__/__"));
    }
    txtqmedia[kTotalUso]->setText(QString());
    ui::setMousePointer(ui::vbDefault);
}

// ---------------------------------------------------------------- storage

void frmBalancHidrc::Exibir_Balanco() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] {
        gSql = QStringLiteral(
            "select NRECRSHIDRC, QCONSMMEDIA, QCONSMMAXMA, QCONSMMINMA, DEPOCAMAXMA, DEPOCAMINMA "
            " from AGUABALNCHIDRC where NMUNCP = ? and NSEQNC = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {chave(), gNseqnc}, dao::dbOpenSnapshot);
        if (!rs.EOF_()) mExisteBalanco = true;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const int i = Indice_Linha(int(rs.Fields(QStringLiteral("NRECRSHIDRC")).toLongLong()));
            // A code that belongs to no line of the window is passed over, though it has already
            // counted as a stored balance.
            if (i < 0) continue;
            txtqmedia[i]->setText(caixas::Mostrar(caixaVazao(), rs.Fields(QStringLiteral("QCONSMMEDIA"))));
            // The periods have no visible field, so they are kept as read, with their Nulls; on an
            // alteration Incluir_Balanco writes these values back in place of the text of the
            // hidden boxes.
            mPeriodos.insert(
                i, {rs.Fields(QStringLiteral("DEPOCAMAXMA")), rs.Fields(QStringLiteral("DEPOCAMINMA"))});
        }
        rs.Close();
    });
    trap([&] {
        gSql = QStringLiteral(
            "select NRECRSHIDRC, DHIDRCCOMPM, NCLASS  from AGUABALNCCOMPM where NMUNCP = ? and "
            "NSEQNC = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {chave(), gNseqnc}, dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            // A complement alone is enough for the balance to count as stored, even when the first
            // table has no row for it.
            mExisteBalanco = true;
            const int i = Indice_Linha(int(rs.Fields(QStringLiteral("NRECRSHIDRC")).toLongLong()));
            // Two conditions in this order: the index must be valid before it is used to look for
            // the line's complement field.
            if (i < 0 || !Cmbdhidrccompm[i]) continue;
            const QString complemento = rs.Fields(QStringLiteral("DHIDRCCOMPM")).toString();
            ui::ComboBox* campo = Cmbdhidrccompm[i];
            campo->setText(complemento);
            // Kept in the stored spelling, so that a save can tell a text left alone from one that
            // was typed.
            mComplementosLidos.insert(i, complemento);
            // When the field does not hold the text just as it was given, the text is added to the
            // list as an item and selected.
            if (campo->Text() != complemento) {
                campo->AddItem(complemento);
                campo->setListIndex(campo->NewIndex());
            }
            // The river's class as stored (a class the list lacks as it is); 0 or Null leaves no
            // selection.
            if (ui::ComboBox* classe = Cmbdhidrccompmclass[i]) {
                const vtq::Value guardada = rs.Fields(QStringLiteral("NCLASS"));
                classe->setListIndex(-1);
                if (!guardada.isEmptyOrNull() && !(rt::IsNumeric(guardada) && rt::CDbl(guardada) == 0))
                    Mostrar_Guardado(classe, rt::Str(guardada));
            }
        }
        rs.Close();
    });
    // What the save writes from the boxes, as the file holds it now: every line and complement an
    // alteration replaces (the sanitary lines' flows are derived by the save). A new balance meets
    // the lines stored meanwhile as duplicates.
    trap([&] {
        if (!mExisteBalanco) return;
        Guardar_Linha_Lida(this, QStringLiteral("AGUABALNCHIDRC"), {},
                           {QStringLiteral("NRECRSHIDRC"),
                            QStringLiteral("CASE WHEN NRECRSHIDRC IN (31, 61) THEN NULL ELSE QCONSMMEDIA END"),
                            QStringLiteral("QCONSMMAXMA"), QStringLiteral("QCONSMMINMA"), QStringLiteral("DEPOCAMAXMA"),
                            QStringLiteral("DEPOCAMINMA")});
        Guardar_Linha_Lida(this, QStringLiteral("AGUABALNCCOMPM"), {},
                           {QStringLiteral("NRECRSHIDRC"), QStringLiteral("DHIDRCCOMPM"), QStringLiteral("NCLASS")});
    });
    trap([&] {
        if (!mExisteBalanco) return;
        // One line of each group is enough, as the handler sums the whole group of the line it is
        // given: 0 fills total 7, 8 fills total 17 and 13 fills total 16.
        for (int i : {0, 8, 13})
            txtqmedia_LostFocus(i);
    });
    trap([&] { Exibir_Sanitarios(); });
    ui::setMousePointer(ui::vbDefault);
}

// The last step of an inclusion and of an alteration, inside the work handed to Gravar_Memorial.
// It must follow Incluir_Balanco, because both the derivation and the rules work on the rows as
// stored, not on the boxes.
void frmBalancHidrc::Derivar_E_Conferir() {
    // The sanitary lines from the rows the file holds, then the balance's rules on what is stored:
    // a balance that no longer adds up with them (the file holds no sanitary discharge, say) is
    // refused in the rule's words, and nothing is stored. A write already refused is told.
    if (gHouveErro) return;
    derivados::Derivar_Balanco(gNmuncp, gNseqnc);
    const QStringList recusas = derivados::Recusas_Do_Balanco(*gBanco, gNmuncp, gNseqnc);
    // Several rules may fail together; the first one alone is told.
    if (!recusas.isEmpty()) Recusar_Gravacao(recusas.first());
}

void frmBalancHidrc::Exibir_Sanitarios() {
    // Sanitary effluent: the flow of the sanitary-sewage discharge; none without one.
    const auto esgoto = derivados::Primeiro_Esgoto(*gBanco, gNmuncp, gNseqnc);
    // Without a discharge the field is emptied, so an older flow does not stay on screen as if it
    // were still derived.
    txtqmedia[13]->setText(esgoto ? Balanco_Efluente_Sanitario(esgoto->second) : QString());
    // Sanitary use: from the staff, as the registration derives it.
    const auto funcionarios = derivados::Funcionarios(*gBanco, gNmuncp, gNseqnc);
    txtqmedia[8]->setText(funcionarios ? Balanco_Uso_Sanitario(*funcionarios) : QString());
    // Text set by code does not pass through a loss of focus, so the totals of both groups are
    // asked for here.
    txtqmedia_LostFocus(8);
    txtqmedia_LostFocus(13);
}

// Writes the boxes as new rows, one per line with a flow and one per complement. It expects no
// rows of this balance to be there: an alteration calls Excluir_Balanco just before. It runs
// inside the work given to Gravar_Memorial, and Derivar_E_Conferir follows it.
void frmBalancHidrc::Incluir_Balanco() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    for (int i = 0; i <= 16; ++i) {
        const int codigo = Codigo_Linha(i);
        // Must stay above the reads that follow: the lines with code 0 here are totals 7 and 16,
        // whose maximum and minimum fields are null.
        if (!codigo) continue;
        const QString media = txtqmedia[i]->Text();
        const QString maxima = txtqmaxma[i]->Text();
        const QString minima = txtqminma[i]->Text();
        // A line left empty gets no row at all, while a typed 0 is a text and gets one. An empty
        // field beside a filled one is stored as Null by vazao.
        if (media.isEmpty() && maxima.isEmpty() && minima.isEmpty()) continue;
        // The periods read from the file win; the texts of the hidden boxes serve for a line that
        // had no row when the balance was read.
        const auto periodos = mPeriodos.value(
            i, {vtq::Value(txtdepocamaxma[i]->Text()), vtq::Value(txtdepocaminma[i]->Text())});
        trap([&] {
            Executar(QStringLiteral(
                         "Insert Into AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA, "
                         "QCONSMMAXMA,  QCONSMMINMA, DEPOCAMAXMA, DEPOCAMINMA) values (?, ?, ?, ?, ?, ?, ?, "
                         "?, ?)"),
                     {chave(), gNseqnc, gAinfrm, codigo, vazao(media), vazao(maxima), vazao(minima),
                      periodos.first, periodos.second});
        });
    }
    for (int i : mLinhasComplemento) {
        const QString complemento = Cmbdhidrccompm[i]->Text();
        // The river's class is stored in the same row as its complement, so with a blank
        // complement the class picked is not stored either.
        if (Texto_Em_Branco(complemento)) continue;
        trap([&] {
            // A text equal to the one read goes back in its stored spelling, other texts in
            // capitals: a stored "Rio Claro" left alone stays "Rio Claro", but changed to "Rio
            // Claro 2" it becomes "RIO CLARO 2".
            const auto lido = mComplementosLidos.constFind(i);
            const QString guardar =
                lido != mComplementosLidos.cend() && *lido == complemento ? complemento : rt::UCase(complemento);
            const dao::Params chaveLinha{chave(), gNseqnc, gAinfrm, Codigo_Linha(i), guardar};
            if (ui::ComboBox* classe = Cmbdhidrccompmclass[i]) {
                // The river's class picked, 0 when none is.
                const qint64 escolhida = classe->ListIndex() >= 0 ? classe->Text().toLongLong() : 0;
                Executar(QStringLiteral(
                             "insert into AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM, "
                             "NCLASS)  values (?, ?, ?, ?, ?, ?)"),
                         chaveLinha + dao::Params{escolhida});
            } else {
                Executar(QStringLiteral("insert into AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, "
                                        "DHIDRCCOMPM)  values (?, ?, ?, ?, ?)"),
                         chaveLinha);
            }
        });
    }
    ui::setMousePointer(ui::vbDefault);
}

// Serves the exclusion and also the first half of an alteration, where cmdOk_Click compares the
// count of rows written before and after it. It neither asks nor clears the screen: the question
// and the emptying of the fields belong to the caller.
void frmBalancHidrc::Excluir_Balanco() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    for (const char* tabela : {"AGUABALNCCOMPM", "AGUALOCALLANCM", "AGUAPOCO", "AGUABALNCHIDRC"})
        trap([&] {
            Executar(QStringLiteral("delete from ") + QLatin1String(tabela) +
                         QStringLiteral(" where NMUNCP = ? and NSEQNC = ?"),
                     {chave(), gNseqnc});
        });
    ui::setMousePointer(ui::vbDefault);
}

// ---------------------------------------------------------------- flow fields

void frmBalancHidrc::txtqmedia_KeyPress(int index, int& KeyAscii) {
    Trap trap;
    trap([&] {
        // Changed before the count, so a point meets the same limit as a comma: with "7,5" in the
        // field, "." becomes ",", one separator is found and the key is set to 0. Without a
        // separator yet, the comma goes on to So_Numeros_Virgula like any other key.
        if (KeyAscii == '.') KeyAscii = ',';
        if (KeyAscii == ',' && Contar_Separadores(txtqmedia[index]->Text()) == 1)
            KeyAscii = 0;
        else
            So_Numeros_Virgula(KeyAscii);
    });
}

bool frmBalancHidrc::txtqmedia_Validate(int index) {
    Trap trap;
    ui::TextBox* campo = txtqmedia[index];
    bool recusado = false;
    trap([&] {
        // Conferir gives a message when the text breaks the rule declared for the column, and
        // nothing when it passes.
        if (const auto m = caixas::Conferir(caixaVazao(), campo->Text())) {
            ui::MsgBox(*m, ui::vbCritical + ui::vbOKOnly, kTitulo);
            recusado = true;
        }
    });
    // A check stopped by an error counts as a refusal too, so an unchecked text does not leave the
    // field as if it had passed.
    return !recusado && !trap.stopped();
}

void frmBalancHidrc::txtqmedia_LostFocus(int index) {
    Trap trap;
    const int total = totalDoGrupo(index);
    if (total < 0) return;
    trap([&] {
        QList<double> valores;
        for (int m : membrosDoGrupo(total))
            valores << Valor_Numerico(txtqmedia[m]->Text()).toDouble();
        txtqmedia[total]->setText(derivados::Total_Do_Balanco(valores));
    });
}

// ---------------------------------------------------------------- complements

void frmBalancHidrc::Cmbdhidrccompm_KeyPress(int, int& KeyAscii) {
    Trap trap;
    trap([&] {
        Trocar_Aspas(KeyAscii);
        // Character 124 is the vertical bar; setting the key to 0 keeps it out of the text.
        if (KeyAscii == 124) KeyAscii = 0;
    });
}

void frmBalancHidrc::Cmbdhidrccompm_LostFocus(int) {
    Trap trap;
    trap([&] {
        // Goes through the complements from the top, not just the one being left, and stops at the
        // first that fails; the focus may therefore move to another row than the one the user was
        // in.
        for (int i : mLinhasComplemento) {
            if (const auto m = caixas::Conferir(caixaDescricao(), Cmbdhidrccompm[i]->Text())) {
                ui::MsgBox(*m, ui::vbCritical + ui::vbOKOnly, kTitulo);
                Cmbdhidrccompm[i]->setFocus();
                return;
            }
        }
    });
}

// ---------------------------------------------------------------- modes

void frmBalancHidrc::Botoes(bool incluir, bool alterar, bool excluir, bool cancelar, bool ok, bool voltar,
                            bool continuar) {
    const QList<std::pair<ui::CommandButton*, bool>> estados{
        {cmdInclr, incluir}, {cmdAltrr, alterar}, {cmdExclr, excluir},  {cmdCancl, cancelar},
        {cmdOk, ok},         {cmdVoltr, voltar},  {cmdContn, continuar}};
    for (const auto& [botao, ligado] : estados)
        if (ligado) botao->setEnabled(true);
    // A button that loses its enabled state while it holds the focus hands it to a button that
    // keeps it, never to a row, whose leave rule would run.
    for (const auto& [botao, ligado] : estados) {
        // The target may itself be about to go off, and the walk settles that. After a click on
        // Incluir the focus goes to Continuar, still enabled; when the walk reaches Continuar,
        // last in estados, it passes the focus on to Cancelar. Continuar must therefore stay last
        // in that list.
        if (ligado || !botao->hasFocus()) continue;
        for (ui::CommandButton* destino :
             {cmdContn, cmdCancl, cmdOk, cmdVoltr, cmdInclr, cmdAltrr, cmdExclr}) {
            if (destino->isEnabled() && destino != botao) {
                destino->setFocus();
                break;
            }
        }
    }
    for (const auto& [botao, ligado] : estados)
        if (!ligado) botao->setEnabled(false);
}

void frmBalancHidrc::cmdInclr_Click() {
    Trap trap;
    trap([&] {
        mModo = QStringLiteral("Incluir");
        // Leaves Cancelar and OK as the two ways out of the operation; Voltar and Continuar return
        // once it has ended.
        Botoes(false, false, false, true, true, false, false);
    });
    trap([&] { Habilitar_Frames(true); });
    // The sanitary lines as the registration last derived them.
    trap([&] { Exibir_Sanitarios(); });
    // After the frames are enabled, because a field in a disabled frame cannot take the focus.
    trap([&] { txtqmedia[0]->setFocus(); });
}

// Nothing is read again here: the fields already hold what Exibir_Balanco showed. Form_Load calls
// this as well, when the stored balance has to be mended.
void frmBalancHidrc::cmdAltrr_Click() {
    Trap trap;
    trap([&] {
        mModo = QStringLiteral("Alterar");
        Botoes(false, false, false, true, true, false, false);
    });
    trap([&] { Habilitar_Frames(true); });
    trap([&] { txtqmedia[0]->setFocus(); });
}

// Only enters the mode. The rows stay locked, and both the question and the deletion wait for OK.
void frmBalancHidrc::cmdExclr_Click() {
    Trap trap;
    trap([&] {
        mModo = QStringLiteral("Excluir");
        Botoes(false, false, false, true, true, false, false);
    });
    // The focus starts on the button that deletes nothing; the question asked later has "No" as
    // its default as well.
    trap([&] { cmdCancl->setFocus(); });
}

void frmBalancHidrc::cmdCancl_Click() {
    Trap trap;
    trap([&] {
        if (mModo == QLatin1String("Incluir")) {
            Limpar_Balanco();
            Botoes(true, false, false, false, false, true, true);
        } else if (mModo == QLatin1String("Alterar")) {
            // Emptied before it is read again, because the reading fills just the lines that have
            // a row: a flow typed into a line that was not stored would otherwise stay on screen.
            Limpar_Balanco();
            Exibir_Balanco();
            Botoes(false, true, true, false, false, true, true);
        } else if (mModo == QLatin1String("Excluir")) {
            // Nothing was typed or deleted in this mode, so the fields still show the stored
            // balance and the buttons alone change.
            Botoes(false, true, true, false, false, true, true);
        }
    });
    trap([&] { Habilitar_Frames(false); });
    trap([&] {
        if (cmdContn->isEnabled()) cmdContn->setFocus();
    });
    // A value no branch tests for, so the operation that ended cannot be taken up again until a
    // mode button sets the next one.
    trap([&] { mModo = QStringLiteral("Cancelar"); });
}

// ---------------------------------------------------------------- OK

double frmBalancHidrc::valor(int index) const {
    return Valor_Numerico(txtqmedia[index]->Text()).toDouble();
}

void frmBalancHidrc::recusar(const QString& mensagem, QWidget* foco) {
    ui::MsgBox(mensagem, ui::vbCritical + ui::vbOKOnly, kTitulo);
    // The field may be null when a rule belongs to no field of the window; then the message is
    // shown alone.
    if (foco) foco->setFocus();
}

// Checks in three stages, the descriptions, the class, then the rules across lines, and stops at
// the first refusal with the focus on the field concerned. It judges what is on screen, so the
// sanitary lines must be refreshed before the call.
bool frmBalancHidrc::Consistir_Balanco() {
    // Each description with its own rule, however the focus left it.
    for (int i : mLinhasComplemento)
        if (const auto m = caixas::Conferir(caixaDescricao(), Cmbdhidrccompm[i]->Text())) {
            recusar(*m, Cmbdhidrccompm[i]);
            return false;
        }
    // Each river's class picked, with its own rule (a stored class the list lacks shows as it is).
    for (int i : mLinhasClasse)
        if (ui::ComboBox* classe = Cmbdhidrccompmclass[i]; classe && classe->ListIndex() >= 0)
            if (const auto m = caixas::Conferir(caixaClasse(), classe->Text())) {
                recusar(*m, classe);
                return false;
            }
    // Then the balance's declared rules, in their order, on the boxes as they are (an empty box has
    // no flow): the first that fails is told and its box takes the focus; an outflow above the
    // captured total is asked, and "Sim" takes it.
    const caixas::LinhasDoBalanco linhas{[this](int linha) -> std::optional<double> {
                                             const int i = Indice_Linha(linha);
                                             if (i < 0 || txtqmedia[i]->Text().isEmpty()) return std::nullopt;
                                             return valor(i);
                                         },
                                         [this](int linha) {
                                             const int i = Indice_Linha(linha);
                                             return i >= 0 && Cmbdhidrccompm[i] ? Cmbdhidrccompm[i]->Text() : QString();
                                         }};
    for (const caixas::FalhaDoBalanco& f : caixas::Falhas_Do_Balanco(linhas)) {
        QWidget* foco = nullptr;
        // The failure names a code as well; one that matches no line leaves foco null, and no
        // field takes the focus.
        if (const int i = Indice_Linha(f.linha); i >= 0)
            foco = f.complemento ? static_cast<QWidget*>(Cmbdhidrccompm[i]) : txtqmedia[i];
        if (f.pergunta) {
            // "Sim" goes on to the next failure instead of accepting the balance outright, so a
            // later rule can still refuse it. "Não", the default button, ends the check like a
            // refusal.
            if (ui::MsgBox(f.mensagem, ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2, kTitulo) == ui::vbYes)
                continue;
            if (foco) foco->setFocus();
            return false;
        }
        recusar(f.mensagem, foco);
        return false;
    }
    return true;
}

// Finishes the operation in mModo. The checks run first, except for an exclusion, then one write
// through Gravar_Memorial, then the message and the return to reading. If a confirmed write is not
// stored, the method leaves early with the mode and the typed values kept.
void frmBalancHidrc::cmdOk_Click() {
    Trap trap;
    if (mModo != QLatin1String("Excluir")) {
        // The sanitary lines as the file's rows give them now: the balance is judged and stored
        // with them (another copy of the file may hold no sanitary discharge).
        trap([&] { Exibir_Sanitarios(); });
        if (trap.stopped()) return;
        // Every flow stored is checked again with its own rule, however the focus left it.
        for (ui::TextBox* campo : txtqmedia)
            if (campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus && !ui::recheckFields({campo}))
                return;
        // Starts as refused, so an error that breaks off the check leaves it false.
        bool consistente = false;
        trap([&] { consistente = Consistir_Balanco(); });
        // A balance that could not be checked is not saved either.
        if (!consistente) return;
    }

    // Two flags because there are three outcomes: stored, confirmed but not stored, and an
    // exclusion the user declined. The last one must still bring the buttons back.
    bool confirmada = true;
    bool gravado = false;
    trap([&] {
        if (mModo == QLatin1String("Incluir")) {
            gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
                Incluir_Balanco();
                Derivar_E_Conferir();
            });
        } else if (mModo == QLatin1String("Alterar")) {
            // Replaced as a whole, or not at all; a balance the file no longer holds is not made anew.
            gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
                // The count of rows written is compared across the deletion: an equal count means
                // there was nothing to delete. gHouveErro is tested first, because a deletion that
                // failed leaves the count equal too and is a different case.
                const long long antes = Linhas_Gravadas();
                Excluir_Balanco();
                if (!gHouveErro && Linhas_Gravadas() == antes) Recusar_Gravacao();
                Incluir_Balanco();
                Derivar_E_Conferir();
            });
        } else if (mModo == QLatin1String("Excluir")) {
            confirmada =
                ui::MsgBox(QStringLiteral("Confirma a Exclusão dos Dados \n\rdo Balanço Hídrico ?"),
                           ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2, kTitulo) == ui::vbYes;
            // Asked before the write begins, so no transaction waits for the answer. On "Não"
            // gravado stays false and nothing is deleted.
            if (confirmada) gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] { Excluir_Balanco(); });
        }
    });
    // Put back by hand after the write: left true, it would make the next Derivar_E_Conferir
    // return before deriving or checking anything.
    gHouveErro = false;
    gTransacao.clear();
    // The sanitary lines the file gives, whether or not the balance was stored.
    if (mModo != QLatin1String("Excluir")) trap([&] { Exibir_Sanitarios(); });
    // A write that was rolled back left nothing stored: the window stays in its mode, as it was,
    // so that the user can correct or cancel.
    if (confirmada && !gravado) return;

    if (gravado) {
        trap([&] {
            const QString mensagem =
                mModo == QLatin1String("Incluir")   ? QStringLiteral("Incluído com Sucesso")
                : mModo == QLatin1String("Alterar") ? QStringLiteral("Alterado com Sucesso")
                                                    : QStringLiteral("Excluído com Sucesso");
            ui::MsgBox(mensagem, ui::vbInformation + ui::vbOKOnly, kTitulo);
        });
    }
    trap([&] {
        if (mModo == QLatin1String("Excluir")) {
            if (confirmada) {
                // With the balance gone, a later Exibir_Balanco has to find rows before it may
                // count as stored again; Incluir is the one operation offered next.
                mExisteBalanco = false;
                Limpar_Balanco();
                Botoes(true, false, false, false, false, true, true);
            } else {
                // The exclusion was declined and the fields are untouched. Incluir is given its
                // present state, which leaves that button as it is.
                Botoes(cmdInclr->isEnabled(), true, true, false, false, true, true);
            }
        } else {
            // Reached after a stored inclusion as well as an alteration, so from here on the
            // balance can be altered or deleted but not included again.
            mExisteBalanco = true;
            Botoes(false, true, true, false, false, true, true);
        }
    });
    trap([&] { mModo = QStringLiteral("Confirmar"); });
    trap([&] { Habilitar_Frames(false); });
    trap([&] {
        if (cmdContn->isEnabled()) cmdContn->setFocus();
    });
}

// ---------------------------------------------------------------- navigation

void frmBalancHidrc::cmdContn_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // The window is unloaded before the next one is shown; the steps after this use static calls
    // and locals, not the form's fields.
    trap([&] { Unload(); });
    trap([&] { ui::Forms::get(QStringLiteral("frminvntaguar"))->Show(); });
    trap([&] { ui::setMousePointer(ui::vbDefault); });
}

void frmBalancHidrc::cmdVoltr_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // The optional sections on the memorial's road as stored.
    int secoes = 0;
    // The sections are read while the window is still open: if the reading is stopped by an error,
    // the method returns and the user stays here. The inventory bit is taken out so that the
    // comparisons below see the other sections alone.
    trap([&] { secoes = Estrada_Atual() & ~kSecaoInventario; });
    if (trap.stopped()) return;
    trap([&] { Unload(); });
    trap([&] {
        // secoes does not change between the three tests, so at most one of them opens a window: 4
        // opens this one, 5 the next, 6 or 7 the last.
        if (secoes == 4) ui::Forms::get(QStringLiteral("frmResduConsl"))->Show();
    });
    trap([&] {
        if (secoes == 5) ui::Forms::get(QStringLiteral("frmCombustivelConsl"))->Show();
    });
    trap([&] {
        if (secoes == 6 || secoes == 7) ui::Forms::get(QStringLiteral("frmFontesPolucArConsl"))->Show();
    });
    trap([&] { ui::setMousePointer(ui::vbDefault); });
}
