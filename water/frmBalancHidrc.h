#pragma once
// "Balanço Hídrico": the memorial's water balance, the mean daily flows of water captured by
// source, used, incorporated into the products, lost and discharged. The two sanitary lines
// follow from the staff and from the sanitary-sewage discharge; the window keeps the three
// totals, checks that the balance closes and includes, alters or deletes it as a whole.
//
// The lines are addressed by a line index 0 to 17, the index of every control array of a row:
//   0-6 captured (codes 1-7), 7 "Total Captado", 8-10 used (31-33), 11 incorporation (51),
//   12 losses (52), 13-15 effluent (61-63), 16 "Total de Efluentes", 17 "Total de Uso".
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/maskedit.h"
#include "platform/value.h"

#include <QHash>
#include <QVector>
#include <array>
#include <utility>

class frmBalancHidrc : public ui::Form {
    Q_OBJECT
  public:
    static constexpr int kLinhas = 18;

    frmBalancHidrc();

    void Form_Load() override;

    void cmdInclr_Click();
    void cmdAltrr_Click();
    void cmdExclr_Click();
    void cmdCancl_Click();
    void cmdOk_Click();
    void cmdContn_Click();
    void cmdVoltr_Click();
    void Cmbdhidrccompm_KeyPress(int index, int& KeyAscii);
    void Cmbdhidrccompm_LostFocus(int index);
    void txtqmedia_KeyPress(int index, int& KeyAscii);
    // The rule of a mean flow (the bound, one separator at most): false, after its message, keeps
    // the focus; OK runs it again for every flow.
    bool txtqmedia_Validate(int index);
    // The leave of a mean flow: the total of its group. Also run from code for the lines the
    // window fills itself.
    void txtqmedia_LostFocus(int index);

    // The line code of a line index (0 for the totals) and back (-1 for an unknown code).
    static int Codigo_Linha(int index);
    static int Indice_Linha(int codigo);

    // Header
    ui::Frame* fraCbclh;
    ui::TextBox* txtVTQ;
    ui::TextBox* txtAinfrm;
    ui::TextBox* txtRazaoSocil;

    // Column headings 0-8, group headings, row captions (by line index)
    QVector<ui::Label*> Lblcabcl;
    QVector<ui::Label*> lbltitlo;
    QVector<ui::Label*> lbldescr;

    // Control arrays by line index; nullptr where a line has no such control.
    QVector<ui::TextBox*> txtqmedia;
    QVector<ui::TextBox*> txtqmaxma;
    QVector<ui::MaskEdBox*> txtdepocamaxma;
    QVector<ui::TextBox*> txtqminma;
    QVector<ui::MaskEdBox*> txtdepocaminma;
    QVector<ui::ComboBox*> Cmbdhidrccompm;
    QVector<ui::ComboBox*> Cmbdhidrccompmclass;

    // The frames that hold the rows' fields, and those of the totals
    QVector<ui::Frame*> Framevazao;
    ui::Frame* Frame1;
    QVector<ui::Frame*> Framecompl;
    ui::Frame* FrameCaptc;
    ui::Frame* FrameUso;
    ui::Frame* FrameEflnt;

    ui::Label* Label34;

    ui::Frame* fraBalanco;
    ui::CommandButton* cmdInclr;
    ui::CommandButton* cmdAltrr;
    ui::CommandButton* cmdExclr;
    ui::CommandButton* cmdCancl;
    ui::CommandButton* cmdOk;
    ui::Frame* fraOperacao;
    ui::CommandButton* cmdVoltr;
    ui::CommandButton* cmdContn;

    // Window state
    QString mModo; // "Incluir", "Alterar", "Excluir", "Cancelar" or "Confirmar"
    bool mExisteBalanco = false;
    // The periods of the maximum and minimum flows of each line read, by line index: their boxes
    // are hidden, so a line saved again keeps what it held (a Null too).
    QHash<int, std::pair<vtq::Value, vtq::Value>> mPeriodos;
    // The descriptions read, by line index: one the box still shows as read is stored back as it
    // is (a stored text in other letters than capitals too); one typed is stored in capitals.
    QHash<int, QString> mComplementosLidos;
    std::array<int, 6> mLinhasComplemento{1, 2, 3, 6, 10, 15};
    std::array<int, 1> mLinhasClasse{1};

  private:
    void criarControles();
    void ligarEventos();

    void Habilitar_Frames(bool habilitar);
    void Limpar_Balanco();
    void Carrega_Classes();
    void Exibir_Balanco();
    // In the save's transaction: the sanitary lines derived from the file's rows, and the balance's
    // rules judged on what is stored (Recusar_Gravacao with the first refusal).
    void Derivar_E_Conferir();
    // The two sanitary lines from the staff and the sanitary-sewage discharge (empty without
    // them), then the use and effluent totals.
    void Exibir_Sanitarios();
    void Incluir_Balanco();
    void Excluir_Balanco();

    // Rules 1 to 8 of OK, in order; false after the first that fails (message shown, focus
    // moved as the rule says).
    bool Consistir_Balanco();
    // Sets the operation buttons: Incluir, Alterar, Excluir, Cancelar, OK, Voltar, Continuar.
    void Botoes(bool incluir, bool alterar, bool excluir, bool cancelar, bool ok, bool voltar,
                bool continuar);
    // The value of a line's mean flow (0 for an empty text or a lone ",").
    double valor(int index) const;
    void recusar(const QString& mensagem, QWidget* foco);
};
