#pragma once
// The HTML view in place of the browser control: shows one local HTML page file.
//
// Pages are read as UTF-8 from the local file system and laid out by Qt's HTML document; a page or
// a resource that is no ordinary file (a pipe, a device) is never opened, and one larger than any
// page (16 MB) or image (64 MB) is not read: either gives nothing.
// Nothing remote is ever fetched: images and style sheets load only from local files (paths
// relative to the page's folder); any other address gives nothing. Links are not followed.
// Loading is synchronous: DocumentComplete is emitted before Navigate returns.
#include "platform/controls.h"

#include <QTextBrowser>

class QTextDocument;

namespace ui {

class HtmlView : public QTextBrowser, public ControlProps {
    Q_OBJECT
  public:
    explicit HtmlView(QWidget* parent = nullptr, const QString& name = QString());

    // Shows the page file. Returns false (and shows an empty page) when it cannot be read.
    bool Navigate(const QString& path);
    // Shows the HTML text given (a notice of the program's own, no page file): LocationURL becomes "".
    void ShowHtml(const QString& html);
    // The page file last navigated to ("" before the first).
    QString LocationURL() const { return location_; }

  signals:
    void DocumentComplete(const QString& path);
    void GotFocus();

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void focusInEvent(QFocusEvent* e) override;
    // Its text is selected, never dragged out (see pressWithoutDrag).
    void mousePressEvent(QMouseEvent* e) override;

  private:
    QString location_;
};

// Reads an HTML page file (UTF-8) into a document, its base the file's folder. Returns false
// (leaving the document empty) when the file cannot be read.
bool loadLocalHtml(QTextDocument* doc, const QString& path);
// A new document that loads its resources only from local files.
QTextDocument* newLocalDocument(QObject* parent = nullptr);

} // namespace ui
