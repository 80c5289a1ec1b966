/*
 * Lets the user add one waste item to the current memorial or alter a stored one, and writes it to
 * RESDU and RESDUDESTN. The constructor builds the boxes, loading fills the pick lists, and the
 * first activation arranges the window by gModo. When adding, a pick in the waste list sets the
 * code, class and item number; when altering, the boxes are compared with the values held at
 * opening, and a difference enables OK. OK checks the boxes against the declared rules before
 * anything is stored. Visible lists show descriptions, while a hidden list beside each holds the
 * codes at the same index, so both must be filled in step.
 */
#include "waste_fuel/frmResdu.h"

#include "core/caixas.h"
#include "core/caixas_residuos.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/pesquisa.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "waste_fuel/comum.h"

#include <cmath>

using namespace wastefuel;

namespace {

const QString kVTQ = QStringLiteral("VTQ");
// The two values of gModo that this window acts on. It must be set before the first activation:
// with another value Form_Activate arranges nothing and gravar returns without storing.
const QString kIncluir = QStringLiteral("Incluir_Resdu");
const QString kAlterar = QStringLiteral("Alterar_Resdu");
// The two hints go with the two searches; OptPesquisa_Click swaps them in lblMsgResdu.
const QString kDicaRapida = QStringLiteral("( Digite as letras iniciais ou selecione com duplo clique )");
const QString kDicaPalavra = QStringLiteral("( Digite a palavra-chave e tecle <ENTER> )");

// For fixed captions that nothing reaches again: the label gets an empty object name, and the
// callers drop the returned pointer.
ui::Label* rotulo(QWidget* pai, const QString& texto, int l, int t, int w, int h) {
    auto* r = new ui::Label(pai, QString(), texto);
    place(r, l, t, w, h);
    return r;
}

// A critical box with the window's title, then the focus to the field.
void recusar(const QString& mensagem, QWidget* foco) {
    ui::MsgBox(mensagem, ui::vbCritical + ui::vbOKOnly, kVTQ);
    // The box may be disabled, as the class is when the waste code decides it; then the message is
    // shown and the focus stays where it is.
    if (foco && foco->isEnabled()) foco->setFocus();
}

// Opens a drop-down list (the legacy F4).
void abrirLista(ui::ComboBox* caixa) {
    if (caixa->isVisible()) caixa->showPopup();
}

// Unselects every option of a group.
void desmarcar(ui::OptionButton* opcao) {
    // A checked button in an exclusive group does not accept being unchecked, so the exclusivity
    // is lifted for the moment of the change and then restored.
    opcao->setAutoExclusive(false);
    opcao->setChecked(false);
    opcao->setAutoExclusive(true);
}

// The declared box of a column of the window (core/caixas_residuos.cpp).
const caixas::Caixa& declarada(const char* tabela, const char* coluna) {
    // The result is dereferenced at once, so the table and column must be a pair that is declared;
    // check the spelling when adding a call.
    return *caixas::Da_Coluna(QLatin1String(tabela), QLatin1String(coluna));
}

// A box's check when it is left: its declared rule on what it holds, empty being left to "OK";
// the message shown on a refusal.
bool aoSair(const caixas::Caixa& c, const QString& texto) {
    // The result is what the focus guard gets from a field's check: true lets the focus leave,
    // false comes after the rule's message.
    if (Texto_Em_Branco(texto)) return true;
    const auto m = caixas::Conferir(c, texto);
    if (m) ui::MsgBox(*m, ui::vbCritical, kVTQ);
    return !m;
}

} // namespace

