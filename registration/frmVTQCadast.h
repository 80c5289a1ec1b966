#pragma once
// "Informações Cadastrais": the company and inventory record of the current memorial. Its OK
// checks the whole record, gives a memorial under the provisional key (100, 0) its key in the
// chosen municipality, writes the company, inventory and questionnaire rows and the sanitary-
// sewage discharge, writes the memorial's status by the rule of a complete memorial and goes on to
// the next window of the sequence.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/maskedit.h"

#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QSet>
#include <QVector>

class frmVTQCadast : public ui::Form {
    Q_OBJECT
  public:
    frmVTQCadast();

    void Form_Load() override;
    // "Exibir_Cadastro", "Guardar_Cadastro" and "fAlterou" by name.
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {}) override;

    // Fills the window with the stored memorial and takes the change snapshot. Errors pass on.
    void Exibir_Cadastro();
    // The change snapshot of the window's values, and the close button's caption.
    void Guardar_Cadastro();
    // Compares the window with its snapshot: OK and Cancelar while they differ, the close button
    // while they are equal.
    void fAlterou();
    // The save-time check: the first failing rule shows its message and takes the focus;
    // gValidacaoOk is true only when every rule passed.
    void Consistir_Dados();
    // The control a declared box (core/caixas_cadastro.cpp) names, the text it shows as its rule
    // reads it, and the row the window is about to store as the rules of the row read it.
    QWidget* controleDe(const caixas::Caixa& c) const;
    QString textoDeclarado(const caixas::Caixa& c) const;
    caixas::Campo linhaDaJanela() const;
    void Converter_Maiusculo(ui::TextBox* caixa);

    // The writers of the save (inside its transaction; errors pass on).
    void Incluir_Empresa();
    void Incluir_EmprsInvnt();
    void Alterar_Empresa();
    void Alterar_EmprsInvnt();
    void Incluir_EmprsQuest();
    void Incluir_Despejo();
    void Alterar_Despejo();

    // ---- buttons
    void cmkOk_Click();
    void cmdfechar_Click();
    void cmdCancelar_Click();

    // ---- identification, address and contacts
    void txtdmuncp_Click();
    void txtdmuncp_KeyDown(int& KeyCode, int Shift);
    void txtdmuncp_LostFocus();
    void txtccep_LostFocus();
    void txtcCnpj_KeyPress(int& KeyAscii);
    void txtcCnpj_GotFocus();
    void txtcCnpj_LostFocus();
    void placeholder_GotFocus(ui::TextBox* caixa);
    void placeholder_KeyPress(ui::TextBox* caixa, int KeyAscii);
    void placeholder_LostFocus(ui::TextBox* caixa);
    // The declared rule of box c (core/caixas_cadastro.cpp) on `texto`: its message shown with the
    // icon and the focus kept in it; false then.
    bool caixa_Validate(QWidget* c, const QString& texto, int icone);
    // A free text: refused when the transfer file cannot carry it.
    bool texto_Validate(ui::TextBox* caixa);
    // Area codes and telephones: false keeps the focus.
    bool ddd_Validate(ui::TextBox* caixa);
    bool telefone_Validate(ui::MaskEdBox* caixa);
    void telefone_LostFocus(ui::MaskEdBox* caixa);
    bool contagem_Validate(ui::TextBox* caixa);

    // ---- production, areas, staff, position, cost, sewage
    void decimal_KeyPress(ui::TextBox* caixa, int& KeyAscii);
    void decimal_Change(ui::TextBox* caixa);
    bool area_Validate(ui::TextBox* caixa);
    bool funcionarios_Validate(ui::TextBox* caixa);
    bool hora_Validate(ui::MaskEdBox* caixa);
    void chkSaznl_Click(int index);
    void chkMEEPP_Click();
    void optEsgtoPublc_Click();
    void optEsgtoOutro_Click();
    void cboOutraDisps_Click();
    void cboOutraDisps_GotFocus();

    // ---- controls
    ui::Frame* fraIdentificacao;
    ui::TextBox* txtdRazaoSocil;
    ui::TextBox* txtdLogrd;
    ui::TextBox* txtnlogrd;
    ui::TextBox* txtdlogrdcompm;
    ui::TextBox* txtdbairr;
    ui::MaskEdBox* txtccep;
    ui::PictureBox* FraMunic;
    ui::TextBox* txtdmuncp;
    ui::TextBox* txtndddemprs;
    ui::MaskEdBox* txtntelfnemprs;
    ui::MaskEdBox* txtnfax;
    ui::TextBox* txtcCnpj;
    ui::TextBox* txtdemail;
    ui::CheckBox* chkMEEPP;

    ui::Frame* fraAtividade;
    ui::TextBox* txtdativd;
    ui::TextBox* txtnw;
    ui::TextBox* txtcibge;

    ui::Frame* fraArea;
    ui::TextBox* txtqareaterrn;
    ui::TextBox* txtqareaconst;
    ui::TextBox* txtqareaarlivre;
    ui::TextBox* txtqareaequpm;
    ui::TextBox* txtqarealavra;

    ui::Frame* fraPeriodo;
    ui::MaskEdBox* mskhInicProdc;
    ui::MaskEdBox* mskhFimProdc;
    ui::TextBox* txtnprodtmes;
    ui::TextBox* txtnprodtdia;
    QVector<ui::CheckBox*> chkSaznl; // 0 "Sim", 1 "Não"
    ui::TextBox* txtProdcSznl;
    ui::TextBox* txtqfuncnadmns;
    ui::TextBox* txtqfuncnprodt;

    ui::Frame* fraNome;
    ui::TextBox* txtdrespn;
    ui::TextBox* txtnDDDResps;
    ui::MaskEdBox* txtntelfnResps;
    ui::TextBox* txtdcontt;
    ui::TextBox* txtnDDDContt;
    ui::MaskEdBox* txtnTelfnContt;
    ui::TextBox* txtdemailcontt;

    ui::Frame* fraPosicoes;
    ui::TextBox* txtqUTMN;
    ui::TextBox* txtqUTME;
    ui::TextBox* txtqAlttd;
    ui::ComboBox* cmbIFuso;
    ui::ComboBox* cmbDDatum;

    ui::Frame* frmDispsEsgtoSantr;
    ui::OptionButton* optEsgtoPublc;
    ui::OptionButton* optEsgtoOutro;
    ui::ComboBox* cboOutraDisps;
    ui::TextBox* txtOutroDisps;
    ui::TextBox* tmpDisps;

    ui::Frame* Frame1; // "Sistema Tratamento/Disposição"
    ui::TextBox* txtvcusto;

    ui::Frame* fraBotoes;
    ui::CommandButton* cmkOk;
    ui::CommandButton* cmdCancelar;
    ui::CommandButton* cmdfechar;

    // Hidden holders.
    ui::TextBox* txtnMuncp;
    ui::TextBox* txtnSeqnc;
    ui::TextBox* txtnBacia;
    ui::TextBox* txtnUGRHI;
    ui::Frame* fraLocalizacao;
    ui::TextBox* txtdBacia;
    ui::TextBox* txtdUGRHI;

    QString mCadastroEmprs;
    QString mCadastroInvnt;
    qint32 mNmuncpProvisorio = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QString cadastroEmpresa() const;
    QString cadastroInventario() const;
    // The memorial stood under the provisional key (100, 0) when it was loaded.
    bool provisorio() const;
    void legendaFechar();
    // Opens the raw-material list or, for a company situation, the delivery window; marks the
    // memorial for the chooser to reselect when asked.
    void abrirSeguinte(bool marcarCodigo);
    // The fields that have a rule of their own (a Validate), in the Tab order, and their texts as
    // loaded.
    QList<QLineEdit*> camposComRegra() const;
    QHash<QLineEdit*, QString> mCarregados;
    bool mProvisorio = false;
    // Off the discharge window's road, the sanitary sewage stored otherwise than the save derives it
    // from the staff: a change to save, the window open altering.
    bool mEsgotoDesatualizado = false;
    // The company name and street boxes loaded with the placeholder that their GotFocus or first
    // key took away.
    QSet<ui::TextBox*> mProvisorioLimpo;
};
