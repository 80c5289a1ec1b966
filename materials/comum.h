#pragma once
// What the raw-material, product and machine windows share: placing controls, the memorial
// header band, the help topic, numbers typed with a decimal comma, and list tooltips.
#include "core/utilitarios.h"
#include "platform/value.h"

#include <QList>
#include <QString>

class QWidget;
namespace dao {
class Recordset;
}
namespace ui {
class CommandButton;
class FlexGrid;
class Form;
class Frame;
class ListBox;
class TextBox;
struct ListEntry;
} // namespace ui

namespace materiais {

inline const QString kTitulo = QStringLiteral("VTQ");
// The hints over the entry windows' search lists: quick search, keyword search, keyword found.
inline const QString kDicaRapida =
    QStringLiteral("( Digite os caracteres iniciais ou selecione com duplo clique )");
inline const QString kDicaPalavra = QStringLiteral("( Digite a palavra-chave e tecle <ENTER> )");
inline const QString kDicaPalavraLista =
    QStringLiteral("( Digite a palavra-chave e tecle <ENTER> ou selecione com duplo clique )");

// Places a control, in twips.
void place(QWidget* w, int left, int top, int width, int height);

// Sizes a window, in twips (the face is the program's, set for every window).
void Dimensionar(ui::Form* janela, int largura, int altura);

// Builds the header band at the top of a window (frame `fraCbclh` with the memorial code,
// company name and information date boxes) and returns its frame; the caller locks it.
ui::Frame* Criar_Cabecalho(QWidget* janela, ui::TextBox*& txtVTQ, ui::TextBox*& txtRazaoSocil,
                           ui::TextBox*& txtAinfrm);

// The list windows' parts, in twips: the grid (whole rows selected, no focus rectangle until
// it has the focus), the Incluir/Alterar/Excluir buttons in their frame and the frame
// "Operação" with Continuar and Voltar beneath.
void Preparar_Grade_Lista(ui::FlexGrid* grade, int colunas);
void Criar_Botoes_Lista(ui::Frame* Frame3, ui::CommandButton*& cmdIncluir, ui::CommandButton*& cmdAlterar,
                        ui::CommandButton*& cmdExcluir);
ui::Frame* Criar_Operacao(QWidget* janela, ui::CommandButton*& cmdContinuar, ui::CommandButton*& cmdVoltar);

// The entry windows' frame `Frame1` (left 5880, top `topo`, in twips) with "&Ok" and
// "&Cancelar", both disabled until something changes ("&Cancelar" causes no field check), and
// "&Fechar"; returns the frame.
ui::Frame* Criar_Botoes_Gravar(QWidget* janela, int topo, ui::CommandButton*& cmdOk,
                               ui::CommandButton*& cmdCancelar, ui::CommandButton*& cmdfechar);

// Fills the header band: memorial code, company name and information date.
void Preencher_Cabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm);

// Shows a window of the sequence by its registered name.
void Mostrar(const QString& janela);
// A button's whole move to another window of the sequence: wait pointer, unload this window,
// show the next, normal pointer; each step trapped as an event handler's.
void Fechar_e_Mostrar(ui::Form* janela, const QString& proxima);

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
