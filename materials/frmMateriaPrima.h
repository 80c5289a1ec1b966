#pragma once
// "Matéria Prima" / "Produtos" entry: one raw material or product of the memorial, included
// (gModo "Incluir_MP") or altered ("Alterar_MP", the row gCmatriprima). The item is found in the
// dictionary and the own items of every memorial by type-ahead or keyword search, or registered
// as a new own item; its yearly quantity and unit are typed and picked, and "&Ok" stores it.
#include "platform/controls.h"
#include "platform/form.h"

#include <optional>

class frmMateriaPrima : public ui::Form {
    Q_OBJECT
  public:
    frmMateriaPrima();

    void Form_Load() override;
    void Form_Activate() override;

    void Carrega_Combos();
    void Exibir_MatriPrima();

    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdfechar_Click();
    void Incluir_MateriaPrima();
    void Alterar_MateriaPrima();

    void OptPesquisa_Click(int index);
    void txtPesquisa_GotFocus();
    void txtPesquisa_Change();
    void txtPesquisa_KeyDown(int& KeyCode, int Shift);
    void txtPesquisa_KeyPress(int& KeyAscii);
    void txtPesquisa_LostFocus();
    void lstdMatriPrima_DblClick();
    void lstdMatriPrima_KeyPress(int& KeyAscii);
    void lstdMatriPrima2_DblClick();
    void lstdMatriPrima2_KeyPress(int& KeyAscii);
    void txtdMatriPrima_KeyPress(int& KeyAscii);
    bool txtdMatriPrima_Validate();
    void txtdMatriPrima_LostFocus();
    void txtqMatriPrima_KeyPress(int& KeyAscii);
    bool txtqMatriPrima_Validate();
    void txtqMatriPrima_LostFocus();
    void txtcSiglaUnidd_GotFocus();
    void txtPesquisa_Medidas_Change();
    void txtPesquisa_Medidas_KeyDown(int& KeyCode, int Shift);
    void txtPesquisa_Medidas_KeyPress(int& KeyAscii);
    void lstUniddMedda_DblClick();
    void lstUniddMedda_KeyPress(int& KeyAscii);

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtAinfrm;
    ui::TextBox* txtRazaoSocil;
    ui::Frame* fraMatriPrima;
    ui::Label* lblIdentForm;
    ui::Label* Label2;
    ui::TextBox* txtcMatriprima;
    ui::Label* Label17;
    ui::TextBox* txtdMatriPrima;
    ui::Label* Label19;
    ui::Label* Label21;
    ui::TextBox* txtcSiglaUnidd;
    ui::TextBox* txtcUnidd;
    ui::Frame* fraMatriPrima1;
    ui::TextBox* txtqMatriPrima;
    ui::TextBox* txtPesquisa;
    ui::Label* lblMsgMatriPrima;
    ui::ListBox* lstdMatriPrima;
    ui::ListBox* lstdMatriPrima2;
    ui::Frame* fraPesquisa;
    ui::OptionButton* OptPesquisa[2];
    ui::Frame* Frame2;
    ui::Label* Label4;
    ui::TextBox* txtPesquisa_Medidas;
    ui::ListBox* lstUniddMedda;
    ui::Label* lblMsgUniddMedda;
    ui::Frame* Frame1;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancelar;
    ui::CommandButton* cmdfechar;

    // The quantity and description at the last activation in alter mode.
    QString mQMatriPrima;
    QString mDMatriPrima;

  private:
    bool materias() const;   // gImatriprimaprodt "M"
    static bool incluindo(); // gModo "Incluir_MP"
    static bool alterando(); // gModo "Alterar_MP"
    void Escolher_Item(ui::ListBox* lista);
    void Abrir_Unidades();
    void Habilitar_Gravacao();
    // The declared rule of a box (core/caixas_materiais.cpp) on the text it holds, for the item the
    // window shows: the message, or nothing when it takes it or the box is not in use for the item.
    std::optional<QString> mensagemDaCaixa(const ui::TextBox* caixa) const;
    // A box's check when it is left: its message shown, false keeps the focus. vazioAoSair: an
    // empty box is left to "&Ok".
    bool caixaAoSair(const ui::TextBox* caixa, bool vazioAoSair = false);
    // A box's check at "&Ok": refused as its check when left refuses it, the focus held in it.
    bool caixaAceita(ui::TextBox* caixa);
    // The window's row by its declarations (caixas::Primeira_Recusa): the first refusal said, the
    // focus on its box; true when every box takes it.
    bool declaracoesAceitas();
    bool conferindoAoSalvar_ = false; // "&Ok" checks a box: empty is judged by its rule too
};
