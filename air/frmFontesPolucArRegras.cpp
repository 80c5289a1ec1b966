// The air entry window's saves of processes and control equipment, and the rules of their
// fields as they are typed and left.
#include "air/comum.h"
#include "core/proprios.h"
#include "platform/busywork.h"
#include "air/frmFontesPolucAr.h"
#include "core/caixas.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/referencias.h"
#include "core/situacao.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QApplication>
#include <QHash>
#include <QTimer>
#include <optional>

using namespace air;

namespace {

const QString kIncorreto = QStringLiteral("Preenchimento Incorreto");
// The five inserting saves ask this once the row is stored and keep the answer in gResposta. They
// clear the boxes for a next item whatever the answer is; acting on it is left to whoever reads
// gResposta.
const QString kIncluirMais = QStringLiteral("Incluído com Sucesso. Deseja incluir mais?");

// Does nothing for a control that is disabled, or hidden by itself or by a panel around it.
// Callers therefore enable the panel and show the control before calling this. Visibility is
// judged relative to the window, so a window not yet shown does not count against its controls.
void focar(QWidget* w) {
    if (w->isEnabled() && w->isVisibleTo(w->window())) w->setFocus();
}

// A digits-only field as a whole number; nothing when it holds anything else.
std::optional<qint64> inteiro(const QString& texto) {
    bool ok = false;
    // The whole text must convert: "12" gives 12 and "-3" gives -3, while an empty text, "12,5" or
    // a number beyond 64 bits gives nothing. A blank box is therefore refused by callers, not read
    // as 0.
    const qint64 v = rt::Trim(texto).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A field with a decimal comma as the number to store (Null when empty); nothing when it is
// no number.
std::optional<Value> decimal(const QString& texto) {
    try {
        // The conversion throws on a text that is no number, and the catch turns that into
        // nothing. The two levels differ: an empty optional means "not a number", while a Null
        // value inside it means "left empty". Callers that use value_or(Null) merge the two, so
        // they must have had the text accepted first.
        return Valor_SQL_Numero(Value(rt::Trim(texto)));
    } catch (...) {
        return std::nullopt;
    }
}

bool vazio(const ui::TextBox* t) {
    return t->Text().isEmpty();
}

// The declared box of a control of the window, by its name; looked up once.
const caixas::Caixa& caixaDe(const ui::TextBox* t) {
    // Built on the first call and kept as pointers into the list Caixas_Ar returns, so that list
    // must stay in place for the life of the program. Boxes declared without a control name are
    // left out; textoDeclarado finds the text of those.
    static const QHash<QString, const caixas::Caixa*> porControle = [] {
        QHash<QString, const caixas::Caixa*> m;
        for (const caixas::Caixa& c : caixas::Caixas_Ar())
            if (*c.controle) m.insert(QString::fromLatin1(c.controle), &c);
        return m;
    }();
    // The window's object name is the key and must match the declared control name exactly. Only
    // boxes that have a declaration may be passed here: an unknown name gives a null pointer, and
    // the function returns a reference.
    const caixas::Caixa* c = porControle.value(t->objectName());
    Q_ASSERT(c);
    return *c;
}

// Runs an alteration of the memorial's rows (Gravar_Memorial) and says "Alterado com Sucesso" once
// it is stored; a row the file does not hold is refused there. Whether it was stored.
bool gravarAlteracao(const QString& sql, const dao::Params& p, bool ampulheta = true) {
    // The statement runs inside the callback, so it belongs to the memorial's save and not to a
    // step of its own. The values in p must follow the order of the question marks in sql: the new
    // values first, then the key of the WHERE.
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] { Executar_Exigido(sql, p); }, ampulheta);
    if (!gravado) return false; // reported by the central handler
    ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbInformation + ui::vbOKOnly, kVTQ);
    return true;
}

} // namespace

// The focus moves only after the message is closed. The checks run on leaving a box pass a null
// foco, because their false result is what refuses the move; the saves pass the box to be
// corrected.
void frmFontesPolucAr::recusar(const QString& mensagem, QWidget* foco) {
    ui::MsgBox(mensagem, ui::vbCritical + ui::vbOKOnly, kVTQ);
    if (foco) focar(foco);
}

std::optional<QString> frmFontesPolucAr::mensagemDaCaixa(const ui::TextBox* t) const {
    // The row as the window shows it: its stack and its process.
    const caixas::Campo linha = [this](const char* coluna) -> Value {
        // Only these two columns are known to a rule checked from a single box; for another column
        // it gets Null, as it does for a blank box. The names are compared with their case here,
        // unlike in primeiraRecusa, which judges the whole row.
        const ui::TextBox* caixa = qstrcmp(coluna, "NCHAMNIDENT") == 0 ? txtnChamnIdent
                                   : qstrcmp(coluna, "NPROCS") == 0    ? txtnprocs
                                                                       : nullptr;
        if (!caixa || rt::Trim(caixa->Text()).isEmpty()) return Value::null();
        return Value(numero(caixa->Text()));
    };
    const caixas::Caixa& c = caixaDe(t);
    // A box may carry a condition on the row for its rule to apply. When the condition is not met,
    // the text is accepted without being looked at.
    if (c.aplica && !c.aplica(linha)) return std::nullopt;
    return caixas::Conferir(c, t->Text(), linha);
}

bool frmFontesPolucAr::caixaAoSair(const ui::TextBox* t, bool vazioAoSair) {
    // With vazioAoSair a blank box may be left, and the save is what asks for it. During the
    // recheck made by segurarFoco that permission is withdrawn, or a box refused by the save for
    // being blank would pass at once and not be held.
    if (vazioAoSair && !conferindoAoSalvar_ && Texto_Em_Branco(t->Text())) return true;
    const auto m = mensagemDaCaixa(t);
    // The message is left out while segurarFoco rechecks, since the save has just shown it. The
    // result is the same either way: only a box without a refusal returns true.
    if (m && !recusaDita_) recusar(*m, nullptr);
    return !m;
}

void frmFontesPolucAr::segurarFoco(ui::TextBox* t) {
    // The box's own check, run again by the focus guard, refuses as the save did, without saying
    // it twice: the guard puts the focus back in the box without events (no LostFocus of the box
    // left leads it elsewhere) and holds it there, as after a refused move.
    conferindoAoSalvar_ = true;
    // Both flags are read by caixaAoSair, so they must be set before the recheck and cleared right
    // after it. Left set, they would silence later refusals and stop blank boxes from being left.
    recusaDita_ = true;
    const bool passou = ui::recheckFields({t});
    conferindoAoSalvar_ = false;
    recusaDita_ = false;
    // A box's own check can accept what the save refused. A blank equipment sequence is an
    // example: txtnSeqncECP_Validate returns true for it before reaching caixaAoSair. The guard
    // then has nothing to hold, and the focus is placed here by hand.
    if (passou) focar(t);
}

std::optional<dao::Params> frmFontesPolucAr::lerInteiros(std::initializer_list<ui::TextBox*> campos,
                                                         bool focarCampo) {
    // The values come out in the order of the boxes given, so that order must match the question
    // marks of the statement they are appended to. The first box that is blank or not a whole
    // number is refused, and nothing is returned, not even the values already read.
    dao::Params valores;
    for (ui::TextBox* t : campos) {
        const auto v = inteiro(t->Text());
        if (!v) {
            recusar(kIncorreto, focarCampo ? t : nullptr);
            return std::nullopt;
        }
        valores << Value(*v);
    }
    return valores;
}

void frmFontesPolucAr::filtroDecimal(ui::TextBox* caixa, int& KeyAscii) {
    // The point is turned into a comma before separators are counted, so both keys obey the same
    // limit. With "1,5" in the box, a typed "." becomes ",", one separator is already there, and
    // the key is dropped by setting it to 0.
    if (KeyAscii == '.') KeyAscii = ',';
    if (KeyAscii == ',' && Contar_Separadores(Value(caixa->Text())) == 1) {
        KeyAscii = 0;
        return;
    }
    So_Numeros_Virgula(KeyAscii);
}

void frmFontesPolucAr::rastrearProcesso() {
    // The texts are joined into one string and compared with the one kept as saved, so
    // mProcessoSalvo must be built from the same boxes in the same order. The comparison only
    // enables the button: typing the old value back does not disable it again.
    mProcessoAtual = txtqCapcdFonte->Text() + txtqFonte->Text() + txtqMatriPrima->Text() +
                     txtcUniddCapcdFonte->Text() + txtcUniddMatrl->Text() + txtqTeorS->Text() +
                     txtqPerdoFuncmHora->Text() + txtqPerdoFuncmDia->Text();
    if (mProcessoAtual != mProcessoSalvo) habilitarOk(true);
}

