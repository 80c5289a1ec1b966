#pragma once
// "Questionário": the agency's questions, one per grid row with a check box beside it. The
// answers, stored in the memorial's EMPRSQUEST row, decide which optional sections the
// data-entry sequence offers.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

#include <QVector>

class frmQuest : public ui::Form {
    Q_OBJECT
  public:
    frmQuest();

    void Form_Load() override;
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {}) override;

    // Change check: OK and Cancelar enabled while the answers differ from the load-time
    // snapshot, the close button while they are equal.
    void fAlterou();
    // Unticks box 0 and removes every other box.
    void Limpar();

    void chk_Click(int index);
    void grd1_LostFocus();
    void grd1_KeyPress(int& KeyAscii);
    void grd1_RowColChange();
    void cmdOk_Click();
    void cmdCancl_Click();
    void cmdfechr_Click();

    // The answers of the question rows as digits "0"/"1", in row order.
    QString Respostas() const;

    ui::Label* Label1;
    ui::FlexGrid* grd1;
    ui::PictureBox* pic1;
    ui::PictureBox* picCHKS;
    QVector<ui::CheckBox*> chk; // chk[i] answers grid row i + 1
    ui::Frame* Frame21;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancl;
    ui::CommandButton* cmdfechr;

    QString mRespostasIniciais;
    QString mRespostasAtuais;

  private:
    ui::CheckBox* criarCaixa(int index);
};
