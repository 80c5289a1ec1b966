// mkdb <schemaDir> <outFile>: builds a new database file from schema.sql and reference/*.csv.
#include "platform/schema_builder.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: mkdb <pasta do schema> <arquivo do banco de dados>\n");
        return 1;
    }
    QString error;
    if (!schema::buildDatabase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "mkdb: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
