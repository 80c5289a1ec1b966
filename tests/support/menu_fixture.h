#pragma once
// A test over the main menu: a fresh program folder, every window registered, the menu loaded
// (not yet shown) with its own connection open, a message-box recorder and a writer of memorial
// rows on that connection; every window unloaded afterwards.
// Header only: it needs the program's windows, which the area tests link (vtq_appforms).
#include "app/forms.h"
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "tests/menu/memoriais.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
        db = std::make_unique<Memoriais>(menu->mBanco);
    }
    void TearDown() override {
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
    }

    // Whether every entry of the menu is enabled (a panel open locks them).
    bool menuHabilitado() const {
        for (MenuLabel* l : menu->menuLabels())
            if (!l->isEnabled()) return false;
        return true;
    }

    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = nullptr;
    std::unique_ptr<Memoriais> db;
};

} // namespace testsupport
