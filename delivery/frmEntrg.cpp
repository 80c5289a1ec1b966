/*
 * Builds the delivery window of the open memorial and keeps its single row in the ENTRG table, the
 * memorial being picked by the globals gNmuncp and gNseqnc. Loading fills the header from globals,
 * reads the stored row into the boxes and shows the fee worked out by delivery::Calcular_Taxa. The
 * window then moves between two states, the stored row (Estado_Gravado) and a row being typed
 * (Estado_Edicao), with gModo telling the save whether "Incluir" or "Alterar" started the typing.
 * "OK" checks the boxes against their declarations, compares the row with the stored one and
 * replaces it only if something differs. "Cancelar" simply reads the file again.
 */
#include "delivery/frmEntrg.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "delivery/taxa.h"
#include "platform/apppath.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

namespace {

const QString kTitulo = QStringLiteral("VTQ");
// The "file::/page" form of HTML Help: a page inside the compiled manual. Definir_Ajuda puts the
// program's folder in front of it.
const QString kTopico = QStringLiteral("Manual.chm::/21_entrega.htm");

// Left, top, width and height are in twips (1440 to the inch), as are the coordinates passed to
// the helpers below.
void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

// The height is fixed for one line of text; the labels that wrap (Label12, Label8, Label2) are
// built by hand for that reason.
ui::Label* rotulo(QWidget* pai, const QString& nome, const QString& texto, int left, int top, int width) {
    auto* l = new ui::Label(pai, nome, texto);
    place(l, left, top, width, 255);
    return l;
}

ui::TextBox* caixa(QWidget* pai, const QString& nome, int maximo, int left, int top, int width) {
    auto* t = new ui::TextBox(pai, nome);
    t->setMaxLength(maximo);
    place(t, left, top, width, 300);
    return t;
}

// Digits and Backspace only; Enter is discarded as well.
void soDigitos(int& KeyAscii) {
    // 8 is Backspace, which reaches the handler as a character and would otherwise be discarded
    // with the letters.
    if (KeyAscii == 8) return;
    // The key is changed through the reference, and a 0 means no character: "7" goes through, "x"
    // and Enter (13) do not.
    if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
}

// The declared box of a column of the delivery row (core/caixas_entrega.cpp).
const caixas::Caixa& declarada(const char* coluna) {
    // The result is dereferenced without a test, so `coluna` must be a column declared for ENTRG;
    // a misspelt name has no box to return.
    return *caixas::Da_Coluna(QStringLiteral("ENTRG"), QLatin1String(coluna));
}

// Municipality first, sequence second: the order of the two placeholders in each "NMUNCP=? AND
// NSEQNC=?" here. Linha_Gravada also puts these two in front of the row's own values.
dao::Params chave() {
    return {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)};
}

void ponteiro(int p) {
    ui::setMousePointer(p);
}

} // namespace

