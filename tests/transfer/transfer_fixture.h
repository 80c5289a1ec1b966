#pragma once
// What the transfer tests share: memorials built row by row, transfer files written into a
// folder, the import's pieces run on a database of their own, and an imported memorial walked
// through its windows and printed.
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "printout/frmImpVtq.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/program_folder.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"
#include "transfer/importacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace transfertest {

using vtq::Value;

// A valid CNPJ and one with wrong check digits.
inline constexpr double kCnpj = 11222333000181.0;
inline constexpr double kCnpjErrado = 11222333000182.0;

// What the windows write of memorial (n, s) that memorials built by rows lack (Memoriais::comoNaImportacao).
inline void comoAsJanelasNaImportacao(testsupport::Memoriais& db, int n, int s) {
    db.comoNaImportacao(n, s);
}

// The fixture memorial: every declared type, a memo of two lines, a Null last field, a date with
// a time, times of day, a fraction, a name with "/" and accents, and no fuels (an empty section);
// its values are all such as the windows write.
inline void memorialCompleto(testsupport::Memoriais& db, int n = 123, int s = 45,
                             const QString& razao = QStringLiteral("ALFA S/A Indústria Ção"),
                             double cnpj = kCnpj) {
    db.memorial(n, s, razao, 1, 0, {2, 4});
    db.exec("UPDATE EMPRS SET CCGC=?, QUTMN=?, ACADST=?, DLOGRD=?, SMICROEMPRS='N', NRCQA=NULL "
            "WHERE NMUNCP=? AND NSEQNC=?",
            {cnpj, 7395000, QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)),
             QStringLiteral("  Rua das Flores  "), n, s});
    db.exec("UPDATE EMPRSINVNT SET HINICIPRODT=?, HTERMNPRODT=?, VCUSTO=?, SINVNTAR=1, SINVNTAGUA=0, "
            "QFUNCNADMNS=7 WHERE NMUNCP=? AND NSEQNC=?",
            {QTime(7, 30), QTime(17, 45, 10), Value::currency(1500.25), n, s});
    db.basicos(n, s);
    db.exec("UPDATE RESDU SET KRESDUORIGN=?, QRESDU=? WHERE NMUNCP=? AND NSEQNC=?",
            {QStringLiteral("primeira\r\nsegunda"), 0.125, n, s});
    db.exec("UPDATE RESDUDESTN SET QRESDU=? WHERE NMUNCP=? AND NSEQNC=?", {0.125, n, s});
    db.exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO) VALUES (?,?,?,?)",
            {n, s, razao, QStringLiteral("Ótimo")});
    db.comoAsJanelas(n, s);
    comoAsJanelasNaImportacao(db, n, s);
}