void frmFontesPolucAr::rastrearECP() {
    // Changes are tracked only while an item of equipment is altered; in the other modes this
    // returns without touching the button. The code and the sequence are not in the text compared,
    // since Alterar_ProcsECP uses them as the key of the row.
    if (gModo != kAlterarECP) return;
    mProcsECPAtual = txtqECP->Text() + txtsRecptECP->Text();
    if (mProcsECPAtual != mProcsECPSalvo) habilitarOk(true);
}

void frmFontesPolucAr::selecionarUnidade(ui::ListBox* lista, const QString& codigo) {
    if (rt::Trim(codigo).isEmpty()) return;
    // The list is searched by description, so the code is first turned into the dictionary's text.
    // The match is exact, and the first equal row wins. When none is equal, the selection stays as
    // the caller left it, which is why callers may set a default row beforehand.
    gSql = QStringLiteral("SELECT DUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {Value(numero(codigo))}, dao::dbOpenSnapshot);
    if (rs.EOF_()) return; // a unit the dictionary lacks (an imported memorial's) selects none
    const QString descricao = rs.Fields(0).toString();
    for (int i = 0; i < lista->ListCount(); ++i) {
        if (lista->List(i) == descricao) {
            lista->setListIndex(i);
            return;
        }
    }
}

// ---------------------------------------------------------------- process field rules

void frmFontesPolucAr::txtqCapcdFonte_Change() {}

bool frmFontesPolucAr::txtqCapcdFonte_Validate() {
    if (!caixaAoSair(txtqCapcdFonte)) return false;
    // A capacity the user leaves empty (or 0) drops its unit; done with the value the box keeps, not
    // on each key (a "0" begins "0,5"). One shown as stored keeps its row as it is.
    const bool mudou = txtqCapcdFonte->isModified() || txtqCapcdFonte->Text() != mCapacidadeCarregada;
    // Empty, "0" and "0,00" all count as no capacity and clear the unit, while "0,5" keeps it. A
    // stored 0 that was only shown has mudou false, so passing through the box does not remove the
    // unit stored with it.
    if (mudou && Numero_Decimal(txtqCapcdFonte->Text()).value_or(0) == 0) {
        txtcSiglaCapcdFonte->setText(QString());
        txtcUniddCapcdFonte->setText(QString());
    }
    return true;
}

void frmFontesPolucAr::txtqCapcdFonte_LostFocus() {
    Trap trap;
    trap([&] {
        // The two modes differ on an empty capacity. An inclusion stops here and opens no unit
        // search, while an alteration goes on, hiding the process and source searches first.
        // declaracoesAceitas also calls this method to open the unit search when the save finds
        // the unit refused.
        if (gModo == kAlterarProcesso) {
            rastrearProcesso();
            fraProces1->setVisible(true);
            lstdProces->setVisible(false);
            lblProcs->setVisible(false);
            lblFonte->setVisible(false);
        } else if (txtqCapcdFonte->Text().isEmpty()) {
            return;
        } else {
            txtdUniddFonte->setText(QString());
        }
        lblMsgGeral->setCaption(kDicaRapida);
        ui::setTwipsLeft(lblMsgGeral, 4200);
        lblMsgGeral->setVisible(true);
        lblUniFonte->setVisible(true);
        lstdUniddFonte->setVisible(true);
        txtdUniddFonte->setVisible(true);
        // The first row is selected before the stored unit is looked for. In an alteration
        // selecionarUnidade then moves the selection; if the unit is blank or missing from the
        // dictionary, the first row remains.
        if (lstdUniddFonte->ListCount() > 0) lstdUniddFonte->setListIndex(0);
        if (gModo == kAlterarProcesso) selecionarUnidade(lstdUniddFonte, txtcUniddCapcdFonte->Text());
        focar(txtdUniddFonte);
    });
}

bool frmFontesPolucAr::txtqFonte_Validate() {
    return caixaAoSair(txtqFonte, /*vazioAoSair=*/true);
}

void frmFontesPolucAr::txtqFonte_LostFocus() {
    Trap trap;
    trap([&] {
        // An alteration skips the material search and goes straight to the quantity, because
        // Alterar_Processo does not write the material's code. The quantity's panel is enabled
        // first, as focar would pass over a box inside a disabled one.
        if (gModo == kAlterarProcesso) {
            rastrearProcesso();
            picqMatriPrima->setEnabled(true);
            focar(txtqMatriPrima);
            return;
        }
        lblMsgGeral->setCaption(kDicaRapida);
        ui::setTwipsLeft(lblMsgGeral, 6120);
        lblMsgGeral->setVisible(true);
        txtdMatrlConsl->setVisible(true);
        lblMatrl->setVisible(true);
        lstdMatrl->setVisible(true);
        txtdMatrlConsl->setText(QString());
        if (lstdMatrl->ListCount() > 0) lstdMatrl->setListIndex(0);
        if (gModo == kIncluirProcesso) focar(txtdMatrlConsl);
    });
}

bool frmFontesPolucAr::txtqMatriPrima_Validate() {
    return caixaAoSair(txtqMatriPrima, /*vazioAoSair=*/true);
}

void frmFontesPolucAr::txtqMatriPrima_LostFocus() {
    // A blank quantity opens no unit search, so the focus continues where the user was sending it.
    // The check on leaving lets the blank through, and the save judges it.
    if (rt::Trim(txtqMatriPrima->Text()).isEmpty()) return;
    Trap trap;
    trap([&] {
        txtdUniddMatrl->setText(QString());
        lblMsgGeral->setCaption(QStringLiteral("( Selecione com duplo clique )"));
        ui::setTwipsLeft(lblMsgGeral, 8400);
        lblMsgGeral->setVisible(true);
        txtdUniddMatrl->setVisible(true);
        lblUniddMatrl->setVisible(true);
        lstdUniddMatrl->setVisible(true);
        if (gModo == kAlterarProcesso) {
            selecionarUnidade(lstdUniddMatrl, txtcUniddMatrl->Text());
            rastrearProcesso();
        }
        focar(txtdUniddMatrl);
    });
}

// The period of operation: empty is left to the save.
bool frmFontesPolucAr::txtqPerdoFuncmHora_Validate() {
    return caixaAoSair(txtqPerdoFuncmHora, /*vazioAoSair=*/true);
}

void frmFontesPolucAr::txtqPerdoFuncmHora_LostFocus() {
    if (rt::Trim(txtqPerdoFuncmHora->Text()).isEmpty()) return;
    Trap trap;
    trap([&] { rastrearProcesso(); });
}

bool frmFontesPolucAr::txtqPerdoFuncmDia_Validate() {
    return caixaAoSair(txtqPerdoFuncmDia, /*vazioAoSair=*/true);
}

void frmFontesPolucAr::txtqPerdoFuncmDia_LostFocus() {
    if (rt::Trim(txtqPerdoFuncmDia->Text()).isEmpty()) return;
    Trap trap;
    trap([&] { rastrearProcesso(); });
}

bool frmFontesPolucAr::txtqTeorS_Validate() {
    // Called without the permission for blanks, so a blank sulphur content goes to the declared
    // rule like any other text. The same holds for the capacity, the equipment quantity and the
    // stack's measures.
    return caixaAoSair(txtqTeorS);
}

void frmFontesPolucAr::txtqTeorS_LostFocus() {
    Trap trap;
    trap([&] { rastrearProcesso(); });
}

// A keyword becomes an own process's description: a text the transfer file cannot carry is
// refused where it is typed. A quick search's letters only pick from the dictionary.
bool frmFontesPolucAr::txtdProces_Validate() {
    if (OptPesquisa[0]->Value() || Texto_Em_Branco(txtdProces->Text())) return true;
    // The text typed in the search is judged by the rule of another box, txtdprocs, because that
    // is the one whose text Incluir_Processo stores as the description. The two control names are
    // nearly alike and must not be swapped.
    const auto m = caixas::Conferir(caixaDe(txtdprocs), txtdProces->Text());
    if (m) recusar(*m, nullptr);
    return !m;
}

void frmFontesPolucAr::txtnprocsident_LostFocus() {
    if (rt::Trim(txtnprocsident->Text()).isEmpty()) return;
    fraProces->setEnabled(false);
    focar(txtdFonteConsl);
}

// ---------------------------------------------------------------- equipment field rules

void frmFontesPolucAr::txtnECP_LostFocus() {
    // Leaving the equipment code runs two lookups in order: the code must be in the dictionary,
    // and the process must not have it yet. Only then is the sequence box enabled and given the
    // focus. In an alteration the code is part of the row's key and is not checked.
    const QString t = txtnECP->Text();
    if (t.isEmpty() || gModo == kAlterarECP) return;
    Trap trap;
    trap([&] {
        // A text that is no whole number leaves existe false and gets the same refusal as an
        // unknown code. Past that refusal codigo therefore holds a value, and the query further
        // down may read it.
        const std::optional<qint64> codigo = inteiro(t);
        bool existe = false;
        if (codigo) {
            gSql = QStringLiteral("SELECT NECP, DECP FROM DICNRECP WHERE NECP = ?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql, {Value(*codigo)}, dao::dbOpenSnapshot);
            if (!rs.EOF_()) {
                existe = true;
                txtdECP->setText(rs.Fields(QStringLiteral("DECP")).toString());
            }
        }
        if (!existe) {
            recusar(QStringLiteral("Preenchimento Incorreto do ECP"), txtnECP);
            return;
        }
        gSql = QStringLiteral(
            "SELECT * FROM ARECP WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NPROCS = ? "
            "AND NPROCSIDENT = ? AND CFONTE = ? AND NECP = ?");
        dao::Params p = chaveMemorial();
        p << Value(numero(txtnprocs->Text())) << Value(numero(txtnprocsident->Text()))
          << Value(numero(txtcFonte->Text())) << Value(*codigo);
        if (!gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot).EOF_()) {
            ui::MsgBox(QStringLiteral("ECP já cadastrado"), ui::vbCritical + ui::vbOKOnly, kVTQ);
            txtnECP->setText(QString());
            focar(txtnECP);
            return;
        }
        txtnSeqncECP->setEnabled(true);
        focar(txtnSeqncECP);
    });
}

bool frmFontesPolucAr::txtnSeqncECP_Validate() {
    const QString t = rt::Trim(txtnSeqncECP->Text());
    // The order of the tests matters: a blank or an alteration passes at once, then the declared
    // rule judges the text, and only a text it accepts is converted for the query.
    if (t.isEmpty() || gModo == kAlterarECP) return true;
    if (!caixaAoSair(txtnSeqncECP)) return false;
    // Starts as true so that only a row actually found counts as a duplicate. If the query fails
    // inside the trap, the user is not told that the sequence is taken.
    bool livre = true;
    Trap trap;
    trap([&] {
        gSql = QStringLiteral(
            "SELECT * FROM ARECP WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NPROCS = ? "
            "AND NPROCSIDENT = ? AND CFONTE = ? AND NSEQNCECP = ?");
        dao::Params p = chaveMemorial();
        p << Value(numero(txtnprocs->Text())) << Value(numero(txtnprocsident->Text()))
          << Value(numero(txtcFonte->Text())) << Value(numero(t));
        // The query goes by sequence and process, without the equipment code. One process thus
        // cannot use a sequence twice even for different equipment: with sequence 1 on one item, a
        // second item needs another number.
        livre = gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot).EOF_();
    });
    if (!livre) recusar(QStringLiteral("Sequência do ECP já cadastrada"), nullptr);
    return livre;
}

