#pragma once
// The memorial chooser: lists every memorial with its completion status and opens the
// data-entry sequence (new, alter, continue), deletes a memorial, or closes the sequence after
// the completeness sweep. A child of the data-entry frame.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

#include "core/banco.h"

#include <QList>

class frmVTQ : public ui::Form {
    Q_OBJECT
  public:
    frmVTQ();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel) override;

    void fgrVTQ_Click();
    void fgrVTQ_DblClick();
    void fgrVTQ_KeyUp(int keyCode, int shift);
    void fgrVTQ_RowColChange();

    void cmdIncluir_Click();   // "&Novo"
    void cmdAlterar_Click();   // "&Alterar"
    void cmdContinuar_Click(); // "&Continuar"
    void cmdExcluir_Click();   // "&Excluir"
    void cmdVoltar_Click();    // "Tela inicial"

    // Sets the remembered rows of every list window back to 0.
    void Limpar_Variaveis();

    ui::Frame* Frame1;
    ui::FlexGrid* fgrVTQ;
    ui::Frame* Frame17;
    ui::CommandButton* cmdExcluir;
    ui::CommandButton* cmdAlterar;
    ui::CommandButton* cmdIncluir;
    ui::Frame* Frame4;
    ui::CommandButton* cmdContinuar;
    ui::CommandButton* cmdVoltar;

    // Whether the user confirmed the last deletion.
    bool mConfirmouExclusao = false;

  private:
    // Whether changes can be saved to gBanco; if not, says at once what cannot be done and why.
    bool Gravacao_Possivel(const QString& consequencia);
    // Closes every other window of the data-entry sequence, as closing the frame closes them,
    // before another memorial becomes current: no window stays to save into a memorial it does not
    // show. False when a window refused to close (nothing else is done then).
    bool Fechar_Outras_Janelas();
    void Excluir_Dados();
    // "&Continuar" enabled for the selected row only when its company is registered.
    void Habilitar_Continuar();
    // Re-reads EMPRS into the list, then shows the status texts and the headings.
    void Carregar_Lista();
    void Textos_Situacao();
    // The list read again from the file, the selected row kept: after a sweep that stopped.
    void Mostrar_Situacoes_Gravadas();
    // The memorial of the list's current row into the program-wide key and date (gNmuncp,
    // gNseqnc, gAinfrm); Ler_Memorial_Atual also takes its company name (gDrazaosocil).
    void Ler_Chave_Atual();
    void Ler_Memorial_Atual();
    bool temMemorial() const { return fgrVTQ->Rows() > fgrVTQ->FixedRows(); }
    // The memorial of a row as the list read it: what the user chose there.
    std::optional<IdentidadeMemorial> Memorial_Da_Linha(int linha) const;

    // The memorial of each row as the list read it (row 1 first).
    QList<IdentidadeMemorial> mLidos;
};
