#include "waste_fuel/register.h"

#include "platform/form.h"
#include "waste_fuel/frmCombustivel.h"
#include "waste_fuel/frmCombustivelConsl.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"

// An entry window opens in the place of its list, which unloads itself: closed through the window
// manager, it gives the frame back to that list as its own Cancelar does.
void registerWasteFuelForms() {
    ui::Forms::registerForm(QStringLiteral("frmResduConsl"), [] { return new frmResduConsl; });
    ui::Forms::registerForm(QStringLiteral("frmResdu"), [] {
        auto* f = new frmResdu;
        f->setReturnOnClose(QStringLiteral("frmResduConsl"));
        return f;
    });
    ui::Forms::registerForm(QStringLiteral("frmCombustivelConsl"), [] { return new frmCombustivelConsl; });
    ui::Forms::registerForm(QStringLiteral("frmCombustivel"), [] {
        auto* f = new frmCombustivel;
        f->setReturnOnClose(QStringLiteral("frmCombustivelConsl"));
        return f;
    });
}
