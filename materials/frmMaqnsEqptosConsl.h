#pragma once
// "Máquinas e Equipamentos": the memorial's machines and equipment in a grid; includes, alters
// (handing the row over to the entry window) and deletes them, and goes on to the solid-waste
// list or back to the product list.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

class frmMaqnsEqptosConsl : public ui::Form {
    Q_OBJECT
  public:
    frmMaqnsEqptosConsl();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel) override;

    void fgrMaqnaEqupm_Click();
    void fgrMaqnaEqupm_DblClick();
    void fgrMaqnaEqupm_KeyPress(int& KeyAscii);
    void fgrMaqnaEqupm_GotFocus();
    void fgrMaqnaEqupm_LostFocus();
    void fgrMaqnaEqupm_MouseMove(int button, int shift, int x, int y);

    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdContinuar_Click();
    void cmdVoltar_Click();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::FlexGrid* fgrMaqnaEqupm;
    ui::Frame* Frame3;
    ui::CommandButton* cmdIncluir;
    ui::CommandButton* cmdAlterar;
    ui::CommandButton* cmdExcluir;
    ui::Frame* Frame4;
    ui::CommandButton* cmdContinuar;
    ui::CommandButton* cmdVoltar;

    QString mSql;

  private:
    // Header, query, grid and headings (also run again by the delete).
    void Carregar();
    bool temLinhas() const { return fgrMaqnaEqupm->Rows() > 1; }
    void Selecionar(int linha, bool topo);
};
