#pragma once
// What the raw-material, product and machine windows share: placing controls, the memorial
// header band, the help topic, numbers typed with a decimal comma, and list tooltips.
#include "platform/value.h"

#include <QString>

class QWidget;
namespace ui {
class Form;
class ListBox;
class TextBox;
} // namespace ui

namespace materiais {

inline const QString kTitulo = QStringLiteral("VTQ");

// Places a control, in twips.
void place(QWidget* w, int left, int top, int width, int height);

// The memorial code: gNmuncp and gNseqnc, each with at least three digits, zero-padded.
QString Codigo_Memorial();
// Fills the header band: memorial code, company name and information date.
void Preencher_Cabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm);

// Points the program's help file and the window's F1 at a topic ("Manual.chm::/topic.HTM").
void Definir_Ajuda(ui::Form* janela, const QString& topico);

// Shows a window of the sequence by its registered name.
void Mostrar(const QString& janela);

// The number a quantity, power or capacity box holds: the comma is its decimal separator
// (a typed point was turned into one), whatever the number settings say. An empty text gives
// Null. A text that is no number raises the database's syntax error, as a statement using it
// would have.
vtq::Value Numero_Virgula(const QString& texto);
// The whole number its digits before the first comma (or point) form, for the bounds checks
// (an empty box gives 0).
double Parte_Inteira(const QString& texto);

// The tooltip of a pick list for a mouse position: the entry numbered after the first visible
// entry by the whole part of y / altura (a fixed row height in twips); "" past the last entry.
QString Dica_Lista(const ui::ListBox* lista, int yTwips, double altura);

} // namespace materiais
