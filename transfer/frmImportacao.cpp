#include "transfer/frmImportacao.h"

#include "core/errors.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "transfer/frmImportacaoBar.h"
#include "transfer/importacao.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <cerrno>

namespace {

const QString kTitulo = QStringLiteral("VTQ");

// A drive failure ends the run with its message; nothing has been changed by then.
struct FalhaUnidade {
    int numero;
};

QByteArray lerBytes(const QString& caminho) {
    QFile f(caminho);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) throw sys::fileError(sys::fileErrorNumber(f.error(), errno));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw sys::fileError(sys::fileErrorNumber(f.error(), errno));
    return bytes;
}

void mensagemUnidade(int numero) {
    QString msg;
    switch (numero) {
    case rt::errDiskNotReady:
        msg = QStringLiteral("Disquete não está na unidade especificada.");
        break;
    case rt::errDiskFull:
        msg = QStringLiteral("Espaço na unidade especificada como destino é insuficiente.");
        break;
    default:
        msg = QStringLiteral("Disquete protegido contra gravação.");
        break;
    }
    ui::MsgBox(msg, ui::vbCritical, kTitulo);
}

} // namespace

frmImportacao::frmImportacao() : ui::Form(QStringLiteral("frmImportacao")) {
    setWindowTitle(QStringLiteral("Cadastro das Empresas Selecionadas"));
    setFixedSize(ui::twipsToPx(6990), ui::twipsToPx(2490));
    setStyleSheet(QStringLiteral("frmImportacao { background: #c0c0c0; }"));

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::setTwipsGeometry(Picture2, 0, 0, 6990, 1890);
    Label1 = new ui::Label(Picture2, QStringLiteral("Label1"),
                           QStringLiteral("Total de Arquivos Existentes no Diretório :"));
    ui::setTwipsGeometry(Label1, 240, 420, 5400, 300);
    Label1->setForeColor(Qt::blue);
    txtTotalExis = new ui::TextBox(Picture2, QStringLiteral("txtTotalExis"));
    ui::setTwipsGeometry(txtTotalExis, 5760, 390, 990, 300);
    Label6 =
        new ui::Label(Picture2, QStringLiteral("Label6"), QStringLiteral("Total de Arquivos Importados :"));
    ui::setTwipsGeometry(Label6, 240, 1020, 5400, 300);
    Label6->setForeColor(Qt::blue);
    txtTotalLidos = new ui::TextBox(Picture2, QStringLiteral("txtTotalLidos"));
    ui::setTwipsGeometry(txtTotalLidos, 5760, 990, 990, 300);
    for (ui::TextBox* t : {txtTotalExis, txtTotalLidos}) {
        t->setText(QStringLiteral("0"));
        t->setReadOnly(true); // the counters are the dialog's, never typed
        t->setAlignment(Qt::AlignRight);
    }

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::setTwipsGeometry(Picture1, 0, 1890, 6990, 600);
    cmdImprt = new ui::CommandButton(Picture1, QStringLiteral("cmdImprt"), QStringLiteral("Importar"));
    ui::setTwipsGeometry(cmdImprt, 600, 120, 1455, 360);
    cmdImprt->setEnabled(false);
    cmdProcr = new ui::CommandButton(Picture1, QStringLiteral("cmdProcr"), QStringLiteral("&Procurar TXTs"));
    ui::setTwipsGeometry(cmdProcr, 2767, 120, 1455, 360);
    cmdfechr = new ui::CommandButton(Picture1, QStringLiteral("cmdfechr"), QStringLiteral("&Fechar"));
    ui::setTwipsGeometry(cmdfechr, 4935, 120, 1455, 360);

    connect(cmdImprt, &ui::CommandButton::Click, this, &frmImportacao::cmdImprt_Click);
    connect(cmdProcr, &ui::CommandButton::Click, this, &frmImportacao::cmdProcr_Click);
    connect(cmdfechr, &ui::CommandButton::Click, this, &frmImportacao::cmdfechr_Click);
}

void frmImportacao::Receber_Pasta(const QString& pasta, const QStringList& arquivos) {
    mPasta = pasta;
    mArquivos = arquivos;
    txtTotalExis->setText(QString::number(arquivos.size()));
    txtTotalLidos->setText(QStringLiteral("0"));
    cmdImprt->setEnabled(!mArquivos.isEmpty());
}

void frmImportacao::cmdProcr_Click() {
    Trap trap;
    trap([] { ui::Forms::get(QStringLiteral("frmImportacaoDir"))->Show(ui::vbModal); });
}

void frmImportacao::cmdfechr_Click() {
    Trap trap;
    trap([this] { Unload(); });
    trap([] {
        if (ui::Form* menu = ui::Forms::loaded(QStringLiteral("F1_TelaPrincipal")))
            menu->invoke(QStringLiteral("ativamenu"));
    });
}

void frmImportacao::Form_Unload(int&) {
    ui::Forms::unload(QStringLiteral("frmImportacaoDir"));
    ui::Forms::unload(QStringLiteral("frmImportacaoBar"));
    if (ui::Form* menu = ui::Forms::loaded(QStringLiteral("F1_TelaPrincipal"))) menu->setEnabled(true);
}

