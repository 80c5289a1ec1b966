#pragma once
// The municipality picker: a modal list of the municipalities with type-ahead; a pick writes the
// name and number into the registration window's municipality fields.
#include "platform/controls.h"
#include "platform/form.h"

class frmPesqs : public ui::Form {
    Q_OBJECT
  public:
    frmPesqs();

    void Form_Load() override;

    void lstPesquisas_DblClick();
    void lstPesquisas_KeyPress(int& KeyAscii);
    void txt_Pesquisas_Click();
    void txt_Pesquisas_KeyDown(int& KeyCode, int Shift);
    void txt_Pesquisas_KeyPress(int& KeyAscii);

    ui::Frame* fraPesqs;
    ui::TextBox* txt_Pesquisas;
    ui::ListBox* lstPesquisas;

  private:
    void cancelar();
};
