// Long work on the window thread: whose input it holds, and until when.
#include "platform/busywork.h"
#include "platform/dao.h"
#include "tests/support/events.h"
#include "tests/support/outro_programa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace {

// A click as the window system hands it over, and a close asked by the window manager.
void fecharPeloSistema(QWidget* w) {
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

// A click given to a window of the work or to an independent one, during the work, after it has
// ended (finish()) and once the windows are usable (ready()): it acts only where nothing holds it.
// A close asked of a work window waits for the work's end; an independent window's does not.
TEST(BusyWork, WhoseInputItHoldsAndUntilTheWindowsAreUsable) {
    using Hold = ui::BusyWork::Hold;
    enum Momento { Durante, DepoisDoFim, Pronta };
    const struct {
        bool independente;
        Hold hold;
        Momento momento;
        bool age;
    } casos[] = {
        {false, Hold::WorkWindows, Durante, false},     {false, Hold::WorkWindows, DepoisDoFim, false},
        {false, Hold::WorkWindows, Pronta, true},       {true, Hold::WorkWindows, Durante, true},
        {true, Hold::WorkWindows, DepoisDoFim, true},   {true, Hold::Everything, Durante, false},
        {true, Hold::Everything, DepoisDoFim, false},   {true, Hold::Everything, Pronta, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "independent " << c.independente << ", hold " << int(c.hold)
                                        << ", moment " << int(c.momento));
        QPushButton janela(QStringLiteral("Cancelar"));
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        if (c.independente) ui::BusyWork::setIndependent(&janela);
        int cliques = 0;
        QObject::connect(&janela, &QPushButton::clicked, [&] { ++cliques; });
        bool pedido = false;
        {
            ui::BusyWork trabalho(c.hold);
            if (c.momento != Durante) trabalho.finish();
            if (c.momento == Pronta) trabalho.ready();
            QTest::mouseClick(&janela, Qt::LeftButton);
            trabalho.pulse(true);
            if (c.momento == Durante) {
                fecharPeloSistema(&janela);
                pedido = trabalho.closeAsked(&janela);
            }
        }
        EXPECT_EQ(cliques, c.age ? 1 : 0);
        if (c.momento == Durante) {
            EXPECT_EQ(pedido, c.hold == Hold::Everything || !c.independente);
        }
        ui::BusyWork::setIndependent(&janela, false);
    }
}

// A wait for another program that holds the database keeps the window drawn and, after a moment,
// says at its foot that it waits; meanwhile no timer fires, no deferred call runs and a click does
// not act. Once the other program lets go the wait ends, the note goes, the timer fires, the
// deferred call runs and a click acts again.
TEST(BusyWork, AWaitForAnotherProgramAtTheDatabaseKeepsTheWindowDrawnAndSaysThatItWaits) {
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("VTQ.MDB"));
    auto banco = dao::Database::Create(arquivo);
    banco->ExecuteScript(QStringLiteral("CREATE TABLE T (X INT32);"));
    QPushButton janela(QStringLiteral("Cancelar"));
    janela.resize(600, 200);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::setActiveWindow(&janela);
    int cliques = 0;
    QObject::connect(&janela, &QPushButton::clicked, [&] { ++cliques; });
    bool disparou = false;
    QTimer relogio;
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, [&] { disparou = true; });

    testsupport::OutroPrograma outro(arquivo, testsupport::OutroPrograma::Gravando);
    ASSERT_TRUE(outro.segura());
    // When the note is drawn: what it says, whether the timer has fired; a click is given, and
    // the other program lets go.
    struct Observador : QObject {
        std::function<void(QObject*)> aoPintar;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && aoPintar) aoPintar(o);
            return false;
        }
    } observador;
    QString aviso;
    bool disparouNaEspera = false;
    bool adiada = false;
    bool adiadaNaEspera = false;
    bool clicado = false;
    observador.aoPintar = [&](QObject* o) {
        if (o->objectName() != QLatin1String("lblAguardandoBanco") || outro.liberado()) return;
        aviso = static_cast<QLabel*>(o)->text();
        disparouNaEspera = disparou;
        adiadaNaEspera = adiada;
        // From the wait's next turn, not from inside the drawing.
        if (std::exchange(clicado, true)) return;
        QMetaObject::invokeMethod(
            &janela,
            [&] {
                QTest::mouseClick(&janela, Qt::LeftButton);
                EXPECT_TRUE(outro.liberar());
            },
            Qt::QueuedConnection);
    };
    qApp->installEventFilter(&observador);
    relogio.start(1);
    // Due as soon as the write's handler returns, as a press deferred by a close would be.
    ui::Adiar(&janela, [&] { adiada = true; });
    long erro = 0;
    try {
        dao::Transaction t(banco.get());
        banco->Execute(QStringLiteral("INSERT INTO T VALUES (1)"), {}, dao::dbFailOnError);
        t.commit();
    } catch (const dao::DaoError& e) {
        erro = e.number;
    }
    qApp->removeEventFilter(&observador);
    EXPECT_EQ(erro, 0) << "the wait ended without the other program letting go";
    EXPECT_EQ(outro.esperas(), 1);
    EXPECT_EQ(aviso.toStdString(), "Aguardando o outro programa que está usando o banco de dados...");
    EXPECT_FALSE(disparouNaEspera) << "a timer fired during the wait";
    EXPECT_FALSE(adiadaNaEspera) << "a deferred call ran inside the wait";
    EXPECT_EQ(cliques, 0) << "the click given during the wait acted";

    // The wait ends a moment after the other program lets go: then the timer fires, the deferred
    // call runs and the note goes.
    const auto nota = [&] { return janela.findChild<QLabel*>(QStringLiteral("lblAguardandoBanco")); };
    testsupport::esperarAte([&] { return disparou && adiada && !nota(); });
    EXPECT_TRUE(disparou) << "the timer never fired";
    EXPECT_TRUE(adiada) << "the deferred call never ran";
    EXPECT_EQ(nota(), nullptr) << "the note stayed";
    const int antes = cliques;
    QTest::mouseClick(&janela, Qt::LeftButton);
    EXPECT_EQ(cliques, antes + 1) << "a click after the wait did not act";
}

