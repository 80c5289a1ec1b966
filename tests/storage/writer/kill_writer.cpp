// A real writer of the program that stops at a chosen point of its transaction and waits to be
// killed, for the kill-during-save tests.
//
//   vtq_kill_writer <folder> incluir|excluir <point>
//   vtq_kill_writer <folder> exportar <point> <target folder>
//
// "incluir" writes the three master rows of the new memorial 150/15 (the request window's
// save); "excluir" deletes memorial 150/15 from the twenty-six memorial tables (the chooser's
// deletion). <point> is "comando:N" (just after the writer's N-th statement), "commit" (every
// statement run, just before the commit) or "gravado" (just after the commit returned).
// "exportar" exports memorial 123/45 into the target folder, as the main menu's "Exportar" does;
// its <point> is "parcial" (half of the provisional file written), "provisorio" (the provisional
// file written whole, before it takes its name), "no-lugar" (the file in its place, before the
// memorial is marked exported) or "concluida" (the export committed).
// On reaching it the program writes "PAUSA" on its standard output and waits for its end.
// Exit codes: 2 wrong arguments or no database, 3 the writer ended without reaching the point.
#include "core/errors.h"
#include "core/globals.h"
#include "menu/exclusao.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "request/mestre.h"
#include "transfer/exportacao.h"

#include <QApplication>
#include <QHash>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

PontoEscrita gPonto = PontoEscrita::Comando;
int gComando = 0; // with PontoEscrita::Comando: the statement after which to stop
int gComandos = 0;

[[noreturn]] void pausarAqui() {
    static const char kPausa[] = "PAUSA\n";
    if (write(STDOUT_FILENO, kPausa, sizeof kPausa - 1) < 0) _exit(4);
    for (;;)
        pause(); // inside the writer, with whatever it holds open, until the test kills it
}

void pausar(PontoEscrita ponto) {
    if (ponto != gPonto) return;
    if (ponto == PontoEscrita::Comando && ++gComandos != gComando) return;
    pausarAqui();
}

// Stops the export at its point; false for a point it does not know.
bool pausarExportacao(const QString& ponto) {
    if (ponto == QLatin1String("parcial")) {
        sys::setProvisionalWritePause(pausarAqui);
        return true;
    }
    const QHash<QString, transfer::PontoExportacao> pontos = {
        {QStringLiteral("provisorio"), transfer::PontoExportacao::ArquivoProvisorio},
        {QStringLiteral("no-lugar"), transfer::PontoExportacao::ArquivoNoLugar},
        {QStringLiteral("concluida"), transfer::PontoExportacao::Concluida},
    };
    if (!pontos.contains(ponto)) return false;
    transfer::setPausaExportacao([alvo = pontos[ponto]](transfer::PontoExportacao p, const QString&) {
        if (p == alvo) pausarAqui();
    });
    return true;
}

// A box here means the writer failed: said on standard error, answered at once.
class Caixas : public ui::MsgBoxHandler {
  public:
    int msgBox(const QString& prompt, int, const QString& title) override {
        std::fprintf(stderr, "caixa: %s: %s\n", qPrintable(title), qPrintable(prompt));
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The program's face and language, as the program sets them at start-up.
    ui::useProgramFont();
    sys::loadQtTranslations();
    const QStringList args = QApplication::arguments();
    const bool exportar = args.size() == 5 && args[2] == QLatin1String("exportar");
    if (args.size() != 4 && !exportar) {
        std::fprintf(stderr, "uso: vtq_kill_writer <pasta> incluir|excluir comando:N|commit|gravado\n"
                             "     vtq_kill_writer <pasta> exportar parcial|provisorio|no-lugar|concluida "
                             "<destino>\n");
        return 2;
    }
    const QString escritor = args[2], ponto = args[3];
    if (exportar) {
        if (!pausarExportacao(ponto)) {
            std::fprintf(stderr, "ponto desconhecido: %s\n", qPrintable(ponto));
            return 2;
        }
    } else if (ponto.startsWith(QLatin1String("comando:"))) {
        gPonto = PontoEscrita::Comando;
        gComando = ponto.mid(8).toInt();
    } else if (ponto == QLatin1String("commit")) {
        gPonto = PontoEscrita::AntesDoCommit;
    } else if (ponto == QLatin1String("gravado")) {
        gPonto = PontoEscrita::DepoisDoCommit;
    } else {
        std::fprintf(stderr, "ponto desconhecido: %s\n", qPrintable(ponto));
        return 2;
    }

    Caixas caixas;
    ui::setMsgBoxHandler(&caixas);
    sys::setAppPath(args[1]);
    if (exportar) {
        // The memorial the export list chose; the export opens its own connection.
        gNmuncpExp = vtq::Value(QStringLiteral("123"));
        gNseqncExp = vtq::Value(QStringLiteral("45"));
        gDrazaosocilExp = vtq::Value(QStringLiteral("ALFA S/A"));
        const bool exportado = transfer::Exportar_Dados(args[4], nullptr, {});
        std::fprintf(stderr, "a exportação terminou sem passar pelo ponto (%s)\n",
                     exportado ? "exportado" : "falhou");
        return 3;
    }
    // The connection as the data-entry frame opens it.
    try {
        gBanco = dao::Database::Open(sys::AppPath() + QStringLiteral("/VTQ.MDB"));
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        return 2;
    }
    gPausaEscrita = &pausar;

    bool gravado = false;
    if (escritor == QLatin1String("incluir")) {
        request::Solicitacao s;
        s.nmuncp = 150;
        s.nseqnc = 15;
        s.objeto = QStringLiteral("RENOVAÇÃO");
        s.atividade = QStringLiteral("2511000001");
        s.dativd = QStringLiteral("Fabricação de estruturas metálicas");
        s.microEpp = true;
        gravado = request::Incluir_Solicitacao(s, false);
    } else if (escritor == QLatin1String("excluir")) {
        gravado = Executar_Transacao([] { Excluir_Memorial(150, 15); }, /*hourglass=*/false);
    } else {
        std::fprintf(stderr, "escritor desconhecido: %s\n", qPrintable(escritor));
        return 2;
    }
    std::fprintf(stderr, "o escritor terminou sem passar pelo ponto (%s)\n", gravado ? "gravado" : "falhou");
    return 3;
}