// Builds the controls first, then connects their events and registers the focus checks, since
// those steps need the pointers to be set. The option buttons are the exception, being connected
// as they are made.
frmResdu::frmResdu() : ui::Form(QStringLiteral("frmResdu"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Resíduo"));
    resize(ui::twipsToPx(11715), ui::twipsToPx(7620));

    fraCbclh = criarCabecalho(this, txtVTQ, txtRazaoSocil, txtAinfrm);

    // The waste: code, item number and description, filled by the pick.
    pnlResdu = new ui::PictureBox(this, QStringLiteral("pnlResdu"));
    place(pnlResdu, 120, 330, 11475, 600);
    // Form_Load enables this outer panel, but the inner panels around the code, item number and
    // description stay disabled. Those three boxes are therefore filled by code and not typed
    // into.
    pnlResdu->setEnabled(false);
    rotulo(pnlResdu, QStringLiteral("Resíduo"), 60, 0, 1000, 240);
    rotulo(pnlResdu, QStringLiteral("Código"), 60, 240, 600, 240);
    pnlcresdu = new ui::PictureBox(pnlResdu, QStringLiteral("pnlcresdu"));
    place(pnlcresdu, 660, 240, 780, 300);
    pnlcresdu->setEnabled(false);
    txtcresdu = new ui::TextBox(pnlcresdu, QStringLiteral("txtcresdu"));
    place(txtcresdu, 0, 0, 780, 300);
    txtcresdu->setMaxLength(4);
    txtcresdu->setAlignment(Qt::AlignCenter);
    rotulo(pnlResdu, QStringLiteral("Ident."), 1500, 240, 500, 240);
    pnlnresduident = new ui::PictureBox(pnlResdu, QStringLiteral("pnlnresduident"));
    place(pnlnresduident, 2000, 240, 600, 300);
    pnlnresduident->setEnabled(false);
    txtnresduident = new ui::TextBox(pnlnresduident, QStringLiteral("txtnresduident"));
    place(txtnresduident, 0, 0, 600, 300);
    txtnresduident->setMaxLength(3);
    txtnresduident->setAlignment(Qt::AlignCenter);
    rotulo(pnlResdu, QStringLiteral("Descrição"), 2700, 240, 900, 240);
    pnldresdu = new ui::PictureBox(pnlResdu, QStringLiteral("pnldresdu"));
    place(pnldresdu, 3600, 240, 7800, 300);
    pnldresdu->setEnabled(false);
    txtdresdu = new ui::TextBox(pnldresdu, QStringLiteral("txtdresdu"));
    place(txtdresdu, 0, 0, 7800, 300);

    // Physical state, class and quantity.
    pnlcestdofisco = new ui::PictureBox(this, QStringLiteral("pnlcestdofisco"));
    place(pnlcestdofisco, 120, 960, 11475, 600);
    rotulo(pnlcestdofisco, QStringLiteral("Estado Físico"), 60, 0, 2000, 240);
    cbocestdofisco = new ui::ComboBox(pnlcestdofisco, QStringLiteral("cbocestdofisco"), ui::vbComboDropdownList);
    place(cbocestdofisco, 60, 240, 3000, 315);
    // Holds the code of each physical state at the index its description has in cbocestdofisco.
    // The hidden txtcestdofisco receives the chosen code, and that box is what gravar stores.
    lstcestdofisco = new ui::ListBox(pnlcestdofisco, QStringLiteral("lstcestdofisco"));
    lstcestdofisco->setVisible(false);
    txtcestdofisco = new ui::TextBox(pnlcestdofisco, QStringLiteral("txtcestdofisco"));
    txtcestdofisco->setMaxLength(2);
    txtcestdofisco->setVisible(false);
    rotulo(pnlcestdofisco, QStringLiteral("Classe"), 3300, 0, 700, 240);
    pnlCla = new ui::PictureBox(pnlcestdofisco, QStringLiteral("pnlCla"));
    place(pnlCla, 3300, 240, 600, 300);
    // The class starts closed to typing; txtcresdu_Change opens the panel when the waste code does
    // not decide the class.
    pnlCla->setEnabled(false);
    txticlassresdu = new ui::TextBox(pnlCla, QStringLiteral("txticlassresdu"));
    place(txticlassresdu, 0, 0, 600, 300);
    txticlassresdu->setMaxLength(1);
    txticlassresdu->setAlignment(Qt::AlignRight);
    rotulo(pnlcestdofisco, QStringLiteral("Qtde gerada (t/ano)"), 4200, 0, 2000, 240);
    txtqresdu = new ui::TextBox(pnlcestdofisco, QStringLiteral("txtqresdu"));
    place(txtqresdu, 4200, 240, 1600, 300);
    txtqresdu->setMaxLength(11);
    txtqresdu->setAlignment(Qt::AlignRight);
    TXTCUNIDDMEDDA = new ui::TextBox(pnlcestdofisco, QStringLiteral("TXTCUNIDDMEDDA"));
    TXTCUNIDDMEDDA->setMaxLength(4);
    TXTCUNIDDMEDDA->setVisible(false);
    txtcsiglauniddmedda = new ui::TextBox(pnlcestdofisco, QStringLiteral("txtcsiglauniddmedda"));
    txtcsiglauniddmedda->setMaxLength(5);
    txtcsiglauniddmedda->setVisible(false);

    // Origin and destination.
    SSPanel5 = new ui::PictureBox(this, QStringLiteral("SSPanel5"));
    place(SSPanel5, 120, 1590, 11475, 900);
    rotulo(SSPanel5, QStringLiteral("Descrição / Origem do Resíduo"), 60, 0, 4000, 240);
    txtkresduorign = new ui::MultiLineTextBox(SSPanel5, QStringLiteral("txtkresduorign"));
    place(txtkresduorign, 60, 240, 11300, 620);
    txtkresduorign->setMaxLength(400);
    txtkresduorign->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rotulo(this, QStringLiteral("Descrição / Destinação do Resíduo"), 180, 2520, 4000, 240);
    cboRes = new ui::ComboBox(this, QStringLiteral("cboRes"), ui::vbComboDropdownList);
    place(cboRes, 180, 2760, 6000, 315);
    // Works as the physical state does: lstCodDestn holds the codes in the order of cboRes, and
    // txtcdestn holds the chosen one for the save.
    lstCodDestn = new ui::ListBox(this, QStringLiteral("lstCodDestn"));
    lstCodDestn->setVisible(false);
    txtcdestn = new ui::TextBox(this, QStringLiteral("txtcdestn"));
    txtcdestn->setMaxLength(3);
    txtcdestn->setVisible(false);
    rotulo(this, QStringLiteral("Local de Destino"), 6300, 2520, 2000, 240);
    txtdlocal = new ui::TextBox(this, QStringLiteral("txtdlocal"));
    place(txtdlocal, 6300, 2760, 5300, 315);
    txtdlocal->setMaxLength(50);
    pnlSitca = new ui::PictureBox(this, QStringLiteral("pnlSitca"));
    place(pnlSitca, 6300, 3120, 5300, 300);
    optResduDestn[0] = new ui::OptionButton(pnlSitca, QStringLiteral("optResduDestn"), QStringLiteral("na Empresa"));
    optResduDestn[1] =
        new ui::OptionButton(pnlSitca, QStringLiteral("optResduDestn"), QStringLiteral("fora da Empresa"));
    // The index matters: sitca() turns option 0 into "E" and option 1 into "F". The lambda
    // captures i by value, because the loop variable is gone when the click comes.
    for (int i = 0; i < 2; ++i) {
        optResduDestn[i]->setIndex(i);
        place(optResduDestn[i], 60 + i * 2000, 30, 1900, 240);
        connect(optResduDestn[i], &ui::OptionButton::Click, this, [this, i] { optResduDestn_Click(i); });
    }

    // The pick list and its searches.
    lblMsgResdu = new ui::Label(this, QStringLiteral("lblMsgResdu"), kDicaRapida);
    place(lblMsgResdu, 180, 3480, 6000, 240);
    txtRes = new ui::TextBox(this, QStringLiteral("txtRes"));
    place(txtRes, 180, 3720, 6000, 300);
    lstRes = new ui::ListBox(this, QStringLiteral("lstRes"));
    place(lstRes, 180, 4020, 6000, 1950);
    pnlRes = new ui::PictureBox(this, QStringLiteral("pnlRes"));
    place(pnlRes, 6300, 4400, 0, 0); // holds only the hidden code list
    pnlRes->setVisible(false);
    lstCodRes = new ui::ListBox(pnlRes, QStringLiteral("lstCodRes"));
    lstCodRes->setVisible(false);
    // Shows the whole text of the row selected in lstRes, which helps with descriptions wider than
    // the list.
    Text1 = new ui::MultiLineTextBox(this, QStringLiteral("Text1"));
    place(Text1, 6300, 3480, 5300, 900);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fraPesquisa = new ui::Frame(this, QStringLiteral("fraPesquisa"));
    place(fraPesquisa, 180, 6030, 7500, 1500);
    fraPesquisa->setVisible(false);
    OptPesquisa[0] = new ui::OptionButton(fraPesquisa, QStringLiteral("OptPesquisa"), QStringLiteral("Pesquisa Rápida"));
    OptPesquisa[1] =
        new ui::OptionButton(fraPesquisa, QStringLiteral("OptPesquisa"), QStringLiteral("Por Palavra Chave"));
    for (int i = 0; i < 2; ++i) {
        OptPesquisa[i]->setIndex(i);
        place(OptPesquisa[i], 120, 240 + i * 300, 1740, 240);
        connect(OptPesquisa[i], &ui::OptionButton::Click, this, [this, i] { OptPesquisa_Click(i); });
    }
    // The handler connected in the loop above uses lstRes, lstCodRes, txtRes and lblMsgResdu, so
    // those must already exist when an option is set here.
    OptPesquisa[0]->setValue(true);
    Frame2 = new ui::Frame(fraPesquisa, QStringLiteral("Frame2"));
    place(Frame2, 1900, 60, 5540, 1400);
    Label3 = new ui::Label(
        Frame2, QStringLiteral("Label3"),
        QStringLiteral("Não encontrada a descrição desejada (Pesquisa Rápida) :\n"
                       "1. Clique na opção Por Palavra Chave;\n"
                       "2. Digite uma palavra contida na descrição desejada e aperte a tecla ENTER;\n"
                       "3. O programa localizará descrições que contenham a palavra digitada;\n"
                       "4. Selecione a descrição que melhor se aproxime da descrição desejada."));
    place(Label3, 60, 60, 5420, 1300);
    Label3->setWordWrap(true);

    fraBotoes = new ui::Frame(this, QStringLiteral("fraBotoes"));
    place(fraBotoes, 7900, 6780, 3700, 700);
    cmdOk = new ui::CommandButton(fraBotoes, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    place(cmdOk, 120, 200, 1080, 375);
    // OK and Cancel are enabled together while something is pending, and Close is disabled for
    // that time. lstRes_DblClick makes the switch when adding, marcarAlterado when altering.
    cmdOk->setEnabled(false);
    cmdCancelar = new ui::CommandButton(fraBotoes, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    place(cmdCancelar, 1290, 200, 1080, 375);
    cmdCancelar->setEnabled(false);
    // Leaves without checking the field left for it: what was typed is dropped.
    cmdCancelar->setCausesValidation(false);
    cmdfechar = new ui::CommandButton(fraBotoes, QStringLiteral("cmdfechar"), QStringLiteral("&Fechar"));
    place(cmdfechar, 2460, 200, 1080, 375);

    caixas::Alargar(this, caixas::Caixas_Residuos());

    connect(txtcresdu, &ui::TextBox::Change, this, [this] { txtcresdu_Change(); });
    connect(txticlassresdu, &ui::TextBox::KeyPress, this, [this](int& k) { txticlassresdu_KeyPress(k); });
    connect(txtqresdu, &ui::TextBox::KeyPress, this, [this](int& k) { txtqresdu_KeyPress(k); });
    connect(txtkresduorign, &ui::MultiLineTextBox::KeyPress, this, [this](int& k) { txtkresduorign_KeyPress(k); });
    connect(txtdlocal, &ui::TextBox::KeyPress, this, [this](int& k) { txtdlocal_KeyPress(k); });
    connect(txtcestdofisco, &ui::TextBox::Change, this, [this] { txtcestdofisco_Change(); });
    connect(txtnresduident, &ui::TextBox::Change, this, [this] { txtnresduident_Change(); });
    connect(TXTCUNIDDMEDDA, &ui::TextBox::Change, this, [this] { TXTCUNIDDMEDDA_Change(); });
    connect(Text1, &ui::MultiLineTextBox::KeyDown, this, [this](int& k, int s) { Text1_KeyDown(k, s); });
    connect(cbocestdofisco, &ui::ComboBox::Click, this, [this] { cbocestdofisco_Click(); });
    connect(cbocestdofisco, &ui::ComboBox::KeyPress, this, [this](int& k) { cbocestdofisco_KeyPress(k); });
    connect(cboRes, &ui::ComboBox::Click, this, [this] { cboRes_Click(); });
    connect(cboRes, &ui::ComboBox::DblClick, this, [this] { cboRes_DblClick(); });
    connect(cboRes, &ui::ComboBox::KeyPress, this, [this](int& k) { cboRes_KeyPress(k); });
    connect(lstRes, &ui::ListBox::Click, this, [this] { lstRes_Click(); });
    connect(lstRes, &ui::ListBox::DblClick, this, [this] { lstRes_DblClick(); });
    connect(lstRes, &ui::ListBox::KeyPress, this, [this](int& k) { lstRes_KeyPress(k); });
    connect(lstRes, &ui::ListBox::MouseMove, this, [this](int b, int s, int x, int y) { lstRes_MouseMove(b, s, x, y); });
    connect(txtRes, &ui::TextBox::Change, this, [this] { txtRes_Change(); });
    connect(txtRes, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtRes_KeyDown(k, s); });
    connect(txtRes, &ui::TextBox::KeyPress, this, [this](int& k) { txtRes_KeyPress(k); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdfechar, &ui::CommandButton::Click, this, [this] { cmdfechar_Click(); });

    // After the field come the check made on leaving it, the action once it is left and the action
    // on entering it. An empty {} stands for a field with no check of its own.
    ui::FocusGuard& guarda = ui::FocusGuard::instance();
    guarda.registerField(txticlassresdu, [this] { return txticlassresdu_Validate(); });
    guarda.registerField(txtqresdu, [this] { return txtqresdu_Validate(); });
    guarda.registerField(
        txtkresduorign, [this] { return aoSair(declarada("RESDU", "KRESDUORIGN"), txtkresduorign->Text()); },
        [this] { txtkresduorign_LostFocus(); });
    guarda.registerField(
        txtdlocal, [this] { return aoSair(declarada("RESDUDESTN", "DLOCAL"), txtdlocal->Text()); },
        [this] { txtdlocal_LostFocus(); });
    guarda.registerField(txtnresduident, {}, [this] { txtnresduident_LostFocus(); });
    guarda.registerField(cbocestdofisco, {}, [this] { cbocestdofisco_LostFocus(); },
                         [this] { cbocestdofisco_GotFocus(); });
    guarda.registerField(cboRes, {}, [this] { cboRes_LostFocus(); }, [this] { cboRes_GotFocus(); });
    guarda.registerField(txtRes, {}, [this] { txtRes_LostFocus(); });
}

// ---------------------------------------------------------------- loading and activation

void frmResdu::Form_Load() {
    // Each list is loaded in a trap step of its own, so the steps do not depend on one another's
    // local values. The pointer is set back to normal outside the steps, at the very end.
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { centreChild(400); });
    // F1 keeps the topic of the waste list.
    trap([&] { setHelpTopic(QStringLiteral("Manual.chm::/18_residuos_solidos.htm")); });
    trap([&] { preencherCabecalho(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([&] {
        pnlcestdofisco->setEnabled(true);
        pnlResdu->setEnabled(true);
    });
    trap([&] { carregarResiduos(false); });
    // The rows kept by carregarResiduos serve just the opening of the window. With the flag down
    // and the rows dropped, a later change of search reads the dictionary again.
    mCarregando = false;
    mResiduosDaCarga.reset();
    trap([&] {
        gSql = QStringLiteral("SELECT CESTDOFISCO AS Cod, DESTDOFISCORESMD AS Descr FROM DICNRESTDOFISCO "
                              "ORDER BY DESTDOFISCORESMD COLLATE PTBR");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
        // Both lists are cleared and then filled in one loop, which keeps description i and code i
        // on the same row. Adding or sorting in one of them alone would store the wrong code.
        cbocestdofisco->Clear();
        lstcestdofisco->Clear();
        for (; !rs.EOF_(); rs.MoveNext()) {
            cbocestdofisco->AddItem(rs.Fields(QStringLiteral("Descr")).toString());
            lstcestdofisco->AddItem(rs.Fields(QStringLiteral("Cod")).toString());
        }
        rs.Close();
    });
    trap([&] {
        // Offers just the destinations whose code begins with B, T, M or R, the same letters
        // txtnresduident_LostFocus filters by. The rows come in code order, so the descriptions
        // shown are not alphabetical.
        gSql = QStringLiteral("SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU "
                              "WHERE CDESTNRESDU LIKE 'B%' OR CDESTNRESDU LIKE 'T%' "
                              "OR CDESTNRESDU LIKE 'M%' OR CDESTNRESDU LIKE 'R%' ORDER BY CDESTNRESDU");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenForwardOnly);
        cboRes->Clear();
        lstCodDestn->Clear();
        for (; !rs.EOF_(); rs.MoveNext()) {
            cboRes->AddItem(rs.Fields(QStringLiteral("DDESTNRESDU")).toString());
            lstCodDestn->AddItem(rs.Fields(QStringLiteral("CDESTNRESDU")).toString());
        }
        rs.Close();
    });
    ui::setMousePointer(ui::vbDefault);
}

// Fills the pick list and its code list from the waste dictionary; the quick list leaves out
// "A199" (other non-hazardous wastes).
void frmResdu::carregarResiduos(bool semOutros) {
    // The rows in the order of ORDER BY DRESDU COLLATE PTBR, sorted here on one key per row.
    gSql = QStringLiteral("SELECT CRESDU, DRESDU FROM DICNRRESDU WHERE IMATRLRESDU IS NOT NULL") +
           (semOutros ? QStringLiteral(" AND CRESDU <> 'A199'") : QString());
    // "A199" is left out either way: the rows are the same with or without the condition.
    if (!mResiduosDaCarga) {
        // Each description carries as its data the position of its code. Say the rows are X1
        // "Lodo" and X2 "Borra": the codes stay X1, X2, while sorting gives "Borra" with 1 and
        // "Lodo" with 0. The loop below follows those numbers and builds the codes as X2, X1, in
        // step with the sorted descriptions.
        ui::EntryBatch descricoes, codigos;
        gBanco->ForEachRow(gSql, {}, [&](const dao::RowReader& linha) {
            QByteArrayView codigo;
            // Compares the raw UTF-8 bytes when the row can give them, and otherwise the field as
            // text. Returning before either append keeps the two batches the same length.
            if (linha.Utf8(0, codigo) ? codigo == "A199" : linha.Field(0).toString() == QLatin1String("A199")) return;
            Juntar_Campo(codigos, linha, 0, 0, true);
            Juntar_Campo(descricoes, linha, 1, codigos.size() - 1, true); // its row, for its code
        });
        ui::sortAsPtbr(descricoes);
        Residuos lidos;
        for (qsizetype i = 0; i < descricoes.size(); ++i) {
            lidos.descricoes.append(descricoes.text(i), 0);
            lidos.codigos.append(codigos.text(descricoes.data(i)), 0);
        }
        mResiduosDaCarga = std::move(lidos);
    }
    lstRes->Clear();
    lstCodRes->Clear();
    // Copies are handed to the lists, so the kept rows remain whole for another call during the
    // opening.
    lstRes->AddItems(ui::EntryBatch(mResiduosDaCarga->descricoes));
    lstCodRes->AddItems(ui::EntryBatch(mResiduosDaCarga->codigos));
    // While the window is opening, the rows stay in memory for the next call; after that each call
    // drops them once the lists are filled, and the next one queries again.
    if (!mCarregando) mResiduosDaCarga.reset();
    if (lstRes->ListCount() > 0) {
        lstRes->setListIndex(0);
        lstCodRes->setListIndex(0);
    }
}

// When adding, shows the search and puts the focus in it. When altering, takes what the boxes hold
// as the unchanged values and hides the pick list. The stored item must therefore be in the boxes
// before the first activation, or later comparisons would be made against empty values.
void frmResdu::Form_Activate() {
    // Opened, not re-entered: what the window arranges and takes as its unchanged values is set
    // at its first activation; coming back to the front later leaves the user's change pending.
    if (!beforeFirstActivate()) return;
    Trap trap;
    if (gModo == kIncluir) {
        trap([&] {
            pnlcestdofisco->setEnabled(true);
            pnlResdu->setEnabled(true);
            pnlRes->setVisible(true);
            txtRes->setFocus();
            fraPesquisa->setVisible(true);
        });
    } else if (gModo == kAlterar) {
        // The first box of the Tab order that takes typing: the waste itself is not changed here.
        trap([&] { cbocestdofisco->setFocus(); });
        trap([&] { mEstadoFisicoAnt = cbocestdofisco->Text(); });
        trap([&] { mClasseAnt = txticlassresdu->Text(); });
        // Kept as a number and not as text, so that writing 2,5 as 2,50 does not count as a
        // change. A quantity that cannot be read counts as 0.
        trap([&] { mQtdeAnt = Numero_Decimal(txtqresdu->Text()).value_or(0); });
        trap([&] {
            mUnidadeAnt = TXTCUNIDDMEDDA->Text().isEmpty() ? 0 : qint32(rt::CLng(vtq::Value(TXTCUNIDDMEDDA->Text())));
        });
        trap([&] { mOrigemAnt = txtkresduorign->Text(); });
        trap([&] { mDestinoAnt = cboRes->Text(); });
        trap([&] { mLocalAnt = txtdlocal->Text(); });
        trap([&] { mSitcaAnt = sitca(); });
        // What the save writes from the boxes, as the file holds it now.
        trap([&] {
            const Chave_Linha item{{QStringLiteral("AINFRM"), vtq::Value(gAinfrm)},
                                   {QStringLiteral("CRESDU"), vtq::Value(txtcresdu->Text())},
                                   {QStringLiteral("NRESDUIDENT"), vtq::Value(qint64(rt::Val(txtnresduident->Text())))}};
            Guardar_Linha_Lida(this, QStringLiteral("RESDU"), item,
                               {QStringLiteral("QRESDU"), QStringLiteral("ICLASSRESDU"), QStringLiteral("CESTDOFISCO"),
                                QStringLiteral("KRESDUORIGN")});
            Guardar_Linha_Lida(this, QStringLiteral("RESDUDESTN"), item,
                               {QStringLiteral("DLOCAL"), QStringLiteral("CDESTNRESDU"), QStringLiteral("ISITCA")});
        });
        trap([&] {
            // Raised after the unchanged values are taken. Until then marcarAlterado does nothing,
            // so filling the boxes does not enable OK.
            mRastrear = true;
            txtRes->setVisible(false);
            lstRes->setVisible(false);
            lblMsgResdu->setVisible(false);
            cmdOk->setEnabled(false);
            cmdCancelar->setEnabled(false);
            cmdfechar->setEnabled(true);
        });
    }
}

// Selects the first row whose whole text equals the given one, upper and lower case alike. With no
// match the selection is removed, so an earlier choice does not remain by mistake.
void frmResdu::escolherPorTexto(ui::ComboBox* caixa, const QString& texto) {
    for (int i = 0; i < caixa->ListCount(); ++i) {
        if (caixa->List(i).compare(texto, Qt::CaseInsensitive) == 0) {
            caixa->setListIndex(i);
            return;
        }
    }
    caixa->setListIndex(-1);
}

// Gives cmdOk_Click the content of the box behind a database column, the name being matched
// without regard to case. A column not listed here yields empty text, so a newly declared box
// needs a line here, one in the focus choice of cmdOk_Click and its place in the statements of
// gravar.
QString frmResdu::textoDeclarado(const char* coluna) const {
    // A list shows descriptions; its choice is the code kept beside it (picked now, or as stored:
    // one the sample dictionary lacks is kept).
    const auto codigo = [](const ui::TextBox* guardado, const ui::ComboBox* caixa, const ui::ListBox* codigos) {
        // The code kept in the hidden box wins over the list. The list is used when that box is
        // blank, and the range test covers both no selection (-1) and a code list shorter than the
        // combo.
        if (!rt::Trim(guardado->Text()).isEmpty()) return rt::Trim(guardado->Text());
        const int i = caixa->ListIndex();
        return i >= 0 && i < codigos->ListCount() ? rt::Trim(codigos->List(i)) : QString();
    };
    if (qstricmp(coluna, "CESTDOFISCO") == 0) return codigo(txtcestdofisco, cbocestdofisco, lstcestdofisco);
    if (qstricmp(coluna, "CDESTNRESDU") == 0) return codigo(txtcdestn, cboRes, lstCodDestn);
    if (qstricmp(coluna, "ICLASSRESDU") == 0) return txticlassresdu->Text();
    if (qstricmp(coluna, "QRESDU") == 0) return txtqresdu->Text();
    if (qstricmp(coluna, "KRESDUORIGN") == 0) return txtkresduorign->Text();
    if (qstricmp(coluna, "DLOCAL") == 0) return txtdlocal->Text();
    if (qstricmp(coluna, "ISITCA") == 0) return sitca();
    return QString();
}

bool frmResdu::alteracao() const {
    return gModo == kAlterar;
}

// Empty while neither option is chosen, which is also the state desmarcar leaves for the next
// item. The same letter is compared for changes, checked on OK and stored in ISITCA.
QString frmResdu::sitca() const {
    if (optResduDestn[0]->Value()) return QStringLiteral("E");
    if (optResduDestn[1]->Value()) return QStringLiteral("F");
    return QString();
}

// Works one way: a difference enables OK and Cancel and closes off Close, but putting the old
// value back does not undo that. It has no effect when adding, where lstRes_DblClick switches the
// buttons.
void frmResdu::marcarAlterado(bool diferente) {
    if (!alteracao() || !mRastrear || !diferente) return;
    cmdOk->setEnabled(true);
    cmdCancelar->setEnabled(true);
    cmdfechar->setEnabled(false);
}

// ---------------------------------------------------------------- field rules

void frmResdu::txtcresdu_Change() {
    // Derives the class from the first letter of the code. "F..." gives class 1; "A..." gives 2,
    // except that "A100" is first set to 2 and then to 3. In these cases the panel is closed to
    // typing; another letter, or no code, empties the class and opens the panel.
    Trap trap;
    trap([&] {
        const QString codigo = txtcresdu->Text();
        const QString primeira = codigo.left(1);
        // The test for empty is needed because contains() is true for an empty string: without it
        // a cleared code would get class 1. The match is case-sensitive, so a lower-case letter
        // falls to the last branch.
        if (!primeira.isEmpty() && QStringLiteral("CDGFKPU").contains(primeira)) {
            txticlassresdu->setText(QStringLiteral("1"));
            pnlCla->setEnabled(false);
        } else if (primeira == QLatin1String("A")) {
            txticlassresdu->setText(QStringLiteral("2"));
            pnlCla->setEnabled(false);
            if (rt::Trim(codigo) == QLatin1String("A100")) txticlassresdu->setText(QStringLiteral("3"));
        } else {
            txticlassresdu->setText(QString());
            pnlCla->setEnabled(true);
        }
    });
}

void frmResdu::txticlassresdu_KeyPress(int& KeyAscii) {
    So_Numeros(KeyAscii);
}

bool frmResdu::txticlassresdu_Validate() {
    const QString classe = txticlassresdu->Text();
    if (!aoSair(declarada("RESDU", "ICLASSRESDU"), classe)) return false;
    // An empty class is left for OK to judge and is not compared with the stored one here.
    if (!classe.isEmpty()) marcarAlterado(classe != mClasseAnt);
    return true;
}

void frmResdu::txtqresdu_KeyPress(int& KeyAscii) {
    // Key 46 is the point and 44 the comma, so a typed point enters as the decimal comma. With
    // "12,5" in the box, a further point or comma becomes key 0 and is dropped.
    if (KeyAscii == 46) KeyAscii = 44;
    if (KeyAscii == 44 && Contar_Separadores(vtq::Value(txtqresdu->Text())) == 1) {
        KeyAscii = 0;
        return;
    }
    So_Numeros_Virgula(KeyAscii);
}

// An empty quantity returns at once, with neither the comparison nor the move to the origin text.
// A filled one must pass its declared rule first; it is then compared as a number with the value
// held at opening.
bool frmResdu::txtqresdu_Validate() {
    const QString texto = txtqresdu->Text();
    if (texto.isEmpty()) return true;
    if (!aoSair(declarada("RESDU", "QRESDU"), texto)) return false;
    if (alteracao() && mRastrear) marcarAlterado(Numero_Decimal(texto).value_or(0) != mQtdeAnt);
    txtkresduorign->setFocus();
    return true;
}

void frmResdu::txtkresduorign_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

void frmResdu::txtdlocal_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

void frmResdu::txtkresduorign_LostFocus() {
    // The comparison is exact, so a change of case or an added blank is enough to enable OK.
    marcarAlterado(txtkresduorign->Text() != mOrigemAnt);
}

void frmResdu::txtdlocal_LostFocus() {
    marcarAlterado(txtdlocal->Text() != mLocalAnt);
}

void frmResdu::txtcestdofisco_Change() {
    Trap trap;
    trap([&] {
        // The opposite way to cbocestdofisco_Click: a code put in the hidden box selects its
        // description. A code missing from the list leaves the combo as it was but stays in the
        // box, where textoDeclarado still finds it. The return inside the loop ends just this
        // step.
        const QString codigo = rt::Trim(txtcestdofisco->Text());
        for (int i = 0; i < lstcestdofisco->ListCount(); ++i) {
            if (rt::Trim(lstcestdofisco->List(i)) == codigo) {
                cbocestdofisco->setListIndex(i);
                return;
            }
        }
    });
}

void frmResdu::txtnresduident_Change() {
    // The box sits in a disabled panel and cannot take the focus, so the check made on leaving is
    // run whenever its text is set.
    txtnresduident_LostFocus();
}

void frmResdu::txtnresduident_LostFocus() {
    Trap trap;
    trap([&] {
        // With an item number present, reads the destinations stored for that item and has
        // Checar_Destn look each one up in the dictionary. A number just assigned to a new item
        // normally has no such rows, and nothing is shown.
        if (txtnresduident->Text().isEmpty()) return;
        gSql = QStringLiteral(
            "SELECT RESDUDESTN.CDESTNRESDU FROM RESDUDESTN, DICNRUNIDDMEDDA "
            "WHERE RESDUDESTN.CUNIDDMEDDA = DICNRUNIDDMEDDA.CUNIDDMEDDA "
            "AND RESDUDESTN.NMUNCP = ? AND RESDUDESTN.NSEQNC = ? AND RESDUDESTN.AINFRM = ? "
            "AND RESDUDESTN.CRESDU = ? AND RESDUDESTN.NRESDUIDENT = ? "
            "AND (CDESTNRESDU LIKE 'B%' OR CDESTNRESDU LIKE 'M%' OR CDESTNRESDU LIKE 'R%' "
            "OR CDESTNRESDU LIKE 'T%') ORDER BY RESDUDESTN.CDESTNRESDU");
        // chave puts the three values that identify the memorial before the ones given. That is
        // why NMUNCP, NSEQNC and AINFRM must be the first three markers here and wherever it fills
        // a statement alone.
        dao::Recordset rs = gBanco->OpenRecordset(
            gSql, chave({txtcresdu->Text(), vtq::Value(qint64(rt::Val(txtnresduident->Text())))}),
            dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            // Checar_Destn takes no argument and reads the code from this member, so it must be
            // set before the call.
            mCdestn = rs.Fields(0).toString();
            Checar_Destn();
        }
        rs.Close();
    });
}

// Just warns: an unknown destination code is reported, but no box is changed and the save is not
// blocked here.
void frmResdu::Checar_Destn() {
    gSql = QStringLiteral("SELECT CDESTNRESDU FROM DICNRDESTNRESDU WHERE CDESTNRESDU = ?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {rt::Trim(mCdestn)}, dao::dbOpenSnapshot);
    const bool existe = !rs.EOF_();
    rs.Close();
    if (!existe) ui::MsgBox(QStringLiteral("Resíduo Destino não Cadastrado no Dicionário"), ui::vbCritical, kVTQ);
}

void frmResdu::optResduDestn_Click(int) {
    Trap trap;
    trap([&] { marcarAlterado(sitca() != mSitcaAnt); });
}

void frmResdu::TXTCUNIDDMEDDA_Change() {
    Trap trap;
    // Compares text with the stored number written out; an empty box was taken as 0 at opening.
    trap([&] { marcarAlterado(TXTCUNIDDMEDDA->Text() != QString::number(mUnidadeAnt)); });
}

void frmResdu::Text1_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyDown) lstRes->setFocus();
}

// ---------------------------------------------------------------- boxes

void frmResdu::cbocestdofisco_Click() {
    Trap trap;
    trap([&] {
        // The hidden list must be moved first, because its Text() is the row selected there.
        // Through it the chosen description becomes the code that gravar stores.
        lstcestdofisco->setListIndex(cbocestdofisco->ListIndex());
        txtcestdofisco->setText(lstcestdofisco->Text());
    });
}

void frmResdu::cbocestdofisco_GotFocus() {
    // When adding, the pick in lstRes moves the focus here and the list drops down at once. When
    // altering, Form_Activate gives this box the focus on opening, and the list stays closed.
    if (gModo != kAlterar) abrirLista(cbocestdofisco);
}

void frmResdu::cbocestdofisco_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

void frmResdu::cbocestdofisco_LostFocus() {
    Trap trap;
    trap([&] { marcarAlterado(cbocestdofisco->Text() != mEstadoFisicoAnt); });
}

void frmResdu::cboRes_Click() {
    Trap trap;
    trap([&] {
        // Turns the chosen destination into its code, as cbocestdofisco_Click does for the state.
        // cmdOk_Click calls it too when no code has been set yet.
        lstCodDestn->setListIndex(cboRes->ListIndex());
        txtcdestn->setText(lstCodDestn->Text());
    });
}

void frmResdu::cboRes_DblClick() {
    cboRes_Click();
}

void frmResdu::cboRes_GotFocus() {
    abrirLista(cboRes);
}

void frmResdu::cboRes_KeyPress(int& KeyAscii) {
    Trocar_Aspas(KeyAscii);
}

void frmResdu::cboRes_LostFocus() {
    Trap trap;
    trap([&] { marcarAlterado(cboRes->Text() != mDestinoAnt); });
}

// ---------------------------------------------------------------- pick list and searches

void frmResdu::lstRes_Click() {
    Text1->setText(lstRes->Text());
}

// Makes the selected row the waste of the new item; Enter in the list or in the quick search leads
// here as well. The code must be set first: setting it derives the class, and the query for the
// next item number reads it back from the box.
void frmResdu::lstRes_DblClick() {
    Trap trap;
    if (lstRes->ListCount() == 0) return;
    trap([&] {
        lstCodRes->setListIndex(lstRes->ListIndex());
        txtcresdu->setText(lstCodRes->Text());
    });
    trap([&] {
        const QString t = lstRes->Text();
        // Keeps what follows the first hyphen. For "AB-Lodo" p is 3 and the length 7, so the last
        // 4 characters, "Lodo", remain. Without a hyphen p is 0 and the whole text is kept.
        const int p = rt::InStr(t, QStringLiteral("-"));
        txtdresdu->setText(rt::Right(t, rt::Len(t) - p));
    });
    trap([&] { txtRes->setText(QString()); });
    trap([&] {
        // MAX returns one row even when nothing matches, with a null value, so no test for the end
        // is needed. Null gives item 1; a highest number of 2 gives " 3", whose leading blank Val
        // ignores when the number is read back. Gaps below the highest number are not filled.
        gSql = QStringLiteral("SELECT MAX(NRESDUIDENT) AS nmaxmo FROM RESDU "
                              "WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND CRESDU = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, chave({txtcresdu->Text()}), dao::dbOpenSnapshot);
        const vtq::Value maior = rs.Fields(QStringLiteral("nmaxmo"));
        rs.Close();
        txtnresduident->setText(maior.isEmptyOrNull() ? QStringLiteral("1")
                                                      : QStringLiteral(" ") + QString::number(maior.toLongLong() + 1));
    });
    trap([&] {
        // From here the new item is pending: it is left through OK or Cancel, and the search is
        // hidden so that it does not compete with the boxes.
        cmdOk->setEnabled(true);
        cmdCancelar->setEnabled(true);
        cmdfechar->setEnabled(false);
        fraPesquisa->setVisible(false);
        cbocestdofisco->setFocus();
    });
}

void frmResdu::lstRes_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) lstRes_DblClick();
}

void frmResdu::lstRes_MouseMove(int, int, int, int y) {
    // Takes a row as 216.67 units high. With y at 500 and row 10 at the top, 500 / 216.67 is 2.3,
    // so the pointer is on row 12. Below the last row the hint is emptied.
    const int i = lstRes->TopIndex() + int(std::floor(y / 216.67));
    lstRes->setToolTip(i >= 0 && i < lstRes->ListCount() ? lstRes->List(i) : QString());
}

void frmResdu::txtRes_Change() {
    Trap trap;
    trap([&] {
        // A blank box is skipped, so clearing the search text by code does not move the selection.
        // The code list is not moved here; lstRes_DblClick aligns it when the row is picked.
        if (!rt::Trim(txtRes->Text()).isEmpty()) Procurar_Lista(txtRes, lstRes);
    });
}

void frmResdu::txtRes_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyDown) lstRes->setFocus();
}

