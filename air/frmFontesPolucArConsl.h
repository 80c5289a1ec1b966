#pragma once
// "Fontes de Poluição do Ar": the memorial's air-pollution processes and the control equipment
// of the selected process, in two linked grids over a hidden grid of the memorial's chimneys
// (whose current row decides whose processes are listed). Its buttons open the entry window to
// include or alter an item, delete one, and leave the section.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

#include <array>

class frmFontesPolucAr;

class frmFontesPolucArConsl : public ui::Form {
    Q_OBJECT
  public:
    frmFontesPolucArConsl();

    void Form_Load() override;
    void Form_QueryUnload(int& cancel) override;
    // Leaving the section removes the placeholder chimney (air::Remover_Chamine_Provisoria).
    void Form_Unload(int& cancel) override;
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {}) override;

    // Levels and grids
    void optOperacao_Click(int index);
    void fgrCham_RowColChange();
    void fgrProces_RowColChange();
    void fgrProces_Click();
    void fgrProcesECP_Click();
    void fgrProces_DblClick();
    void fgrProcesECP_DblClick();
    void fgrProces_MouseMove();
    void fgrProcesECP_MouseMove();

    // Items
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    // Hand-over to the entry window.
    void Exibir_Chamine();
    void Exibir_Processo();
    void Exibir_ProcsECP();
    // Stores the placeholder chimney 999 of the memorial; true once committed.
    bool Incluir_Chamine();
    void Excluir_Chamine();

    // Leaving the section
    void cmdContinuar_Click();
    void cmdVoltar_Click();

    // Selected-row index of a grid: the linear index of the first cell of its row RowSel
    // (0 for the heading row of the process and equipment grids).
    static qint64 indiceLinha(const ui::FlexGrid* grade);

    // Controls
    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::Frame* fraECP;
    ui::FlexGrid* fgrProces;
    ui::Frame* Frame2;
    ui::FlexGrid* fgrProcesECP;
    ui::FlexGrid* fgrCham; // never shown
    ui::Frame* Frame3;
    std::array<ui::OptionButton*, 5> optOperacao{}; // only 2 "Processos" and 4 "ECP" exist
    ui::CommandButton* cmdIncluir;
    ui::CommandButton* cmdAlterar;
    ui::CommandButton* cmdExcluir;
    ui::Frame* Frame4;
    ui::CommandButton* cmdVoltar;
    ui::CommandButton* cmdContinuar;

    // Window members
    qint16 mChamine = 0;
    QString mTextoExclusao;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void criarControles();
    void ligarEventos();
    // The selected level: 2 processes, 4 equipment.
    int nivel() const;
    // The entry window (loaded on first touch, arranged by gModo).
    frmFontesPolucAr* entrada() const;
    // Loads the chimney grid: one row per chimney, no heading row.
    void carregarChamines();
    void layoutProcessos();
    void layoutECP();
    // Button rule of a level's grid.
    void regraBotoes(const ui::FlexGrid* grade);
    // Row to select when the window loads (include mode, key of the item just included, row
    // remembered at the last closing).
    void selecionarLinha(ui::FlexGrid* grade, const QString& modo, QString& ultimo, qint16 lembrada,
                         bool porProcesso);
    // Cell texts of the selected process: code, item number, source.
    QString celulaProcesso(int coluna) const;
    QString celulaChamine() const;

    int carregando_ = 0; // > 0 while code fills a grid (its row events are not the user's)
};
