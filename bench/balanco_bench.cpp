// The water-balance window on a database of 1 000 memorials with rows in every memorial table:
// opening it for one memorial, and saving an alteration of its balance.
#include "bench/pasta_memoriais.h"
#include "core/mdiform.h"
#include "tests/support/placeholder.h"
#include "water/frmBalancHidrc.h"
#include "water/register_balanco.h"

#include <benchmark/benchmark.h>

namespace {

using bench::kMemoriais;
constexpr int kN = 6; // the memorial whose balance is opened and altered
constexpr int kS = 1;
const QDate kData(2024, 3, 15);

// The 1 000 memorials, every one with rows in all twenty-six tables; the benchmarked memorial
// has 50 persons, its sanitary-sewage discharge and a balanced balance of nine lines with two
// complements.
struct Pasta : bench::PastaPrograma {
    Pasta() : PastaPrograma(preencher) {}
    static void preencher(testsupport::Memoriais& db) {
        for (int i = 0; i < kMemoriais; ++i)
            db.completo(bench::municipio(i), bench::sequencia(i),
                        QStringLiteral("Empresa %1 Indústria e Comércio Ltda").arg(i));
        db.exec("DELETE FROM AGUABALNCHIDRC WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
        db.exec("DELETE FROM AGUABALNCCOMPM WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
        db.exec("UPDATE EMPRSINVNT SET QFUNCNADMNS=10, QFUNCNPRODT=40 WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
        db.exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, QVAZAO) VALUES (?,?,999901,1,2.8)",
                {kN, kS});
        const QList<std::pair<int, double>> linhas{{2, 10.0}, {5, 3.5},  {31, 3.5}, {32, 10.0}, {51, 2.0},
                                                   {52, 1.0}, {61, 2.8}, {62, 7.7}, {63, 0.0}};
        for (const auto& [codigo, media] : linhas)
            db.balanco(kN, kS, codigo, media, kData);
        db.exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM, NCLASS) "
                "VALUES (?,?,?,2,'RIO TIETÊ',0), (?,?,?,63,'FOSSA',0)",
                {kN, kS, kData, kN, kS, kData});
    }
};

void registrar() {
    registerCoreForms();
    registerWaterBalanceForms();
    registerPlaceholder(QStringLiteral("frmVTQ"), QStringLiteral("Dossivar"));
}

frmBalancHidrc* abrir() {
    gNmuncp = kN;
    gNseqnc = kS;
    gAinfrm = kData;
    gDrazaosocil = QStringLiteral("Empresa 500 Indústria e Comércio Ltda");
    gSecoes = 4;
    auto* w = ui::Forms::get<frmBalancHidrc>(QStringLiteral("frmBalancHidrc"));
    w->Show();
    return w;
}

} // namespace

// Opening the window: its controls, the stored balance, the sanitary lines and the totals.
static void BM_BalancoAbrir(benchmark::State& state) {
    Pasta pasta;
    registrar();
    bench::Respostas caixas;
    bench::abrirFrame();
    for (auto _ : state) {
        frmBalancHidrc* w = abrir();
        QApplication::processEvents();
        state.PauseTiming();
        if (!w->mExisteBalanco || w->txtqmedia[7]->Text() != QStringLiteral("13,5") || caixas.boxes)
            state.SkipWithError("balance not shown");
        bench::descarregar(QStringLiteral("frmBalancHidrc"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_BalancoAbrir)->Unit(benchmark::kMillisecond);

// "&OK" of an alteration: the eight checks, the delete and the nine plus two inserts in one
// transaction, the success box.
static void BM_BalancoSalvarAlteracao(benchmark::State& state) {
    Pasta pasta;
    registrar();
    bench::Respostas caixas;
    bench::abrirFrame();
    frmBalancHidrc* w = abrir();
    for (auto _ : state) {
        state.PauseTiming();
        w->cmdAltrr->click();
        caixas.boxes = 0;
        state.ResumeTiming();
        w->cmdOk->click();
        state.PauseTiming();
        if (caixas.boxes != 1 || caixas.ultima != QStringLiteral("Alterado com Sucesso"))
            state.SkipWithError("alteration not saved");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_BalancoSalvarAlteracao)->Unit(benchmark::kMillisecond);