// Creates the controls frame by frame, then the tab order, then the handlers. Nothing is read from
// the database here; that waits for Form_Load.
frmEntrg::frmEntrg() : ui::Form(QStringLiteral("frmEntrg"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Entrega do Dossivar"));
    resize(ui::twipsToPx(11715), ui::twipsToPx(7620));

    fraCbclh = new ui::Frame(this, QStringLiteral("fraCbclh"));
    place(fraCbclh, 120, 30, 11475, 480);
    // Disabling the frame disables the boxes inside it, so the header can neither take the focus
    // nor be typed in.
    fraCbclh->setEnabled(false);
    const auto cabecalho = [this](const QString& nome, int left, int width) {
        auto* t = caixa(fraCbclh, nome, 0, left, 120, width);
        t->setReadOnly(true);
        t->setFrame(false);
        return t;
    };
    txtVTQ = cabecalho(QStringLiteral("txtVTQ"), 120, 1200);
    txtRazaoSocil = cabecalho(QStringLiteral("txtRazaoSocil"), 1440, 8400);
    txtAinfrm = cabecalho(QStringLiteral("txtAinfrm"), 9960, 1300);

    Label12 = new ui::Label(this, QStringLiteral("Label12"),
                            QStringLiteral("Declaro para os devidos fins de direito, sob pena de responsabilidade civil e "
                                           "criminal, que as informações prestadas são a mais pura expressão da verdade."));
    place(Label12, 120, 600, 11475, 420);
    Label12->setWordWrap(true);

    fra3 = new ui::Frame(this, QStringLiteral("fra3"));
    place(fra3, 120, 1080, 11475, 2100);
    rotulo(fra3, QStringLiteral("lblNome"), QStringLiteral("Nome :"), 120, 330, 1000);
    txtDNOME = caixa(fra3, QStringLiteral("txtDNOME"), 50, 1320, 300, 9900);
    rotulo(fra3, QStringLiteral("lblCargo"), QStringLiteral("Cargo :"), 120, 750, 1000);
    txtDCARGO = caixa(fra3, QStringLiteral("txtDCARGO"), 50, 1320, 720, 6000);
    rotulo(fra3, QStringLiteral("lblRG"), QStringLiteral("RG :"), 7560, 750, 500);
    txtNRG = caixa(fra3, QStringLiteral("txtNRG"), 10, 8100, 720, 1800);
    rotulo(fra3, QStringLiteral("lblTelefone"), QStringLiteral("Telefone :"), 120, 1170, 1100);
    txtnDDD = caixa(fra3, QStringLiteral("txtnDDD"), 2, 1320, 1140, 450);
    txtnDDD->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The mask holds eight digits. The '_' set as the prompt is the same character CarregarEntrg
    // and Alinhar_Telefone write for an empty place, so the three must change together.
    txtntelfn = new ui::MaskEdBox(fra3, QStringLiteral("txtntelfn"), QStringLiteral("####-####"));
    txtntelfn->setPromptChar(QLatin1Char('_'));
    place(txtntelfn, 1830, 1140, 1200, 300);
    rotulo(fra3, QStringLiteral("lblAnexos"), QStringLiteral("Documentos Anexos :"), 120, 1590, 1800);
    picANEXO = new ui::PictureBox(fra3, QStringLiteral("picANEXO"));
    place(picANEXO, 1980, 1530, 1800, 360);
    // Index 0 is "Sim" and index 1 is "Não". The handlers, the load and the save all rely on it: a
    // true IANEXO is option 0.
    optANEXO[0] = new ui::OptionButton(picANEXO, QStringLiteral("optANEXO"), QStringLiteral("Sim"));
    optANEXO[1] = new ui::OptionButton(picANEXO, QStringLiteral("optANEXO"), QStringLiteral("Não"));
    for (int i = 0; i < 2; ++i) {
        optANEXO[i]->setIndex(i);
        place(optANEXO[i], i * 900, 30, 800, 300);
    }
    rotulo(fra3, QStringLiteral("lblQuantidade"), QStringLiteral("Quantidade :"), 4080, 1590, 1100);
    txtNQUANT = caixa(fra3, QStringLiteral("txtNQUANT"), 4, 5220, 1560, 800);
    txtNQUANT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Off until "Sim" is chosen: optANEXO_Click and optANEXO_LostFocus switch it.
    txtNQUANT->setEnabled(false);

    MATRIPRIMAPRODTESTCG = new ui::Frame(this, QStringLiteral("MATRIPRIMAPRODTESTCG"));
    place(MATRIPRIMAPRODTESTCG, 120, 3240, 11475, 3120);
    Label5 = rotulo(MATRIPRIMAPRODTESTCG, QStringLiteral("Label5"), QStringLiteral("Preço da solicitação da licença :"),
                    120, 270, 3000);
    pnlndocmn = new ui::PictureBox(MATRIPRIMAPRODTESTCG, QStringLiteral("pnlndocmn"));
    place(pnlndocmn, 3180, 210, 2000, 330);
    // The fee is shown, never typed: the panel is disabled and the box in it is read-only.
    pnlndocmn->setEnabled(false);
    txtvrecta = new ui::TextBox(pnlndocmn, QStringLiteral("txtvrecta"));
    place(txtvrecta, 0, 0, 2000, 330);
    txtvrecta->setReadOnly(true);
    txtvrecta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label10 = rotulo(MATRIPRIMAPRODTESTCG, QStringLiteral("Label10"), QStringLiteral("UFESP"), 5280, 270, 1200);
    Label10->setFontBold(true);
    // Created empty; CalcularReceita gives it the explanation of the fee and may replace the
    // "UFESP" of Label10 with the unit of the result.
    Label8 = new ui::Label(MATRIPRIMAPRODTESTCG, QStringLiteral("Label8"));
    place(Label8, 120, 660, 11200, 1500);
    Label8->setWordWrap(true);
    Label2 = new ui::Label(MATRIPRIMAPRODTESTCG, QStringLiteral("Label2"),
                           QStringLiteral("IMPORTANTE: Apesar de o sistema calcular e apresentar o valor relativo ao preço "
                                          "da análise da sua solicitação, o pagamento desse valor somente deverá ser "
                                          "realizado por meio da Ficha de Compensação a ser emitida pela Agência Ambiental "
                                          "da KESTRO."));
    place(Label2, 120, 2280, 11200, 660);
    Label2->setWordWrap(true);
    Label2->setFontBold(true);

    Frame10 = new ui::Frame(this, QStringLiteral("Frame10"), QStringLiteral("Entrega"));
    place(Frame10, 120, 6480, 7200, 900);
    // Top and height are fixed, and both button frames start at the same height, so their buttons
    // stand in one row.
    const auto botao = [](QWidget* pai, const QString& nome, const QString& texto, int left, int width) {
        auto* b = new ui::CommandButton(pai, nome, texto);
        place(b, left, 300, width, 420);
        return b;
    };
    cmdIncluir = botao(Frame10, QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"), 120, 1300);
    cmdAlterar = botao(Frame10, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"), 1520, 1300);
    cmdExcluir = botao(Frame10, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"), 2920, 1300);
    cmdOk = botao(Frame10, QStringLiteral("cmdOk"), QStringLiteral("&OK"), 4320, 1300);
    cmdCancelar = botao(Frame10, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), 5720, 1300);
    // Drops the row typed without checking the field left for it.
    cmdCancelar->setCausesValidation(false);
    Frame1 = new ui::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Operação"));
    place(Frame1, 7440, 6480, 4155, 900);
    cmdVoltar = botao(Frame1, QStringLiteral("cmdVoltar"), QStringLiteral("&Voltar"), 240, 1700);
    cmdContinuar = botao(Frame1, QStringLiteral("cmdContinuar"), QStringLiteral("&Fechar"), 2160, 1700);

    QWidget* ordem[] = {txtDNOME,   txtDCARGO,  txtNRG, txtnDDD,     txtntelfn, optANEXO[0], optANEXO[1], txtNQUANT,
                        cmdIncluir, cmdAlterar, cmdExcluir, cmdOk, cmdCancelar, cmdVoltar, cmdContinuar};
    // Qt links the tab order in pairs, so each control is tied to the one before it: fifteen
    // controls, fourteen links. A new control goes into the array at its place in the chain.
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    connect(txtDNOME, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(txtDCARGO, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(txtnDDD, &ui::TextBox::KeyPress, this, [](int& k) { So_Numeros(k); });
    connect(txtNRG, &ui::TextBox::KeyPress, this, [](int& k) { soDigitos(k); });
    connect(txtNQUANT, &ui::TextBox::KeyPress, this, [](int& k) { soDigitos(k); });
    for (int i = 0; i < 2; ++i) {
        connect(optANEXO[i], &ui::OptionButton::Click, this, [this, i] { optANEXO_Click(i); });
        // No check stands in the way of leaving an option (the empty second argument); only the
        // step after the focus is lost is registered.
        ui::FocusGuard::instance().registerField(optANEXO[i], {}, [this, i] { optANEXO_LostFocus(i); });
    }
    // A text the transfer file cannot carry is refused where it is typed; empty is left to "OK".
    for (ui::TextBox* t : {txtDNOME, txtDCARGO})
        ui::FocusGuard::instance().registerField(t, [this, t] { return texto_Validate(t); });
    ui::FocusGuard::instance().registerField(txtnDDD, [this] { return txtnDDD_Validate(); });
    // The number has both: the check that may hold the focus in the box, and the realignment once
    // the focus is gone.
    ui::FocusGuard::instance().registerField(txtntelfn, [this] { return txtntelfn_Validate(); },
                                             [this] { txtntelfn_LostFocus(); });
    connect(cmdIncluir, &ui::CommandButton::Click, this, [this] { cmdIncluir_Click(); });
    connect(cmdAlterar, &ui::CommandButton::Click, this, [this] { cmdAlterar_Click(); });
    connect(cmdExcluir, &ui::CommandButton::Click, this, [this] { cmdExcluir_Click(); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdVoltar, &ui::CommandButton::Click, this, [this] { cmdVoltar_Click(); });
    connect(cmdContinuar, &ui::CommandButton::Click, this, [this] { cmdContinuar_Click(); });
}

// Lets the two refreshes be called by name, letter case ignored. Their arguments are not read and
// an empty value comes back; any other name goes on to the base form.
vtq::Value frmEntrg::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    if (procedure.compare(QLatin1String("CarregarEntrg"), Qt::CaseInsensitive) == 0) CarregarEntrg();
    else if (procedure.compare(QLatin1String("CalcularReceita"), Qt::CaseInsensitive) == 0) CalcularReceita();
    else return ui::Form::invoke(procedure, args);
    return {};
}

// Each part of the load is a step of its own. The header comes from the globals alone, the row
// from ENTRG and the fee from its own calculation.
void frmEntrg::Form_Load() {
    Trap trap;
    trap([&] { centreChild(550); });
    trap([&] { Definir_Ajuda(this, kTopico); });
    trap([&] {
        // Each number is padded to three digits and the two are joined: municipality 7 and
        // sequence 12 show as "007012".
        txtVTQ->setText(rt::Format(vtq::Value(qint64(gNmuncp)), QStringLiteral("000")) +
                        rt::Format(vtq::Value(gNseqnc), QStringLiteral("000")));
        txtRazaoSocil->setText(gDrazaosocil.toString());
        txtAinfrm->setText(rt::Format(vtq::Value(gAinfrm), QStringLiteral("Short Date")));
    });
    trap([&] { CarregarEntrg(); });
    trap([&] { CalcularReceita(); });
}

void frmEntrg::Form_Activate() {
    // Only as the window opens: coming back to the front, the focus stays where the user puts it.
    if (!beforeFirstActivate()) return;
    // "Fechar" can take the focus whether or not a row was found, as Estado_Gravado enables it in
    // both cases, while the fields in fra3 are still disabled.
    cmdContinuar->setFocus();
}

// The state with nothing pending. A memorial has one delivery row at most, so "Incluir" is offered
// only without a row, "Alterar" and "Excluir" only with one. Disabling fra3 locks all the fields
// in it at once.
void frmEntrg::Estado_Gravado(bool temLinha) {
    fra3->setEnabled(false);
    cmdIncluir->setEnabled(!temLinha);
    cmdAlterar->setEnabled(temLinha);
    cmdExcluir->setEnabled(temLinha);
    cmdOk->setEnabled(false);
    cmdCancelar->setEnabled(false);
    cmdContinuar->setEnabled(true);
    cmdVoltar->setEnabled(true);
}

// While a row is typed, the window is left by "&Ok" or "&Cancelar" only, as every entry window:
// "&Fechar" and "&Voltar" would drop the pending change.
void frmEntrg::Estado_Edicao() {
    // fra3 is not enabled here: the two callers do it beforehand, because they also move the focus
    // into it.
    cmdIncluir->setEnabled(false);
    cmdAlterar->setEnabled(false);
    cmdExcluir->setEnabled(false);
    cmdOk->setEnabled(true);
    cmdCancelar->setEnabled(true);
    cmdContinuar->setEnabled(false);
    cmdVoltar->setEnabled(false);
}

// Serves the opening, "Cancelar", the refresh after a delete and a save that found nothing to
// change. The window is first put in the state without a row and its boxes emptied; a row that is
// found then fills them and switches the buttons.
void frmEntrg::CarregarEntrg() {
    Trap trap;
    dao::Recordset rs;
    trap([&] {
        ponteiro(ui::vbHourglass);
        gSql = QStringLiteral("SELECT * FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?");
        rs = gBanco->OpenRecordset(gSql, chave());
    });
    // What the save writes from the boxes, as the file holds it now (none yet, as well).
    trap([&] {
        Guardar_Linha_Lida(this, QStringLiteral("ENTRG"), {},
                           {QStringLiteral("DNOME"), QStringLiteral("DCARGO"), QStringLiteral("NRG"),
                            QStringLiteral("NDDD"), QStringLiteral("NTELFN"), QStringLiteral("IANEXO"),
                            QStringLiteral("NQUANT")});
    });
    trap([&] { Estado_Gravado(false); });
    trap([&] {
        for (ui::TextBox* t : {txtDNOME, txtDCARGO, txtNRG, txtnDDD, txtNQUANT}) t->setText(QString());
        txtntelfn->setText(QStringLiteral("____-____"));
    });
    if (trap.stopped()) return;
    // `rs` is declared outside the steps, so a query that failed to open leaves it closed; that is
    // treated like a memorial with no row, and "Incluir" stays available.
    if (!rs.isOpen() || rs.EOF_()) {
        ponteiro(ui::vbDefault);
        return;
    }
    // The options are settled before the boxes are filled: optANEXO_Click empties the quantity for
    // "Não", so a Click raised after the fill would wipe the stored number.
    trap([&] {
        // A row stored without the answer shows neither option, for the user to give it.
        const vtq::Value anexo = rs.Fields(QStringLiteral("IANEXO"));
        if (anexo.isEmptyOrNull()) {
            optANEXO[0]->setValue(false);
            optANEXO[1]->setValue(false);
        } else {
            optANEXO[anexo.toBool() ? 0 : 1]->setValue(true);
        }
    });
    trap([&] {
        // Each value as its box shows a stored one (an empty quantity is stored 0).
        const auto mostrar = [&rs](const char* coluna) {
            return caixas::Mostrar(declarada(coluna), rs.Fields(QLatin1String(coluna)));
        };
        txtDNOME->setText(mostrar("DNOME"));
        txtDCARGO->setText(mostrar("DCARGO"));
        txtNRG->setText(mostrar("NRG"));
        txtnDDD->setText(mostrar("NDDD"));
        txtntelfn->setText(mostrar("NTELFN"));
        txtNQUANT->setText(mostrar("NQUANT"));
    });
    trap([&] { Estado_Gravado(true); });
    trap([&] {
        // The phone is stored as a number, so it can come back with fewer than eight digits; this
        // moves them to the right of the mask.
        Alinhar_Telefone();
        ponteiro(ui::vbDefault);
    });
}

// A fee that cannot be worked out is told by its own message, and the amount, the unit, the
// explanation and gCcnae keep what they held. Otherwise they are all taken from the same result,
// so they agree with each other.
void frmEntrg::CalcularReceita() {
    const delivery::Taxa taxa = delivery::Calcular_Taxa(*gBanco, gNmuncp, gNseqnc);
    if (!taxa.calculada()) {
        ui::MsgBox(taxa.mensagem, ui::vbOKOnly);
        ponteiro(ui::vbDefault);
        return;
    }
    // An effect outside the window: the program-wide gCcnae takes the activity of this result.
    gCcnae = taxa.atividade;
    txtvrecta->setText(taxa.valor);
    Label10->setCaption(taxa.unidade);
    Label8->setCaption(taxa.explicacao);
}

// Keeps the digits alone, so prompts and gaps vanish: "12__-3456" gives "123456", and an untouched
// box gives an empty text, which is how the check recognises a phone not filled in.
QString frmEntrg::Digitos_Telefone() const {
    QString d;
    for (QChar c : txtntelfn->ClipText())
        if (c.isDigit()) d += c;
    return d;
}

// Pads on the left to eight places and puts the dash back: "1234567" becomes "_1234567" and then
// "_123-4567"; no digits give "____-____". Running it again changes nothing, as Digitos_Telefone
// drops the padding, so the check and the loss of focus may both call it.
void frmEntrg::Alinhar_Telefone() {
    QString d = Digitos_Telefone();
    while (d.size() < 8) d.prepend(QLatin1Char('_'));
    txtntelfn->setText(rt::Format(vtq::Value(d), QStringLiteral("@@@@-@@@@")));
}

void frmEntrg::cmdIncluir_Click() {
    Trap trap;
    trap([&] { ponteiro(ui::vbHourglass); });
    // Read later by cmdOk_Click and Gravar_Entrg: it decides how the old row is deleted and which
    // success message appears.
    trap([&] { gModo = QStringLiteral("Incluir"); });
    // The order matters: a box in a disabled frame cannot take the focus, so the frame is enabled
    // first. The focus then leaves the button before Estado_Edicao disables it.
    trap([&] { fra3->setEnabled(true); });
    trap([&] { txtDNOME->setFocus(); });
    trap([&] { Estado_Edicao(); });
    trap([&] { ponteiro(ui::vbDefault); });
}

void frmEntrg::cmdAlterar_Click() {
    Trap trap;
    trap([&] { gModo = QStringLiteral("Alterar"); });
    trap([&] { fra3->setEnabled(true); });
    trap([&] { txtDNOME->setFocus(); });
    trap([&] { Estado_Edicao(); });
}

// Nothing is undone box by box: the stored row is read again. That also brings back "Fechar",
// which is disabled during typing and has to be enabled before it can take the focus.
void frmEntrg::cmdCancelar_Click() {
    Trap trap;
    trap([&] { CarregarEntrg(); });
    trap([&] { cmdContinuar->setFocus(); });
}

void frmEntrg::cmdOk_Click() {
    // gModo is shared by the whole program, so a value other than these two makes "OK" do nothing.
    if (gModo == QLatin1String("Incluir") || gModo == QLatin1String("Alterar")) {
        Trap trap;
        trap([&] { Gravar_Entrg(); });
    }
}

bool frmEntrg::Linha_Gravada(const dao::Params& linha) const {
    // The memorial's only delivery row, holding each value as the save would write it (a Null
    // where the save writes one). The window shows no date: a row stored without one (a file's
    // "Null") is as the window shows it, the memorial's.
    gSql = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?), "
        "(SELECT COUNT(*) FROM ENTRG WHERE NMUNCP=? AND NSEQNC=? AND (AINFRM IS ? OR AINFRM IS NULL) "
        "AND DNOME IS ? AND DCARGO IS ? "
        "AND NRG IS ? AND NDDD IS ? AND NTELFN IS ? AND IANEXO IS ? AND NQUANT IS ?)");
    // Twelve parameters: the key for the first count, then the ten values of `linha` in the order
    // of the second. The comparison uses IS because "=" is not true between two Nulls, and a row
    // with a Null would then always seem changed.
    dao::Recordset rs = gBanco->OpenRecordset(gSql, chave() + linha, dao::dbOpenSnapshot);
    // Both counts must be 1. With two rows stored and one of them equal, the counts are 2 and 1:
    // the answer is false, and the save goes on to replace both with a single row.
    const bool igual = rs.Fields(0).toLongLong() == 1 && rs.Fields(1).toLongLong() == 1;
    rs.Close();
    return igual;
}

// Checks, compares, writes and reports, in that order, so a refused row never reaches the
// database. Each early return puts the mouse pointer back, since the hourglass is set at the
// start.
void frmEntrg::Gravar_Entrg() {
    Trap trap;
    trap([&] { ponteiro(ui::vbHourglass); });
    // The message comes before the focus, so that the user is back in the refused box once the
    // message is closed.
    const auto recusar = [&](const QString& mensagem, QWidget* foco, int estilo = ui::vbCritical,
                             const QString& titulo = kTitulo) {
        trap([&] { ui::MsgBox(mensagem, estilo, titulo); });
        trap([&] { foco->setFocus(); });
        ponteiro(ui::vbDefault);
    };
    const QString ddd = rt::Trim(txtnDDD->Text());
    const QString telefone = Digitos_Telefone();
    // Neither option chosen gives an empty text, which keeps a question not answered apart from a
    // "Não".
    const QString anexos = optANEXO[0]->Value()   ? QStringLiteral("Sim")
                           : optANEXO[1]->Value() ? QStringLiteral("Não")
                                                  : QString();
    // The row as the boxes give it, for the rules that read its other values.
    const caixas::Campo valores = [this](const char* coluna) {
        // Only IANEXO is answered, and only once an option is chosen; other columns read as Null.
        // A declaration that comes to depend on another box needs that box added here.
        if (qstrcmp(coluna, "IANEXO") == 0 && (optANEXO[0]->Value() || optANEXO[1]->Value()))
            return vtq::Value(optANEXO[0]->Value());
        return vtq::Value::null();
    };
    // The window's declarations, in its order: the first that refuses the row says so, the focus
    // in its box; the post's message is a plain box.
    const QHash<QString, std::pair<QString, QWidget*>> caixasDaJanela{
        {QStringLiteral("DNOME"), {txtDNOME->Text(), txtDNOME}},
        {QStringLiteral("DCARGO"), {txtDCARGO->Text(), txtDCARGO}},
        {QStringLiteral("NRG"), {txtNRG->Text(), txtNRG}},
        {QStringLiteral("NDDD"), {ddd, txtnDDD}},
        {QStringLiteral("NTELFN"), {telefone, txtntelfn}},
        {QStringLiteral("IANEXO"), {anexos, optANEXO[1]}},
        {QStringLiteral("NQUANT"), {txtNQUANT->Text(), txtNQUANT}},
    };
    // Each column declared for ENTRG needs its entry in caixasDaJanela: one left out would be
    // checked as an empty text, and its refusal would have no control to give the focus to.
    const auto recusa = caixas::Primeira_Recusa(
        caixas::Da_Tabela(QStringLiteral("ENTRG")),
        [&](const caixas::Caixa& c) { return caixasDaJanela.value(QLatin1String(c.coluna)).first; }, valores);
    if (recusa) {
        QWidget* foco = caixasDaJanela.value(QLatin1String(recusa->caixa->coluna)).second;
        if (qstrcmp(recusa->caixa->coluna, "DCARGO") == 0)
            return recusar(recusa->mensagem, foco, ui::vbOKOnly, QString());
        // A declaration whose icon is 0 is shown with the critical one.
        return recusar(recusa->mensagem, foco, recusa->caixa->icone ? recusa->caixa->icone : ui::vbCritical);
    }
    const QString quant = txtNQUANT->Text();
    // A blank quantity becomes 0. "Não" empties the box, so a row without attachments is stored
    // with 0.
    const double quantidade = Texto_Em_Branco(quant) ? 0 : rt::Val(quant);

    // The order is that of the columns in the INSERT below and of the comparison in Linha_Gravada;
    // a new column has to enter all three at the same place. An invalid date goes in as Null. The
    // RG, up to ten digits, may exceed 32 bits and is passed on as rt::Val gives it.
    const dao::Params linha{vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc),
                            gAinfrm.isValid() ? vtq::Value(gAinfrm) : vtq::Value::null(),
                            vtq::Value(txtDNOME->Text()), vtq::Value(txtDCARGO->Text()),
                            vtq::Value(rt::Val(txtNRG->Text())), vtq::Value(qint64(rt::Val(ddd))),
                            vtq::Value(qint64(rt::Val(telefone))), vtq::Value(optANEXO[0]->Value()),
                            vtq::Value(qint64(quantidade))};
    // The stored row as it would be written again: nothing is written and the window shows the
    // stored row, as its "Cancelar" does; the memorial keeps its status.
    bool igual = false;
    trap([&] { igual = Linha_Gravada(linha); });
    // A comparison that failed is not taken as "different": the save ends here and nothing is
    // written.
    if (trap.stopped()) {
        ponteiro(ui::vbDefault);
        return;
    }
    if (igual) {
        trap([&] { CarregarEntrg(); });
        trap([&] { cmdContinuar->setFocus(); });
        ponteiro(ui::vbDefault);
        return;
    }

    // One row per memorial: the stored row is replaced, or nothing changes. An alteration replaces
    // the row the window shows: one the file no longer holds is not made anew.
    const bool alteracao = gModo != QLatin1String("Incluir");
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        gSql = QStringLiteral("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?");
        if (alteracao)
            Executar_Exigido(gSql, chave());
        else
            Executar(gSql, chave());
        gSql = QStringLiteral("INSERT INTO ENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, "
                              "NQUANT) VALUES (?,?,?,?,?,?,?,?,?,?)");
        // The values written are the very ones compared above; the boxes are not read again.
        Executar(gSql, linha);
    });
    // The window stays in the typing state with the boxes as they are, so "OK" can be pressed
    // again or the row dropped with "Cancelar".
    if (!gravado) {
        ponteiro(ui::vbDefault);
        return;
    }
    trap([&] {
        ui::MsgBox(gModo == QLatin1String("Incluir") ? QStringLiteral("Incluído com Sucesso.")
                                                     : QStringLiteral("Alterado com Sucesso."),
                   ui::vbInformation, kTitulo);
    });
    // No reload here: the boxes keep what was typed, and only the fields' lock and the buttons
    // change.
    trap([&] { Estado_Gravado(true); });
    trap([&] { ponteiro(ui::vbDefault); });
}

