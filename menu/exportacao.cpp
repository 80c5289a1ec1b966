// The main menu's export panel (Picture6): the folder that receives a memorial's transfer file.
#include "menu/F1_TelaPrincipal.h"

#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"
#include "platform/busywork.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "transfer/exportacao.h"

namespace {
const QString kTitulo = QStringLiteral("VTQ");
}

void F1_TelaPrincipal::criarExportacao() {
    Picture6 = new ui::PictureBox(this, QStringLiteral("Picture6"));
    Picture6->setStyleSheet(
        QStringLiteral("QFrame#Picture6 { background: #f0f0f0; border: 1px solid #5a7d5a; }"));
    ui::setTwipsGeometry(Picture6, 3160, 1680, 7212, 4560);
    Picture6->hide();

    Label10 = new ui::Label(Picture6, QStringLiteral("Label10"), QStringLiteral("Exportação de Dados"));
    ui::setTwipsGeometry(Label10, 120, 90, 6972, 300);
    Label10->setFontBold(true);
    Drive1 = new ui::DriveListBox(Picture6, QStringLiteral("Drive1"));
    ui::setTwipsGeometry(Drive1, 120, 480, 3000, 315);
    Dir1 = new ui::DirListBox(Picture6, QStringLiteral("Dir1"));
    ui::setTwipsGeometry(Dir1, 120, 870, 3000, 2355);
    File1 = new ui::FileListBox(Picture6, QStringLiteral("File1"));
    ui::setTwipsGeometry(File1, 3240, 480, 3852, 2745);
    File1->setPattern(QStringLiteral("VTQ_*_*.txt"));
    File1->setPath(Dir1->Path());
    lblAvisoExportacao = new ui::Label(Picture6, QStringLiteral("lblAvisoExportacao"),
                                       QStringLiteral("Aguarde enquanto os dados são exportados..."));
    ui::setTwipsGeometry(lblAvisoExportacao, 120, 3300, 6972, 255);
    lblAvisoExportacao->hide();
    pBar1 = new ui::ProgressBar(Picture6, QStringLiteral("pBar1"));
    ui::setTwipsGeometry(pBar1, 120, 3600, 6972, 240);
    pBar1->setMin(0);
    pBar1->setMax(33);
    pBar1->hide();
    cmdExportar = new ui::CommandButton(Picture6, QStringLiteral("cmdExportar"), QStringLiteral("Exportar"));
    ui::setTwipsGeometry(cmdExportar, 3852, 3960, 1500, 420);
    cmdExportar->setEnabled(false);
    Command3 = new ui::CommandButton(Picture6, QStringLiteral("Command3"), QStringLiteral("Tela inicial"));
    ui::setTwipsGeometry(Command3, 5472, 3960, 1500, 420);
    Command3->setEnabled(false);

    connect(Drive1, &ui::DriveListBox::Change, this, &F1_TelaPrincipal::Drive1_Change);
    connect(Dir1, &ui::DirListBox::Change, this, &F1_TelaPrincipal::Dir1_Change);
    connect(cmdExportar, &ui::CommandButton::Click, this, &F1_TelaPrincipal::cmdExportar_Click);
    connect(Command3, &ui::CommandButton::Click, this, &F1_TelaPrincipal::Command3_Click);
}

void F1_TelaPrincipal::Drive1_Change() {
    try {
        Dir1->setPath(Drive1->Drive());
        File1->setPath(Dir1->Path());
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("Insira o Disquete"), ui::vbCritical | ui::vbOKOnly, kTitulo);
    }
}

void F1_TelaPrincipal::Dir1_Change() {
    Trap trap;
    trap([this] { File1->setPath(Dir1->Path()); });
}

void F1_TelaPrincipal::cmdExportar_Click() {
    Trap trap;
    trap([this] {
        lblAvisoExportacao->show();
        pBar1->show();
        lblAvisoExportacao->repaint();
    });
    bool existe = true;
    trap([&] {
        gSql = QStringLiteral("SELECT CCGC, DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?");
        dao::Recordset rs = banco().OpenRecordset(
            gSql, {rt::CLng(Value(gNmuncpExp.toString())), rt::CDbl(Value(gNseqncExp.toString()))});
        existe = !rs.EOF_();
        if (existe) gDrazaosocilExp = rs.Fields(QStringLiteral("DRAZAOSOCIL"));
    });
    if (!existe) {
        // Deleted since it was chosen (in the data-entry frame): nothing is exported, and the menu
        // is given back.
        lblAvisoExportacao->hide();
        pBar1->hide();
        Avisar_Memorial_Ausente();
        Command3_Click();
        return;
    }
    if (trap.stopped()) return;
    // The file is made with the menu drawn and answering the window manager; what the user types
    // meanwhile is dropped, and a close asked of the menu is carried out at the end.
    ui::BusyWork trabalho;
    bool exportado = false;
    trap([&] {
        exportado = transfer::Exportar_Dados(
            Dir1->Path(), pBar1,
            [this] {
                Dir1->Refresh();
                File1->Refresh();
            },
            &trabalho);
    });
    trabalho.finish();
    trap([this] {
        Picture6->hide();
        Frame1->hide();
    });
    trap([this] { ativamenu(); });
    // The menu usable: what was typed or clicked until now is dropped, not taken by the box.
    trabalho.ready();
    // Only a completed export offers the request form of the memorial, unless the menu is closing.
    if (!exportado || trabalho.closeAsked(this)) return;
    trap([] {
        if (ui::MsgBox(QStringLiteral("Deseja Imprimir o Formulário 'Solicitação de' ?"),
                       ui::vbYesNo | ui::vbQuestion, kTitulo) == ui::vbYes &&
            ui::Forms::isRegistered(QStringLiteral("frmSolctimp")))
            ui::Forms::get(QStringLiteral("frmSolctimp"))->Show(ui::vbModal);
    });
}

void F1_TelaPrincipal::Command3_Click() {
    Trap trap;
    trap([this] {
        Picture6->hide();
        Frame1->hide();
    });
    trap([this] { ativamenu(); });
}
