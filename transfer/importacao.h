#pragma once
// The import of transfer files: reading and checking a file, clearing the database, inserting
// a file's rows. The windows (frmImportacao and its helpers) build on these.
#include "platform/dao.h"
#include "platform/value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace transfer {

using vtq::Value;

// The tables a file may carry, as the importing database defines them (the twenty that exist).
using Definicoes = QHash<QString, dao::TableDef>;
Definicoes definicoesImportacao(dao::Database& banco);

struct Secao {
    QString tabela;
    QList<QList<Value>> linhas; // one value per field, in stored order
};

// A transfer file read and checked before any change.
struct ArquivoLido {
    enum Veredito { Aceito, Vazio, Danificado, CnpjInvalido };
    Veredito veredito = Danificado;
    QString nmuncp, nseqnc, ccgc; // tokens of the company row ("Null" when absent); ccgc with 14 digits
    QList<Secao> secoes;
    qsizetype linhas = 0; // row lines
};

// Reads a file's bytes. Every section must name one of the tables, every row line lie inside a
// section and hold no more values than its table has fields (fewer read as Null), and every
// token must be a value of its field. The company row (the first row of EMPRS) supplies the key
// and the CNPJ; the NSEQNC of every row becomes the company row's.
ArquivoLido lerArquivo(const QByteArray& bytes, const Definicoes& defs);

// Empties the database for an import: every table except the reference tables, whose rows
// stay, and the user-added codes of DICNRDESPJ (codes ending in 90 to 98), DICNRTRATM and
// DICNRDISPSFINAL (codes beginning with 9). Raises on the first statement that fails.
void Limpar_Base(dao::Database& banco);

// Inserts a file's rows; each table's insert is prepared once and kept in the cache.
class Insercao {
  public:
    Insercao(dao::Database& banco, const Definicoes& defs) : banco_(banco), defs_(defs) {}
    void inserir(const ArquivoLido& arquivo);

  private:
    dao::Database& banco_;
    const Definicoes& defs_;
    QHash<QString, std::shared_ptr<dao::PreparedStatement>> comandos_;
};

} // namespace transfer
