#pragma once
// "Resíduos": the solid wastes of the current memorial, one grid line per destination, and the
// hub of the waste section (include, alter, delete, back to the machines, on to the next section).
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

class frmResduConsl : public ui::Form {
    Q_OBJECT
  public:
    frmResduConsl();

    void Form_Load() override;
    void Form_QueryUnload(int& cancel) override;

    // Headings of columns 0 to 5 and the widths of all fourteen columns.
    void formatGrid();
    // Deletes the waste of the grid's current line with its destinations, in one transaction.
    void Excluir_Resdu();
    // The leave gate: walks every line (the last one stays current); false only when an error
    // inside it was abandoned.
    bool Verificar_Grade();

    void fgrResdu_RowColChange();
    void fgrResdu_Click();
    void fgrResdu_DblClick();
    void fgrResdu_GotFocus();
    void fgrResdu_LostFocus();
    void fgrResdu_MouseMove(int button, int shift, int x, int y);
    void optOperacao_Click(int index);
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdContinuar_Click();
    void cmdVoltar_Click();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::Frame* fraResdu;
    ui::FlexGrid* fgrResdu;
    ui::Frame* fraBotoes;
    ui::CommandButton* cmdIncluir;
    ui::CommandButton* cmdAlterar;
    ui::CommandButton* cmdExcluir;
    ui::OptionButton* optOperacao[3];
    ui::Frame* fraOperacao;
    ui::CommandButton* cmdContinuar;
    ui::CommandButton* cmdVoltar;

    int mIndice = 0; // first cell of the selected line in the grid's row-major cells

  private:
    void carregar();
    void listar();
    void reselecionar();
    void habilitarBotoes(bool focar);
};
