#pragma once
// What the transfer tests share: memorials built row by row, transfer files written into a
// folder, and the import's pieces run on a database of their own.
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/system.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"
#include "transfer/importacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace transfertest {

using vtq::Value;

// A valid CNPJ and one with wrong check digits.
inline constexpr double kCnpj = 11222333000181.0;
inline constexpr double kCnpjErrado = 11222333000182.0;

// Fills, in the rows of a memorial built row by row, what the windows never leave empty where the
// rows leave it Null: a description, a unit, a quantity, the delivery's answers.
inline void comoAsJanelas(testsupport::Memoriais& db, int n, int s) {
    const char* const comandos[] = {
        "UPDATE EMPRS SET DATIVD=COALESCE(DATIVD,'Atividade'), SMICROEMPRS=COALESCE(SMICROEMPRS,'N')",
        "UPDATE EMPRSINVNT SET CCLASFKESTRO=COALESCE(CCLASFKESTRO,0)",
        "UPDATE MATRIPRIMAPRODT SET QMATRIPRIMA=COALESCE(QMATRIPRIMA,10), CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,2103)",
        "UPDATE MAQNAEQUPM SET QFONTE=COALESCE(QFONTE,1), CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,3406), "
        "CUNIDDMEDDA1=COALESCE(CUNIDDMEDDA1,3406), DLOCALRESMD=COALESCE(DLOCALRESMD,'Produção')",
        "UPDATE COMBS SET QCOMBS=COALESCE(QCOMBS,100), CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,1202)",
        "UPDATE COMBSESTCG SET CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,1202)",
        "UPDATE AR SET QFONTE=COALESCE(QFONTE,1), QHORADIA=COALESCE(QHORADIA,8), QDIAANO=COALESCE(QDIAANO,250), "
        "CMATRIPRIMA=COALESCE(CMATRIPRIMA,11010001), QMATRIPRIMA=COALESCE(QMATRIPRIMA,10), "
        "CUNIDDMEDDA1=COALESCE(CUNIDDMEDDA1,2103)",
        "UPDATE ARECP SET QECP=COALESCE(QECP,1)",
        "UPDATE AGUABALNCCOMPM SET DHIDRCCOMPM=COALESCE(DHIDRCCOMPM,'RIO')",
        "UPDATE AGUA SET QVAZAO=COALESCE(QVAZAO,0), NPERDCLANCMDIA=COALESCE(NPERDCLANCMDIA,0), "
        "QDESCT=COALESCE(QDESCT,0), QDESCTHORA=COALESCE(QDESCTHORA,0), NDISPSFINAL=COALESCE(NDISPSFINAL,81), "
        "QQ710=COALESCE(QQ710,0), QEXPNTQ710=COALESCE(QEXPNTQ710,0), QVAZAORECRC=COALESCE(QVAZAORECRC,0), "
        "QVAZAOLANCM=COALESCE(QVAZAOLANCM,0)",
        "UPDATE AGUAPOLNT SET QCONCNBRUTA=COALESCE(QCONCNBRUTA,0), ISINALCONCNBRUTA=COALESCE(ISINALCONCNBRUTA,'+'), "
        "QEXPNTCONCNBRUTA=COALESCE(QEXPNTCONCNBRUTA,0), QCONCNFINAL=COALESCE(QCONCNFINAL,0), "
        "ISINALCONCNFINAL=COALESCE(ISINALCONCNFINAL,'+'), QEXPNTCONCNFINAL=COALESCE(QEXPNTCONCNFINAL,0), "
        "ISINALCARGABRUTA='+', QEXPNTCARGABRUTA=0, ISINALCARGAFINAL='+', QEXPNTCARGAFINAL=0",
        "UPDATE RESDU SET QRESDU=COALESCE(QRESDU,1), ICLASSRESDU=COALESCE(ICLASSRESDU,2), "
        "CESTDOFISCO=COALESCE(CESTDOFISCO,'S'), CUNIDDMEDDA=2103, KRESDUORIGN=COALESCE(KRESDUORIGN,'Produção')",
        "UPDATE RESDUDESTN SET DLOCAL=COALESCE(DLOCAL,'Aterro'), QRESDU=COALESCE(QRESDU,1), CUNIDDMEDDA=2103",
        "UPDATE ENTRG SET DNOME=COALESCE(DNOME,'Ana'), DCARGO=COALESCE(DCARGO,'Diretora'), NRG=COALESCE(NRG,1234567), "
        "NDDD=COALESCE(NDDD,11), NTELFN=COALESCE(NTELFN,24681357), IANEXO=COALESCE(IANEXO,0), "
        "NQUANT=COALESCE(NQUANT,0)",
        "UPDATE SUGESTOES SET COD=COALESCE(COD,0)",
    };
    for (const char* c : comandos)
        db.exec(QString::fromUtf8(c) + QStringLiteral(" WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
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
    db.exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO) VALUES (?,?,?,?)",
            {n, s, razao, QStringLiteral("Ótimo")});
    comoAsJanelas(db, n, s);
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

} // namespace transfertest
