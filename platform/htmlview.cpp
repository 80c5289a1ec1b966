#include "platform/htmlview.h"

#include "platform/controlsupport.h"
#include "platform/system.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

namespace ui {

namespace {

// The most a page (or a style sheet) and an image of it may weigh. The manual's pages and the
// printout's pages are some kilobytes, their images some hundred: 16 MB and 64 MB are far beyond
// any of them and still read at once. A larger file is not the page's.
constexpr qint64 kPageLimit = qint64(16) << 20;
constexpr qint64 kImageLimit = qint64(64) << 20;

// A local resource of a page: the file's bytes, or nothing for any address that is not local and
// for a file that cannot be read (the page shows without it). Nothing may escape from here: Qt
// asks for resources while it lays the page out, where an exception would end the program.
QVariant localResource(const QUrl& base, int type, const QUrl& name) {
    try {
        const QUrl url = base.resolved(name);
        if (!url.isLocalFile()) return {};
        return sys::readWholeFile(url.toLocalFile(),
                                  type == QTextDocument::ImageResource ? kImageLimit : kPageLimit);
    } catch (...) {
        return {};
    }
}

// A document that loads its images and style sheets only from local files.
class LocalDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return localResource(baseUrl(), type, name);
    }
};

bool readPage(const QString& path, QString& html) {
    try {
        html = QString::fromUtf8(sys::readWholeFile(path, kPageLimit));
    } catch (const std::exception&) { // the file's failure, or no memory to decode it
        return false;
    }
    return true;
}

} // namespace

bool loadLocalHtml(QTextDocument* doc, const QString& path) {
    QString html;
    const bool ok = readPage(path, html);
    doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    doc->setHtml(ok ? html : QString());
    return ok;
}

QTextDocument* newLocalDocument(QObject* parent) {
    return new LocalDocument(parent);
}

HtmlView::HtmlView(QWidget* parent, const QString& name) : QTextBrowser(parent) {
    setObjectName(name);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setDocument(new LocalDocument(this));
}

void HtmlView::ShowHtml(const QString& html) {
    location_.clear();
    setHtml(html);
}

bool HtmlView::Navigate(const QString& path) {
    location_ = path;
    const bool ok = loadLocalHtml(document(), path);
    emit DocumentComplete(path);
    return ok;
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    return localResource(document()->baseUrl(), type, name);
}

void HtmlView::mousePressEvent(QMouseEvent* e) {
    pressWithoutDrag(this, e);
    QTextBrowser::mousePressEvent(e);
}

void HtmlView::focusInEvent(QFocusEvent* e) {
    QTextBrowser::focusInEvent(e);
    emit GotFocus();
}

} // namespace ui
