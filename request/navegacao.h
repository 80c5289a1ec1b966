#pragma once
// The windows the request window and the questionnaire lead to, reached through the registry.
#include <QString>

namespace ui {
class Form;
}

namespace request {

// The company registration window (loaded when it is not loaded yet).
ui::Form* janelaCadastro();
// Shows the registration window with the display mask of its CNPJ box applied.
void mostrarCadastro();
// Shows a window of the sequence by name.
void mostrar(const QString& janela);

} // namespace request
