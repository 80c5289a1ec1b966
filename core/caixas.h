#pragma once
// Every box a data-entry window checks, declared once: the window's title, the box's caption, the
// column it stores, the control it is, and its rule (required, a range with its bounds, the
// decimals it takes, zero refused, a list, a pattern, a text the transfer file can carry) with the
// window's own messages. The box's check when it is left and the window's "OK" ask Conferir on the
// text the box holds; the judge of the memorial (core/completude), the import and the export ask
// Conferir_Guardado on the stored value, as the window would show it. One rule, one message, for
// every caller.
//
// A window's declarations live in its area's file (caixas_<area>.cpp); Todas() joins them.
#include "core/derivados.h"
#include "core/situacao.h"
#include "platform/dao.h"
#include "platform/msgbox.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace caixas {

using Campo = derivados::Campo;

// A refusal told in a plain box, with no icon (Caixa::icone, Quadro::icone).
inline constexpr int kSemIcone = -1;

// The window's box for a box's refusals where the declaration gives it apart: the words of every
// refusal (nullptr: the declared message of each), the icon (ui::vbCritical, vbExclamation,
// vbInformation, kSemIcone; 0: as at the window's "OK") and whether the box bears the program's
// own title rather than the window's.
struct Quadro {
    const char* mensagem = nullptr;
    int icone = 0;
    bool tituloDoPrograma = false;
};

enum class Tipo {
    Numero,  // a number in the locale's notation, within [minimo, maximo]
    Texto,   // a free text (at most maximo characters when maximo > 0)
    Lista,   // one of `valores` ("|" between them), as stored
    Periodo, // "nn/ddd", stored nn × 1000 + ddd
};

struct Caixa {
    const char* tabela;
    const char* coluna;
    const char* janela;   // the window's title, as the messages name it
    const char* rotulo;   // the box's caption
    const char* controle; // the box's control name in its window ("" for none typed)
    Tipo tipo = Tipo::Numero;

    // Empty, or blanks only, refused with mObrigatorio. A box not required takes it: the window
    // stores Null (a text) or 0 (a number; see vazioZero).
    bool obrigatorio = false;
    const char* mObrigatorio = nullptr;

    // Numero: the bounds of what the box takes and the message beyond them (mFaixa also for a text
    // that is no number, or that has more decimals than `decimais`).
    double minimo = 0;
    double maximo = 0;
    int decimais = 0;
    const char* mFaixa = nullptr;
    // Numero: 0 refused, with mZero. Periodo: no releases ("00") or no days ("000") refused so.
    bool zeroRecusado = false;
    const char* mZero = nullptr;
    // Numero: a rule beyond the range (a telephone's digits, an area code), refused with mFaixa.
    bool (*aceita)(double) = nullptr;
    // A stored 0 shows as an empty box (the window stores 0 for an empty box and shows it so).
    bool vazioZero = false;
    // Numero: the message for a text that is no number (a pasted "1.234,5"); nullptr: mFaixa.
    const char* mIncorreto = nullptr;
    // Numero: the message for more decimals than `decimais` («Digitar apenas 2 casas decimais»);
    // nullptr: mFaixa.
    const char* mDecimais = nullptr;

    // Lista: the values stored ("|" between them), refused with mFaixa.
    const char* valores = nullptr;

    // Texto: a box of several lines (a multi-line text box), whose line breaks are its text. A
    // one-line box refuses a line break, a tab and every other control character (no key types one
    // in it), as do the judge and the import; a text of blanks of any kind is empty to every box.
    bool variasLinhas = false;

    // Whether the box is in use for a stored row (a box the window disables or hides for that
    // row's other values is not judged); nullptr: always. A stored row answers, past its own
    // columns, those of the memorial's company, inventory and request rows, whose activity and
    // answers decide what the registration shows (Linha_Do_Memorial).
    bool (*aplica)(const Campo& linha) = nullptr;
    // A check of its own, after the declared ones, on the text as the box shows it and the row;
    // returns the window's message. nullptr: none.
    std::optional<QString> (*conferir)(const QString& texto, const Campo& linha) = nullptr;

    // A rule over several boxes of the row (or of the memorial's rows): the other columns it reads,
    // "|" between them. Its `coluna` is the box the window names and puts the focus in; `conferir`
    // (or `obrigatorio` with `aplica`) states it. nullptr for a box's own rule.
    const char* regraDe = nullptr;
    // The icon of the window's box for this box's refusals at its "OK" (ui::vbCritical,
    // vbExclamation, vbInformation, kSemIcone); 0: vbCritical. An information icon is for the range
    // only (mFaixa, also where it stands for mIncorreto or mDecimais): the box's other refusals stop
    // (vbCritical).
    int icone = 0;
    // The zero refusal (mZero) told as a plain box, no icon, under the program's own title rather
    // than the window's.
    bool zeroSemIcone = false;

