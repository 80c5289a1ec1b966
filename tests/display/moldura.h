#pragma once
// The data-entry frame on the screen, over a program folder whose database holds one memorial with
// every section filled: where the display tests of the program's windows start.
#include "app/forms.h"
#include "core/globals.h"
#include "core/mdiform.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "tests/display/tela.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>

namespace tela {

// The visible, enabled box `nome`.
inline QLineEdit* caixa(const QWidget* f, const QString& nome) {
    for (QLineEdit* c : f->findChildren<QLineEdit*>(nome))
        if (c->isVisible() && c->isEnabled()) return c;
    return nullptr;
}

// Waits until the window `nome` is the active one, its activation delivered.
inline ui::Form* ativa(const QString& nome) {
    const auto pronta = [&] {
        ui::Form* f = ui::Forms::activeChild();
        return f && f->formName() == nome && !ui::Forms::activationPending();
    };
    (void)QTest::qWaitFor(pronta, prazo(5000));
    eventos();
    return pronta() ? ui::Forms::activeChild() : nullptr;
}

// The memorial's key: a code whose check digit is right.
constexpr int kN = 350, kS = 15;

class MemorialNaMoldura : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        rt::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        {
            auto banco = dao::Database::Open(pasta.databasePath());
            testsupport::Memoriais(banco).emTodasAsSecoes(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
            banco->Close();
        }
        moldura = qobject_cast<MDIForm1*>(ui::Forms::get(QStringLiteral("MDIForm1")));
        ASSERT_NE(moldura, nullptr);
        moldura->Show();
        ASSERT_NO_FATAL_FAILURE(ativar(moldura));
        eventos();
        ASSERT_TRUE(gBanco && gBanco->isOpen());
    }
    void TearDown() override {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt::setNow(QDateTime());
        resetGlobals();
    }

    testsupport::ProgramFolder pasta;
    MDIForm1* moldura = nullptr;
};

} // namespace tela
