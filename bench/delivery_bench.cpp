// The delivery window on a database of 1 000 memorials: loading it with its fee, and a save.
#include "bench/pasta_memoriais.h"
#include "delivery/frmEntrg.h"

#include <benchmark/benchmark.h>

namespace {

frmEntrg* abrirEntrega(int i) {
    gNmuncp = bench::municipio(i);
    gNseqnc = bench::sequencia(i);
    gAinfrm = QDate(2024, 3, 15);
    auto* w = ui::Forms::get<frmEntrg>(QStringLiteral("frmEntrg"));
    w->Show();
    return w;
}

void prepararFee(testsupport::Memoriais& db) {
    // An industry with built area, no micro-enterprise: the fee's full computation.
    db.exec(QStringLiteral("UPDATE EMPRS SET CIBGE=2121100001, SMICROEMPRS='N'"), {});
    db.exec(QStringLiteral("UPDATE EMPRSQUEST SET SMICROEPP=0"), {});
    db.exec(QStringLiteral("UPDATE EMPRSINVNT SET QAREACONST=100"), {});
    db.exec(QStringLiteral("UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO'"), {});
}

} // namespace

// Loading the window: its row read into the fields, and the fee computed.
static void BM_DeliveryLoad(benchmark::State& state) {
    bench::Pasta pasta;
    registerAllForms();
    bench::Respostas respostas;
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    testsupport::Memoriais db(gBanco);
    prepararFee(db);
    int i = 0;
    for (auto _ : state) {
        frmEntrg* w = abrirEntrega(i);
        state.PauseTiming();
        if (w->txtvrecta->Text() != QLatin1String("65,00") || respostas.boxes) {
            bench::parar(state, QStringLiteral("taxa: ") + w->txtvrecta->Text() + QLatin1Char(' ') + respostas.ultima);
            break;
        }
        w->Unload();
        i = (i + 1) % bench::kMemoriais;
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_DeliveryLoad)->Unit(benchmark::kMillisecond);

// "&Alterar", then "&OK": the checks and the row replaced in one transaction.
static void BM_DeliverySave(benchmark::State& state) {
    bench::Pasta pasta;
    registerAllForms();
    bench::Respostas respostas;
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    testsupport::Memoriais db(gBanco);
    frmEntrg* w = abrirEntrega(0);
    w->cmdAlterar_Click();
    w->txtDNOME->setText(QStringLiteral("Maria"));
    w->txtDCARGO->setText(QStringLiteral("Gerente"));
    w->txtNRG->setText(QStringLiteral("123456"));
    w->txtnDDD->setText(QStringLiteral("11"));
    w->txtntelfn->setText(QStringLiteral("12345678"));
    w->optANEXO[1]->setValue(true);
    for (auto _ : state) {
        gModo = QStringLiteral("Alterar");
        w->Gravar_Entrg();
        state.PauseTiming();
        if (db.linhas(QStringLiteral("ENTRG"), 1, 1) != 1) {
            bench::parar(state, QStringLiteral("entrega não gravada: ") + respostas.ultima);
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_DeliverySave)->Unit(benchmark::kMillisecond);
