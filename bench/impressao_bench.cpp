// The printout's speed: a page of 50 table rows merged, 2 000 collected rows cut into page
// files, and a page file printed on a PDF sheet.
#include "platform/printer.h"
#include "printout/motor.h"
#include "printout/paginas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using vtq::Value;

// Writes a template into the benchmark's folder and returns its path. The file is closed when the
// function returns, so its bytes are on disk before the engine opens it.
QString modelo(const QTemporaryDir& dir, const QString& nome, const QByteArray& texto) {
    const QString caminho = QDir(dir.path()).filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(texto);
    return caminho;
}

// The marker names must match those cabecalho() passes to Imp_Campo, letter for letter, for the
// values to find their places.
const QByteArray kCabecalho =
    "<html><body>\n<table width=\"100%\"><tr><td>VTQ: <!--imp nome=\"NMUNCP\"--> / <!--imp nome=\"NSEQNC\"--></td>\n"
    "<td><!--imp nome=\"rs\"--></td><td>Data: <!--imp nome=\"data\"--></td></tr></table>\n";
const QByteArray kCorpo =
    "<h2>Matérias-primas</h2>\n<table border=\"1\" width=\"100%\">\n<tr><th>Código</th><th>Descrição</th>"
    "<th>Quantidade</th><th>Unidade</th><th>Estado</th></tr>\n<!--imp nome=\"Loop matéria prima\"-->\n</table>\n"
    "</body></html>\n";

void cabecalho() {
    printout::Imp_Campo(QStringLiteral("NMUNCP"), Value(7));
    printout::Imp_Campo(QStringLiteral("NSEQNC"), Value(QStringLiteral("001-0")));
    printout::Imp_Campo(QStringLiteral("data"), Value(QStringLiteral("15/03/2024")));
    printout::Imp_Campo(QStringLiteral("rs"), Value(QStringLiteral("Indústria Exemplo Ltda")));
}

// Collects n rows under the name of the body's loop marker. The table is declared with its 5
// columns first; columns then count from 1 and rows from 0, so l = 2 puts 1002 in column 1 and 25
// in column 3.
void linhas(int n) {
    const QString t = QStringLiteral("Loop matéria prima");
    printout::Imp_Tabela(t, 5);
    for (int l = 0; l < n; ++l) {
        printout::Imp_Celula(t, Value(1000 + l), 1, l);
        printout::Imp_Celula(t, Value(QStringLiteral("Matéria-prima de exemplo número %1").arg(l)), 2, l);
        printout::Imp_Celula(t, Value(12.5 * l), 3, l);
        printout::Imp_Celula(t, Value(QStringLiteral("t/mês")), 4, l);
        printout::Imp_Celula(t, Value(QStringLiteral("Sólido")), 5, l);
        printout::Imp_Atributo(t, Value(QStringLiteral(" valign=\"top\" ")), 2, l);
    }
}

} // namespace

// One page: header fields and a table of 50 rows merged into header and body, written as a file.
static void BM_PaginaCom50Linhas(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cab = modelo(dir, QStringLiteral("cab.html"), kCabecalho);
    const QString corpo = modelo(dir, QStringLiteral("mat prima.html"), kCorpo);
    // The engine and the page list keep their state in globals, so what an earlier benchmark left
    // is cleared before a new page folder is made.
    printout::Reiniciar_Motor();
    printout::Reiniciar_Paginas();
    printout::Nova_Pasta_Paginas();
    for (auto _ : state) {
        // Fields and rows are collected anew in each pass, so the time covers collecting them as
        // well as merging and writing the page.
        cabecalho();
        linhas(50);
        printout::Montar_Pagina(cab, corpo);
        benchmark::DoNotOptimize(printout::gArquivoPagina);
    }
    printout::Apagar_Temporarios();
}
BENCHMARK(BM_PaginaCom50Linhas)->Unit(benchmark::kMillisecond);

// 2 000 collected row ends cut into pages of 34 rows (59 page files).
static void BM_Paginar2000Linhas(benchmark::State& state) {
    QTemporaryDir dir;
    const QString corpo = modelo(dir, QStringLiteral("Processos.html"),
                                 "<html><body><table><tr><td>Processo</td><!--imp nome=\"inicio\"-->\n</TR>"
                                 "<!--imp nome=\"fim\"--></table><p>fim</p></body></html>");
    QString coletado = QStringLiteral("\r\n</TR>\r\n");
    for (int l = 0; l < 1999; ++l) // with the heading row's end: 2 000 row ends
        coletado += QStringLiteral("<TR>\r\n<TD  >Fonte %1</TD>\r\n<TD  >Chaminé</TD>\r\n<TD  >12,5</TD>\r\n</TR>\r\n").arg(l);
    printout::Reiniciar_Motor();
    printout::Reiniciar_Paginas();
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the page files of the pass before, untimed, so they do not pile up over the run.
        printout::Apagar_Temporarios();
        printout::Nova_Pasta_Paginas();
        printout::Ligar_Paginacao(QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("<tr><td>sep</td>"), 34);
        printout::Desligar_Paginacao();
        // Sets the collected text directly, in place of printing 2 000 rows; only the cutting into
        // pages is then timed.
        printout::gLinhasAcumuladas = coletado;
        state.ResumeTiming();
        printout::Montar_Pagina(QString(), corpo);
        // 58 full pages take 58 x 34 = 1 972 row ends and the last page the other 28; the counter
        // is expected to stand at 58 for these 59 files.
        if (printout::gPaginasPaginador != 58) {
            state.SkipWithError("wrong page count");
            break;
        }
    }
    printout::Apagar_Temporarios();
}
BENCHMARK(BM_Paginar2000Linhas)->Unit(benchmark::kMillisecond);

// A page file of 50 rows printed on one PDF sheet.
static void BM_ImprimirPaginaEmPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cab = modelo(dir, QStringLiteral("cab.html"), kCabecalho);
    const QString corpo = modelo(dir, QStringLiteral("mat prima.html"), kCorpo);
    printout::Reiniciar_Motor();
    printout::Reiniciar_Paginas();
    printout::Nova_Pasta_Paginas();
    cabecalho();
    linhas(50);
    printout::Montar_Pagina(cab, corpo);
    // The page is built once and its path copied from the global; every pass prints this same
    // file, so it must stay until the loop ends.
    const QString pagina = printout::gArquivoPagina;
    // The output is chosen before the job begins, and the setting is put back after the job ends
    // because it outlives this function.
    sys::setPdfOutput(QDir(dir.path()).filePath(QStringLiteral("saida.pdf")));
    sys::HtmlPrintJob job;
    // After SkipWithError the loop below runs zero times, so no page goes to a job that failed to
    // begin.
    if (!job.begin()) state.SkipWithError("no PDF");
    const sys::PageMargins m{0.6, 0, 0.75, 0.75};
    // All passes add their page to one open job, so the cost of beginning and ending the PDF stays
    // out of the figure.
    for (auto _ : state) job.printPage(pagina, QStringLiteral(" 1 / 12"), m);
    job.end();
    sys::setPdfOutput(QString());
    printout::Apagar_Temporarios();
}
BENCHMARK(BM_ImprimirPaginaEmPdf)->Unit(benchmark::kMillisecond);
