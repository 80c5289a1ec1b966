// The program's own files come from where it is installed, its data from the folder the command
// line names: the built program started on a folder that holds only its database prints a
// memorial whole, with no box; a program installed without one of its templates says so once,
// naming it, and prints nothing.
#include "platform/dao.h"
#include "tests/display/programa.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"
#include "tests/support/servidor_impressao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace instalacaotest {
namespace {

constexpr int kN = 100, kS = 1;
const QString kMenu = QStringLiteral("VTQ - Dossivar");
const QString kGerenciador = QStringLiteral("Gerenciador de impressão ");

class InstalacaoNaTela : public tela::ProgramaEmExecucao<> {
  protected:
    void SetUp() override {
        if (!servidor.falta().isEmpty()) GTEST_SKIP() << servidor.falta().toStdString();
        // The folder holds the database alone, with one memorial in every section.
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais(banco).emTodasAsSecoes(kN, kS, QStringLiteral("Indústria Exemplo Ltda"));
        banco->Close();
        ASSERT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VTQ.MDB")});
    }

    // Each box on the screen, by its title, answered with Enter: the program's own words ("VTQ",
    // "Trelvisa") or the central handler's ("Atenção", its "Anote este Numero").
    void lerCaixas() {
        for (bool outra = true; outra;) {
            outra = false;
            for (const QString& titulo :
                 {QStringLiteral("VTQ"), QStringLiteral("Trelvisa"), QStringLiteral("Atenção")}) {
                const QString caixa = abertaComo(QStringLiteral("^%1$").arg(titulo));
                if (caixa.isEmpty()) continue;
                tela::guardarTela(QStringLiteral("caixa-%1").arg(caixas.size()));
                caixas << titulo;
                teclar(caixa, QStringLiteral("Return"));
                (void)QTest::qWaitFor([&] { return abertaComo(QStringLiteral("^%1$").arg(titulo)) != caixa; },
                                      tela::prazo(5000));
                outra = true;
            }
        }
    }
    // "Impressão", the memorial's "OK", then "I" (print) once its pages are made: false when the
    // print manager never came by the deadline.
    bool imprimir(bool pedirImpressao) {
        const QString menu = janela(kMenu);
        if (menu.isEmpty()) return false;
        lerCaixas();
        // "Impressão", then the memorial's "OK" on the list.
        if (!clicar(menu, QStringLiteral("lblImpressao")) || !clicar(menu, QStringLiteral("Command2"))) return false;
        const QString impressao = janela(QStringLiteral("Impressão do Dossivar - VTQ"));
        if (impressao.isEmpty()) return false;
        // The window takes no key while it makes the pages: "I" is typed until the print starts.
        QElapsedTimer relogio;
        relogio.start();
        // A print has started once its manager is on the screen or its job at the server.
        const qsizetype trabalhos = servidor.trabalhos().size();
        const auto comecou = [&] {
            return !abertaComo(QRegularExpression::escape(kGerenciador)).isEmpty() ||
                   servidor.trabalhos().size() > trabalhos;
        };
        while (relogio.elapsed() < tela::prazo(90000)) {
            lerCaixas();
            if (comecou()) return true;
            if (!pedirImpressao) {
                if (!caixas.isEmpty()) return false;
            } else {
                tela::guardarTela(QStringLiteral("impressao"));
                teclar(impressao, QStringLiteral("alt+i")); // "Imprimir" of the print options
            }
            if (QTest::qWaitFor(comecou, 3000)) return true;
        }
        return false;
    }

    testsupport::ServidorImpressao servidor;
    QStringList caixas;
};

// The pages of a PDF file, as text.
QStringList paginas(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(tela::prazo(60000));
    QStringList lista = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!lista.isEmpty() && lista.last().trimmed().isEmpty()) lista.removeLast();
    return lista;
}

// The built program started on a folder holding only its database, then on one that also holds a
// file of a template's name (the user's, not the program's): the memorial is printed whole, from
// the program's own templates, with no box.
TEST_F(InstalacaoNaTela, TheBuiltProgramPrintsTheMemorialWholeWithItsOwnTemplatesWhateverTheDataFolderHolds) {
    for (const bool alheio : {false, true}) {
        SCOPED_TRACE(alheio ? "a capa.html of the user's beside the database" : "the database alone");
        caixas.clear();
        if (alheio) {
            QFile f(QDir(pasta.path()).filePath(QStringLiteral("capa.html")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<html><body>Uma capa do usuário</body></html>\n");
        }
        ASSERT_NO_FATAL_FAILURE(iniciar());
        ASSERT_TRUE(imprimir(true)) << "the print never started; boxes: " << caixas.join(" | ").toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return abertaComo(QRegularExpression::escape(kGerenciador)).isEmpty(); }, tela::prazo(120000)));
        ASSERT_TRUE(servidor.esperarTrabalhos());
        lerCaixas();
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(" | ").toStdString();
        // Every page whole: the cover, then pages with the header of the memorial.
        const QStringList texto = paginas(servidor.saida());
        ASSERT_GE(texto.size(), 5) << texto.join("\n----\n").toStdString();
        EXPECT_TRUE(texto.first().contains(QStringLiteral("Memorial de Caracterização do Empreendimento")))
            << texto.first().toStdString();
        for (qsizetype i = 1; i < texto.size(); ++i)
            EXPECT_TRUE(texto[i].contains(QStringLiteral("Data:")) && texto[i].contains(QStringLiteral("100")))
                << "page " << i + 1 << ":\n" << texto[i].toStdString();
        vtq.kill();
        vtq.waitForFinished();
    }
}

TEST_F(InstalacaoNaTela, AProgramInstalledWithoutATemplateSaysSoNamingItAndPrintsNothing) {
    // The program installed in a folder of its own, its templates beside it but the header.
    QTemporaryDir instalacao;
    programa = QDir(instalacao.path()).filePath(QStringLiteral("vtq"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VTQ_PROGRAM), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDir modelos(testsupport::sourceDir() + QStringLiteral("/printout/templates"));
    for (const QString& n : modelos.entryList(QDir::Files))
        if (n != QLatin1String("cab.html")) {
            ASSERT_TRUE(QFile::copy(modelos.filePath(n), QDir(instalacao.path()).filePath(n)));
        }
    ASSERT_NO_FATAL_FAILURE(iniciar());
    EXPECT_FALSE(imprimir(false)) << "a print started";
    // Once the program has dealt with the box's answer nothing more is said, no print manager is
    // open, and nothing reaches the print server.
    const QString mostrada = janelasAbertas().section(QLatin1Char(' '), 0, 0);
    ASSERT_FALSE(mostrada.isEmpty()) << "the program shows no window";
    ASSERT_TRUE(emDia(mostrada));
    lerCaixas();
    EXPECT_TRUE(aberta(kGerenciador).isEmpty()) << "the print manager is open";
    // One box of the program's own (its words, naming the template, are read by the print window's
    // own tests), none of the central handler's.
    EXPECT_EQ(caixas, QStringList{QStringLiteral("VTQ")});
    EXPECT_TRUE(servidor.trabalhos().isEmpty());
    EXPECT_FALSE(QFile::exists(servidor.saida()));
}

} // namespace
} // namespace instalacaotest
