#pragma once
// "Combustível": one fuel item of the current memorial (code, item number, sulphur content,
// yearly quantity, unit, and the description of an own fuel) or one storage form of a fuel item
// (storage type, item number, capacity, unit and, for tanks, the position), in the mode gModo
// names ("Incluir_Combs", "Alterar_Combs", "Incluir_CombsEstcg", "Alterar_CombsEstcg").
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <optional>

class frmCombustivel : public ui::Form {
    Q_OBJECT
  public:
    frmCombustivel();

    void Form_Load() override;
    void Form_Activate() override;

    // Fills the unit list, the positions and, in the include modes, the fuel and storage lists.
    void Carrega_Combs();
    // The four writes; each one row in its own transaction. True when it was committed.
    bool Incluir_Combs();
    bool Incluir_CombsEstcg();
    bool Alterar_Combs();
    bool Alterar_CombsEstcg();
    // Checks a fuel before altering it, or a storage form before writing it, then writes.
    void Checar_Combs();
    void Checar_CombsEstcg();

    void txtPesquisa_GotFocus();
    void txtPesquisa_Change();
    void txtPesquisa_KeyDown(int& KeyCode, int Shift);
    void txtPesquisa_KeyPress(int& KeyAscii);
    void txtPesquisa_LostFocus();
    void OptPesquisa_Click(int index);
    void lstdCombs_DblClick();
    void lstdCombs_KeyPress(int& KeyAscii);
    void lstdcombs2_DblClick();
    void lstdcombs2_KeyPress(int& KeyAscii);
    void lstEstcgCombs_DblClick();
    void lstEstcgCombs_KeyPress(int& KeyAscii);
    void cboiPoscaEstcg_Click();
    void cboiPoscaEstcg_KeyPress(int& KeyAscii);
    void cboiPoscaEstcg_LostFocus();
    void txtdUniddMedda_Change();
    void txtdUniddMedda_KeyDown(int& KeyCode, int Shift);
    void txtdUniddMedda_KeyPress(int& KeyAscii);
    void lstdUniddMedda_DblClick();
    void lstdUniddMedda_KeyPress(int& KeyAscii);
    void txtdCombs_Change();
    void lista_MouseMove(ui::ListBox* lista, int y, double altura);

    void txtpTeorEnxfr_KeyPress(int& KeyAscii);
    void txtqCombs_KeyPress(int& KeyAscii);
    void txtqCapcdNomnl_KeyPress(int& KeyAscii);
    bool txtdCombs_Validate();
    void txtpTeorEnxfr_LostFocus();
    void txtqCombs_LostFocus();
    bool txtqCapcdNomnl_Validate();
    void txtqCapcdNomnl_LostFocus();

    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdfechar_Click();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtAinfrm;
    ui::TextBox* txtRazaoSocil;
    ui::Frame* fraCombs;
    ui::Label* lblIdentForm;
    ui::TextBox* txtnCombs;
    ui::TextBox* txtnCombsIdent;
    ui::TextBox* txtdCombs;
    ui::TextBox* txtcSiglaUnidd;
    ui::TextBox* txtcUnidd;
    ui::Frame* fraCombs1;
    ui::TextBox* txtpTeorEnxfr;
    ui::TextBox* txtqCombs;
    ui::Frame* frmEstcg;
    ui::TextBox* txtcEstcg;
    ui::TextBox* txtcEstcgIdent;
    ui::TextBox* txtdEstcg;
    ui::TextBox* txtcSiglaUnidd1;
    ui::TextBox* txtcUnidd1;
    ui::Frame* frmEstcg1;
    ui::TextBox* txtqCapcdNomnl;
    ui::ComboBox* cboiPoscaEstcg;
    ui::TextBox* txtiposcaestcg;
    ui::Frame* fraPesquisa;
    ui::Frame* Frame2;
    ui::Label* Label8;
    ui::OptionButton* OptPesquisa[2];
    ui::Label* lblMsgCombs;
    ui::TextBox* txtPesquisa;
    ui::ListBox* lstdCombs;
    ui::ListBox* lstdcombs2;
    ui::ListBox* lstEstcgCombs;
    ui::Label* lblMsgUniddMedda;
    ui::TextBox* txtdUniddMedda;
    ui::ListBox* lstdUniddMedda;
    ui::Frame* Frame1;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancelar;
    ui::CommandButton* cmdfechar;

    // Values handed over, kept at the activation of an alteration (change rules).
    QString mTeorEnxfrAnterior;
    QString mDCombsAnterior;
    double mQtdCombsAnterior = 0;
    qint32 mUniddAnterior = 0;
    double mCapcdAnterior = 0;
    QString mPoscaAnterior;
    bool mTeorEnxfrValido = false;

  private:
    void habilitarOk(bool sim);
    bool modo(const char* m) const;
    // Change rules of an alteration count only the user's edits, after the activation.
    bool rastreando() const;
    void mostrarUnidades();
    void preencherCombustiveis();
    // The checks that OK repeats; each failure shows its message and moves the focus.
    // The text a declared box of the row holds in the window: a box's text, a list's code.
    QString textoDeclarado(const caixas::Caixa& c) const;
    bool declaracoesAceitas(const QString& tabela);
    bool checarCombustivel();
    // The declared rule of a box (core/caixas_combustiveis.cpp) on the text it holds, for the fuel
    // and storage form the window shows: the message, or nothing when it takes it or the box is not
    // in use for the row.
    // (caixa nullptr: the position, picked from its list.)
    std::optional<QString> mensagemDaCaixa(const QWidget* caixa, const QString& texto) const;
    std::optional<QString> mensagemDaCaixa(const ui::TextBox* caixa) const;
    // A box's check at "&Ok": its message shown and the focus put in it.
    bool caixaAceita(ui::TextBox* caixa);
    // The position picked, as stored ("A", "E", ...), or "" for none.
    QString posicao() const;
    // The position's declaration (core/caixas_combustiveis.cpp) and the letter chosen in its list.
    static const caixas::Caixa& posicaoDeclarada();
    QString letraDaPosicao() const;
    bool mRastrear = false;
};
