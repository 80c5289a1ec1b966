#pragma once
// Jet/DAO-style access to the memorial database, over SQLite.
//
// Every value reaches SQLite as a bound parameter ("?" placeholders, in order).
// Errors are DaoError with legacy numbers; the engine also keeps them in its error
// collection, which the central error handler reads.
#include "platform/error.h"
#include "platform/value.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <deque>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

using vtq::Value;
using Params = QList<Value>;

// The sort key of a text under the PTBR collation: two texts compare under COLLATE PTBR as their
// keys compare byte by byte (a key that begins another first). A long list is sorted on keys made
// once per row instead of a comparison through the collation per pair.
QByteArray PtbrSortKey(QStringView text);
// The same key written at `out`, which has room for PtbrSortKeyRoom(text) bytes; returns its
// length.
std::size_t WritePtbrSortKey(QStringView text, char* out);
inline qsizetype PtbrSortKeyRoom(QStringView text) {
    return 4 * text.size() + 3;
}

// The row ForEachRow is reading (valid during its call only).
class RowReader {
  public:
    // The field as Fields would give it.
    Value Field(int i) const;
    // Field(i).toLongLong(), without a Value for a whole number.
    qint64 LongLong(int i) const;
    // A field stored as text: its UTF-8 bytes (empty for null), valid until the next call on the
    // row; false for any other field, which Field converts.
    bool Utf8(int i, QByteArrayView& text) const;

  private:
    friend class Database;
    struct State;
    explicit RowReader(const State& s) : s_(s) {}
    const State& s_;
};

enum class FieldType { Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6,
                       Double = 7, Date = 8, Text = 10, Memo = 12 };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // Text(n): n; other kinds: the legacy byte size
};

struct TableDef {
    QString name;
    QList<FieldDef> fields; // stored order
};

struct ErrorItem {
    long number = 0;
    QString source;
    QString description;
};

// Legacy error numbers used by the layer.
enum : long {
    errNoCurrentRecord = 3021, // "No current record."
    errDuplicateKey = 3022,    // "... unique index ..."
    errItemNotFound = 3265,    // "Item not found in this collection."
    errFieldTooSmall = 3163,   // "The field is too small to accept the amount of data you attempted to add."
    errReferenced = 3200,      // "... COLUMN REFERENCE ..."
    errNoMaster = 3201,        // "... FOREIGN KEY ..."
    errCantOpen = 3024,        // "Couldn't find file '...'."
    errGeneric = 3000,         // any other SQLite failure: SQLite's own message
    errNotDatabase = 3049,     // the file is not a database (or is damaged): SQLite's message
    errCantOpenFile = 3051,    // the file exists but cannot be opened: SQLite's message
    errParameterCount = 3061,  // "Too few parameters. Expected n." (or too many)
    errSelectExecuted = 3065,  // "Cannot execute a select query."
    errInvalidSql = 3129,      // no statement in the SQL text
    errTrailingText = 3142,    // "Characters found after end of SQL statement."
    errDatabaseExists = 3204,  // "Database already exists."
    errLocked = 3260,          // the file is locked by another connection: SQLite's message
    errNullNotAllowed = 3314,  // "The field '...' can't contain a Null value ..."
    errValidationRule = 3317,  // a CHECK constraint other than a text length: SQLite's message
    errObjectClosed = 3420,    // "Object invalid or no longer set."
    errTransactionEnded = 3034, // the database ended the transaction after an error: nothing kept
    errDiskFull = 3183,        // the disk holding the database is full: SQLite's message
    // The other writes the file system refuses, each with SQLite's message:
    errReadOnly = 3027,        // the file or its folder can only be read
    errFileTooLarge = 3035,    // the file would grow past the size the system allows the process
    errDiskIO = 3043,          // the disk failed the write (or a read)
    errFileGone = 3044         // the file is no longer where it was opened (removed, renamed, its folder
                               // removed or renamed): a write cannot reach it; SQLite's message
};

// Whether the error is a write of the database's files that could not be made: the file system
// refused it (a full disk, a file too large, a file that can only be read, a failing disk, a file
// gone from its folder), or another program held the file past the wait (errLocked).
bool isWriteRefused(long number);

// For tests: `observer` runs each time a connection of this process begins waiting for a lock
// another program holds, before the wait is counted; an empty function (as in the program) none.
void setLockWaitObserver(std::function<void()> observer);
// What the program does at each step of such a wait (about every 10 ms), given how long the wait
// has lasted: it runs on the waiting thread, inside SQLite, and must not use a database. An empty
// function (the default) only waits.
void setLockWaitStep(std::function<void(int waitedMs)> step);

class DaoError : public vtq::Error {
public:
    DaoError(long number, QString description, QString statement = QString(),
             QString source = QStringLiteral("DAO.Database"));
    QString statement; // the SQL text that failed
};

