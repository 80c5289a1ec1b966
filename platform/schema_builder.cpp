/*
 * Builds a SQLite database file from schema.sql and the CSV files in reference/, and offers a
 * small connection class for looking into a finished file. Building goes from buildDatabase to
 * buildInto, which runs the script, reads the resulting tables back from SQLite and passes their
 * columns to loadCsv; that parses each file with parseCsv and binds its fields by declared type.
 * The rows go in under one transaction, and foreign keys are checked after the commit, so a late
 * failure is undone by deleting the file rather than by a rollback. The helpers return false and
 * fill *error at the point of failure, while SQLite still holds the message.
 */
#include "platform/schema_builder.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTime>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace schema {
namespace {

// SQLite keeps only the latest message of a connection, so this must be called right after the
// failing call, before another call on db replaces it.
QString sqliteMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Finalises its statement on every exit path.
struct Statement {
    // Null until a prepare succeeds, and also for text without a statement; sqlite3_finalize
    // accepts null and does nothing. Copying is deleted because two owners would finalise the same
    // handle twice.
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Table and column names cannot be bound as parameters, so they are written into the SQL as quoted
// identifiers with inner quotes doubled: a"b becomes "a""b". This also lets a name be an SQL
// keyword or hold spaces.
QString quoted(const QString& identifier) {
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Binds by the variant's own type; index counts from 1, as SQLite's parameters do. A type without
// a case of its own, such as QDateTime, is stored as its toString() text.
bool bindVariant(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(stmt, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble()) == SQLITE_OK;
    case QMetaType::QDate: {
        const QByteArray s = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The local array is gone
        // before the statement is stepped, so SQLITE_STATIC would leave it reading freed memory.
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QTime: {
        const QByteArray s = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

// Follows the type of the stored value, not the column's declared type, since SQLite lets them
// differ from row to row. Integers come back as qint64 whatever their declared width, and NULL as
// an invalid QVariant, whose toString() is empty.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

// Rows of one statement on db; false with *error when it fails.
bool runQuery(sqlite3* db, const QString& sql, const QVariantList& params, QList<QVariantList>* rows,
              QString* error) {
    // Only the first statement in sql runs, because the prepare call discards the tail. *error is
    // written on failure alone, so after a success it still holds whatever was there before, and
    // rows already appended stay in *rows when a later step fails.
    Statement st;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st.stmt, nullptr) != SQLITE_OK) {
        *error = sqliteMessage(db);
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1 and the list from 0. A value with no placeholder left
        // for it makes the bind fail; a placeholder without a value stays NULL.
        if (!bindVariant(st.stmt, i + 1, params.at(i))) {
            *error = sqliteMessage(db);
            return false;
        }
    }
    for (;;) {
        const int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) {
            *error = sqliteMessage(db);
            return false;
        }
        // A null rows means that the caller wants only the effect, as for BEGIN or COMMIT; the
        // statement is still stepped to its end.
        if (rows) {
            QVariantList row;
            const int n = sqlite3_column_count(st.stmt);
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(columnValue(st.stmt, i));
            rows->append(row);
        }
    }
}

// ---- reading the schema script --------------------------------------------------------------

// Runs every statement of the script; a failure names the line where its statement starts.
bool runScript(sqlite3* db, const QByteArray& script, const QString& fileName, QString* error) {
    const char* begin = script.constData();
    const auto fail = [&](const char* statement) {
        while (*statement == ' ' || *statement == '\n' || *statement == '\r' || *statement == '\t')
            ++statement;
        const int line = int(QByteArray(begin, int(statement - begin)).count('\n')) + 1;
        *error = QStringLiteral("%1, linha %2: %3").arg(fileName).arg(line).arg(sqliteMessage(db));
        return false;
    };
    const char* tail = begin;
    while (*tail) {
        const char* start = tail;
        Statement st;
        // Prepare compiles one statement and moves tail past it, which is how the loop advances.
        // Statements must be prepared one at a time, since a later one may need a table that an
        // earlier one creates.
        if (sqlite3_prepare_v2(db, start, -1, &st.stmt, &tail) != SQLITE_OK) return fail(start);
        if (!st.stmt) continue; // only blanks or comments were left
        const int rc = sqlite3_step(st.stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) return fail(start);
    }
    return true;
}

// ---- loading the reference rows -------------------------------------------------------------

enum class Kind { Integer, Boolean, Real, DateTime, Text };

// min and max bound the accepted values of Kind::Integer, both ends included; bindField does not
// read them for the other kinds.
struct ColumnType {
    Kind kind = Kind::Text;
    qint64 min = 0;
    qint64 max = 0;
};

// Maps a declared type to the check its CSV fields get, ignoring letter case. Names must match
// whole except VARCHAR, matched by its start so that VARCHAR(50) counts; the length in brackets is
// not checked. An unknown name leaves *t alone and returns false, so a new type in the schema
// needs a branch here before a CSV can fill such a column.
bool columnType(const QString& declared, ColumnType* t) {
    const QString d = declared.trimmed().toUpper();
    if (d == QLatin1String("INT32")) {
        *t = {Kind::Integer, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    } else if (d == QLatin1String("INT16")) {
        *t = {Kind::Integer, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    } else if (d == QLatin1String("BYTE")) {
        *t = {Kind::Integer, 0, 255};
    } else if (d == QLatin1String("BOOLEAN")) {
        *t = {Kind::Boolean, 0, 1};
    } else if (d == QLatin1String("DOUBLE") || d == QLatin1String("FLOAT") ||
               d == QLatin1String("CURRENCY")) {
        *t = {Kind::Real, 0, 0};
    } else if (d == QLatin1String("DATETIME")) {
        *t = {Kind::DateTime, 0, 0};
    } else if (d == QLatin1String("TEXT") || d.startsWith(QLatin1String("VARCHAR"))) {
        *t = {Kind::Text, 0, 0};
    } else {
        return false;
    }
    return true;
}

bool isIsoDateOrTime(const QString& s) {
    // Parsing with a format needs the whole text to fit and the date to exist: 2024-02-29 passes,
    // while 2023-02-29 and "2024-02-29 " with a trailing blank do not.
    return QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid() ||
           QTime::fromString(s, QStringLiteral("HH:mm:ss")).isValid() ||
           QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// Binds one CSV field as the column declares it; *problem says why it cannot.
bool bindField(sqlite3_stmt* stmt, int index, const QString& field, const ColumnType& type,
               QString* problem) {
    // Null and empty differ here. In 1,,"" the second field is null and becomes NULL in any
    // column, while the third is empty text: it fits a text column but is refused as a number,
    // boolean or date.
    if (field.isNull()) return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (type.kind) {
    case Kind::Integer: {
        bool ok = false;
        const qint64 v = field.trimmed().toLongLong(&ok);
        if (!ok) {
            *problem = QStringLiteral("\"%1\" não é um número inteiro").arg(field);
            return false;
        }
        // SQLite would store a larger number without complaint, so the declared range is enforced
        // here: 256 in a BYTE column is refused, 255 is accepted.
        if (v < type.min || v > type.max) {
            *problem = QStringLiteral("%1 está fora da faixa de %2 a %3").arg(v).arg(type.min).arg(type.max);
            return false;
        }
        return sqlite3_bind_int64(stmt, index, v) == SQLITE_OK;
    }
    case Kind::Boolean: {
        const QString f = field.trimmed().toLower();
        int v = -1;
        // Both 1 and -1 count as true and are stored as 1, so the column holds just 0 and 1.
        if (f == QLatin1String("1") || f == QLatin1String("-1") || f == QLatin1String("true"))
            v = 1;
        else if (f == QLatin1String("0") || f == QLatin1String("false"))
            v = 0;
        if (v < 0) {
            *problem = QStringLiteral("\"%1\" não é sim/não (1 ou 0)").arg(field);
            return false;
        }
        return sqlite3_bind_int(stmt, index, v) == SQLITE_OK;
    }
    case Kind::Real: {
        bool ok = false;
        const double v = field.trimmed().toDouble(&ok); // "." is the decimal point, whatever the locale
        if (!ok || !std::isfinite(v)) {
            *problem = QStringLiteral("\"%1\" não é um número").arg(field);
            return false;
        }
        return sqlite3_bind_double(stmt, index, v) == SQLITE_OK;
    }
    case Kind::DateTime:
        if (!isIsoDateOrTime(field)) {
            *problem = QStringLiteral("\"%1\" não é uma data aaaa-mm-dd nem uma hora hh:mm:ss").arg(field);
            return false;
        }
        // A checked date or time is stored as the text it was written in, so it shares the binding
        // of Text.
        [[fallthrough]];
    case Kind::Text: {
        const QByteArray s = field.toUtf8();
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
    return false;
}

// What loadCsv needs to know about a table; each pair is a column's name and its declared type.
struct TableColumns {
    QString table; // as the schema spells it
    QList<QPair<QString, QString>> columns;
};

bool loadCsv(sqlite3* db, const QString& path, const QString& shownName,
             const QHash<QString, TableColumns>& tables, QString* error) {
    // The file name chooses the table, with letter case ignored: reference/Country.csv fills
    // COUNTRY. The key must be upper-cased just as buildInto does when it fills the hash.
    const QString tableKey = QFileInfo(path).completeBaseName().toUpper();
    const auto tableIt = tables.constFind(tableKey);
    if (tableIt == tables.constEnd()) {
        *error = QStringLiteral("%1: a tabela %2 não existe no schema.sql")
                     .arg(shownName, QFileInfo(path).completeBaseName());
        return false;
    }
    const TableColumns& table = tableIt.value();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(shownName, file.errorString());
        return false;
    }
    QList<CsvRecord> records;
    QString csvError;
    if (!parseCsv(file.readAll(), &records, &csvError)) {
        *error = QStringLiteral("%1, %2").arg(shownName, csvError);
        return false;
    }
    // An empty file is an error, but one with only a header is accepted and adds no rows.
    if (records.isEmpty()) {
        *error = QStringLiteral("%1: falta a linha de cabeçalho com os nomes das colunas").arg(shownName);
        return false;
    }

    // Header: every name a column of the table, each once.
    QStringList names;
    // Runs parallel to names, in header order rather than table order: entry c describes field c
    // of each record and placeholder c + 1 of the INSERT.
    QList<ColumnType> types;
    QSet<QString> seen;
    for (const QString& raw : records.first().fields) {
        const QString name = raw.trimmed();
        int found = -1;
        for (int i = 0; i < table.columns.size(); ++i)
            if (table.columns.at(i).first.compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) {
            *error = QStringLiteral("%1, linha %2: a tabela %3 não tem a coluna \"%4\"")
                         .arg(shownName)
                         .arg(records.first().line)
                         .arg(table.table, name);
            return false;
        }
        // From here on the schema's spelling is used, so "id" and "ID" in one header count as the
        // same column twice.
        const QString column = table.columns.at(found).first;
        if (seen.contains(column.toUpper())) {
            *error = QStringLiteral("%1, linha %2: a coluna %3 aparece duas vezes no cabeçalho")
                         .arg(shownName)
                         .arg(records.first().line)
                         .arg(column);
            return false;
        }
        seen.insert(column.toUpper());
        ColumnType type;
        if (!columnType(table.columns.at(found).second, &type)) {
            *error = QStringLiteral("%1: o tipo \"%2\" da coluna %3.%4 não é um tipo conhecido")
                         .arg(shownName, table.columns.at(found).second, table.table, column);
            return false;
        }
        names.append(column);
        types.append(type);
    }

    QStringList quotedNames;
    QStringList marks;
    for (const QString& n : names) {
        quotedNames.append(quoted(n));
        marks.append(QStringLiteral("?"));
    }
    // A header of id,name for table T gives INSERT INTO "T" ("id", "name") VALUES (?, ?). Columns
    // missing from the header get their default. The three-argument arg() fills the markers in one
    // pass, so a % inside a name is not taken for a marker.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoted(table.table), quotedNames.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    Statement st;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st.stmt, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(shownName, sqliteMessage(db));
        return false;
    }

    // Record 0 is the header. Rows inserted before a failing one are taken back by the caller's
    // ROLLBACK, so this must run inside buildInto's transaction.
    for (int r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records.at(r);
        if (rec.fields.size() != names.size()) {
            *error = QStringLiteral("%1, linha %2: %3 campos, mas o cabeçalho tem %4")
                         .arg(shownName)
                         .arg(rec.line)
                         .arg(rec.fields.size())
                         .arg(names.size());
            return false;
        }
        // The one prepared statement serves each row. SQLite refuses to bind to a statement that
        // has been stepped until it is reset, and a reset alone keeps the old values.
        sqlite3_reset(st.stmt);
        sqlite3_clear_bindings(st.stmt);
        for (int c = 0; c < names.size(); ++c) {
            QString problem;
            if (!bindField(st.stmt, c + 1, rec.fields.at(c), types.at(c), &problem)) {
                // bindField leaves problem empty when SQLite itself refused the value, so the
                // reason is taken from the connection.
                if (problem.isEmpty()) problem = sqliteMessage(db);
                *error = QStringLiteral("%1, linha %2, coluna %3: %4")
                             .arg(shownName)
                             .arg(rec.line)
                             .arg(names.at(c), problem);
                return false;
            }
        }
        if (sqlite3_step(st.stmt) != SQLITE_DONE) {
            *error = QStringLiteral("%1, linha %2: %3").arg(shownName).arg(rec.line).arg(sqliteMessage(db));
            return false;
        }
    }
    return true;
}

bool buildInto(sqlite3* db, const QString& schemaDir, QString* error) {
    const QDir dir(schemaDir);
    QFile script(dir.filePath(QStringLiteral("schema.sql")));
    if (!script.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("schema.sql: %1 (%2)").arg(script.errorString(), script.fileName());
        return false;
    }
    if (!runScript(db, script.readAll(), QStringLiteral("schema.sql"), error)) return false;

    // Keyed by upper-case table name. It is read back from SQLite after the script has run, so the
    // CSV checks follow what was really created and schema.sql needs no parser of its own.
    QHash<QString, TableColumns> tables;
    QList<QVariantList> rows;
    if (!runQuery(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &rows,
                  error))
        return false;
    for (const QVariantList& row : rows) {
        TableColumns t;
        t.table = row.at(0).toString();
        QList<QVariantList> cols;
        if (!runQuery(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {t.table}, &cols,
                      error))
            return false;
        for (const QVariantList& c : cols)
            t.columns.append({c.at(0).toString(), c.at(1).toString()});
        tables.insert(t.table.toUpper(), t);
    }

    const QDir refDir(dir.filePath(QStringLiteral("reference")));
    QStringList csvFiles;
    // A missing reference folder gives an empty list, so the database is then built without
    // reference rows. Files load in name order, which can put child rows ahead of their parents.
    for (const QString& f : refDir.entryList(QDir::Files, QDir::Name))
        if (f.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) csvFiles.append(f);

    if (!runQuery(db, QStringLiteral("BEGIN"), {}, nullptr, error)) return false;
    for (const QString& f : csvFiles) {
        if (!loadCsv(db, refDir.filePath(f), QStringLiteral("reference/") + f, tables, error)) {
            // The rollback gets its own error string, so that its failure cannot overwrite
            // loadCsv's message about the file and line.
            QString ignored;
            runQuery(db, QStringLiteral("ROLLBACK"), {}, nullptr, &ignored);
            return false;
        }
    }
    if (!runQuery(db, QStringLiteral("COMMIT"), {}, nullptr, error)) return false;

    // Every foreign key must name a parent key that exists and is unique.
    QList<QVariantList> violations;
    if (!runQuery(db, QStringLiteral("PRAGMA foreign_key_check"), {}, &violations, error)) {
        *error = QStringLiteral("schema.sql: %1").arg(*error);
        return false;
    }
    // Each result holds the child table, the row's id, the parent table and the key's number;
    // columns 0 and 2 are the two tables, and only the first result is reported.
    if (!violations.isEmpty()) {
        *error = QStringLiteral("reference/%1.csv: linha sem a linha mestre em %2")
                     .arg(violations.first().at(0).toString(), violations.first().at(2).toString());
        return false;
    }
    return true;
}

} // namespace

bool parseCsv(const QByteArray& data, QList<CsvRecord>* records, QString* error) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    // decode() does its work when its result is converted to a QString, so the error flag means
    // something only after the line above.
    if (decoder.hasError()) {
        *error = QStringLiteral("o arquivo não está em UTF-8");
        return false;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    // Cleared once the encoding has passed; if a later record is malformed, the records read
    // before it remain in the list.
    records->clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        CsvRecord rec;
        rec.line = line;
        // Ends after the field that no comma follows. The record a,,"b ""c""" gives a, a null
        // field and b "c"; a comma at the end adds one more null field, so "1," has two.
        for (;;) { // one field per pass
            QString field;
            if (i < n && text.at(i) == QLatin1Char('"')) {
                // The opening line is kept because a missing closing quote is noticed only at the
                // end of the text, perhaps many lines later.
                const int openedAt = line;
                ++i;
                field = QLatin1String(""); // quoted: never null, even when empty
                for (;;) {
                    if (i >= n) {
                        *error = QStringLiteral("linha %1: aspas abertas e não fechadas").arg(openedAt);
                        return false;
                    }
                    const QChar c = text.at(i);
                    if (c == QLatin1Char('"')) {
                        // Two quotes in a row stand for one quote inside the field; a single one
                        // closes it.
                        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside quotes belong to the field but still count, so the line
                    // numbers of later records match the file.
                    if (c == QLatin1Char('\n')) ++line;
                    field += c;
                    ++i;
                }
                if (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\n') &&
                    text.at(i) != QLatin1Char('\r')) {
                    *error = QStringLiteral("linha %1: texto depois das aspas que fecham o campo").arg(line);
                    return false;
                }
            } else {
                // Blanks are kept as they are, and a quote that is not the field's first character
                // is ordinary text.
                const qsizetype start = i;
                while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\n') &&
                       text.at(i) != QLatin1Char('\r'))
                    ++i;
                if (i > start) field = text.mid(start, i - start); // else stays null
            }
            rec.fields.append(field);
            if (i < n && text.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            // End of the record: CRLF, LF, CR or the end of the text.
            if (i < n && text.at(i) == QLatin1Char('\r')) ++i;
            // CR followed by LF is taken as one line end, so the line count below rises by one for
            // the pair.
            if (i < n && text.at(i) == QLatin1Char('\n')) ++i;
            ++line;
            break;
        }
        // A line holding nothing at all is not a record (the end of the file, or a blank line).
        if (rec.fields.size() == 1 && rec.fields.first().isNull()) continue;
        records->append(rec);
    }
    return true;
}

bool buildDatabase(const QString& schemaDir, const QString& outFile, QString* error) {
    QString localError;
    // The helpers below write through error without checking it, so a caller's null pointer is
    // replaced by a local string.
    if (!error) error = &localError;
    // This must return before the cleanup at the end, which deletes outFile: past this point the
    // file is taken to be this run's own.
    if (QFileInfo::exists(outFile)) {
        *error = QStringLiteral("%1 já existe; o banco de dados não é sobrescrito").arg(outFile);
        return false;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(outFile.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok)
        *error =
            QStringLiteral("%1: %2").arg(outFile, db ? sqliteMessage(db) : QStringLiteral("sem memória"));
    else
        ok = buildInto(db, schemaDir, error);
    // SQLite usually hands back a handle even when opening fails, so it is closed in both cases; a
    // null one is ignored. Closing comes before the removal because Windows does not delete an
    // open file.
    sqlite3_close(db);
    if (!ok) {
        QFile::remove(outFile);
        // SQLite's rollback journal stands beside the database under this name and can outlast a
        // failed write. A stale one must not be left for a later database of the same name.
        QFile::remove(outFile + QStringLiteral("-journal"));
    }
    return ok;
}

// ---- Inspector ------------------------------------------------------------------------------

Inspector::Inspector(const QString& file) {
    // Opening without the create flag would fail for a missing file anyway; the check gives a
    // clearer message.
    if (!QFileInfo::exists(file)) {
        error_ = QStringLiteral("%1 não existe").arg(file);
        return;
    }
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is read before the close. Resetting db_ to null
        // is what isOpen() and the later calls go by.
        error_ = db_ ? sqliteMessage(db_) : QStringLiteral("sem memória");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // SQLite keeps this setting per connection, not in the file, so it has to be switched on at
    // each opening.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

Inspector::~Inspector() {
    sqlite3_close(db_);
}

// Rows the statement returns are thrown away. On a connection that never opened, error_ is left
// alone, so lastError() still tells why opening failed.
bool Inspector::exec(const QString& sql, const QVariantList& params) {
    if (!db_) return false;
    return runQuery(db_, sql, params, nullptr, &error_);
}

QList<QVariantList> Inspector::query(const QString& sql, const QVariantList& params) const {
    QList<QVariantList> rows;
    // Rows read before a failing step are dropped, so the caller gets the full result or nothing.
    // An empty list can also mean that no row matched. error_ is mutable because this method is
    // const.
    if (db_ && !runQuery(db_, sql, params, &rows, &error_)) rows.clear();
    return rows;
}

// In LIKE an underscore matches any character, so it is escaped: sqlite_sequence is left out,
// while a table named sqlites1 stays in.
QStringList Inspector::tables() const {
    QStringList names;
    for (const QVariantList& r :
         query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        names.append(r.at(0).toString());
    return names;
}

QList<QPair<QString, QString>> Inspector::columns(const QString& table) const {
    QList<QPair<QString, QString>> cols;
    for (const QVariantList& r :
         query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table}))
        cols.append({r.at(0).toString(), r.at(1).toString()});
    return cols;
}

// pk is 0 for a column outside the key and otherwise its position in it, from 1. PRIMARY KEY (b,
// a) therefore gives b, a even when a is declared first.
QStringList Inspector::primaryKey(const QString& table) const {
    QStringList key;
    for (const QVariantList& r :
         query(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table}))
        key.append(r.at(0).toString());
    return key;
}

// SQLite returns one row per column pair, and the rows of one key share an id. A key (a, b) to
// P(x, y) arrives as two rows and becomes one entry with from = a, b and to = x, y. Ordering by
// id, then seq, keeps the rows of a key together and the two lists aligned.
QList<Inspector::ForeignKey> Inspector::foreignKeys(const QString& table) const {
    QList<ForeignKey> keys;
    // Ids start at 0, so -1 makes the first row open a new entry.
    int current = -1;
    for (const QVariantList& r :
         query(QStringLiteral(
                   "SELECT id, \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?) "
                   "ORDER BY id, seq"),
               {table})) {
        if (r.at(0).toInt() != current) {
            current = r.at(0).toInt();
            keys.append(ForeignKey{r.at(1).toString(), {}, {}, r.at(4).toString()});
        }
        keys.last().from.append(r.at(2).toString());
        // Empty when the schema names only the parent table, since SQLite then reports NULL for
        // the column.
        keys.last().to.append(r.at(3).toString());
    }
    return keys;
}

// The name is compared with its exact letter case, unlike in columns() or primaryKey(), where
// SQLite looks the table up without regard to case. No match gives a null string.
QString Inspector::createStatement(const QString& table) const {
    const QList<QVariantList> rows =
        query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    return rows.isEmpty() ? QString() : rows.first().at(0).toString();
}

// The connection lasts just for this call. A file that cannot be opened gives an empty list, and
// its error is lost with the temporary Inspector.
QList<QPair<QString, QString>> columns(const QString& dbFile, const QString& table) {
    return Inspector(dbFile).columns(table);
}

} // namespace schema
