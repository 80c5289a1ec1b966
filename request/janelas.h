#pragma once
// What the request window and the questionnaire share: placing controls, the yes/no columns,
// the help topic, and the OK / Cancelar / close buttons with their change rule.
#include "core/utilitarios.h"
#include "platform/value.h"

#include <QString>
#include <tuple>

class QWidget;
namespace ui {
class CommandButton;
class Form;
class Frame;
} // namespace ui

namespace request {

// Places a control, in twips.
void place(QWidget* w, int left, int top, int width, int height);

// A yes/no column: Null counts as no.
bool sim(const vtq::Value& v);

// The frame "Frame21" at (left, top) of the window, with OK and Cancelar (disabled; it causes no
// field check) and the close button "Fechar".
std::tuple<ui::Frame*, ui::CommandButton*, ui::CommandButton*, ui::CommandButton*>
criarBotoes(QWidget* janela, int left, int top);

// OK and Cancelar enabled while the values differ from the ones loaded, the close button while
// they are equal.
void habilitarBotoes(bool alterado, ui::CommandButton* ok, ui::CommandButton* cancelar,
                     ui::CommandButton* fechar);

} // namespace request
