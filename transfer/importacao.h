#pragma once
// The import of transfer files: reading and checking a file, clearing the database, inserting
// a file's rows. The windows (frmImportacao and its helpers) build on these.
#include "core/caixas.h"
#include "core/carga_poluente.h"
#include "core/errors.h"
#include "platform/dao.h"
#include "platform/value.h"
#include "transfer/regras.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace transfer {

using vtq::Value;

// A master row a table's rows need: the fields of the row (positions in its table) that must
// equal the fields `camposMestre` of a row of the table `mestre`, unless one of them is Null.
struct Referencia {
    QString mestre;
    QList<int> campos, camposMestre;
};

// A rule of regras.h for one field of a table, by its position.
struct RegraCampo {
    int campo;
    Regra regra;
    QList<Value> valores; // Lista: the values offered, each of the field's type
};

// A table a file may carry, with what its inserts must respect: fields that may not be Null,
// sets of fields no two rows may share (rows with a Null in the set excepted) and master rows;
// and what its windows write: its primary key's numbers are whole, and the rules of its fields.
struct Tabela : dao::TableDef {
    QList<int> obrigatorios;
    QList<QList<int>> chaves;
    QList<Referencia> referencias;
    QList<int> primaria;
    QList<RegraCampo> regras;
    // The boxes of its windows (core/caixas), by field position.
    QList<std::pair<int, const caixas::Caixa*>> caixas;
    // EMPRS: the description the request window shows of each activity it finds, by its code
    // (CIBGE), and writes back at its save.
    QHash<qint64, QString> atividades;
    // EMPRS: the database the definitions were read from, which outlives them; the boxes' rules
    // read its reference tables (the CEP patterns, the activities).
    dao::Database* bancoDeReferencia = nullptr;
    // AGUAPOLNT: the units of the concentrations, by code, as the parameter window converts them
    // (none for a row without factor or exponent, which it cannot use).
    QHash<qint64, std::optional<carga::Unidade>> unidades;
    // EMPRSQUEST: the sections each question asks for (core/situacao.h), by question number: the
    // road of a file's memorial, whose boxes off it the import does not judge, as the judge does not.
    QHash<int, int> secoesDasPerguntas;
};

// The tables a file may carry, as the importing database defines them (the twenty that exist).
using Definicoes = QHash<QString, Tabela>;
Definicoes definicoesImportacao(dao::Database& banco);

// How far a long step has come, from 0 to 1, told at short intervals while it runs (a progress
// window shows it and lets its repaints in).
using Progresso = std::function<void(double)>;

struct Secao {
    QString tabela;
    QList<QList<Value>> linhas; // one value per field, in stored order
};

// A transfer file read and checked before any change.
struct ArquivoLido {
    // NaoAceito: a file no window of this program could have written, or one its export would
    // write back otherwise; tabela and campo name the value refused, or tabela alone the
    // memorial's row the file lacks. Danificado by a token that is no value of its field, or by a
    // row the inserts would refuse, names its table and field too. registro is the row refused
    // (of a token, the values before it), when there is one.
    // GrandeDemais: the export would write what the file brings larger than the import takes
    // (tamanho says how large), as it writes every value in full.
    enum Veredito { Aceito, Vazio, Danificado, NaoAceito, GrandeDemais };
    Veredito veredito = Danificado;
    QString tabela, campo;
    QList<Value> registro;
    // Danificado: the row refused repeats the key of an earlier row of its table (campo names
    // the key's field).
    bool repetido = false;
    // NaoAceito: the value refused is one a window derives from another window's value
    // (core/derivados), not the one its rule derives.
    bool derivado = false;
    // NaoAceito by a window's own rule (the recirculation, a unit the parameter window does not
    // list, the balance's totals): that window's refusal, naming it, the row and the box.
    QString motivo;
    // The row refused as the user knows it, where it is one of several of its table: "linha 61"
    // of the balance, "despejo 101/1", "parâmetro 106 do despejo 101/1"; empty otherwise.
    QString linha;
    QString nmuncp, nseqnc, ccgc; // tokens of the company row ("Null" when absent); ccgc with 14 digits
    QList<Secao> secoes;
    qsizetype linhas = 0; // row lines
    qint64 tamanho = 0;   // GrandeDemais: the size of the file the export would write
};

// Reads a file's bytes. Every section must name one of the tables, and each table have its
// section; every row line must lie inside a section, end with its separator and hold no more
// values than its table has fields (fewer read as Null); every token must be a value of its
// field; the file must end with its line end (a file cut short ends inside a line). The company
// row (the first row of EMPRS) supplies the key and the CNPJ. Rows the inserts would refuse make the file damaged too: a required field
// left Null, two rows of one key, a row whose master row the file does not carry (the import
// empties every table the file fills before it inserts). A file the inserts would take is then
// checked against what its export writes back (NaoAceito): each value is kept as the export writes
// it and the import reads it again (a text trimmed, its line breaks CR LF, one of blanks Null), and
// a value that comes back as another (a text that becomes the word "Null", one a line break widens
// past its field) is refused, as are rows that are refused only once so kept (two codes that are
// one once trimmed, a required text of blanks). Then against what the windows write (NaoAceito):
// every row belongs to the company row's memorial (its NMUNCP and its NSEQNC are the company
// row's; a row of another is refused, never moved), which has its company, inventory and
// questionnaire rows; the numbers of every primary key are whole; every field keeps its rule
// (regras.h); and rows the windows write together are as they write them back (the request's
// purposes, situation, activity and micro-enterprise answer; one destination row per waste, of the
// waste's quantity; the values a window derives from another's, by the rules of core/derivados: a
// discharge's discharged flow, a parameter's loads and efficiency, the balance's sanitary lines).
// A token with a blank at either end, which the export never writes, is judged as its box shows
// it (a number without the blanks, a text trimmed) and, if nothing refused it before, refuses the
// file as damaged. Last, a file whose memorial the
// export would write larger than kLimiteArquivo (a Null left empty, a row cut short, written in
// full) is refused, so that what is imported can always be exported and imported again.
ArquivoLido lerArquivo(const QByteArray& bytes, const Definicoes& defs, const Progresso& progresso = {});

