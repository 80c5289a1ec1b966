#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace ui {

namespace {

// The file list's columns, as Qt's file model has them.
enum FileColumn { NameColumn, SizeColumn, KindColumn, DateColumn };

// Qt's file list with its files' sizes, a folder's kind and its dates in the program's language
// (the default locale, Brazilian Portuguese).
class FileListInProgramLanguage : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case SizeColumn:
            if (!files->isDir(file)) return locale.formattedDataSize(files->size(file));
            break;
        case KindColumn:
            if (files->isDir(file)) return QStringLiteral("Pasta");
            break;
        case DateColumn:
            return locale.toString(files->lastModified(file), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QWidget* dialogOwner() {
    return QApplication::activeWindow();
}

void keepAboveProgram(QDialog* dialog) {
    // Qt centres a dialog on its parent when it shows; the window manager keeps it above that
    // parent. A window of the program kept above the others is above its parent too: the dialog
    // is kept above the others as well, and being the newer it is the one on top.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == dialog || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) continue;
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        return;
    }
}

void listInProgramLanguage(QFileDialog* dialog) {
    // Only the dialog's own widgets take the texts: a dialog of the desktop's speaks the desktop's
    // language.
    dialog->setProxyModel(new FileListInProgramLanguage(dialog));
    // The detailed list's columns as wide as their texts, the Portuguese headings included.
    if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        for (const int column : {SizeColumn, KindColumn, DateColumn})
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace ui
