#pragma once
// "Fontes de Poluição do Ar", the entry window: includes or alters a process of the memorial (a
// process run on a source with a material, with its capacity, quantities, sulphur content and
// working hours) or a control equipment of a process. What it does is the mode in gModo, set
// by the list window before it first touches this window. The process is composed from a
// strip of pick lists searched by first letters or by keyword; the equipment from the
// equipment dictionary.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"

#include <array>
#include <initializer_list>
#include <optional>

class frmFontesPolucAr : public ui::Form {
    Q_OBJECT
  public:
    frmFontesPolucAr();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    // Leaving the section removes the list's placeholder chimney (air::Remover_Chamine_Provisoria).
    void Form_Unload(int& cancel) override;
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {}) override;

    // Buttons
    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdfechar_Click();

    // Pick lists
    void Carrega_ListFontes();
    void lstdProces_Click();
    void lstdProces2_Click();
    void lstdFonte_Click();
    void lstdUniddFonte_Click();
    void lstdMatrl_Click();
    void lstdUniddMatrl_Click();
    void lstdProces_DblClick();
    void lstdProces2_DblClick();
    void lstdFonte_DblClick();
    void lstdUniddFonte_DblClick();
    void lstdMatrl_DblClick();
    void lstdUniddMatrl_DblClick();
    void lstdECP_DblClick();
    void lstdPolnt_DblClick();
    void lstdUniddMedda_DblClick();

    // Search modes
    void OptPesquisa_Click(int index);
    void OptPesquisaFonte_Click(int index);
    void OptPesquisaMatrl_Click(int index);
    void txtcUnidd_Change();

    // Search boxes
    void txtdProces_KeyPress(int& KeyAscii);
    bool txtdProces_Validate();
    void txtdProces_LostFocus();
    void txtdFonteConsl_KeyPress(int& KeyAscii);
    void txtdMatrlConsl_KeyPress(int& KeyAscii);
    void txtdprocs_LostFocus();
    // Source and material keyword searches (Enter in their boxes in keyword mode).
    void Pesquisar_Fonte();
    void Pesquisar_Material();

    // Saves and field rules of the modes
    void Incluir_Processo();
    void Alterar_Processo();
    void Incluir_ProcsECP();
    void Alterar_ProcsECP();
    void Incluir_Chamine();
    void Alterar_Chamine();
    void Incluir_Poluente();
    void Alterar_Poluente();
    void Incluir_ProcsPolnt();
    void Alterar_ProcsPolnt();
    // Keeps the row the mode alters, as the file holds it now (what its save writes from the boxes).
    void Guardar_Linha_Do_Modo();
    // Stack and emission rules. A field's check is its Validate (false keeps the focus), run
    // when the focus leaves it and again by the save that stores it; its LostFocus leads on.
    bool txtnChamnIdent_Validate();
    void txtnChamnIdent_LostFocus();
    void rastrearChamine();
    bool txtqTeorOxign_Validate();
    void txtqTeorOxign_LostFocus();
    void txtqArea_LostFocus();
    void txtqDistnRecpt_LostFocus();
    bool txtqTempr_Validate();
    bool txtqvazao_Validate();
    bool txtqAltra_Validate();
    bool txtqArea_Validate();
    bool txtqDistnRecpt_Validate();
    bool txtqEmiss_Validate();
    void txtqEmiss_LostFocus();
    bool txtqEmissPotnc_Validate();
    void txtqCapcdFonte_Change();
    bool txtqCapcdFonte_Validate();
    void txtqCapcdFonte_LostFocus();
    bool txtqFonte_Validate();
    void txtqFonte_LostFocus();
    bool txtqMatriPrima_Validate();
    void txtqMatriPrima_LostFocus();
    bool txtqPerdoFuncmHora_Validate();
    void txtqPerdoFuncmHora_LostFocus();
    bool txtqPerdoFuncmDia_Validate();
    void txtqPerdoFuncmDia_LostFocus();
    bool txtqTeorS_Validate();
    void txtqTeorS_LostFocus();
    void txtnECP_LostFocus();
    bool txtnSeqncECP_Validate();
    void txtnSeqncECP_LostFocus();
    bool txtqECP_Validate(); // false keeps the focus
    void txtqECP_LostFocus();
    void txtsRecptECP_Change();
    void txtsRecptECP_LostFocus();
    void txtnprocsident_LostFocus();

    // Header
    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;

    // Chimney
    ui::Frame* fraChamn;
    ui::PictureBox* picChamnIdent;
    ui::TextBox* txtnChamnIdent;
    ui::TextBox* txtqTempr;
    ui::TextBox* txtqvazao;
    ui::TextBox* txtqTeorOxign;
    ui::TextBox* txtqAltra;
    ui::TextBox* txtqArea;
    ui::TextBox* txtqDistnRecpt;
    ui::Label* lblObsChamn;

    // The process row
    ui::Frame* fraProces;
    ui::TextBox* txtnprocs;
    ui::TextBox* txtnprocsident;
    ui::TextBox* txtdprocs;
    ui::TextBox* txtcFonte;
    ui::TextBox* txtdFonte;
    ui::TextBox* txtcSiglaCapcdFonte;
    ui::TextBox* txtcMatrl;
    ui::TextBox* txtdMatrl;
    ui::TextBox* txtcSiglaMatrl;
    ui::PictureBox* picqCapcdFonte;
    ui::TextBox* txtqCapcdFonte;
    ui::PictureBox* picqFonte;
    ui::TextBox* txtqFonte;
    ui::PictureBox* picqMatriPrima;
    ui::TextBox* txtqMatriPrima;
    ui::PictureBox* picqTeorS;
    ui::TextBox* txtqTeorS;
    ui::TextBox* txtqPerdoFuncmHora;
    ui::TextBox* txtqPerdoFuncmDia;
    ui::TextBox* txtcUniddCapcdFonte; // never shown
    ui::TextBox* txtcUniddMatrl;      // never shown

    // The equipment row
    ui::PictureBox* picProcesECP;
    ui::PictureBox* pnlkeyecp;
    ui::TextBox* txtnECP;
    ui::TextBox* txtnSeqncECP;
    ui::PictureBox* pnldecp;
    ui::TextBox* txtdECP;
    ui::PictureBox* picECP;
    ui::TextBox* txtqECP;
    ui::TextBox* txtsRecptECP;
    ui::PictureBox* picEmissPotnc;

    // Pollutants: of a stack (txtnpolnt ...) and of a process (txtcPolnt ...)
    ui::Frame* fraPolnt;
    ui::TextBox* txtnpolnt;
    ui::TextBox* txtdPolnt;
    ui::TextBox* txtcSiglaPolnt;
    ui::TextBox* txtcSiglaUnidd;
    ui::PictureBox* picPolnt;
    ui::TextBox* txtqEmiss;
    ui::TextBox* txtcUnidd; // never shown
    ui::TextBox* txtcPolnt;
    ui::TextBox* txtnSiglaPolnt;
    ui::TextBox* txtqEmissPotnc;
    ui::TextBox* txtcUniddPotnc; // never shown
    ui::TextBox* txtcSiglaPotnc;
    ui::Frame* fraPolnt1;
    ui::Label* lblMsgPolnt;
    ui::TextBox* txtdPolntConsl;
    ui::ListBox* lstdPolnt;
    ui::Label* lblMsgUniddMedda;
    ui::TextBox* txtdUniddMedda;
    ui::ListBox* lstdUniddMedda;

    // The strip of pick lists
    ui::Frame* fraProces1;
    ui::Label* lblMsgGeral;
    ui::Label* lblProcs;
    ui::Label* lblFonte;
    ui::Label* lblUniFonte;
    ui::Label* lblMatrl;
    ui::Label* lblUniddMatrl;
    ui::TextBox* txtdProces;
    ui::TextBox* txtdFonteConsl;
    ui::TextBox* txtdUniddFonte;
    ui::TextBox* txtdMatrlConsl;
    ui::TextBox* txtdUniddMatrl;
    ui::ListBox* lstdProces;
    ui::ListBox* lstdFonte;
    ui::ListBox* lstdUniddFonte;
    ui::ListBox* lstdMatrl;
    ui::ListBox* lstdUniddMatrl;
    ui::ListBox* lstdProces2;
    ui::TextBox* txtDesc;

    // The equipment pick list
    ui::Frame* fraECP1;
    ui::Label* lblMsgECP;
    ui::TextBox* txtdECPConsl;
    ui::ListBox* lstdECP;

    // Search modes
    ui::Frame* fraPesquisa;
    std::array<ui::OptionButton*, 2> OptPesquisa{};
    ui::Label* lblAjudaPesquisa;
    ui::Frame* fraPesquisaFonte;
    std::array<ui::OptionButton*, 2> OptPesquisaFonte{};
    ui::Frame* fraPesquisaMatrl;
    std::array<ui::OptionButton*, 2> OptPesquisaMatrl{};

    // Buttons
    ui::Frame* fraOperacao;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancelar;
    ui::CommandButton* cmdfechar;

    // Window members
    qint16 mProcessoAlterado = 0;
    QString mChamineSalva, mChamineAtual;
    QString mProcessoSalvo, mProcessoAtual;
    // The sulphur content as the process's box showed it when opened: left so, the stored value
    // (none or 0, both shown empty) is kept.
    QString mTeorSCarregado;
    // The capacity as the process's box showed it when opened: left so, its unit stays.
    QString mCapacidadeCarregada;
    QString mProcsPolntSalvo, mProcsPolntAtual;
    QString mProcsECPSalvo, mProcsECPAtual;

    // The columns of the strip, for its arrangement.
    enum Coluna { ColProcesso, ColProcesso2, ColFonte, ColUniddFonte, ColMatrl, ColUniddMatrl };
    // Arranges the strip for the column a list selection (porFoco false) or a search box's focus
    // (porFoco true) brings forward.
    void Arranjar(Coluna coluna, bool porFoco);

  private:
    // A list's click: the strip arranged for its column, under the error trap.
    void clicarLista(Coluna coluna);
    void criarControles();
    void ligarEventos();
    void registrarCampos();
    // The process's item number for its source: one more than the largest stored for the
    // memorial, the source and the process code (1 when none).
    void numerarProcesso();
    // The unit picks: the symbol of the selected unit, when it has one.
    bool lerUnidade(ui::ListBox* lista, ui::TextBox* codigo, ui::TextBox* sigla);
    void carregarFontes();
    void carregarMateriais(bool resumida);
    void listaTooltip(ui::ListBox* lista, int y, double altura, bool soComItens = false);
    void descerPara(ui::ListBox* lista, bool exigeVisivel);
    void habilitarOk(bool ok);
    void layoutPadraoUnidadeMaterial(bool caixaEm8385 = false);
    // Key filter of the fields with decimals: "." becomes ",", a second separator is dropped.
    static void filtroDecimal(ui::TextBox* caixa, int& KeyAscii);
    // A refused value: its message (critical, "VTQ") and the focus back on the field.
    void recusar(const QString& mensagem, QWidget* foco);
    // The declared rule of a box (core/caixas_ar.cpp) on the text it holds, for the row the
    // window shows (its stack and process): the message, or nothing when it takes it or the box
    // is not in use for the row.
    std::optional<QString> mensagemDaCaixa(const ui::TextBox* caixa) const;
    // A box's check when it is left: its message shown, false keeps the focus. vazioAoSair: an
    // empty box is left to the save.
    bool caixaAoSair(const ui::TextBox* caixa, bool vazioAoSair = false);
    // The fields as whole numbers, read in order; nothing, after refusing the first that is none
    // (on that field, or with no focus move when focarCampo is false).
    std::optional<dao::Params> lerInteiros(std::initializer_list<ui::TextBox*> campos,
                                           bool focarCampo = true);
    // The process's decimal measures and capacity unit (Null unless comUnidade), as stored, its
    // declarations having taken them.
    struct MedidasProcesso {
        vtq::Value unidade, capacidade, quantidade, enxofre;
    };
    MedidasProcesso medidasProcesso(bool comUnidade) const;
    // The stack's six measures as stored, in the order of its columns, its declarations having
    // taken them.
    dao::Params medidasChamine() const;
    // Whether the memorial has no stack of the number typed.
    bool chamineLivre() const;
    // A declared box's text as the window holds it: its control's, or the code its list's pick
    // wrote (a stack pollutant and its unit).
    QString textoDeclarado(const caixas::Caixa& c) const;
    // The first of the table's declarations (core/caixas_ar.cpp) that refuses the row the window
    // shows, in the order of its boxes; nothing when they all take it.
    std::optional<caixas::Recusada> primeiraRecusa(const QString& tabela) const;
    // The row by its table's declarations: the first refusal said, in its box's icon, and the
    // focus put on the box it names (a code's list opened for it); false then.
    bool declaracoesAceitas(const QString& tabela);
    // The process level's change tracking.
    void rastrearProcesso();
    void rastrearECP();
    // Selects the entry of a unit list whose text is the description of a unit code.
    void selecionarUnidade(ui::ListBox* lista, const QString& codigo);
    // The emission-unit step of both pollutant levels: the unit search shown, emptied and focused.
    void abrirUnidadesEmissao();
    // Makes the strip ready for the next process after an include.
    void prepararProximoProcesso();
    void prepararProximoECP();
    bool alteracaoGravada_ = false; // the last alteration was committed
    bool poluenteSubiu_ = false;    // the pollutant lists moved up once
    bool avisandoRepeticao_ = false;
    bool conferindoAoSalvar_ = false; // a save checks a box: empty is judged by its rule too
    bool recusaDita_ = false;         // the save has said the box's refusal
    // The focus put in a box the save refused and held there.
    void segurarFoco(ui::TextBox* t);
};