    // The window's other controls that give this box its value, "|" between them: the list or the
    // options a value is chosen from where no box is typed (`controle` ""), a yes/no pair's other
    // option (the "N" where `controle` is the "S"), the ticks a rule of several reads, the list of
    // entries found whose choice the box takes. The window's "OK" reads them through this box.
    // nullptr: none.
    const char* outros = nullptr;
    // Lista: what the window's list or options show for each of `valores`, in the same order and
    // "|" between them, where that is not the stored code ("Aérea" for "A"). nullptr: the codes.
    const char* mostrados = nullptr;
    // A list of descriptions the window reads from the database (a dictionary's), its box `outros`:
    // the window's list that holds each item's code, item by item, the code its save reads back for
    // the item picked. nullptr: none.
    const char* codigos = nullptr;

    // The box's refusals at the window's "OK" (as the judge and the import word them: the declared
    // messages) under the program's own title rather than the window's.
    bool tituloDoPrograma = false;
    // The box's refusals when it is left (Conferir_Ao_Sair), where the window tells them otherwise
    // than at its "OK": in these words, icon and title (the registration number's one word for every
    // fault, which its "OK" tells apart).
    Quadro aoSair = {};
    // A box its window's alteration keeps as stored (a code picked as the row is included, which
    // identifies the row or its details): what the user does instead of correcting it, as the
    // refusals of a stored value (Recusa) say it ("exclua esse processo e inclua-o de novo com outro
    // material"). nullptr: the window's alteration lets the user correct it.
    const char* refazer = nullptr;
};

// The names of the window's controls that give the box its value: `controle` and `outros`.
QStringList Controles(const Caixa& c);
// Lista: the texts its list shows (`mostrados`, else the codes), in the order of `valores`.
QStringList Mostrados(const Caixa& c);
// Lista: the code of a text its list shows, and the text shown for a code; "" for none.
QString Codigo_Mostrado(const Caixa& c, const QString& mostrado);
QString Mostrado_Do_Codigo(const Caixa& c, const QString& codigo);
// Lista: the code of the entry a window's list has chosen: the code of a text it shows for one, else
// the text itself (a stored value the list lacks, shown as it is stored: Mostrar_Guardado).
QString Codigo_Escolhido(const Caixa& c, const QString& escolhido);

// A refusal as its window shows it: the message, the icon of the box (ui::vbOKOnly: none) and
// whether the box bears the program's own title rather than the window's. Unless said otherwise,
// as at the window's "OK".
struct Aviso {
    QString mensagem;
    int icone = ui::vbCritical;
    bool tituloDoPrograma = false;
};

// The boxes with their number boxes' word for a text that is no number set to «Preenchimento
// Incorreto», the word the windows of raw materials, machines, wastes, fuels and air sources say
// for it, where a box names none of its own.
QList<Caixa> Com_Incorreto(QList<Caixa> caixas);

// Every declared box, window after window.
const QList<Caixa>& Todas();
// The position of a column among a table's fields (in any letter case), -1 for none. The rules ask
// by the same literal names row after row: each name is found once, then by its address.
class Colunas {
  public:
    explicit Colunas(const QStringList& nomes);
    int operator()(const char* nome) const;

  private:
    QList<QByteArray> nomes_; // upper case
    mutable QHash<const char*, std::pair<int, QByteArray>> achadas_;
};

// The box of a column; nullptr when no window types it.
const Caixa* Da_Coluna(const QString& tabela, const QString& coluna);
// The declared boxes of a table, in declaration order.
QList<const Caixa*> Da_Tabela(const QString& tabela);

// The text of a box that the transfer file carries back as it is: no character it cannot write,
// and not the word the file writes for no value ("Null"). Blank texts are carried as none.
bool Texto_Transferivel(const QString& texto);
// The message of a text the file cannot carry, naming the box.
QString Texto_Nao_Transferivel(const Caixa& c);
// Whether a text holds a control character (a line break, a tab, ...), which a one-line box refuses.
bool Tem_Controle(const QString& texto);
// The message of a one-line box's text that holds one, naming the box.
QString Texto_Com_Controle(const Caixa& c);

