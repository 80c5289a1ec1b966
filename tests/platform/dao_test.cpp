// The database layer: error mapping, silent skips, values in and out, recordsets,
// engine transactions, file lookup, table definitions, collation and functions.
#include "platform/dao.h"
#include "tests/support/file_permissions.h"
#include "tests/support/outro_programa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>

using dao::DaoError;
using dao::Database;
using dao::DBEngine;
using dao::FieldType;
using dao::Params;
using vtq::Value;

namespace {

// SQLite does not enforce the width in VARCHAR(10), so the length CHECKs are what make a long text
// fail. The tests count on the seed rows: companies 1 and 2, and one RESDU row, A01, under company
// 1. Company 2 has no dependent row. TIPOS has one nullable column for each declared type, so a
// test can fill just the column it needs.
const char* const kSchema = R"(
CREATE TABLE EMPRS (NMUNCP INT32 NOT NULL, NSEQNC INT32 NOT NULL,
    DRAZAOSOCIL VARCHAR(10) CHECK (length(DRAZAOSOCIL) <= 10),
    PRIMARY KEY (NMUNCP, NSEQNC));
CREATE TABLE RESDU (NMUNCP INT32 NOT NULL, NSEQNC INT32 NOT NULL,
    CRESDU VARCHAR(5) NOT NULL CHECK (length(CRESDU) <= 5), QRESDU DOUBLE DEFAULT 0,
    PRIMARY KEY (NMUNCP, NSEQNC, CRESDU),
    FOREIGN KEY (NMUNCP, NSEQNC) REFERENCES EMPRS (NMUNCP, NSEQNC));
CREATE TABLE TIPOS (ID INT32 PRIMARY KEY, CURTO INT16, MINIMO BYTE, DUPLO DOUBLE, SIMPLES FLOAT,
    VALOR CURRENCY, DATA DATETIME, NOME VARCHAR(20) CHECK (length(NOME) <= 20), OBS TEXT, ATIVO BOOLEAN);
CREATE TABLE PALAVRAS (P VARCHAR(40));
INSERT INTO EMPRS VALUES (1, 0, 'Alfa'), (2, 0, 'Beta');
INSERT INTO RESDU VALUES (1, 0, 'A01', 1.5);
)";

// Converts to UTF-8 std::string so that a failure message prints as readable text.
std::string str(const QString& s) {
    return s.toStdString();
}

// The DaoError that f raises (a failure when it raises none).
DaoError daoErrorOf(const std::function<void()>& f) {
    // Only a DaoError is caught; any other exception passes through to the test framework and
    // fails the test there. The error is returned by value, so the caller can look at its number
    // and description after the failed call has unwound.
    try {
        f();
    } catch (const DaoError& e) {
        return e;
    }
    // ADD_FAILURE does not stop the test, so a value must still be returned. The number 0 lets the
    // caller's comparison go on and report what it expected.
    ADD_FAILURE() << "no DaoError was raised";
    return DaoError(0, QString());
}

// The kind is compared before the content, so Integer 3 and Double 3.0 differ, and so do Empty and
// Null. That strictness is what lets the tests check which kind a column gives back. Doubles are
// compared exactly, because a stored value must return unchanged rather than merely close.
bool sameValue(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return true;
    case Value::Kind::Integer:
    case Value::Kind::Boolean:
        return a.rawInt() == b.rawInt();
    case Value::Kind::Double:
    case Value::Kind::Currency:
        return a.rawDouble() == b.rawDouble();
    case Value::Kind::Text:
        return a.rawText() == b.rawText();
    case Value::Kind::Date:
        return a.rawDate() == b.rawDate();
    }
    // Reached only for a kind the switch does not list. With no default label, the compiler can
    // warn when a new kind is added and not handled here.
    return false;
}

// Gives each test its own temporary folder with a newly created VTQ.MDB holding the seed rows, so
// a test may change or damage the file freely. The engine's transaction level, however, is shared
// by all connections and outlives a single test, which is why TearDown has to bring it back to
// zero.
class DaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = QDir(dir_.path()).filePath(QStringLiteral("VTQ.MDB"));
        db_ = Database::Create(path_);
        db_->ExecuteScript(QString::fromUtf8(kSchema));
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave levels open. Each Rollback ends one
        // level, so the loop runs until none is left; otherwise the next test would start inside
        // this one's transaction. It runs while db_ is still open, before the members are
        // destroyed.
        while (DBEngine().transactionLevel() > 0)
            DBEngine().Rollback();
    }

    // Reads the first column of the first row. A query with no row raises errNoCurrentRecord
    // instead of giving 0, so callers use an aggregate or a condition known to match. The database
    // is a parameter so that a test can ask a second connection what it sees.
    static qint64 scalar(Database& db, const QString& sql, const Params& params = {}) {
        dao::Recordset rs = db.OpenRecordset(sql, params);
        return rs.Fields(0).toLongLong();
    }
    qint64 scalar(const QString& sql, const Params& params = {}) { return scalar(*db_, sql, params); }

    // Every row of the two related tables, as one text.
    QString contents() {
        // The seed gives "1/0/Alfa;2/0/Beta | 1/0/A01". The ifnull matters: joining a NULL name
        // would make the whole entry NULL, and group_concat skips NULLs, so a company without a
        // name would vanish from the comparison. Both tables must hold a row, since group_concat
        // over none is NULL and would blank the whole text.
        dao::Recordset rs = db_->OpenRecordset(QStringLiteral(
            "SELECT (SELECT group_concat(NMUNCP || '/' || NSEQNC || '/' || ifnull(DRAZAOSOCIL, '-'), ';') "
            "FROM EMPRS)"
            " || ' | ' || (SELECT group_concat(NMUNCP || '/' || NSEQNC || '/' || CRESDU, ';') FROM RESDU)"));
        return rs.Fields(0).rawText();
    }

    // Members are destroyed in reverse order, so db_ lets go of its connection before dir_ removes
    // the folder under it.
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<Database> db_;
};

// ---- errors ----

struct ErrorCase {
    const char* name;
    const char* sql;
    Params params;
    long number;
    const char* words;    // contained in the description
    bool skippedSilently; // without fail-on-error: no error, nothing written
};

