#include "waste_fuel/register.h"

#include "platform/form.h"
#include "waste_fuel/frmCombustivel.h"
#include "waste_fuel/frmCombustivelConsl.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"

void registerWasteFuelForms() {
    ui::Forms::registerForm(QStringLiteral("frmResduConsl"), [] { return new frmResduConsl; });
    ui::Forms::registerForm(QStringLiteral("frmResdu"), [] { return new frmResdu; });
    ui::Forms::registerForm(QStringLiteral("frmCombustivelConsl"), [] { return new frmCombustivelConsl; });
    ui::Forms::registerForm(QStringLiteral("frmCombustivel"), [] { return new frmCombustivel; });
}
