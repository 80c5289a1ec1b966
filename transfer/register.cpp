/*
 * Registers the transfer windows by name, each with a factory that makes it.
 */
#include "transfer/register.h"

#include "platform/form.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoBar.h"
#include "transfer/frmImportacaoDir.h"

void registerTransferForms() {
    // Registering builds no window: each call of a factory allocates a new one.
    ui::Forms::registerForm(QStringLiteral("frmImportacao"), [] { return new frmImportacao; });
    ui::Forms::registerForm(QStringLiteral("frmImportacaoDir"), [] { return new frmImportacaoDir; });
    ui::Forms::registerForm(QStringLiteral("frmImportacaoBar"), [] { return new frmImportacaoBar; });
}
