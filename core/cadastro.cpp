/*
 * Fills the registration window by calling its procedure by name.
 */
#include "core/cadastro.h"

#include "platform/form.h"

void Exibir_Cadastro() {
    ui::Forms::get(QStringLiteral("frmVTQCadast"))->invoke(QStringLiteral("Exibir_Cadastro"));
}
