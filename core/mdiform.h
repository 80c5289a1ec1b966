#pragma once
// The data-entry frame: every window of the data-entry sequence is a child of it.
#include "platform/form.h"

class QMdiArea;
class QMenuBar;
class QMenu;
class QAction;

class MDIForm1 : public ui::Form, public ui::MdiHost {
    Q_OBJECT
public:
    MDIForm1();

    void Form_Load() override; // MDIForm_Load
    void Form_QueryUnload(int& cancel) override;
    void Form_Resize() override; // MDIForm_Resize

    QMdiSubWindow* addChild(ui::Form* child) override;
    QMdiArea* mdiArea() const { return area_; }

    // Menu handlers.
    void zMenuArquivo_Click();
    void zMenuSair_Click();
    void mnuAjuda_Click();

    QMenu* zMenuArquivo = nullptr;
    QAction* zMenuSair = nullptr;
    QAction* mnuAjuda = nullptr;

protected:
    void changeEvent(QEvent* e) override;

private:
    QMdiArea* area_;
    QMenuBar* menuBar_;
};

// Whether the data-entry windows have the shared connection (gBanco open), the file taken again as
// it now is (Retomar_Banco: opened once it can be, taken back once sound). While the file still
// cannot be used every later attempt reports why (Relatar_Falta_Banco); a window loaded along with
// the frame, which has just reported it, is told only.
bool Banco_Disponivel();

// Unloads every window of the data-entry frame but `fica` (the window asking), last loaded first,
// each with its own closing handlers, as closing the frame does: a list remembers its row, typing
// not saved is dropped. False when a window refused to close (it stays; the others close).
bool Fechar_Janelas_Sequencia(const ui::Form* fica = nullptr);

void registerCoreForms();
