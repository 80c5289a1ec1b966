/*
 * Reaches windows by registered name, so callers need no form class. The registration window is
 * shown before its CNPJ box is masked, and the mask is skipped when that box is not found.
 */
#include "request/navegacao.h"

#include "core/filtros.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"

#include <stdexcept>

namespace request {

ui::Form* janelaCadastro() {
    return ui::Forms::get(QStringLiteral("frmVTQCadast"));
}

void mostrarCadastro() {
    ui::Form* cadastro = janelaCadastro();
    cadastro->Show();
    if (auto* cnpj = cadastro->control<ui::TextBox>(QStringLiteral("txtcCnpj"))) Aplicar_Mascara(cnpj);
}

void mostrar(const QString& janela) {
    ui::Forms::get(janela)->Show();
}

} // namespace request
