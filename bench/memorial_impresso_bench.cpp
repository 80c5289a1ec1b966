// Building the printed memorial, from the window's load to its last page: a memorial of 1 000
// items (400 raw materials, 300 products, 150 machines, 50 wastes, 30 fuels, 50 air processes and
// 20 discharges of 10 parameters each), and one of about 500 pages with every section paginated.
// Both have their water balance and delivery row.
#include "bench/pasta_memoriais.h"
#include "bench/pausas.h"
#include "printout/frmImpVtq.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

using vtq::Value;

// How many items each section of the memorial has; the items of a section are alike.
struct Itens {
    int materias;
    int produtos;
    int maquinas;
    int residuos;
    int combustiveis;
    int processos; // air processes, one control equipment each
    int descargas; // discharges, ten parameters and one treatment each
    // Whether the raw materials' and products' codes are in the materials dictionary, as they are
    // in a dictionary of thousands of entries; otherwise each is described by its own row.
    bool noDicionario = false;
};

constexpr Itens kMilItens{400, 300, 150, 50, 30, 50, 20};

// The window cuts a raw-material or product page every 46 rows, a machine page every 45, a waste
// page every 9 wastes; fuels take 4 rows, air processes and discharges are cut by their templates.
constexpr Itens kQuinhentasPaginas{6000, 6000, 2250, 450, 120, 150, 80, true};

struct Memorial : bench::PastaPrograma {
    explicit Memorial(const Itens& itens)
        : PastaPrograma([&itens](testsupport::Memoriais& m) { preencher(m, itens); }) {
        // The templates the build copies beside the executables.
        const QDir modelos(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        for (const QString& n : modelos.entryList({QStringLiteral("*.html")}, QDir::Files))
            QFile::copy(modelos.filePath(n), QDir(path()).filePath(n));
    }
    static void preencher(testsupport::Memoriais& m, const Itens& itens) {
        const QDate d(2024, 3, 15);
        m.memorial(100, 1, QStringLiteral("Indústria Exemplo Ltda"), 1);
        m.exec("UPDATE EMPRS SET CIBGE=2121100001", {});
        m.exec("UPDATE EMPRSQUEST SET DOBJTO='LO'", {});
        m.exec("UPDATE EMPRSINVNT SET QAREACONST=1000", {});
        for (int i = 0; i < itens.materias + itens.produtos; ++i)
            m.exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
                   "QMATRIPRIMA, CUNIDDMEDDA) VALUES (100,1,?,?,?,'Item de exemplo',12.5,1201)",
                   {d, 11010001 + i, i < itens.materias ? "M" : "P"});
        if (itens.noDicionario)
            m.exec("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA) SELECT DISTINCT CMATRIPRIMA, 'Item do dicionário' "
                   "FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA NOT IN (SELECT CMATRIPRIMA FROM DICNRMATRIPRIMA)",
                   {});
        for (int i = 1; i <= itens.maquinas; ++i)
            m.exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
                   "DLOCALRESMD) VALUES (100,1,?,101001,?,1,50,1201,'Galpão')",
                   {d, i});
        for (int i = 1; i <= itens.residuos; ++i) {
            m.exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CESTDOFISCO, QRESDU, KRESDUORIGN) "
                   "VALUES (100,1,?,'A001',?,'S',2,'Restos da cozinha')",
                   {d, i});
            m.exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, ISITCA) "
                   "VALUES (100,1,?,'A001',?,'B01','Pátio','E')",
                   {d, i});
        }
        for (int i = 1; i <= itens.combustiveis; ++i) {
            m.exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES (100,1,?,1,?,10,1201)",
                   {d, i});
            m.exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
                   "CUNIDDMEDDA, IPOSCAESTCG) VALUES (100,1,?,1,?,1,1,5,1201,'A')",
                   {d, i});
        }
        m.chamine(100, 1, d);
        for (int i = 1; i <= itens.processos; ++i) {
            m.exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, QFONTE, "
                   "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) VALUES "
                   "(100,1,?,10101,?,101001,2,1201,1,8,250,11010001,100,1201,1.5,1)",
                   {d, i});
            m.exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
                   "VALUES (100,1,?,10101,?,101001,1,1,1)",
                   {d, i});
        }
        for (int i = 1; i <= itens.descargas; ++i) {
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

// Each iteration loads and shows the print window on memorial 100 / 1, which builds every page;
// the window is closed untimed. Counters: the pages made, the boxes shown, the longest stretch
// without events in ms (the worst of the iterations) and the dispatcher's passes per build.
void Construir(benchmark::State& state, const Itens& itens) {
    Memorial pasta(itens);
    bench::Respostas respostas;
    registerAllForms();
    bench::Pausas pausas;
    int paginas = 0;
    for (auto _ : state) {
        gNmuncpImp = QStringLiteral("100");
        gNseqncImp = QStringLiteral("1");
        pausas.iniciar();
        ui::Form* f = ui::Forms::get(QStringLiteral("frmImpVtq")); // its load builds the pages
        f->Show();
        pausas.terminar();
        paginas = qobject_cast<frmImpVtq*>(f)->ord->ListCount() - 2;
        state.PauseTiming();
        bench::fechar();
        state.ResumeTiming();
    }
    state.counters["paginas"] = paginas;
    state.counters["caixas"] = respostas.boxes;
    state.counters["pausa_max_ms"] = pausas.maiorMs();
    state.counters["passagens"] = benchmark::Counter(pausas.passagens, benchmark::Counter::kAvgIterations);
}

} // namespace

static void BM_MemorialImpressoDe1000Itens(benchmark::State& state) {
    Construir(state, kMilItens);
}
BENCHMARK(BM_MemorialImpressoDe1000Itens)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_MemorialImpressoDe500Paginas(benchmark::State& state) {
    Construir(state, kQuinhentasPaginas);
}
BENCHMARK(BM_MemorialImpressoDe500Paginas)->Unit(benchmark::kMillisecond)->Iterations(1);
