// The shipped database: tables, stored column order and types, constraints, the write and
// delete orders the program uses, and the reference rows the program relies on.
#include "platform/schema_builder.h"
#include "tests/support/program_folder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

// Tables in the order in which deleting a memorial empties them.
const QStringList kMemorialTables =
    QStringLiteral("RUIDOECP MAQNAEQUPM MATRIPRIMAPRODTESTCG RESDU RESDUDESTN AGUA AGUABALNCCOMPM "
                   "AGUABALNCHIDRC AGUALOCALLANCM AGUAPOCO AGUAPOLNT AGUATRATM ARCHAMN ARCHAMNPOLNT AR "
                   "ARECP ARPOLNT COMBS COMBSESTCG MATRIPRIMAPRODT RUIDO ENTRG SUGESTOES EMPRSINVNT "
                   "EMPRS EMPRSQUEST")
        .split(u' ');

// Sections of the transfer file, in file order.
const QStringList kTransferTables =
    QStringLiteral("EMPRS EMPRSINVNT EMPRSQUEST MATRIPRIMAPRODT MATRIPRIMAPRODTESTCG MAQNAEQUPM COMBS "
                   "COMBSESTCG ARCHAMN AR ARECP AGUABALNCHIDRC AGUABALNCCOMPM AGUA AGUAPOLNT AGUATRATM "
                   "RESDU RESDUDESTN ENTRG SUGESTOES")
        .split(u' ');

// Reference tables and dictionaries, with the import's keep list.
const QStringList kReferenceTables =
    QStringLiteral("MUNCP BACIA UGRHI MUNCPBACIA MUNCPUGRHI MUNCPCEP MUNCPPOCO CEP REGNL CNAE IBGE "
                   "SITCAEMPRS TB_VTQpMOVMN EMPRSRESDU DICNRQUEST DICNRUNIDDMEDDA DICNRMATRIPRIMA "
                   "DICNRESTCG DICNRESTCGTIPO DICNRFONTE DICNRPROCS DICNRPROCSPOLNT DICNRPOLNT DICNRECP "
                   "DICNRECPPOLNT DICNRCOMBS DICNRRESDU DICNRRESDUerro DICNRESTDOFISCO DICNRDESTNRESDU "
                   "DICNRDESPJ DICNRDISPSFINAL DICNRTRATM DICNRGRUPOHIDRC DICNRRECRSHIDRC "
                   "DICNRCLASFKESTRO")
        .split(u' ');

// A writable copy of the template database.
class TemplateCopy : public ::testing::Test {
  protected:
    // Each test gets its own copy, so its inserts and deletes reach neither the template nor
    // another test. A fatal failure here keeps the test body from running, so tests can use db_
    // without checking it.
    void SetUp() override {
        path_ = QDir(dir_.path()).filePath(QStringLiteral("VTQ.MDB"));
        ASSERT_TRUE(QFile::copy(testsupport::templateDatabase(), path_))
            << "template: " << testsupport::templateDatabase().toStdString();
        // QFile::copy carries the permissions over, so a read-only template would give a copy that
        // refuses every write. This has to come before the database is opened.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        db_ = std::make_unique<schema::Inspector>(path_);
        ASSERT_TRUE(db_->isOpen()) << db_->lastError().toStdString();
    }

    // Records a failure with the statement and the database's message, but lets the test go on.
    // Statements that are meant to fail call db_->exec directly instead.
    void run(const QString& sql, const QVariantList& params = {}) {
        EXPECT_TRUE(db_->exec(sql, params)) << sql.toStdString() << ": " << db_->lastError().toStdString();
    }

    // Gives -1 when the query returns no row at all, so a failed query is not taken for an empty
    // table. The table name goes into the text because only values can be bound.
    qint64 count(const QString& table, int m, double s) const {
        const auto rows = db_->query(
            QStringLiteral("SELECT count(*) FROM \"%1\" WHERE NMUNCP = ? AND NSEQNC = ?").arg(table), {m, s});
        return rows.isEmpty() ? -1 : rows[0][0].toLongLong();
    }

    // memorialRows puts one row in each table, so a complete memorial adds up to 26 and a fully
    // deleted one to 0.
    qint64 rowsOfMemorial(int m, double s) const {
        qint64 n = 0;
        for (const QString& t : kMemorialTables)
            n += count(t, m, s);
        return n;
    }

    // One insert ready to run. The table name is kept beside the SQL so that tests can pick rows
    // by table or replay them in another order.
    struct Row {
        QString table;
        QString sql;
        QVariantList params;
    };