void frmFontesPolucAr::txtnSeqncECP_LostFocus() {
    if (rt::Trim(txtnSeqncECP->Text()).isEmpty() || gModo == kAlterarECP) return;
    focar(txtqECP);
}

bool frmFontesPolucAr::txtqECP_Validate() {
    return caixaAoSair(txtqECP);
}

void frmFontesPolucAr::txtqECP_LostFocus() {
    rastrearECP();
}

void frmFontesPolucAr::txtsRecptECP_Change() {
    const QString t = txtsRecptECP->Text();
    if (t.isEmpty() || avisandoRepeticao_) return;
    // Setting the text below raises Change again, and that inner call returns at once because of
    // this flag. Typing "n" gives one nested call and one check, made on "N", since
    // mensagemDaCaixa reads the box again. An emptied box is not judged here.
    avisandoRepeticao_ = true;
    // Upper-casing changes the text again; the rule runs once for what was typed.
    if (t != t.toUpper()) txtsRecptECP->setText(t.toUpper());
    avisandoRepeticao_ = false;
    if (const auto m = mensagemDaCaixa(txtsRecptECP)) recusar(*m, txtsRecptECP);
}

void frmFontesPolucAr::txtsRecptECP_LostFocus() {
    // The change must be tracked before the button is tested: in an alteration this call may be
    // what enables it. Tested first, the button could still be disabled and the focus would not
    // reach it.
    rastrearECP();
    if (cmdOk->isEnabled()) focar(cmdOk);
}

// ---------------------------------------------------------------- process storage

void frmFontesPolucAr::prepararProximoProcesso() {
    // The stack number is not among the boxes cleared, so the next process is included in the same
    // stack. The callers must take what they need from the process, identifier and source boxes
    // before this runs.
    for (ui::TextBox* t :
         {txtnprocs, txtnprocsident, txtcFonte, txtqCapcdFonte, txtcSiglaCapcdFonte, txtcUniddCapcdFonte,
          txtqFonte, txtcMatrl,
          txtqMatriPrima, txtcSiglaMatrl, txtqTeorS, txtqPerdoFuncmHora, txtqPerdoFuncmDia, txtdprocs,
          txtdFonte, txtdMatrl, txtdProces})
        t->setText(QString());
    txtdProces->setVisible(true);
    lblMsgGeral->setCaption(kDicaRapida);
    ui::setTwipsLeft(lblMsgGeral, 45);
    lblMsgGeral->setVisible(true);
    lstdProces->setVisible(true);
    if (lstdProces->ListCount() > 0) {
        if (lstdProces->ListIndex() == 0) lstdProces_Click();
        lstdProces->setListIndex(0);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtdFonteConsl, lstdFonte, txtdUniddFonte, txtdMatrlConsl, txtdUniddMatrl, lstdMatrl,
             lstdUniddMatrl, lstdUniddFonte, lblFonte, lblUniFonte, lblMatrl, lblUniddMatrl})
        w->setVisible(false);
    // The button goes off until a new entry enables it again. The focus comes last, after the
    // search box has been made visible, because focar ignores a hidden control.
    habilitarOk(false);
    focar(txtdProces);
}

frmFontesPolucAr::MedidasProcesso frmFontesPolucAr::medidasProcesso(bool comUnidade) const {
    // A text that is no number would become Null without notice here. That is acceptable only
    // because both callers run declaracoesAceitas first and stop when it refuses.
    const auto valor = [](const ui::TextBox* t) { return decimal(t->Text()).value_or(Value::null()); };
    // The values fill the structure by position, so their order must follow the order in which its
    // fields are declared. Without a unit the field is stored as Null.
    MedidasProcesso m{comUnidade ? Value(numero(txtcUniddCapcdFonte->Text())) : Value::null(),
                      valor(txtqCapcdFonte), valor(txtqMatriPrima), valor(txtqTeorS)};
    // The sulphur column takes 0 for a blank box, while the capacity and the quantity stay Null
    // when blank.
    if (m.enxofre.isNull()) m.enxofre = Value(0);
    return m;
}

namespace {
// Whole numbers the declarations took (or the row's key), as stored.
dao::Params inteiros(std::initializer_list<const ui::TextBox*> caixas) {
    dao::Params p;
    // Unlike lerInteiros, this refuses nothing, so it may be used only after declaracoesAceitas.
    // The result is read by position below: adding or moving a box in a caller's list shifts the
    // indexes used to build the statement.
    for (const ui::TextBox* t : caixas)
        p << Value(numero(t->Text()));
    return p;
}
} // namespace

