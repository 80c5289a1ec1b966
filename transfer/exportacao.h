#pragma once
// The export of one memorial into its transfer file.
#include "core/situacao.h"
#include "platform/dao.h"
#include "platform/error.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace ui {
class BusyWork;
class ProgressBar;
} // namespace ui

namespace transfer {

// Raised by the export for a value its own import would refuse or read back as another value;
// the description names the window and the field where the user corrects it.
class ValorRecusado : public vtq::Error {
  public:
    explicit ValorRecusado(const QString& descricao) : vtq::Error(0, descricao, QStringLiteral("VTQ")) {}
};

// Appends one table's section (its section line and the memorial's rows, in key order) to the
// file's text. A table without NMUNCP is written whole. Raises CaractereInvalido for a value the
// file cannot carry, and ValorRecusado for a text written as the word "Null", which the import
// reads as no value, each naming the window and the field caption under which the user typed it.
// pulso (optional) runs after every few rows. With `secoes`, the memorial's mask, a table of a
// section off its road (core/situacao.h) gets its section line and no row, but for the
// sanitary-sewage discharge, which the registration writes on every road.
void Anexar_Tabela(dao::Database& banco, const QString& tabela, qint64 nmuncp, double nseqnc,
                   QString& arquivo, const std::function<void()>& pulso = {}, int secoes = kEstradaInteira);

// The whole transfer file of a memorial: the sections of the twenty tables that exist in the
// database, in their order, with the rows of the windows its road reaches (the mask its
// questionnaire gives; the rows of a section off the road stay in the database, unsent).
// progresso runs after each table, pulso after every few rows.
QByteArray Conteudo_Arquivo(dao::Database& banco, qint64 nmuncp, double nseqnc,
                            const std::function<void()>& progresso = {},
                            const std::function<void()>& pulso = {});

// Exports the memorial of gNmuncpExp/gNseqncExp (the list's texts) into pasta, on a connection
// of its own, as it stands at one moment: one transaction holds the database for writing from the
// judgment of its rows to the status the export writes, so another program that wants to write
// waits for the export as for any writer (and the export waits for another program's save before
// it begins; one kept past the wait is named in words). The memorial is judged first by the
// memorial's judge (core/completude.h): one it refuses is marked incomplete, each problem and "O VTQ
// não poderá ser exportado por estar INCOMPLETO" are shown, and nothing else is written; one deleted since it
// was chosen is said to be missing, and one that is not the memorial the user chose in the list
// (gMemorialExp: changed by another program, another file put in place) is refused in words
// (Memorial_Mudou, core/banco.h), nothing judged, written or marked. The file is then read by the import's own reading and rules
// (lerArquivo) before anything is written: a value the import would refuse or read back as
// another is refused naming the window and the field where the user corrects it, and a file larger
// than the import takes (kLimiteArquivo, of the file itself or of the file as exported again, as
// the import judges it) is refused in words, the status kept in both cases. Otherwise the
// provisional files that killed exports left in the folder are removed, the file is written whole
// under a provisional name and takes its own name, and only then is the memorial marked exported
// (CSITCA 2) and committed, and "Exportação Concluída." shown: a kill at any moment leaves either
// the file in place or the status as it was. A database file gone from its folder meanwhile
// (removed, renamed) is told as one gone before the export began, and the file takes no name
// (core/banco.h: Exigir_Banco_Presente). The mark is committed only into the folder's database,
// and asked again after its commit: a file replaced, renamed or removed meanwhile is said to be so
// (the mark not made, or made in the file that left the folder), and the export is not completed
// (core/banco.h: Exigir_Banco_Da_Pasta). Failures before the file has its name show their
// message and change nothing but the judgment (no file is left); a status that cannot be written
// after it is said to be so, the file in its place and the status as it was. An unexpected failure
// shows the central handler's message with its cause. Every message comes after the transaction
// ended. barra (optional) advances by one per table and once at the end; atualizarPasta runs after
// a success. trabalho (optional) keeps the windows drawn and answering while the file is made, and
// is ended before any message. Returns whether the export was completed.
bool Exportar_Dados(const QString& pasta, ui::ProgressBar* barra,
                    const std::function<void()>& atualizarPasta, ui::BusyWork* trabalho = nullptr);

// The points of an export where a test acts (another program's write, a kill): after each table's
// section is read (the table's name), the provisional file holding the whole content before it
// takes its name, the file in its place before the memorial is marked, the export committed, and
// the memorial marked right before that commit (before the export asks whether its database file is
// still the folder's) and right after it.
enum class PontoExportacao { TabelaLida, ArquivoProvisorio, ArquivoNoLugar, Concluida, MarcaAntesDoCommit,
                             MarcaDepoisDoCommit };
// For tests: `pausa` runs at each of those points; an empty function (as in the program) none.
void setPausaExportacao(std::function<void(PontoExportacao ponto, const QString& tabela)> pausa);

} // namespace transfer
