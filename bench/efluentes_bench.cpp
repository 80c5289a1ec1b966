// The effluent windows on a database of 1 000 memorials, each with 5 discharges, 10 parameters
// and 3 treatment units per discharge: opening the navigator and each entry window to include,
// finding an own code, and altering a discharge with 20 parameters (loads recomputed).
#include "bench/pasta_memoriais.h"
#include "core/errors.h"
#include "core/pesquisa.h"
#include "water/efluentes.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvntaguar.h"
#include "water/frminvttrat.h"

#include <benchmark/benchmark.h>

namespace {

using bench::kMemoriais;
using bench::Respostas;

// The parameters of every discharge: codes of the dictionary.
constexpr int kParametros[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

// A parameter row of 250 mg/L raw and 50 mg/L final over a discharge of 100 m³/h: its loads 25
// and 5, its efficiency 80, as their rule derives them; pH and the like (100 to 103) none.
void inserirParametro(testsupport::Memoriais& db, int n, int s, const QDate& d, int despejo, int npolnt,
                      const vtq::Value& descricao) {
    const bool semCargas = npolnt >= 100 && npolnt <= 103;
    const auto valor = [&](double v) { return semCargas ? vtq::Value::null() : vtq::Value(v); };
    db.exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT, IFORMAOBTNC, "
            "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, "
            "QEXPNTCONCNFINAL, CUNIDDMEDDA1, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, QCARGAFINAL, "
            "ISINALCARGAFINAL, QEXPNTCARGAFINAL, PEFICNTRATM) "
            "VALUES (?,?,?,?,1,?,?,'C',250,'+',0,9104,50,'+',0,9104,?,'+',0,?,'+',0,?)",
            {n, s, d, despejo, npolnt, descricao, valor(25), valor(5), valor(80)});
}

// The 1 000 memorials, each with its sanitary sewage and 5 discharges of 100 m³/h (four of the
// dictionary and one own type, shared by ten memorials), each with 10 parameters and 3 treatment
// units; own parameters and treatment units 901 to 950 in memorial 1/1; the full-size memorial.
void preencher(testsupport::Memoriais& db) {
    bench::Pasta::memoriais(db);
    bench::memorialGrande(db);
    const QDate d = bench::kData;
    for (const char* t : {"AGUATRATM", "AGUAPOLNT", "AGUALOCALLANCM", "AGUA"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP <= 10 AND NPROCS <> 999901").arg(QLatin1String(t)), {});
    for (int i = 0; i < kMemoriais; ++i) {
        const int n = bench::municipio(i), s = bench::sequencia(i);
        const int tipos[] = {101, 102, 201, 1501, 999001 + i / 10};
        for (int t : tipos) {
            db.exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DDESPJ, QVAZAO, IMETDOVAZAO, "
                    "NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, "
                    "QVAZAOLANCM) VALUES (?,?,?,?,1,?,100,'E',0,0,0,81,0,0,0,100)",
                    {n, s, d, t, t > 999000 ? vtq::Value(QStringLiteral("Próprio %1").arg(t)) : vtq::Value::null()});
            for (int p : kParametros)
                inserirParametro(db, n, s, d, t, p, vtq::Value::null());
            for (int u = 0; u < 3; ++u)
                db.exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, "
                        "NSEQNCTRATM) VALUES (?,?,?,?,1,?,?)",
                        {n, s, d, t, u + 1, u + 1});
        }
    }
    // Own parameters and treatment units of the file: 901 to 950 in use.
    for (int c = 901; c <= 950; ++c) {
        inserirParametro(db, 1, 1, d, 101, c, QStringLiteral("Próprio %1").arg(c));
        db.exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, DTRATM, NSEQNCTRATM) "
                "VALUES (1,1,?,101,1,?,?,?)",
                {d, c, QStringLiteral("Próprio %1").arg(c), c - 900 + 3}); // after units 1 to 3
    }
    // The altered discharge has 20 parameters.
    for (int p : {201, 202, 203, 204, 205, 206, 207, 301, 302})
        inserirParametro(db, 5, 50, d, 101, p, vtq::Value::null());
    inserirParametro(db, 5, 50, d, 101, 901, QStringLiteral("Próprio 901"));
}

// Builds the memorials once; every benchmark works on a fresh copy of that file.
struct Pasta : bench::PastaPrograma {
    Pasta() : PastaPrograma({}, base(QStringLiteral("efluentes"), preencher)) {}
};

// The memorial in the middle of the file (or another), current as the chooser leaves it.
void abrir(int n = 5, int s = 50, const QString& razao = bench::razaoSocial(449)) {
    bench::abrirPrograma();
    gNmuncp = n;
    gNseqnc = s;
    gAinfrm = bench::kData;
    gDrazaosocil = razao;
}

} // namespace

