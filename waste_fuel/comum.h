#pragma once
// What the waste and fuel windows share: the header band, the help topic, the memorial key as
// bound values, the selected row of a list grid and the numbers read from grid cells.
#include "core/utilitarios.h"
#include "platform/dao.h"

#include <QString>

class QWidget;
namespace ui {
class CommandButton;
class Form;
class Frame;
class TextBox;
class FlexGrid;
} // namespace ui

namespace wastefuel {

// Places a control, in twips.
void place(QWidget* w, int left, int top, int width, int height);

// Builds the header band of a waste or fuel window (flat, disabled frame `fraCbclh` at the top
// with the memorial code, company name and information date boxes) and returns its frame.
ui::Frame* criarCabecalho(QWidget* janela, ui::TextBox*& txtVTQ, ui::TextBox*& txtRazaoSocil,
                          ui::TextBox*& txtAinfrm);
// Builds the list windows' frame "Operação" (named `nome`) at the bottom right, with the
// Voltar and Continuar buttons, and returns it.
ui::Frame* criarOperacao(QWidget* janela, const QString& nome, ui::CommandButton*& cmdVoltar,
                         ui::CommandButton*& cmdContinuar);
// Fills the header band: code, company name and information date (short date).
void preencherCabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm);

// The current memorial's key (NMUNCP, NSEQNC, AINFRM) as bound values, followed by `mais`.
dao::Params chave(const dao::Params& mais = {});

// Index of the first cell of the grid's selection row in its row-major cells (0: heading row).
int indiceSelecionado(const ui::FlexGrid* grade);

// The leading number of a text, "." as the decimal point ("42" 42, "" 0, "1,5" 1).
double numeroCelula(const QString& texto);
// The leading number of a text as the text of a plain whole number ("42").
QString inteiroCelula(const QString& texto);

// Makes a grid row current with the selection stretched to the last column.
void selecionarLinha(ui::FlexGrid* grade, int linha);

// Shows a window of the sequence by its registered name.
void mostrar(const QString& janela);
// A button's move to another window of the sequence: wait pointer, unload this window and show
// the next (each step trapped as an event handler's), then the normal pointer in any case.
void fecharEMostrar(ui::Form* janela, const QString& proxima);

} // namespace wastefuel
