// The registration window on a database of 1 000 memorials: loading a memorial, the save that
// moves a provisional memorial to its key, an alteration whose discharge has 50 parameter rows,
// an alteration of the full-size memorial, and the municipality picker over 5 000 municipalities
// (opening it, one type-ahead key).
#include "bench/pasta_memoriais.h"
#include "core/derivados.h"
#include "core/errors.h"
#include "registration/estado.h"
#include "registration/frmPesqs.h"
#include "registration/frmVTQCadast.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

using vtq::Value;

// Answers every box: OK, Yes to "Confirma Alterações?" and No to the chooser's offer to export;
// keeps the first prompt, or the last success and when it was shown.
struct Sim : bench::Respostas {
    int msgBox(const QString& prompt, int style, const QString&) override {
        if (prompt.endsWith(QLatin1String("com Sucesso"))) sucesso = std::chrono::steady_clock::now();
        if (ultima.isEmpty() || prompt.endsWith(QLatin1String("com Sucesso"))) ultima = prompt;
        if ((style & 7) != ui::vbYesNo) return ui::vbOK;
        return prompt == QStringLiteral("Confirma Alterações?") ? ui::vbYes : ui::vbNo;
    }
    std::chrono::steady_clock::time_point sucesso;
};

// The 1 000 memorials in municipalities 1 to 10, each registered, the full-size memorial, and
// 5 000 more municipalities.
struct Pasta : bench::Pasta {
    Pasta() : bench::Pasta(preencher) {}
    static void preencher(testsupport::Memoriais& db) {
        bench::memorialGrande(db);
        for (int m = 1000; m < 6000; ++m)
            db.exec(QStringLiteral("INSERT INTO MUNCP (NMUNCP, DMUNCP) VALUES (?, ?)"),
                    {m, QStringLiteral("MUNICÍPIO %1 DO INTERIOR").arg((m * 7919) % 100000, 5, 10, QLatin1Char('0'))});
    }
};

void abrirFrame() {
    registerAllForms();
    bench::abrirFrame();
    gDcnae = QStringLiteral("Fabricação de estruturas metálicas");
    gCnaeW = 2.5;
    gSmicroepp = true;
    gDobjto = QStringLiteral("LP");
}

