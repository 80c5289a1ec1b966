// The memorial chooser on a database of 1 000 memorials with rows in every memorial table:
// filling its list, deleting one memorial, and the completeness sweep of "Tela inicial" (with
// everything to write, and with nothing).
#include "bench/pasta_memoriais.h"
#include "core/errors.h"
#include "core/mdiform.h"
#include "tests/support/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/exclusao.h"
#include "menu/frmVTQ.h"
#include "tests/support/events.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using bench::kMemoriais;
using bench::municipio;
using bench::Pasta;
using bench::Respostas;
using bench::sequencia;

void registrar() {
    registerCoreForms();
    registerMenuForms();
    registerPlaceholder(QStringLiteral("frmObjtv"), QStringLiteral("Dossivar"));
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
}

// Shows the chooser and runs its activation (queued after the show).
frmVTQ* abrirEscolha() {
    auto* w = ui::Forms::get<frmVTQ>(QStringLiteral("frmVTQ"));
    w->Show();
    testsupport::processEvents();
    return w;
}

} // namespace

// Opening the chooser: its query over EMPRS, the 1 000 rows with their status texts, activation.
static void BM_ChooserFillList(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    for (auto _ : state) {
        frmVTQ* w = abrirEscolha();
        benchmark::DoNotOptimize(w->fgrVTQ->Rows());
        state.PauseTiming();
        if (w->fgrVTQ->Rows() != kMemoriais + 1) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 linhas").arg(w->fgrVTQ->Rows()));
            break;
        }
        bench::fechar();
        state.ResumeTiming();
    }
    resetGlobals();
}
BENCHMARK(BM_ChooserFillList)->Unit(benchmark::kMillisecond);

// The 26 deletes of one memorial in their transaction.
static void BM_DeleteMemorial(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    abrirEscolha();
    testsupport::Memoriais db(gBanco);
    int i = 0;
    for (auto _ : state) {
        const int n = municipio(i), s = sequencia(i);
        const bool ok = Executar_Transacao([&] { Excluir_Memorial(n, s); }, false);
        state.PauseTiming();
        if (!ok || db.linhas(QStringLiteral("EMPRS"), n, s) != 0) {
            bench::parar(state, QStringLiteral("memorial não excluído"));
            break;
        }
        Pasta::inserir(db, i); // put it back for the next rounds
        i = (i + 1) % kMemoriais;
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_DeleteMemorial)->Unit(benchmark::kMillisecond);

// "&Excluir" as the user meets it: confirmation, the deletion, and the list filled again.
static void BM_ExcluirClick(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    frmVTQ* w = abrirEscolha();
    testsupport::Memoriais db(gBanco);
    respostas.simNao = ui::vbYes;
    for (auto _ : state) {
        state.PauseTiming();
        w->fgrVTQ->setRow(1);
        const QString codigo = w->fgrVTQ->TextMatrix(1, 0);
        state.ResumeTiming();
        w->cmdExcluir_Click();
        state.PauseTiming();
        const int n = codigo.left(3).toInt(), s = codigo.mid(3).toInt();
        if (db.linhas(QStringLiteral("EMPRS"), n, s) != 0) {
            bench::parar(state, QStringLiteral("memorial não excluído: ") + respostas.ultima);
            break;
        }
        Pasta::inserir(db, (n - 1) * 100 + (s - 1));
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_ExcluirClick)->Unit(benchmark::kMillisecond);

namespace {

// The 1 000 memorials, every tenth without its delivery row: the gap the sweep reports.
struct PastaComLacunas : Pasta {
    PastaComLacunas()
        : Pasta([](testsupport::Memoriais& db) {
              db.exec(QStringLiteral("DELETE FROM ENTRG WHERE ((NMUNCP - 1) * 100 + NSEQNC - 1) % 10 = 9"), {});
          }) {}
};

// Statuses 0, 1 and 2 in turn, and no inventory flag: the sweep then has 366 statuses and 3 000
// flags to write.
void desfazerVarredura() {
    gBanco->Execute(QStringLiteral("UPDATE EMPRS SET CSITCA = ((NMUNCP - 1) * 100 + NSEQNC - 1) % 3"));
    gBanco->Execute(
        QStringLiteral("UPDATE EMPRSINVNT SET SINVNTAR = NULL, SINVNTAGUA = NULL, SINVNTRESDU = NULL"));
}

// Whether "Tela inicial" ran as it should: one box per memorial without its delivery row, and
// the chooser closed.
bool varreduraCompleta(const Respostas& respostas) {
    return respostas.boxes == kMemoriais / 10 && !ui::Forms::isLoaded(QStringLiteral("MDIForm1"));
}

} // namespace

// "Tela inicial": every memorial examined, 100 gaps reported, statuses and flags written.
static void BM_CompletenessSweep(benchmark::State& state) {
    PastaComLacunas pasta;
    registrar();
    Respostas respostas;
    for (auto _ : state) {
        state.PauseTiming();
        frmVTQ* w = abrirEscolha();
        desfazerVarredura();
        respostas.boxes = 0;
        const qint64 antes = sqlite3_total_changes64(gBanco->handle());
        state.ResumeTiming();
        w->cmdVoltar_Click();
        state.PauseTiming();
        if (const qint64 gravadas = sqlite3_total_changes64(gBanco->handle()) - antes;
            !varreduraCompleta(respostas) || gravadas != 3366) {
            bench::parar(state, QStringLiteral("varredura inesperada: %1 caixas, %2 gravações")
                                    .arg(respostas.boxes)
                                    .arg(gravadas));
            break;
        }
        bench::fechar();
        state.ResumeTiming();
    }
    resetGlobals();
}
BENCHMARK(BM_CompletenessSweep)->Unit(benchmark::kMillisecond);

// "Tela inicial" again, nothing changed since the last: every memorial examined, 100 gaps
// reported, nothing written.
static void BM_CompletenessSweepNothingToWrite(benchmark::State& state) {
    PastaComLacunas pasta;
    registrar();
    Respostas respostas;
    abrirEscolha()->cmdVoltar_Click();
    bench::fechar();
    for (auto _ : state) {
        state.PauseTiming();
        frmVTQ* w = abrirEscolha();
        respostas.boxes = 0;
        const qint64 antes = sqlite3_total_changes64(gBanco->handle());
        state.ResumeTiming();
        w->cmdVoltar_Click();
        state.PauseTiming();
        if (const qint64 gravadas = sqlite3_total_changes64(gBanco->handle()) - antes;
            !varreduraCompleta(respostas) || gravadas != 0) {
            bench::parar(state, QStringLiteral("varredura inesperada: %1 caixas, %2 gravações")
                                    .arg(respostas.boxes)
                                    .arg(gravadas));
            break;
        }
        bench::fechar();
        state.ResumeTiming();
    }
    resetGlobals();
}
BENCHMARK(BM_CompletenessSweepNothingToWrite)->Unit(benchmark::kMillisecond);
