#pragma once
// The user's hands on a window offscreen: keys sent to the focus, text typed key by key, clicks
// that move the focus first, and the window's controls by name.
#include "platform/controls.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "tests/support/events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace testsupport::maos {

inline void eventos() {
    testsupport::processEvents();
    QCoreApplication::processEvents();
}

// A key pressed and released on the control that has the focus.
inline void tecla(int key, const QString& texto = QString()) {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &release);
    QCoreApplication::processEvents();
}

// Clicks into a box, selects what it holds and types over it, key by key; then `saida` (no key
// for 0) leaves it.
inline void digitar(QWidget* campo, const QString& texto, int saida = Qt::Key_Tab) {
    if (!campo) {
        ADD_FAILURE() << "a caixa não existe na janela";
        return;
    }
    campo->setFocus();
    QCoreApplication::processEvents();
    if (auto* l = qobject_cast<QLineEdit*>(campo)) l->selectAll();
    if (auto* p = qobject_cast<QPlainTextEdit*>(campo)) p->selectAll();
    if (auto* c = qobject_cast<QComboBox*>(campo); c && c->lineEdit()) c->lineEdit()->selectAll();
    for (const QChar c : texto)
        tecla(0, QString(c));
    if (saida) tecla(saida);
}

// A click on a button or box of the window: the focus moves to it first (the field left runs its
// checks, which may keep the focus and drop the click), then it acts.
inline void clicar(QAbstractButton* b) {
    b->setFocus();
    QCoreApplication::processEvents();
    if (ui::FocusGuard::instance().consumeRefused(b)) return;
    b->click();
    eventos();
}

// The window's control of that name (and index, for a control array).
template <class T> T* campo(const ui::Form* f, const char* nome, int indice = -1) {
    for (T* c : f->findChildren<T*>(QLatin1String(nome))) {
        const auto* p = dynamic_cast<const ui::ControlProps*>(c);
        if (indice < 0 || (p && p->Index() == indice)) return c;
    }
    return nullptr;
}

} // namespace testsupport::maos