void frmFontesPolucAr::Incluir_Processo() {
    // Emptied first so that a refusal or a failed save does not leave the answer to an earlier
    // "include more?" question for a caller to read.
    gResposta = QString();
    // The process row by its declarations (core/caixas_ar.cpp), in the order of its boxes: the
    // codes picked, the capacity and its unit, the quantities, the material's unit, the sulphur
    // content, the period and an own process's description.
    if (!declaracoesAceitas(QStringLiteral("AR"))) return;
    // A zero sulphur content is stored as an empty one is, and shown empty.
    if (Numero_Decimal(txtqTeorS->Text()) == 0.0) txtqTeorS->setText(QString());
    // Only a process from the range of own ones keeps a typed description. For the others an empty
    // text is passed, even if the box shows the dictionary's description.
    const bool proprio = proprios::kProcessos.contem(rt::Val(txtnprocs->Text()));

    const dao::Params n = inteiros({txtnprocs, txtnprocsident, txtcFonte, txtqFonte, txtqPerdoFuncmHora,
                                    txtqPerdoFuncmDia, txtcMatrl, txtcUniddMatrl, txtnChamnIdent});
    const MedidasProcesso m = medidasProcesso(!vazio(txtcUniddCapcdFonte));

    dao::Params p = chaveMemorial();
    // Three key values come from chaveMemorial and fourteen are added here, for the seventeen
    // columns of the INSERT. The order is the column order, not the order of n: n[3] to n[5] are
    // the source quantity and the two periods, n[6] the material, n[7] its unit and n[8] the
    // stack.
    p << n[0] << n[1] << n[2] << m.capacidade << m.unidade << n[3] << n[4] << n[5] << n[6] << m.quantidade
      << n[7] << m.enxofre << n[8] << Texto_Opcional(proprio ? txtdprocs->Text() : QString());
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        Executar(
            QStringLiteral("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, "
                           "CUNIDDMEDDA, QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, "
                           "QTEORS, NCHAMNIDENT, DPROCS) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            p);
    });
    if (!gravado) return; // reported by the central handler; the entry stays as it was
    // The key is remembered before prepararProximoProcesso, which empties the three boxes it is
    // made from. It is set only after the row is stored.
    gUltNprocs = chaveProcesso(txtnprocs->Text(), txtnprocsident->Text(), txtcFonte->Text());
    gResposta = ui::MsgBox(kIncluirMais, ui::vbYesNo + ui::vbInformation, kVTQ);
    prepararProximoProcesso();
}

void frmFontesPolucAr::Alterar_Processo() {
    // Reset at the start and set to 1 only when the update was stored, so each early return
    // reports "not altered".
    mProcessoAlterado = 0;
    // The row's key as the list handed it over, then the row by its declarations.
    if (vazio(txtnprocsident)) {
        // The panel is enabled before the refusal, because recusar sends the focus to a box in it
        // and focar skips disabled controls.
        fraProces->setEnabled(true);
        return recusar(QStringLiteral("Preenchimento Obrigatório do Identificador do Processo"),
                       txtnprocsident);
    }
    if (!declaracoesAceitas(QStringLiteral("AR"))) return;
    // A typed zero becomes an empty box before the comparison further down. If the content was
    // shown empty and the user types "0", the texts are equal again and the stored value is left
    // alone.
    if (Numero_Decimal(txtqTeorS->Text()) == 0.0) txtqTeorS->setText(QString());

    const dao::Params n = inteiros({txtqFonte, txtqPerdoFuncmHora, txtqPerdoFuncmDia, txtcUniddMatrl, txtnprocs,
                                    txtnprocsident, txtcFonte, txtnChamnIdent});
    const MedidasProcesso m = medidasProcesso(!rt::Trim(txtcUniddCapcdFonte->Text()).isEmpty());

    dao::Params p{m.capacidade, m.unidade, n[0], n[1], n[2], m.quantidade, n[3]};
    // The sulphur content as it was shown is kept as stored: an empty box shows none and 0 alike.
    const bool teorMudou = txtqTeorS->Text() != mTeorSCarregado;
    // The extra value goes in only together with the extra ", QTEORS = ?" of the statement; both
    // depend on teorMudou and must stay in step. When "0,5" was shown and the user types "0", the
    // box is emptied, the texts differ, and 0 is stored.
    if (teorMudou) p << m.enxofre;
    // The seven key values follow the new ones: three of the memorial, then process, identifier,
    // source and stack. The stack is part of the search, so a process is altered only under the
    // stack it was opened with.
    p << chaveMemorial() << n[4] << n[5] << n[6] << n[7];
    if (gravarAlteracao(
            QStringLiteral("UPDATE AR SET QCAPCD = ?, CUNIDDMEDDA = ?, QFONTE = ?, QHORADIA = ?, QDIAANO = ?, "
                           "QMATRIPRIMA = ?, CUNIDDMEDDA1 = ?%1 WHERE NMUNCP = ? AND NSEQNC = ? AND "
                           "AINFRM = ? AND NPROCS = ? AND NPROCSIDENT = ? AND CFONTE = ? AND NCHAMNIDENT = ?")
                .arg(teorMudou ? QStringLiteral(", QTEORS = ?") : QString()),
            p, /*ampulheta=*/false))
        mProcessoAlterado = 1;
}

// ---------------------------------------------------------------- equipment storage

void frmFontesPolucAr::prepararProximoECP() {
    // The process, identifier and source boxes are kept, so the next equipment goes to the same
    // process. Only the equipment's own boxes and its search are emptied.
    for (ui::TextBox* t : {txtnECP, txtnSeqncECP, txtqECP, txtsRecptECP, txtdECP, txtdECPConsl})
        t->setText(QString());
    fraECP1->setVisible(true);
    if (lstdECP->ListCount() > 0) lstdECP->setListIndex(0);
    habilitarOk(false);
    focar(txtdECPConsl);
}

void frmFontesPolucAr::Incluir_ProcsECP() {
    if (gModo != kIncluirECP) return;
    // The equipment row by its declarations, in the order of its boxes; then its sequence not one
    // the process has, as the sequence's check when left says.
    if (!declaracoesAceitas(QStringLiteral("ARECP")) || !ui::recheckFields({txtnSeqncECP})) return;
    dao::Params p = chaveMemorial();
    for (ui::TextBox* t : {txtnprocs, txtnprocsident, txtcFonte, txtnECP, txtnSeqncECP, txtqECP})
        p << Value(numero(t->Text()));
    // Completes the ten values of the INSERT: three of the memorial, six whole numbers in the
    // order of the boxes listed above, and the text of the last column.
    p << Texto_Opcional(txtsRecptECP->Text());
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        Executar(
            QStringLiteral("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, "
                           "NSEQNCECP, QECP, SREPTCECP) VALUES (?,?,?,?,?,?,?,?,?,?)"),
            p);
    });
    if (!gravado) return;
    // Taken from the box before prepararProximoECP clears it, and only after the row has been
    // stored.
    gUltNecp = QString::number(numero(txtnECP->Text()));
    gResposta = ui::MsgBox(kIncluirMais, ui::vbYesNo + ui::vbInformation, kVTQ);
    prepararProximoECP();
}

void frmFontesPolucAr::Alterar_ProcsECP() {
    // Cleared before the declarations are checked, so a refusal cannot leave the result of an
    // earlier alteration standing. The other alterations that use this flag begin the same way.
    alteracaoGravada_ = false;
    if (!declaracoesAceitas(QStringLiteral("ARECP"))) return;
    // The UPDATE names its new values before its key, so the quantity and the receptor text come
    // first here, the reverse of the INSERT's order.
    dao::Params p{Value(numero(txtqECP->Text())), Texto_Opcional(txtsRecptECP->Text())};
    p << chaveMemorial();
    for (ui::TextBox* t : {txtnprocs, txtnprocsident, txtcFonte, txtnECP, txtnSeqncECP})
        p << Value(numero(t->Text()));
    alteracaoGravada_ = gravarAlteracao(
        QStringLiteral("UPDATE ARECP SET QECP = ?, SREPTCECP = ? WHERE NMUNCP = ? AND NSEQNC = ? "
                       "AND AINFRM = ? AND NPROCS = ? AND NPROCSIDENT = ? AND CFONTE = ? AND "
                       "NECP = ? AND NSEQNCECP = ?"),
        p);
}

// ---------------------------------------------------------------- pollutant picks

