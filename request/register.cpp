/*
 * Gives the form registry one factory per window name; each factory call creates a new form.
 */
#include "request/register.h"

#include "platform/form.h"
#include "request/frmObjtv.h"
#include "request/frmQuest.h"

void registerRequestForms() {
    ui::Forms::registerForm(QStringLiteral("frmObjtv"), [] { return new frmObjtv; });
    ui::Forms::registerForm(QStringLiteral("frmQuest"), [] { return new frmQuest; });
}
