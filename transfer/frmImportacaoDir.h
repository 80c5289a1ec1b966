#pragma once
// The import's folder chooser: the folder whose transfer files ("VTQ_*_*.txt") are imported.
#include "platform/form.h"

namespace ui {
class CommandButton;
class DirListBox;
class DriveListBox;
class FileListBox;
} // namespace ui

class frmImportacaoDir : public ui::Form {
    Q_OBJECT
  public:
    frmImportacaoDir();
    void Form_Load() override;

    // Hands the folder and its transfer files over to the import dialog.
    void Obterdados();
    void Drive1_Change();
    void Dir1_Change();
    void File1_MouseMove(int button, int shift, int xTwips, int yTwips);
    void cmdProcr_Click();
    void cmdfechar_Click();

    ui::DriveListBox* Drive1;
    ui::DirListBox* Dir1;
    ui::FileListBox* File1;
    ui::CommandButton *cmdProcr, *cmdfechar;
};
