#pragma once
// Builds the program's database file from schema/ (schema.sql and one CSV per reference table),
// and gives plain access to a built file for checks.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace schema {

// Creates outFile, runs schemaDir/schema.sql and loads every schemaDir/reference/<TABLE>.csv
// into <TABLE>, all rows in one transaction, each value bound with the type the column declares
// (an empty field is Null). outFile must not exist yet. On any failure nothing is left behind
// and *error names the file, the line and the cause.
bool buildDatabase(const QString& schemaDir, const QString& outFile, QString* error);

// One record of a CSV text: its fields and the line on which it starts.
struct CsvRecord {
    int line = 0;
    QStringList fields; // an unquoted empty field is a null QString; "" is an empty one
};

// Reads RFC 4180 CSV (comma separator, double-quote quoting, CRLF or LF line ends, an optional
// UTF-8 byte-order mark). Fails on text that is not UTF-8, an unterminated quoted field or
// characters after a closing quote.
bool parseCsv(const QByteArray& data, QList<CsvRecord>* records, QString* error);

// A connection to a database file for checks and tests; foreign keys are enforced on it.
class Inspector {
  public:
    struct ForeignKey {
        QString parent;
        QStringList from; // columns of the table
        QStringList to;   // columns of the parent
        QString onDelete;
    };

    explicit Inspector(const QString& file);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    QString lastError() const { return error_; }

    QStringList tables() const;                                         // in creation order
    QList<QPair<QString, QString>> columns(const QString& table) const; // name, declared type
    QStringList primaryKey(const QString& table) const;
    QList<ForeignKey> foreignKeys(const QString& table) const;
    QString createStatement(const QString& table) const;

    // Runs one statement with bound values; false with lastError() when it fails.
    bool exec(const QString& sql, const QVariantList& params = {});
    // The rows of a query; empty with lastError() when it fails.
    QList<QVariantList> query(const QString& sql, const QVariantList& params = {}) const;

  private:
    sqlite3* db_ = nullptr;
    mutable QString error_;
};

// The declared columns of a table of a database file, in stored order.
QList<QPair<QString, QString>> columns(const QString& dbFile, const QString& table);

} // namespace schema
