// The request form drawn onto the preview picture, as every tick of the preview does: the four
// queries on the main menu's connection and every drawing step.
#include "bench/pasta_memoriais.h"
#include "request_form/alvo.h"

#include <benchmark/benchmark.h>

static void BM_RequestFormPreviewPass(benchmark::State& state) {
    bench::Pasta pasta;
    bench::Respostas respostas;
    registerAllForms();
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    testsupport::Memoriais db(menu->mBanco);
    db.exec(QStringLiteral("INSERT OR IGNORE INTO MUNCP (NMUNCP, DMUNCP) VALUES (5, 'MUNICÍPIO')"), {});
    gNmuncpExp = QStringLiteral("5");
    gNseqncExp = QStringLiteral("50");
    // The preview picture of a maximised window: 1 280 pixels wide, 16 000 twips high.
    QImage imagem(1280, 1067, QImage::Format_RGB32);
    imagem.setDotsPerMeterX(3780);
    imagem.setDotsPerMeterY(3780);
    for (auto _ : state) {
        request_form::AlvoImagem alvo(&imagem);
        menu->Solicitacaode(alvo);
        alvo.Concluir();
    }
    bench::encerrar();
}
BENCHMARK(BM_RequestFormPreviewPass)->Unit(benchmark::kMillisecond);
