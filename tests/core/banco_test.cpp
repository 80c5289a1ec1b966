// The start-up check of the database file knows every table of the shipped database.
#include "core/banco.h"
#include "tests/support/program_folder.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(BancoTest, TheCheckKnowsEveryTableOfTheShippedDatabaseAndPassesIt) {
    testsupport::ProgramFolder folder;
    auto banco = dao::Database::Open(folder.databasePath());
    QSet<QString> noArquivo;
    for (dao::Recordset rs =
             banco->OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
         !rs.EOF_(); rs.MoveNext())
        noArquivo.insert(rs.Fields(0).toString());
    const QStringList& lista = Tabelas_Programa();
    EXPECT_EQ(QSet<QString>(lista.begin(), lista.end()), noArquivo);
    EXPECT_TRUE(Banco_Integro(*banco));
    banco->Execute(QStringLiteral("DROP TABLE SUGESTOES"));
    EXPECT_FALSE(Banco_Integro(*banco));
}
