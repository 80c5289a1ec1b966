#pragma once
// The main menu: the window the program starts with and ends with.
#include "core/banco.h"
#include "platform/dao.h"
#include "platform/form.h"

#include <QLabel>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
namespace request_form {
class AlvoDesenho;
}
namespace ui {
class CommandButton;
class DirListBox;
class DriveListBox;
class FileListBox;
class ProgressBar;
class FlexGrid;
class Label;
class MultiLineTextBox;
class PictureBox;
} // namespace ui

// A label, picture or image of the main menu that reports clicks and mouse moves.
class MenuLabel : public QLabel {
    Q_OBJECT
public:
    MenuLabel(const QString& name, const QString& caption, QWidget* parent);
signals:
    void Click();
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

class F1_TelaPrincipal : public ui::Form {
    Q_OBJECT
public:
    F1_TelaPrincipal();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args) override;

    void desativamenu();
    void ativamenu();
    // Draws the agency's request form of the memorial chosen for export on a target (the
    // preview picture or the printer). Errors pass on to the caller.
    void Solicitacaode(request_form::AlvoDesenho& alvo);

    void Label3_Click();  // Preenchimento do Memorial
    void Label16_Click(); // Manual de Preenchimento
    void lblImprt_Click(); // Importação do Memorial
    void Label8_Click();  // SAIR
    void Label11_Click(); // Agências Ambientais
    void Label12_Click(); // Geração do Disquete
    void lblImpressao_Click();
    void Label13_Click(); // Sugestões
    void lblOrintGerais_Click();
    void Image1_Click();
    void Image2_Click();

    // The memorial list panel (Frame1): export ("disq"), print ("imp") and suggestion ("sug").
    void Command2_Click(); // OK
    void Command4_Click(); // Tela inicial
    void Selecionar_Memorial();
    // Opens the export or print list: mode "disq" or "imp" with its prompt.
    void Abrir_Lista(const QString& modo, const QString& prompt);

    // The export panel (Picture6): target folder, "Exportar" and "Tela inicial".
    void Drive1_Change();
    void Dir1_Change();
    void cmdExportar_Click();
    void Command3_Click();

    // The general orientation panel: nine pages, "&Voltar", "&Continuar", "&Tela Inicial".
    void cmdOrientc2_Click();
    void cmdOrientc_Click();
    void cmdOrintGerais_Click();
    void Mostrar_Pagina(int n);
    // Places the Tab-key picture on the blanks of the TAB sentence; `alargar` first draws those
    // blanks as wide as the picture.
    void Posicionar_Tecla_Tab(bool alargar = false);
    bool orientacaoAberta() const;

    // The regional offices panel (PnAviso[1]).
    void Label5_Click();
    void fgr1_RowColChange();
    void Command1_Click(int index);

    // The suggestion box (PnAviso[0]).
    void cmdInsere_Click();
    void Incluir_Sugestao();
    void Alterar_Sugestao();
    void cmdExcluir_Click();
    void cmdTelaPrincipal_Click();
    void Text1_KeyPress(int& KeyAscii);

    // Links to the agency's web pages.
    void Label7_Click();
    void Label14_Click();
    void Label2_Click();
    void Label7_MouseMove();
    void Label14_MouseMove();

    // Mouse moves: the underline follows the mouse.
    void menuLabel_MouseMove(MenuLabel* label);
    void Form_MouseMove();
    void Picture1_MouseMove();
    void Picture7_MouseMove();
    void Picture8_MouseMove();

    // The nine menu labels, in the order desativamenu and ativamenu treat them.
    QList<MenuLabel*> menuLabels() const;

    MenuLabel *lblOrintGerais, *Label3, *Label16, *Label11, *Label12, *lblImpressao, *Label13, *lblImprt, *Label8;
    MenuLabel* Label20; // version
    MenuLabel *Image1, *Image2, *Image3;
    QFrame *Picture1, *Picture7, *Picture8;
    ui::PictureBox* Frame1; // memorial list
    ui::Label* lblSelecioneVTQ;
    ui::FlexGrid* fgrVTQ;
    ui::CommandButton *Command2, *Command4;
    QString mModoLista; // "disq", "imp" or "sug"
    QFrame* PnAviso[2]; // suggestion panel, regional offices panel

    ui::PictureBox* Picture6; // export panel
    ui::Label *Label10, *lblAvisoExportacao;
    ui::DriveListBox* Drive1;
    ui::DirListBox* Dir1;
    ui::FileListBox* File1;
    ui::ProgressBar* pBar1;
    ui::CommandButton *cmdExportar, *Command3;

    ui::PictureBox* picOrintGerais;
    ui::MultiLineTextBox* txtOrintGerais;
    ui::PictureBox* picTAB;
    ui::CommandButton *cmdOrintGerais, *cmdOrientc, *cmdOrientc2;

    MenuLabel* Label5; // "Agência Ambiental de sua região"
    ui::Label* Label4;
    ui::FlexGrid* fgr1;
    ui::CommandButton* Command1; // control array member 3

    ui::Label* Label1;
    ui::MultiLineTextBox* Text1;
    ui::CommandButton *cmdInsere, *cmdExcluir, *cmdTelaPrincipal;
    qint16 mSugestaoGravada = 0;

    ui::Label *Label6, *Label7, *Label14, *Label2;

    std::shared_ptr<dao::Database> mBanco;
    std::optional<dao::DaoError> mFalhaBanco; // why the load found no usable database
    // The window's connection, through which its lists and panels read; without one the file is
    // tried again (Retomar_Banco), and while it still cannot be used every use raises its failure,
    // for the caller's handler to report.
    dao::Database& banco();
    // Whether the connection is there, the file taken again as it now is (Retomar_Banco: opened
    // once it can be, taken back once sound); if not, why has just been said (the entries that
    // read memorials then open nothing).
    bool bancoDisponivel();
    vtq::Value mPagina;

    // How "SAIR" and the closing of the window end the program: set by the program's main (tests
    // replace it); nothing by default.
    static std::function<void()>& endProgram();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setUnderline(MenuLabel* l, bool on);
    void criarLista();
    void criarPaineis();
    void criarSugestoes();
    void criarExportacao();
    // Fills the list of the suggestion purpose.
    void Abrir_Lista_Sugestao();
    // The company name of the list's current row (column 1).
    QString razaoDaLinha() const;
    // The memorial of a row of the export or print list as the list read it.
    std::optional<IdentidadeMemorial> memorialDaLista(int linha) const;
    QList<IdentidadeMemorial> mLidosLista; // the memorial of each row, row 1 first
};

void registerMenuForms();