void frmEntrg::cmdExcluir_Click() {
    Trap trap;
    // Starts as "No", so a question that could not be shown deletes nothing.
    int resposta = ui::vbNo;
    trap([&] {
        resposta = ui::MsgBox(QStringLiteral("Deseja Excluir os Ítens?."), ui::vbYesNo | ui::vbQuestion, kTitulo);
    });
    if (resposta != ui::vbYes) return;
    trap([&] {
        Gravar_Memorial(gNmuncp, gNseqnc, [&] {
            gSql = QStringLiteral("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?");
            Executar_Exigido(gSql, chave());
        });
    });
    // With the row gone, CarregarEntrg returns before it reaches the options, so they are cleared
    // here. If the delete did not go through, the reload below shows the stored row and its answer
    // again.
    trap([&] {
        optANEXO[0]->setValue(false);
        optANEXO[1]->setValue(false);
        ponteiro(ui::vbDefault);
    });
    trap([&] { CarregarEntrg(); });
}

void frmEntrg::optANEXO_Click(int index) {
    Trap trap;
    if (index == 0) {
        trap([&] { txtNQUANT->setEnabled(true); });
    } else {
        // Emptied as well as disabled: the save reads the box even when it is disabled, and an old
        // count would be stored beside a "Não".
        trap([&] { txtNQUANT->setText(QString()); });
        trap([&] { txtNQUANT->setEnabled(false); });
    }
}

