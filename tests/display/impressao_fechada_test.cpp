// A print to a PDF file whose windows are closed by the window manager (the close a taskbar or a
// title bar's box asks, sent to the window manager of the test's display) at many moments: the print
// manager while it prints, the print window while its pages are made, queued and printed, and the
// request form (and its wait) while it prints. The program goes on, the close is carried out as the
// window's own close, and nothing provisional is left: no partial PDF, no file beside it, no
// provisional print file, no page folder once nothing prints.
#include "platform/printer.h"
#include "request_form/frmSolctimp.h"
#include "tests/display/tela.h"
#include "tests/printout/impressao_fixture.h"
#include "tests/support/menu_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <xcb/xcb.h>

namespace impressaofechadatest {
namespace {

// Asks the window manager to close the window, as its close box or a taskbar asks it
// (_NET_CLOSE_WINDOW to the root window); the window manager then tells the program. Nothing
// happens when the window is gone meanwhile.
void fecharPeloGerenciador(QWidget* janela) {
    if (!janela) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    xcb_intern_atom_reply_t* atomo =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 17, "_NET_CLOSE_WINDOW"), nullptr);
    ASSERT_NE(atomo, nullptr);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(janela->window()->winId());
    ev.type = atomo->atom;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = 2; // asked by the user through a pager or a taskbar
    free(atomo);
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// Runs an event loop, as the program's own runs, until the condition holds.
::testing::AssertionResult esperar(const std::function<bool()>& condicao, const char* oque,
                                   int ms = tela::prazo(120000)) {
    QEventLoop laco;
    QTimer olhar;
    olhar.setInterval(10);
    QObject::connect(&olhar, &QTimer::timeout, &laco, [&] {
        if (condicao()) laco.quit();
    });
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, &laco, &QEventLoop::quit);
    olhar.start();
    prazo.start(ms);
    if (!condicao()) laco.exec();
    if (condicao()) {
        tela::eventos();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "never: " << oque;
}

// Runs `f` from an event loop, as the program runs a click's handler; returns once it returned.
void noLaco(const std::function<void()>& f) {
    bool feito = false;
    QTimer::singleShot(0, [&] {
        f();
        feito = true;
    });
    EXPECT_TRUE(esperar([&] { return feito; }, "the handler's end"));
}

// What a print left in the folder of its PDF and in the temporary folder: the files beside the
// PDF, and this process's provisional print files and folders (but the page folder `paginas` of a
// print window still open).
QStringList deixados(const QString& pastaDoPdf, const QString& paginas = QString()) {
    QStringList d = QDir(pastaDoPdf).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QString proprios = QStringLiteral("vtq-impressao-%1-*").arg(QCoreApplication::applicationPid());
    for (const QString& p : QDir(QDir::tempPath()).entryList({proprios}, QDir::AllEntries | QDir::Hidden |
                                                                               QDir::NoDotAndDotDot))
        if (QDir::temp().filePath(p) != QDir::cleanPath(paginas)) d << QDir::temp().filePath(p);
    return d;
}

int paginasDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(tela::prazo(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// ---------------------------------------------------------------- the print window and its manager

// The print window on the screen over a memorial of 72 pages (the cover, the index and three
// sections) printed to a PDF file; a fourth section, with no pages, takes about a second to read, as
// a large table does, redrawing the window meanwhile.
class ImpressaoNaTela : public testsupport::ImpressaoTest {
  protected:
    void SetUp() override {
        ImpressaoTest::SetUp();
        secoes({30, 20, 20, 0, 0, 0, 0, 0, 0, 0});
        printout::Definir_Passo(printout::PassoMaquinas, [](frmImpVtq& w, Trap& trap) {
            for (int i = 0; i < 40; ++i) {
                QThread::msleep(25);
                trap([&] { w.Mostrar_Carregando(); });
            }
        });
    }
    frmImpVtqGere* gerenciador() const {
        return qobject_cast<frmImpVtqGere*>(ui::Forms::loaded(QStringLiteral("frmImpVtqGere")));
    }
    frmImpVtq* impressao() const {
        return qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
    }
    // The pages queued, the print started from the options' "Imprimir".
    frmImpVtqGere* imprimir(frmImpVtq* w) {
        noLaco([w] { w->Command3_Click(); });
        frmImpVtqGere* g = gerenciador();
        EXPECT_NE(g, nullptr);
        return g;
    }
};

// The print manager closed at many moments of the print: inside a page's tick (the close reaches
// the program while the page is laid out), between two pages, and at moments a timer picks. Each
// close is "Cancelar": the print manager goes, nothing is printed and nothing is left; the print
// window stays with its pages, and the next print is whole.
TEST_F(ImpressaoNaTela, ThePrintManagerClosedWhileItPrintsCancelsThePrint) {
    frmImpVtq* w = abrir();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(tela::ativar(w));
    const QString paginas = printout::Pasta_Paginas();
    enum Quando { NaPagina, DepoisDaPagina, Cronometro };
    struct Momento {
        Quando quando;
        int n; // the page, or the milliseconds after the print started
    };
    QList<Momento> momentos;
    for (int n : {1, 2, 4, 7, 11, 16, 22, 29, 37, 46}) momentos << Momento{NaPagina, n};
    for (int n : {1, 5, 13}) momentos << Momento{DepoisDaPagina, n};
    for (int n = 0; n <= 600; n += 75) momentos << Momento{Cronometro, n};
    int canceladas = 0;
    for (const Momento& m : momentos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(m.quando)).arg(m.n).toStdString());
        caixas.clear();
        frmImpVtqGere* g = imprimir(w);
        ASSERT_TRUE(g);
        const QPointer<frmImpVtqGere> janela(g);
        int impressas = 0;
        QObject::connect(g, &frmImpVtqGere::paginaImpressa, g, [&, g](int n) {
            impressas = n;
            if (m.quando == DepoisDaPagina && n == m.n) fecharPeloGerenciador(g);
        });
        if (m.quando == NaPagina)
            QObject::connect(g->web, &ui::HtmlView::DocumentComplete, g, [&, g] {
                if (impressas + 1 == m.n) fecharPeloGerenciador(g);
            });
        QTimer cronometro;
        cronometro.setSingleShot(true);
        QObject::connect(&cronometro, &QTimer::timeout, [&] { fecharPeloGerenciador(janela); });
        if (m.quando == Cronometro) cronometro.start(m.n);
        ASSERT_TRUE(esperar([&] { return !janela; }, "the print manager gone"));
        const bool inteiro = QFileInfo::exists(pdf);
        if (inteiro) {
            // The close came after the last page: the print is whole.
            EXPECT_EQ(paginasDoPdf(pdf), 72);
            QFile::remove(pdf);
        } else {
            ++canceladas;
        }
        EXPECT_EQ(deixados(saida.path(), paginas), QStringList());
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
        ASSERT_EQ(impressao(), w) << "the print window went with its manager";
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(QDir(paginas).exists());
    }
    EXPECT_GE(canceladas, momentos.size() - 2);
    // The program goes on: the next print is whole.
    ASSERT_TRUE(imprimir(w));
    ASSERT_TRUE(esperar([&] { return !gerenciador(); }, "the print's end"));
    EXPECT_EQ(paginasDoPdf(pdf), 72);
    QFile::remove(pdf);
    EXPECT_EQ(deixados(saida.path(), paginas), QStringList());
}

// The print window closed while its pages are made (at moments a timer picks), while its pages go
// into the print manager's queue, and while the manager prints: the window goes as its "Fechar"
// does, once it is safe (the pages made are deleted, the menu given back); pages already handed to
// the print manager are printed whole, and deleted when the print ends.
TEST_F(ImpressaoNaTela, ThePrintWindowClosedWhileItWorksGoesAndLeavesNothing) {
    enum Quando { NaConstrucao, NaFila, NaImpressao };
    struct Momento {
        Quando quando;
        int n; // milliseconds after the window was asked for, the page queued, the page printed
    };
    QList<Momento> momentos;
    for (int n = 0; n <= 800; n += 200) momentos << Momento{NaConstrucao, n};
    for (int n : {1, 8, 30, 60}) momentos << Momento{NaFila, n};
    for (int n : {1, 20}) momentos << Momento{NaImpressao, n};
    for (const Momento& m : momentos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(m.quando)).arg(m.n).toStdString());
        caixas.clear();
        QTimer cronometro;
        cronometro.setSingleShot(true);
        // Asked once the window is on the screen (it shows as its pages begin).
        QObject::connect(&cronometro, &QTimer::timeout, [&] {
            frmImpVtq* w = impressao();
            if (w && w->isVisible())
                fecharPeloGerenciador(w);
            else
                cronometro.start(10);
        });
        gNmuncpImp = QStringLiteral("7");
        gNseqncImp = QStringLiteral("1");
        // Its load makes the pages.
        QPointer<frmImpVtq> janela;
        QString paginas;
        int naFilaAoSair = -1;
        noLaco([&] {
            if (m.quando == NaConstrucao) cronometro.start(m.n);
            janela = ui::Forms::get<frmImpVtq>(QStringLiteral("frmImpVtq"));
            paginas = printout::Pasta_Paginas();
            if (janela) janela->Show();
        });
        if (m.quando != NaConstrucao) {
            ASSERT_TRUE(janela);
            frmImpVtq* w = janela;
            ASSERT_TRUE(esperar([&] { return w->isEnabled() && !w->Construindo(); }, "the pages made"));
            // The queue, filled by the options' "Imprimir", is watched as it fills.
            frmImpVtqGere* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
            // In the queue, the close is let in as the queue lets events in between its pages, once
            // the window manager has passed it on.
            bool fechoRecebido = false;
            const tela::AoEvento aoFechar(QEvent::Close, QStringLiteral("frmImpVtq"), [&] { fechoRecebido = true; });
            if (m.quando == NaFila)
                QObject::connect(g->fila->model(), &QAbstractItemModel::rowsInserted, g, [&, g] {
                    if (g->fila->ListCount() != m.n) return;
                    fecharPeloGerenciador(janela);
                    QDeadlineTimer prazo(tela::prazo(10000));
                    while (!fechoRecebido && !prazo.hasExpired())
                        QApplication::processEvents(QEventLoop::AllEvents, 20);
                });
            else
                QObject::connect(g, &frmImpVtqGere::paginaImpressa, g, [&](int n) {
                    if (n == m.n) fecharPeloGerenciador(janela);
                });
            // The window goes only once every page is in the queue.
            QObject::connect(w, &QObject::destroyed, g, [&, g] { naFilaAoSair = g->fila->ListCount(); });
            noLaco([w] { w->Command3_Click(); });
        }
        ASSERT_TRUE(esperar([&] { return !janela && !impressao(); }, "the print window gone"));
        ASSERT_TRUE(esperar([&] { return !gerenciador(); }, "the print's end"));
        if (m.quando == NaConstrucao) {
            EXPECT_FALSE(QFileInfo::exists(pdf));
        } else {
            EXPECT_EQ(naFilaAoSair, 72) << "pages queued when the print window went";
            EXPECT_EQ(paginasDoPdf(pdf), 72);
            QFile::remove(pdf);
        }
        EXPECT_FALSE(!paginas.isEmpty() && QDir(paginas).exists()) << paginas.toStdString();
        EXPECT_EQ(deixados(saida.path()), QStringList());
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
    }
    // The program goes on: the window opens again with its pages.
    frmImpVtq* w = abrir();
    ASSERT_TRUE(esperar([&] { return w->isEnabled() && !w->Construindo(); }, "the pages made again"));
    EXPECT_EQ(w->npag->Caption(), QStringLiteral("70"));
}

