// Building the printed memorial of a memorial of 1 000 items: 400 raw materials, 300 products,
// 150 machines, 50 wastes, 30 fuels, 50 air processes and 20 discharges of 10 parameters each,
// with its water balance and delivery row, from the window's load to its last page.
#include "bench/pasta_memoriais.h"
#include "printout/frmImpVtq.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using vtq::Value;

struct MemorialGrande : bench::PastaPrograma {
    MemorialGrande() : PastaPrograma(preencher) {
        // The templates the build copies beside the executables.
        const QDir modelos(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        for (const QString& n : modelos.entryList({QStringLiteral("*.html")}, QDir::Files))
            QFile::copy(modelos.filePath(n), QDir(path()).filePath(n));
    }
    static void preencher(testsupport::Memoriais& m) {
        const QDate d(2024, 3, 15);
        m.memorial(100, 1, QStringLiteral("Indústria Exemplo Ltda"), 1);
        m.exec("UPDATE EMPRS SET CIBGE=2121100001", {});
        m.exec("UPDATE EMPRSQUEST SET DOBJTO='LO'", {});
        m.exec("UPDATE EMPRSINVNT SET QAREACONST=1000", {});
        for (int i = 0; i < 700; ++i)
            m.exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
                   "QMATRIPRIMA, CUNIDDMEDDA) VALUES (100,1,?,?,?,'Item de exemplo',12.5,1201)",
                   {d, 11010001 + i, i < 400 ? "M" : "P"});
        for (int i = 1; i <= 150; ++i)
            m.exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
                   "DLOCALRESMD) VALUES (100,1,?,101001,?,1,50,1201,'Galpão')",
                   {d, i});
        for (int i = 1; i <= 50; ++i) {
            m.exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CESTDOFISCO, QRESDU, KRESDUORIGN) "
                   "VALUES (100,1,?,'A001',?,'S',2,'Restos da cozinha')",
                   {d, i});
            m.exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, ISITCA) "
                   "VALUES (100,1,?,'A001',?,'B01','Pátio','E')",
                   {d, i});
        }
        for (int i = 1; i <= 30; ++i) {
            m.exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES (100,1,?,1,?,10,1201)",
                   {d, i});
            m.exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
                   "CUNIDDMEDDA, IPOSCAESTCG) VALUES (100,1,?,1,?,1,1,5,1201,'A')",
                   {d, i});
        }
        m.chamine(100, 1, d);
        for (int i = 1; i <= 50; ++i) {
            m.exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, QFONTE, "
                   "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) VALUES "
                   "(100,1,?,10101,?,101001,2,1201,1,8,250,11010001,100,1201,1.5,1)",
                   {d, i});
            m.exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
                   "VALUES (100,1,?,10101,?,101001,1,1,1)",
                   {d, i});
        }
        for (int i = 1; i <= 20; ++i) {
            m.exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL, QVAZAO, QVAZAOLANCM, IMETDOVAZAO) "
                   "VALUES (100,1,100,?,81,10,10,'V')",
                   {i});
            for (int p = 1; p <= 10; ++p)
                m.exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, QCONCNBRUTA, CUNIDDMEDDA, "
                       "QCARGABRUTA) VALUES (100,1,100,?,?,1.5,1201,2)",
                       {i, p < 9 ? p : p + 1});
            m.exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) VALUES (100,1,100,?,1,1)", {i});
        }
        for (int c : {1, 31, 61}) m.balanco(100, 1, c, 5, d);
        m.exec("INSERT INTO ENTRG (NMUNCP, NSEQNC, DNOME, NDDD, NTELFN, NQUANT) VALUES (100,1,'Ana',11,34567890,1)", {});
    }
};

} // namespace

static void BM_MemorialImpressoDe1000Itens(benchmark::State& state) {
    MemorialGrande pasta;
    bench::Respostas respostas;
    registerAllForms();
    int paginas = 0;
    for (auto _ : state) {
        gNmuncpImp = QStringLiteral("100");
        gNseqncImp = QStringLiteral("1");
        ui::Form* f = ui::Forms::get(QStringLiteral("frmImpVtq"));
        f->Show();
        paginas = qobject_cast<frmImpVtq*>(f)->ord->ListCount() - 2;
        state.PauseTiming();
        bench::fechar();
        state.ResumeTiming();
    }
    state.counters["paginas"] = paginas;
    state.counters["caixas"] = respostas.boxes;
}
BENCHMARK(BM_MemorialImpressoDe1000Itens)->Unit(benchmark::kMillisecond)->Iterations(3);
