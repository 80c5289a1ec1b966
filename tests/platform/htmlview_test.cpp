// The HTML view against what is no ordinary file on the local file system.
#include "platform/htmlview.h"

#include "tests/support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A page whose image is no image file: a pipe that no program writes (opened to be read, it would
// wait for a writer for ever) or a file far larger than any image (2 GB, sparse: read whole, it
// would take the memory the program has). The same as a page itself. The view never waits on them
// and never reads them whole: the page shows (laid out and painted) without its image; either as a
// page shows nothing and is not taken. In a child with a deadline and little memory to spare, so
// that a wait or a whole read fails the test instead of ending it.
TEST(PaginaLocal, WhatIsNoPageOrImageIsNeitherWaitedOnNorReadWhole) {
    const struct {
        const char* nome;
        std::function<bool(const QString&)> preparar;
    } casos[] = {
        {"pipe", [](const QString& c) { return ::mkfifo(QFile::encodeName(c).constData(), 0666) == 0; }},
        {"2 GB",
         [](const QString& c) {
             QFile f(c);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString objeto = dir.filePath(QStringLiteral("objeto.png"));
        ASSERT_TRUE(c.preparar(objeto));
        const QString pagina = dir.filePath(QStringLiteral("p.html"));
        {
            QFile f(pagina);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<html><body><p>Olá</p><img src=\"objeto.png\"></body></html>");
        }
        testsupport::LimitesFilho limites;
        limites.segundos = 30;
        limites.memoriaLivre = qint64(512) << 20;
        const QString achado = testsupport::executarEmFilho(limites, [&] {
            QStringList visto;
            ui::HtmlView view(nullptr, QStringLiteral("web"));
            view.resize(400, 300);
            visto << (view.Navigate(pagina) ? QStringLiteral("página lida")
                                            : QStringLiteral("página não lida"));
            view.grab(); // laid out and painted, its image asked for
            visto << (view.toPlainText().contains(QStringLiteral("Olá")) ? QStringLiteral("Olá")
                                                                         : view.toPlainText());
            visto << (view.document()
                              ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("objeto.png")))
                              .isNull()
                          ? QStringLiteral("sem imagem")
                          : QStringLiteral("imagem"));
            visto << (view.Navigate(objeto) ? QStringLiteral("objeto lido")
                                            : QStringLiteral("objeto não lido"));
            visto << view.toPlainText();
            return visto.join(QLatin1Char('|'));
        });
        EXPECT_EQ(achado.toStdString(), "página lida|Olá|sem imagem|objeto não lido|");
    }
}

} // namespace
