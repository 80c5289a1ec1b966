// The nested loops a handler of an entry window can wait in (a box, a question, a modal window, a
// text box's right-click menu, the print dialog, the wait for the print server, a long work): the
// entry window and then the frame closed meanwhile, as the window manager or the session's end
// closes them, are destroyed only once the loop has returned, so that nothing is destroyed under it.
#include "platform/busywork.h"
#include "platform/printer.h"
#include "platform/printserver.h"
#include "tests/registration/cadastro_fixture.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <atomic>

namespace cadastrotest {
namespace {

class Lacos : public CadastroFixture {
  protected:
    void SetUp() override {
        CadastroFixture::SetUp();
        registrado(350, 3);
    }
};

// The box of the given kind shown in front, if one is.
template <class Caixa> Caixa* naFrente() {
    auto* c = qobject_cast<Caixa*>(QApplication::activeModalWidget());
    return c && c->isVisible() ? c : nullptr;
}
QMenu* menuAberto() {
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return m && m->isVisible() ? m : nullptr;
}

// A right click on the box, as the window system hands it: its menu runs until closed.
void cliqueDireito(QWidget* caixa) {
    caixa->setFocus();
    const QPoint meio = caixa->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, meio, caixa->mapToGlobal(meio));
    QApplication::sendEvent(caixa, &e);
}

struct Laco {
    const char* nome;
    // Whether the loop runs (its box, menu or dialog shown; its wait begun).
    std::function<bool()> rodando;
    // Runs the loop from a handler of the window; returns once `terminar` has ended it.
    std::function<void(frmVTQCadast* w)> rodar;
    // Ends the loop.
    std::function<void()> terminar;
};

TEST_F(Lacos, TheEntryWindowAndTheFrameClosedWhileALoopRunsGoOnlyOnceItReturns) {
    bool esperaIniciada = false;
    std::atomic<bool> esperaLiberada{false};
    bool trabalhoIniciado = false;
    bool trabalhoTerminado = false;
    const Laco lacos[] = {
        {"a box", [] { return naFrente<QMessageBox>() != nullptr; },
         [](frmVTQCadast*) {
             ui::MsgBox(QStringLiteral("Preenchimento Incorreto do CEP"), ui::vbCritical, QStringLiteral("VTQ"));
         },
         [] { naFrente<QMessageBox>()->buttons().first()->click(); }},
        {"a question", [] { return naFrente<QMessageBox>() != nullptr; },
         [](frmVTQCadast*) {
             ui::MsgBox(QStringLiteral("Deseja excluir?"), ui::vbYesNo + ui::vbQuestion, QStringLiteral("VTQ"));
         },
         [] { naFrente<QMessageBox>()->button(QMessageBox::No)->click(); }},
        {"a modal window",
         [] {
             const ui::Form* p = ui::Forms::loaded(QStringLiteral("frmPesqs"));
             return p && p->isVisible();
         },
         [](frmVTQCadast* w) { w->txtdmuncp_Click(); },
         [] { ui::Forms::loaded(QStringLiteral("frmPesqs"))->Hide(); }},
        {"the right-click menu of a text box", [] { return menuAberto() != nullptr; },
         [](frmVTQCadast* w) { cliqueDireito(w->txtcCnpj); }, [] { menuAberto()->close(); }},
        {"the right-click menu of a masked box", [] { return menuAberto() != nullptr; },
         [](frmVTQCadast* w) { cliqueDireito(w->txtccep); }, [] { menuAberto()->close(); }},
        {"the print dialog", [] { return naFrente<QFileDialog>() != nullptr; },
         [](frmVTQCadast*) {
             sys::HtmlPrintJob job;
             EXPECT_FALSE(job.begin()) << "the dialog was not cancelled";
         },
         [] { naFrente<QFileDialog>()->reject(); }},
        {"the wait for the print server", [&] { return esperaIniciada; },
         [&](frmVTQCadast*) {
             esperaIniciada = true;
             EXPECT_EQ(sys::waitOnThread(
                           [&] {
                               while (!esperaLiberada.load())
                                   QThread::msleep(1);
                           },
                           -1),
                       sys::WaitEnd::Done);
         },
         [&] { esperaLiberada = true; }},
        {"a long work", [&] { return trabalhoIniciado; },
         [&](frmVTQCadast*) {
             ui::BusyWork trabalho;
             trabalhoIniciado = true;
             while (!trabalhoTerminado) {
                 trabalho.pulse();
                 QThread::msleep(1);
             }
         },
         [&] { trabalhoTerminado = true; }},
    };
    const bool comImpressora = sys::hasDefaultPrinter();
    sys::setPdfOutput(QString());
    const sys::PdfFileAsker perguntaAnterior = sys::setPdfFileAsker({}); // the program's own dialog
    ui::MsgBoxHandler* caixasAnteriores = ui::setMsgBoxHandler(nullptr); // the program's own boxes
    for (const Laco& laco : lacos) {
        SCOPED_TRACE(laco.nome);
        if (comImpressora && QByteArray(laco.nome) == "the print dialog") continue; // a print goes to it
        esperaIniciada = false;
        esperaLiberada = false;
        trabalhoIniciado = false;
        trabalhoTerminado = false;
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        const QPointer<frmVTQCadast> janela = abrir(350, 3, QStringLiteral("Alterar"));
        const QPointer<ui::Form> moldura = ui::Forms::loaded(QStringLiteral("MDIForm1"));
        ASSERT_TRUE(janela && moldura);
        // Step by step, each once the state it needs is there: the loop running, the entry window
        // closed (its sub-window's close box), the frame closed, then the loop ended.
        int passo = 0;
        bool ficaramDentro = false;
        QTimer vez;
        vez.setInterval(2);
        QObject::connect(&vez, &QTimer::timeout, [&] {
            switch (passo) {
            case 0:
                if (!laco.rodando()) return;
                janela->subWindow()->close();
                passo = 1;
                return;
            case 1:
                if (ui::Forms::loaded(QStringLiteral("frmVTQCadast"))) return;
                moldura->close();
                passo = 2;
                return;
            case 2:
                if (ui::Forms::loaded(QStringLiteral("MDIForm1"))) return;
                // What the closes left for the event loop, carried out now: nothing is destroyed.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ficaramDentro = janela && moldura;
                passo = 3;
                vez.stop();
                laco.terminar();
                return;
            }
        });
        vez.start();
        laco.rodar(janela.data());
        vez.stop();
        EXPECT_EQ(passo, 3) << "the loop ended before the windows were closed";
        EXPECT_TRUE(ficaramDentro) << "a window was destroyed inside the loop";
        // The handler that waited comes back to a window that exists, and finds it unloaded.
        ASSERT_FALSE(janela.isNull());
        EXPECT_TRUE(janela->wasUnloaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull()) << "the entry window stays once nothing waits";
        EXPECT_TRUE(moldura.isNull()) << "the frame stays once nothing waits";
    }
    ui::setMsgBoxHandler(caixasAnteriores);
    sys::setPdfFileAsker(perguntaAnterior);
}

} // namespace
} // namespace cadastrotest
