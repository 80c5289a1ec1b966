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

void preencher(testsupport::Memoriais db) {
    const QDate d(2024, 3, 15);
    dao::DBEngine().BeginTrans();
    for (int i = 0; i < kMemoriais; ++i) {
        const int n = bench::municipio(i), s = bench::sequencia(i);
        db.memorial(n, s, QStringLiteral("Empresa %1 Ltda").arg(i), 1, 0, {4});
        // Four dictionary discharges and one own type, shared by ten memorials each.
        const int tipos[] = {101, 102, 201, 1501, 999001 + i / 10};
        for (int t : tipos) {
            db.exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DDESPJ, QVAZAO, IMETDOVAZAO, "
                    "NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, "
                    "QVAZAOLANCM) VALUES (?,?,?,?,1,?,100,'E',0,0,0,81,0,0,0,100)",
                    {n, s, d, t, t > 999000 ? vtq::Value(QStringLiteral("Próprio %1").arg(t)) : vtq::Value::null()});
            for (int p = 0; p < 10; ++p)
                db.exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
                        "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, "
                        "ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1, QCARGABRUTA, ISINALCARGABRUTA, "
                        "QEXPNTCARGABRUTA, QCARGAFINAL, ISINALCARGAFINAL, QEXPNTCARGAFINAL, PEFICNTRATM) "
                        "VALUES (?,?,?,?,1,?,'C',250,'+',0,9104,50,'+',0,9104,25,'+',0,5,'+',0,80)",
                        {n, s, d, t, 104 + p});
            for (int u = 0; u < 3; ++u)
                db.exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, "
                        "NSEQNCTRATM) VALUES (?,?,?,?,1,?,?)",
                        {n, s, d, t, u + 1, u + 1});
        }
    }
    // Own parameters and treatment units of the file: 901 to 950 in use.
    for (int c = 901; c <= 950; ++c) {
        db.exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT) VALUES (1,1,101,1,?,?)",
                {c, QStringLiteral("Próprio %1").arg(c)});
        db.exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, DTRATM, NSEQNCTRATM) "
                "VALUES (1,1,101,1,?,?,?)",
                {c, QStringLiteral("Próprio %1").arg(c), c});
    }
    // The altered discharge has 20 parameters.
    for (int p = 0; p < 10; ++p)
        db.exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
                "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, "
                "QEXPNTCONCNFINAL, CUNIDDMEDDA1) VALUES (5,50,?,101,1,?,'C',250,'+',0,9104,50,'+',0,9104)",
                {d, 201 + p});
    dao::DBEngine().CommitTrans();
}

// Builds the 1 000 memorials once; every benchmark works on a fresh copy of that file.
QString baseEfluentes() {
    static QTemporaryDir dir;
    static const QString base = [] {
        const QString arquivo = dir.filePath(QStringLiteral("base.mdb"));
        QFile::copy(QStringLiteral(VTQ_TEMPLATE_DB), arquivo);
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        auto banco = dao::Database::Open(arquivo);
        preencher(testsupport::Memoriais(banco));
        banco->Close();
        return arquivo;
    }();
    return base;
}

class Pasta {
  public:
    Pasta() {
        QFile::copy(baseEfluentes(), dir_.filePath(QStringLiteral("VTQ.MDB")));
        QFile::setPermissions(dir_.filePath(QStringLiteral("VTQ.MDB")), QFile::ReadOwner | QFile::WriteOwner);
        sys::setAppPath(dir_.path());
    }

  private:
    QTemporaryDir dir_;
};

// The memorial in the middle of the file, current as the chooser leaves it.
void abrir() {
    bench::abrirPrograma();
    gNmuncp = 5;
    gNseqnc = 50;
    gAinfrm = QDate(2024, 3, 15);
    gDrazaosocil = QStringLiteral("Empresa 449 Ltda");
    gSecoes = 4;
}

} // namespace

// The navigator: three grids, translated parameters, ratios, reselection.
static void BM_EffluentNavigatorOpen(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    abrir();
    for (auto _ : state) {
        gModo = QStringLiteral("D");
        auto* w = ui::Forms::get<frminvntaguar>(QStringLiteral("frminvntaguar"));
        w->Show();
        state.PauseTiming();
        if (w->grdDespj->Rows() != 6 || w->grdPolnt->Rows() < 11 || w->grdTratm->Rows() != 4)
            state.SkipWithError("grids incomplete");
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

// "&Ok" on an altered discharge with 20 parameters: the update and the loads, one transaction.
static void BM_AlterDischargeWith20Parameters(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    abrir();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gModo = QStringLiteral("D");
        auto* n = ui::Forms::get<frminvntaguar>(QStringLiteral("frminvntaguar"));
        n->Show();
        n->grdDespj->setRow(1);
        n->grdDespj_DblClick();
        auto* w = qobject_cast<frminvntagua*>(ui::Forms::loaded(QStringLiteral("frminvntagua")));
        w->txtqvazao->setText(++i % 2 ? QStringLiteral("200") : QStringLiteral("100"));
        w->txtqvazao_LostFocus();
        state.ResumeTiming();
        w->cmdOk_Click();
        state.PauseTiming();
        testsupport::Memoriais db(gBanco);
        if (respostas.ultima != QLatin1String("Alterado com Sucesso"))
            state.SkipWithError(qPrintable(respostas.ultima));
        if (db.campo("SELECT QCARGABRUTA FROM AGUAPOLNT WHERE NMUNCP=5 AND NSEQNC=50 AND NPROCS=101 AND NPOLNT=201", {})
                .toDouble() != (i % 2 ? 50 : 25))
            state.SkipWithError("loads not recomputed");
        bench::descarregar(QStringLiteral("frminvntaguar"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_AlterDischargeWith20Parameters)->Unit(benchmark::kMillisecond);