void frmFontesPolucAr::lstdPolnt_DblClick() {
    if (lstdPolnt->ListIndex() < 0) return;
    Trap trap;
    trap([&] {
        // The list carries each pollutant's code beside its text; the code is what the queries use
        // and what is written to the box. A double click with no row selected has already
        // returned.
        const qint64 codigo = lstdPolnt->ItemData(lstdPolnt->ListIndex());
        const bool chamine = gModo == QLatin1String("Incluir_Poluente");
        // A pollutant the stack or the process already has is refused.
        if (chamine || gModo == QLatin1String("Incluir_ProcsPolnt")) {
            dao::Params p = chaveMemorial();
            if (chamine) {
                gSql = QStringLiteral(
                    "SELECT * FROM ARCHAMNPOLNT WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND "
                    "NCHAMNIDENT = ? AND NPOLNT = ?");
                p << Value(numero(txtnChamnIdent->Text())) << Value(codigo);
            } else {
                gSql =
                    QStringLiteral("SELECT * FROM ARPOLNT WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND "
                                   "NPROCS = ? AND NPROCSIDENT = ? AND CFONTE = ? AND NPOLNT = ?");
                p << Value(numero(txtnprocs->Text())) << Value(numero(txtnprocsident->Text()))
                  << Value(numero(txtcFonte->Text())) << Value(codigo);
            }
            // A pollutant already registered empties the search or the picked boxes, returns to
            // the first row and leaves the trap, so neither the emission panel nor the button is
            // enabled by this pick.
            if (!gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot).EOF_()) {
                if (chamine) {
                    ui::MsgBox(QStringLiteral("Poluente já Cadatrado"), ui::vbCritical + ui::vbOKOnly, kVTQ);
                    txtdPolntConsl->setText(QString());
                    lstdPolnt->setListIndex(0);
                } else {
                    ui::MsgBox(QStringLiteral("Poluente já Cadastrado"), ui::vbCritical + ui::vbOKOnly, kVTQ);
                    txtcPolnt->setText(QString());
                    txtnSiglaPolnt->setText(QString());
                    lstdPolnt->setListIndex(0);
                    focar(txtdPolntConsl);
                }
                return;
            }
        }
        gSql = QStringLiteral("SELECT CSIGLAPOLNT FROM DICNRPOLNT WHERE NPOLNT = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {Value(codigo)}, dao::dbOpenSnapshot);
        // A code the dictionary lacks and a symbol stored as Null are treated alike: the pollutant
        // is still picked, but the symbol box is left as it was.
        const Value sigla = rs.EOF_() ? Value::null() : rs.Fields(0);
        if (chamine) {
            txtnpolnt->setText(QString::number(codigo));
            txtdPolnt->setText(lstdPolnt->Text());
            if (!sigla.isNull()) txtcSiglaPolnt->setText(sigla.toString());
            // The emission's panel must be enabled before the focus is sent to the box in it, or
            // focar would do nothing.
            picPolnt->setEnabled(true);
            focar(txtqEmiss);
        } else {
            txtcPolnt->setText(QString::number(codigo));
            if (!sigla.isNull()) txtnSiglaPolnt->setText(sigla.toString());
            picEmissPotnc->setEnabled(true);
            focar(txtqEmissPotnc);
        }
        habilitarOk(true);
    });
}

void frmFontesPolucAr::lstdUniddMedda_DblClick() {
    if (lstdUniddMedda->ListIndex() < 0) return;
    Trap trap;
    trap([&] {
        gSql =
            QStringLiteral("SELECT CSIGLAUNIDDMEDDA, CUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
        dao::Recordset rs = gBanco->OpenRecordset(
            gSql, {Value(lstdUniddMedda->ItemData(lstdUniddMedda->ListIndex()))}, dao::dbOpenSnapshot);
        // Unlike a pollutant, a unit without a symbol is not picked at all: the method leaves
        // before writing either the code or the symbol, and the previous unit stays.
        if (rs.EOF_() || rs.Fields(0).isNull()) return;
        const QString codigo = rs.Fields(1).toString(), sigla = rs.Fields(0).toString();
        // The stack's pollutant and the process's pollutant have separate unit boxes, and the mode
        // decides which pair is filled. A mode other than these two writes to the process's pair.
        if (gModo == QLatin1String("Incluir_Poluente") || gModo == QLatin1String("Alterar_Poluente")) {
            txtcUnidd->setText(codigo);
            txtcSiglaUnidd->setText(sigla);
        } else {
            txtcUniddPotnc->setText(codigo);
            txtcSiglaPotnc->setText(sigla);
        }
        if (gModo == QLatin1String("Alterar_ProcsPolnt")) {
            // The emission and the unit are joined in the same order as in
            // txtqEmissPotnc_Validate. Both places compare with mProcsPolntSalvo, so a change of
            // order must be made in all of them.
            mProcsPolntAtual = txtqEmissPotnc->Text() + txtcUniddPotnc->Text();
            if (mProcsPolntAtual != mProcsPolntSalvo) habilitarOk(true);
        }
    });
}

// ---------------------------------------------------------------- stack rules

void frmFontesPolucAr::rastrearChamine() {
    // All six measures are joined each time, whichever box was left. The fields mChamineAtual and
    // mChamineSalva are shared with txtqEmiss_LostFocus, which puts an emission and its unit in
    // the first, so the meaning of the saved text depends on the mode.
    mChamineAtual = txtqTempr->Text() + txtqvazao->Text() + txtqTeorOxign->Text() + txtqAltra->Text() +
                    txtqArea->Text() + txtqDistnRecpt->Text();
    if (gModo == QLatin1String("Alterar_Chamine") && mChamineAtual != mChamineSalva) habilitarOk(true);
}

// The stack number, typed when a stack is included: by its declared rule, then not one of the
// memorial's stacks. A number its rule takes opens the stack's measures and enables the buttons,
// also when it is taken.
bool frmFontesPolucAr::txtnChamnIdent_Validate() {
    if (!caixaAoSair(txtnChamnIdent, /*vazioAoSair=*/true)) return false;
    const QString t = txtnChamnIdent->Text();
    // The search for a taken number is made only when a stack is included. In the other modes the
    // number is not a new one, and looking it up would find the row being worked on.
    if (Texto_Em_Branco(t) || gModo != QLatin1String("Incluir_Chamine")) return true;
    bool livre = true;
    Trap trap;
    trap([&] {
        fraChamn->setEnabled(true);
        habilitarOk(true);
        livre = chamineLivre();
    });
    if (!livre) recusar(QStringLiteral("Chaminé já Cadastrada"), nullptr);
    return livre;
}

bool frmFontesPolucAr::chamineLivre() const {
    // The search is limited to this memorial's key, so the same number in another memorial does
    // not count. It is used both when the number is left and again by Incluir_Chamine just before
    // saving.
    gSql = QStringLiteral("SELECT NMUNCP FROM ARCHAMN WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND "
                          "NCHAMNIDENT = ?");
    dao::Params p = chaveMemorial();
    p << Value(numero(txtnChamnIdent->Text()));
    return gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot).EOF_();
}

void frmFontesPolucAr::txtnChamnIdent_LostFocus() {
    if (txtnChamnIdent->Text().isEmpty()) return;
    Trap trap;
    trap([&] {
        fraChamn->setEnabled(true);
        habilitarOk(true);
        focar(txtqTempr);
    });
}

// The stack's measures, each by its declared rule; the height, the area and the receptor distance
// of stack 999 (a memorial without stacks) are not judged.
bool frmFontesPolucAr::txtqTempr_Validate() {
    return caixaAoSair(txtqTempr);
}

bool frmFontesPolucAr::txtqvazao_Validate() {
    return caixaAoSair(txtqvazao);
}

bool frmFontesPolucAr::txtqTeorOxign_Validate() {
    return caixaAoSair(txtqTeorOxign);
}

void frmFontesPolucAr::txtqTeorOxign_LostFocus() {
    if (txtqTeorOxign->Text().isEmpty()) return;
    Trap trap;
    trap([&] { rastrearChamine(); });
}

void frmFontesPolucAr::txtqArea_LostFocus() {
    if (txtqArea->Text().isEmpty()) return;
    Trap trap;
    trap([&] { rastrearChamine(); });
}

void frmFontesPolucAr::txtqDistnRecpt_LostFocus() {
    if (txtqDistnRecpt->Text().isEmpty()) return;
    Trap trap;
    trap([&] { rastrearChamine(); });
}

bool frmFontesPolucAr::txtqAltra_Validate() {
    return caixaAoSair(txtqAltra);
}

bool frmFontesPolucAr::txtqArea_Validate() {
    return caixaAoSair(txtqArea);
}

