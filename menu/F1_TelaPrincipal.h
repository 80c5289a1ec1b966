#pragma once
// The main menu: the window the program starts with and ends with.
#include "platform/dao.h"
#include "platform/form.h"

#include <QLabel>
#include <functional>
#include <memory>

class QFrame;
namespace ui {
class CommandButton;
class FlexGrid;
class Label;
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

    std::shared_ptr<dao::Database> mBanco;
    vtq::Value mPagina;

    // How "SAIR" ends the program (tests replace it).
    static std::function<void()>& endProgram();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setUnderline(MenuLabel* l, bool on);
    void criarLista();
};

void registerMenuForms();
