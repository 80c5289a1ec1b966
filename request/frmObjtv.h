#pragma once
// "Motivo da Solicitação": the object of the request, its purposes, the company's activity, the
// agency registration number and two yes/no questions. Its OK creates a new memorial's master
// rows (or updates the stored request) and leads on to the questionnaire or to registration.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/value.h"

#include <array>

class Trap;
namespace request {
struct Solicitacao;
}

class frmObjtv : public ui::Form {
    Q_OBJECT
  public:
    frmObjtv();

    void Form_Load() override;
    void Form_Activate() override;
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {}) override;

    // Change tracking: OK and Cancelar enabled while the values differ from the load-time
    // snapshot, the close button while they are equal.
    void fAlterou();

    // Activity
    void cmdBusca_Click();
    void cmbCNAEbusca_Click();
    void cmbCNAEbusca_LostFocus();
    void txtCNAEbusca_GotFocus();
    void txtCNAEbusca_KeyPress(int& KeyAscii);

    // Object, purposes and company situation
    void optobjto_Click(int index);
    void optobjto_LostFocus(int index);
    void chknovoestbl_Click();
    void chkamplc_Click();
    void chkequpm_Click();
    void chkrefrmmodfc_Click();
    void optProcsIndstS_Click();
    void optProcsIndstN_Click();
    void cmbProcsIndstN_Click();

    // Agency registration number
    void txtnMuncp_KeyPress(int& KeyAscii);
    void txtnSeqnc_KeyPress(int& KeyAscii);
    void txtnMuncp_Change();
    void txtnMuncp_Validate(bool& Cancel);
    void txtnSeqnc_Validate(bool& Cancel);
    void txtnMuncp_LostFocus();
    void txtnSeqnc_LostFocus();

    // Buttons
    void cmdOk_Click();
    void cmdCancl_Click();
    void cmdfechr_Click();

    // The snapshot text of the tracked values.
    QString Valores() const;

    // Controls
    ui::Frame* frmativd;
    ui::Label* lblCNAC;
    ui::TextBox* txtCNAEbusca;
    ui::CommandButton* cmdBusca;
    ui::ComboBox* cmbCNAEbusca;
    ui::ListBox* lstCNAEbusca;

    ui::Frame* frameobjto;
    std::array<ui::OptionButton*, 5> optobjto;

    ui::Frame* framefinld;
    ui::CheckBox* chknovoestbl;
    ui::PictureBox* picEdifcExist; // holds the building question's pair of options
    ui::Label* lblEdifcExist;
    ui::OptionButton* optEdifcExistS;
    ui::OptionButton* optEdifcExistN;
    ui::CheckBox* chkamplc;
    ui::Label* lblProcsIndst;
    ui::PictureBox* picProcsIndst; // holds the core-activity question's pair of options
    ui::OptionButton* optProcsIndstS;
    ui::OptionButton* optProcsIndstN;
    ui::ComboBox* cmbProcsIndstN;
    ui::CheckBox* chkequpm;
    ui::CheckBox* chkrefrmmodfc;

    ui::Frame* framecadst;
    ui::TextBox* txtnMuncp;
    ui::TextBox* txtnSeqnc;

    ui::Frame* frameMEEPP;
    ui::OptionButton* optMEEPPS;
    ui::OptionButton* optMEEPPN;

    ui::Frame* frameAltrc;
    ui::OptionButton* optAltrcS;
    ui::OptionButton* optAltrcN;

    ui::Frame* Frame21;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancl;
    ui::CommandButton* cmdfechr;

    // Window members
    bool mExisteQuest = false;
    QString mValoresIniciais;
    QString mValoresAtuais;
    QString mSpreviconcm;
    vtq::Value mCnaeWInicial;
    vtq::Value mCnaeWAtual;

  private:
    void criarControles();
    void ligarEventos();
    // Shows the core-activity question when "Ampliação" is the only purpose ticked.
    void mostrarQuestaoSeSoAmpliacao();
    // Purposes that exclude each other: with both ticked, the one ticked before is unticked.
    void excluirFinalidade(ui::CheckBox* outra, ui::CheckBox* marcadaAgora);
    // The same for "Ampliação", whose core-activity question is hidden with it.
    void excluirAmpliacao(ui::CheckBox* marcadaAgora);
    void recuarLicencaConjunta();
    // The checks of OK, in order; false after the first failure (message shown, focus moved).
    bool Consistir_Dados();
    bool recusar(const QString& mensagem, QWidget* foco, QWidget* alternativo = nullptr);
    bool recusar(const caixas::Aviso& aviso, QWidget* foco, QWidget* alternativo = nullptr);
    // The text of a declared box (core/caixas_solicitacao.cpp) as its rule reads it, the row the
    // window is about to store as the rules of the row read it, and the control a refusal focuses.
    static QString resposta(const ui::OptionButton* sim, const ui::OptionButton* nao);
    QString textoDeclarado(const caixas::Caixa& c) const;
    caixas::Campo linhaDaJanela() const;
    QWidget* focoDe(const caixas::Caixa& c) const;
    QString tagObjeto() const;
    qint32 codigoSituacao() const;
    request::Solicitacao solicitacao(qint32 nmuncp, double nseqnc) const;
    // After OK or "Continuar": on to registration when a company situation was chosen, to the
    // questionnaire otherwise; then the window closes. The steps run in the handler's trap.
    void seguir(Trap& trap);
};