// A close the window manager asks of a window while the program waits for another one at the
// database is not lost: the window stays through the wait, and closes once the wait is over, as
// its own close.
TEST(BusyWork, ACloseAskedDuringAWaitForTheDatabaseIsCarriedOutOnceItIsOver) {
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("VTQ.MDB"));
    auto banco = dao::Database::Create(arquivo);
    banco->ExecuteScript(QStringLiteral("CREATE TABLE T (X INT32);"));
    QPushButton janela(QStringLiteral("Fechar"));
    janela.resize(300, 100);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    testsupport::OutroPrograma outro(arquivo, testsupport::OutroPrograma::Gravando);
    ASSERT_TRUE(outro.segura());
    // Asked from the wait's first turn; the other program lets go at the next.
    bool pedido = false;
    bool abertaNaEspera = false;
    QMetaObject::invokeMethod(
        &janela,
        [&] {
            fecharPeloSistema(&janela);
            pedido = true;
            QMetaObject::invokeMethod(
                &janela,
                [&] {
                    abertaNaEspera = janela.isVisible();
                    EXPECT_TRUE(outro.liberar());
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    {
        dao::Transaction t(banco.get());
        banco->Execute(QStringLiteral("INSERT INTO T VALUES (1)"), {}, dao::dbFailOnError);
        t.commit();
    }
    ASSERT_TRUE(pedido) << "the wait let no event in";
    EXPECT_TRUE(abertaNaEspera) << "the window closed inside the wait";
    EXPECT_TRUE(testsupport::esperarAte([&] { return !janela.isVisible(); })) << "the close was lost";
}

} // namespace