void frmResdu::txtRes_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        Trocar_Aspas(KeyAscii);
        // Enter means different things in the two searches: in the quick one it picks the row
        // already selected, in the keyword one it runs the query. With an empty box it does
        // nothing.
        if (txtRes->Text().isEmpty() || KeyAscii != 13) return;
        if (OptPesquisa[0]->Value())
            lstRes_DblClick();
        else
            txtRes_LostFocus();
    });
}

// The keyword search, run by Enter and also when the focus leaves the box, as the word stays there
// after a hit. It does not leave out "A199", so it can list that waste when the quick list cannot.
void frmResdu::txtRes_LostFocus() {
    Trap trap;
    trap([&] {
        if (!OptPesquisa[1]->Value() || txtRes->Text().isEmpty()) return;
        // The word as typed, matched as plain text anywhere in the description, case ignored.
        gSql = QStringLiteral("SELECT CRESDU, DRESDU FROM DICNRRESDU WHERE IMATRLRESDU IS NOT NULL "
                              "AND INSTR(UCASE(DRESDU), UCASE(?)) > 0 ORDER BY DRESDU COLLATE PTBR");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {txtRes->Text()}, dao::dbOpenSnapshot);
        // The lists are replaced only when something was found; otherwise the previous rows stay
        // in place.
        if (!rs.EOF_()) {
            QList<ui::ListEntry> descricoes, codigos;
            for (; !rs.EOF_(); rs.MoveNext()) {
                descricoes.append({rs.Fields(QStringLiteral("DRESDU")).toString(), 0});
                codigos.append({rs.Fields(QStringLiteral("CRESDU")).toString(), 0});
            }
            lstRes->Clear();
            lstCodRes->Clear();
            lstRes->AddItems(descricoes);
            lstCodRes->AddItems(codigos);
        } else {
            ui::MsgBox(QStringLiteral("Resíduo Inexistente Para Esta Procura"), ui::vbCritical + ui::vbOKOnly, kVTQ);
            // With the box empty the handler returns early, so leaving it afterwards does not
            // bring the message up again.
            txtRes->setText(QString());
        }
        rs.Close();
        if (lstRes->ListCount() > 0) {
            lstRes->setListIndex(0);
            lstCodRes->setListIndex(0);
        }
    });
}