// Each statement runs twice, with and without dbFailOnError, and must leave the tables as they
// were both times. SQLite reports one and the same foreign key failure for a missing parent and
// for a parent still referenced, so the separate numbers errNoMaster and errReferenced must come
// from the database layer. Each row breaks one rule only: the Null CRESDU, for example, goes under
// company 2, which exists.
TEST_F(DaoTest, ErrorsMapToLegacyNumbersAndConstraintFailuresAreSkippedWithoutFailOnError) {
    // clang-format off
    const ErrorCase cases[] = {
        {"duplicate key", "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)", {1, 0, "Outra"},
         dao::errDuplicateKey, "unique index", true},
        {"missing master on insert", "INSERT INTO RESDU (NMUNCP, NSEQNC, CRESDU) VALUES (?, ?, ?)", {9, 0, "A02"},
         dao::errNoMaster, "FOREIGN KEY", true},
        {"missing master on update", "UPDATE RESDU SET NMUNCP = ? WHERE CRESDU = ?", {9, "A01"},
         dao::errNoMaster, "FOREIGN KEY", true},
        {"referenced row deleted", "DELETE FROM EMPRS WHERE NMUNCP = ?", {1},
         dao::errReferenced, "COLUMN REFERENCE", true},
        {"referenced key changed", "UPDATE EMPRS SET NMUNCP = ? WHERE NMUNCP = ?", {7, 1},
         dao::errReferenced, "COLUMN REFERENCE", true},
        {"text too long", "UPDATE EMPRS SET DRAZAOSOCIL = ? WHERE NMUNCP = ?", {"Nome comprido demais", 2},
         dao::errFieldTooSmall, "field is too small", true},
        {"required field", "INSERT INTO RESDU (NMUNCP, NSEQNC, CRESDU) VALUES (?, ?, ?)", {2, 0, Value::null()},
         dao::errNullNotAllowed, "can't contain a Null value", true},
        {"syntax error", "INSERT INTO EMPRS VALUES (?, ?, ?,)", {3, 0, "x"},
         dao::errGeneric, "syntax error", false},
        {"unknown table", "DELETE FROM NAOEXISTE", {},
         dao::errGeneric, "no such table", false},
        {"second statement", "DELETE FROM RESDU; DELETE FROM EMPRS", {},
         dao::errTrailingText, "after end of SQL statement", false},
        {"parameter missing", "UPDATE EMPRS SET DRAZAOSOCIL = ? WHERE NMUNCP = ?", {"x"},
         dao::errParameterCount, "Expected 2", false},
        {"select executed", "SELECT * FROM EMPRS", {},
         dao::errSelectExecuted, "select query", false},
    };
    // clang-format on
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(c.sql);
        const QString before = contents();
        // Empties the engine's error list, so that the size of 1 checked below counts this
        // statement's error alone.
        DBEngine().clearErrors();

        const DaoError e = daoErrorOf([&] { db_->Execute(sql, c.params, dao::dbFailOnError); });
        EXPECT_EQ(e.number, c.number) << str(e.description);
        EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.words), Qt::CaseInsensitive))
            << str(e.description);
        EXPECT_TRUE(e.source.contains(QLatin1String("DAO"), Qt::CaseInsensitive)) << str(e.source);
        // The error carries the SQL exactly as it was passed in, so a report can show the
        // statement that failed.
        EXPECT_EQ(e.statement, sql);
        // The central handler tests "unique index"/"PRIMARY KEY" first: no other error may match it.
        if (c.number != dao::errDuplicateKey) {
            EXPECT_FALSE(e.description.contains(QLatin1String("unique index"), Qt::CaseInsensitive));
            EXPECT_FALSE(e.description.contains(QLatin1String("primary key"), Qt::CaseInsensitive));
        }
        // One failure leaves one entry in the engine's list, with the same number and description
        // as the exception. Code that reads Errors() and code that catches DaoError therefore see
        // the same thing.
        ASSERT_EQ(DBEngine().Errors().size(), 1);
        EXPECT_EQ(DBEngine().Errors().first().number, c.number);
        EXPECT_EQ(DBEngine().Errors().first().description, e.description);
        EXPECT_EQ(contents(), before);

        // Constraint failures are dropped without an error and count 0 rows. Statements that
        // cannot run at all, such as bad syntax, an unknown table or a wrong parameter count,
        // raise the same number with or without the flag, so leaving the flag out never hides
        // them.
        if (c.skippedSilently) {
            EXPECT_EQ(db_->Execute(sql, c.params), 0);
            EXPECT_EQ(db_->RecordsAffected(), 0);
        } else {
            EXPECT_EQ(daoErrorOf([&] { db_->Execute(sql, c.params); }).number, c.number);
        }
        EXPECT_EQ(contents(), before);
    }
}

// A skipped statement has to undo its own partial work without touching the transaction around it.
// C01, written before the skip, must survive the commit, while B01, the good half of the failing
// statement, must not appear.
TEST_F(DaoTest, SkippedStatementWritesNoneOfItsRowsAndLeavesTheTransactionUsable) {
    const QString twoRows =
        QStringLiteral("INSERT INTO RESDU (NMUNCP, NSEQNC, CRESDU) VALUES (?, ?, ?), (?, ?, ?)");
    DBEngine().BeginTrans();
    EXPECT_EQ(db_->Execute(QStringLiteral("INSERT INTO RESDU (NMUNCP, NSEQNC, CRESDU) VALUES (2, 0, 'C01')")),
              1);
    // The second row duplicates A01: the first row of the same statement is not written either.
    EXPECT_EQ(db_->Execute(twoRows, {2, 0, "B01", 1, 0, "A01"}), 0);
    DBEngine().CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM RESDU WHERE CRESDU = 'B01'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM RESDU WHERE CRESDU = 'C01'")), 1);

    // The same two rows again, now outside a transaction and with fail-on-error: raising the error
    // must undo B01 just as skipping did.
    EXPECT_EQ(daoErrorOf([&] {
                  db_->Execute(twoRows, {2, 0, "B01", 1, 0, "A01"}, dao::dbFailOnError);
              }).number,
              dao::errDuplicateKey);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM RESDU WHERE CRESDU = 'B01'")), 0);
}

TEST_F(DaoTest, ExecuteReturnsTheRowsAffected) {
    // The cases run in order on one database and build on each other. The insert adds companies 3,
    // 4 and 5, so the delete of NMUNCP >= 4 finds exactly two rows, 4 and 5. Reordering the list
    // changes the expected counts.
    struct Case {
        const char* sql;
        Params params;
        long affected;
    };
    const Case cases[] = {
        {"UPDATE EMPRS SET DRAZAOSOCIL = ?", {"Gama"}, 2},
        {"INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (?, 0), (?, 0), (?, 0)", {3, 4, 5}, 3},
        {"DELETE FROM EMPRS WHERE NMUNCP >= ?;", {4}, 2}, // a closing semicolon is no second statement
        {"UPDATE EMPRS SET DRAZAOSOCIL = ? WHERE NMUNCP = ?", {"Delta", 99}, 0},
        // Not a data statement: the count of the statement before must not show through.
        {"CREATE TABLE OUTRA (A INT32)", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db_->Execute(QString::fromUtf8(c.sql), c.params, dao::dbFailOnError), c.affected);
        EXPECT_EQ(db_->RecordsAffected(), c.affected);
    }
}

// ---- values ----

