#pragma once
// Database files the program cannot use as they stand: missing, with a damaged header, empty,
// or the SQLite file of another program; and a reader of a file's bytes, to see it unchanged.
#include "platform/dao.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace menutest {

struct BancoInutil {
    const char* nome;
    void (*preparar)(const QString& arquivo);
    bool abre; // it opens (for reading only), after the start-up notice
};

inline void escrever(const QString& arquivo, qint64 posicao, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(posicao);
    f.write(bytes);
}

inline const BancoInutil kBancosInuteis[] = {
    {"ausente", [](const QString& a) { QFile::remove(a); }, false},
    {"cabeçalho danificado", [](const QString& a) { escrever(a, 0, QByteArray(16, 'x')); }, false},
    {"vazio", [](const QString& a) { QFile::resize(a, 0); }, true},
    {"de outro programa",
     [](const QString& a) {
         QFile::remove(a);
         auto outro = dao::Database::Create(a);
         outro->Execute(QStringLiteral("CREATE TABLE NOTAS (TEXTO VARCHAR(50))"));
         outro->Close();
     },
     true},
};

inline QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

} // namespace menutest
