#pragma once
// The import dialog: replaces the memorials of the database with those of a folder's transfer
// files.
#include "platform/form.h"

#include <QStringList>

class QFrame;
namespace ui {
class BusyWork;
class CommandButton;
class Label;
class TextBox;
} // namespace ui

class frmImportacao : public ui::Form {
    Q_OBJECT
  public:
    frmImportacao();
    void Form_Unload(int& cancel) override;

    // The chooser's hand-over: the dialog keeps its own copy of the folder and its file names.
    void Receber_Pasta(const QString& pasta, const QStringList& arquivos);

    void cmdImprt_Click();
    void cmdProcr_Click();
    void cmdfechr_Click();

    QString pasta() const { return mPasta; }
    QStringList arquivos() const { return mArquivos; }

    QFrame *Picture1, *Picture2;
    ui::Label *Label1, *Label6;
    // Shown while the database holds memorials not yet exported, which the import replaces.
    ui::Label* lblNaoExportados;
    ui::TextBox *txtTotalExis, *txtTotalLidos;
    ui::CommandButton *cmdImprt, *cmdProcr, *cmdfechr;

  private:
    // The run after its confirmation, its windows kept drawn and answering by `trabalho`; returns
    // the number of files imported, -1 when it ended early.
    int Executar_Importacao(ui::BusyWork& trabalho);
    QString mPasta;
    QStringList mArquivos;
};