TEST_F(DaoTest, ValuesComeBackWithTheKindOfTheirColumn) {
    // Day 1899-12-30 is the zero of the OLE date scale, so a date-time on that day means a time
    // alone and is stored without a date, here as "14:05:09".
    const QDateTime timeOfDay(QDate(1899, 12, 30), QTime(14, 5, 9));
    // Midnight on the zero day is the edge case: both the date and the time part are zero, yet it
    // must be stored as "00:00:00" and come back as a time, neither as Null nor as a date.
    const QDateTime midnightTime(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime dateAndTime(QDate(2023, 12, 31), QTime(23, 59, 58));
    // 301 characters ending in a letter that takes two bytes in UTF-8, so a text cut short or
    // measured in bytes would show in the comparison.
    const QString memo = QString(300, QChar(u'x')) + QStringLiteral("ç");
    // The fields in and out differ where the column decides the kind: Integer 3 put into DUPLO
    // returns as Double 3.0, and an Empty value returns as Null. Text that does not fit its
    // column, such as "x7" in CURTO, is kept and returned as text, because SQLite does not force a
    // value into the declared type.
    struct Case {
        const char* column;
        Value in;
        Value out;
        const char* stored; // the text SQLite keeps (nullptr: not checked)
    };
    const Case cases[] = {
        {"CURTO", Value(-12), Value(qint64(-12)), "-12"},
        {"CURTO", Value("x7"), Value("x7"), "x7"},
        {"MINIMO", Value(255), Value(qint64(255)), "255"},
        {"DUPLO", Value(1234.5678), Value(1234.5678), nullptr},
        {"DUPLO", Value(3), Value(3.0), nullptr},
        {"SIMPLES", Value(2.5), Value(2.5), nullptr},
        {"VALOR", Value::currency(10.25), Value::currency(10.25), nullptr},
        {"DATA", Value(QDate(2024, 2, 29)), Value(QDate(2024, 2, 29)), "2024-02-29"},
        {"DATA", Value(timeOfDay), Value(timeOfDay), "14:05:09"},
        {"DATA", Value(midnightTime), Value(midnightTime), "00:00:00"},
        {"DATA", Value(dateAndTime), Value(dateAndTime), "2023-12-31 23:59:58"},
        {"DATA", Value("não é data"), Value("não é data"), "não é data"},
        {"DATA", Value::null(), Value::null(), nullptr},
        {"NOME", Value("Ação d'água"), Value("Ação d'água"), "Ação d'água"},
        {"NOME", Value(""), Value(""), ""},
        {"NOME", Value(), Value::null(), nullptr},
        {"OBS", Value(memo), Value(memo), nullptr},
        {"ATIVO", Value(true), Value(true), "1"},
        {"ATIVO", Value(false), Value(false), "0"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + str(c.in.rawText()));
        // ID is the primary key, so each case needs a number of its own. The columns not named in
        // the insert stay Null.
        ++id;
        const QString column = QString::fromLatin1(c.column);
        // A placeholder can stand for a value but not for a column name, so the name goes into the
        // SQL text and the value is bound.
        db_->Execute(QStringLiteral("INSERT INTO TIPOS (ID, %1) VALUES (?, ?)").arg(column), {id, c.in},
                     dao::dbFailOnError);
        // The CAST gives a result column without the declared type, so T shows the text SQLite
        // really holds, while the first column goes through the conversion for its type. Reading
        // both in one query checks the stored form and the returned value together.
        dao::Recordset rs = db_->OpenRecordset(
            QStringLiteral("SELECT %1, CAST(%1 AS TEXT) AS T FROM TIPOS WHERE ID = ?").arg(column), {id});
        const Value out = rs.Fields(column);
        EXPECT_TRUE(sameValue(out, c.out)) << "kind " << int(out.kind()) << " text " << str(out.toString());
        if (c.stored) {
            EXPECT_EQ(rs.Fields(QStringLiteral("T")).rawText(), QString::fromUtf8(c.stored));
        }
        // A row read as it comes gives the same field, and the same number and text where it is
        // read without a Value.
        int rows = 0;
        // Second way of reading the same row, through a callback instead of a recordset. The
        // counter is checked afterwards because a callback that was not called would otherwise let
        // its checks pass unseen.
        db_->ForEachRow(QStringLiteral("SELECT %1 FROM TIPOS WHERE ID = ?").arg(column), {id},
                        [&](const dao::RowReader& row) {
                            ++rows;
                            const Value field = row.Field(0);
                            EXPECT_TRUE(sameValue(field, c.out)) << "kind " << int(field.kind());
                            EXPECT_EQ(row.LongLong(0), field.toLongLong());
                            QByteArrayView utf8;
                            // Utf8 may decline by returning false, and then there is no text to
                            // compare. The view does not own its bytes, so it is used at once,
                            // inside the callback.
                            if (row.Utf8(0, utf8)) {
                                EXPECT_EQ(QString::fromUtf8(utf8), field.toString());
                            }
                            // The query selects one column and indexes start at 0, so 1 is already
                            // out of range and must raise.
                            EXPECT_THROW(row.Field(1), dao::DaoError);
                        });
        EXPECT_EQ(rows, 1);
    }
}

TEST_F(DaoTest, ExpressionsWithoutDeclaredTypeTakeTheKindOfTheirValue) {
    // Computed columns have no declared type, so the kind follows the value SQLite produced: 2.5 *
    // 2 stays a Double 5.0 although it is a whole number. The max() turns the query into an
    // aggregate, which gives a single row although EMPRS has two.
    dao::Recordset rs = db_->OpenRecordset(
        QStringLiteral("SELECT 1 + 1, 2.5 * 2, 'a' || ?, NULL, max(NMUNCP) FROM EMPRS"), {"b"});
    EXPECT_TRUE(sameValue(rs.Fields(0), Value(qint64(2))));
    EXPECT_TRUE(sameValue(rs.Fields(1), Value(5.0)));
    EXPECT_TRUE(sameValue(rs.Fields(2), Value("ab")));
    EXPECT_TRUE(rs.Fields(3).isNull());
    EXPECT_TRUE(sameValue(rs.Fields(4), Value(qint64(2))));
}

TEST_F(DaoTest, ApostropheInABoundParameterStaysData) {
    // Exactly ten characters, the most DRAZAOSOCIL takes, with apostrophes inside and a comment
    // mark at the end. If it were pasted into the SQL text, it would end the literal early.
    const QString name = QStringLiteral("D'Ávila'--");
    // Text that would close the statement and empty RESDU if it were treated as SQL. It is longer
    // than ten characters, so it goes into OBS, which has no length check. The row count at the
    // end shows that RESDU was not touched.
    const QString attack = QStringLiteral("'); DELETE FROM RESDU; --");
    db_->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)"),
                 {3, 0, name}, dao::dbFailOnError);
    db_->Execute(QStringLiteral("INSERT INTO TIPOS (ID, OBS) VALUES (?, ?)"), {1, attack},
                 dao::dbFailOnError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NMUNCP FROM EMPRS WHERE DRAZAOSOCIL = ?"), {name}), 3);
    dao::Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT OBS FROM TIPOS WHERE OBS = ?"), {attack});
    EXPECT_EQ(rs.Fields(QStringLiteral("OBS")).rawText(), attack);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM RESDU")), 1);
}

// ---- recordsets ----

