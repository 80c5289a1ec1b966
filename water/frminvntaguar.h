#pragma once
// "Fontes de Poluição da Água - Efluentes Líquidos": the memorial's discharges, with the
// parameters and treatment units of the selected one and its DBO/DQO load ratios. The option
// buttons choose the list that "&Incluir", "&Alterar" and "&Excluir" act on; include and alter
// hand the selected rows over to the entry windows.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

#include <QStringList>
#include <array>
#include <functional>

namespace efluentes {
class RecebeDespejo;
}

class frminvntaguar : public ui::Form {
    Q_OBJECT
  public:
    frminvntaguar();

    void Form_Load() override;
    void Form_Activate() override;

    void Atualizar_Grades();
    void Exibir_Despejos();
    void Exibir_Parametros();
    void Exibir_Tratamentos();
    void Calcular_DBODQO();
    void Formatar_GradeDespejos();
    void Formatar_GradeParametros();
    void Formatar_GradeTratamentos();
    void Habilitar_Botoes(int Index);

    void optOperacao_Click(int Index);
    void grdDespj_SelChange();
    void grdPolnt_SelChange();
    void grdTratm_SelChange();
    void grdDespj_KeyDown(int& KeyCode, int Shift);
    void grd_MouseMove(ui::FlexGrid* grade);
    void cmdInclr_Click();
    void cmdAltrr_Click();
    void cmdExclr_Click();
    void grdDespj_DblClick();
    void grdPolnt_DblClick();
    void grdTratm_DblClick();
    void cmdContn_Click();
    void cmdVoltr_Click();
    // Writes the selected discharge into the header of a parameter or treatment-unit window.
    void Copiar_Despejo(efluentes::RecebeDespejo* janela);

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::Frame* FrameDespj;
    ui::FlexGrid* grdDespj;
    ui::Frame* FramePolnt;
    ui::FlexGrid* grdPolnt;
    ui::Frame* FrameTratm;
    ui::FlexGrid* grdTratm;
    ui::Frame* Framemantn;
    ui::CommandButton* cmdInclr;
    ui::CommandButton* cmdAltrr;
    ui::CommandButton* cmdExclr;
    std::array<ui::OptionButton*, 3> optOperacao{};
    ui::Label* Label2;
    ui::Label* Label52;
    ui::Frame* FrameDBODQO;
    ui::TextBox* txtqdbodqobruto;
    ui::TextBox* txtdbodqofinal;
    ui::Frame* FrameOperc;
    ui::CommandButton* cmdContn;
    ui::CommandButton* cmdVoltr;

    int mQtdDespejos = 0;
    int mQtdParametros = 0;
    int mQtdTratamentos = 0;
    QStringList mModos;

  private:
    // The selected discharge: code and identifier of the current row (0 and 0 without one).
    std::pair<qint32, qint32> despejoSelecionado() const;
    bool temDespejo() const { return grdDespj->Rows() > 1 && grdDespj->Row() >= 1; }
    // The reselection of a refreshed grid: the pending key's row, else the remembered row.
    void reselecionar(ui::FlexGrid* grade, qint16& lembrada, bool pendente, const std::function<bool(int)>& casa,
                      const std::function<void()>& limpar, const std::function<void()>& selChange);
    void mostrarEntrada(const QString& janela);
    QChar letraModo() const;
    int preenchendo_ = 0; // > 0 while a grid is refilled: its selection changes are the refresh's
};
