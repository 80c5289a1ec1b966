// A real writer of the program that stops at a chosen point of its transaction and waits to be
// killed, for the kill-during-save tests.
//
//   vtq_kill_writer <folder> incluir|excluir <point>
//
// "incluir" writes the three master rows of the new memorial 150/15 (the request window's
// save); "excluir" deletes memorial 150/15 from the twenty-six memorial tables (the chooser's
// deletion). <point> is "comando:N" (just after the writer's N-th statement), "commit" (every
// statement run, just before the commit) or "gravado" (just after the commit returned).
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

#include <QApplication>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

PontoEscrita gPonto = PontoEscrita::Comando;
int gComando = 0; // with PontoEscrita::Comando: the statement after which to stop
int gComandos = 0;

void pausar(PontoEscrita ponto) {
    if (ponto != gPonto) return;
    if (ponto == PontoEscrita::Comando && ++gComandos != gComando) return;
    static const char kPausa[] = "PAUSA\n";
    if (write(STDOUT_FILENO, kPausa, sizeof kPausa - 1) < 0) _exit(4);
    for (;;)
        pause(); // inside the writer, with whatever it holds open, until the test kills it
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
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: vtq_kill_writer <pasta> incluir|excluir comando:N|commit|gravado\n");
        return 2;
    }
    const QString escritor = args[2], ponto = args[3];
    if (ponto.startsWith(QLatin1String("comando:"))) {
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
