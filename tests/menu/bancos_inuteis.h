#pragma once
// Database files the program cannot use as they stand: missing, empty, with a damaged header or
// page, or the SQLite file of another program; the message that names each at start; and a
// reader of a file's bytes, to see it unchanged.
#include "platform/dao.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace menutest {

struct BancoInutil {
    const char* nome;
    void (*preparar)(const QString& arquivo);
    bool ausente; // named as missing (else as damaged, or not the program's)
};

inline void escrever(const QString& arquivo, qint64 posicao, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(posicao);
    f.write(bytes);
}

// The first bytes of the page that holds the activities.
inline void danificarPagina(const QString& arquivo) {
    qint64 pagina = 0, tamanho = 0;
    {
        auto banco = dao::Database::Open(arquivo);
        pagina = banco->OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'CNAE'"))
                     .Fields(0)
                     .toLongLong();
        tamanho = banco->OpenRecordset(QStringLiteral("PRAGMA page_size")).Fields(0).toLongLong();
        banco->Close();
    }
    escrever(arquivo, (pagina - 1) * tamanho, QByteArray(64, '\xff'));
}

inline const BancoInutil kBancosInuteis[] = {
    {"ausente", [](const QString& a) { QFile::remove(a); }, true},
    {"vazio", [](const QString& a) { QFile::resize(a, 0); }, false},
    {"cabeçalho danificado", [](const QString& a) { escrever(a, 0, QByteArray(16, 'x')); }, false},
    {"página danificada", danificarPagina, false},
    {"de outro programa",
     [](const QString& a) {
         QFile::remove(a);
         auto outro = dao::Database::Create(a);
         outro->Execute(QStringLiteral("CREATE TABLE NOTAS (TEXTO VARCHAR(50))"));
         outro->Close();
     },
     false},
};

// What the start says of the file VTQ.MDB of the folder, and every entry that reads memorials
// says again.
inline QString mensagem(const BancoInutil& caso, const QString& pasta) {
    const QString texto =
        caso.ausente
            ? QStringLiteral("O arquivo VTQ.MDB, o banco de dados deste programa, não foi encontrado na pasta %1. "
                             "Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia de segurança, "
                             "por exemplo).")
            : QStringLiteral("O arquivo VTQ.MDB da pasta %1 está danificado ou não é o banco de dados deste "
                             "programa. Nada será gravado nele. Coloque nessa pasta uma cópia do VTQ.MDB em bom "
                             "estado (de uma cópia de segurança, por exemplo).");
    return texto.arg(QDir::toNativeSeparators(pasta));
}

inline QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

} // namespace menutest
