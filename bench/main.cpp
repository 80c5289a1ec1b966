// Benchmarks run with one offscreen QApplication in the program's face and language, as the
// tests do. The run fails (exit status 1) when any benchmark stopped with an error, so that a
// benchmark that can no longer do its work is noticed, or when none ran.
#include "platform/form.h"
#include "platform/system.h"

#include <QApplication>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Shows the runs as the chosen reporter does, and counts those that stopped with an error.
class Contador : public benchmark::BenchmarkReporter {
  public:
    explicit Contador(std::unique_ptr<benchmark::BenchmarkReporter> exibir) : exibir_(std::move(exibir)) {}
    bool ReportContext(const Context& contexto) override {
        exibir_->SetOutputStream(&GetOutputStream());
        exibir_->SetErrorStream(&GetErrorStream());
        return exibir_->ReportContext(contexto);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) ++erros;
        exibir_->ReportRuns(runs);
    }
    void Finalize() override { exibir_->Finalize(); }
    int erros = 0;

  private:
    std::unique_ptr<benchmark::BenchmarkReporter> exibir_;
};

// The reporter --benchmark_format names (console by default), read before the library takes the
// arguments.
std::unique_ptr<benchmark::BenchmarkReporter> reporter(int argc, char** argv) {
    const char* prefixo = "--benchmark_format=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefixo, std::strlen(prefixo)) != 0) continue;
        const char* formato = argv[i] + std::strlen(prefixo);
        if (std::strcmp(formato, "json") == 0) return std::make_unique<benchmark::JSONReporter>();
    }
    const auto cor = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                           : benchmark::ConsoleReporter::OO_Tabular;
    return std::make_unique<benchmark::ConsoleReporter>(cor);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ui::useProgramFont();
    sys::loadQtTranslations();
    Contador contador(reporter(argc, argv));
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // A filter that matches no benchmark fails too: a group of them renamed away is noticed.
    const size_t rodados = ::benchmark::RunSpecifiedBenchmarks(&contador);
    ::benchmark::Shutdown();
    return contador.erros || rodados == 0 ? 1 : 0;
}