// The navigator: three grids, translated parameters, ratios, reselection.
static void BM_EffluentNavigatorOpen(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), 5, 50)) return;
    Respostas respostas;
    abrir();
    for (auto _ : state) {
        gModo = QStringLiteral("D");
        auto* w = ui::Forms::get<frminvntaguar>(QStringLiteral("frminvntaguar"));
        w->Show();
        state.PauseTiming();
        if (w->grdDespj->Rows() != 7 || w->grdPolnt->Rows() < 11 || w->grdTratm->Rows() != 4) {
            bench::parar(state, QStringLiteral("grades incompletas: %1, %2, %3 linhas")
                                    .arg(w->grdDespj->Rows())
                                    .arg(w->grdPolnt->Rows())
                                    .arg(w->grdTratm->Rows()));
            break;
        }
        bench::descarregar(QStringLiteral("frminvntaguar"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_EffluentNavigatorOpen)->Unit(benchmark::kMillisecond);

// Each entry window in include mode, with its lists.
static void BM_EntryWindowInclude(benchmark::State& state) {
    static const char* const janelas[] = {"frminvntagua", "frminvaguap", "frminvttrat"};
    static const char* const modos[] = {"ID", "IP", "IT"};
    const int k = int(state.range(0));
    Pasta pasta;
    Respostas respostas;
    abrir();
    for (auto _ : state) {
        gModo = QLatin1String(modos[k]);
        ui::Form* w = ui::Forms::get(QLatin1String(janelas[k]));
        w->Show();
        state.PauseTiming();
        bench::descarregar(QLatin1String(janelas[k]));
        state.ResumeTiming();
    }
    state.SetLabel(janelas[k]);
    bench::encerrar();
}
BENCHMARK(BM_EntryWindowInclude)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A new own code: discharge type, parameter, treatment unit.
static void BM_OwnCode(benchmark::State& state) {
    const int k = int(state.range(0));
    Pasta pasta;
    Respostas respostas;
    abrir();
    for (auto _ : state) {
        if (k == 0)
            benchmark::DoNotOptimize(Proximo_Codigo(QStringLiteral("Despejos")));
        else if (k == 1)
            benchmark::DoNotOptimize(efluentes::Primeiro_Codigo_Livre(QStringLiteral("AGUAPOLNT"), QStringLiteral("NPOLNT")));
        else
            benchmark::DoNotOptimize(efluentes::Primeiro_Codigo_Livre(QStringLiteral("AGUATRATM"), QStringLiteral("NTRATM")));
    }
    state.SetLabel(k == 0 ? "discharge type" : k == 1 ? "parameter" : "treatment unit");
    bench::encerrar();
}
BENCHMARK(BM_OwnCode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

namespace {

// "&Ok" on discharge 101 of the current memorial, altered: its flow 200 and 100 in turn, the loads
// of its `parametro` (250 mg/L raw) derived again from it. Stops the benchmark when the save
// fails, or when the memorial is no longer one the program takes whole after it.
void alterarDespejo(benchmark::State& state, const QString& pasta, int parametro) {
    Respostas respostas;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gModo = QStringLiteral("D");
        auto* n = ui::Forms::get<frminvntaguar>(QStringLiteral("frminvntaguar"));
        n->Show();
        n->grdDespj->setRow(1);
        n->grdDespj_DblClick();
        auto* w = qobject_cast<frminvntagua*>(ui::Forms::loaded(QStringLiteral("frminvntagua")));
        if (!w || w->txtnprocs->Text().toInt() != 101) {
            bench::parar(state, QStringLiteral("despejo 101 não aberto: ") + respostas.vistas());
            break;
        }
        w->txtqvazao->setText(++i % 2 ? QStringLiteral("200") : QStringLiteral("100"));
        w->txtqvazao_LostFocus();
        respostas.todas.clear();
        state.ResumeTiming();
        w->cmdOk_Click();
        state.PauseTiming();
        testsupport::Memoriais db(gBanco);
        if (respostas.ultima != QLatin1String("Alterado com Sucesso")) {
            bench::parar(state, respostas.vistas());
            break;
        }
        const double carga = db.campo("SELECT QCARGABRUTA FROM AGUAPOLNT WHERE NMUNCP=? AND NSEQNC=? AND "
                                      "NPROCS=101 AND NPOLNT=?",
                                      {gNmuncp, gNseqnc, parametro})
                                 .toDouble();
        if (carga != (i % 2 ? 50 : 25)) {
            bench::parar(state, QStringLiteral("cargas não derivadas de novo: %1").arg(carga));
            break;
        }
        bench::descarregar(QStringLiteral("frminvntaguar"));
        state.ResumeTiming();
    }
    if (!state.error_occurred()) bench::memorialAceito(state, pasta, int(gNmuncp), int(gNseqnc));
}

} // namespace

// "&Ok" on an altered discharge with 20 parameters: the update and the loads, one transaction.
static void BM_AlterDischargeWith20Parameters(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), 5, 50)) return;
    abrir();
    alterarDespejo(state, pasta.path(), 201);
    bench::encerrar();
}
BENCHMARK(BM_AlterDischargeWith20Parameters)->Unit(benchmark::kMillisecond);

// "&Ok" on an altered discharge of the full-size memorial (10 000 items among the 1 000
// memorials): the update, the loads of its parameter and what the save judges.
static void BM_AlterDischargeMemorialGrande(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), bench::kNmuncpGrande, bench::kNseqncGrande)) return;
    abrir(bench::kNmuncpGrande, bench::kNseqncGrande, QStringLiteral("Grande Indústria S/A"));
    alterarDespejo(state, pasta.path(), 106);
    bench::encerrar();
}
BENCHMARK(BM_AlterDischargeMemorialGrande)->Unit(benchmark::kMillisecond);
