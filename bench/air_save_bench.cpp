// The air entry window's saves and field look-ups on a database of 1 000 memorials with 20
// processes and 40 control equipment rows each.
#include "air/frmFontesPolucAr.h"
#include "bench/pasta_memoriais.h"

#include <benchmark/benchmark.h>

namespace {

using bench::kMemoriais;
using bench::Respostas;
const QDate kData(2024, 3, 15);

// Memorial after memorial with one chimney, 20 processes and two equipment rows each.
struct Pasta : bench::PastaPrograma {
    Pasta() : PastaPrograma(preencher) {}
    static void preencher(testsupport::Memoriais& db) {
        for (int i = 0; i < kMemoriais; ++i) {
            const int n = 1 + i / 100, s = 1 + i % 100;
            db.memorial(n, s, QStringLiteral("Empresa %1").arg(i), 1, 0, {}, kData);
            db.exec(QStringLiteral(
                        "INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT) VALUES (?,?,?,999)"),
                    {n, s, kData});
            for (int p = 1; p <= 20; ++p) {
                db.exec(QStringLiteral(
                            "INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QFONTE, "
                            "CMATRIPRIMA, NCHAMNIDENT) VALUES (?,?,?,?,1,?,1,1,999)"),
                        {n, s, kData, p, p});
                for (int e = 1; e <= 2; ++e)
                    db.exec(QStringLiteral(
                                "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, "
                                "NECP, NSEQNCECP, QECP) VALUES (?,?,?,?,1,?,?,?,1)"),
                            {n, s, kData, p, p, e, e});
            }
        }
    }
};

frmFontesPolucAr* abrir(const QString& modo) {
    bench::abrirPrograma();
    gNmuncp = 5;
    gNseqnc = 50;
    gAinfrm = kData;
    gModo = modo;
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    e->Show();
    return e;
}

} // namespace

static void BM_AirProcessSave(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    frmFontesPolucAr* e = abrir(QStringLiteral("Incluir_Processo"));
    int item = 100;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<std::pair<ui::TextBox*, QString>> campos{{e->txtnChamnIdent, "999"},
                                                             {e->txtnprocs, "7"},
                                                             {e->txtnprocsident, QString::number(++item)},
                                                             {e->txtcFonte, "7"},
                                                             {e->txtqCapcdFonte, "2,5"},
                                                             {e->txtcUniddCapcdFonte, "1001"},
                                                             {e->txtqFonte, "2"},
                                                             {e->txtcMatrl, "1"},
                                                             {e->txtqMatriPrima, "100"},
                                                             {e->txtcUniddMatrl, "1001"},
                                                             {e->txtqTeorS, "1"},
                                                             {e->txtqPerdoFuncmHora, "8"},
                                                             {e->txtqPerdoFuncmDia, "200"}};
        for (const auto& [t, v] : campos)
            t->setText(v);
        state.ResumeTiming();
        e->Incluir_Processo();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirProcessSave)->Unit(benchmark::kMillisecond);

static void BM_AirEquipmentSave(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    frmFontesPolucAr* e = abrir(QStringLiteral("Incluir_ProcsECP"));
    int necp = 100;
    for (auto _ : state) {
        state.PauseTiming();
        ++necp;
        const QList<std::pair<ui::TextBox*, QString>> campos{{e->txtnprocs, "3"},
                                                             {e->txtnprocsident, "1"},
                                                             {e->txtcFonte, "3"},
                                                             {e->txtnECP, QString::number(necp)},
                                                             {e->txtnSeqncECP, QString::number(necp)},
                                                             {e->txtqECP, "1"}};
        for (const auto& [t, v] : campos)
            t->setText(v);
        state.ResumeTiming();
        e->Incluir_ProcsECP();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirEquipmentSave)->Unit(benchmark::kMillisecond);

// The field look-ups: the stack number, the equipment code and the equipment sequence.
static void BM_AirFieldLookups(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    frmFontesPolucAr* e = abrir(QStringLiteral("Incluir_ProcsECP"));
    e->txtnprocs->setText(QStringLiteral("3"));
    e->txtnprocsident->setText(QStringLiteral("1"));
    e->txtcFonte->setText(QStringLiteral("3"));
    for (auto _ : state) {
        e->txtnChamnIdent->setText(QStringLiteral("999"));
        e->txtnChamnIdent_LostFocus();
        e->txtnECP->setText(QStringLiteral("1"));
        e->txtnECP_LostFocus();
        e->txtnSeqncECP->setText(QStringLiteral("2"));
        e->txtnSeqncECP_LostFocus();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirFieldLookups)->Unit(benchmark::kMillisecond);