// What the chooser takes from a stored memorial as it opens it: its activity's description, its
// micro-enterprise answer and its object.
void comoAEscolha(qint32 n, double s) {
    testsupport::Memoriais db(gBanco);
    gDcnae = db.campo(QStringLiteral("SELECT DATIVD FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
    gSmicroepp = db.campo(QStringLiteral("SELECT SMICROEPP FROM EMPRSQUEST WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
    gDobjto = db.campo(QStringLiteral("SELECT DOBJTO FROM EMPRSQUEST WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
}

// The rows of a new memorial under the provisional key.
void provisorio(testsupport::Memoriais& db) {
    db.exec(QStringLiteral("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, DOBJTO, NSITCA) VALUES (100, 0, 'LP', 0)"), {});
    db.exec(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CIBGE) VALUES "
                           "(100, 0, ?, ?, 2511000001)"),
            {QString(QChar(0xA0)), QString(QChar(0xA0))});
    db.exec(QStringLiteral("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, CCLASFKESTRO) VALUES (100, 0, 0)"), {});
}

frmVTQCadast* carregar(qint32 n, double s, const QString& modo) {
    gNmuncp = n;
    gNseqnc = s;
    gModoMemorial = modo;
    auto* w = ui::Forms::get<frmVTQCadast>(QStringLiteral("frmVTQCadast"));
    w->Exibir_Cadastro();
    return w;
}

// What the user types into a new memorial, in GUARULHOS (350).
void preencher(frmVTQCadast* w) {
    w->txtdRazaoSocil->setText(QStringLiteral("ALFA LTDA"));
    w->txtdLogrd->setText(QStringLiteral("RUA DAS FLORES"));
    w->txtnlogrd->setText(QStringLiteral("120"));
    w->txtccep->setText(QStringLiteral("07010100"));
    w->txtdmuncp->setText(QStringLiteral("GUARULHOS"));
    w->txtnMuncp->setText(QStringLiteral("350"));
    gNmuncp = 350;
    w->mNmuncpProvisorio = 100;
    w->txtqareaterrn->setText(QStringLiteral("1500"));
    w->txtqareaconst->setText(QStringLiteral("800"));
    w->mskhInicProdc->setText(QStringLiteral("0730"));
    w->mskhFimProdc->setText(QStringLiteral("1700"));
    w->txtnprodtmes->setText(QStringLiteral("12"));
    w->txtnprodtdia->setText(QStringLiteral("22"));
    w->txtqfuncnadmns->setText(QStringLiteral("20"));
    w->txtqfuncnprodt->setText(QStringLiteral("25"));
    w->txtdrespn->setText(QStringLiteral("JOSE"));
    w->txtnDDDResps->setText(QStringLiteral("11"));
    w->txtntelfnResps->setText(QStringLiteral("99887766"));
    w->txtdcontt->setText(QStringLiteral("RUA B"));
    w->optEsgtoPublc->setValue(true);
}

// Times OK of an alteration of memorial (n, s), `mudar` changing its boxes each time beforehand
// (untimed); the frame opened again after each. Stops at the first OK that does not save. With
// `ateOAviso` (a benchmark of manual time) only the wait until "Alterado com Sucesso" is timed,
// not the opening of the next window that follows the box.
void medirAlteracao(benchmark::State& state, Sim& sim, qint32 n, double s,
                    const std::function<void(frmVTQCadast*)>& mudar, bool ateOAviso = false) {
    for (auto _ : state) {
        state.PauseTiming();
        frmVTQCadast* w = carregar(n, s, QStringLiteral("Alterar"));
        mudar(w);
        sim.ultima.clear();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        w->cmkOk_Click();
        const auto fim = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (sim.ultima != QLatin1String("Alterado com Sucesso")) {
            bench::parar(state, sim.ultima);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>((ateOAviso ? sim.sucesso : fim) - inicio).count());
        bench::fechar(); // the unloaded windows deleted too: none piles up over the iterations
        bench::abrirFrame();
        state.ResumeTiming();
    }
}

} // namespace

// Exibir_Cadastro of a registered memorial: the set-up, the joined row, the names, the discharge.
static void BM_CadastroCarregar(benchmark::State& state) {
    Pasta pasta;
    Sim sim;
    abrirFrame();
    for (auto _ : state) {
        frmVTQCadast* w = carregar(5, 50, QStringLiteral("Alterar"));
        benchmark::DoNotOptimize(w->txtdRazaoSocil->Text());
        state.PauseTiming();
        if (w->txtccep->Text() != QLatin1String("07010-100")) {
            state.SkipWithError("not loaded");
            break;
        }
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_CadastroCarregar)->Unit(benchmark::kMillisecond);

// OK of a provisional memorial: the check, the new key, the three inserts and the copy, the
// deletions, the discharge and the status, in one transaction.
static void BM_CadastroSalvarMovendo(benchmark::State& state) {
    Pasta pasta;
    Sim sim;
    abrirFrame();
    testsupport::Memoriais db(gBanco);
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* t : {"EMPRS", "EMPRSQUEST"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP=350").arg(QLatin1String(t)), {});
        provisorio(db);
        frmVTQCadast* w = carregar(100, 0, QStringLiteral("Incluir"));
        preencher(w);
        w->fAlterou();
        sim.ultima.clear();
        state.ResumeTiming();
        w->cmkOk_Click();
        state.PauseTiming();
        if (sim.ultima != QStringLiteral("Incluído com Sucesso") || db.linhas(QStringLiteral("EMPRS"), 350, 1) != 1)
            {
            bench::parar(state, sim.ultima);
            break;
        }
        bench::fechar();
        bench::abrirFrame();
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_CadastroSalvarMovendo)->Unit(benchmark::kMillisecond);

// OK of an alteration of the staff, from which the sanitary-sewage discharge's flow, its 50
// parameter rows' loads and the balance's sanitary lines are derived again. The staff goes from
// the memorial's 50 persons to 51 and back in turn.
static void BM_CadastroSalvarParametros(benchmark::State& state) {
    Pasta pasta;
    Sim sim;
    abrirFrame();
    comoAEscolha(5, 50);
    testsupport::Memoriais db(gBanco);
    // 50 parameters of the sewage in mg/L (a unit the parameter window lists): the dictionary's 19
    // that take it and 31 own ones; their loads those their rule derives.
    QList<int> codigos{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 202, 203, 204, 205, 206, 207, 301, 302};
    for (int c = 901; codigos.size() < 50; ++c)
        codigos << c;
    for (int c : codigos)
        db.exec(QStringLiteral("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT, "
                               "IFORMAOBTNC, QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, "
                               "ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1, ISINALCARGABRUTA, QEXPNTCARGABRUTA, "
                               "ISINALCARGAFINAL, QEXPNTCARGAFINAL) VALUES (5, 50, ?, 999901, 1, ?, ?, 'C', 2.5, '+', 2, "
                               "9104, 5, '+', 1, 9104, '+', 0, '+', 0)"),
                {bench::kData, c, c > 900 ? vtq::Value(QStringLiteral("Próprio %1").arg(c)) : vtq::Value::null()});
    if (!Executar_Transacao([] { derivados::Derivar_Despejo(5, 50, derivados::kEsgoto, 1); }, false)) {
        bench::parar(state, QStringLiteral("cargas não derivadas: ") + sim.ultima);
        return;
    }
    if (!bench::memorialAceito(state, pasta.path(), 5, 50)) return;
    int funcionarios = 40;
    medirAlteracao(state, sim, 5, 50, [&](frmVTQCadast* w) {
        funcionarios = funcionarios == 40 ? 41 : 40;
        w->txtqfuncnprodt->setText(QString::number(funcionarios));
        w->optEsgtoPublc->setValue(true);
    });
    bench::encerrar();
}
BENCHMARK(BM_CadastroSalvarParametros)->Unit(benchmark::kMillisecond);

// OK of an alteration of the full-size memorial (10 000 items among the 1 000 memorials): only
// its district changes, in turn, and the memorial stays whole. Timed through the opening of the
// next window, the raw materials' list of 5 000 items, that the user waits for too; with 1 as
// argument, only until "Alterado com Sucesso" shows: the checks, the writes, what derives from the
// registration and the judgement of the memorial.
static void BM_CadastroSalvarMemorialGrande(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), bench::kNmuncpGrande, bench::kNseqncGrande)) return;
    Sim sim;
    abrirFrame();
    comoAEscolha(bench::kNmuncpGrande, bench::kNseqncGrande);
    int vez = 0;
    medirAlteracao(
        state, sim, bench::kNmuncpGrande, bench::kNseqncGrande,
        [&](frmVTQCadast* w) {
            w->txtdbairr->setText(++vez % 2 ? QStringLiteral("JARDIM") : QStringLiteral("CENTRO"));
        },
        state.range(0) == 1);
    if (!state.error_occurred())
        bench::memorialAceito(state, pasta.path(), bench::kNmuncpGrande, bench::kNseqncGrande);
    state.SetLabel(state.range(0) == 1 ? "until the success box" : "through the next window");
    bench::encerrar();
}
BENCHMARK(BM_CadastroSalvarMemorialGrande)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening the picker: 5 019 municipalities read and placed in the sorted list, one preselected.
static void BM_PesquisaAbrir(benchmark::State& state) {
    Pasta pasta;
    Sim sim;
    abrirFrame();
    provisorio(*std::make_unique<testsupport::Memoriais>(gBanco));
    frmVTQCadast* w = carregar(100, 0, QStringLiteral("Incluir"));
    w->txtdmuncp->setText(QStringLiteral("SÃO PAULO"));
    for (auto _ : state) {
        gModoPesqs = kCarregandoMuncp;
        auto* p = ui::Forms::get<frmPesqs>(QStringLiteral("frmPesqs"));
        benchmark::DoNotOptimize(p->lstPesquisas->ListCount());
        state.PauseTiming();
        if (p->lstPesquisas->ListCount() < 5000 || p->lstPesquisas->Text() != QStringLiteral("SÃO PAULO"))
            {
            state.SkipWithError("list incomplete");
            break;
        }
        ui::Forms::unload(QStringLiteral("frmPesqs"));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_PesquisaAbrir)->Unit(benchmark::kMillisecond);

// One key of the type-ahead in the picker's search box over 5 019 entries.
static void BM_PesquisaTecla(benchmark::State& state) {
    Pasta pasta;
    Sim sim;
    abrirFrame();
    provisorio(*std::make_unique<testsupport::Memoriais>(gBanco));
    carregar(100, 0, QStringLiteral("Incluir"));
    gModoPesqs = kCarregandoMuncp;
    auto* p = ui::Forms::get<frmPesqs>(QStringLiteral("frmPesqs"));
    const QString teclas = QStringLiteral("ta"); // the last entries of the list
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (i % 2 == 0) p->txt_Pesquisas->setText(QString());
        int k = teclas.at(i % 2).unicode();
        ++i;
        state.ResumeTiming();
        p->txt_Pesquisas_KeyPress(k);
        benchmark::DoNotOptimize(p->lstPesquisas->ListIndex());
    }
    bench::encerrar();
}
BENCHMARK(BM_PesquisaTecla)->Unit(benchmark::kMicrosecond);
