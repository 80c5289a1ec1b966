#pragma once
// "Fontes de Poluição da Água - Efluentes Líquidos (Parâmetros)": one pollutant parameter of a
// discharge: the pollutant (or an own parameter), how its concentrations were obtained, the raw
// and final concentrations with their units, and the loads and efficiency computed from them.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "water/efluentes.h"

class frminvaguap : public ui::Form, public efluentes::RecebeDespejo {
    Q_OBJECT
  public:
    frminvaguap();
    efluentes::CamposDespejo camposDespejo() override { return despejo; }

    void Form_Load() override;
    void Form_Activate() override;

    void txtPol_Change();
    void txtPol_KeyDown(int& KeyCode, int Shift);
    void lstPol_DblClick();
    void txtnpolnt_Change();
    void txtdpolntresmd_LostFocus();
    // The concentrations' rules: one separator at most, a number below 100000; false (after the
    // message) keeps the focus.
    bool txtqconcnbruta_Validate();
    bool TXTQCONCNFINAL_Validate();
    bool txtdpolntresmd_Validate();
    // Their leave: the rule, then the unit picker of that concentration.
    bool txtqconcnbruta_LostFocus();
    bool TXTQCONCNFINAL_LostFocus(QWidget* destino = nullptr);
    void TXTQEXPNTCONCNBRUTA_LostFocus();
    void TXTQEXPNTCONCNFINAL_LostFocus();
    void TXTCUNIDDMEDDA_Change();
    void TXTCUNIDDMEDDA1_Change();
    void TXTCUNIDDMEDDA1_LostFocus();
    void txtUnid_Change();
    void txtUnid_KeyDown(int& KeyCode, int Shift);
    void lstUnid_DblClick();
    void lstUnid_LostFocus();
    void cboiformaobtnc_LostFocus();
    void Verificar_Alteracoes();
    void Limpar_Entrada();
    // Shows the loads and efficiency the boxes derive; false when a unit cannot convert (told).
    bool calclcarg1();
    void cmdOk_Click();
    void cmdCadastrarParametro_Click();
    void cmdCancl_Click();
    void cmdfechr_Click();

    // The tracked values, joined.
    QString Valores() const;

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    efluentes::CamposDespejo despejo;
    ui::PictureBox* pnlnpolnt;
    ui::TextBox* txtnpolnt;
    ui::PictureBox* pnldpolnt;
    ui::TextBox* txtdpolntresmd;
    ui::ComboBox* cboiformaobtnc;
    ui::TextBox* txtqconcnbruta;
    ui::TextBox* TXTISINALCONCNBRUTA;
    ui::TextBox* TXTQEXPNTCONCNBRUTA;
    ui::TextBox* TXTCUNIDDMEDDA;
    ui::TextBox* TXTSIGLA;
    ui::PictureBox* pnlcargabruta;
    ui::TextBox* TXTQCARGABRUTA;
    ui::TextBox* TXTISINALCARGABRUTA;
    ui::TextBox* TXTQEXPNTCARGABRUTA;
    ui::TextBox* TXTQCONCNFINAL;
    ui::TextBox* TXTISINALCONCNFINAL;
    ui::TextBox* TXTQEXPNTCONCNFINAL;
    ui::TextBox* TXTCUNIDDMEDDA1;
    ui::TextBox* TXTSIGLA1;
    ui::PictureBox* pnlcargafinal;
    ui::TextBox* TXTQCARGAFINAL;
    ui::TextBox* TXTISINALCARGAFINAL;
    ui::TextBox* TXTQEXPNTCARGAFINAL;
    ui::PictureBox* pnleficn;
    ui::TextBox* txttotalefici;
    ui::PictureBox* pnlPol;
    ui::TextBox* txtPol;
    ui::ListBox* lstPol;
    ui::PictureBox* pnlUnid;
    ui::Label* lblUnid;
    ui::TextBox* txtUnid;
    ui::ListBox* lstUnid;
    ui::CommandButton* cmdCadastrarParametro;
    ui::Frame* fraBotoes;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancl;
    ui::CommandButton* cmdfechr;

    QString mSql;
    QString mTipoConcentracao;
    QString mValoresIniciais;
    QString mValoresAtuais;

    // How the concentrations were obtained: its declaration (core/caixas_agua.cpp), whose texts the
    // list shows, and the letter chosen in the list ("" for none).
    static const caixas::Caixa& formaDeclarada();
    QString formaEscolhida() const;

  private:
    // The box a declaration of the window (core/caixas_agua.cpp) names (for a rule of the row, the
    // box of its column), the text the rule reads there, the row the window is about to store as
    // the rules read it, and the focus put where a refusal names.
    ui::TextBox* caixaDeclarada(const caixas::Caixa& c) const;
    QWidget* controleDeclarado(const caixas::Caixa& c) const;
    QString textoDeclarado(const caixas::Caixa& c) const;
    caixas::Campo linhaDaJanela() const;
    void focarRecusada(const caixas::Caixa& c);
    void abrirUnidades(const QString& tipo);
    bool proprio() const;
    // The loads and efficiency of the boxes' row over the header's discharge (core/derivados),
    // and the boxes set from them.
    derivados::Cargas cargasDaJanela() const;
    void mostrarCargas(const derivados::Cargas& c);
    // Opened on a stored row whose loads are not what its rule derives: a change "OK" writes.
    bool mDesatualizado = false;
};