void frmResdu::OptPesquisa_Click(int) {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        // The list stays empty in keyword mode until a search fills it. The codes left in
        // lstCodRes do no harm meanwhile, since lstRes_DblClick returns when lstRes has no rows.
        lstRes->Clear();
        if (OptPesquisa[0]->Value()) {
            carregarResiduos(true);
            lblMsgResdu->setCaption(kDicaRapida);
        } else {
            lblMsgResdu->setCaption(kDicaPalavra);
        }
    });
    trap([&] {
        txtRes->setText(QString());
        // When altering, the search box is hidden and must not be given the focus.
        if (txtRes->isVisible()) txtRes->setFocus();
    });
    ui::setMousePointer(ui::vbDefault);
}

// ---------------------------------------------------------------- OK, Cancel, Close

void frmResdu::cmdOk_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // A return inside the step leaves just the lambda, not the method. This flag carries the
    // outcome out, and it becomes true only after every check has passed.
    bool valido = false;
    trap([&] {
        // A refusal ends the method before its last line, so the normal pointer has to be restored
        // here.
        const auto falha = [](const QString& m, QWidget* foco) {
            recusar(m, foco);
            ui::setMousePointer(ui::vbDefault);
        };
        // Checked ahead of the declared rules because the code comes from the pick list: the focus
        // goes to the search and not to the disabled code box.
        if (txtcresdu->Text().isEmpty()) {
            pnlRes->setVisible(true);
            return falha(QStringLiteral("Código do resíduo deve ser preenchido"), txtRes);
        }
        // The row by its declarations (core/caixas_residuos.cpp), in the order of the window's
        // boxes: the first refusal said, the focus on its box.
        const auto recusa = caixas::Primeira_Recusa(
            caixas::Da_Tabela(QStringLiteral("RESDU")) + caixas::Da_Tabela(QStringLiteral("RESDUDESTN")),
            [this](const caixas::Caixa& c) { return textoDeclarado(c.coluna); },
            [this](const char* coluna) -> vtq::Value {
                // textoDeclarado has no entry for CRESDU and would give empty text, so the code is
                // supplied here.
                if (qstricmp(coluna, "CRESDU") == 0) return vtq::Value(txtcresdu->Text());
                return vtq::Value(textoDeclarado(coluna));
            });
        if (recusa) {
            const char* coluna = recusa->caixa->coluna;
            // Finds the box to correct. A column not named here, ISITCA among them, ends at the
            // first destination option.
            QWidget* foco = qstricmp(coluna, "CESTDOFISCO") == 0   ? static_cast<QWidget*>(cbocestdofisco)
                            : qstricmp(coluna, "ICLASSRESDU") == 0 ? static_cast<QWidget*>(txticlassresdu)
                            : qstricmp(coluna, "QRESDU") == 0      ? static_cast<QWidget*>(txtqresdu)
                            : qstricmp(coluna, "KRESDUORIGN") == 0 ? static_cast<QWidget*>(txtkresduorign)
                            : qstricmp(coluna, "CDESTNRESDU") == 0 ? static_cast<QWidget*>(cboRes)
                            : qstricmp(coluna, "DLOCAL") == 0      ? static_cast<QWidget*>(txtdlocal)
                                                                   : static_cast<QWidget*>(optResduDestn[0]);
            falha(recusa->mensagem, foco);
            // Both options are cleared after the focus reaches the first, so the user starts again
            // with no choice made.
            if (qstricmp(coluna, "ISITCA") == 0) {
                desmarcar(optResduDestn[0]);
                desmarcar(optResduDestn[1]);
            }
            return;
        }
        valido = true;
    });
    if (!valido) return;
    trap([&] {
        // The rules accept a destination known just from the list's selection, while gravar reads
        // the hidden box; this fills the box before the save.
        if (txtcdestn->Text().isEmpty()) cboRes_Click();
    });
    trap([&] {
        // These boxes follow what is stored but do not feed it: gravar writes 2103 directly in its
        // statements.
        TXTCUNIDDMEDDA->setText(QStringLiteral("2103"));
        txtcsiglauniddmedda->setText(QStringLiteral("t"));
    });
    trap([&] { gravar(); });
    ui::setMousePointer(ui::vbDefault);
}

