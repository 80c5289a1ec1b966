#pragma once
// Keys and clicks handed to the native window as the platform plugin hands over the window
// system's input: each one reaches whichever control the focus or the pointer is on, and the
// focus moves as it does for a user (Tab order, a click, an access key).
#include "platform/controls.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Readable failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(", ").toStdString() << '}';
}

namespace tela {

// Waits until the frame holds the window system's input focus, and until the window manager has
// done placing it: a click aimed at a control lands where the control then is.
inline void ativar(QWidget* janela) {
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela)) << "the window never became active";
    QRect antes;
    for (int estavel = 0, i = 0; estavel < 3 && i < 100; ++i) {
        QTest::qWait(20);
        const QRect agora = janela->window()->geometry();
        estavel = agora == antes ? estavel + 1 : 0;
        antes = agora;
    }
}

inline void eventos() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The native window a control lives in.
inline QWindow* nativa(const QWidget* w) {
    return w->window()->windowHandle();
}

inline void tecla(QWidget* janela, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(nativa(janela), k, mods);
    eventos();
}

// Types `texto` key by key into whatever control holds the focus.
inline void digitar(QWidget* janela, const QString& texto) {
    for (const QChar c : texto)
        QTest::keyClick(nativa(janela), c.toLatin1());
    eventos();
}

inline QPoint naJanela(const QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}

inline void clicar(QWidget* w) {
    QTest::mouseClick(nativa(w), Qt::LeftButton, {}, naJanela(w, w->rect().center()));
    eventos();
}

// The middle of a list's entry, brought into view first.
inline QPoint entrada(ui::ListBox* lista, const QString& texto) {
    const QList<QListWidgetItem*> achados = lista->findItems(texto, Qt::MatchExactly);
    EXPECT_EQ(achados.size(), 1) << texto.toStdString();
    if (achados.isEmpty()) return {};
    lista->scrollToItem(achados.first());
    return naJanela(lista->viewport(), lista->visualItemRect(achados.first()).center());
}

inline void clicarEntrada(ui::ListBox* lista, const QString& texto) {
    QTest::mouseClick(nativa(lista), Qt::LeftButton, {}, entrada(lista, texto));
    eventos();
}

inline void clicarDuasVezes(ui::ListBox* lista, const QString& texto) {
    QTest::mouseDClick(nativa(lista), Qt::LeftButton, {}, entrada(lista, texto));
    eventos();
}

inline QString focado() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace tela