// Leaving "Sim" leads straight to the quantity, which must be enabled before it can take the
// focus.
void frmEntrg::optANEXO_LostFocus(int index) {
    Trap trap;
    if (index == 0) {
        trap([&] { txtNQUANT->setEnabled(true); });
        trap([&] { txtNQUANT->setFocus(); });
    } else {
        trap([&] { txtNQUANT->setEnabled(false); });
    }
}

// True lets the focus leave the box. Only the name and the post are expected: a box other than
// txtDNOME is checked by the rules of DCARGO.
bool frmEntrg::texto_Validate(const ui::TextBox* caixa) {
    if (Texto_Em_Branco(caixa->Text())) return true;
    const auto m = caixas::Conferir(declarada(caixa == txtDNOME ? "DNOME" : "DCARGO"), caixa->Text());
    if (m) ui::MsgBox(*m, ui::vbCritical, kTitulo);
    return !m;
}

bool frmEntrg::txtnDDD_Validate() {
    // Starts accepted, so a check that itself fails does not hold the user in the box. An empty
    // area code also passes, with the focus sent to the phone; "OK" checks it again.
    bool aceito = true;
    Trap trap;
    trap([&] {
        const QString t = txtnDDD->Text();
        if (t.isEmpty()) {
            txtntelfn->setFocus();
        } else if (const auto m = caixas::Conferir(declarada("NDDD"), t)) {
            aceito = false;
            ui::MsgBox(*m, ui::vbCritical, kTitulo);
        } else {
            txtnDDD->setText(rt::Format(vtq::Value(t), QStringLiteral("##")));
        }
    });
    return aceito;
}

