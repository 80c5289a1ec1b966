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

#include "platform/msgbox.h"

#include <QMessageBox>
#include <QTimer>

namespace tela {

// The program's own message boxes, shown on the screen and answered with the keyboard as a user
// answers them: each box that comes up is recorded and gets the next key of `teclas` (Enter once
// they run out: Não to a question, Enter to the rest). A box that keeps coming back is answered `limite`
// times; the boxes after that are recorded without being shown, so that a test of a loop of boxes ends.
class CaixasNaTela : public ui::MsgBoxHandler {
  public:
    explicit CaixasNaTela(QList<Qt::Key> teclas = {}, int limite = 6)
        : teclas_(std::move(teclas)), limite_(limite) {
        anterior_ = ui::setMsgBoxHandler(nullptr);
        relogio_.setInterval(20);
        QObject::connect(&relogio_, &QTimer::timeout, [this] { responder(); });
        relogio_.start();
    }
    ~CaixasNaTela() override {
        relogio_.stop();
        ui::setMsgBoxHandler(anterior_);
    }
    CaixasNaTela(const CaixasNaTela&) = delete;
    CaixasNaTela& operator=(const CaixasNaTela&) = delete;

    // The text of every box shown so far.
    QStringList textos;

    int msgBox(const QString& prompt, int, const QString&) override {
        textos << prompt;
        return ui::vbOK;
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override {
        textos << prompt;
        return QString();
    }

  private:
    void responder() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || caixa == respondida_ || !caixa->isActiveWindow()) return;
        // A user reads the box before answering it.
        if (caixa != lida_) {
            lida_ = caixa;
            leitura_ = 0;
        }
        if (++leitura_ < 15) return;
        respondida_ = caixa;
        textos << caixa->text();
        // Past the limit the boxes no longer come on the screen.
        if (textos.size() >= limite_) ui::setMsgBoxHandler(this);
        // Without a key given: Não to a question, Enter to the rest.
        const bool pergunta = caixa->button(QMessageBox::No) != nullptr;
        const Qt::Key k = !teclas_.isEmpty() ? teclas_.takeFirst() : pergunta ? Qt::Key_N : Qt::Key_Return;
        if (qEnvironmentVariableIsSet("VTQ_FOCO_DEBUG")) qWarning("CAIXA %s", qPrintable(caixa->text()));
        QTest::keyClick(caixa->windowHandle(), k);
    }
    QList<Qt::Key> teclas_;
    int limite_;
    QPointer<QMessageBox> respondida_, lida_;
    int leitura_ = 0;
    QTimer relogio_;
    ui::MsgBoxHandler* anterior_ = nullptr;
};

} // namespace tela