TEST_F(DaoTest, RecordsetFieldsByNameIgnoringCaseAndNoCurrentRecordOutsideTheRows) {
    // Walks companies 1 and 2 past both ends of the set. EOF and BOF are real positions beyond the
    // rows: one step past the last row is allowed, a further step raises, and stepping back from
    // EOF lands on the last row again.
    dao::Recordset rs = db_->OpenRecordset(
        QStringLiteral("SELECT NMUNCP, DRAZAOSOCIL AS Nome FROM EMPRS WHERE NSEQNC = ? ORDER BY NMUNCP"),
        {0});
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.FieldCount(), 2);
    EXPECT_EQ(rs.FieldName(1), QStringLiteral("Nome"));
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(QStringLiteral("nmuncp")).rawInt(), 1);
    EXPECT_EQ(rs[QStringLiteral("NOME")].rawText(), QStringLiteral("Alfa"));
    EXPECT_EQ(rs[1].rawText(), QStringLiteral("Alfa"));
    EXPECT_EQ(daoErrorOf([&] { rs.Fields(QStringLiteral("NMUNCP_X")); }).number, dao::errItemNotFound);
    EXPECT_EQ(DBEngine().Errors().first().description, QStringLiteral("Item not found in this collection."));
    // Two fields are numbered 0 and 1, so index 2 gives the same error as an unknown name.
    EXPECT_EQ(daoErrorOf([&] { rs.Fields(2); }).number, dao::errItemNotFound);

    rs.MoveNext();
    EXPECT_EQ(rs.Fields(QStringLiteral("Nmuncp")).rawInt(), 2);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    const DaoError atEof = daoErrorOf([&] { rs.Fields(QStringLiteral("NMUNCP")); });
    EXPECT_EQ(atEof.number, dao::errNoCurrentRecord);
    EXPECT_EQ(atEof.description, QStringLiteral("No current record."));
    EXPECT_EQ(DBEngine().Errors().first().number, dao::errNoCurrentRecord);
    EXPECT_EQ(daoErrorOf([&] { rs.MoveNext(); }).number, dao::errNoCurrentRecord);
    // An unknown name is reported as such, also where there is no current record.
    EXPECT_EQ(daoErrorOf([&] { rs.Fields(QStringLiteral("X")); }).number, dao::errItemNotFound);

    rs.MovePrevious();
    EXPECT_EQ(rs.Fields(0).rawInt(), 2);
    rs.MoveFirst();
    // From the first row a step back succeeds and reaches BOF; reading there or stepping back once
    // more raises errNoCurrentRecord.
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(daoErrorOf([&] { rs.Fields(0); }).number, dao::errNoCurrentRecord);
    EXPECT_EQ(daoErrorOf([&] { rs.MovePrevious(); }).number, dao::errNoCurrentRecord);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(0).rawInt(), 2);

    rs.Close();
    // Closing again must do nothing. After closing, even a question such as EOF_ raises, so a
    // closed recordset cannot be taken for an empty one.
    rs.Close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(daoErrorOf([&] { rs.EOF_(); }).number, dao::errObjectClosed);
}

TEST_F(DaoTest, EmptyRecordsetIsAtBothEnds) {
    // With no rows the columns are still known: FieldCount is 3 and a valid name fails with
    // errNoCurrentRecord, not errItemNotFound. MoveFirst and MoveLast raise as well, so code has
    // to test EOF_ before moving.
    dao::Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM EMPRS WHERE NMUNCP = ?"), {99});
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.FieldCount(), 3);
    EXPECT_EQ(daoErrorOf([&] { rs.Fields(QStringLiteral("nmuncp")); }).number, dao::errNoCurrentRecord);
    EXPECT_EQ(daoErrorOf([&] { rs.MoveLast(); }).number, dao::errNoCurrentRecord);
    EXPECT_EQ(daoErrorOf([&] { rs.MoveFirst(); }).number, dao::errNoCurrentRecord);
    EXPECT_EQ(daoErrorOf([&] { rs.MoveNext(); }).number, dao::errNoCurrentRecord);
}

// ---- transactions ----

TEST_F(DaoTest, EngineTransactionSpansEveryConnectionToTheFile) {
    // Transactions belong to the engine, not to one connection. The test writes through db_ and
    // then through the other connection, and checks from both sides that BeginTrans, CommitTrans
    // and Rollback reach whichever of them did the writing.
    auto other = Database::Open(path_);
    const QString insert = QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (?, 0)");
    const QString countOf = QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = ?");

    DBEngine().BeginTrans();
    db_->Execute(insert, {3}, dao::dbFailOnError);
    DBEngine().CommitTrans();
    EXPECT_EQ(scalar(*other, countOf, {3}), 1);

    DBEngine().BeginTrans();
    db_->Execute(insert, {4}, dao::dbFailOnError);
    DBEngine().Rollback();
    EXPECT_EQ(scalar(*db_, countOf, {4}), 0);
    EXPECT_EQ(scalar(*other, countOf, {4}), 0);

    // The other connection's statements belong to the same transaction.
    DBEngine().BeginTrans();
    other->Execute(insert, {5}, dao::dbFailOnError);
    DBEngine().Rollback();
    EXPECT_EQ(scalar(*db_, countOf, {5}), 0);
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
}

// Both connections belong to this program, so the lock that db_ holds cannot be released while the
// other one waits for it on the same thread. The layer must recognise its own lock and raise
// errLocked at once. The observer counts waits, and the test demands none.
TEST_F(DaoTest, SecondConnectionWritingDuringTheTransactionFailsAtOnce) {
    auto other = Database::Open(path_);
    DBEngine().BeginTrans();
    db_->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (3, 0)"), {}, dao::dbFailOnError);
    int waits = 0;
    dao::setLockWaitObserver([&] { ++waits; });
    const DaoError e = daoErrorOf([&] {
        other->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (4, 0)"), {},
                       dao::dbFailOnError);
    });
    // The observer refers to the local counter, so it has to be removed before the counter goes
    // out of scope; a later wait would otherwise call into a dead variable.
    dao::setLockWaitObserver({});
    EXPECT_EQ(e.number, dao::errLocked);
    EXPECT_EQ(waits, 0) << "waited for a lock this program holds itself";
    DBEngine().Rollback();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
}

