/*
 * Hands the form registry a factory per name; a window is built when its factory is called.
 */
#include "registration/register.h"

#include "platform/form.h"
#include "registration/frmPesqs.h"
#include "registration/frmVTQCadast.h"

void registerRegistrationForms() {
    ui::Forms::registerForm(QStringLiteral("frmVTQCadast"), [] { return new frmVTQCadast; });
    ui::Forms::registerForm(QStringLiteral("frmPesqs"), [] { return new frmPesqs; });
}
