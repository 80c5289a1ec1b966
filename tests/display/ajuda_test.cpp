// F1 on the main menu, typed on the X server, with the manual's pages present and the page handed
// to the desktop by Qt's own means (on this window manager, the program xdg-open found on the PATH).
#include "core/ajuda.h"
#include "platform/form.h"
#include "platform/system.h"
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

namespace ajudatest {
namespace {

class AjudaNaTela : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MenuFixture::SetUp());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Manual")));
        QFile f(folder.path() + QStringLiteral("/Manual/index.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        // The program's own help handler, as the program installs it; the desktop's own opener.
        ui::setHelpHandler([](const QString& topico) { Mostrar_Ajuda(topico); });
        anterior = sys::setUrlOpener(nullptr);
        // Only the programs of the test's folder are found; no browser is named otherwise.
        for (const char* v : {"PATH", "BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            ambiente.append({v, qgetenv(v)});
        // (The keys are typed with xdotool: a folder of its own holds a link to it.)
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool.isEmpty());
        ASSERT_TRUE(QFile::link(xdotool, ferramentas.filePath(QStringLiteral("xdotool"))));
        qputenv("PATH", QFile::encodeName(programas.path() + QLatin1Char(':') + ferramentas.path()));
        for (const char* v : {"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            qunsetenv(v);
        menu->Show();
        ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    }
    void TearDown() override {
        for (const auto& [nome, valor] : ambiente)
            if (valor.isNull())
                qunsetenv(nome);
            else
                qputenv(nome, valor);
        sys::setUrlOpener(anterior);
        ui::setHelpHandler(nullptr);
        MenuFixture::TearDown();
    }
    // F1 typed on the server's keyboard (the key handled), then, with a deadline, until `feito`
    // holds: the texts of the boxes it brought up, answered with Enter.
    QStringList f1(const std::function<bool(const QStringList&)>& feito) {
        tela::CaixasNaTela caixas;
        tela::TecladoDoServidor teclado;
        tela::tecla(menu, Qt::Key_F1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return feito(caixas.textos) && !QApplication::activeModalWidget(); }, tela::prazo(10000)));
        return caixas.textos;
    }

    QTemporaryDir programas, ferramentas;
    QList<std::pair<const char*, QByteArray>> ambiente;
    sys::UrlOpener anterior;
};

// No program that opens pages on the PATH: the box names the page. Then a stand-in for xdg-open
// (it notes the address it was given): the page goes to it, and no box comes up.
TEST_F(AjudaNaTela, F1SaysWhenNoProgramOpensTheManualAndOtherwiseHandsItThePage) {
    const QString pagina = folder.path() + QStringLiteral("/Manual/index.htm");
    EXPECT_EQ(f1([](const QStringList& caixas) { return !caixas.isEmpty(); }),
              QStringList{QStringLiteral("Não foi possível abrir o manual de preenchimento: nenhum programa "
                                         "deste computador abre a página \"%1\".")
                              .arg(QDir::toNativeSeparators(pagina))});

    const QString anotado = programas.filePath(QStringLiteral("aberto.txt"));
    {
        QFile abridor(programas.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(abridor.open(QIODevice::WriteOnly));
        abridor.write("#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" + QFile::encodeName(anotado) + "\"\n");
        abridor.close();
        ASSERT_TRUE(abridor.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther));
    }
    EXPECT_EQ(f1([&](const QStringList&) { return QFileInfo(anotado).size() > 0; }), QStringList());
    QFile f(anotado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QUrl(QString::fromUtf8(f.readAll().trimmed())).toLocalFile(), pagina);
}

} // namespace
} // namespace ajudatest
