#include "platform/htmlview.h"

#include "platform/system.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

namespace ui {

namespace {

// A local resource of a page: the file's bytes, or nothing for any address that is not local.
QVariant localResource(const QUrl& base, const QUrl& name) {
    const QUrl url = base.resolved(name);
    if (!url.isLocalFile()) return {};
    try {
        return sys::readWholeFile(url.toLocalFile());
    } catch (const sys::FileError&) {
        return {};
    }
}

// A document that loads its images and style sheets only from local files.
class LocalDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return localResource(baseUrl(), name);
    }
};

bool readPage(const QString& path, QString& html) {
    try {
        html = QString::fromUtf8(sys::readWholeFile(path));
    } catch (const sys::FileError&) {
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

bool HtmlView::Navigate(const QString& path) {
    location_ = path;
    const bool ok = loadLocalHtml(document(), path);
    emit DocumentComplete(path);
    return ok;
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    return localResource(document()->baseUrl(), name);
}

void HtmlView::focusInEvent(QFocusEvent* e) {
    QTextBrowser::focusInEvent(e);
    emit GotFocus();
}

} // namespace ui