bool frmFontesPolucAr::txtqDistnRecpt_Validate() {
    return caixaAoSair(txtqDistnRecpt);
}

// ---------------------------------------------------------------- emission rules

// The emission's unit search, opened empty with the first unit selected. The focus goes there
// within the move that leaves the emission, so the control the move was heading for is never
// left in its turn: the pollutant search, left with its text, would pick its pollutant again and
// send the focus back to the emission.
void frmFontesPolucAr::abrirUnidadesEmissao() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtdUniddMedda, lblMsgUniddMedda, lstdUniddMedda})
        w->setVisible(true);
    txtdUniddMedda->setText(QString());
    if (lstdUniddMedda->ListCount() > 0) lstdUniddMedda->setListIndex(0);
    focar(txtdUniddMedda);
}

// The emission by its declared rule; an empty one is left to the save.
bool frmFontesPolucAr::txtqEmiss_Validate() {
    return caixaAoSair(txtqEmiss, /*vazioAoSair=*/true);
}

// An emission accepted on leaving: its unit search opens within the move (the focus going to
// "&Fechar" opens none), and the change is tracked.
void frmFontesPolucAr::txtqEmiss_LostFocus() {
    const QString t = txtqEmiss->Text();
    if (t.isEmpty()) return;
    Trap trap;
    trap([&] {
        // The control receiving the focus is known only while the move is in progress, so it must
        // be asked for here and not in a postponed call.
        if (ui::FocusGuard::instance().receivingFocus() != cmdfechar) abrirUnidadesEmissao();
        // The unit is read as it stands before a new one is picked. The text is compared with the
        // saved one only in an alteration, but it is rebuilt in each mode.
        mChamineAtual = t + txtcUnidd->Text();
        if (gModo == QLatin1String("Alterar_Poluente") && mChamineAtual != mChamineSalva) habilitarOk(true);
    });
}

bool frmFontesPolucAr::txtqEmissPotnc_Validate() {
    if (ui::FocusGuard::instance().receivingFocus() == cmdfechar) {
        // The click is handed to ui::Adiar and not called directly, because the focus move that
        // triggered this check is still under way. The check returns true and lets the move
        // finish.
        ui::Adiar(this, [this] { cmdfechar_Click(); });
        return true;
    }
    // This check does not refuse the emission, whatever was typed; its work is to open the unit
    // search on the way out. Incluir_ProcsPolnt and Alterar_ProcsPolnt are what judge the text.
    fraPolnt1->setVisible(true);
    lblMsgPolnt->setVisible(true);
    abrirUnidadesEmissao();
    if (gModo == QLatin1String("Alterar_ProcsPolnt")) {
        lblMsgPolnt->setVisible(false);
        mProcsPolntAtual = txtqEmissPotnc->Text() + txtcUniddPotnc->Text();
        if (mProcsPolntAtual != mProcsPolntSalvo) habilitarOk(true);
    }
    return true;
}

// ---------------------------------------------------------------- stack and pollutant storage

QString frmFontesPolucAr::textoDeclarado(const caixas::Caixa& c) const {
    // A declaration that names a control must match a text box of this window, as the search
    // result is used directly. The remaining cases cover boxes declared without a control, and a
    // column not listed there reads as an empty text.
    if (*c.controle) return findChild<ui::TextBox*>(QLatin1String(c.controle))->Text();
    // The boxes picked from a list: the code the pick wrote; the capacity a unit asks for, in its box.
    if (qstricmp(c.tabela, "AR") == 0) {
        if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0) return txtcUniddCapcdFonte->Text();
        if (qstricmp(c.coluna, "CUNIDDMEDDA1") == 0) return txtcUniddMatrl->Text();
        if (qstricmp(c.coluna, "QCAPCD") == 0) return txtqCapcdFonte->Text();
    }
    if (qstricmp(c.tabela, "ARCHAMNPOLNT") == 0) {
        if (qstricmp(c.coluna, "NPOLNT") == 0) return txtnpolnt->Text();
        if (qstricmp(c.coluna, "CUNIDDMEDDA") == 0) return txtcUnidd->Text();
    }
    return QString();
}