enum RecordsetType { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };
enum ExecuteOption { dbDenyWrite = 1, dbInconsistent = 16, dbConsistent = 32, dbSQLPassThrough = 64,
                     dbFailOnError = 128, dbSeeChanges = 512 };

class Database;

// A data statement prepared once and run many times with new parameters (bulk inserts). Runs
// as Database::Execute does; it must not outlive its database's connection.
class PreparedStatement {
public:
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    long Execute(const Params& params, int options = dbFailOnError);

private:
    friend class Database;
    PreparedStatement() = default;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
};

// The rows of a query, read when it is opened (the statement is finalised at once).
class Recordset {
public:
    Recordset() = default;
    bool isOpen() const { return open_; }
    bool EOF_() const;
    bool BOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int RecordCount() const;
    int AbsolutePosition() const { return pos_; }
    int FieldCount() const { return names_.size(); }
    QString FieldName(int index) const;
    // Field by name, ignoring letter case; Null reads as Null (use toString() for "").
    // At BOF/EOF raises 3021; an unknown name raises 3265.
    Value Fields(const QString& name) const;
    Value Fields(int index) const;
    Value operator[](const QString& name) const { return Fields(name); }
    Value operator[](int index) const { return Fields(index); }
    void Close();

private:
    friend class Database;
    int indexOf(const QString& name) const;
    bool open_ = false;
    QStringList names_;
    std::deque<Value> values_; // row after row, FieldCount values each (none moved as they come)
    int rows_ = 0;
    int pos_ = 0; // -1 = BOF, rows_ = EOF
};

// A file as the file system knows it (its device and inode): the same file whatever its name.
// Zero when unknown.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the database file; the file name's letter case is not significant.
    // A missing or unreadable file raises DaoError 3024/3049. A file whose folder cannot be
    // written, where SQLite cannot make the files it needs to read it, is opened for reading.
    // A file another program holds is waited for as a writer waits for it (the busy wait of every
    // connection), then raises errLocked.
    static std::shared_ptr<Database> Open(const QString& path);
    // From now on every Open of this file (a damaged file, or one that is not the program's) reads
    // it only, so that nothing is ever written to it; such a connection still reads the file as it
    // is at each statement (a good copy written over it in place is read at once).
    // IsKeptReadOnly tells whether a file is one of them; ForgetReadOnly forgets every such file.
    static void KeepReadOnly(const QString& path);
    static bool IsKeptReadOnly(const QString& path);
    static void ForgetReadOnly();
    // Creates a new, empty database file (for tools and tests); an existing file raises 3204.
    static std::shared_ptr<Database> Create(const QString& path);

    Recordset OpenRecordset(const QString& sql, const Params& params = {}, int type = dbOpenDynaset);
    // Runs a query and hands each row to `row` as it is read, keeping none: a list of tens of
    // thousands of rows read once. Errors raise as OpenRecordset's do.
    void ForEachRow(const QString& sql, const Params& params, const std::function<void(const RowReader& row)>& row);
    // Runs one statement; returns the rows affected. Without dbFailOnError a constraint
    // violation is skipped silently (returns 0); other errors always raise.
    long Execute(const QString& sql, const Params& params = {}, int options = 0);
    long RecordsAffected() const { return affected_; }
    // Runs a script of several statements (schema creation); no parameters.
    void ExecuteScript(const QString& sql);
    // Prepares one data statement for PreparedStatement::Execute.
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql);

    QList<TableDef> TableDefs() const;
    TableDef GetTableDef(const QString& name) const; // raises 3265 when absent

    // Whether changes can be saved: the file was opened for writing, can still be written (not made
    // read-only since) and its folder can take the journal written beside it; for a symbolic link,
    // the file it leads to and its folder. (A full disk shows only when a write fails.)
    bool Updatable() const;
    // Whether the file this connection reads is no longer at its path: removed, renamed, its
    // folder removed or renamed, or another file put in its place. Told by the path and the open
    // file's identity (its inode), as SQLite tells it before a write. A write then raises
    // errFileGone; reading goes on from the file as it was opened.
    bool FileMoved() const;
    // Opens the file now at the path this connection was opened with (as Open does: nothing is
    // created, a file that cannot be written opens for reading) and goes on with it in place of
    // the one it had, the same object for every holder. Only outside a transaction (errGeneric
    // inside one); when the open fails it raises as Open does and the connection keeps the file
    // it had. A connection whose statement found its file not a database, malformed or without a
    // table it read (emptied, damaged or replaced in place) does so itself before its next
    // statement outside a transaction: what SQLite kept of the file would read a good copy written
    // over it in place as damaged too.
    void Reopen();
    // The file this connection opened (Open, Reopen), as it was when it opened it: another file
    // put at its path since has another identity, the file itself written in place keeps it.
    FileId fileId() const { return fileId_; }

    void Close();
    bool isOpen() const { return db_ != nullptr; }
    // Whether a rollback journal is left beside the file: a transaction whose write failed and
    // which could not be undone yet (the disk still refuses it). The next open undoes it.
    bool journalLeft() const;
    QString path() const { return path_; }
    // The file itself, symbolic links resolved (where SQLite writes it and its journal).
    QString realFile() const;
    sqlite3* handle() const { return db_; }

