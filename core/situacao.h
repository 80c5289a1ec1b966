#pragma once
// Section mask and completion status of a memorial.
//
// Neither procedure traps errors: an error (for instance a memorial without its EMPRSQUEST row,
// raised as "No current record." 3021) passes to the trap of the event handler that called it.
#include "platform/dao.h"
#include "platform/value.h"

#include <QHash>
#include <QString>
#include <functional>

// Recomputes the completion status CSITCA of the current memorial (gNmuncp, gNseqnc) by the
// memorial's judge (core/completude.h), on its own road. An incomplete memorial is set to 0; a complete one is raised from 0 or Null to 1 and otherwise
// keeps its status. A status that would not change is not written.
void Atualizar_Situacao();

// The section mask of any memorial from its questionnaire answers: 1 fuels, 2 air sources, 4 water.
// A question the dictionary lacks asks for no section. A memorial without its questionnaire row
// raises "No current record." 3021.
int Calcular_Secoes(dao::Database& banco, qint32 nmuncp, double nseqnc);

// The road of the data-entry sequence: the optional sections (1 fuels, 2 air sources, 4 water:
// balance and effluents) are reached only when the mask asks for them, and the inventory (8: raw
// materials, products, machines, solid wastes) and those sections only off the short road of a
// request naming a company situation, which goes from the registration straight to the delivery.
// The section of a window, by its title as the messages name it, and of the windows that write a
// table's rows; 0 for a window or a table every road reaches (the request, the registration, the
// delivery). The sanitary-sewage discharge (AGUA 999901) is the registration's as well: its row is
// on every road, judged there by the registration's boxes.
inline constexpr int kSecaoInventario = 8;
inline constexpr int kEstradaInteira = 1 | 2 | 4 | kSecaoInventario;
int Secao_Da_Janela(const QString& janela);
int Secao_Da_Tabela(const QString& tabela);
// Whether a request's situation (NSITCA) names a company situation: any but 0 or none.
bool Situacao_Nomeada(const vtq::Value& nsitca);
// The road of a memorial whose questionnaire asks for the sections `secoes`: nothing past the
// registration but the delivery on the short road, else the inventory and those sections.
inline int Estrada(int secoes, bool curta) {
    return curta ? 0 : secoes | kSecaoInventario;
}
// Whether a section is on the road of the mask `secoes`.
inline bool Na_Estrada(int secao, int secoes) {
    return secao == 0 || (secoes & secao) != 0;
}
// Whether `estrada` is the short road: no inventory, the registration then the delivery.
inline bool Estrada_Curta(int estrada) {
    return !Na_Estrada(kSecaoInventario, estrada);
}
// The road of a memorial, worked out here alone for a memorial of the database and for a file's:
// `resposta(n)` is its questionnaire's answer to question n (SQUEST01 to SQUEST20; a yes counts),
// `nsitca` its request's situation and `secoesDasPerguntas` the sections each question of the
// dictionary asks for (Secoes_Das_Perguntas; a question it lacks asks for none).
int Estrada_Das_Respostas(const std::function<vtq::Value(int pergunta)>& resposta, const vtq::Value& nsitca,
                          const QHash<int, int>& secoesDasPerguntas);
// The road of a memorial of `banco`, by Estrada_Das_Respostas over its request row. A memorial
// without that row raises "No current record." 3021.
int Estrada_Do_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc);
// The same, the whole road for a memorial without its questionnaire row, whose road is not known.
int Secoes_Da_Estrada(dao::Database& banco, qint32 nmuncp, double nseqnc);
// The road of the current memorial (gNmuncp, gNseqnc) as stored, where a window leaves for the next
// one (Secoes_Da_Estrada on the program's database).
int Estrada_Atual();
// The sections each question of the dictionary (DICNRQUEST) asks for, by question number, as
// Calcular_Secoes reads them: a memorial's mask is the sum of the bits of its questions answered yes.
QHash<int, int> Secoes_Das_Perguntas(dao::Database& banco);