// Stores the item: RESDU and its RESDUDESTN row, all three statements or none.
void frmResdu::gravar() {
    // Any mode other than adding or altering stores nothing. The values are read from the boxes
    // once, so the statements below work with the same item number, quantity and class.
    const bool inclusao = gModo == kIncluir;
    if (!inclusao && gModo != kAlterar) return;
    const QString codigo = txtcresdu->Text();
    const vtq::Value item(qint64(rt::Val(txtnresduident->Text())));
    const vtq::Value quantidade = Valor_SQL_Numero(vtq::Value(txtqresdu->Text()));
    const vtq::Value classe(qint64(rt::Val(txticlassresdu->Text())));
    const QString estado = txtcestdofisco->Text();
    const QString condicao =
        QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND CRESDU = ? AND NRESDUIDENT = ?");
    const dao::Params chaveItem = chave({codigo, item});

    const bool feito = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        if (inclusao) {
            gSql = QStringLiteral("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, "
                                  "ICLASSRESDU, CESTDOFISCO, CUNIDDMEDDA) VALUES (?,?,?,?,?,?,?,?,2103)");
            // The markers are filled by position: the memorial's three values from chave, then
            // these five in the order of the column list. The unit is already written in the
            // statement.
            Executar(gSql, chave({codigo, item, quantidade, classe, estado}));
        } else {
            gSql = QStringLiteral("UPDATE RESDU SET QRESDU = ?, ICLASSRESDU = ?, CESTDOFISCO = ?, CUNIDDMEDDA = 2103") +
                   condicao;
            // The values of SET come before the key, because the markers of WHERE stand last in
            // the statement. The same order holds for the other two updates.
            Executar_Exigido(gSql, dao::Params{quantidade, classe, estado} + chaveItem);
        }
        // The fields the window has no box for are left empty, as the transfer file carries them;
        // the input/output indicator is set when the item is included and kept as stored after (a
        // row stored without it keeps it empty).
        gSql = QStringLiteral("UPDATE RESDU SET ") +
               (inclusao ? QStringLiteral("CIO = 'I/O', ") : QString()) +
               QStringLiteral("KRESDUORIGN = ?, KCOMPS = NULL, KMETDO = NULL, KASPCT = NULL") + condicao;
        Executar(gSql, dao::Params{Texto_Opcional(txtkresduorign->Text())} + chaveItem);
        const QString destino = rt::Trim(txtcdestn->Text());
        // An item without a destination row (as an import may bring) takes one when altered.
        long destinos = 0;
        if (!inclusao) {
            gSql = QStringLiteral("UPDATE RESDUDESTN SET DLOCAL = ?, QRESDU = ?, CUNIDDMEDDA = 2103, CDESTNRESDU = ?, "
                                  "ISITCA = ?") +
                   condicao;
            // The quantity is written here as well as in RESDU, so both tables hold the same
            // figure. The count of rows changed decides whether the insert below is needed.
            destinos = Executar(gSql, dao::Params{Texto_Opcional(txtdlocal->Text()), quantidade, destino, sitca()} +
                                          chaveItem);
        }
        // When adding, the update was skipped and the row is inserted. When altering, an update
        // that changed 1 row ends the work, and one that changed 0 leads to the insert.
        if (inclusao || destinos == 0) {
            gSql = QStringLiteral("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, "
                                  "DLOCAL, QRESDU, CUNIDDMEDDA, ISITCA) VALUES (?,?,?,?,?,?,?,?,2103,?)");
            Executar(gSql, chave({codigo, item, destino, Texto_Opcional(txtdlocal->Text()), quantidade, sitca()}));
        }
    });
    // A refused write leaves the window as it was before OK.
    if (!feito) {
        // The error flag is lowered and the window stays open with its boxes and buttons as they
        // were, so OK can be tried again.
        gHouveErro = false;
        return;
    }

    if (inclusao) {
        gUltCresdu = codigo;
        gResposta = ui::MsgBox(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                               ui::vbYesNo + ui::vbInformation, kVTQ);
        // Must come before cmdfechar_Click, which closes the window only while OK is disabled.
        cmdOk->setEnabled(false);
        cmdCancelar->setEnabled(false);
        cmdfechar->setEnabled(true);
        if (gResposta.toLongLong() == ui::vbNo) {
            cmdfechar_Click();
            // The window has just been unloaded, so the clearing below must not run on it.
            return;
        }
        // Prepares for another item: quick search, first row selected, no destination option. OK
        // stays disabled until the next waste is picked.
        txtRes->setText(QString());
        if (lstRes->ListCount() > 0) lstRes->setListIndex(0);
        desmarcar(optResduDestn[0]);
        desmarcar(optResduDestn[1]);
        OptPesquisa[0]->setValue(true);
        fraPesquisa->setVisible(true);
        Limpar_Campos(this, fraCbclh);
        lstRes->setFocus();
    } else {
        ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbInformation + ui::vbOKOnly, kVTQ);
        // Needed for the same reason as when adding: with OK still enabled, the call below would
        // leave the window open.
        cmdOk->setEnabled(false);
        cmdfechar_Click();
    }
}

void frmResdu::cmdCancelar_Click() {
    // Leaves without storing and goes back to frmResduConsl. Unlike Close, it does not look at the
    // state of OK, so it works with changes pending.
    fecharEMostrar(this, QStringLiteral("frmResduConsl"));
}

void frmResdu::cmdfechar_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    // OK being enabled means an item or a change is pending, and then nothing closes. Otherwise
    // this window is unloaded first and frmResduConsl shown after it.
    if (!cmdOk->isEnabled()) {
        trap([&] { Unload(); });
        trap([&] { mostrar(QStringLiteral("frmResduConsl")); });
    }
    ui::setMousePointer(ui::vbDefault);
}