    // One row in each of the 26 memorial tables, masters before their details.
    static QList<Row> memorialRows(int m, double s) {
        // One fixed date for all rows: AINFRM is among the columns that identify an item, and a
        // detail has to carry the same date as its master.
        const QDate d(2024, 3, 15);
        // The column list starts with a comma because it is appended after NMUNCP and NSEQNC, so
        // "" gives a row with the key alone. values is taken by copy, which lets the key be put in
        // front of it.
        const auto row = [&](const char* table, const char* columns, QVariantList values) {
            QStringList marks;
            // Counts the two key columns before they are added: EMPRS passes 2 values and gets 4
            // marks, for NMUNCP, NSEQNC, DRAZAOSOCIL and ACADST.
            for (int i = 0; i < values.size() + 2; ++i)
                marks << QStringLiteral("?");
            // The second key value goes in first, so that prepending m afterwards leaves the order
            // m, s, then the other values, as in the column list.
            values.prepend(s);
            values.prepend(m);
            return Row{QString::fromLatin1(table),
                       QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC%2) VALUES (%3)")
                           .arg(QString::fromLatin1(table), QString::fromLatin1(columns), marks.join(u',')),
                       values};
        };
        // The order matters under the foreign keys: a detail inserted before its master would be
        // refused. Details repeat the identifying values of their masters, so COMBSESTCG has
        // NCOMBS 1 and NCOMBSIDENT 1 like the COMBS row, and AR names the NCHAMNIDENT 1 of
        // ARCHAMN. Changing such a value means changing it in each row that shares it, and in the
        // tests that spell it out.
        return {
            row("EMPRS", ", DRAZAOSOCIL, ACADST", {QStringLiteral("ALFA S/A"), d}),
            row("EMPRSINVNT", "", {}),
            row("EMPRSQUEST", ", AINFRM", {d}),
            row("MATRIPRIMAPRODT", ", AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT",
                {d, 11010001, QStringLiteral("M")}),
            row("MATRIPRIMAPRODTESTCG", ", AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, CESTCGIDENT",
                {d, 11010001, QStringLiteral("M"), 6, 1}),
            row("MAQNAEQUPM", ", AINFRM, CFONTE, NFONTEIDENT", {d, 101001, 1}),
            row("COMBS", ", AINFRM, NCOMBS, NCOMBSIDENT", {d, 1, 1}),
            row("COMBSESTCG", ", AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT", {d, 1, 1, 1, 1}),
            row("ARCHAMN", ", AINFRM, NCHAMNIDENT", {d, 1}),
            row("ARCHAMNPOLNT", ", AINFRM, NCHAMNIDENT, NPOLNT", {d, 1, 1}),
            row("AR", ", AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT", {d, 10101, 1, 101001, 1}),
            row("ARPOLNT", ", AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT", {d, 10101, 1, 101001, 2}),
            row("ARECP", ", AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP",
                {d, 10101, 1, 101001, 3, 1}),
            row("AGUABALNCHIDRC", ", AINFRM, NRECRSHIDRC, QCONSMMEDIA", {d, 31, 1.5}),
            row("AGUABALNCCOMPM", ", AINFRM, NRECRSHIDRC, DHIDRCCOMPM", {d, 2, QStringLiteral("RIO PARDO")}),
            row("AGUA", ", AINFRM, NPROCS, NPROCSIDENT, NDISPSFINAL", {d, 999901, 1, 81}),
            row("AGUAPOLNT", ", AINFRM, NPROCS, NPROCSIDENT, NPOLNT", {d, 999901, 1, 106}),
            row("AGUATRATM", ", AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM", {d, 999901, 1, 15, 1}),
            row("AGUALOCALLANCM", ", AINFRM, NPROCS, NPROCSIDENT", {d, 999901, 1}),
            row("AGUAPOCO", ", AINFRM, NPOCO", {d, 1}),
            row("RESDU", ", AINFRM, CRESDU, NRESDUIDENT", {d, QStringLiteral("A001"), 1}),
            row("RESDUDESTN", ", AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU",
                {d, QStringLiteral("A001"), 1, QStringLiteral("M01")}),
            row("RUIDO", ", AINFRM, CFONTE, NFONTEIDENT", {d, 101001, 1}),
            row("RUIDOECP", ", AINFRM, CFONTE, NFONTEIDENT, NECP", {d, 101001, 1, 3}),
            row("ENTRG", ", AINFRM, DNOME", {d, QStringLiteral("Maria")}),
            row("SUGESTOES", ", DRAZAOSOCIL, SUGESTAO",
                {QStringLiteral("ALFA S/A"), QStringLiteral("Ótimo")}),
        };
    }

    // Can be called several times in one test as long as each call uses another key; the same key
    // again would clash with the rows already there.
    void addMemorial(int m, double s) {
        for (const Row& r : memorialRows(m, s))
            run(r.sql, r.params);
    }

    // Members are destroyed in reverse order, so db_ goes before the folder that holds its file is
    // deleted. Keep dir_ above db_.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<schema::Inspector> db_;
};

// ---- tables, columns, types ----------------------------------------------------------------

TEST(SchemaTables, EveryTableTheProgramNamesExists) {
    schema::Inspector db(testsupport::templateDatabase());
    ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    const QStringList tables = db.tables();
    // The names are compared here instead of querying each table because SQLite finds a table
    // whatever the case of its letters, so a query would not notice a name stored differently.
    for (const QStringList* list : {&kMemorialTables, &kTransferTables, &kReferenceTables})
        for (const QString& t : *list)
            EXPECT_TRUE(tables.contains(t)) << t.toStdString(); // exact letter case
}

