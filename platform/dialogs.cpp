#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>

namespace ui {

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

} // namespace ui
