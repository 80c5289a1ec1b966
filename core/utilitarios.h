#pragma once
// Field and grid helpers of the list and entry windows.
#include "platform/dao.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace ui {
class ComboBox;
class Form;
class FlexGrid;
} // namespace ui

// Empties every text box of the active data-entry window and leaves every combo box without a
// selection (their lists stay). Other controls are not touched.
void Limpar_Campos();
// The same on a given window (nullptr does nothing); the boxes inside `manter` (the header band
// of the memorial, say) keep what they hold.
void Limpar_Campos(ui::Form* janela, const QWidget* manter = nullptr);

// A stored value shown in a list the user chooses from (a drop-down list): the entry that holds it
// chosen, by `codigo` where the list keeps each entry's code, else by its text (letter case
// ignored). A value the list lacks is shown as it is, an entry of its own (at the end of a list not sorted), chosen:
// the window loads whole and shows what is stored, and its "OK" refuses the value in the box's
// words. A stored value never stops a window's loading.
void Mostrar_Guardado(ui::ComboBox* lista, const QString& texto, std::optional<qint64> codigo = std::nullopt);

// The open memorial's code as the header bands show it: municipality and sequence, at least
// three digits each.
QString Codigo_Memorial();

// The window's help topic (F1 and "Ajuda"): a page of the manual in the program's folder.
void Definir_Ajuda(ui::Form* janela, const QString& topico);

// Fills the grid from a query: `colunas` columns, heading row 0 kept, one row per record (a Null
// field gives an empty cell), rows beyond them removed. Any error shows "Erro" (OK, no icon)
// and the filling goes on with its next step; a query that cannot be opened leaves the heading
// row only. A file moved from under the connection is taken first (Exigir_Legivel); a read the
// file's state stops (gone from its folder, emptied, damaged) says so in the file's words
// (Mensagem_Leitura_Banco), once for the lists one action fills, never "Erro". The grid does not repaint during the fill and repaints as before once it ends.
void Carregar_Grade(const std::shared_ptr<dao::Database>& banco, ui::FlexGrid* grade, const QString& sql,
                    int colunas, const dao::Params& params = {});