TEST(SchemaTables, StoredColumnsAndTypesMatchTheGoldenFile) {
    schema::Inspector db(testsupport::templateDatabase());
    ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    QStringList tables = db.tables();
    // Sorted so that the text does not depend on the order in which the tables were created. The
    // columns are left as they come, because their stored order is part of what is being checked.
    std::sort(tables.begin(), tables.end());
    QString actual;
    for (const QString& t : tables) {
        QStringList cols;
        // Builds one line for each table, in the form "table: column type, column type". The
        // golden file has to use the same separators and end with a line break.
        for (const auto& c : db.columns(t))
            cols << c.first + QLatin1Char(' ') + c.second;
        actual += t + QStringLiteral(": ") + cols.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    QFile golden(QDir(testsupport::sourceDir()).filePath(QStringLiteral("tests/schema/columns.golden")));
    // Opened without the Text flag, so line endings count: a golden file saved with CRLF would
    // differ on every line.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    const QString expected = QString::fromUtf8(golden.readAll());
    if (actual != expected) {
        // Leave the current text beside the build for review; the golden file changes only by hand.
        QFile out(QDir::temp().filePath(QStringLiteral("columns.golden.actual")));
        if (out.open(QIODevice::WriteOnly)) out.write(actual.toUtf8());
        const QStringList a = actual.split(u'\n'), e = expected.split(u'\n');
        // Goes on to the end of the longer text and stops at the first difference, since one added
        // table shifts all the lines after it and would bury the cause.
        for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
            // The shorter text is padded with empty lines, so a table missing at the end is shown
            // against an empty string.
            const QString al = i < a.size() ? a[i] : QString(), el = i < e.size() ? e[i] : QString();
            EXPECT_EQ(al.toStdString(), el.toStdString()) << "line " << i + 1;
            if (al != el) break;
        }
        // Needed besides the line checks: texts that differ only in the final line break split
        // into lines that look equal once padded, and the loop then reports nothing.
        ADD_FAILURE() << "the built columns are in " << out.fileName().toStdString();
    }
}

TEST(SchemaTables, TypesAreLegacyTypesAndTextLengthsAreChecked) {
    schema::Inspector db(testsupport::templateDatabase());
    // Group 2 holds the length and is filled for VARCHAR only: VARCHAR(70) captures "70", INT32
    // leaves it empty. The anchors refuse anything before or after the type.
    static const QRegularExpression legacy(QStringLiteral(
        "^(INT32|INT16|BYTE|DOUBLE|FLOAT|CURRENCY|DATETIME|TEXT|BOOLEAN|VARCHAR\\((\\d+)\\))$"));
    for (const QString& t : db.tables()) {
        // SQLite does not enforce the length of a VARCHAR, so the limit holds only through a
        // CHECK. The check is looked up in the table's own CREATE text.
        const QString create = db.createStatement(t);
        for (const auto& c : db.columns(t)) {
            const auto m = legacy.match(c.second);
            EXPECT_TRUE(m.hasMatch())
                << t.toStdString() << "." << c.first.toStdString() << " " << c.second.toStdString();
            // A type that did not match has an empty capture as well, so it is reported once above
            // and skipped here.
            if (!m.captured(2).isEmpty()) {
                // A plain text search, so the wording and the spaces in the schema have to be
                // exactly these, with the column name unquoted.
                EXPECT_TRUE(
                    create.contains(QStringLiteral("CHECK (length(%1) <= %2)").arg(c.first, m.captured(2))))
                    << t.toStdString() << "." << c.first.toStdString();
            }
        }
    }
}

TEST(SchemaTables, MemorialTablesCarryTheKeyAndTransferTablesFitTheReader) {
    schema::Inspector db(testsupport::templateDatabase());
    for (const QString& t : kMemorialTables) {
        const auto cols = db.columns(t);
        ASSERT_GE(cols.size(), 2) << t.toStdString();
        // Name and type are matched as a pair, wherever the column stands. The DOUBLE type is why
        // the helpers pass the sequence number as a double.
        EXPECT_TRUE(cols.contains(QPair<QString, QString>(QStringLiteral("NMUNCP"), QStringLiteral("INT32"))))
            << t.toStdString();
        EXPECT_TRUE(
            cols.contains(QPair<QString, QString>(QStringLiteral("NSEQNC"), QStringLiteral("DOUBLE"))))
            << t.toStdString();
    }
    for (const QString& t : kTransferTables)
        EXPECT_LE(db.columns(t).size(), 50) << t.toStdString();
}

// ---- constraints and defaults ----------------------------------------------------------------

TEST_F(TemplateCopy, TooLongTextFailsWithTheLengthCheck) {
    // One character above the limit of 70. The error must name the column's length check, so a
    // refusal for another reason does not pass.
    EXPECT_FALSE(db_->exec(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)"),
                           {350, 1.0, QString(71, u'X')}));
    EXPECT_TRUE(db_->lastError().contains(QStringLiteral("CHECK constraint failed: length(DRAZAOSOCIL)")))
        << db_->lastError().toStdString();
    // SQLite's length() counts characters and not bytes: 70 times Á takes 140 bytes in UTF-8 and
    // must still be accepted.
    run(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)"),
        {350, 1.0, QString(70, u'Á')});
}

