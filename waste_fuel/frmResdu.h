#pragma once
// "Resíduo": one solid-waste item of the current memorial (its waste, physical state, class,
// yearly quantity, origin and one destination), included or altered as gModo says
// ("Incluir_Resdu", "Alterar_Resdu").
#include "platform/controls.h"
#include "platform/form.h"

#include <optional>

class frmResdu : public ui::Form {
    Q_OBJECT
  public:
    frmResdu();

    void Form_Load() override;
    void Form_Activate() override;

    // Selects the entry of a drop-down list that shows this text (letter case ignored); no entry
    // with it leaves the list without a selection.
    static void escolherPorTexto(ui::ComboBox* caixa, const QString& texto);

    // Field rules
    void txtcresdu_Change();
    void txticlassresdu_KeyPress(int& KeyAscii);
    bool txticlassresdu_Validate();
    void txtqresdu_KeyPress(int& KeyAscii);
    bool txtqresdu_Validate();
    void txtkresduorign_KeyPress(int& KeyAscii);
    void txtdlocal_KeyPress(int& KeyAscii);
    void txtkresduorign_LostFocus();
    void txtdlocal_LostFocus();
    void txtcestdofisco_Change();
    void txtnresduident_Change();
    void txtnresduident_LostFocus();
    void optResduDestn_Click(int index);
    void TXTCUNIDDMEDDA_Change();
    void Text1_KeyDown(int& KeyCode, int Shift);

    // Boxes, pick list and searches
    void cbocestdofisco_Click();
    void cbocestdofisco_GotFocus();
    void cbocestdofisco_KeyPress(int& KeyAscii);
    void cbocestdofisco_LostFocus();
    void cboRes_Click();
    void cboRes_DblClick();
    void cboRes_GotFocus();
    void cboRes_KeyPress(int& KeyAscii);
    void cboRes_LostFocus();
    void lstRes_Click();
    void lstRes_DblClick();
    void lstRes_KeyPress(int& KeyAscii);
    void lstRes_MouseMove(int button, int shift, int x, int y);
    void txtRes_Change();
    void txtRes_KeyDown(int& KeyCode, int Shift);
    void txtRes_KeyPress(int& KeyAscii);
    void txtRes_LostFocus();
    void OptPesquisa_Click(int index);

    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdfechar_Click();

    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtRazaoSocil;
    ui::TextBox* txtAinfrm;
    ui::PictureBox* pnlResdu;
    ui::PictureBox* pnlcresdu;
    ui::TextBox* txtcresdu;
    ui::PictureBox* pnlnresduident;
    ui::TextBox* txtnresduident;
    ui::PictureBox* pnldresdu;
    ui::TextBox* txtdresdu;
    ui::PictureBox* pnlcestdofisco;
    ui::ComboBox* cbocestdofisco;
    ui::ListBox* lstcestdofisco;
    ui::TextBox* txtcestdofisco;
    ui::PictureBox* pnlCla;
    ui::TextBox* txticlassresdu;
    ui::TextBox* txtqresdu;
    ui::TextBox* TXTCUNIDDMEDDA;
    ui::TextBox* txtcsiglauniddmedda;
    ui::PictureBox* SSPanel5;
    ui::MultiLineTextBox* txtkresduorign;
    ui::ComboBox* cboRes;
    ui::ListBox* lstCodDestn;
    ui::TextBox* txtcdestn;
    ui::TextBox* txtdlocal;
    ui::PictureBox* pnlSitca;
    ui::OptionButton* optResduDestn[2];
    ui::Label* lblMsgResdu;
    ui::TextBox* txtRes;
    ui::ListBox* lstRes;
    ui::PictureBox* pnlRes;
    ui::ListBox* lstCodRes;
    ui::MultiLineTextBox* Text1;
    ui::Frame* fraPesquisa;
    ui::OptionButton* OptPesquisa[2];
    ui::Frame* Frame2;
    ui::Label* Label3;
    ui::Frame* fraBotoes;
    ui::CommandButton* cmdOk;
    ui::CommandButton* cmdCancelar;
    ui::CommandButton* cmdfechar;

    // Values shown when an alteration became active (change tracking).
    QString mEstadoFisicoAnt, mClasseAnt, mOrigemAnt, mDestinoAnt, mLocalAnt, mSitcaAnt;
    double mQtdeAnt = 0;
    qint32 mUnidadeAnt = 0;
    // The destination code that Checar_Destn looks up.
    QString mCdestn;

  private:
    void Checar_Destn();
    void carregarResiduos(bool semOutros);
    // The wastes read while the window loads (its first option and its loading both fill the
    // pick list with the same rows): read once, kept until the loading ends.
    struct Residuos {
        ui::EntryBatch descricoes, codigos;
    };
    std::optional<Residuos> mResiduosDaCarga;
    bool mCarregando = true;
    // Change tracking of an alteration: a value that differs from its snapshot enables OK and
    // Cancel. Only values the user changes count: nothing is tracked before the snapshot.
    void marcarAlterado(bool diferente);
    bool alteracao() const;
    QString sitca() const;
    // The text a declared column of the row holds in the window: a list's code, a box's text.
    QString textoDeclarado(const char* coluna) const;
    void gravar();
    bool mRastrear = false;
};
