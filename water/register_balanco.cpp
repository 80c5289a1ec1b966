/*
 * Gives the form registry a factory that builds a new frmBalancHidrc.
 */
#include "water/register_balanco.h"

#include "platform/form.h"
#include "water/frmBalancHidrc.h"

void registerWaterBalanceForms() {
    ui::Forms::registerForm(QStringLiteral("frmBalancHidrc"), [] { return new frmBalancHidrc; });
}
