#pragma once
// "Combustível": the fuels of the current memorial and the storage forms of the selected fuel,
// in two linked grids; the option group says whether the item buttons act on a fuel or on one
// of its storage forms.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

class frmCombustivelConsl : public ui::Form {
    Q_OBJECT
  public:
    frmCombustivelConsl();

    void Form_Load() override;
    void Form_QueryUnload(int& cancel) override;

    // The leave gate: the rules over the list's rows (caixas::Linhas_Combustiveis) on the rows
    // stored; false, with the rule's message, when one refuses.
    bool Verificar_Grade();

    void optOperacao_Click(int index);
    void fgrCombs_Click();
    void fgrCombsEstcg_Click();
    void fgrCombs_EnterCell();
    void fgrCombsEstcg_EnterCell();
    void fgrCombs_RowColChange();
    void fgrCombsEstcg_RowColChange();
    void fgrCombs_DblClick();
    void fgrCombsEstcg_DblClick();
    void fgrCombs_MouseMove(int button, int shift, int x, int y);
    void fgrCombsEstcg_MouseMove(int button, int shift, int x, int y);
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdContinuar_Click();
    void cmdVoltar_Click();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::Frame* fraDescr;
    ui::FlexGrid* fgrCombs;
    ui::Frame* Frame2;
    ui::FlexGrid* fgrCombsEstcg;
    ui::Frame* Frame3;
    ui::OptionButton* optOperacao[2];
    ui::CommandButton* cmdIncluir;
    ui::CommandButton* cmdAlterar;
    ui::CommandButton* cmdExcluir;
    ui::Frame* Frame4;
    ui::CommandButton* cmdVoltar;
    ui::CommandButton* cmdContinuar;

  private:
    void carregar();
    void selecionarCombustivel();
    void selecionarEstocagem();
    void layoutCombs();
    void layoutEstcg();
    // Whether `linha` of a grid holds the key of `chave` ("code;item").
    static bool mesmaChave(const ui::FlexGrid* grade, int linha, const QString& chave);
    // Makes the row of the item just included (its key "code;item") current, at the top, and
    // forgets the key.
    static void irParaIncluido(ui::FlexGrid* grade, QString& chave);
    // The fuel of the upper grid's row `linha` as the rules over the list's rows read it.
    derivados::Campo combustivelDaLinha(int linha) const;
    // A rule's message in the box it declares.
    static void avisar(const caixas::RegraDasLinhas& regra, const QString& mensagem);
    int mPreenchendo = 0; // > 0 while the window refills a grid itself
};