// ---------------------------------------------------------------- the request form

class FormularioNaTela : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        db->paraOFormulario();
        gNmuncpExp = QStringLiteral("7");
        gNseqncExp = QStringLiteral("1234");
        pdf = QDir(saida.path()).filePath(QStringLiteral("formulario.pdf"));
        sys::setPdfOutput(pdf);
    }
    void TearDown() override {
        sys::setPdfOutput(QString());
        MenuFixture::TearDown();
    }
    QTemporaryDir saida;
    QString pdf;
};

// The request form, or its print's wait ("Gerenciador de impressão "), closed at moments of a
// print of two copies (timed from the wait's showing): the form goes once the print ends (its
// wait's close is its "Cancelar": no further copy); what was printed is whole, nothing else is
// left, and the program goes on.
TEST_F(FormularioNaTela, TheFormOrItsWaitClosedWhileItPrintsLeavesNothing) {
    for (const bool espera : {false, true})
        for (const int ms : {0, 5, 10, 20, 40, 80, 160}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 ms").arg(espera ? "the wait" : "the form").arg(ms).toStdString());
            rec.clear();
            auto* w = ui::Forms::get<frmSolctimp>(QStringLiteral("frmSolctimp"));
            w->Show();
            ASSERT_NO_FATAL_FAILURE(tela::ativar(w));
            const QPointer<frmSolctimp> janela(w);
            QTimer cronometro;
            cronometro.setSingleShot(true);
            QObject::connect(&cronometro, &QTimer::timeout, [&] {
                QWidget* alvo = janela;
                if (espera && janela) alvo = janela->findChild<QWidget*>(QStringLiteral("esperaImpressao"));
                fecharPeloGerenciador(alvo);
            });
            const tela::AoEvento aoMostrar(QEvent::Show, QStringLiteral("esperaImpressao"), [&] {
                if (!cronometro.isActive()) cronometro.start(ms);
            });
            noLaco([w] { w->bimp2->click(); });
            if (!espera) {
                ASSERT_TRUE(esperar([&] { return !janela; }, "the form gone"));
            } else {
                ASSERT_TRUE(esperar([&] { return janela && !janela->Imprimindo(); }, "the print's end"));
                janela->cmdfechr->click();
                ASSERT_TRUE(esperar([&] { return !janela; }, "the form gone"));
            }
            if (QFileInfo::exists(pdf)) {
                EXPECT_EQ(paginasDoPdf(pdf), 1);
                QFile::remove(pdf);
            }
            EXPECT_EQ(deixados(saida.path()), QStringList());
            EXPECT_TRUE(rec.shown().isEmpty()) << rec.lastPrompt().toStdString();
        }
}

} // namespace
} // namespace impressaofechadatest
