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
    // Memorial 100/1, one the program takes whole, its items in every section those of `itens`.
    static void preencher(testsupport::Memoriais& m, const Itens& itens) {
        const QDate d = bench::kData;
        bench::perguntas(m);
        m.exec("INSERT OR IGNORE INTO MUNCP (NMUNCP, DMUNCP) VALUES (100, 'CIDADE DO MEMORIAL')", {});
        m.exec("INSERT OR IGNORE INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (100, '070**', 1)", {});
        bench::memorialCompleto(m, 100, 1, QStringLiteral("Indústria Exemplo Ltda"));
        m.exec("UPDATE EMPRSINVNT SET QAREACONST=1000 WHERE NMUNCP=100", {});
        // The memorial's own items give way to the benchmark's.
        for (const char* t : {"MATRIPRIMAPRODT", "MAQNAEQUPM", "ARECP", "AR", "AGUATRATM", "AGUAPOLNT",
                              "AGUALOCALLANCM"})
            m.exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP=100").arg(QLatin1String(t)), {});
        m.exec("DELETE FROM AGUA WHERE NMUNCP=100 AND NPROCS=101", {});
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
                   "CUNIDDMEDDA1, DLOCALRESMD) VALUES (100,1,?,101001,?,1,50,1201,3406,'Galpão')",
                   {d, i});
        for (int i = 1; i <= itens.residuos; ++i) {
            m.exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, ICLASSRESDU, CESTDOFISCO, QRESDU, "
                   "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (100,1,?,'A001',?,2,'S',2,2103,'I/O','Restos da cozinha')",
                   {d, i});
            m.exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
                   "CUNIDDMEDDA, ISITCA) VALUES (100,1,?,'A001',?,'B01','Pátio',2,2103,'E')",
                   {d, i});
        }
        for (int i = 1; i <= itens.combustiveis; ++i) {
            m.exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES (100,1,?,1,?,10,1201)",
                   {d, i});
            m.exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
                   "CUNIDDMEDDA, IPOSCAESTCG) VALUES (100,1,?,1,?,1,1,5,1201,'A')",
                   {d, i});
        }
        for (int i = 1; i <= itens.processos; ++i) {
            m.exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, QFONTE, "
                   "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) VALUES "
                   "(100,1,?,10101,?,101001,2,1201,1,8,250,11010001,100,1201,1.5,1)",
                   {d, i});
            m.exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
                   "VALUES (100,1,?,10101,?,101001,1,1,1)",
                   {d, i});
        }
        // Discharges of 10 m³/h, each parameter 250 mg/L raw and 50 mg/L final: loads 2,5 and 0,5,
        // efficiency 80; pH and the like (100 to 103) none.
        const int parametros[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
        const auto derivado = [](int npolnt, double v) {
            return npolnt >= 100 && npolnt <= 103 ? vtq::Value::null() : vtq::Value(v);
        };
        for (int i = 1; i <= itens.descargas; ++i) {
            m.exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
                   "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
                   "VALUES (100,1,?,101,?,10,'V',0,0,0,81,0,0,0,10)",
                   {d, i});
            for (int p : parametros)
                m.exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
                       "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, "
                       "QEXPNTCONCNFINAL, CUNIDDMEDDA1, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, QCARGAFINAL, "
                       "ISINALCARGAFINAL, QEXPNTCARGAFINAL, PEFICNTRATM) "
                       "VALUES (100,1,?,101,?,?,'C',250,'+',0,9104,50,'+',0,9104,?,'+',0,?,'+',0,?)",
                       {d, i, p, derivado(p, 2.5), derivado(p, 0.5), derivado(p, 80)});
            m.exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) "
                   "VALUES (100,1,?,101,?,1,1)",
                   {d, i});
        }
    }
};

// Each iteration loads and shows the print window on memorial 100 / 1, which builds every page;
// the window is closed untimed. Counters: the pages made, the boxes shown, the longest stretch
// without events in ms (the worst of the iterations) and the dispatcher's passes per build.
void Construir(benchmark::State& state, const Itens& itens) {
    Memorial pasta(itens);
    if (!bench::memorialAceito(state, pasta.path(), 100, 1)) return;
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
