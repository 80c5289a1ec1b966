#pragma once
// "Máquinas e Equipamentos" entry: one machine or piece of equipment of the memorial, included
// (gModo "Incluir_MaqnsEqupm") or altered ("Alterar_MaqnsEqupm", the row the list wrote in).
// The equipment is found in the dictionary and the own machines of every memorial, or
// registered as a new own machine; quantity, power and capacity with their units and the local
// are typed, and "&Ok" checks and stores them.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <optional>

class frmMaqnsEqptos : public ui::Form {
    Q_OBJECT
  public:
    frmMaqnsEqptos();

    void Form_Load() override;
    void Form_Activate() override;

    void Carga_MaqnsEqupm();
    // Change tracking: "&Ok" and "&Cancelar" while the fields differ from the snapshot.
    void fAlterou();

    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdfechar_Click();

    void OptPesquisa_Click(int index);
    void txtdMaqEquConsl_Change();
    void txtdMaqEquConsl_KeyDown(int& KeyCode, int Shift);
    void txtdMaqEquConsl_KeyPress(int& KeyAscii);
    void txtdMaqEquConsl_LostFocus();
    void lstdMaqEqu_DblClick();
    void lstdMaqEqu_KeyPress(int& KeyAscii);
    void txtcUnidd_GotFocus();
    void txtcUnidd1_GotFocus();
    void txtdUniddMedda_Change();
    void txtdUniddMedda_KeyDown(int& KeyCode, int Shift);
    void txtdUniddMedda_KeyPress(int& KeyAscii);
    void lstdUniddMedda_DblClick();
    void lstdUniddMedda1_DblClick();
    void lstdUniddMedda1_LostFocus();

    void txtdFonte_KeyPress(int& KeyAscii);
    void txtnFonteIdent_KeyPress(int& KeyAscii);
    void txtqFonte_KeyPress(int& KeyAscii);
    void txtqPotncFonte_KeyPress(int& KeyAscii);
    bool txtqPotncFonte_Validate();
    bool txtdFonte_Validate();
    bool txtqFonte_Validate();
    bool txtdLocalResmd_Validate();
    void txtqCapcdFonte_KeyPress(int& KeyAscii);
    static void semMedidaSemUnidade(const ui::TextBox* medida, ui::TextBox* unidade);
    bool txtqCapcdFonte_Validate();
    void txtdLocalResmd_KeyPress(int& KeyAscii);
    void txtdLocalResmd_LostFocus();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtAinfrm;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtdMaqEquConsl;
    ui::ListBox* lstdMaqEqu;
    ui::Label* lblMsgMaqnaEqupm;
    ui::Frame* fraPesquisa;
    ui::OptionButton* OptPesquisa[2];
    ui::Label* lblInstrucoes;
    ui::Frame* fraMaqEqu;
    ui::Frame* FramecMaqEqu;
    ui::TextBox* txtcFonte;
    ui::Frame* FrameIdDescr;
    ui::Label* Label3;
    ui::TextBox* txtnFonteIdent;
    ui::TextBox* txtdFonte;
    ui::Label* Label4;
    ui::TextBox* txtqFonte;
    ui::TextBox* txtqPotncFonte;
    ui::TextBox* txtcUnidd;
    ui::Label* Label20;
    ui::TextBox* txtqCapcdFonte;
    ui::TextBox* txtcUnidd1;
    ui::Frame* fradLocalResmd;
    ui::TextBox* txtdLocalResmd;
    ui::TextBox* txtdUniddMedda;
    ui::ListBox* lstdUniddMedda;
    ui::ListBox* lstdUniddMedda1;
    ui::Label* lblUniddMedda;
    ui::Label* lblMsgUniddMedda;
    ui::Frame* Frame1;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancelar;
    ui::CommandButton* cmdfechar;

    QString mSql;
    QString mTipoUnidade; // "Potencia" or "Capacidade": the unit list the search box serves
    QString mDfonteAnterior;
    QString mValoresIniciais;
    QString mValoresAtuais;
    bool mAtivada = false; // the snapshot has been taken: before it there is nothing to compare

  private:
    static bool incluindo();
    static bool alterando();
    QString Valores() const;
    void Habilitar(bool alterado);
    void Incluir();
    void Alterar();
    bool Gravar_Inclusao();
    bool Gravar_Alteracao();
    void Abrir_Unidades(bool potencia);
    void Escolher_Unidade(ui::ListBox* lista, ui::TextBox* caixa, bool potencia);
    ui::ListBox* listaUnidades() const;
    void Filtro_Decimal(ui::TextBox* caixa, int& KeyAscii);
    // The declared rule of a box (core/caixas_materiais.cpp) on the text it holds, for the machine
    // the window shows: the message, or nothing when it takes it or the box is not in use for it.
    std::optional<QString> mensagemDaCaixa(const ui::TextBox* caixa) const;
    // A refused box's message, as this window shows it for that box.
    void recusarCaixa(const ui::TextBox* caixa, const QString& mensagem);
    // A box's check when it is left: its message shown, false keeps the focus. vazioAoSair: an
    // empty box is left to "&Ok".
    bool caixaAoSair(const ui::TextBox* caixa, bool vazioAoSair = false);
    // The declared boxes of the row (core/caixas_materiais.cpp), in the window's order, as "&Ok" asks
    // them: the text each holds as its rule reads it, the row they make, and the first refusal shown
    // with the focus in its box (a unit's list opened for a unit); false when one refuses.
    QString textoDeclarado(const caixas::Caixa& c) const;
    static const caixas::Caixa* caixaDaColuna(const char* coluna);
    caixas::Campo linhaDaJanela() const;
    bool declaracoesAceitas();
};
