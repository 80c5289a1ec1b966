#include "transfer/frmImportacao.h"

#include "core/banco.h"
#include "core/errors.h"
#include "core/unidade.h"
#include "platform/apppath.h"
#include "platform/busywork.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "transfer/frmImportacaoBar.h"
#include "transfer/importacao.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMap>
#include <QPointer>

#include <cerrno>
#include <functional>
#include <optional>

#include <utility>

namespace {

const QString kTitulo = QStringLiteral("VTQ");

// A drive's failure ends the run with its message; nothing has been changed by then.
struct FalhaUnidade {
    QString mensagem;
};

// Whether a file's failure is the drive's (or its folder's): the folder is gone, or the disk
// failed. Then no file of the folder can be read, and the run ends; any other failure is the
// file's own, and the file alone is passed over.
bool falhaDaUnidade(const sys::FileError& e, const QString& pasta) {
    switch (e.systemError) {
    case EIO:
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
        return true;
    default:
        return !QFileInfo(pasta).isDir();
    }
}

// Why a file read before any change is refused.
QString mensagemLeitura(const QString& nome, const transfer::ArquivoLido& a) {
    // The row of a table of several the user tells apart: the balance line, the discharge, the parameter.
    const QString onde = a.linha.isEmpty() ? QString() : QStringLiteral(", ") + a.linha;
    switch (a.veredito) {
    case transfer::ArquivoLido::Vazio:
        return QStringLiteral("O Arquivo ") + nome + QStringLiteral(" está vazio.");
    case transfer::ArquivoLido::NaoAceito:
        if (!a.motivo.isEmpty()) return QStringLiteral("O Arquivo %1 não pode ser importado. %2").arg(nome, a.motivo);
        return a.campo.isEmpty()
                   ? QStringLiteral("O Arquivo %1 não possui um registro que este programa exige: tabela %2.")
                         .arg(nome, a.tabela)
                   : QStringLiteral("O Arquivo %1 possui um valor que este programa não aceita: tabela %2, "
                                    "campo %3%4.")
                         .arg(nome, a.tabela, a.campo, onde);
    case transfer::ArquivoLido::GrandeDemais: {
        const auto [tamanho, limite] = Tamanho_E_Limite(a.tamanho, transfer::kLimiteArquivo);
        return QStringLiteral("O Arquivo %1 não pode ser importado: exportado de novo por este programa, ele "
                              "teria %2, mais do que um arquivo de transferência pode ter (até %3).")
            .arg(nome, tamanho, limite);
    }
    default: {
        // Damaged: where the reader knows the value or row refused, its table and field are named;
        // a row that repeats another is called so.
        QString msg = QStringLiteral("O Arquivo ") + nome +
                      QStringLiteral(" possui dados que não podem ser importados por este sistema, "
                                     "possivelmente podem estar corrompidos");
        if (a.repetido && !a.tabela.isEmpty())
            msg += QStringLiteral(": tabela %1, registro repetido").arg(a.tabela);
        else if (!a.tabela.isEmpty() && !a.campo.isEmpty())
            msg += QStringLiteral(": tabela %1, campo %2%3").arg(a.tabela, a.campo, onde);
        return msg + QLatin1Char('.');
    }
    }
}

// A file refused by the database while its rows were inserted: undone alone, named here in the
// user's words (the engine's own text tells the user nothing).
QString mensagemInsercao(const QString& nome, const ErrorInfo& erro) {
    QString motivo;
    if (erro.number == dao::errDuplicateKey)
        motivo = QStringLiteral("outro arquivo desta pasta já trouxe os mesmos registros");
    else if (erro.source.contains(QLatin1String("DAO"), Qt::CaseInsensitive))
        motivo = QStringLiteral("o banco de dados recusou os seus registros");
    QString msg = QStringLiteral("O Arquivo ") + nome + QStringLiteral(" não pôde ser importado");
    msg += motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo + QStringLiteral(".");
    return msg;
}

// The database file gone from its folder during the run, found by the run's own check before it
// commits (Falta_Banco_Trabalho) or by the engine's at the commit: told in the words of a file gone
// before the run began, with nothing of the run kept.
bool bancoSumido(const ErrorInfo& erro) {
    return erro.number == dao::errFileGone ||
           (erro.number == dao::errCantOpen && erro.source == kFonteArquivoBanco);
}

void avisarBancoSumido() {
    Relatar_Falta_Banco(Falta_Banco_Trabalho());
}

// The database file replaced, renamed or removed while the run committed, found right before the
// commit (nothing imported) or right after it (the memorials went into the file that left the
// folder): what happened, what the folder's database holds and what to do.
void avisarBancoTrocado(const BancoTrocado& troca) {
    const QString arquivo = QFileInfo(Arquivo_Banco_Programa()).fileName();
    QString mensagem = Mensagem_Banco_Trocado(QStringLiteral("a importação"));
    if (troca.gravado)
        mensagem += QStringLiteral(" Os memoriais foram gravados no arquivo que estava na pasta quando a importação "
                                   "começou, e o banco de dados da pasta não contém os memoriais importados.");
    else
        mensagem += QStringLiteral(" Nenhum memorial foi importado.");
    mensagem += QStringLiteral(" Coloque nessa pasta o %1 em que os memoriais devem ser gravados e importe os "
                               "arquivos de novo.")
                    .arg(arquivo);
    ui::MsgBox(mensagem, ui::vbCritical, kTitulo);
}

// The run could not be completed by the database (the clearing or the commit failed, the disk
// refused a write, or the database ended the run): the cause in the user's words; the dialog
// then says that nothing was imported.
void mensagemFalhaBanco(const ErrorInfo& erro) {
    QString causa = Causa_Falha_Gravacao(erro.number);
    if (causa.isEmpty())
        causa = QStringLiteral("O banco de dados VTQ.MDB não pôde gravar os memoriais (erro %1).").arg(erro.number);
    ui::MsgBox(QStringLiteral("A importação não pôde ser concluída. ") + causa, ui::vbCritical, kTitulo);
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

    lblNaoExportados = new ui::Label(Picture2, QStringLiteral("lblNaoExportados"), QString());
    ui::setTwipsGeometry(lblNaoExportados, 240, 1380, 6510, 480);
    lblNaoExportados->setForeColor(Qt::red);
    lblNaoExportados->setWordWrap(true);
    lblNaoExportados->setVisible(false);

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
    // The import replaces every memorial of the database: one not yet exported exists nowhere
    // else, and the dialog says so before "Importar" is pressed. A file that cannot be read says
    // nothing here: the run tells why.
    qint64 naoExportados = 0;
    try {
        std::shared_ptr<dao::Database> banco = Abrir_Banco_Trabalho();
        naoExportados = transfer::Memoriais_Nao_Exportados(*banco);
        banco->Close();
    } catch (...) {
        naoExportados = 0;
    }
    lblNaoExportados->setCaption(naoExportados > 0 ? transfer::Aviso_Nao_Exportados(naoExportados) : QString());
    lblNaoExportados->setVisible(naoExportados > 0 && !mArquivos.isEmpty());
}

void frmImportacao::cmdProcr_Click() {
    Trap trap;
    trap([] { ui::Forms::get(QStringLiteral("frmImportacaoDir"))->Show(ui::vbModal); });
}

void frmImportacao::cmdfechr_Click() {
    Trap trap;
    trap([this] { Unload(); });
}

void frmImportacao::Form_Unload(int&) {
    ui::Forms::unload(QStringLiteral("frmImportacaoDir"));
    ui::Forms::unload(QStringLiteral("frmImportacaoBar"));
    // The main menu took away at the opening is given back, whatever closes the dialog ("Fechar",
    // the window manager): the window enabled and every entry of its menu.
    Trap trap;
    trap([] {
        if (ui::Form* menu = ui::Forms::loaded(QStringLiteral("F1_TelaPrincipal"))) menu->setEnabled(true);
    });
    trap([] {
        if (ui::Form* menu = ui::Forms::loaded(QStringLiteral("F1_TelaPrincipal")))
            menu->invoke(QStringLiteral("ativamenu"));
    });
}

void frmImportacao::cmdImprt_Click() {
    if (ui::MsgBox(QStringLiteral("Continuar Importação?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1,
                   QStringLiteral("Importação")) != ui::vbYes)
        return;
    // The open data-entry windows show memorial data that the import replaces.
    if (ui::Forms::isLoaded(QStringLiteral("MDIForm1")) && !ui::Forms::unload(QStringLiteral("MDIForm1")))
        return;
    // The run keeps its windows drawn and the window manager answered; what the user types
    // meanwhile is dropped, and a close asked of the dialog is carried out once the run has ended
    // and said how it ended (as "Fechar" then).
    ui::BusyWork trabalho;
    const int importados = Executar_Importacao(trabalho);
    trabalho.finish();
    // However the run ended, the dialog can be used and closed.
    setEnabled(true);
    ui::Forms::unload(QStringLiteral("frmImportacaoBar"));
    ui::setMousePointer(ui::vbDefault);
    // The dialog usable: what was typed or clicked until now is dropped, not taken by the box.
    trabalho.ready();
    if (importados < 0) return;
    if (importados > 0)
        ui::MsgBox(QStringLiteral("Importação Concluída"), ui::vbInformation, kTitulo);
    else
        ui::MsgBox(QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava."),
                   ui::vbExclamation, kTitulo);
    cmdImprt->setEnabled(false);
    cmdProcr->setEnabled(false);
}

int frmImportacao::Executar_Importacao(ui::BusyWork& trabalho) {
    std::shared_ptr<dao::Database> banco;
    try {
        banco = Abrir_Banco_Trabalho();
    } catch (...) {
        trabalho.finish(); // no key typed during the run answers the box
        Tratar_Erro(ErrorInfo::current());
        return -1;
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

    // The refused files, by their place in the folder's list, told once the run has ended and in
    // that order: no box waits while the run holds the database (another program saving into it
    // would wait, then give up).
    QMap<qsizetype, QString> recusados;
    const auto dizerRecusados = [&recusados, &trabalho] {
        trabalho.finish(); // no key typed during the run answers a box
        for (const QString& mensagem : std::exchange(recusados, {}))
            ui::MsgBox(mensagem, ui::vbCritical, kTitulo);
    };

    // One file at a time: read, checked, and its rows inserted before the next is read, so that
    // the run holds one file's rows at most. The database is cleared as the first accepted file
    // is reached: a run that accepts no file changes nothing.
    transfer::Definicoes defs;
    try {
        defs = transfer::definicoesImportacao(*banco);
    } catch (...) {
        const ErrorInfo erro = ErrorInfo::current();
        ui::setMousePointer(ui::vbDefault);
        trabalho.finish();
        Tratar_Erro(erro);
        return -1;
    }
    std::optional<transfer::Execucao> execucao;
    // The progress window from the first file on: its bar moves through each file as it is read
    // (the first half of the file's steps) and inserted (the second half).
    setEnabled(false);
    const QPointer<frmImportacaoBar> barra = ui::Forms::get<frmImportacaoBar>(QStringLiteral("frmImportacaoBar"));
    barra->Preparar(int(arquivos.size()));
    barra->Show();
    const auto avancar = [&barra, &trabalho](qsizetype arquivo, double fracao) {
        if (barra) barra->Avancar(int(arquivo), fracao);
        trabalho.pulse();
    };
    avancar(0, 0);
    QStringList importados; // the CNPJ of each file imported
    // Ends the run before its end: the run undone whole, the refusals told, then `dizer`.
    const auto interromper = [&](const std::function<void()>& dizer) {
        if (execucao) execucao->abandonar();
        trabalho.finish();
        ui::setMousePointer(ui::vbDefault);
        dizerRecusados();
        dizer();
    };
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const QString& nome = arquivos[i];
        std::optional<transfer::ArquivoLido> lido;
        try {
            QByteArray bytes;
            try {
                // Only an ordinary file of a transfer file's size is read, never waited on: anything
                // else at the name (a socket, a device, a file gone or far too large) is named and
                // passed over.
                bytes = sys::readWholeFile(QDir(pasta).filePath(nome), transfer::kLimiteArquivo);
            } catch (const sys::FileError& e) {
                const QString mensagem = Mensagem_Unidade(e);
                if (mensagem.isEmpty()) throw;
                if (falhaDaUnidade(e, pasta)) throw FalhaUnidade{mensagem};
                recusados.insert(i, mensagem);
            }
            if (!recusados.contains(i)) {
                transfer::ArquivoLido a =
                    transfer::lerArquivo(bytes, defs, [&](double f) { avancar(i, f / 2); });
                if (a.veredito == transfer::ArquivoLido::Aceito)
                    lido.emplace(std::move(a));
                else
                    recusados.insert(i, mensagemLeitura(nome, a));
            }
        } catch (const FalhaUnidade& f) {
            // The drive, not the file: nothing of the run is kept.
            interromper([&f] { ui::MsgBox(f.mensagem, ui::vbCritical, kTitulo); });
            return -1;
        } catch (...) {
            const ErrorInfo erro = ErrorInfo::current();
            interromper([&erro] { Tratar_Erro(erro); });
            return -1;
        }
        if (!lido) {
            avancar(i + 1, 0);
            continue;
        }
        avancar(i, 0.5);

        if (!execucao) {
            // The clearing and every file in one transaction: a run that imports no file leaves
            // the database as it was.
            try {
                execucao.emplace(*banco, defs);
            } catch (...) {
                const ErrorInfo erro = ErrorInfo::current();
                execucao.reset();
                interromper([&erro] { Tratar_Erro(erro); });
                return -1;
            }
            try {
                execucao->limpar();
            } catch (...) {
                const ErrorInfo erro = ErrorInfo::current();
                execucao.reset();
                interromper([&erro] { mensagemFalhaBanco(erro); });
                return 0;
            }
        }
        // Once the database has ended the run, the files left are still read and checked, for
        // their refusals, but none is imported.
        if (!execucao->viva()) continue;
        try {
            const auto inserido = [&](double f) { avancar(i, 0.5 + f / 2); };
            execucao->importar(*lido, [&](const transfer::ArquivoLido& a, transfer::Insercao& ins) {
                if (barra)
                    barra->Importar(a, ins, inserido);
                else
                    ins.inserir(a, inserido);
            });
            importados << lido->ccgc;
        } catch (const transfer::Recusado& r) {
            // Undone alone, told as a file refused when read.
            recusados.insert(i, mensagemLeitura(nome, r.lido));
        } catch (...) {
            // This file alone is undone and the others go on, unless the database ended the
            // whole run: then nothing of it is kept and the run stops here.
            const ErrorInfo erro = ErrorInfo::current();
            if (bancoSumido(erro)) {
                interromper(avisarBancoSumido);
                return -1;
            }
            if (dao::isWriteRefused(erro.number)) {
                // The disk, not the file: the run ends here with nothing of it kept, the
                // database file put back as it was before the user is told.
                interromper([&erro] { mensagemFalhaBanco(erro); });
                return 0;
            }
            recusados.insert(i, mensagemInsercao(nome, erro));
        }
        avancar(i + 1, 0);
    }
    trabalho.finish();
    if (!execucao) { // nothing to import: the database stays as it was
        ui::setMousePointer(ui::vbDefault);
        dizerRecusados();
        return 0;
    }
    try {
        const bool concluida = execucao->concluir();
        ui::setMousePointer(ui::vbDefault);
        dizerRecusados();
        if (!concluida) return 0;
    } catch (const BancoTrocado& troca) {
        ui::setMousePointer(ui::vbDefault);
        dizerRecusados();
        avisarBancoTrocado(troca);
        return -1;
    } catch (...) {
        const ErrorInfo erro = ErrorInfo::current();
        ui::setMousePointer(ui::vbDefault);
        dizerRecusados();
        if (bancoSumido(erro)) {
            avisarBancoSumido();
            return -1;
        }
        mensagemFalhaBanco(erro);
        return 0;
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
    return int(importados.size());
}