void frmImportacao::cmdImprt_Click() {
    if (ui::MsgBox(QStringLiteral("Continuar Importação?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1,
                   QStringLiteral("Importação")) != ui::vbYes)
        return;
    // The open data-entry windows show memorial data that the import replaces.
    if (ui::Forms::isLoaded(QStringLiteral("MDIForm1")) && !ui::Forms::unload(QStringLiteral("MDIForm1")))
        return;
    const bool concluida = Executar_Importacao();
    // However the run ended, the dialog can be used and closed.
    setEnabled(true);
    ui::Forms::unload(QStringLiteral("frmImportacaoBar"));
    ui::setMousePointer(ui::vbDefault);
    if (!concluida) return;
    ui::MsgBox(QStringLiteral("Importação Concluída"), ui::vbInformation, kTitulo);
    cmdImprt->setEnabled(false);
    cmdProcr->setEnabled(false);
}

bool frmImportacao::Executar_Importacao() {
    std::shared_ptr<dao::Database> banco;
    try {
        banco = dao::Database::Open(QDir(sys::AppPath()).filePath(QStringLiteral("vtq.MDB")));
    } catch (...) {
        Tratar_Erro(ErrorInfo::current());
        return false;
    }
    struct Fechar {
        std::shared_ptr<dao::Database>& b;
        ~Fechar() {
            if (b) b->Close();
        }
    } fechar{banco};

    ui::setMousePointer(ui::vbHourglass);
    txtTotalLidos->setText(QStringLiteral("0"));
    const QStringList arquivos = mArquivos;
    const QString pasta = mPasta;

    // Every file is read and checked before anything changes.
    transfer::Definicoes defs;
    QList<transfer::ArquivoLido> aceitos;
    try {
        defs = transfer::definicoesImportacao(*banco);
        for (const QString& nome : arquivos) {
            QByteArray bytes;
            try {
                bytes = lerBytes(QDir(pasta).filePath(nome));
            } catch (const vtq::Error& e) {
                if (e.number == rt::errDiskNotReady || e.number == rt::errDiskFull ||
                    e.number == rt::errPermissionDenied)
                    throw FalhaUnidade{int(e.number)};
                throw;
            }
            transfer::ArquivoLido a = transfer::lerArquivo(bytes, defs);
            switch (a.veredito) {
            case transfer::ArquivoLido::Aceito:
                aceitos.append(std::move(a));
                break;
            case transfer::ArquivoLido::Vazio:
                ui::MsgBox(QStringLiteral("O Arquivo ") + nome + QStringLiteral(" está vazio."),
                           ui::vbCritical, kTitulo);
                break;
            case transfer::ArquivoLido::CnpjInvalido:
                ui::MsgBox(QStringLiteral("O Arquivo ") + nome +
                               QStringLiteral(" possui o CNPJ inválido, não poderá ser importado"),
                           ui::vbCritical, kTitulo);
                break;
            case transfer::ArquivoLido::Danificado:
                ui::MsgBox(QStringLiteral("O Arquivo ") + nome +
                               QStringLiteral(" possui dados que não podem ser importados por este sistema, "
                                              "possivelmente podem estar corrompidos."),
                           ui::vbCritical, kTitulo);
                break;
            }
        }
    } catch (const FalhaUnidade& f) {
        ui::setMousePointer(ui::vbDefault);
        mensagemUnidade(f.numero);
        return false;
    } catch (...) {
        Tratar_Erro(ErrorInfo::current());
        return false;
    }
    if (aceitos.isEmpty()) return true; // nothing to import: the database stays as it was

    setEnabled(false);
    auto* barra = ui::Forms::get<frmImportacaoBar>(QStringLiteral("frmImportacaoBar"));
    barra->pBar1->setMax(int(aceitos.size()));
    barra->pBar1->setValue(0);
    barra->Show();

    dao::Engine& motor = dao::DBEngine();
    const int nivel = motor.transactionLevel();
    auto desfazer = [&] {
        while (motor.transactionLevel() > nivel)
            motor.Rollback();
    };
    QStringList importados; // the CNPJ of each file imported
    try {
        // The clearing empties whole tables: without row-by-row key enforcement the engine
        // truncates them at once. Master rows are checked after each file instead.
        banco->Execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        motor.BeginTrans();
        try {
            transfer::Limpar_Base(*banco);
        } catch (const vtq::Error& e) {
            desfazer();
            ui::setMousePointer(ui::vbDefault);
            ui::MsgBox(e.description, ui::vbOKOnly);
            return false;
        }
        transfer::Insercao insercao(*banco, defs);
        for (const transfer::ArquivoLido& a : aceitos) {
            motor.BeginTrans();
            try {
                barra->Importar(a, insercao);
                motor.CommitTrans();
                importados << a.ccgc;
            } catch (...) {
                // This file alone is undone; the others go on.
                motor.Rollback();
                Tratar_Erro(ErrorInfo::current());
                ui::setMousePointer(ui::vbHourglass);
            }
        }
        motor.CommitTrans();
    } catch (...) {
        desfazer();
        Tratar_Erro(ErrorInfo::current());
        return false;
    }

    // Files whose company is in the database now.
    try {
        int lidos = 0;
        for (const QString& ccgc : importados) {
            if (ccgc == QLatin1String("Null")) continue;
            dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT CCGC FROM EMPRS WHERE CCGC = ?"),
                                                     {vtq::Value(ccgc.toDouble())}, dao::dbOpenForwardOnly);
            if (!rs.EOF_()) ++lidos;
        }
        txtTotalLidos->setText(QString::number(lidos));
    } catch (...) {
        Tratar_Erro(ErrorInfo::current());
    }
    return true;
}