std::optional<caixas::Recusada> frmFontesPolucAr::primeiraRecusa(const QString& tabela) const {
    const QList<const caixas::Caixa*> declaradas = caixas::Da_Tabela(tabela);
    // The row as the window shows it: its declared boxes, its stack and its process.
    const caixas::Campo linha = [this, declaradas](const char* coluna) -> Value {
        QString texto;
        // The stack and the process are read from their own boxes before the declarations are
        // searched, so a rule can refer to them even for a table that does not declare them.
        if (qstricmp(coluna, "NCHAMNIDENT") == 0)
            texto = txtnChamnIdent->Text();
        else if (qstricmp(coluna, "NPROCS") == 0)
            texto = txtnprocs->Text();
        else
            for (const caixas::Caixa* c : declaradas)
                if (qstricmp(c->coluna, coluna) == 0) {
                    texto = textoDeclarado(*c);
                    break;
                }
        // A rule receives a typed value: a blank gives Null, "12,5" gives the number 12.5, and a
        // text such as "N" stays text. The number is tried first, so a text made only of digits
        // reaches the rule as a number.
        if (Texto_Em_Branco(texto)) return Value::null();
        if (const auto n = Numero_Decimal(texto)) return Value(*n);
        return Value(texto);
    };
    // The declared rules come first and the references after them, so a code is looked up in the
    // memorial's other rows only once the whole row satisfies its own rules.
    if (auto r = caixas::Primeira_Recusa(
            declaradas, [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linha))
        return r;
    // A code picked that names a row of another window (an own machine, an own material) which
    // this memorial does not hold (core/referencias), refused in the words the judge gives.
    for (const referencias::Referencia& ref : referencias::Todas()) {
        if (tabela.compare(QLatin1String(ref.tabela), Qt::CaseInsensitive) != 0) continue;
        if (const auto m = referencias::Codigo_Recusado(*gBanco, ref, linha(ref.coluna), gNmuncp, gNseqnc))
            return caixas::Recusada{caixas::Da_Coluna(tabela, QLatin1String(ref.coluna)), *m};
    }
    return std::nullopt;
}

bool frmFontesPolucAr::declaracoesAceitas(const QString& tabela) {
    std::optional<caixas::Recusada> r;
    Trap trap;
    trap([&] { r = primeiraRecusa(tabela); });
    // An error while checking counts as not accepted. Without this test r would still be empty and
    // the save would go on with a row that was never fully judged.
    if (trap.stopped()) return false;
    if (!r) return true;
    // An alteration cannot change a code that identifies the row: its refusal says the way out.
    const bool alterando = gModo.startsWith(QLatin1String("Alterar"));
    ui::MsgBox(alterando ? caixas::Na_Alteracao(*r->caixa, r->mensagem) : r->mensagem,
               r->icone + ui::vbOKOnly, kVTQ);
    // The focus on the box named: a code in the search of its list, opened for it; a measure in
    // its box, its panel enabled.
    const caixas::Caixa& c = *r->caixa;
    // True only for the inclusion of a process. It decides between the search box, from which a
    // code can be picked, and the box that shows the code already stored.
    const bool incluir = gModo == kIncluirProcesso;
    trap([&] {
        // Each return inside this block leaves only the block. Whichever control gets the focus,
        // the method still ends by returning false, and the save stops.
        const auto coluna = [&c](const char* nome) { return qstricmp(c.coluna, nome) == 0; };
        if (qstricmp(c.tabela, "AR") == 0) {
            // The codes picked: the source's and the material's in their searches, opened for them.
            if (coluna("CFONTE")) {
                picqCapcdFonte->setEnabled(true);
                return focar(incluir ? txtdFonteConsl : txtdFonte);
            }
            if (coluna("CMATRIPRIMA")) {
                if (incluir) {
                    txtdMatrlConsl->setVisible(true);
                    lstdMatrl->setVisible(true);
                }
                return focar(incluir ? txtdMatrlConsl : txtdMatrl);
            }
            // The capacity's unit in the strip of units, opened for it.
            if (coluna("CUNIDDMEDDA")) return txtqCapcdFonte_LostFocus();
            if (coluna("CUNIDDMEDDA1")) {
                fraProces->setEnabled(true);
                if (incluir) txtcSiglaMatrl->setLocked(true);
                return focar(incluir ? txtdUniddMatrl : txtcUniddMatrl);
            }
            if (coluna("NPROCS")) return focar(txtnprocs);
            // The capacity a unit asks for, in its box.
            if (coluna("QCAPCD") && !*c.controle) {
                picqCapcdFonte->setEnabled(true);
                return focar(txtqCapcdFonte);
            }
        }
        // The process table has its own cases above, so a unit without a control that gets here is
        // the emission's. A pollutant refused outside its inclusion gets the message but no change
        // of focus.
        if (!*c.controle && coluna("NPOLNT")) {
            // Picked anew only as the pollutant is included.
            if (gModo != QLatin1String("Incluir_Poluente")) return;
            for (QWidget* w : std::initializer_list<QWidget*>{fraPolnt1, lblMsgPolnt, txtdPolntConsl, lstdPolnt})
                w->setVisible(true);
            focar(txtdPolntConsl);
        } else if (!*c.controle && coluna("CUNIDDMEDDA")) {
            fraPolnt1->setVisible(true);
            abrirUnidadesEmissao();
        } else if (auto* caixa = findChild<ui::TextBox*>(QLatin1String(c.controle))) {
            // Its panel, which the picks may have closed, opened again.
            if (auto* painel = qobject_cast<ui::PictureBox*>(caixa->parentWidget())) painel->setEnabled(true);
            // The stack's panel is enabled before segurarFoco, since a box inside a disabled panel
            // could not take the focus.
            if (caixa->parentWidget() == fraChamn) fraChamn->setEnabled(true);
            segurarFoco(caixa);
        }
    });
    return false;
}

namespace {
// A box's number as stored, its declaration having taken it: `seVazio` when blank (Null, or the 0
// of a height or an area), a whole number where the box takes no decimals.
Value medida(const QString& texto, bool inteira, const Value& seVazio = Value::null()) {
    // With seVazio 0, a blank height is stored as 0; without it, a blank temperature is stored as
    // Null. A filled box follows its kind: "120" as a whole number gives 120, and "12,5" as a
    // decimal gives 12.5.
    if (Texto_Em_Branco(texto)) return seVazio;
    if (inteira) return Value(numero(texto));
    return decimal(texto).value_or(Value::null());
}
} // namespace

dao::Params frmFontesPolucAr::medidasChamine() const {
    // The order is that of the six columns in both the INSERT and the UPDATE of the stack, so one
    // list serves both. Height and area take 0 when blank; the other four take Null.
    return {medida(txtqTempr->Text(), true),           medida(txtqvazao->Text(), true),
            medida(txtqTeorOxign->Text(), false),      medida(txtqAltra->Text(), true, 0),
            medida(txtqArea->Text(), false, 0),        medida(txtqDistnRecpt->Text(), false)};
}

void frmFontesPolucAr::Incluir_Chamine() {
    if (!declaracoesAceitas(QStringLiteral("ARCHAMN"))) return;
    // Repeated at the save although leaving the box checks it too: the row must not be inserted on
    // the strength of an earlier answer. It comes after the declarations, so the number has
    // already been accepted as one.
    if (!chamineLivre()) return recusar(QStringLiteral("Chaminé já Cadastrada"), txtnChamnIdent);
    // Kept in a variable because the box is emptied after the save, while the number is used for
    // both the row and gUltNchamnident.
    const qint64 numeroChamine = numero(txtnChamnIdent->Text());
    dao::Params p = chaveMemorial();
    p << Value(numeroChamine) << medidasChamine();
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        Executar(QStringLiteral(
                     "INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, QTEOROXIGN, "
                     "QALTRA, QAREA, QDISTNRECPT) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                 p);
    });
    if (!gravado) return;
    gUltNchamnident = QString::number(numeroChamine);
    gResposta = ui::MsgBox(kIncluirMais, ui::vbYesNo + ui::vbInformation, kVTQ);
    habilitarOk(false);
    // The measures stay closed until the next stack number is accepted: txtnChamnIdent_Validate
    // enables the panel and the buttons again.
    fraChamn->setEnabled(false);
    for (ui::TextBox* t :
         {txtnChamnIdent, txtqTempr, txtqvazao, txtqTeorOxign, txtqAltra, txtqArea, txtqDistnRecpt})
        t->setText(QString());
    focar(txtnChamnIdent);
}

void frmFontesPolucAr::Alterar_Chamine() {
    alteracaoGravada_ = false;
    if (!declaracoesAceitas(QStringLiteral("ARCHAMN"))) return;
    dao::Params p = medidasChamine();
    // Six measures, then the memorial's three key values and the stack number, as the UPDATE names
    // them. The number itself is not among the columns altered.
    p << chaveMemorial() << Value(numero(txtnChamnIdent->Text()));
    alteracaoGravada_ = gravarAlteracao(
        QStringLiteral("UPDATE ARCHAMN SET QTEMPR = ?, QVAZAO = ?, QTEOROXIGN = ?, QALTRA = ?, "
                       "QAREA = ?, QDISTNRECPT = ? WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? "
                       "AND NCHAMNIDENT = ?"),
        p);
}

void frmFontesPolucAr::Incluir_Poluente() {
    if (!declaracoesAceitas(QStringLiteral("ARCHAMNPOLNT"))) return;
    const qint64 chamine = numero(txtnChamnIdent->Text());
    const qint64 poluente = numero(txtnpolnt->Text());
    // Starts as false and becomes true only when the search ends without finding the pollutant. A
    // query that fails therefore stops the save as well, and so does a duplicate, whose return
    // leaves only the trapped block.
    bool seguir = false;
    Trap trap;
    trap([&] {
        gSql = QStringLiteral(
            "SELECT NPOLNT FROM ARCHAMNPOLNT WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND "
            "NCHAMNIDENT = ? AND NPOLNT = ?");
        dao::Params p = chaveMemorial();
        p << Value(chamine) << Value(poluente);
        if (!gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot).EOF_())
            return recusar(QStringLiteral("Poluente já cadastrado"), txtdUniddMedda);
        seguir = true;
    });
    if (!seguir) return;
    dao::Params p = chaveMemorial();
    p << Value(chamine) << Value(poluente) << medida(txtqEmiss->Text(), false)
      << Value(numero(txtcUnidd->Text()));
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        Executar(
            QStringLiteral("INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, "
                           "CUNIDDMEDDA) VALUES (?,?,?,?,?,?,?)"),
            p);
    });
    if (!gravado) return;
    gUltNpolnt = QString::number(poluente);
    gResposta = ui::MsgBox(kIncluirMais, ui::vbYesNo + ui::vbInformation, kVTQ);
    // The stack number stays in its box, so the next pollutant is included in the same stack. The
    // unit search is hidden again and the pollutant search reopened, which takes the window back
    // to the first step of the entry.
    for (ui::TextBox* t :
         {txtnpolnt, txtdPolnt, txtcSiglaPolnt, txtqEmiss, txtcUnidd, txtcSiglaUnidd, txtdPolntConsl})
        t->setText(QString());
    txtdPolntConsl->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtdUniddMedda, lblMsgUniddMedda, lstdUniddMedda})
        w->setVisible(false);
    lstdPolnt->setVisible(true);
    if (lstdPolnt->ListCount() > 0) lstdPolnt->setListIndex(0);
    habilitarOk(false);
    focar(txtdPolntConsl);
}

void frmFontesPolucAr::Alterar_Poluente() {
    alteracaoGravada_ = false;
    if (!declaracoesAceitas(QStringLiteral("ARCHAMNPOLNT"))) return;
    dao::Params p{medida(txtqEmiss->Text(), false), Value(numero(txtcUnidd->Text()))};
    // The two new values come first, then the memorial's key, the stack and the pollutant. The
    // pollutant is part of the key, so an alteration changes only its emission and unit.
    p << chaveMemorial() << Value(numero(txtnChamnIdent->Text())) << Value(numero(txtnpolnt->Text()));
    alteracaoGravada_ = gravarAlteracao(
        QStringLiteral("UPDATE ARCHAMNPOLNT SET QEMISS = ?, CUNIDDMEDDA = ? WHERE NMUNCP = ? AND "
                       "NSEQNC = ? AND AINFRM = ? AND NCHAMNIDENT = ? AND NPOLNT = ?"),
        p);
}

