#pragma once
// "Fontes de Poluição da Água - Efluentes Líquidos (Despejos)": one discharge of the memorial:
// its type (from the activity's list or an own type), flows, flow method, final disposal and
// the discharged flow derived from them. Altering a discharge recomputes its parameters' loads.
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "core/caixas.h"
#include "core/regras_despejo.h"
#include "water/efluentes.h"

#include <QSet>

class frminvntagua : public ui::Form, public efluentes::RecebeDespejo {
    Q_OBJECT
  public:
    frminvntagua();
    efluentes::CamposDespejo camposDespejo() override;

    void Form_Load() override;
    void Form_Activate() override;

    void Carregar_Atividades();
    void lstDesp_Click();
    void txtDesp_Change();
    void txtDesp_KeyDown(int& KeyCode, int Shift);
    void txtdesp1_Change();
    void txtdesp1_KeyDown(int& KeyCode, int Shift);
    void lstdesp1_DblClick();
    void cmdCadastrar_Click();
    void cboddispsresmdfinal_Click();
    void cboddispsresmdfinal_LostFocus();
    void txtimetdovazao_GotFocus();
    void txtimetdovazao_Change();
    bool txtimetdovazao_LostFocus();
    void cboimetdovazao_LostFocus();
    void txtnperdclancmdia_Change();
    bool txtnperdclancmdia_LostFocus();
    bool txtqvazao_LostFocus();
    bool txtqdesct_LostFocus();
    bool txtqdescthora_LostFocus();
    bool txtqvazaorecrc_LostFocus();
    void txtndispsfinal_Change();
    bool txtddispsfinalcompm_Validate();
    void txtddispsfinalcompm_LostFocus();
    bool txtdprocs_Validate();
    void Verificar_Alteracoes();
    void Limpar_Entrada();
    // The window's declarations (core/caixas_agua.cpp), in the order of its boxes, over the row about
    // to be stored; false, the first refusal shown with the focus on its box, when one refuses it.
    bool VerificarDadosDoDespejos();
    void cmdOk_Click();
    // After a save of the sanitary sewage: the balance window to visit, when its rules no longer pass.
    void avisarBalanco();
    void cmdCancl_Click();
    void cmdfechr_Click();

    QString Valores() const;

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::PictureBox* pnlNPROCS;
    ui::TextBox* txtnprocs;
    ui::PictureBox* pnlNPROCSIDENT;
    ui::TextBox* txtnprocsident;
    ui::PictureBox* pnlDPROCS;
    ui::TextBox* txtdprocs;
    ui::TextBox* txtqvazao;
    ui::TextBox* txtimetdovazao;
    ui::ComboBox* cboimetdovazao;
    ui::TextBox* txtnperdclancmdia;
    ui::TextBox* txtqdesct;
    ui::TextBox* txtqdescthora;
    ui::PictureBox* pnlNDISPSFINAL;
    ui::TextBox* txtndispsfinal;
    ui::ComboBox* cboddispsresmdfinal;
    ui::TextBox* txtddispsfinalcompm;
    ui::TextBox* txtqvazaorecrc;
    ui::TextBox* txtqvazaolancm;
    ui::Label* lblq710;
    ui::Label* lblexpnt;
    ui::TextBox* txtq710;
    ui::TextBox* txtqexpntq710;
    ui::PictureBox* pnlDesp;
    ui::TextBox* txtDesp;
    ui::ListBox* lstDesp;
    ui::PictureBox* pnlDesp1;
    ui::TextBox* txtdesp1;
    ui::ListBox* lstdesp1;
    ui::CommandButton* cmdCadastrar;
    ui::Frame* fraBotoes;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancl;
    ui::CommandButton* cmdfechr;

    QString mSql;
    QString mValoresIniciais;
    QString mValoresAtuais;

  private:
    void calcularIdentificador();
    // The discharged flow into its box.
    void calcularVazao();
    // The recirculated flow's rule between the flows (its declaration) on the window's boxes, as a
    // flow's box is left: its refusal with the focus in "Recirc.", else the discharged flow shown.
    bool conferirRecirculacao();
    bool recusar(const QString& mensagem, QWidget* foco);
    // A declared box's text as the window holds it, and the row its boxes make (numbers as stored).
    QString textoDeclarado(const caixas::Caixa& c) const;
    caixas::Campo linhaDaJanela() const;
    // The boxes the declarations leave out of use for the discharge shown (the sanitary sewage's
    // disposal is the registration's) disabled; enabled again for another discharge.
    void habilitarDeclaradas();
    QSet<QString> mForaDeUso;
    // The box a refusal names: the hidden Q7,10 pair's at the disposal's.
    QWidget* controleDe(const caixas::Caixa& c) const;
};