TEST_F(TemplateCopy, NewMemorialRowsHoldNoNullWhereTheyAreRead) {
    // The three rows the request window creates, with the columns it names.
    const QDate before = QDate::currentDate();
    // AINFRM and the SQUEST columns are left out on purpose, so that the checks below see what
    // their defaults give.
    run(QStringLiteral(
            "INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, IPOTNCPOLDR, DOBJTO, NESTBLNOVO, NEDIFCEXIST, NAMPLC, "
            "NREFRMMODFC, NEQUPMNOVO, NSITCA, SMICROEPP, SENDRCALTRD, ISITCA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {100, 0.0, 3, QStringLiteral("RENOVAÇÃO"), 0, 0, 0, 0, 0, 0, 1, 0, QVariant()});
    // 0xA0 is a no-break space, so both texts are stored non-empty though they look blank.
    // 2481500001 is above 2147483647, the largest signed 32-bit value, hence the LL suffix here
    // and toLongLong() when it is read back.
    run(QStringLiteral(
            "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CCEP, ACADST, SMICROEMPRS, CIBGE, "
            "DATIVD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {100, 0.0, QString(QChar(0xA0)), QString(QChar(0xA0)), 0, before, QStringLiteral("S"), 2481500001LL,
         QStringLiteral("Fabricação de tintas e vernizes")});
    run(QStringLiteral(
            "INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, QAREATERRN, QFUNCNADMNS, QFUNCNPRODT, HINICIPRODT, "
            "HTERMNPRODT, NPRODTMES, NPRODTDIA, CCLASFKESTRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {100, 0.0, 0, 0, 0, QStringLiteral("00:00:00"), QStringLiteral("00:00:00"), 0, 0, 0});
    const QDate after = QDate::currentDate();
    // Accepts the date taken before the inserts or the one taken after them, so a run that crosses
    // midnight does not fail. It checks the stored form too: text that is not yyyy-MM-dd parses to
    // an invalid date, which equals neither.
    const auto today = [&](const QVariant& v) {
        const QDate d = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
        return d == before || d == after;
    };

    const auto quest = db_->query(QStringLiteral("SELECT * FROM EMPRSQUEST"));
    ASSERT_EQ(quest.size(), 1);
    EXPECT_TRUE(today(quest[0][2])) << quest[0][2].toString().toStdString();
    // Relies on the stored column order because the query selects *: position 13 is SQUEST01 and
    // position 32 is SQUEST20. A column added before them moves this range.
    for (int i = 13; i <= 32; ++i)
        EXPECT_EQ(quest[0][i], QVariant(qint64(0))) << "SQUEST" << i - 12;

    const auto inv = db_->query(QStringLiteral(
        "SELECT AINFRM, QAREATERRN, QAREACONST, QAREAARLIVRE, QAREAEQUPMNOVO, QAREALAVRA, QFUNCNADMNS, "
        "QFUNCNPRODT, NPRODTMES, NPRODTDIA, VCUSTO, NDDDRESPN FROM EMPRSINVNT"));
    ASSERT_EQ(inv.size(), 1);
    EXPECT_TRUE(today(inv[0][0])) << inv[0][0].toString().toStdString();
    // Leaves out column 0, whose date is checked above, and the last one, NDDDRESPN, which is
    // expected to be null.
    for (int i = 1; i < inv[0].size() - 1; ++i)
        EXPECT_FALSE(inv[0][i].isNull()) << "column " << i;
    // The responsible person's area code has no default: an unregistered company shows none.
    EXPECT_TRUE(inv[0].last().isNull());

    // The company's status stays empty until a status is computed.
    const auto emprs = db_->query(QStringLiteral("SELECT CSITCA, QUTMN, QUTME, IFUSO, CIBGE FROM EMPRS"));
    ASSERT_EQ(emprs.size(), 1);
    EXPECT_TRUE(emprs[0][0].isNull());
    EXPECT_EQ(emprs[0][1].toDouble(), 0.0);
    EXPECT_EQ(emprs[0][3].toInt(), 0);
    // Read as 64 bits: the value would not fit an int.
    EXPECT_EQ(emprs[0][4].toLongLong(), 2481500001LL);
}

// ---- the program's write and delete orders under the foreign keys ----------------------------

TEST_F(TemplateCopy, MemorialDeletionInItsFixedOrderEmptiesOnlyThatMemorial) {
    // Both memorials share NMUNCP and differ only in NSEQNC, so a delete that filtered on the
    // municipality alone would show up in the last check.
    addMemorial(350, 1);
    addMemorial(350, 2);
    ASSERT_EQ(rowsOfMemorial(350, 1), 26);
    // Some masters come before their details in this list, such as RESDU before RESDUDESTN and
    // AGUA before AGUAPOLNT. Those deletes succeed only if the foreign keys let a master go while
    // its details exist; the later delete then finds nothing and is no error.
    for (const QString& t : kMemorialTables)
        run(QStringLiteral("DELETE FROM \"%1\" WHERE NMUNCP = ? AND NSEQNC = ?").arg(t), {350, 1.0});
    EXPECT_EQ(rowsOfMemorial(350, 1), 0);
    EXPECT_EQ(rowsOfMemorial(350, 2), 26);
}

TEST_F(TemplateCopy, DeletingTheCompanyTakesEveryDetailWithIt) {
    addMemorial(350, 1);
    // A single delete takes 25 of the 26 rows: the details of the company, and through them their
    // own details.
    run(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"), {350, 1.0});
    // The request row is written before the company row, so it does not hang on it.
    EXPECT_EQ(rowsOfMemorial(350, 1), 1);
    EXPECT_EQ(count(QStringLiteral("EMPRSQUEST"), 350, 1), 1);
}

TEST_F(TemplateCopy, RegistrationMovesAProvisionalMemorialToItsKey) {
    const QVariantList provisional{100, 0.0};
    // A provisional memorial has the key (100, 0). Two of these tables, MATRIPRIMAPRODT and AGUA,
    // get no delete of their own below, so their rows can disappear only along with the company
    // row.
    for (const Row& r : memorialRows(100, 0))
        if (r.table == QLatin1String("EMPRSQUEST") || r.table == QLatin1String("EMPRS") ||
            r.table == QLatin1String("EMPRSINVNT") || r.table == QLatin1String("MATRIPRIMAPRODT") ||
            r.table == QLatin1String("AGUA"))
            run(r.sql, r.params);
    // Moves one answer off its default of 0; otherwise a copy that dropped the answers would look
    // the same as a right one.
    run(QStringLiteral("UPDATE EMPRSQUEST SET SQUEST05 = 1 WHERE NMUNCP = ? AND NSEQNC = ?"), provisional);

    // New rows first, then the provisional ones deleted, company first.
    run(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)"),
        {350, 1.0, QStringLiteral("ALFA S/A")});
    // Comes after the new company row because it hangs on it through a foreign key.
    run(QStringLiteral("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC) VALUES (?, ?)"), {350, 1.0});
    QStringList answers;
    // Pads the number to two digits, giving SQUEST01 to SQUEST20.
    for (int i = 1; i <= 20; ++i)
        answers << QStringLiteral("SQUEST%1").arg(i, 2, 10, QLatin1Char('0'));
    // arg() replaces both places marked %1, so the insert list and the select list name the
    // answers in the same order. The first two parameters are the new key, selected as constants
    // in place of the old one; the last two pick the provisional row to copy from.
    run(QStringLiteral(
            "INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, AINFRM, IPOTNCPOLDR, DOBJTO, NESTBLNOVO, NEDIFCEXIST, "
            "NAMPLC, NREFRMMODFC, NEQUPMNOVO, NSITCA, SMICROEPP, SENDRCALTRD, %1, ISITCA) "
            "SELECT ?, ?, AINFRM, IPOTNCPOLDR, DOBJTO, NESTBLNOVO, NEDIFCEXIST, NAMPLC, NREFRMMODFC, "
            "NEQUPMNOVO, NSITCA, SMICROEPP, SENDRCALTRD, %1, ISITCA FROM EMPRSQUEST "
            "WHERE NMUNCP = ? AND NSEQNC = ?")
            .arg(answers.join(QStringLiteral(", "))),
        {350, 1.0, 100, 0.0});
    run(QStringLiteral(
            "INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL) VALUES (?, ?, ?, ?, ?)"),
        {350, 1.0, 999901, 1, 81});
    // The delete in EMPRS already takes the EMPRSINVNT row with it, so the next delete matches
    // nothing. It must still run without an error, since the sequence includes it.
    for (const char* t : {"EMPRS", "EMPRSINVNT", "EMPRSQUEST"})
        run(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(QLatin1String(t)),
            provisional);

    EXPECT_EQ(rowsOfMemorial(100, 0), 0); // nothing is left to haunt the next provisional memorial
    for (const char* t : {"EMPRS", "EMPRSINVNT", "EMPRSQUEST", "AGUA"})
        EXPECT_EQ(count(QLatin1String(t), 350, 1), 1) << t;
    // Reads back the answer that was set to 1 under the provisional key, which shows that the copy
    // took the stored values and not the defaults.
    const auto copied = db_->query(QStringLiteral("SELECT SQUEST05 FROM EMPRSQUEST WHERE NMUNCP = ?"), {350});
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0][0].toInt(), 1);
}

// Uses WithParamInterface because TemplateCopy already derives from Test; TestWithParam would
// bring in a second Test base.
class ImportOrder : public TemplateCopy, public ::testing::WithParamInterface<int> {};

TEST_P(ImportOrder, ClearingInAnyTableOrderThenInsertingInFileOrderWorks) {
    // Two memorials under different municipalities, so the clearing has to empty whole tables and
    // not just one key.
    addMemorial(350, 1);
    addMemorial(563, 7);
    QStringList tables = db_->tables(); // 0: the database's own order
    // Parameter 1 sorts the tables by name, and parameter 2 sorts through reverse iterators, which
    // leaves them in descending order. Together with the database's own order this puts masters
    // both before and after their details.
    if (GetParam() == 1) std::sort(tables.begin(), tables.end());
    if (GetParam() == 2) std::sort(tables.rbegin(), tables.rend());
    // Tables outside the memorial list, such as the reference tables, are passed over and keep
    // their rows.
    for (const QString& t : tables)
        if (kMemorialTables.contains(t)) run(QStringLiteral("DELETE FROM \"%1\"").arg(t));
    EXPECT_EQ(rowsOfMemorial(350, 1) + rowsOfMemorial(563, 7), 0);

    const QList<Row> rows = memorialRows(350, 1);
    // Replays the rows in the order of the transfer file, not that of memorialRows, so every
    // master has to come before its details in that list as well.
    for (const QString& t : kTransferTables)
        for (const Row& r : rows)
            if (r.table == t) run(r.sql, r.params);
    // 20 rows and not 26: ARCHAMNPOLNT, ARPOLNT, AGUALOCALLANCM, AGUAPOCO, RUIDO and RUIDOECP are
    // not sections of the transfer file and stay empty.
    EXPECT_EQ(rowsOfMemorial(350, 1), kTransferTables.size());
}

INSTANTIATE_TEST_SUITE_P(TableOrders, ImportOrder, ::testing::Values(0, 1, 2));

TEST_F(TemplateCopy, ADetailWithoutItsMasterIsRefused) {
    addMemorial(350, 1);
    // Each row points at a master that addMemorial did not create: sequence 9 has no company,
    // COMBS holds fuel 1 but not 42, ARCHAMN holds chimney 1 but not 999, and the discharge and
    // the waste exist with ident 1 but not 2. The AR row also takes NPROCSIDENT 2, which sets it
    // apart from the AR row already there.
    const struct {
        const char* sql;
        QVariantList params;
    } cases[] = {
        {"INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT) VALUES (?, ?, ?, ?, ?)",
         {350, 9.0, QDate(2024, 3, 15), 101001, 1}},
        {"INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {350, 1.0, QDate(2024, 3, 15), 42, 1, 1, 1}},
        {"INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {350, 1.0, QDate(2024, 3, 15), 10101, 2, 101001, 999}},
        {"INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT) VALUES (?, ?, ?, ?, ?)",
         {350, 1.0, 999901, 2, 106}},
        {"INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU) "
         "VALUES (?, ?, ?, ?, ?, ?)",
         {350, 1.0, QDate(2024, 3, 15), QStringLiteral("A001"), 2, QStringLiteral("M01")}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(db_->exec(QString::fromLatin1(c.sql), c.params)) << c.sql;
        // The message is checked because a missing required value or a duplicate would make the
        // insert fail too.
        EXPECT_TRUE(db_->lastError().contains(QStringLiteral("FOREIGN KEY constraint failed")))
            << db_->lastError().toStdString();
    }
}

TEST_F(TemplateCopy, ItemDeletesChildrenFirstAndParentsAlone) {
    addMemorial(350, 1);
    // The values stand in the order of the marks in processKey. ARPOLNT, ARECP and AR all carry
    // these six columns, so one list and one WHERE clause serve the three deletes.
    const QVariantList process{350, 1.0, QDate(2024, 3, 15), 10101, 1, 101001};
    const QString processKey = QStringLiteral(
        "WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NPROCS = ? AND NPROCSIDENT = ? AND CFONTE = ?");
    // A process: its pollutants, its equipment, then the process.
    run(QStringLiteral("DELETE FROM ARPOLNT ") + processKey, process);
    run(QStringLiteral("DELETE FROM ARECP ") + processKey, process);
    run(QStringLiteral("DELETE FROM AR ") + processKey, process);
    // A discharge deleted alone takes its parameters and treatment units with it.
    run(QStringLiteral("DELETE FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ?"),
        {350, 1.0, 999901, 1});
    // A fuel whose storage forms are deleted first.
    run(QStringLiteral("DELETE FROM COMBSESTCG WHERE NMUNCP = ? AND NSEQNC = ?"), {350, 1.0});
    run(QStringLiteral("DELETE FROM COMBS WHERE NMUNCP = ? AND NSEQNC = ?"), {350, 1.0});

    // AGUAPOLNT and AGUATRATM got no delete of their own, so a zero there shows that they went
    // with the AGUA row.
    for (const char* t : {"AR", "ARPOLNT", "ARECP", "AGUA", "AGUAPOLNT", "AGUATRATM", "COMBS", "COMBSESTCG"})
        EXPECT_EQ(count(QLatin1String(t), 350, 1), 0) << t;
    // These rows must survive. AGUALOCALLANCM holds the same discharge numbers, 999901 and 1, as
    // the deleted AGUA row but does not hang on it, and the chimney in ARCHAMN outlives the
    // process that used it.
    for (const char* t : {"ARCHAMN", "ARCHAMNPOLNT", "AGUALOCALLANCM", "RESDU", "RESDUDESTN"})
        EXPECT_EQ(count(QLatin1String(t), 350, 1), 1) << t;
}

TEST_F(TemplateCopy, UniqueRulesOfTheEntryWindowsHold) {
    addMemorial(350, 1);
    const QDate d(2024, 3, 15);
    // The ARECP cases need two separate rules: the first repeats equipment 3 at position 2, the
    // second puts equipment 4 at position 1. The AGUATRATM case brings another treatment, 16
    // instead of 15, and gives no date, so the clash has to come from the discharge and the
    // sequence number alone.
    const struct {
        const char* sql;
        QVariantList params;
    } cases[] = {
        // The process already has this equipment (at another position).
        {"INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {350, 1.0, d, 10101, 1, 101001, 3, 2}},
        // Another equipment at a position already taken.
        {"INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {350, 1.0, d, 10101, 1, 101001, 4, 1}},
        // The discharge already has this treatment sequence.
        {"INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) VALUES (?, ?, ?, "
         "?, ?, ?)",
         {350, 1.0, 999901, 1, 16, 1}},
        // The same water-balance line twice.
        {"INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC) VALUES (?, ?, ?, ?)",
         {350, 1.0, d, 31}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(db_->exec(QString::fromLatin1(c.sql), c.params)) << c.sql;
        // Separates a duplicate from a missing master, which would be refused with a foreign key
        // message.
        EXPECT_TRUE(db_->lastError().contains(QStringLiteral("UNIQUE constraint failed")))
            << db_->lastError().toStdString();
    }
}

// ---- reference rows ------------------------------------------------------------------------

struct RowRule {
    // Also becomes the test's name, so it may hold only letters, digits and underscores and must
    // be unique within its suite instantiation. The instantiation prefix keeps the two rules
    // called final_disposals apart.
    const char* name;
    // Must return one row whose first column is a number. That may also be a condition, which
    // SQLite gives as 1 or 0, as in the rules that compare a count with 0.
    const char* sql; // a count
    // Bound to the question marks by position, so the values must follow their order in sql.
    QVariantList params;
    // For rules that forbid a range this is 0. Some of them also match the number as text: LIKE
    // '9%' on a fuel code catches 9 and 95, which the test for more than 900 lets through.
    qint64 expected;
};

void PrintTo(const RowRule& r, std::ostream* os) {
    *os << r.name;
}

class ReferenceRows : public ::testing::TestWithParam<RowRule> {};

// Serves both instantiations: codes that must be present and ranges that must stay empty. The two
// have to agree: discharge type 999901 is required, and it escapes the forbidden ranges because it
// is not below 999900 and its last two digits, 01, are not between 90 and 98.
TEST_P(ReferenceRows, HoldTheProgramsCodes) {
    const RowRule& r = GetParam();
    // Opens the template itself without a copy, since the rules only read.
    schema::Inspector db(testsupport::templateDatabase());
    const auto rows = db.query(QString::fromLatin1(r.sql), r.params);
    // Fatal, because rows[0] is read next; a query that fails is reported with the database's
    // message.
    ASSERT_EQ(rows.size(), 1) << db.lastError().toStdString();
    EXPECT_EQ(rows[0][0].toLongLong(), r.expected) << r.sql;
}

// The expected number is the number of codes asked for, so one missing code fails the rule: the
// situations are 2, 4 and the ten from 50 to 59, which makes 12. The fee activities are five pairs
// of code and sequence, because 9000099 counts with sequences 2 and 3. A code with a leading zero
// is stored as a number and loses the zero, so that rule looks for a value below 1000000.
INSTANTIATE_TEST_SUITE_P(
    Required, ReferenceRows,
    ::testing::Values(
        RowRule{"unit_tonne",
                "SELECT count(*) FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ? AND CSIGLAUNIDDMEDDA = ?",
                {2103, QStringLiteral("t")},
                1},
        RowRule{"unit_not_applicable",
                "SELECT count(*) FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ? AND CSIGLAUNIDDMEDDA = ?",
                {3406, QStringLiteral("N/A")},
                1},
        RowRule{"fuel_units",
                "SELECT count(*) FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA IN (?, ?, ?, ?)",
                {1201, 1203, 2101, 2103},
                4},
        RowRule{"parameter_units",
                "SELECT count(*) FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA IN (?, ?, ?, ?, ?)",
                {9104, 9106, 901, 5301, 9201},
                5},
        RowRule{"air_units",
                "SELECT count(*) FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA IN (?, ?, ?, ?, ?, ?, ?)",
                {9107, 9108, 9109, 2405, 2409, 2410, 2411},
                7},
        RowRule{"concentration_converts_to_kg_per_day",
                "SELECT count(*) FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ? AND NCONVRMULTP = ? AND "
                "ISINALOPERC = ? "
                "AND NEXPNT = ?",
                {9104, 1, QStringLiteral("-"), 3},
                1},
        RowRule{"sanitary_sewage_type", "SELECT count(*) FROM DICNRDESPJ WHERE NDESPJ = ?", {999901}, 1},
        RowRule{"natural_gas", "SELECT count(*) FROM DICNRCOMBS WHERE NCOMBS = ?", {42}, 1},
        RowRule{
            "exempt_and_listed_situations",
            "SELECT count(*) FROM SITCAEMPRS WHERE NSITCA = ? OR NSITCA = ? OR (NSITCA >= ? AND NSITCA <= ?)",
            {2, 4, 50, 59},
            12},
        RowRule{"questions_1_to_20_without_gaps",
                "SELECT count(*) FROM DICNRQUEST WHERE NQUEST BETWEEN ? AND ? AND DQUEST <> ''",
                {1, 20},
                20},
        RowRule{"no_question_beyond_20",
                "SELECT count(*) FROM DICNRQUEST WHERE NQUEST < ? OR NQUEST > ?",
                {1, 20},
                0},
        RowRule{"each_section_asked_by_some_question",
                "SELECT (SELECT count(*) FROM DICNRQUEST WHERE SCO = ?) > 0 AND "
                "(SELECT count(*) FROM DICNRQUEST WHERE SAR = ?) > 0 AND "
                "(SELECT count(*) FROM DICNRQUEST WHERE SAG = ?) > 0",
                {1, 1, 1},
                1},
        RowRule{"head_office", "SELECT count(*) FROM REGNL WHERE NREGNL = ?", {1}, 1},
        RowRule{"municipality_100", "SELECT count(*) FROM MUNCP WHERE NMUNCP = ?", {100}, 1},
        RowRule{"final_disposals",
                "SELECT count(*) FROM DICNRDISPSFINAL WHERE NDISPSFINAL IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)",
                {81, 82, 86, 87, 89, 810, 831, 832, 833, 834, 886, 890, 899},
                13},
        RowRule{"fee_activities",
                "SELECT count(*) FROM CNAE WHERE NNIVEL = ? AND ((CCNAE = ? AND NSEQNC = ?) OR (CCNAE = ? "
                "AND NSEQNC = "
                "?) OR (CCNAE = ? AND NSEQNC IN (?, ?)) OR (CCNAE = ? AND NSEQNC = ?))",
                {4, 4011800, 1, 4100901, 1, 9000099, 2, 3, 9303302, 1},
                5},
        RowRule{"activity_code_with_leading_zero",
                "SELECT count(*) > 0 FROM CNAE WHERE NNIVEL = ? AND CCNAE < ?",
                {4, 1000000},
                1},
        RowRule{"wastes_quick_search_leaves_out",
                "SELECT count(*) FROM DICNRRESDU WHERE CRESDU IN (?, ?)",
                {QStringLiteral("A100"), QStringLiteral("A199")},
                2}),
    [](const ::testing::TestParamInfo<RowRule>& info) { return std::string(info.param.name); });

// No sample row may take a code that the program gives to the user's own items, or that the
// import deletes as one.
INSTANTIATE_TEST_SUITE_P(
    OutsideUserRanges, ReferenceRows,
    ::testing::Values(
        RowRule{
            "materials",
            "SELECT count(*) FROM DICNRMATRIPRIMA WHERE CMATRIPRIMA > ? OR CAST(CMATRIPRIMA AS TEXT) LIKE ?",
            {99990000, QStringLiteral("9999%")},
            0},
        RowRule{"machines", "SELECT count(*) FROM DICNRFONTE WHERE CFONTE > ?", {999000}, 0},
        RowRule{"fuels",
                "SELECT count(*) FROM DICNRCOMBS WHERE NCOMBS > ? OR CAST(NCOMBS AS TEXT) LIKE ?",
                {900, QStringLiteral("9%")},
                0},
        RowRule{"processes",
                "SELECT count(*) FROM DICNRPROCS WHERE NPROCS > ? OR CAST(NPROCS AS TEXT) LIKE ?",
                {99000, QStringLiteral("99%")},
                0},
        RowRule{"discharge_types",
                "SELECT count(*) FROM DICNRDESPJ WHERE (NDESPJ > ? AND NDESPJ < ?) OR (NDESPJ % 100 BETWEEN "
                "? AND ?)",
                {999000, 999900, 90, 98},
                0},
        RowRule{"water_parameters", "SELECT count(*) FROM DICNRPOLNT WHERE NPOLNT > ?", {900}, 0},
        RowRule{"treatments",
                "SELECT count(*) FROM DICNRTRATM WHERE NTRATM > ? OR CAST(NTRATM AS TEXT) LIKE ?",
                {900, QStringLiteral("9%")},
                0},
        RowRule{
            "final_disposals",
            "SELECT count(*) FROM DICNRDISPSFINAL WHERE NDISPSFINAL > ? OR CAST(NDISPSFINAL AS TEXT) LIKE ?",
            {900, QStringLiteral("9%")},
            0},
        RowRule{
            "municipalities_fit_three_digits", "SELECT count(*) FROM MUNCP WHERE NMUNCP >= ?", {1000}, 0}),
    [](const ::testing::TestParamInfo<RowRule>& info) { return std::string(info.param.name); });

} // namespace
