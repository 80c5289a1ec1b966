#pragma once
// "Fontes de Poluição da Água - Efluentes Líquidos (Tratamentos)": one treatment unit of a
// discharge: the treatment (or an own unit), its place in the treatment sequence and whether
// the stage is repeated.
#include "platform/controls.h"
#include "platform/form.h"
#include "water/efluentes.h"

class frminvttrat : public ui::Form, public efluentes::RecebeDespejo {
    Q_OBJECT
  public:
    frminvttrat();
    efluentes::CamposDespejo camposDespejo() override { return despejo; }

    void Form_Load() override;
    void Form_Activate() override;

    void txtTrat_Change();
    void txtTrat_KeyDown(int& KeyCode, int Shift);
    void lstTrat_DblClick();
    void cmdCadastrar_Click();
    void TXTNSEQNCTRATM_Change();
    bool TXTSREPTCTRATM_LostFocus();
    bool txtDTRATM_Validate();
    void Verificar_Alteracoes();
    void Limpar_Entrada();
    void cmdOk_Click();
    void cmdCancl_Click();
    void cmdfechr_Click();

    QString Valores() const;

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    efluentes::CamposDespejo despejo;
    ui::PictureBox* pnlTrat;
    ui::TextBox* txtTrat;
    ui::ListBox* lstTrat;
    ui::PictureBox* pnlCod;
    ui::TextBox* txtNTRATM;
    ui::PictureBox* Panel3D1;
    ui::TextBox* txtDTRATM;
    ui::PictureBox* pnlntratm;
    ui::TextBox* TXTNSEQNCTRATM;
    ui::TextBox* TXTSREPTCTRATM;
    ui::CommandButton* cmdCadastrar;
    ui::Frame* fraBotoes;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancl;
    ui::CommandButton* cmdfechr;

    QString mSql;
    QString mValoresIniciais;
    QString mValoresAtuais;

  private:
    bool proprio() const;
};
