// Long work on the window thread: whose input it holds, and until when.
#include "platform/busywork.h"

#include <QApplication>
#include <QCloseEvent>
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

} // namespace
