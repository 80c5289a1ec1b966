#pragma once
// What the effluent windows share: placing controls, the memorial header, the help topics, the
// change rule of OK / Cancelar / Fechar, the discharge header that the navigator writes into the
// parameter and treatment-unit windows, the discharged-flow computation and own codes.
#include "core/utilitarios.h"
#include "core/carga_poluente.h"
#include "core/derivados.h"
#include "platform/value.h"

#include <QString>
#include <optional>
#include <utility>

class QWidget;
namespace ui {
class CommandButton;
class Form;
class Frame;
class Label;
class ListBox;
class PictureBox;
class TextBox;
} // namespace ui

namespace efluentes {

inline const QString kTitulo = QStringLiteral("VTQ");
inline const QString kAjudaDespejos = QStringLiteral("Manual.chm::/15_efluentes_liquidos_despejos.htm");
inline const QString kAjudaParametros = QStringLiteral("Manual.chm::/16_efluentes_liquidos_parametros.htm");
inline const QString kAjudaTratamentos = QStringLiteral("Manual.chm::/17_efluentes_liquidos_tratamento.htm");

// Places a control, in twips.
void place(QWidget* w, int left, int top, int width, int height);
// A text box at a place (display boxes are disabled by their container or by themselves).
ui::TextBox* caixa(QWidget* pai, const char* nome, int left, int top, int width, int height = 285);
// A caption, 225 twips high.
ui::Label* rotulo(QWidget* pai, const QString& texto, int left, int top, int width, int height = 225);
// A panel 300 twips high that holds one box; a display panel is disabled.
ui::PictureBox* painel(QWidget* pai, const char* nome, int left, int top, int width, bool ativo = false);
// The disabled memorial header along the top of an effluent window: code, company name, year.
void Criar_Cabecalho_Memorial(QWidget* janela, ui::Frame*& fraCbclh, ui::TextBox*& txtVTQ,
                              ui::TextBox*& txtRazaoSocil, ui::TextBox*& txtAinfrm);
// Fills the memorial header from the open memorial.
void Mostrar_Cabecalho_Memorial(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm);
// The OK / Cancelar / Fechar frame at the foot of an entry window, `top` twips down; Cancelar
// causes no field check.
void Criar_Botoes(QWidget* janela, int top, ui::Frame*& fraBotoes, ui::CommandButton*& cmdOk,
                  ui::CommandButton*& cmdCancl, ui::CommandButton*& cmdfechr);
// "&Fechar" of an entry window: unloads it and shows the navigator again.
void Voltar_Ao_Navegador(ui::Form* janela);
// The Change of a search box: looks its text up in the list (Procurar_Lista), under a trap
// that handles and shows an error.
void Procurar_Na_Lista(ui::TextBox* busca, ui::ListBox* lista);
// The double click on a list of codes: the selected row's description and code into their boxes,
// the description's panel locked (the code is not an own one). False when no row is selected.
bool Tomar_Da_Lista(ui::ListBox* lista, QWidget* painel, ui::TextBox* descricao, ui::TextBox* codigo);
// OK and Cancelar enabled while the values differ from the snapshot, Fechar while equal.
void habilitarBotoes(bool alterado, ui::CommandButton* ok, ui::CommandButton* cancelar,
                     ui::CommandButton* fechar);
// The success of an alteration stored (Gravar_Memorial): "Alterado com Sucesso".
void Avisar_Alteracao();
// Moves the focus when the window is on screen (a move asked for while it loads is dropped).
void focar(QWidget* w);

// The leading number of a text, "." as decimal point (0 when there is none).
double Numero_Inicial(const QString& texto);
// The number a field's text stands for (locale notation; empty 0). Raises 13 for a text that is
// not a number.
double Valor(const QString& texto);
// Whether a field's text reads as a number (an empty text does).
bool Numerico(const QString& texto);
// The navigator's filter of stored values: "" for Null, a number 0 or a text reading as 0;
// the value's text otherwise.
QString Tratar_Nulo(const vtq::Value& v);

// The key filter of the comma-typed numeric fields: "." types ",", a second separator and every
// key but the digits, "," and Backspace are dropped.
void Filtro_Numerico(int& KeyAscii, const ui::TextBox* campo);

// A periodicity "nn/ddd": 1 or 2 digits, "/", 1 to 3 digits; nothing for any other text.
std::optional<std::pair<int, int>> Ler_Periodicidade(const QString& texto);
// The periodicity normalised to two digits, "/", three digits ("1/30" → "01/030").
QString Formatar_Periodicidade(int vezes, int dias);

// The discharged flow from the entry fields' texts by the rule of core/derivados: continuous flow
// plus volume × releases ÷ days, less the recirculated flow (then rounded to two decimals). With
// the limit, a recirculated flow above the sum as the boxes show it is refused (nothing). Raises 13 for a field that
// is not a number.
std::optional<double> Vazao_Lancamento(const QString& continua, const QString& volume,
                                       const QString& periodicidade, const QString& recirculada,
                                       bool limite);
// The flows of the entry fields' texts, as the discharge's row stores them.
derivados::Vazoes Vazoes_Dos_Textos(const QString& continua, const QString& volume, const QString& periodicidade,
                                    const QString& recirculada);
// The gross flow of the load computation from the same fields (no recirculation).
double Vazao_Bruta(const QString& continua, const QString& volume, const QString& periodicidade);

// The first code from 901 to 999 that no row of the table uses in the whole file, found with
// one query; nothing when every code is taken. Table and column are the program's own names.
std::optional<int> Primeiro_Codigo_Livre(const QString& tabela, const QString& coluna);
// "Cadastrar" of an own code: asks `pergunta`; on yes empties the search box and gives the first
// free code of the table (or shows `esgotado` and gives nothing); on no puts the focus back in
// the search box and gives nothing.
std::optional<int> Pedir_Codigo_Proprio(const QString& pergunta, ui::TextBox* busca, const QString& tabela,
                                        const QString& coluna, const QString& esgotado);

// The fifteen fields of a discharge header, as the navigator writes them (a field a window does
// not have is null).
struct CamposDespejo {
    ui::TextBox* txtimetdovazao = nullptr;
    ui::TextBox* txtnperdclancmdia = nullptr;
    ui::TextBox* txtqdescthora = nullptr;
    ui::TextBox* txtddispsfinalcompm = nullptr;
    ui::TextBox* txtqvazaorecrc = nullptr;
    ui::TextBox* txtqvazaolancm = nullptr;
    ui::TextBox* txtq710 = nullptr;
    ui::TextBox* txtqexpntq710 = nullptr;
    ui::TextBox* txtnprocs = nullptr;
    ui::TextBox* txtnprocsident = nullptr;
    ui::TextBox* txtdprocs = nullptr;
    ui::TextBox* txtqvazao = nullptr;
    ui::TextBox* txtqdesct = nullptr;
    ui::TextBox* txtndispsfinal = nullptr;
    ui::TextBox* txtddispsresmdfinal = nullptr;
};

// A window that receives a discharge from the navigator.
class RecebeDespejo {
  public:
    virtual ~RecebeDespejo() = default;
    virtual CamposDespejo camposDespejo() = 0;
};

// The flows of the discharge a header shows (the header's fields hold the stored row).
derivados::Vazoes Vazoes_Do_Cabecalho(const CamposDespejo& c);

// The fifteen header fields in a disabled panel, with their captions, at (left, top) of the
// window (the Q7,10 pair hidden).
CamposDespejo Criar_Cabecalho_Despejo(QWidget* janela, int left, int top);

} // namespace efluentes
