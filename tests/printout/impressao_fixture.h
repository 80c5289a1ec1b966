/*
 * Runs the printout from templates to PDF for tests: it fills a temporary program folder, installs
 * build steps with known page counts, shows the viewer and reads the printed sheets back as text.
 * Steps are chosen with secoes or dozePaginas before the pages are built. Steps, PDF path and
 * memorial keys live outside the fixture, so TearDown clears them for the next test.
 */
#pragma once
// A program folder with the shipped templates and the test ones, test sections installed as the
// printout's build steps, and the viewer opened on memorial 7/1.
#include "app/forms.h"
#include "core/errors.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/printer.h"
#include "printout/contexto.h"
#include "printout/frmImpVtq.h"
#include "printout/frmImpVtqGere.h"
#include "printout/motor.h"
#include "printout/paginas.h"
#include "printout/secoes.h"
#include "tests/support/events.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace testsupport {

// The position is the section number used by secoes, so the order must follow steps 0 to 9.
inline const char* const kTitulos[10] = {"Informações Cadastrais", "Matéria Prima", "Produtos",
                                         "Máquinas e Equipamentos", "Resíduos", "Combustível",
                                         "Fontes de Poluição do Ar", "Balanço Hídrico",
                                         "Fontes de Poluição da Água", "Entrega do VTQ"};

class ImpressaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        printout::Limpar_Passos();
        // QFile::copy does not overwrite: for a name present in both folders, the shipped
        // template, copied first, would stay.
        for (const QString& origem : {sourceDir() + QStringLiteral("/printout/templates"),
                                      sourceDir() + QStringLiteral("/tests/printout/modelos")})
            for (const QString& n : QDir(origem).entryList(QDir::Files))
                QFile::copy(QDir(origem).filePath(n), QDir(pasta.path()).filePath(n));
        pdf = QDir(saida.path()).filePath(QStringLiteral("impressao.pdf"));
        sys::setPdfOutput(pdf);
    }
    void TearDown() override {
        // Forms are unloaded and pending events handled while the steps and globals still stand,
        // so no late handler meets state already reset.
        ui::Forms::unloadAll();
        QApplication::processEvents();
        printout::Limpar_Passos();
        sys::setPdfOutput(QString());
        resetGlobals();
    }

    // Test sections: paginas[i] pages for section i (none: the section has no data), then the
    // index and the cover. Every page shows its section title and number.
    void secoes(const std::array<int, 10>& paginas) {
        for (int i = 0; i < 10; ++i) {
            const int n = paginas[i];
            // Captured by value because the step runs after this loop has ended, when its
            // variables are gone.
            printout::Definir_Passo(printout::Passo(i), [i, n](frmImpVtq& w, Trap& trap) {
                if (i > 0) trap([&] { w.Mostrar_Carregando(); });
                // A section without pages leaves here, before its box is ticked or its page range
                // stored.
                if (n == 0) return;
                trap([&] { w.ck[i]->setValue(ui::vbChecked); });
                const int primeira = w.paginaAtual + 1;
                w.paginasExtras = 0;
                trap([&] { w.Campos_Cabecalho(); });
                for (int j = 1; j <= n; ++j)
                    trap([&] {
                        // The title is set after the page change. Three pages take two calls here
                        // and one Fim_Secao after the loop.
                        if (j > 1) w.Nova_Pagina(w.Modelo(QStringLiteral("secao.html")));
                        printout::Imp_Campo(QStringLiteral("titulo"),
                                            QStringLiteral("%1 %2").arg(QString::fromUtf8(kTitulos[i])).arg(j));
                    });
                trap([&] { w.Fim_Secao(w.Modelo(QStringLiteral("secao.html"))); });
                trap([&] {
                    // The first page was noted before building: a section starting with
                    // paginaAtual at 3 stores 4 here.
                    w.lisf->setList(i, QString::number(primeira));
                    w.lisff->setList(i, QString::number(w.paginaAtual));
                });
            });
        }
        printout::Definir_Passo(printout::PassoIndice, [](frmImpVtq& w, Trap& trap) {
            trap([&] {
                w.Campos_Cabecalho();
                printout::Imp_Campo(QStringLiteral("titulo"), vtq::Value(QStringLiteral("Índice")));
                printout::Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), w.Modelo(QStringLiteral("secao.html")));
                // gArquivoPagina names the page just written, so it is read right after
                // Montar_Pagina. Position 0 is left for the cover.
                w.ord->setList(1, printout::gArquivoPagina);
            });
        });
        printout::Definir_Passo(printout::PassoCapa, [](frmImpVtq& w, Trap& trap) {
            trap([&] {
                printout::Imp_Campo(QStringLiteral("titulo"), vtq::Value(QStringLiteral("Capa")));
                printout::Montar_Pagina(QString(), w.Modelo(QStringLiteral("secao.html")));
                w.ord->setList(0, printout::gArquivoPagina);
            });
        });
    }

    // The twelve-page memorial: fuels without pages.
    void dozePaginas() { secoes({1, 2, 1, 1, 1, 0, 2, 1, 2, 1}); }

    frmImpVtq* abrir(const QString& n = QStringLiteral("7"), const QString& s = QStringLiteral("1")) {
        // Both keys are set before the form is obtained, so that loading it already finds them.
        gNmuncpImp = n;
        gNseqncImp = s;
        ui::Form* f = ui::Forms::get(QStringLiteral("frmImpVtq"));
        f->Show();
        QApplication::processEvents();
        return qobject_cast<frmImpVtq*>(f);
    }

    // Presses a key on a control as the user does.
    static void tecla(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& texto = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, mod, texto);
        // sendEvent delivers at once and does not take ownership, so events on the stack will do.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mod, texto);
        QApplication::sendEvent(w, &release);
    }

    // Lets the print manager work until it unloads itself.
    static void esperarImpressao() {
        testsupport::untilUnloaded(QStringLiteral("frmImpVtqGere"), 60000);
        // A fatal assertion returns from this helper only; the calling test goes on.
        ASSERT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere")));
    }

    static QString rodar(const QString& programa, const QStringList& args) {
        QProcess p;
        p.start(programa, args);
        // A program that cannot start gives empty output, which folhas turns into -1.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int folhas() const {
        const QString info = rodar(QStringLiteral("pdfinfo"), {pdf});
        for (const QString& l : info.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
        return -1;
    }
    QString folha(int n) const {
        // Equal first and last page numbers select one sheet, counted from 1; the final dash sends
        // the text to standard output.
        return rodar(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                                   QString::number(n), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    ProgramFolder pasta;
    QTemporaryDir saida;
    QString pdf;
    MsgBoxRecorder caixas;
};

} // namespace testsupport