// A row of the balance, a discharge or a parameter as the user knows it (see ArquivoLido::linha),
// from its fields by name; empty for a row of another table.
QString Linha_Do_Memorial(const QString& tabela, const std::function<Value(const QString&)>& campo);

// The most a transfer file may weigh. A memorial's file is some kilobytes, a very large one (some
// thousand rows) a few hundred; 8 MB leaves a wide margin, and is little enough for the import to
// hold one file's rows at once (it reads, checks and inserts one file at a time). A larger file
// at a transfer file's name is no transfer file.
inline constexpr qint64 kLimiteArquivo = qint64(8) << 20;

// The memorials of `banco` not yet exported (any status but exported, none among them): the
// import replaces every memorial of the database, and these exist nowhere else.
qint64 Memoriais_Nao_Exportados(dao::Database& banco);
// What the import dialog says, beside its "Importar" and the question «Continuar Importação?», to a
// user who keeps `naoExportados` memorials not yet exported (more than none): that the import
// replaces them.
QString Aviso_Nao_Exportados(qint64 naoExportados);

// Empties the database for an import: every table except the reference tables, whose rows
// stay, and the user-added codes of DICNRDESPJ (codes ending in 90 to 98), DICNRTRATM and
// DICNRDISPSFINAL (codes beginning with 9). Raises on the first statement that fails.
void Limpar_Base(dao::Database& banco);

// A file whose rows were inserted but whose memorial is not what the file says of it (its
// status): refused as a file read is (`lido`), its rows undone.
struct Recusado {
    ArquivoLido lido;
};

// Inserts a file's rows; each table's insert is prepared once and kept in the cache. Raises on
// the first row the database refuses and when a row lacks its master row; raises Recusado when
// the memorial the judge finds complete is said incomplete by the file (its status is derived).
class Insercao {
  public:
    Insercao(dao::Database& banco, const Definicoes& defs) : banco_(banco), defs_(defs) {}
    void inserir(const ArquivoLido& arquivo, const Progresso& progresso = {});

  private:
    dao::Database& banco_;
    const Definicoes& defs_;
    QHash<QString, std::shared_ptr<dao::PreparedStatement>> comandos_;
};

// One import run on the engine's transaction: the clearing and the files' rows all or nothing
// together, each file also all or nothing on its own. What is not committed is undone when the
// run is destroyed, and the connection's enforcement of master rows is set back as it was.
// When the database ends the run's transaction itself (a trigger's RAISE(ROLLBACK), a full disk,
// an I/O error), everything of the run is gone: it can import nothing more and commits nothing.
// For tests: `pausa` runs after each file's rows are inserted, before they are committed into the
// run; an empty function (as in the program) none.
void setPausaImportacao(std::function<void()> pausa);
// For tests: `pausa` runs right before the run's commit (before the run asks whether its database
// file is still the folder's) and right after it; an empty function (as in the program) none.
enum class PontoConclusao { AntesDoCommit, DepoisDoCommit };
void setPausaConclusao(std::function<void(PontoConclusao)> pausa);

class Execucao {
  public:
    Execucao(dao::Database& banco, const Definicoes& defs);
    ~Execucao();
    Execucao(const Execucao&) = delete;
    Execucao& operator=(const Execucao&) = delete;

    // Empties the database (Limpar_Base). Raises, with the run undone, when a statement fails.
    void limpar();
    // Inserts one file's rows, through `inserir` when given (the progress window) or directly.
    // A file the database refuses is undone alone and the error passes on to the caller; then
    // `viva` tells whether the run goes on. A database file gone from its folder since the run
    // began raises Falta_Banco_Trabalho() (core/banco.h) before the file is committed into the run.
    void importar(const ArquivoLido& arquivo,
                  const std::function<void(const ArquivoLido&, Insercao&)>& inserir = {});
    // The run's transaction is open and the database has not ended it.
    bool viva() const;
    // Commits the run when a file was imported and the run is alive; otherwise undoes it whole,
    // the clearing included. Returns whether it committed; raises, with the run undone, when the
    // commit fails or, right before it, the database file is no longer the folder's (BancoTrocado,
    // core/banco.h). Right after the commit it asks again: a file replaced, renamed or removed
    // meanwhile holds the run, the folder's database does not (BancoTrocado, `gravado`).
    bool concluir();
    // Undoes the whole run now, the clearing included.
    void abandonar() noexcept;

  private:
    void encerrar() noexcept;
    dao::Database& banco_;
    Insercao insercao_;
    bool chavesAntes_ = false; // the connection's foreign_keys setting before the run
    std::optional<dao::Transaction> execucao_;
    // The run's transaction is a long work's: no other window's error ends it (see TrabalhoLongo).
    std::optional<TrabalhoLongo> retido_;
    int importados_ = 0;
};

} // namespace transfer