// The database whose reference tables (the CEP patterns, the activities) the boxes' rules read:
// the one the innermost Referencias_De alive on this thread names, else the program's while it is
// open; none otherwise (a rule that needs one then takes the value).
dao::Database* Banco_De_Referencia();
class Referencias_De {
  public:
    explicit Referencias_De(dao::Database& banco);
    ~Referencias_De();
    Referencias_De(const Referencias_De&) = delete;
    Referencias_De& operator=(const Referencias_De&) = delete;

  private:
    dao::Database* anterior_;
};

// The memorial's rows whose values the rules of every row may read, in the order they are read:
// the company (EMPRS), its inventory (EMPRSINVNT) and the request (EMPRSQUEST).
inline const QStringList kLinhasDoMemorial = {QStringLiteral("EMPRS"), QStringLiteral("EMPRSINVNT"),
                                              QStringLiteral("EMPRSQUEST")};
// A stored row as the boxes' rules read it: its own columns (`propria`, where `tem` says the table
// has the column), else those of the memorial's rows (kLinhasDoMemorial, each by upper-case column).
Campo Linha_Do_Memorial(const Campo& propria, const std::function<bool(const char*)>& tem,
                        const QList<QHash<QString, vtq::Value>>& memorial);

// The characters of the widest text the box's rule takes: a text's maximum length; a number's sign
// (below zero), the digits of its largest whole part, its separator and decimals ("0,02" in a box of
// 2 decimals up to 9,9: 4). 0 for none (a list, a period, a text of any length). A window's box is
// at least this wide, so no character the rule takes is dropped as typed.
int Largura(const Caixa& c);
// Widens every text box of `janela` that one of `caixas` names to its Largura, where its own
// length is shorter (a length of 0 takes any text and is kept).
void Alargar(QWidget* janela, const QList<Caixa>& caixas);

// The window's message for the text `texto` its box holds, in the order the window checks
// (required, then the text or number rules, then the box's own); nothing when the box takes it.
// `linha` gives the row's other values (the window's other boxes) for the box's own check.
std::optional<QString> Conferir(const Caixa& c, const QString& texto, const Campo& linha = {});
// The same, with the box the window shows it in, as the rule that refused declares it.
std::optional<Aviso> Conferir_Aviso(const Caixa& c, const QString& texto, const Campo& linha = {});
// The same as the window tells it when the box is left (Caixa::aoSair).
std::optional<Aviso> Conferir_Ao_Sair(const Caixa& c, const QString& texto, const Campo& linha = {});

// A stored value as the box shows it: "" for Null (and for 0 where vazioZero), a number in the
// locale's notation with no more decimals than it has, a period as "nn/ddd", a text as stored.
QString Mostrar(const Caixa& c, const vtq::Value& guardado);

// The window's message for a stored value, as the window's unchanged "OK" would judge it; nothing
// when it takes it or the box is not in use for the row.
std::optional<QString> Conferir_Guardado(const Caixa& c, const vtq::Value& guardado, const Campo& linha);

// The first refusal of a window's row, as its "OK" says it: the boxes in the order given (a window's
// declarations, Da_Tabela), each box in use for the row (`aplica`) judged on the text its control
// shows (`texto`), the row's other values read from `linha`. The judge reads the same rules on the
// stored row (Conferir_Guardado), so a window refuses exactly what the judge would say of the row it
// is about to store.
struct Recusada {
    const Caixa* caixa = nullptr;
    QString mensagem;
    // The box the window shows it in (Aviso).
    int icone = ui::vbCritical;
    bool tituloDoPrograma = false;
};
std::optional<Recusada> Primeira_Recusa(const QList<const Caixa*>& caixas,
                                        const std::function<QString(const Caixa&)>& texto, const Campo& linha);

// A stored row as the user knows it, where its window lists several ("o despejo 101/1", "o
// resíduo A100/1", "a linha 61"); empty for a window of one row.
QString Linha(const QString& tabela, const Campo& linha);

// The refusal of a stored value, as the judge, the import and the export word it: the window by
// its title, the row, the box by its caption, the window's message and what to do (correct the
// box and confirm, or, for a box the alteration keeps, Caixa::refazer).
QString Recusa(const Caixa& c, const QString& linha, const QString& mensagem);
// The refusal of a value a transfer file brings, as the import words it: what in the file is
// refused (the box by its caption and window, the row, the file's table and field), the window's
// message, and that nothing of the file was imported. It sends the user to no window: the file's
// memorial is not in the program, and a box its window keeps locked could not be corrected there.
QString Recusa_No_Arquivo(const Caixa& c, const QString& linha, const QString& mensagem);
// A box's refusal as the window's alteration says it: a box the alteration keeps (Caixa::refazer)
// adds what the user does instead ("Exclua esse processo e inclua-o de novo com outro material.");
// any other box's message as it is.
QString Na_Alteracao(const Caixa& c, const QString& mensagem);

