#pragma once
// "Entrega do Dossivar": the last window of the data-entry sequence. Records who hands the
// memorial in to the agency (the memorial's single ENTRG row), shows the agency's analysis fee,
// and leaves to the chooser ("&Fechar") or back to the section the user came from ("&Voltar").
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/maskedit.h"

#include <array>

class frmEntrg : public ui::Form {
    Q_OBJECT
  public:
    frmEntrg();

    void Form_Load() override;
    void Form_Activate() override;
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {}) override;

    void CarregarEntrg();
    void CalcularReceita();
    void Gravar_Entrg();
    // Whether the memorial's delivery row is stored exactly as `linha` (NMUNCP, NSEQNC, AINFRM,
    // DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT, as the save writes them) and alone.
    bool Linha_Gravada(const dao::Params& linha) const;

    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdExcluir_Click();
    void cmdContinuar_Click();
    void cmdVoltar_Click();
    void optANEXO_Click(int index);
    void optANEXO_LostFocus(int index);
    // The name's and the post's check when left: a text the transfer file cannot carry.
    bool texto_Validate(const ui::TextBox* caixa);
    bool txtnDDD_Validate();
    bool txtntelfn_Validate();
    void txtntelfn_LostFocus();

    // The telephone's digits, without the dash and the prompt characters.
    QString Digitos_Telefone() const;
    // Puts the telephone's digits at the right of the mask ("_123-4567" for seven digits).
    void Alinhar_Telefone();

    ui::Frame* fraCbclh;
    ui::TextBox *txtVTQ, *txtRazaoSocil, *txtAinfrm;
    ui::Label* Label12;
    ui::Frame* fra3;
    ui::TextBox *txtDNOME, *txtDCARGO, *txtNRG, *txtnDDD, *txtNQUANT;
    ui::MaskEdBox* txtntelfn;
    ui::PictureBox* picANEXO;
    std::array<ui::OptionButton*, 2> optANEXO;
    ui::Frame* MATRIPRIMAPRODTESTCG;
    ui::Label *Label5, *Label10, *Label8, *Label2;
    ui::PictureBox* pnlndocmn;
    ui::TextBox* txtvrecta;
    ui::Frame* Frame10;
    ui::CommandButton *cmdIncluir, *cmdAlterar, *cmdExcluir, *cmdOk, *cmdCancelar;
    ui::Frame* Frame1;
    ui::CommandButton *cmdVoltar, *cmdContinuar;

  private:
    // Empty or Stored: the fields locked, the buttons as the stored row allows.
    void Estado_Gravado(bool temLinha);
    void Estado_Edicao();
};

void registerDeliveryForms();
