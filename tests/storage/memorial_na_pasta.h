#pragma once
// A program folder whose VTQ.MDB holds one memorial that reaches every section, with the program's
// windows registered and the clock fixed; every window is closed when the case ends.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <gtest/gtest.h>

namespace storagetest {

// Every window closed and the database let go, as before the program starts.
inline void fecharTudo() {
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gBanco.reset();
}

class MemorialNaPasta : public ::testing::Test {
  public:
    static constexpr int kN = 350, kS = 15; // the memorial's key

  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        rt::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        testsupport::Memoriais(dao::Database::Open(pasta.databasePath()))
            .emTodasAsSecoes(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
        dao::DBEngine().clearErrors();
    }
    void TearDown() override {
        fecharTudo();
        rt::setNow(QDateTime());
        resetGlobals();
    }
    testsupport::ProgramFolder pasta;
};

} // namespace storagetest
