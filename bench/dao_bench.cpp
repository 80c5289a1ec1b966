// A thousand text rows sorted with the PTBR collation (accents kept, letter case ignored).
#include "platform/dao.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Fills a one-column table in a throwaway database, then times a query that returns the rows in
// PTBR order. Creation and inserts stay outside the timing loop, so a pass covers only opening the
// sorted recordset, counting its rows and releasing it.
static void BM_PtbrSortThousandRows(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = dao::Database::Create(QDir(dir.path()).filePath(QStringLiteral("VTQ.MDB")));
    db->ExecuteScript(QStringLiteral("CREATE TABLE PALAVRAS (P VARCHAR(40));"));
    const QStringList stems{QStringLiteral("água"),  QStringLiteral("Agua"),    QStringLiteral("ação"),
                            QStringLiteral("acao"),  QStringLiteral("Ênio"),    QStringLiteral("ótimo"),
                            QStringLiteral("Órgão"), QStringLiteral("pão"),     QStringLiteral("Pao"),
                            QStringLiteral("zinco"), QStringLiteral("Çedilha")};
    dao::DBEngine().BeginTrans();
    // Both multipliers are coprime with their moduli, so stems and numbers come scattered and no
    // number repeats: i = 1 takes stem 7 and number 919, "pão919".
    for (int i = 0; i < 1000; ++i)
        db->Execute(QStringLiteral("INSERT INTO PALAVRAS (P) VALUES (?)"),
                    {stems[(i * 7) % stems.size()] + QString::number((i * 7919) % 1000)}, dao::dbFailOnError);
    dao::DBEngine().CommitTrans();
    for (auto _ : state) {
        dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT P FROM PALAVRAS ORDER BY P COLLATE PTBR"));
        if (rs.RecordCount() != 1000) {
            state.SkipWithError("rows missing");
            break;
        }
        benchmark::DoNotOptimize(rs);
    }
    db->Close();
}
BENCHMARK(BM_PtbrSortThousandRows)->Unit(benchmark::kMicrosecond);