// Whether a memorial table has a row for the key; with `coluna`, only rows whose column holds
// `valor` count.
bool Tem_Linha(const QString& tabela, qint32 nmuncp, double nseqnc, const QString& coluna = QString(),
               const vtq::Value& valor = vtq::Value());
// The same on another connection.
bool Tem_Linha(dao::Database& banco, const QString& tabela, qint32 nmuncp, double nseqnc,
               const QString& coluna = QString(), const vtq::Value& valor = vtq::Value());

// The status a change of memorial (nmuncp, nseqnc)'s rows leaves it, written in the caller's
// writer transaction (Executar_Transacao) after the change's statements, so that the change and
// its status are committed or undone together. Judged by the memorial's judge
// (core/completude.h) on the rows as the transaction now holds them: 0 when incomplete (a memorial
// without its questionnaire row, "No current record.", counts as incomplete), 1 when complete,
// whatever was stored: an exported memorial that changed goes back among those to export. Only a
// status that differs is written; nothing when an error has already rolled the change back
// (gHouveErro). Any other error passes on and rolls the change back with it.
// With `dadosMudaram` false (a row the program keeps for its own use removed, such as the air
// list's placeholder chimney, the memorial's data as the user entered it unchanged) the status is
// written as the chooser's sweep judges it (Situacao_Verificada): an incomplete memorial to 0, a
// complete one keeps its stored 1 or 2.
// A memorial without its company row (another company's file, or the memorial removed meanwhile)
// raises kMemorialAusente (core/banco.h) as a row not found (Recusar_Gravacao, core/errors.h):
// the change is undone with it.
void Gravar_Situacao_Alterada(qint32 nmuncp, double nseqnc, bool dadosMudaram = true);

// A change of memorial (nmuncp, nseqnc)'s rows, the one way every window includes, alters and
// deletes them: `comandos` run in one writer's transaction (Executar_Transacao); a statement that
// must find its row runs through Executar_Exigido, and when the statements together changed no row
// of the file the change is refused the same way («Registro não encontrado. Nada foi alterado.»).
// The memorial's status is then written (Gravar_Situacao_Alterada, `dadosMudaram`) in the same
// transaction. True only once committed: the window says its success then, and only then; on false
// nothing was stored, the failure has been told and the window keeps what was typed.
// The key is read once the statements have run (a save that numbers a new memorial sets it).
// Before the statements, the memorial's company row in the file is compared with the one the
// windows hold (Conferir_Identidade_Memorial, core/banco.h): a memorial under the same key that is
// not the one the windows read (another file put in place of VTQ.MDB, or the memorial changed by
// another program) is refused in words that say which, nothing written. Once committed, the row as
// the save left it is the one the windows hold (a registration that changed the CNPJ).
// The rows the windows show, as they read them (core/linhas_lidas.h), are compared with the file
// there too: what another program saved into them since is never written over (the save is refused
// in words, nothing written); once committed, the rows as this save left them are the windows'.
bool Gravar_Memorial(const qint32& nmuncp, const double& nseqnc, const std::function<void()>& comandos,
                     bool hourglass = true, bool dadosMudaram = true);

// A memorial's status (CSITCA), as the chooser and the export list show it: incomplete
// ("INCOMPLETO"), complete ("OK", to export), exported. A new memorial's row holds none until its
// first save judges it.
inline constexpr int kIncompleto = 0;
inline constexpr int kCompleto = 1;
inline constexpr int kExportado = 2;

// The one statement that writes a memorial's status: every save, the chooser's sweep, the import
// and the export write it here. On the program's database (`banco` nullptr) through Executar,
// inside the caller's writer transaction; on another connection with fail-on-error, in the
// caller's transaction on it.
void Escrever_Situacao(qint32 nmuncp, double nseqnc, int situacao, dao::Database* banco = nullptr);

// Writes CSITCA of a memorial in one writer's transaction. An error rolls it back and passes on
// to the trap of the calling event, which reports it and stops.
void Gravar_Situacao(qint32 nmuncp, double nseqnc, int situacao);