// Every stored box of the memorial's rows that its window refuses, read on `banco`, one message
// each (Recusa), in the order of the windows. Empty when every row passes. Only the boxes of the
// windows on the road of the mask `secoes` (core/situacao.h) are judged: a window the road does
// not reach is never named.
QStringList Recusas_Do_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, int secoes = kEstradaInteira);

// The sanitary sewage's disposal (its discharge 999901): one box, the registration's, chosen in
// "Informações Cadastrais" (the public sewer or another disposal of its list). The discharge
// window's disposal is not in use for that row: the window shows it and leaves it to the
// registration.
const Caixa& Disposicao_Do_Esgoto();

// The controls of `caixas` (a window's declarations) that no declaration among them naming the
// control (Controles) puts in use for the row (`aplica`): the boxes the window shows for the row
// and does not judge, which it keeps from the user.
QStringList Fora_De_Uso(const QList<const Caixa*>& caixas, const Campo& linha);

// Called, where set, each time a window judges the row it is about to store (Primeira_Recusa),
// before it is judged, with the declarations and the row: what the window then shows can be
// compared with what its declarations judge. nullptr: none.
using Ao_Julgar = std::function<void(const QList<const Caixa*>&, const Campo&)>;
void Observar_Julgamento(Ao_Julgar observador);

// A rule over a window's rows: each row of `tabela` (a list's upper grid) that the rule judges
// (`aplica`; nullptr: every one) has, under it, between `minimo` and `maximo` rows of `filhas` (those
// whose `chave` columns hold its values). The list asks it of every row before it lets the user go
// on or back ("Continuar", "Voltar"), and of the row it is about to add one under ("Incluir"); the
// judge of the memorial and the import refuse a memorial so stored in the list's words.
struct RegraDasLinhas {
    const char* tabela;
    const char* filhas;
    const char* chave;    // the columns a row of `filhas` names its row of `tabela` by, "|" between them
    const char* janela;   // the list's title, as the messages name it
    const char* rotulo;   // the caption of the lower grid, whose rows are counted
    const char* mensagem; // the list's message
    int icone = ui::vbInformation; // of the list's box (ui::vbOKOnly: none), titled "VTQ"
    bool tituloDoPrograma = false;  // the box bears the program's own title rather than "VTQ"
    int minimo = 0;
    int maximo = 2147483647;
    bool (*aplica)(const Campo& linha) = nullptr;
};

// Every rule over a window's rows.
const QList<RegraDasLinhas>& Regras_Das_Linhas();
// The rules over the rows of `tabela`.
QList<const RegraDasLinhas*> Regras_Da_Tabela(const QString& tabela);
// The list's message for a row that has `filhas` rows under it; nothing when the rule takes it.
std::optional<QString> Conferir_Linhas(const RegraDasLinhas& r, const Campo& linha, qint64 filhas);
// The refusal of a stored row, as the judge and the import word it: the list by its title, the row,
// the lower grid by its caption, the list's message and what to do.
QString Recusa_Das_Linhas(const RegraDasLinhas& r, const QString& linha, const QString& mensagem);

// A stored row a rule over its window's rows refuses: its key (the rule's `chave` columns, in order),
// the list's message and the refusal as the judge words it.
struct LinhasRecusadas {
    const RegraDasLinhas* regra = nullptr;
    QList<vtq::Value> chave;
    QString mensagem;
    QString recusa;
};
// The memorial's rows these rules refuse, read on `banco`, rule after rule and row after row in the
// order of their keys; only those of `tabela` where it is given.
QList<LinhasRecusadas> Linhas_Recusadas(dao::Database& banco, qint32 nmuncp, double nseqnc,
                                        const QString& tabela = {});

// The declarations of each area.
const QList<Caixa>& Caixas_Solicitacao();
const QList<Caixa>& Caixas_Cadastro();
const QList<Caixa>& Caixas_Materiais();
const QList<Caixa>& Caixas_Residuos();
const QList<Caixa>& Caixas_Combustiveis();
const QList<Caixa>& Caixas_Ar();
const QList<Caixa>& Caixas_Agua();
const QList<Caixa>& Caixas_Entrega();
// The rules over the rows of each area's lists.
const QList<RegraDasLinhas>& Linhas_Combustiveis();

} // namespace caixas
