/*
 * Lets the user pick the folder whose transfer files are to be imported. The three lists form a
 * chain: a new drive sets the path of the folder list, and a new folder sets the path of the file
 * list. Obterdados ends the choice by handing the folder and its listed names to frmImportacao,
 * which does the reading and inserting. No file is opened here.
 */
#include "transfer/frmImportacaoDir.h"

#include "core/errors.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "core/unidade.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "transfer/frmImportacao.h"

namespace {
const QString kTitulo = QStringLiteral("VTQ");
}

frmImportacaoDir::frmImportacaoDir() : ui::Form(QStringLiteral("frmImportacaoDir")) {
    setWindowTitle(QStringLiteral("Importação dos Dados"));
    setFixedSize(ui::twipsToPx(8370), ui::twipsToPx(4140));
    Drive1 = new ui::DriveListBox(this, QStringLiteral("Drive1"));
    ui::setTwipsGeometry(Drive1, 472, 210, 2895, 315);
    Dir1 = new ui::DirListBox(this, QStringLiteral("Dir1"));
    ui::setTwipsGeometry(Dir1, 472, 570, 2895, 3015);
    File1 = new ui::FileListBox(this, QStringLiteral("File1"));
    ui::setTwipsGeometry(File1, 3367, 195, 4935, 3405);
    // Two underscores are required, as in the names nomeArquivo builds: VTQ_, the version, an
    // underscore, then the company and the rest.
    File1->setPattern(QStringLiteral("VTQ_*_*.txt"));
    // Without tracking, Qt reports mouse moves only while a button is held, and the tooltip would
    // not follow the pointer.
    File1->setMouseTracking(true);
    cmdProcr = new ui::CommandButton(this, QStringLiteral("cmdProcr"), QStringLiteral("&Abrir"));
    ui::setTwipsGeometry(cmdProcr, 2096, 3645, 1215, 330);
    cmdfechar = new ui::CommandButton(this, QStringLiteral("cmdfechar"), QStringLiteral("&Fechar"));
    ui::setTwipsGeometry(cmdfechar, 3424, 3645, 1215, 330);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, cmdProcr);
    setTabOrder(cmdProcr, cmdfechar);

    connect(Drive1, &ui::DriveListBox::Change, this, &frmImportacaoDir::Drive1_Change);
    connect(Dir1, &ui::DirListBox::Change, this, &frmImportacaoDir::Dir1_Change);
    connect(File1, &ui::FileListBox::MouseMove, this, &frmImportacaoDir::File1_MouseMove);
    // A double click does the same as "Abrir": it takes the whole list, not just the entry
    // clicked.
    connect(File1, &ui::FileListBox::DblClick, this, &frmImportacaoDir::Obterdados);
    connect(cmdProcr, &ui::CommandButton::Click, this, &frmImportacaoDir::cmdProcr_Click);
    connect(cmdfechar, &ui::CommandButton::Click, this, &frmImportacaoDir::cmdfechar_Click);
    // The lists open on the current folder of the process.
    File1->setPath(Dir1->Path());
}

void frmImportacaoDir::Form_Load() {
    ui::setMousePointer(ui::vbDefault);
}

void frmImportacaoDir::Drive1_Change() {
    try {
        Dir1->setPath(Drive1->Drive());
    } catch (const vtq::Error& e) {
        // 76: the volume is gone since the list was read.
        const QString msg = Mensagem_Unidade(e);
        if (msg.isEmpty()) return;
        ui::MsgBox(msg, ui::vbCritical, kTitulo);
        ui::setMousePointer(ui::vbDefault);
    }
}

void frmImportacaoDir::Dir1_Change() {
    Trap trap;
    trap([this] { File1->setPath(Dir1->Path()); });
}

// The entry under the pointer, found by the list from its own row height and scroll position.
void frmImportacaoDir::File1_MouseMove(int, int, int, int yTwips) {
    const int indice = File1->ItemAtY(yTwips);
    // A negative index means no entry lies there, and the tooltip is left as it was.
    if (indice >= 0) File1->setToolTip(File1->List(indice));
}

void frmImportacaoDir::Obterdados() {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    // Returning before Hide leaves the chooser open for another folder.
    if (File1->ListCount() == 0) {
        // The dialog keeps the folder it was handed before, and its counters with it.
        trap([] { ui::setMousePointer(ui::vbDefault); });
        trap([] {
            ui::MsgBox(QStringLiteral(
                           "Selecione um diretório que contenha o(s) arquivo(s) de texto relativos ao VTQ."),
                       ui::vbInformation, kTitulo);
        });
        return;
    }
    QStringList nomes;
    // Every listed name is taken, whatever the selection, because the import works on the whole
    // folder.
    for (int i = 0; i < File1->ListCount(); ++i)
        nomes << File1->List(i);
    // Hidden, not unloaded: File1 is still read in the next step. The import dialog unloads this
    // form when it closes itself.
    trap([this] { Hide(); });
    trap([&] {
        auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
        // Handed over before Show, so that the file count, the warning and the "Importar" button
        // already match this folder when the dialog appears.
        dialogo->Receber_Pasta(File1->Path(), nomes);
        dialogo->Show();
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmImportacaoDir::cmdProcr_Click() {
    Obterdados();
}

void frmImportacaoDir::cmdfechar_Click() {
    // Nothing is handed over on this path, so the import dialog keeps the folder and files it had.
    Unload();
}