// Another program holding the file (a process of its own) is waited for as a writer's transaction
// begins: a hold let go while the writer waits passes unnoticed, one never let go ends in errLocked
// after the wait, with nothing written. The writer reads before it writes, with a second
// connection of this program open, as the program's writers do.
TEST_F(DaoTest, AWriterWaitsForAnotherProgramHoldingTheFileThenGivesUp) {
    using testsupport::OutroPrograma;
    const struct {
        const char* name;
        OutroPrograma::Modo mode;
        bool letGo; // while the writer waits
    } cases[] = {
        {"writing, let go", OutroPrograma::Gravando, true},
        {"exclusive, let go", OutroPrograma::Exclusivo, true},
        {"writing, kept", OutroPrograma::Gravando, false},
        {"exclusive, kept", OutroPrograma::Exclusivo, false},
    };
    // Stays open through all the cases, so the wait is tested with two connections of this program
    // on the file, as the reads inside the transaction below need.
    auto sibling = Database::Open(path_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case where the hold is let go leaves company 7 behind, and the next insert would fail
        // as a duplicate. The row is removed before the other program takes hold, while the file
        // can still be written.
        db_->Execute(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP = 7"));
        OutroPrograma other(path_, c.mode);
        ASSERT_TRUE(other.segura());
        // Only arms the release: the hold must still be in force when the writer begins, or there
        // would be no wait to test.
        if (c.letGo) other.liberarQuandoEsperarem();
        long number = 0;
        // The number stays 0 if the commit goes through. Leaving the block by an exception also
        // destroys the Transaction, so the level check below covers the failed begin too.
        try {
            dao::Transaction t(db_.get());
            scalar(*sibling, QStringLiteral("SELECT count(*) FROM RESDU"));
            scalar(QStringLiteral("SELECT count(*) FROM EMPRS"));
            db_->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (7, 0)"), {}, dao::dbFailOnError);
            t.commit();
        } catch (const DaoError& e) {
            number = e.number;
        }
        EXPECT_EQ(other.esperas(), 1) << "the writer did not wait for the other program";
        // Must come before the count is read, because an exclusive hold still in force would block
        // the reader as well. In the cases already let go, the call still has to report success.
        EXPECT_TRUE(other.liberar());
        EXPECT_EQ(DBEngine().transactionLevel(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 7")), c.letGo ? 1 : 0);
        EXPECT_EQ(number, c.letGo ? 0L : long(dao::errLocked));
    }
}

TEST_F(DaoTest, NestedTransactionRollsBackOnlyItsOwnLevel) {
    const QString insert = QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (?, 0)");
    // Company 3 is written at level 1, 4 at a level that is rolled back, and 5 at a second inner
    // level that is committed. Undoing 4 must leave 3 in place, and 5 becomes permanent only with
    // the outer commit, so the final list is 1,2,3,5.
    DBEngine().BeginTrans();
    db_->Execute(insert, {3}, dao::dbFailOnError);
    DBEngine().BeginTrans();
    EXPECT_EQ(DBEngine().transactionLevel(), 2);
    db_->Execute(insert, {4}, dao::dbFailOnError);
    DBEngine().Rollback();
    DBEngine().BeginTrans();
    db_->Execute(insert, {5}, dao::dbFailOnError);
    DBEngine().CommitTrans();
    EXPECT_EQ(DBEngine().transactionLevel(), 1);
    DBEngine().CommitTrans();
    EXPECT_EQ(DBEngine().transactionLevel(), 0);

    // A new connection reads the result, so the rows are known to be committed and not just
    // visible to the connection that wrote them.
    auto other = Database::Open(path_);
    dao::Recordset rs = other->OpenRecordset(
        QStringLiteral("SELECT group_concat(NMUNCP) FROM (SELECT NMUNCP FROM EMPRS ORDER BY 1)"));
    EXPECT_EQ(rs.Fields(0).rawText(), QStringLiteral("1,2,3,5"));
}

TEST_F(DaoTest, CommitOrRollbackWithNoTransactionDoesNothing) {
    // An unmatched Rollback or CommitTrans must not push the level below zero, or the next
    // BeginTrans would be counted wrongly. Outside a transaction each statement commits by itself,
    // so the Rollback after the insert finds nothing to undo and company 3 stays.
    DBEngine().Rollback();
    DBEngine().CommitTrans();
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
    db_->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (3, 0)"), {}, dao::dbFailOnError);
    DBEngine().Rollback();
    auto other = Database::Open(path_);
    EXPECT_EQ(scalar(*other, QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 3")), 1);
}

TEST_F(DaoTest, DatabaseOpenedDuringATransactionJoinsItAndClosingOneRollsBackItsPart) {
    const QString insert = QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (?, 0)");
    DBEngine().BeginTrans();
    DBEngine().BeginTrans();
    // Opened at level 2, this connection has to join both levels. The CommitTrans then ends only
    // the inner one, and the outer Rollback still undoes company 3. Had it joined just one level,
    // the row would already have been committed.
    auto late = Database::Open(path_);
    late->Execute(insert, {3}, dao::dbFailOnError);
    DBEngine().CommitTrans();
    DBEngine().Rollback();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 3")), 0);

    DBEngine().BeginTrans();
    late->Execute(insert, {4}, dao::dbFailOnError);
    // Closing in the middle of a transaction drops what this connection wrote, and the later
    // CommitTrans must cope with a connection that has gone. Company 4 is therefore missing
    // although the commit itself succeeds.
    late->Close();
    late->Close();
    EXPECT_FALSE(late->isOpen());
    DBEngine().CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 4")), 0);
    EXPECT_EQ(daoErrorOf([&] { late->Execute(insert, {5}); }).number, dao::errObjectClosed);
}

// SQLite ends the whole transaction on some errors (here a trigger's RAISE(ROLLBACK)): no level
// opens or commits on it any more, on this connection or another, until it is undone.
TEST_F(DaoTest, ATransactionTheDatabaseEndedOpensAndCommitsNothingMore) {
    // The trigger fires only for CRESDU 'X', so the inserts into EMPRS run normally and the test
    // chooses the moment when SQLite ends the transaction.
    db_->Execute(QStringLiteral("CREATE TRIGGER FIM BEFORE INSERT ON RESDU WHEN NEW.CRESDU = 'X' "
                                "BEGIN SELECT RAISE(ROLLBACK, 'fim'); END"));
    auto other = Database::Open(path_);
    const QString insert = QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (?, 0)");
    const QString before = contents();
    {
        dao::Transaction run;
        db_->Execute(insert, {3}, dao::dbFailOnError);
        {
            dao::Transaction file;
            EXPECT_TRUE(file.alive());
            db_->Execute(insert, {4}, dao::dbFailOnError);
            EXPECT_THROW(db_->Execute(QStringLiteral("INSERT INTO RESDU VALUES (1, 0, 'X', 0)"), {},
                                      dao::dbFailOnError),
                         DaoError);
            // Both levels rest on one SQLite transaction, so when it ends the outer level is dead
            // too, although the failure happened inside the inner one.
            EXPECT_FALSE(file.alive());
            EXPECT_FALSE(run.alive());
        }
        // Neither a new level nor a connection opened now begins a transaction of its own.
        EXPECT_EQ(daoErrorOf([] { dao::Transaction next; }).number, dao::errTransactionEnded);
        EXPECT_EQ(daoErrorOf([] { DBEngine().BeginTrans(); }).number, dao::errTransactionEnded);
        auto late = Database::Open(path_);
        // A nonzero result means that no transaction is open on this handle. The connection opened
        // now must not start one, because its writes would then be outside the run that has to be
        // undone.
        EXPECT_TRUE(sqlite3_get_autocommit(late->handle()));
        // The commit must raise instead of passing quietly, since companies 3 and 4 are already
        // gone. The object no longer counts as open afterwards, and at the end of the block the
        // level is back at 0.
        EXPECT_EQ(daoErrorOf([&] { run.commit(); }).number, dao::errTransactionEnded);
        EXPECT_FALSE(run.open());
    }
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(sqlite3_get_autocommit(other->handle()));

    // The engine is usable again; a level left open inside a committed one is undone.
    {
        dao::Transaction t;
        db_->Execute(insert, {5}, dao::dbFailOnError);
        // This level is never closed by the test. Committing t must first undo it, which removes
        // company 6, and then commit 5. The check below reads the joined list of new companies as
        // a number, and it is 5 only when that row stands alone.
        DBEngine().BeginTrans();
        db_->Execute(insert, {6}, dao::dbFailOnError);
        t.commit();
    }
    EXPECT_EQ(scalar(*other, QStringLiteral("SELECT group_concat(NMUNCP) FROM EMPRS WHERE NMUNCP > 2")),
              5);
}

// ---- files ----

TEST_F(DaoTest, OpenMatchesTheFileNameWhateverItsLetterCase) {
    // The name is looked up in the folder without regard to case, and path() gives the name as it
    // is on disk, not as it was asked for. This matters on file systems that tell the cases apart.
    for (const QString& name : {QStringLiteral("vtq.mdb"), QStringLiteral("Vtq.MDB")}) {
        auto other = Database::Open(QDir(dir_.path()).filePath(name));
        EXPECT_EQ(QFileInfo(other->path()).fileName(), QStringLiteral("VTQ.MDB"));
        EXPECT_EQ(scalar(*other, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
    }
    // A backslash must work as the folder separator too, together with a name in the wrong case.
    auto backslash = Database::Open(dir_.path() + QStringLiteral("\\vtq.mdb"));
    EXPECT_EQ(scalar(*backslash, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
}

TEST_F(DaoTest, OpenFailuresAreDatabaseErrors) {
    const QString missing = QDir(dir_.path()).filePath(QStringLiteral("OUTRO.MDB"));
    const DaoError notFound = daoErrorOf([&] { Database::Open(missing); });
    EXPECT_EQ(notFound.number, dao::errCantOpen);
    EXPECT_EQ(notFound.description, QStringLiteral("Couldn't find file '%1'.").arg(missing));
    EXPECT_TRUE(notFound.source.contains(QLatin1String("DAO")));
    EXPECT_EQ(DBEngine().Errors().first().number, dao::errCantOpen);
    EXPECT_FALSE(QFileInfo::exists(missing)); // never created

    const QString text = QDir(dir_.path()).filePath(QStringLiteral("texto.mdb"));
    {
        // About two thousand bytes of plain text. The file needs content, because SQLite accepts
        // an empty file as a new database with no tables.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("isto não é um banco de dados, apenas texto comum. ").repeated(40));
    }
    EXPECT_EQ(daoErrorOf([&] { Database::Open(text); }).number, dao::errNotDatabase);
    // Create refuses a path that already holds a file, so it cannot overwrite an existing
    // database.
    EXPECT_EQ(daoErrorOf([&] { Database::Create(path_); }).number, dao::errDatabaseExists);
}

// A file that cannot be written, or one in a folder that cannot take its journal, opens for
// reading; it says it cannot be updated, and a write fails as a database error.
TEST_F(DaoTest, ReadOnlyFileOrFolderOpensForReadingAndRefusesWrites) {
    EXPECT_TRUE(db_->Updatable());
    // The fixture's writable connection is closed first, so what follows depends only on how the
    // file is opened under the restricted permissions.
    db_->Close();
    for (const bool pasta : {false, true}) {
        SCOPED_TRACE(pasta ? "read-only folder" : "read-only file");
        // Holds the path read-only for the length of the block and gives the permissions back when
        // it is destroyed. Being declared before db, it outlives it. The checks after the loop
        // rely on the path being writable again.
        testsupport::ReadOnlyPath somenteLeitura(pasta ? dir_.path() : path_);
        auto db = Database::Open(path_);
        EXPECT_FALSE(db->Updatable());
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
        const DaoError e = daoErrorOf(
            [&] { db->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (9, 0)"), {}, dao::dbFailOnError); });
        EXPECT_TRUE(e.source.contains(QLatin1String("DAO")));
        db->Close();
    }
    auto db = Database::Open(path_);
    EXPECT_TRUE(db->Updatable());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
    // Made read-only under the open connection, and writable again.
    {
        testsupport::ReadOnlyPath somenteLeitura(path_);
        // The same open connection answers differently as the permissions change, so Updatable has
        // to look at the file at each call and not remember what it found at opening.
        EXPECT_FALSE(db->Updatable());
    }
    EXPECT_TRUE(db->Updatable());
}

// The file removed, renamed or its folder renamed under an open connection: the connection tells
// it, a write raises errFileGone and makes no file in its place, and reading goes on. Once a copy
// is at the path again, Reopen takes it and writes go into it; with none there, Reopen raises as
// Open does and the connection keeps its file.
TEST_F(DaoTest, AFileGoneFromItsPathRefusesWritesUntilReopenTakesItsCopyBack) {
    // Closed so that the bytes read next are a complete database with the two seed companies. They
    // serve both as the copy put back in each case and as the fresh start for the next one.
    db_->Close();
    QByteArray copia;
    {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        copia = f.readAll();
    }
    // A sibling of the temporary folder, not a path inside it, so the folder's automatic removal
    // does not reach it and the loop has to delete it.
    const QString movida = dir_.path() + QStringLiteral("-movida");
    struct Caso {
        const char* nome;
        // Makes the file leave its path and returns whether that worked. The result is asserted,
        // because checking a file that is still there would prove nothing.
        std::function<bool()> sumir;
    };
    const Caso casos[] = {
        {"removed", [&] { return QFile::remove(path_); }},
        {"renamed", [&] { return QFile::rename(path_, path_ + QStringLiteral(".bak")); }},
        {"folder renamed", [&] { return QDir().rename(dir_.path(), movida); }},
    };
    const QString inserir = QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (9, 0)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto db = Database::Open(path_);
        EXPECT_FALSE(db->FileMoved());
        // A transaction that wrote before the file went commits nothing: not into the file where
        // it went, nor anywhere else.
        auto antes = std::make_unique<dao::Transaction>(db.get());
        db->Execute(inserir, {}, dao::dbFailOnError);
        ASSERT_TRUE(c.sumir());
        EXPECT_EQ(daoErrorOf([&] { antes->commit(); }).number, dao::errFileGone);
        EXPECT_EQ(DBEngine().transactionLevel(), 0);
        antes.reset();
        EXPECT_TRUE(db->FileMoved());
        EXPECT_EQ(daoErrorOf([&] { db->Execute(inserir, {}, dao::dbFailOnError); }).number, dao::errFileGone);
        // The connection still has the file open, so reading works although the path is empty. The
        // count is 2 because company 9, written before the file went, was undone together with the
        // refused commit.
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
        // Reopen fails with no file at the path, and it must neither create one nor give up the
        // old connection: the next two checks find the path still empty and the rows still
        // readable.
        EXPECT_EQ(daoErrorOf([&] { db->Reopen(); }).number, dao::errCantOpen);
        EXPECT_FALSE(QFileInfo::exists(path_)) << "a file was made in its place";
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);

        // In the renamed-folder case the folder itself is missing, so it is made again before the
        // copy can be written into it.
        QDir().mkpath(dir_.path());
        {
            QFile f(path_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(copia);
        }
        EXPECT_TRUE(db->FileMoved()); // another file at its path
        db->Reopen();
        EXPECT_FALSE(db->FileMoved());
        {
            dao::Transaction t(db.get());
            db->Execute(inserir, {}, dao::dbFailOnError);
            t.commit();
        }
        db->Close();
        // Read through a new connection opened by path, which proves that the write went into the
        // copy now in place and not into the file the first connection had held before.
        auto outra = Database::Open(path_);
        EXPECT_EQ(scalar(*outra, QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 9")), 1);
        outra->Close();

        // Removes what the case left and writes the original bytes back. Without this, company 9
        // would still be there, and its insert in the next case would fail as a duplicate.
        QFile::remove(path_ + QStringLiteral(".bak"));
        if (QFileInfo::exists(movida)) QDir(movida).removeRecursively();
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(copia);
    }
}

// The file damaged in place under an open connection (the same file, not replaced): reads fail as
// damaged, and once a good copy is written over it the same connection reads and writes it, as
// does one kept read-only meanwhile; a file still damaged keeps failing.
TEST_F(DaoTest, AConnectionReadsAGoodCopyWrittenOverItsDamagedFileInPlace) {
    // A third company makes the expected count 3, different from the 2 rows of the seed, so the
    // good copy is recognisable when it is read back.
    db_->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (9, 0)"));
    db_->Close();
    QByteArray bom;
    {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bom = f.readAll();
    }
    // Truncates and rewrites the existing file, so the open connection keeps pointing at it;
    // removing and recreating it would test a replaced file instead. The bytes are flushed when
    // the QFile is destroyed at the end of the call.
    const auto escrever = [&](const QByteArray& bytes) {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const QString contar = QStringLiteral("SELECT count(*) FROM EMPRS");
    struct Caso {
        const char* nome;
        QByteArray estragado;
        bool somenteLeitura; // kept read-only once found damaged, as the program keeps it
    };
    const Caso casos[] = {
        {"emptied", QByteArray(), false},
        {"emptied, kept read-only", QByteArray(), true},
        {"cut to half", bom.left(bom.size() / 2), false},
        {"its header overwritten", QByteArray(100, 'x') + bom.mid(100), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto db = Database::Open(path_);
        ASSERT_EQ(scalar(*db, contar), 3);
        escrever(c.estragado);
        // Reads twice because the first failure must not change the connection so that the second
        // appears to work. An emptied file looks to SQLite like a database without tables, which
        // is why "no such table" is accepted beside errNotDatabase.
        for (int vez = 0; vez < 2; ++vez) {
            const DaoError e = daoErrorOf([&] { scalar(*db, contar); });
            EXPECT_TRUE(e.number == dao::errNotDatabase || e.description.startsWith("no such table")) << e.number;
        }
        if (c.somenteLeitura) Database::KeepReadOnly(path_);
        escrever(bom);
        qint64 linhas = 0;
        // The count starts at 0 and is assigned inside the macro, so a read that raises fails here
        // and again in the comparison below.
        EXPECT_NO_THROW(linhas = scalar(*db, contar));
        EXPECT_EQ(linhas, 3);
        if (c.somenteLeitura) {
            // The repaired file can be read while still marked read-only. Writing needs two steps
            // in this order: ForgetReadOnly lifts the mark, then Reopen renews the connection,
            // which is ready for the insert below.
            EXPECT_FALSE(db->Updatable());
            Database::ForgetReadOnly();
            db->Reopen();
        }
        // Proves that writing works, then takes company 10 out again, so the file is left with the
        // three rows the next case expects to find.
        db->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (10, 0)"), {}, dao::dbFailOnError);
        db->Execute(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP = 10"), {}, dao::dbFailOnError);
        db->Close();
    }
}

// A database reached through a symbolic link, from a folder that can only be read, to a file in a
// folder that can be written: SQLite writes the file and its journal where the file is, so the
// database can be written.
TEST_F(DaoTest, ALinkInAReadOnlyFolderToAWritableFileCanBeWritten) {
    // Closed so that the only open connection is the one made through the link, and the journal
    // seen later can only be its own.
    db_->Close();
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString link = QDir(links.path()).filePath(QStringLiteral("VTQ.MDB"));
    ASSERT_TRUE(QFile::link(path_, link));
    {
        testsupport::ReadOnlyPath somenteLeitura(links.path());
        auto db = Database::Open(link);
        // The folder holding the link is read-only, but the folder of the real file is what
        // counts. A check of the path as it was given would wrongly answer no.
        EXPECT_TRUE(db->Updatable());
        EXPECT_EQ(db->realFile(), QFileInfo(path_).canonicalFilePath());
        dao::Transaction t(db.get());
        db->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (9, 0)"), {}, dao::dbFailOnError);
        EXPECT_TRUE(QFileInfo::exists(path_ + QStringLiteral("-journal"))); // beside the file itself
        t.commit();
        // SQLite deletes the journal as the commit completes; one left behind would mean that the
        // transaction had not finished.
        EXPECT_FALSE(db->journalLeft());
        db->Close();
    }
    auto db = Database::Open(path_);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 9")), 1);
}

// The database is one file: rollback journal, every commit synchronous and inside VTQ.MDB, so
// that a copy taken right after a save, with the program still connected, holds it. A read by
// another connection inside the transaction does not keep the writer from committing.
TEST_F(DaoTest, EveryCommitIsInTheDatabaseFileAlone) {
    auto other = Database::Open(path_);
    for (Database* db : {db_.get(), other.get()}) {
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("PRAGMA journal_mode")).Fields(0).toString(),
                  QStringLiteral("delete"));
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("PRAGMA synchronous")).Fields(0).toLongLong(), 2); // FULL
    }
    DBEngine().BeginTrans();
    // The read comes before the write on purpose: a read lock still held by this connection would
    // stop the writer at its commit.
    EXPECT_EQ(scalar(*other, QStringLiteral("SELECT count(*) FROM EMPRS")), 2);
    db_->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (3, 0, 'Gama')"), {},
                 dao::dbFailOnError);
    EXPECT_NO_THROW(DBEngine().CommitTrans()); // its own reader does not hold the commit up
    // No journal or other companion file may remain beside the database, because someone copying
    // VTQ.MDB alone would then miss part of the data.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("VTQ.MDB")});

    const QString copy = QDir(dir_.path()).filePath(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(QFile::copy(path_, copy));
    // The copy is opened with plain SQLite calls instead of the database layer, read-only and
    // while both connections are still open, so nothing the layer might do on opening can help the
    // result.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(copy).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT group_concat(DRAZAOSOCIL, ',') FROM EMPRS", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Alfa,Beta,Gama");
    // The statement is finalized before the handle is closed; sqlite3_close refuses to close a
    // connection with an unfinalized statement.
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST_F(DaoTest, TableDefsGiveStoredColumnOrderAndLegacyTypes) {
    // AUTOINCREMENT makes SQLite create its internal table sqlite_sequence. It must appear neither
    // in the list of tables nor in a lookup by name, which the last check of the test covers.
    db_->ExecuteScript(QStringLiteral("CREATE TABLE SEQ (ID INTEGER PRIMARY KEY AUTOINCREMENT);"
                                      "INSERT INTO SEQ DEFAULT VALUES;")); // creates sqlite_sequence
    QStringList names;
    for (const dao::TableDef& t : db_->TableDefs())
        names << t.name;
    EXPECT_EQ(names, (QStringList{"EMPRS", "PALAVRAS", "RESDU", "SEQ", "TIPOS"}));

    const dao::TableDef tipos = db_->GetTableDef(QStringLiteral("tipos"));
    EXPECT_EQ(tipos.name, QStringLiteral("TIPOS"));
    struct Expected {
        const char* name;
        FieldType type;
        int size;
    };
    // Given in the order of the CREATE TABLE, since position is compared too. A text field reports
    // its declared width, 20 for NOME, a memo reports 0, and the others report the bytes of their
    // type.
    const Expected expected[] = {
        {"ID", FieldType::Long, 4},        {"CURTO", FieldType::Integer, 2},
        {"MINIMO", FieldType::Byte, 1},    {"DUPLO", FieldType::Double, 8},
        {"SIMPLES", FieldType::Single, 4}, {"VALOR", FieldType::Currency, 8},
        {"DATA", FieldType::Date, 8},      {"NOME", FieldType::Text, 20},
        {"OBS", FieldType::Memo, 0},       {"ATIVO", FieldType::Boolean, 1},
    };
    // Stops the test when the sizes differ, because the loop below uses the index of one list to
    // read the other.
    ASSERT_EQ(tipos.fields.size(), int(std::size(expected)));
    for (int i = 0; i < tipos.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(tipos.fields[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(tipos.fields[i].type, expected[i].type);
        EXPECT_EQ(tipos.fields[i].size, expected[i].size);
    }
    EXPECT_EQ(daoErrorOf([&] { db_->GetTableDef(QStringLiteral("NAOEXISTE")); }).number,
              dao::errItemNotFound);
    EXPECT_EQ(daoErrorOf([&] { db_->GetTableDef(QStringLiteral("sqlite_sequence")); }).number,
              dao::errItemNotFound);
}

// ---- collation and functions ----

TEST_F(DaoTest, PtbrSortsPortugueseIgnoringCaseAndKeepingAccents) {
    // Base letters decide first, then accents, so "ação" precedes "acordo" (a before o) and "Agua"
    // precedes "água", while both come before the longer "aguas". Digits sort as text, which puts
    // "10" before "9".
    const QStringList expected{"10",   "9",     "abc",    "ação", "acordo", "Agua",
                               "água", "aguas", "Álvaro", "alvo", "Zebra"};
    QStringList shuffled = expected;
    // Reversing and rotating mixes the list the same way in each run, and the rows are not
    // inserted in the expected order, so a sort that did nothing would be noticed.
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 4, shuffled.end());
    for (const QString& p : shuffled)
        db_->Execute(QStringLiteral("INSERT INTO PALAVRAS (P) VALUES (?)"), {p}, dao::dbFailOnError);
    dao::Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT P FROM PALAVRAS ORDER BY P COLLATE PTBR"));
    QStringList sorted;
    for (; !rs.EOF_(); rs.MoveNext())
        sorted << rs.Fields(0).rawText();
    EXPECT_EQ(sorted, expected);

    struct Case {
        const char* a;
        const char* b;
        int equal;
    };
    // Equality ignores case but not accents: a search for "acao" does not find "ação".
    const Case comparisons[] = {
        {"ação", "AÇÃO", 1},
        {"ÁGUA", "água", 1},
        {"ação", "acao", 0},
        {"Agua", "água", 0},
        // A decomposed accent (a + U+0301) is the same letter as the composed one.
        {"a\xcc\x81gua", "ÁGUA", 1},
    };
    for (const Case& c : comparisons) {
        SCOPED_TRACE(std::string(c.a) + " = " + c.b);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ? = ? COLLATE PTBR"), {c.a, c.b}), c.equal);
    }
    // Texts that begin alike: the letters after the common beginning decide, an accent that
    // combines with the last common letter counting with it.
    const std::pair<const char*, const char*> ordered[] = {
        {"sala\xcc\x81 x", "sala z"},
        {"sala z", "sala\xcc\x81 z"},
        {"pão de acucar", "pão de açúcar"},
        {"pão de açúcar", "PÃO DE AÇÚCAR X"},
        {"ação 1", "ação 2"},
        {"Óleo", "Óleo diesel"},
    };
    for (const auto& [a, b] : ordered) {
        SCOPED_TRACE(std::string(a) + " < " + b);
        // Each pair is asked in both directions, since sorting needs a comparison that agrees with
        // its own reverse. In "salá x" and "sala z" the final letters decide although an accent
        // differs earlier; with equal letters, as in "sala z" and "salá z", the accent decides.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ? < ? COLLATE PTBR"), {a, b}), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ? > ? COLLATE PTBR"), {b, a}), 1);
    }
}

// A thousand rows come back whole and in the collation's order (the time it takes is a
// benchmark: bench/dao_bench.cpp).
TEST_F(DaoTest, PtbrOrderingOfAThousandRowsKeepsEveryRowInOrder) {
    const QStringList stems{"água",  "Agua", "ação", "acao",  "Ênio",   "ótimo",
                            "Órgão", "pão",  "Pao",  "zinco", "Çedilha"};
    // One transaction for all the inserts, because each commit is synchronous and a thousand
    // separate ones would be slow.
    DBEngine().BeginTrans();
    // Both multipliers share no factor with their modulus, so the stems are taken in turn and the
    // numbers 0 to 999 appear once each, in scattered order. For i = 1 the text is "pão919". No
    // two rows are equal.
    for (int i = 0; i < 1000; ++i)
        db_->Execute(QStringLiteral("INSERT INTO PALAVRAS (P) VALUES (?)"),
                     {stems[(i * 7) % stems.size()] + QString::number((i * 7919) % 1000)},
                     dao::dbFailOnError);
    DBEngine().CommitTrans();
    dao::Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT P FROM PALAVRAS ORDER BY P COLLATE PTBR"));
    ASSERT_EQ(rs.RecordCount(), 1000);
    QString previous = rs.Fields(0).rawText();
    // Comparing each row with the one before it is enough to prove the whole order, provided the
    // collation is consistent. The comparison uses the same collation through SQL, so this checks
    // the sort, not the alphabet.
    for (rs.MoveNext(); !rs.EOF_(); rs.MoveNext()) {
        const QString p = rs.Fields(0).rawText();
        ASSERT_EQ(scalar(QStringLiteral("SELECT ? <= ? COLLATE PTBR"), {previous, p}), 1)
            << str(previous) << " before " << str(p);
        previous = p;
    }
}

// A text's PTBR sort key orders it as the collation does, pair by pair: case, accents composed or
// combining, texts that begin alike, digits and signs, letters outside Latin-1.
TEST_F(DaoTest, PtbrSortKeysCompareAsTheCollation) {
    // Each text is paired with every other one in both orders, and with itself. The list includes
    // an empty text, accents in two orders or with no letter before them, a character outside the
    // basic plane and a lone surrogate, where two separate implementations could easily disagree.
    const QStringList textos{"",       "a",      "A",       "á",        "a\u0301",  "à",      "ab",     "a b",
                             "a-b",    "Agua",   "água",    "aguas",    "Água X",   "ação",   "acao",   "AÇÃO",
                             "10",     "9",      "Zebra",   "zebra!",   "Ωmega",    "ωmega",  "ß",      "ss",
                             "Ærø",    "Ñandu",  "nandu",   "sala\u0301 x", "sala z", "Óleo",  "óleo diesel", "(x)",
                             "a\u0301\u0327", "\u0301a", "\U0001D49Cbc", "Abc", QString(QChar(0xD800)) + "x", "?x"};
    for (const QString& a : textos)
        for (const QString& b : textos) {
            // The collation's own answer, as -1, 0 or 1, is the reference, so nothing here states
            // the right order by hand. The pair is bound twice because each ? takes its own value.
            const long esperado = scalar(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE PTBR THEN -1 "
                                                        "WHEN ? = ? COLLATE PTBR THEN 0 ELSE 1 END"),
                                         {a, b, a, b});
            // The keys are compared as plain bytes, which is their purpose: once they are
            // computed, sorting needs no further call to the collation. Equal keys must mean texts
            // the collation holds equal, not merely close ones.
            const QByteArray ka = dao::PtbrSortKey(a), kb = dao::PtbrSortKey(b);
            const long obtido = ka < kb ? -1 : ka == kb ? 0 : 1;
            EXPECT_EQ(obtido, esperado) << str(a) << " / " << str(b);
        }
}

TEST_F(DaoTest, UcaseGivesUnicodeUpperCase) {
    // SQLite's own upper() changes only ASCII letters unless it is built with ICU, so the accented
    // cases are the ones that prove the function. Null must stay Null and not become an empty
    // text.
    struct Case {
        Value in;
        Value out;
    };
    const Case cases[] = {
        {Value("ação"), Value("AÇÃO")},
        {Value("d'água é só"), Value("D'ÁGUA É SÓ")},
        {Value("abc"), Value("ABC")},
        {Value::null(), Value::null()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.in.rawText()));
        dao::Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT UCASE(?)"), {c.in});
        EXPECT_TRUE(sameValue(rs.Fields(0), c.out)) << str(rs.Fields(0).toString());
    }
    // Used on a column in a condition, the function makes the search ignore case: the stored
    // "Alfa" becomes "ALFA" and matches once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE UCASE(DRAZAOSOCIL) = ?"), {"ALFA"}), 1);
}

} // namespace
