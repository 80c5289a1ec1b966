#include "platform/dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace dao {

namespace detail {
// dao_functions.cpp: the PTBR collation and the UCASE function.
void registerFunctions(sqlite3* db);
// dao_vfs.cpp: the layer over the file system that lets the file-write test hook reach the
// database files.
void installWriteSeam();
// The system's error of the last database write that failed, forgotten once read (0 for none).
int takeWriteErrno();
} // namespace detail

namespace {

const QString kSrcDatabase = QStringLiteral("DAO.Database");
const QString kSrcWorkspace = QStringLiteral("DAO.Workspace");
const QString kSrcRecordset = QStringLiteral("DAO.Recordset");
const QString kSrcField = QStringLiteral("DAO.Field");
const QString kSrcEngine = QStringLiteral("DAO.DBEngine");

constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyStepMs = 10;

std::function<void()>& lockWaitObserver() {
    static std::function<void()> observer;
    return observer;
}

std::function<void(int)>& lockWaitStep() {
    static std::function<void(int)> step;
    return step;
}

// Every raised error is also the engine's error collection, read by the central handler.
[[noreturn]] void raise(const DaoError& e) {
    Engine::instance().setLastError(ErrorItem{e.number, e.source, e.description});
    throw e;
}

[[noreturn]] void raise(long number, const QString& description, const QString& statement,
                        const QString& source) {
    raise(DaoError(number, description, statement, source));
}

QString sqliteMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Owns one prepared statement; finalised on every path out.
class Statement {
  public:
    explicit Statement(sqlite3_stmt* s = nullptr) : s_(s) {}
    ~Statement() { sqlite3_finalize(s_); }
    Statement(Statement&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        if (this != &o) {
            sqlite3_finalize(s_);
            s_ = std::exchange(o.s_, nullptr);
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt* release() { return std::exchange(s_, nullptr); }
    explicit operator bool() const { return s_ != nullptr; }

  private:
    sqlite3_stmt* s_;
};

// ---- statement kind and target table (to word foreign-key failures) ----

enum class StmtKind { Insert, Update, Delete, Other };

QString unquoteName(QString n) {
    if (n.size() >= 2 && ((n.front() == u'"' && n.back() == u'"') ||
                          (n.front() == u'[' && n.back() == u']') || (n.front() == u'`' && n.back() == u'`')))
        n = n.mid(1, n.size() - 2);
    const int dot = n.lastIndexOf(u'.');
    return dot >= 0 ? n.mid(dot + 1) : n;
}

std::pair<StmtKind, QString> statementTarget(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*(?:(INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO)|(UPDATE(?:\s+OR\s+\w+)?)|(DELETE\s+FROM))\s+)"
            R"(("[^"]+"|\[[^\]]+\]|`[^`]+`|[\w.$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {StmtKind::Other, QString()};
    const StmtKind k = m.capturedLength(1)   ? StmtKind::Insert
                       : m.capturedLength(2) ? StmtKind::Update
                                             : StmtKind::Delete;
    return {k, unquoteName(m.captured(4))};
}

// Runs the failed statement again with foreign keys deferred, inside a savepoint that is
// rolled back, and asks which rows of `table` lost their master row. Returns the master
// table named by the first such row, or nothing when the table itself has no orphan row
// (the failure then lies in rows that refer to `table`).
std::optional<QString> orphanedMaster(sqlite3* db, sqlite3_stmt* failed, const QString& table) {
    std::optional<QString> result;
    if (sqlite3_exec(db, "SAVEPOINT vtq_fkcheck", nullptr, nullptr, nullptr) != SQLITE_OK) return result;
    sqlite3_exec(db, "PRAGMA defer_foreign_keys=ON", nullptr, nullptr, nullptr);
    sqlite3_reset(failed);
    int rc;
    while ((rc = sqlite3_step(failed)) == SQLITE_ROW) {
    }
    sqlite3_reset(failed);
    if (rc == SQLITE_DONE) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, "SELECT \"parent\" FROM pragma_foreign_key_check(?) LIMIT 1", -1, &raw,
                           nullptr);
        Statement check(raw);
        if (check) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(check.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(check.get()) == SQLITE_ROW)
                result =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
        }
    }
    sqlite3_exec(db, "ROLLBACK TO vtq_fkcheck", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE vtq_fkcheck", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA defer_foreign_keys=OFF", nullptr, nullptr, nullptr);
    return result;
}

// Whether the file the connection reads is no longer at its path (SQLite's own check: the path
// names no file, or another one than the connection holds open).
bool fileMoved(sqlite3* db) {
    int moved = 0;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// The connections whose last failure showed their file emptied, damaged or replaced under them
// (not a database, malformed, a table gone): SQLite keeps what it read of the file before (its
// schema, its page size), so that even a good file written over it in place reads as damaged on
// that connection. Each is opened afresh before its next statement (Database::renewIfStale).
QSet<sqlite3*>& staleConnections() {
    static QSet<sqlite3*> connections;
    return connections;
}

// Maps a failed SQLite call to the legacy error. `failed` (optional) is the statement that
// failed, used to tell a missing master row from a row still referenced.
DaoError mapError(sqlite3* db, int extended, const QString& message, const QString& sql,
                  const QString& source, sqlite3_stmt* failed = nullptr) {
    const int primary = extended & 0xff;
    if (db && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
               (primary == SQLITE_ERROR && message.startsWith(QLatin1String("no such table")))))
        staleConnections().insert(db);
    if (primary == SQLITE_CONSTRAINT) {
        switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return DaoError(
                errDuplicateKey,
                QStringLiteral("The changes you requested to the table were not successful because they "
                               "would create duplicate values in the index, primary key, or relationship. "
                               "Change the data in the field or fields that contain duplicate data, "
                               "remove the index, or redefine the index to permit duplicate entries and "
                               "try again. (unique index: %1)")
                    .arg(message),
                sql, source);
        case SQLITE_CONSTRAINT_FOREIGNKEY: {
            const auto [kind, table] = statementTarget(sql);
            bool referenced = kind == StmtKind::Delete;
            QString master;
            if ((kind == StmtKind::Update || kind == StmtKind::Insert) && failed && !table.isEmpty()) {
                const auto orphan = orphanedMaster(db, failed, table);
                if (orphan)
                    master = *orphan;
                else
                    referenced = kind == StmtKind::Update;
            }
            if (referenced)
                return DaoError(
                    errReferenced,
                    QStringLiteral("The record cannot be deleted or changed because table '%1' includes "
                                   "related records. (COLUMN REFERENCE constraint)")
                        .arg(table),
                    sql, source);
            return DaoError(
                errNoMaster,
                master.isEmpty()
                    ? QStringLiteral("You cannot add or change a record because a related record is "
                                     "required in another table. (FOREIGN KEY constraint)")
                    : QStringLiteral("You cannot add or change a record because a related record is "
                                     "required in table '%1'. (FOREIGN KEY constraint)")
                          .arg(master),
                sql, source);
        }
        case SQLITE_CONSTRAINT_CHECK:
            if (message.contains(QLatin1String("CHECK constraint failed: length("), Qt::CaseInsensitive))
                return DaoError(
                    errFieldTooSmall,
                    QStringLiteral("The field is too small to accept the amount of data you attempted to "
                                   "add. Try inserting or pasting less data."),
                    sql, source);
            return DaoError(errValidationRule, message, sql, source);
        case SQLITE_CONSTRAINT_NOTNULL: {
            QString column = message;
            const int colon = column.indexOf(u':');
            if (colon >= 0) column = column.mid(colon + 1).trimmed();
            return DaoError(
                errNullNotAllowed,
                QStringLiteral("The field '%1' can't contain a Null value because the Required property "
                               "for this field is set to True. Enter a value in this field.")
                    .arg(column),
                sql, source);
        }
        default:
            return DaoError(errGeneric, message, sql, source);
        }
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DaoError(errLocked, message, sql, source);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DaoError(errNotDatabase, message, sql, source);
    case SQLITE_CANTOPEN:
        // A write whose file (or the folder of its journal) is gone from where it was opened.
        if (fileMoved(db)) return DaoError(errFileGone, message, sql, source);
        return DaoError(errCantOpenFile, message, sql, source);
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY: {
        // A write the file system refused: named by what refused it.
        const int erro = detail::takeWriteErrno();
        if (primary != SQLITE_FULL && fileMoved(db)) return DaoError(errFileGone, message, sql, source);
        if (erro == EFBIG) return DaoError(errFileTooLarge, message, sql, source);
        if (primary == SQLITE_FULL || erro == ENOSPC || erro == EDQUOT)
            return DaoError(errDiskFull, message, sql, source);
        if (primary == SQLITE_READONLY || erro == EROFS || erro == EACCES || erro == EPERM)
            return DaoError(errReadOnly, message, sql, source);
        return DaoError(errDiskIO, message, sql, source);
    }
    default:
        return DaoError(errGeneric, message, sql, source);
    }
}

[[noreturn]] void raiseFromDb(sqlite3* db, const QString& sql, const QString& source,
                              sqlite3_stmt* failed = nullptr) {
    const QString message = sqliteMessage(db);
    raise(mapError(db, sqlite3_extended_errcode(db), message, sql, source, failed));
}

// One statement from the text; any further statement in it is refused.
Statement prepare(sqlite3* db, const QString& sql, const QString& source) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK)
        raiseFromDb(db, sql, source);
    Statement st(raw);
    if (!st)
        raise(errInvalidSql,
              QStringLiteral(
                  "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."),
              sql, source);
    const int rest = int(text.constData() + text.size() - tail);
    if (rest > 0) {
        sqlite3_stmt* extra = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, rest, &extra, nullptr);
        Statement guard(extra);
        if (rc != SQLITE_OK || guard)
            raise(errTrailingText, QStringLiteral("Characters found after end of SQL statement."), sql,
                  source);
    }
    return st;
}

// ---- values in and out ----

QByteArray dateText(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[40];
    if (d == QDate(1899, 12, 30)) // a time of day
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    else if (t == QTime(0, 0) || dt == d.startOfDay())
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                      t.hour(), t.minute(), t.second());
    return QByteArray(buf);
}

void bindParams(sqlite3* db, sqlite3_stmt* st, const Params& params, const QString& sql,
                const QString& source) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        raise(errParameterCount,
              expected > params.size() ? QStringLiteral("Too few parameters. Expected %1.").arg(expected)
                                       : QStringLiteral("Too many parameters. Expected %1.").arg(expected),
              sql, source);
    for (int i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case Value::Kind::Empty:
        case Value::Kind::Null:
            rc = sqlite3_bind_null(st, n);
            break;
        case Value::Kind::Integer:
            rc = sqlite3_bind_int64(st, n, v.rawInt());
            break;
        case Value::Kind::Boolean:
            rc = sqlite3_bind_int(st, n, v.rawInt() ? 1 : 0);
            break;
        case Value::Kind::Double:
        case Value::Kind::Currency:
            rc = sqlite3_bind_double(st, n, v.rawDouble());
            break;
        case Value::Kind::Text: {
            const QByteArray t = v.rawText().toUtf8();
            rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::Date:
            if (!v.rawDate().isValid()) {
                rc = sqlite3_bind_null(st, n);
            } else {
                const QByteArray t = dateText(v.rawDate());
                rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            break;
        }
        if (rc != SQLITE_OK) raiseFromDb(db, sql, source);
    }
}

enum class ColKind { Storage, Integer, Double, Currency, Date, Boolean, Text };

ColKind columnKind(const char* decl) {
    if (!decl) return ColKind::Storage;
    QByteArray t = QByteArray(decl).trimmed().toUpper();
    const int paren = t.indexOf('(');
    if (paren >= 0) t = t.left(paren).trimmed();
    if (t == "INT32" || t == "INT16" || t == "BYTE" || t == "INTEGER" || t == "INT" || t == "LONG")
        return ColKind::Integer;
    if (t == "DOUBLE" || t == "FLOAT" || t == "REAL" || t == "SINGLE") return ColKind::Double;
    if (t == "CURRENCY") return ColKind::Currency;
    if (t == "DATETIME" || t == "DATE" || t == "TIME") return ColKind::Date;
    if (t == "BOOLEAN" || t == "BIT") return ColKind::Boolean;
    if (t == "VARCHAR" || t == "TEXT" || t == "CHAR" || t == "MEMO") return ColKind::Text;
    return ColKind::Storage;
}

bool readDigits(const char* p, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        out = out * 10 + (p[i] - '0');
    }
    return true;
}

std::optional<QDate> parseDate(const char* s) {
    int y, m, d;
    if (!readDigits(s, 4, y) || s[4] != '-' || !readDigits(s + 5, 2, m) || s[7] != '-' ||
        !readDigits(s + 8, 2, d))
        return std::nullopt;
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> parseTime(const char* s, bool withSeconds) {
    int h, mi, se = 0;
    if (!readDigits(s, 2, h) || s[2] != ':' || !readDigits(s + 3, 2, mi)) return std::nullopt;
    if (withSeconds && (s[5] != ':' || !readDigits(s + 6, 2, se))) return std::nullopt;
    const QTime t(h, mi, se);
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss]" (or with "T"), "HH:mm[:ss]"; anything else: no date.
std::optional<Value> parseDateText(const char* s, int n) {
    if (n == 10) {
        if (const auto d = parseDate(s)) return Value(*d);
    } else if ((n == 19 || n == 16) && (s[10] == ' ' || s[10] == 'T')) {
        const auto d = parseDate(s);
        const auto t = parseTime(s + 11, n == 19);
        if (d && t) return Value(QDateTime(*d, *t));
    } else if (n == 8 || n == 5) {
        if (const auto t = parseTime(s, n == 8)) return Value(QDateTime(QDate(1899, 12, 30), *t));
    }
    return std::nullopt;
}

// A date kept as a number of days since 30/12/1899 (the legacy serial date).
Value serialDate(double serial) {
    const double days = std::floor(serial);
    const int secs = int(std::lround((serial - days) * 86400.0));
    return Value(QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0)).addSecs(secs));
}

Value textOf(sqlite3_stmt* st, int i) {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return Value(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
}

Value readColumn(sqlite3_stmt* st, int i, ColKind kind) {
    const int type = sqlite3_column_type(st, i);
    if (type == SQLITE_NULL) return Value::null();
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    switch (kind) {
    case ColKind::Integer:
        if (type == SQLITE_INTEGER) return Value(qint64(sqlite3_column_int64(st, i)));
        break;
    case ColKind::Double:
        if (numeric) return Value(sqlite3_column_double(st, i));
        break;
    case ColKind::Currency:
        if (numeric) return Value::currency(sqlite3_column_double(st, i));
        break;
    case ColKind::Boolean:
        if (numeric) return Value(sqlite3_column_double(st, i) != 0.0);
        break;
    case ColKind::Date:
        if (type == SQLITE_TEXT) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (auto v = parseDateText(p, sqlite3_column_bytes(st, i))) return *v;
        } else if (numeric) {
            return serialDate(sqlite3_column_double(st, i));
        }
        break;
    case ColKind::Text:
    case ColKind::Storage:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER:
        return Value(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, i));
    default:
        return textOf(st, i);
    }
}

// ---- opening ----

// The file as named, or the file of that folder whose name matches without regard to
// letter case; "\" is taken as a folder separator when the name does not exist as written.
QString resolveFile(const QString& path) {
    QStringList candidates{path};
    if (path.contains(u'\\')) candidates << QString(path).replace(u'\\', u'/');
    for (const QString& c : candidates) {
        const QFileInfo fi(c);
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    for (const QString& c : candidates) {
        const QFileInfo fi(c);
        const QDir dir = fi.absoluteDir();
        if (!dir.exists()) continue;
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& e : entries)
            if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(e);
    }
    return QString();
}

// The file a path names, through any symbolic links: SQLite keeps its journal beside it.
QString linkTarget(const QString& file) {
    const QString real = QFileInfo(file).canonicalFilePath();
    return real.isEmpty() ? file : real;
}

// Whether this process may create files in the folder of `file` (its effective rights).
bool folderWritable(const QString& file) {
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    return faccessat(AT_FDCWD, dir.constData(), W_OK, AT_EACCESS) == 0;
}

// Whether this process may write `file` itself now (its effective rights): a file made read-only
// since a connection opened it for writing is one the connection must not write any more.
bool fileWritable(const QString& file) {
    return faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) == 0;
}

QString savepointName(int level) {
    return QStringLiteral("vtq_%1").arg(level);
}

// Prepares and binds a query, then hands each row to `row` as it is read (the statement and each
// column's kind); the columns' names go to `names` when given. Errors raise as the database's.
template <class Row>
void eachRow(sqlite3* db, const QString& sql, const Params& params, QStringList* names, Row&& row) {
    Statement st = prepare(db, sql, kSrcDatabase);
    bindParams(db, st.get(), params, sql, kSrcDatabase);
    const int columns = sqlite3_column_count(st.get());
    std::vector<ColKind> kinds(size_t(columns), ColKind::Storage);
    for (int i = 0; i < columns; ++i) {
        if (names) *names << QString::fromUtf8(sqlite3_column_name(st.get(), i));
        kinds[size_t(i)] = columnKind(sqlite3_column_decltype(st.get(), i));
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        row(st.get(), kinds);
    if (rc != SQLITE_DONE) raiseFromDb(db, sql, kSrcDatabase);
}

} // namespace

// ---- DaoError ----

bool isWriteRefused(long number) {
    return number == errDiskFull || number == errReadOnly || number == errFileTooLarge || number == errDiskIO ||
           number == errFileGone || number == errLocked;
}

DaoError::DaoError(long number_, QString description_, QString statement_, QString source_)
    : Error(number_, std::move(description_), std::move(source_)), statement(std::move(statement_)) {}

// ---- Recordset ----

namespace {
[[noreturn]] void raiseClosed() {
    raise(errObjectClosed, QStringLiteral("Object invalid or no longer set."), QString(), kSrcRecordset);
}
[[noreturn]] void raiseNoCurrent() {
    raise(errNoCurrentRecord, QStringLiteral("No current record."), QString(), kSrcRecordset);
}
[[noreturn]] void raiseNotFound() {
    raise(errItemNotFound, QStringLiteral("Item not found in this collection."), QString(), kSrcField);
}
} // namespace

bool Recordset::EOF_() const {
    if (!open_) raiseClosed();
    return rows_ == 0 || pos_ >= rows_;
}

bool Recordset::BOF() const {
    if (!open_) raiseClosed();
    return rows_ == 0 || pos_ < 0;
}

void Recordset::MoveFirst() {
    if (!open_) raiseClosed();
    if (rows_ == 0) raiseNoCurrent();
    pos_ = 0;
}

void Recordset::MoveLast() {
    if (!open_) raiseClosed();
    if (rows_ == 0) raiseNoCurrent();
    pos_ = rows_ - 1;
}

void Recordset::MoveNext() {
    if (EOF_()) raiseNoCurrent();
    ++pos_;
}

void Recordset::MovePrevious() {
    if (BOF()) raiseNoCurrent();
    --pos_;
}

int Recordset::RecordCount() const {
    if (!open_) raiseClosed();
    return rows_;
}

QString Recordset::FieldName(int index) const {
    if (!open_) raiseClosed();
    if (index < 0 || index >= names_.size()) raiseNotFound();
    return names_[index];
}

int Recordset::indexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Value Recordset::Fields(const QString& name) const {
    if (!open_) raiseClosed();
    const int i = indexOf(name);
    if (i < 0) raiseNotFound();
    return Fields(i);
}

Value Recordset::Fields(int index) const {
    if (!open_) raiseClosed();
    if (index < 0 || index >= names_.size()) raiseNotFound();
    if (rows_ == 0 || pos_ < 0 || pos_ >= rows_) raiseNoCurrent();
    return values_[size_t(pos_) * size_t(names_.size()) + size_t(index)];
}

void Recordset::Close() {
    open_ = false;
    names_.clear();
    values_.clear();
    values_.shrink_to_fit();
    rows_ = 0;
    pos_ = 0;
}

// ---- Database ----

Database::~Database() {
    Close();
}

namespace {
// The canonical paths of the files that every later Open reads only.
QSet<QString>& filesReadOnly() {
    static QSet<QString> files;
    return files;
}
} // namespace

void Database::KeepReadOnly(const QString& path) {
    const QString file = resolveFile(path);
    if (!file.isEmpty()) filesReadOnly().insert(QFileInfo(file).canonicalFilePath());
}

bool Database::IsKeptReadOnly(const QString& path) {
    const QString file = resolveFile(path);
    return !file.isEmpty() && filesReadOnly().contains(QFileInfo(file).canonicalFilePath());
}

void Database::ForgetReadOnly() {
    filesReadOnly().clear();
}

std::shared_ptr<Database> Database::Open(const QString& path) {
    const QString file = resolveFile(path);
    if (file.isEmpty())
        raise(errCantOpen, QStringLiteral("Couldn't find file '%1'.").arg(path), QString(), kSrcWorkspace);
    std::shared_ptr<Database> db;
    if (filesReadOnly().contains(QFileInfo(file).canonicalFilePath())) {
        // Read only, never written (not even to undo a journal left beside it), but read as it
        // now is at every statement: a good copy written over it in place is read at once.
        try {
            db = openFile(file, SQLITE_OPEN_READONLY);
        } catch (const DaoError&) {
            if (folderWritable(linkTarget(file))) throw;
            db = openImmutable(file);
        }
    } else {
        try {
            db = openFile(file, SQLITE_OPEN_READWRITE);
        } catch (const DaoError&) {
            if (folderWritable(linkTarget(file))) throw;
            // SQLite could not make the files beside it that reading needs.
            db = openImmutable(file);
        }
    }
    db->opened_ = path;
    return db;
}

bool Database::FileMoved() const {
    ensureOpen();
    return fileMoved(db_);
}

void Database::Reopen() {
    ensureOpen();
    if (!sqlite3_get_autocommit(db_) || Engine::instance().transactionLevel() > 0)
        raise(errGeneric, QStringLiteral("A database cannot be reopened inside a transaction."), QString(),
              kSrcDatabase);
    // The new file's connection is made whole first; only then does this object take it, and the
    // one it held is closed with the other object.
    std::shared_ptr<Database> fresh = Open(opened_.isEmpty() ? path_ : opened_);
    std::swap(db_, fresh->db_);
    std::swap(path_, fresh->path_);
    std::swap(canonical_, fresh->canonical_);
    std::swap(fileId_, fresh->fileId_);
    sqlite3_busy_handler(db_, &Database::busyHandler, this);
    fresh->Close();
}

// The database read as it stands (immutable: nothing of this program can change it), whose first
// write fails with SQLite's read-only error.
std::shared_ptr<Database> Database::openImmutable(const QString& file) {
    QUrl uri = QUrl::fromLocalFile(file);
    uri.setQuery(QStringLiteral("immutable=1"));
    std::shared_ptr<Database> db =
        openFile(uri.toString(QUrl::FullyEncoded), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    db->path_ = file;
    db->canonical_ = QFileInfo(file).canonicalFilePath();
    db->noteFileId();
    return db;
}

bool Database::Updatable() const {
    ensureOpen();
    return !sqlite3_db_readonly(db_, "main") && fileWritable(realFile()) && folderWritable(realFile());
}

QString Database::realFile() const {
    return canonical_.isEmpty() ? path_ : canonical_;
}

std::shared_ptr<Database> Database::Create(const QString& path) {
    if (QFileInfo::exists(path))
        raise(errDatabaseExists, QStringLiteral("Database already exists."), QString(), kSrcWorkspace);
    return openFile(QFileInfo(path).absoluteFilePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::shared_ptr<Database> Database::openFile(const QString& file, int flags) {
    detail::installWriteSeam();
    sqlite3* raw = nullptr;
    // A connection is used by one thread only: SQLite need not lock it on every call.
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = raw ? sqliteMessage(raw) : QString::fromUtf8(sqlite3_errstr(rc));
        const int extended = raw ? sqlite3_extended_errcode(raw) : rc;
        sqlite3_close(raw);
        raise(mapError(nullptr, extended, QStringLiteral("%1 (%2)").arg(message, file), QString(),
                       kSrcWorkspace));
    }
    std::shared_ptr<Database> db(new Database); // closes the connection when the open fails below
    db->db_ = raw;
    db->path_ = file;
    db->canonical_ = QFileInfo(file).canonicalFilePath();
    sqlite3_extended_result_codes(raw, 1);
    // The first statements read the file: another program holding it is waited for as by a save.
    sqlite3_busy_handler(raw, &Database::busyHandler, db.get());
    // The first statements read the file header: a file that is not a database fails here.
    // The rollback journal keeps the database in one file: after every commit VTQ.MDB alone
    // holds everything (users back it up and carry it by copying it), and a file on a read-only
    // medium opens for reading. Each commit reaches the disk before it returns.
    for (const char* pragma :
         {"PRAGMA foreign_keys=ON", "PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        if (sqlite3_exec(raw, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int extended = sqlite3_extended_errcode(raw);
            raise(mapError(raw, extended, QStringLiteral("%1 (%2)").arg(sqliteMessage(raw), file), QString(),
                           kSrcWorkspace));
        }
    }
    detail::registerFunctions(raw);
    Engine::instance().attach(db.get());
    db->noteFileId();
    return db;
}

void Database::noteFileId() {
    struct stat st {};
    fileId_ = ::stat(QFile::encodeName(path_).constData(), &st) == 0
                  ? FileId{quint64(st.st_dev), quint64(st.st_ino)}
                  : FileId{};
}

void setLockWaitObserver(std::function<void()> observer) {
    lockWaitObserver() = std::move(observer);
}

void setLockWaitStep(std::function<void(int)> step) {
    lockWaitStep() = std::move(step);
}

// Waits for a lock held by another program, but gives up at once when the lock is held by
// another connection of this program to the same file, inside a transaction (waiting could never
// end then: a reader's shared lock also keeps a writer from committing).
int Database::busyHandler(void* self, int count) {
    auto* me = static_cast<Database*>(self);
    for (const Database* other : Engine::instance().open_)
        if (other != me && other->db_ && other->canonical_ == me->canonical_ &&
            sqlite3_txn_state(other->db_, "main") != SQLITE_TXN_NONE)
            return 0;
    // The wait is measured by the clock: each sleep may last longer than asked.
    if (count == 0) {
        if (lockWaitObserver()) lockWaitObserver()();
        me->busyWait_.start();
    }
    if (me->busyWait_.elapsed() >= kBusyTimeoutMs) return 0;
    // The program's own step (its windows answered) runs once at a time, never from inside itself,
    // and nothing it raises crosses SQLite.
    static bool stepping = false;
    if (lockWaitStep() && !stepping) {
        stepping = true;
        try {
            lockWaitStep()(int(me->busyWait_.elapsed()));
        } catch (...) {
        }
        stepping = false;
    }
    sqlite3_sleep(kBusyStepMs);
    return 1;
}

void Database::ensureOpen() const {
    if (!db_)
        raise(errObjectClosed, QStringLiteral("Object invalid or no longer set."), QString(), kSrcDatabase);
}

void Database::renewIfStale() {
    if (!staleConnections().contains(db_) || !sqlite3_get_autocommit(db_) ||
        Engine::instance().transactionLevel() > 0)
        return;
    try {
        Reopen();
    } catch (const DaoError&) {
        // The file cannot be opened now: the statement tells it on the connection as it is, and
        // the next one tries again.
    }
}

void Database::Close() {
    if (!db_) return;
    staleConnections().remove(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Engine::instance().detach(this);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

Recordset Database::query(sqlite3* db, const QString& sql, const Params& params) {
    Recordset rs;
    eachRow(db, sql, params, &rs.names_, [&rs](sqlite3_stmt* st, const std::vector<ColKind>& kinds) {
        for (int i = 0; i < int(kinds.size()); ++i)
            rs.values_.push_back(readColumn(st, i, kinds[size_t(i)]));
        ++rs.rows_;
    });
    rs.open_ = true;
    rs.pos_ = 0;
    return rs;
}

namespace detail {
std::size_t writePtbrSortKey(QStringView text, char* out);
}

QByteArray PtbrSortKey(QStringView text) {
    QByteArray key(PtbrSortKeyRoom(text), Qt::Uninitialized);
    key.truncate(qsizetype(WritePtbrSortKey(text, key.data())));
    return key;
}

std::size_t WritePtbrSortKey(QStringView text, char* out) {
    return detail::writePtbrSortKey(text, out);
}

struct RowReader::State {
    sqlite3_stmt* st = nullptr;
    const std::vector<ColKind>* kinds = nullptr;

    // The kind of field i's column; a field outside the row raises.
    ColKind kindOf(int i) const {
        if (i < 0 || i >= int(kinds->size())) raiseNotFound();
        return (*kinds)[size_t(i)];
    }
};

Value RowReader::Field(int i) const {
    return readColumn(s_.st, i, s_.kindOf(i));
}

qint64 RowReader::LongLong(int i) const {
    // A whole number that readColumn would give as one (not a double, date or boolean) is taken
    // as it is stored.
    const ColKind kind = s_.kindOf(i);
    if ((kind == ColKind::Integer || kind == ColKind::Text || kind == ColKind::Storage) &&
        sqlite3_column_type(s_.st, i) == SQLITE_INTEGER)
        return sqlite3_column_int64(s_.st, i);
    return Field(i).toLongLong();
}

bool RowReader::Utf8(int i, QByteArrayView& text) const {
    const ColKind kind = s_.kindOf(i);
    const int type = sqlite3_column_type(s_.st, i);
    // As readColumn: null is no text; a text field reads as such unless its column is a date.
    if (type == SQLITE_NULL) {
        text = QByteArrayView();
        return true;
    }
    if (type != SQLITE_TEXT || kind == ColKind::Date) return false;
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s_.st, i));
    text = QByteArrayView(p, sqlite3_column_bytes(s_.st, i));
    return true;
}

void Database::ForEachRow(const QString& sql, const Params& params,
                          const std::function<void(const RowReader& row)>& row) {
    ensureOpen();
    renewIfStale();
    RowReader::State state;
    const RowReader reader(state);
    eachRow(db_, sql, params, nullptr, [&](sqlite3_stmt* s, const std::vector<ColKind>& k) {
        state.st = s;
        state.kinds = &k;
        row(reader);
    });
}

Recordset Database::OpenRecordset(const QString& sql, const Params& params, int /*type*/) {
    ensureOpen();
    renewIfStale();
    return query(db_, sql, params);
}

long Database::Execute(const QString& sql, const Params& params, int options) {
    ensureOpen();
    renewIfStale();
    Statement st = prepare(db_, sql, kSrcDatabase);
    bindParams(db_, st.get(), params, sql, kSrcDatabase);
    if (sqlite3_column_count(st.get()) > 0 && sqlite3_stmt_readonly(st.get()))
        raise(errSelectExecuted, QStringLiteral("Cannot execute a select query."), sql, kSrcDatabase);
    const sqlite3_int64 before = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) {
        // sqlite3_changes keeps the count of the last data statement; a statement that
        // changed nothing must not report it.
        affected_ = sqlite3_total_changes64(db_) != before ? long(sqlite3_changes64(db_)) : 0;
        return affected_;
    }
    affected_ = 0;
    const int extended = sqlite3_extended_errcode(db_);
    // SQLite has already undone the statement's partial effect (statement rollback).
    if ((extended & 0xff) == SQLITE_CONSTRAINT && !(options & dbFailOnError)) return 0;
    const QString message = sqliteMessage(db_);
    raise(mapError(db_, extended, message, sql, kSrcDatabase, st.get()));
}

PreparedStatement::~PreparedStatement() {
    sqlite3_finalize(st_);
}

long PreparedStatement::Execute(const Params& params, int options) {
    if (!db_) raiseClosed();
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    bindParams(db_, st_, params, sql_, kSrcDatabase);
    const sqlite3_int64 before = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) return sqlite3_total_changes64(db_) != before ? long(sqlite3_changes64(db_)) : 0;
    const int extended = sqlite3_extended_errcode(db_);
    if ((extended & 0xff) == SQLITE_CONSTRAINT && !(options & dbFailOnError)) {
        sqlite3_reset(st_);
        return 0;
    }
    const DaoError e = mapError(db_, extended, sqliteMessage(db_), sql_, kSrcDatabase, st_);
    sqlite3_reset(st_);
    raise(e);
}

std::unique_ptr<PreparedStatement> Database::Prepare(const QString& sql) {
    ensureOpen();
    renewIfStale();
    Statement st = prepare(db_, sql, kSrcDatabase);
    if (sqlite3_stmt_readonly(st.get()))
        raise(errSelectExecuted, QStringLiteral("Cannot execute a select query."), sql, kSrcDatabase);
    std::unique_ptr<PreparedStatement> p(new PreparedStatement);
    p->db_ = db_;
    p->sql_ = sql;
    p->st_ = st.release();
    return p;
}

void Database::ExecuteScript(const QString& sql) {
    ensureOpen();
    renewIfStale();
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(db_, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseFromDb(db_, sql, kSrcDatabase);
}

void Database::run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseFromDb(db_, QString::fromUtf8(sql), kSrcEngine);
}

void Database::joinLevel(int level) {
    run(QStringLiteral("SAVEPOINT %1").arg(savepointName(level)).toUtf8().constData());
}

void Database::releaseLevel(int level) noexcept {
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    const QByteArray sql = QStringLiteral("RELEASE %1").arg(savepointName(level)).toUtf8();
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

void Database::undoLevel(int level) noexcept {
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    if (level <= 1) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const QString name = savepointName(level);
    const QByteArray sql = QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name).toUtf8();
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

// A write that failed inside a transaction leaves its journal beside the file until the file is
// next read: SQLite undoes it then. Reading it at once puts the file back as it was, with no
// journal, before the user is told; when the disk still refuses the undo, the journal stays for
// the next open.
void Database::settle() noexcept {
    if (!db_ || !sqlite3_get_autocommit(db_)) return;
    sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    detail::takeWriteErrno();
}

bool Database::journalLeft() const {
    return db_ && QFileInfo::exists(realFile() + QStringLiteral("-journal"));
}

namespace {

FieldDef fieldDef(const QString& name, const QString& declared) {
    static const QRegularExpression sized(QStringLiteral(R"(^\s*(\w+)\s*\(\s*(\d+)\s*\)\s*$)"));
    FieldDef f;
    f.name = name;
    QString base = declared.trimmed().toUpper();
    int size = -1;
    const auto m = sized.match(base);
    if (m.hasMatch()) {
        base = m.captured(1);
        size = m.captured(2).toInt();
    }
    struct Kind {
        const char* name;
        FieldType type;
        int size;
    };
    static const Kind kinds[] = {
        {"INT32", FieldType::Long, 4},    {"INT16", FieldType::Integer, 2},
        {"BYTE", FieldType::Byte, 1},     {"DOUBLE", FieldType::Double, 8},
        {"FLOAT", FieldType::Single, 4},  {"CURRENCY", FieldType::Currency, 8},
        {"DATETIME", FieldType::Date, 8}, {"BOOLEAN", FieldType::Boolean, 1},
        {"INTEGER", FieldType::Long, 4},  {"REAL", FieldType::Double, 8},
    };
    for (const Kind& k : kinds) {
        if (base == QLatin1String(k.name)) {
            f.type = k.type;
            f.size = k.size;
            return f;
        }
    }
    if (base == QLatin1String("TEXT") && size < 0) {
        f.type = FieldType::Memo;
        f.size = 0;
    } else {
        f.type = FieldType::Text;
        f.size = size >= 0 ? size : 255;
    }
    return f;
}

} // namespace

QList<TableDef> Database::TableDefs() const {
    ensureOpen();
    Recordset names =
        query(db_,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"),
              {});
    QList<TableDef> result;
    for (; !names.EOF_(); names.MoveNext())
        result << GetTableDef(names.Fields(0).rawText());
    return result;
}

TableDef Database::GetTableDef(const QString& name) const {
    ensureOpen();
    Recordset table =
        query(db_,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name = ? COLLATE NOCASE"),
              {name});
    if (table.EOF_()) raiseNotFound();
    TableDef def;
    def.name = table.Fields(0).rawText();
    Recordset cols =
        query(db_, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {def.name});
    for (; !cols.EOF_(); cols.MoveNext())
        def.fields << fieldDef(cols.Fields(0).rawText(),
                               cols.Fields(1).isText() ? cols.Fields(1).rawText() : QString());
    return def;
}

// ---- Engine ----

Engine& Engine::instance() {
    // Never destroyed: connections held by program-wide variables may close after main().
    static Engine* engine = new Engine;
    return *engine;
}

void Engine::attach(Database* db) {
    // A database opened while a transaction is open joins it, at every level; a transaction the
    // database has ended is joined by none (a savepoint would begin a new one).
    const bool join = transactionAlive();
    if (!open_.contains(db)) open_.append(db);
    if (!join) return;
    for (int level = 1; level <= level_; ++level)
        db->joinLevel(level);
}

bool Engine::transactionAlive() const {
    if (level_ == 0) return false;
    for (const Database* db : open_)
        if (sqlite3_get_autocommit(db->db_)) return false;
    return true;
}

namespace {
[[noreturn]] void raiseEnded(const char* statement) {
    raise(errTransactionEnded,
          QStringLiteral("The transaction was rolled back by the database after an earlier error; "
                         "nothing was committed."),
          QString::fromLatin1(statement), kSrcEngine);
}
} // namespace

void Engine::detach(Database* db) {
    open_.removeAll(db);
}

void Engine::BeginTrans(Database* writer) {
    if (level_ > 0 && !transactionAlive()) raiseEnded("SAVEPOINT");
    const int level = level_ + 1;
    QList<Database*> joined;
    try {
        // The connection that will write takes the file for writing before anything is read:
        // SQLite waits (busy handler) for another program's lock only while a connection holds
        // no read lock of its own; taking the write lock later, after reading, fails at once.
        if (level == 1 && writer && open_.contains(writer) && !sqlite3_db_readonly(writer->db_, "main")) {
            writer->run("BEGIN IMMEDIATE");
            joined << writer;
        }
        for (Database* db : open_) {
            db->joinLevel(level);
            if (!joined.contains(db)) joined << db;
        }
    } catch (const DaoError&) {
        for (Database* db : joined)
            db->undoLevel(level);
        throw;
    }
    level_ = level;
    if (level == 1) ++serial_;
}

void Engine::CommitTrans() {
    if (level_ == 0) return;
    // A connection whose transaction SQLite has already rolled back (after an I/O error, for
    // instance) must not let the others report a commit of the whole, nor of a level inside it.
    if (!transactionAlive()) {
        const char* statement = level_ > 1 ? "RELEASE" : "COMMIT";
        Rollback();
        raiseEnded(statement);
    }
    if (level_ > 1) {
        for (Database* db : open_)
            db->releaseLevel(level_);
        --level_;
        return;
    }
    // A connection that wrote into a file gone from its path since (removed, renamed, its folder
    // removed or renamed) would commit into a file nobody can open again: nothing is committed.
    for (Database* db : open_)
        if (sqlite3_txn_state(db->db_, "main") == SQLITE_TXN_WRITE && fileMoved(db->db_)) {
            const DaoError gone(errFileGone,
                                QStringLiteral("The database file was removed or renamed since it was opened; "
                                               "nothing was committed."),
                                QStringLiteral("COMMIT"), kSrcEngine);
            Rollback();
            raise(gone);
        }
    level_ = 0;
    // Connections that only read commit first, releasing their shared locks, so that the one
    // that wrote can take the file for its commit.
    QList<Database*> order;
    for (Database* db : open_)
        (sqlite3_txn_state(db->db_, "main") == SQLITE_TXN_WRITE ? order.append(db) : order.prepend(db));
    for (Database* db : order) {
        if (sqlite3_exec(db->db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const DaoError e = mapError(db->db_, sqlite3_extended_errcode(db->db_), sqliteMessage(db->db_),
                                        QStringLiteral("COMMIT"), kSrcEngine);
            for (Database* other : open_)
                other->undoLevel(1);
            settleAll();
            raise(e);
        }
    }
}

void Engine::Rollback() {
    if (level_ == 0) return;
    for (Database* db : open_)
        db->undoLevel(level_);
    if (--level_ == 0) settleAll();
}

void Engine::settleAll() noexcept {
    for (Database* db : open_)
        db->settle();
}

bool Engine::journalLeft() const {
    for (const Database* db : open_)
        if (db->journalLeft()) return true;
    return false;
}

// ---- Transaction ----

Transaction::Transaction(Database* writer) {
    Engine& engine = Engine::instance();
    engine.BeginTrans(writer);
    level_ = engine.transactionLevel();
    serial_ = engine.transactionSerial();
}

Transaction::~Transaction() {
    rollback();
}

bool Transaction::open() const {
    const Engine& engine = Engine::instance();
    return level_ > 0 && engine.transactionLevel() >= level_ && engine.transactionSerial() == serial_;
}

bool Transaction::alive() const {
    return open() && Engine::instance().transactionAlive();
}

void Transaction::commit() {
    Engine& engine = Engine::instance();
    if (!open()) raiseEnded("COMMIT");
    // Levels left open inside this one are undone, not committed with it.
    while (engine.transactionLevel() > level_)
        engine.Rollback();
    engine.CommitTrans();
}

void Transaction::rollback() noexcept {
    Engine& engine = Engine::instance();
    while (open())
        engine.Rollback();
}

} // namespace dao
