#pragma once
// The rows an entry window shows, as it read them from the program's database. A save compares
// them, in its transaction, with the rows the file holds, so that what another program saved since
// the window read it is never written over without a word: such a save is refused, nothing written,
// the window keeps what was typed, and opening the window again shows the file's values.
#include "platform/dao.h"
#include "platform/value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QObject;

// A row's key within the current memorial: its columns and values, the memorial's key aside.
using Chave_Linha = QList<QPair<QString, vtq::Value>>;

// Keeps the rows of `tabela` of the current memorial (gNmuncp, gNseqnc) that `chave` names (one
// row under its whole key, or every row of the memorial under none) as the program's database
// holds them now, for `janela`: their columns `colunas` (or expressions of them), those the
// window's boxes show and its save writes (never one the program derives in the save, such as the
// memorial's status). Called once the window has read them to show them; what was kept before for
// the same window under the same key is replaced (a file that cannot be read keeps nothing). Kept
// while the window is loaded.
void Guardar_Linha_Lida(const QObject* janela, const QString& tabela, const Chave_Linha& chave,
                        const QStringList& colunas);

// Inside a save's transaction, before its statements (Gravar_Memorial): every row kept for a
// loaded window is compared with the file. Rows that another program changed, added or removed
// since the window read them are refused (Recusar_Gravacao) in the words of kRegistroAlterado; all
// of them removed, in those of kRegistroAusente (core/errors.h). Nothing is written then.
void Conferir_Linhas_Lidas(dao::Database& banco);

// The kept rows as `banco` holds them at the end of a save's transaction; once it is committed,
// Adotar_Linhas_Lidas keeps them as the windows' reading: the program's own save is not another
// program's change.
struct Releitura_Linhas {
    QList<QPair<quint64, QList<QList<vtq::Value>>>> linhas;
};
Releitura_Linhas Reler_Linhas_Lidas(dao::Database& banco);
void Adotar_Linhas_Lidas(const Releitura_Linhas& releitura);

// A file put in place of the one the windows read (taken by the connection in its stead: a backup
// copied back, a good copy over a damaged one) is the file they hold from then on: its rows, as it
// holds them now, are their reading, and a save writes into it what is still typed.
void Retomar_Linhas_Lidas(dao::Database& banco);

inline const QString kRegistroAlterado = QStringLiteral(
    "Outro programa alterou este registro depois que esta janela o leu. Nada foi gravado, para não desfazer o "
    "que o outro programa gravou. O que foi digitado continua na janela: para ver os valores do arquivo, feche "
    "esta janela e abra-a de novo; então altere o que quiser e salve.");
