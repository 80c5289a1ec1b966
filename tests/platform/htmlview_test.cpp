// The HTML view against what is no ordinary file on the local file system.
#include "platform/htmlview.h"

#include "tests/support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A page whose image is a pipe that no program writes, and a page that is such a pipe itself
// (opened to be read, either would wait for a writer for ever): the view never opens them. The page
// shows without its image; the pipe as a page shows nothing and is not taken. In a child with a
// deadline, so that a wait fails the test.
TEST(PaginaLocal, APipeAsAPageOrAsAnImageIsNeverWaitedOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString canal = dir.filePath(QStringLiteral("canal.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(canal).constData(), 0666), 0);
    const QString pagina = dir.filePath(QStringLiteral("p.html"));
    {
        QFile f(pagina);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>Olá</p><img src=\"canal.png\"></body></html>");
    }
    const QString achado = testsupport::executarEmFilho({-1, false, 30}, [&] {
        QStringList visto;
        ui::HtmlView view(nullptr, QStringLiteral("web"));
        visto << (view.Navigate(pagina) ? QStringLiteral("página lida") : QStringLiteral("página não lida"));
        visto << (view.toPlainText().contains(QStringLiteral("Olá")) ? QStringLiteral("Olá")
                                                                     : view.toPlainText());
        visto << (view.document()
                          ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("canal.png")))
                          .isNull()
                      ? QStringLiteral("sem imagem")
                      : QStringLiteral("imagem"));
        visto << (view.Navigate(canal) ? QStringLiteral("canal lido") : QStringLiteral("canal não lido"));
        visto << view.toPlainText();
        return visto.join(QLatin1Char('|'));
    });
    EXPECT_EQ(achado.toStdString(), "página lida|Olá|sem imagem|canal não lido|");
}

} // namespace
