/*
 * Registers factories for the printout forms by name, then calls Instalar_Secoes.
 */
#include "printout/register.h"

#include "platform/form.h"
#include "printout/frmImpVtq.h"
#include "printout/frmImpVtqGere.h"
#include "printout/secoes_memorial.h"

void registerPrintoutForms() {
    // The lambda makes a new form each time it is called.
    ui::Forms::registerForm(QStringLiteral("frmImpVtq"), [] { return new frmImpVtq(); });
    ui::Forms::registerForm(QStringLiteral("frmImpVtqGere"), [] { return new frmImpVtqGere(); });
    printout::Instalar_Secoes();
}
