#pragma once
// A test over the data-entry frame: a fresh program folder, every window registered, the frame
// shown with its database open and a message-box recorder; every window unloaded afterwards.
// Header only: it needs the program's windows, which the area tests link (vtq_appforms).
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace testsupport {

class FrameFixture : public ::testing::Test {
  protected:
    // Derived fixtures call it first, as ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp()).
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        ASSERT_TRUE(gBanco) << "the frame did not open the database";
    }

    void TearDown() override {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetGlobals();
    }

  public:
    // The frame active, and whatever the windows posted processed.
    static void ativar() {
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        QCoreApplication::processEvents();
    }

  protected:
    // The first field of a query's first row (an empty Value when there is none).
    static vtq::Value ler(const QString& sql, const dao::Params& p = {}) {
        dao::Recordset rs = gBanco->OpenRecordset(sql, p);
        return rs.EOF_() ? vtq::Value() : rs.Fields(0);
    }
    static void exec(const QString& sql, const dao::Params& p = {}) {
        gBanco->Execute(sql, p, dao::dbFailOnError);
    }

    ProgramFolder folder;
    MsgBoxRecorder rec;
};

} // namespace testsupport
