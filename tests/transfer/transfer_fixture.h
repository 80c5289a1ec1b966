#pragma once
// What the transfer tests share: memorials built row by row, transfer files written into a
// folder, and the import's pieces run on a database of their own.
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/dao.h"
#include "platform/filelists.h"
#include "platform/system.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"
#include "transfer/importacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace transfertest {

using vtq::Value;

// A valid CNPJ and one with wrong check digits.
inline constexpr double kCnpj = 11222333000181.0;
inline constexpr double kCnpjErrado = 11222333000182.0;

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
    db.exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO) VALUES (?,?,?,?)",
            {n, s, razao, QStringLiteral("Ótimo")});
    db.comoAsJanelas(n, s);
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
    // Clears it and imports the file as the import does.
    void importar(const QByteArray& bytes) {
        const transfer::Definicoes defs = transfer::definicoesImportacao(*db);
        const transfer::ArquivoLido a = transfer::lerArquivo(bytes, defs);
        ASSERT_EQ(a.veredito, transfer::ArquivoLido::Aceito);
        transfer::Limpar_Base(*db);
        transfer::Insercao ins(*db, defs);
        ins.inserir(a);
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

} // namespace transfertest