// Writes bytes into a file of the folder.
inline void gravar(const QString& pasta, const QString& nome, const QByteArray& bytes) {
    QFile f(QDir(pasta).filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every row of every table of the database, each value with its storage class.
inline QMap<QString, QStringList> conteudo(dao::Database& banco) {
    QMap<QString, QStringList> c;
    for (const dao::TableDef& t : banco.TableDefs()) {
        QStringList valores;
        for (const dao::FieldDef& f : t.fields)
            valores << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(f.name);
        dao::Recordset rs =
            banco.OpenRecordset(QStringLiteral("SELECT ") + valores.join(QStringLiteral(" || '|' || ")) +
                                QStringLiteral(" FROM \"%1\"").arg(t.name));
        QStringList& linhas = c[t.name];
        for (; !rs.EOF_(); rs.MoveNext())
            linhas << rs.Fields(0).toString();
    }
    return c;
}

// A fresh copy of the template database outside the program's folder.
class Banco {
  public:
    Banco() {
        QFile::copy(testsupport::templateDatabase(), dir_.filePath(QStringLiteral("VTQ.MDB")));
        QFile::setPermissions(dir_.filePath(QStringLiteral("VTQ.MDB")), QFile::ReadOwner | QFile::WriteOwner);
        db = dao::Database::Open(dir_.filePath(QStringLiteral("VTQ.MDB")));
    }
    ~Banco() { db->Close(); }
    // The question dictionary of `origem`, whose answers give a memorial's road: a file read here
    // takes the sections it took there.
    void mesmasPerguntas(dao::Database& origem) {
        db->Execute(QStringLiteral("DELETE FROM DICNRQUEST"), {}, dao::dbFailOnError);
        origem.ForEachRow(QStringLiteral("SELECT NQUEST, DQUEST, SCO, SAR, SAG FROM DICNRQUEST"), {},
                          [&](const dao::RowReader& r) {
                              db->Execute(QStringLiteral("INSERT INTO DICNRQUEST (NQUEST, DQUEST, SCO, SAR, SAG) "
                                                         "VALUES (?,?,?,?,?)"),
                                          {r.Field(0), r.Field(1), r.Field(2), r.Field(3), r.Field(4)},
                                          dao::dbFailOnError);
                          });
    }
    // Clears it and imports the file as the import does.
    void importar(const QByteArray& bytes) {
        const transfer::Definicoes defs = transfer::definicoesImportacao(*db);
        const transfer::ArquivoLido a = transfer::lerArquivo(bytes, defs);
        ASSERT_EQ(a.veredito, transfer::ArquivoLido::Aceito);
        // In one transaction, as the import runs.
        dao::Transaction transacao(db.get());
        transfer::Limpar_Base(*db);
        transfer::Insercao ins(*db, defs);
        ins.inserir(a);
        transacao.commit();
    }
    QTemporaryDir dir_;
    std::shared_ptr<dao::Database> db;
};

// Opens the import dialog from the main menu and hands it the folder through its chooser.
inline frmImportacao* abrirComPasta(F1_TelaPrincipal& menu, const QString& pasta) {
    menu.lblImprt_Click();
    auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
    QTimer::singleShot(0, [pasta] {
        auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
        dir->Dir1->setPath(pasta);
        dir->cmdProcr_Click();
    });
    dialogo->cmdProcr_Click();
    return dialogo;
}

// The memorial opened from the chooser's "&Continuar" and walked to the delivery window and back
// to the chooser, then from "&Alterar" through the request, the questionnaire and the
// registration window to the raw materials: every window the memorial opens in, each left by the
// button that goes on. The windows reached, in order. The frame is closed afterwards.
inline QStringList percorrer(F1_TelaPrincipal& menu) {
    static const QHash<QString, QString> seguir = {
        {QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("cmdContinuar")},
        {QStringLiteral("frmMaqnsEqptosConsl"), QStringLiteral("cmdContinuar")},
        {QStringLiteral("frmResduConsl"), QStringLiteral("cmdContinuar")},
        {QStringLiteral("frmCombustivelConsl"), QStringLiteral("cmdContinuar")},
        {QStringLiteral("frmFontesPolucArConsl"), QStringLiteral("cmdContinuar")},
        {QStringLiteral("frmBalancHidrc"), QStringLiteral("cmdContn")},
        {QStringLiteral("frminvntaguar"), QStringLiteral("cmdContn")},
        {QStringLiteral("frmEntrg"), QStringLiteral("cmdContinuar")},
        {QStringLiteral("frmObjtv"), QStringLiteral("cmdfechr")},
        {QStringLiteral("frmQuest"), QStringLiteral("cmdfechr")},
        {QStringLiteral("frmVTQCadast"), QStringLiteral("cmdfechar")},
    };
    const auto ativar = [] {
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        QCoreApplication::processEvents();
    };
    QStringList janelas;
    const auto pressionar = [&](const QString& botao) {
        ui::Form* f = ui::Forms::activeChild();
        auto* b = f ? f->control<ui::CommandButton>(botao) : nullptr;
        if (!b) return false;
        b->click();
        testsupport::processEvents();
        ativar();
        testsupport::processEvents();
        f = ui::Forms::activeChild();
        janelas << (f ? f->formName() : QString());
        return f != nullptr;
    };
    // From the chooser by its button, on by each window's own until `ate` is reached.
    const auto caminho = [&](const QString& botao, const QString& ate) {
        if (!pressionar(botao)) return;
        for (int passos = 0; passos < 20 && janelas.last() != ate; ++passos)
            if (!seguir.contains(janelas.last()) || !pressionar(seguir[janelas.last()])) return;
    };
    menu.Label3_Click();
    testsupport::processEvents();
    ativar();
    if (ui::Forms::activeChild() && ui::Forms::activeChild()->formName() == QLatin1String("frmVTQ")) {
        caminho(QStringLiteral("cmdContinuar"), QStringLiteral("frmVTQ"));
        if (janelas.last() == QLatin1String("frmVTQ"))
            caminho(QStringLiteral("cmdAlterar"), QStringLiteral("frmMateriaPrimaConsl"));
    }
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    testsupport::processEvents();
    return janelas;
}

// The memorial of row `linha` of the main menu's print list printed whole to the PDF file `pdf`
// (sys::setPdfOutput): the pages built, or -1 when the PDF does not hold one sheet per page.
inline int imprimir(F1_TelaPrincipal& menu, const QString& pdf, int linha = 1) {
    QFile::remove(pdf);
    menu.lblImpressao_Click();
    menu.fgrVTQ->setRow(linha);
    menu.Command2_Click();
    QApplication::processEvents();
    auto* w = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
    if (!w) return -1;
    w->chtodos->setValue(ui::vbChecked);
    w->Command3_Click();
    testsupport::untilUnloaded(QStringLiteral("frmImpVtqGere"), 60000);
    const int paginas = w->ord->ListCount();
    w->cmdfechr_Click();
    menu.Command4_Click();
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Pages:")))
            return l.mid(6).trimmed().toInt() == paginas ? paginas : -1;
    return -1;
}

// The printout's templates, copied into the program's folder as the program ships them.
inline void copiarModelos(const QString& pasta) {
    const QDir modelos(testsupport::sourceDir() + QStringLiteral("/printout/templates"));
    for (const QString& n : modelos.entryList(QDir::Files))
        QFile::copy(modelos.filePath(n), QDir(pasta).filePath(n));
}

} // namespace transfertest