void frmFontesPolucAr::Incluir_ProcsPolnt() {
    if (gModo != QLatin1String("Incluir_ProcsPolnt")) return;
    // This save does not use the declarations. It asks for the pollutant, the emission and the
    // unit in that order, and before each refusal it opens the search or panel needed, so that
    // focar finds a control able to take the focus.
    if (txtcPolnt->Text().isEmpty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{fraPolnt1, lblMsgPolnt, txtdPolntConsl, lstdPolnt})
            w->setVisible(true);
        return recusar(QStringLiteral("Preenchimento Obrigatório do Poluente"), txtdPolntConsl);
    }
    if (txtqEmissPotnc->Text().isEmpty()) {
        picEmissPotnc->setEnabled(true);
        return recusar(QStringLiteral("Preenchimento Obrigatório da Emissão"), txtqEmissPotnc);
    }
    if (txtcUniddPotnc->Text().isEmpty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{fraPolnt1, lblMsgPolnt, txtdUniddMedda,
                                                          lblMsgUniddMedda, lstdUniddMedda})
            w->setVisible(true);
        return recusar(QStringLiteral("Preenchimento Obrigatório da Unidade de Medida"), txtdUniddMedda);
    }
    // Process, identifier, source and pollutant, in the order of the INSERT's key columns after
    // the memorial's own. One blank or unreadable box refuses the save with a message and receives
    // the focus.
    const auto chave = lerInteiros({txtnprocs, txtnprocsident, txtcFonte, txtcPolnt});
    if (!chave) return;
    dao::Params p = chaveMemorial();
    p << *chave;
    const auto emissao = decimal(txtqEmissPotnc->Text());
    if (!emissao) return recusar(kIncorreto, txtqEmissPotnc);
    const auto unidade = inteiro(txtcUniddPotnc->Text());
    if (!unidade) return recusar(kIncorreto, txtdUniddMedda);
    // The row has three pairs of emission and unit. What the user typed goes to the middle pair,
    // QEMISSPOTNCAMOST and CUNIDDMEDDA1, which is also the pair Alterar_ProcsPolnt updates. The
    // first and the last pairs are filled with 0 and the unit code 2103.
    p << Value(0) << Value(2103) << *emissao << Value(*unidade) << Value(0) << Value(2103);
    const bool gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        Executar(QStringLiteral(
                     "INSERT INTO ARPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT, "
                     "QEMISSPOTNCTEORC, CUNIDDMEDDA, QEMISSPOTNCAMOST, CUNIDDMEDDA1, QEMISSREMNSTEORC, "
                     "CUNIDDMEDDA2) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 p);
    });
    if (!gravado) return;
    // Taken before the loop below empties the pollutant's code. The process's boxes are not
    // emptied, so the next pollutant goes to the same process.
    gUltProcsPolnt = QString::number(numero(txtcPolnt->Text()));
    gResposta = ui::MsgBox(kIncluirMais, ui::vbYesNo + ui::vbInformation, kVTQ);
    for (ui::TextBox* t :
         {txtcPolnt, txtnSiglaPolnt, txtqEmissPotnc, txtcUniddPotnc, txtcSiglaPolnt, txtcSiglaPotnc})
        t->setText(QString());
    txtdPolntConsl->setVisible(true);
    lstdPolnt->setVisible(true);
    if (lstdPolnt->ListCount() > 0) lstdPolnt->setListIndex(0);
    txtdPolntConsl->setText(QString());
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtdUniddMedda, lblMsgUniddMedda, lstdUniddMedda, txtdUniddMatrl})
        w->setVisible(false);
    habilitarOk(false);
    focar(txtdPolntConsl);
}

void frmFontesPolucAr::Alterar_ProcsPolnt() {
    alteracaoGravada_ = false;
    if (txtqEmissPotnc->Text().isEmpty())
        return recusar(QStringLiteral("Preenchimento Obrigatório da Emissão"), txtqEmissPotnc);
    if (txtcUniddPotnc->Text().isEmpty())
        return recusar(QStringLiteral("Preenchimento Obrigatório da Unidade de Medida"), txtdUniddMedda);
    const auto emissao = decimal(txtqEmissPotnc->Text());
    if (!emissao) return recusar(kIncorreto, txtqEmissPotnc);
    const auto unidade = inteiro(txtcUniddPotnc->Text());
    if (!unidade) return recusar(kIncorreto, txtdUniddMedda);
    // The key is read last and without moving the focus: an altered row keeps its key, so there is
    // nothing in those boxes to correct. The emission and the unit, which can be corrected, are
    // judged before it.
    const auto chave = lerInteiros({txtnprocs, txtnprocsident, txtcFonte, txtcPolnt}, /*focarCampo=*/false);
    if (!chave) return;
    dao::Params p{*emissao, Value(*unidade)};
    p << chaveMemorial() << *chave;
    alteracaoGravada_ = gravarAlteracao(
        QStringLiteral("UPDATE ARPOLNT SET QEMISSPOTNCAMOST = ?, CUNIDDMEDDA1 = ? WHERE NMUNCP = ? "
                       "AND NSEQNC = ? AND AINFRM = ? AND NPROCS = ? AND NPROCSIDENT = ? AND "
                       "CFONTE = ? AND NPOLNT = ?"),
        p);
}

void frmFontesPolucAr::Guardar_Linha_Do_Modo() {
    // Hands over, for the row being altered, its key and the columns the matching UPDATE writes. A
    // column added to one of those statements must be added to its list here too. The key boxes
    // must be filled beforehand; the inclusion modes match no case and nothing is kept.
    const auto chave = [](std::initializer_list<std::pair<const char*, const ui::TextBox*>> caixas) {
        // The key begins with AINFRM and goes on with the whole numbers read from the boxes. The
        // municipality and the sequence number of the memorial are not included in the key built
        // here.
        Chave_Linha c{{QStringLiteral("AINFRM"), Value(gAinfrm)}};
        for (const auto& [coluna, caixa] : caixas)
            c.append({QLatin1String(coluna), Value(numero(caixa->Text()))});
        return c;
    };
    const auto colunas = [](std::initializer_list<const char*> nomes) {
        QStringList c;
        for (const char* n : nomes)
            c << QLatin1String(n);
        return c;
    };
    if (gModo == kAlterarProcesso) {
        // The stack number is part of this key, as it is in the WHERE of Alterar_Processo, so both
        // point at the same row. The sulphur content is listed even though the update writes it
        // only when its box was changed.
        Guardar_Linha_Lida(this, QStringLiteral("AR"),
                           chave({{"NPROCS", txtnprocs}, {"NPROCSIDENT", txtnprocsident}, {"CFONTE", txtcFonte},
                                  {"NCHAMNIDENT", txtnChamnIdent}}),
                           colunas({"QCAPCD", "CUNIDDMEDDA", "QFONTE", "QHORADIA", "QDIAANO", "QMATRIPRIMA",
                                    "CUNIDDMEDDA1", "QTEORS"}));
    } else if (gModo == kAlterarECP) {
        Guardar_Linha_Lida(this, QStringLiteral("ARECP"),
                           chave({{"NPROCS", txtnprocs}, {"NPROCSIDENT", txtnprocsident}, {"CFONTE", txtcFonte},
                                  {"NECP", txtnECP}, {"NSEQNCECP", txtnSeqncECP}}),
                           colunas({"QECP", "SREPTCECP"}));
    } else if (gModo == QLatin1String("Alterar_Chamine")) {
        Guardar_Linha_Lida(this, QStringLiteral("ARCHAMN"), chave({{"NCHAMNIDENT", txtnChamnIdent}}),
                           colunas({"QTEMPR", "QVAZAO", "QTEOROXIGN", "QALTRA", "QAREA", "QDISTNRECPT"}));
    } else if (gModo == QLatin1String("Alterar_Poluente")) {
        Guardar_Linha_Lida(this, QStringLiteral("ARCHAMNPOLNT"),
                           chave({{"NCHAMNIDENT", txtnChamnIdent}, {"NPOLNT", txtnpolnt}}),
                           colunas({"QEMISS", "CUNIDDMEDDA"}));
    } else if (gModo == QLatin1String("Alterar_ProcsPolnt")) {
        Guardar_Linha_Lida(this, QStringLiteral("ARPOLNT"),
                           chave({{"NPROCS", txtnprocs}, {"NPROCSIDENT", txtnprocsident}, {"CFONTE", txtcFonte},
                                  {"NPOLNT", txtcPolnt}}),
                           colunas({"QEMISSPOTNCAMOST", "CUNIDDMEDDA1"}));
    }
}