bool frmEntrg::txtntelfn_Validate() {
    bool aceito = true;
    Trap trap;
    trap([&] {
        const QString d = Digitos_Telefone();
        // The rule sees the digits alone, without dash or prompts. An empty phone is let through
        // here and left to "OK"; an accepted one is realigned at once.
        const auto m = d.isEmpty() ? std::nullopt : caixas::Conferir(declarada("NTELFN"), d);
        if (m) {
            aceito = false;
            ui::MsgBox(*m, ui::vbCritical, kTitulo);
        } else {
            Alinhar_Telefone();
        }
    });
    return aceito;
}

void frmEntrg::txtntelfn_LostFocus() {
    Trap trap;
    trap([&] { Alinhar_Telefone(); });
}

// After Unload the steps use free functions and locals only, no member of the window. Keep it so,
// as the window may be gone by then.
void frmEntrg::cmdContinuar_Click() {
    Trap trap;
    trap([&] { ponteiro(ui::vbHourglass); });
    trap([&] { Unload(); });
    trap([&] { Atualizar_Situacao(); });
    trap([&] { ui::Forms::get(QStringLiteral("frmVTQ"))->Show(); });
    trap([&] { ponteiro(ui::vbDefault); });
}

// Closes as cmdContinuar_Click does, and the same care applies after Unload; only the window shown
// next differs.
void frmEntrg::cmdVoltar_Click() {
    Trap trap;
    trap([&] { ponteiro(ui::vbHourglass); });
    trap([&] { Unload(); });
    trap([&] { Atualizar_Situacao(); });
    trap([&] {
        // Back along the memorial's road as stored: its last section before the delivery.
        QString janela;
        const int estrada = Estrada_Atual();
        // Only the bits 1, 2 and 4 choose the section, and the highest one set wins: 0 gives
        // frmResduConsl, 1 frmCombustivelConsl, 2 or 3 frmFontesPolucArConsl, 4 to 7
        // frminvntaguar. A short road is tested first and goes to frmVTQ whatever the bits say.
        const int m = estrada & (1 | 2 | 4);
        if (Estrada_Curta(estrada)) janela = QStringLiteral("frmVTQ");
        else if (m == 0) janela = QStringLiteral("frmResduConsl");
        else if (m == 1) janela = QStringLiteral("frmCombustivelConsl");
        else if (m == 2 || m == 3) janela = QStringLiteral("frmFontesPolucArConsl");
        else janela = QStringLiteral("frminvntaguar");
        ui::Forms::get(janela)->Show();
    });
    trap([&] { ponteiro(ui::vbDefault); });
}

// Ties the name to a function that makes the window, so other code can open it through ui::Forms
// by name alone; it has to run before the first such request.
void registerDeliveryForms() {
    ui::Forms::registerForm(QStringLiteral("frmEntrg"), [] { return new frmEntrg; });
}