private:
    friend class Engine;
    Database() = default;
    static std::shared_ptr<Database> openFile(const QString& file, int flags);
    static std::shared_ptr<Database> openImmutable(const QString& file);
    static Recordset query(sqlite3* db, const QString& sql, const Params& params);
    static int busyHandler(void* self, int count);
    void ensureOpen() const;
    // Outside a transaction, a connection whose last failure showed its file emptied, damaged or
    // replaced in place takes the file now at its path (Reopen); kept as it is when that fails.
    void renewIfStale();
    void run(const char* sql);               // raises on failure
    void joinLevel(int level);               // SAVEPOINT of one engine transaction level
    void releaseLevel(int level) noexcept;   // RELEASE (commit into the enclosing level)
    void undoLevel(int level) noexcept;      // ROLLBACK TO (or ROLLBACK for the outermost level)
    void settle() noexcept;                  // undoes a journal a failed write left, at once
    void noteFileId();                       // fileId_ of the file at path_
    sqlite3* db_ = nullptr;
    QString path_;
    QString canonical_; // canonical file path, to recognise connections to the same file
    QString opened_;    // the path Open was given (Reopen opens it again)
    FileId fileId_;     // the file at path_ when the connection opened it
    long affected_ = 0;
    QElapsedTimer busyWait_; // since the busy handler began waiting for the current lock
};

// The database engine: transactions over every open database, and the error collection.
//
// SQLite itself ends a whole transaction on some errors (a trigger's RAISE(ROLLBACK), a full
// disk, an I/O error, memory exhausted). From then on the transaction is dead: every level still
// counted is only undone, never committed, and no new level opens on it (a savepoint there would
// begin a new transaction that the next release commits). Writers use Transaction below.
class Engine {
public:
    static Engine& instance();
    // Nested up to any depth; statements of every open database join the transaction. Inside a
    // transaction the database has ended raises errTransactionEnded and opens nothing.
    // `writer`, the connection that will write, takes the file for writing as the outermost level
    // begins, waiting a few seconds for another program that holds it (errLocked past the wait).
    // Only that connection may write in the transaction: another connection of this program to
    // the same file would find it held (errLocked at once).
    void BeginTrans(Database* writer = nullptr);
    // Commits the innermost level; on a transaction the database has ended raises
    // errTransactionEnded with that level undone. The outermost level is committed only while
    // every file written in it is still at its path: one gone since (FileMoved) raises errFileGone
    // with the whole transaction undone.
    void CommitTrans();
    // Rolling back with no open transaction does nothing.
    void Rollback();
    int transactionLevel() const { return level_; }
    // Counts the outermost transactions begun: a level belongs to the one open when it began.
    quint64 transactionSerial() const { return serial_; }
    // A transaction is open and the database has ended it on none of the connections.
    bool transactionAlive() const;

    const QList<ErrorItem>& Errors() const { return errors_; }
    void setLastError(const ErrorItem& e) { errors_ = {e}; }
    void clearErrors() { errors_.clear(); }

    // Whether a journal of a failed write is left beside one of the open databases.
    bool journalLeft() const;

    // Internal: connections register themselves while open.
    void attach(Database* db);
    void detach(Database* db);

private:
    friend class Database;
    void settleAll() noexcept;
    QList<Database*> open_;
    QList<ErrorItem> errors_;
    int level_ = 0;
    quint64 serial_ = 0;
};

inline Engine& DBEngine() { return Engine::instance(); }

// One level of the engine's transaction, the only way the program writes one: begun on
// construction, undone on destruction (with any level left open inside it) unless committed.
//
//     dao::Transaction t(&banco); // raises errTransactionEnded inside a transaction already
//     ...statements...            // ended, errLocked when another program holds the file
//     t.commit();                 // raises, undone, when the database has ended the transaction
class Transaction {
public:
    // `writer`: the connection whose statements write (see Engine::BeginTrans).
    explicit Transaction(Database* writer = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Still open at its level and not ended by the database.
    bool alive() const;
    // Whether its level is still counted by the engine (committed or undone levels are not, nor
    // is the same level of a transaction begun after this one's ended).
    bool open() const;
    void commit();
    // Undoes this level and every level inside it; nothing when already closed.
    void rollback() noexcept;
    int level() const { return level_; }

private:
    int level_ = 0;
    quint64 serial_ = 0;
};

} // namespace dao
