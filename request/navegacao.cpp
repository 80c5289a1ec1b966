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

void exibirCadastro() {
    ui::Form* cadastro = janelaCadastro();
    try {
        cadastro->invoke(QStringLiteral("Exibir_Cadastro"));
    } catch (const dao::DaoError&) {
        throw;
    } catch (const rt::RuntimeError&) {
        throw;
    } catch (const std::runtime_error& e) {
        // The stand-in window has no such procedure: it is shown as it is.
        if (!QString::fromUtf8(e.what()).startsWith(QLatin1String("no public procedure"))) throw;
    }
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
