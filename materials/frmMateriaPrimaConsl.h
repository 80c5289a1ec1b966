#pragma once
// "Matéria Prima" / "Produtos": the memorial's raw materials or products (gImatriprimaprodt "M"
// or "P"), one grid row each; includes, alters and deletes them and walks the data-entry
// sequence forward (products, then machines) and back (raw materials, then the chooser).
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

class frmMateriaPrimaConsl : public ui::Form {
    Q_OBJECT
  public:
    frmMateriaPrimaConsl();

    void Form_Load() override;
    void Form_QueryUnload(int& cancel) override;

    void fgrProdt_Click();
    void fgrProdt_DblClick();
    void fgrProdt_GotFocus();
    void fgrProdt_LostFocus();
    void fgrProdt_MouseMove(int button, int shift, int x, int y);
    void fgrProdt_RowColChange();

    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdContinuar_Click();
    void cmdVoltar_Click();

    // The leave gate: makes every data row current in turn; false when an error stopped it.
    bool Verificar_Grade();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::Frame* fraDescr;
    ui::FlexGrid* fgrProdt;
    ui::Frame* Frame3;
    ui::CommandButton* cmdIncluir;
    ui::CommandButton* cmdAlterar;
    ui::CommandButton* cmdExcluir;
    ui::Frame* Frame4;
    ui::CommandButton* cmdContinuar;
    ui::CommandButton* cmdVoltar;

  private:
    bool materias() const; // mode "M"
    // The loading sequence, also run after a delete.
    void Carregar();
    void Escolher_Linha();
    void Selecionar(int linha);
};
