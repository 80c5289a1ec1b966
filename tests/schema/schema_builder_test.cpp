// The database builder: CSV reading, typed loading, and clean failure.
#include "platform/schema_builder.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

using Fields = std::vector<std::optional<QString>>; // nullopt: a null (empty, unquoted) field

// Null and empty QStrings compare equal, so comparing the fields directly could not tell an
// unquoted empty field from a quoted one. Mapping null to nullopt keeps the two apart: the line
// ,"",x becomes {nullopt, "", "x"}.
Fields fieldsOf(const schema::CsvRecord& r) {
    Fields f;
    for (const QString& s : r.fields)
        f.push_back(s.isNull() ? std::nullopt : std::optional<QString>(s));
    return f;
}

// The header counts as a record here, so records[0] holds the column names. records and lines run
// in parallel: lines[i] is the line, counted from 1, on which records[i] starts, and both need the
// same length because the test indexes them together.
struct CsvCase {
    const char* name;
    QByteArray input;
    std::vector<Fields> records;
    std::vector<int> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CsvCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvRead : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRead, GivesFieldsAndStartLines) {
    const CsvCase& c = GetParam();
    QList<schema::CsvRecord> records;
    QString error;
    ASSERT_TRUE(schema::parseCsv(c.input, &records, &error)) << error.toStdString();
    // Has to be fatal: the loop below indexes the expected records with the index of the parsed
    // ones, and extra parsed records would run past the end.
    ASSERT_EQ(records.size(), qsizetype(c.records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        EXPECT_EQ(fieldsOf(records.at(i)), c.records.at(size_t(i))) << "record " << i;
        EXPECT_EQ(records.at(i).line, c.lines.at(size_t(i))) << "record " << i;
    }
}

const QString A = QStringLiteral("a"), B = QStringLiteral("b");

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    ::testing::Values(
        CsvCase{"lf", "a,b\n1,2\n", {{A, B}, {QStringLiteral("1"), QStringLiteral("2")}}, {1, 2}},
        CsvCase{"crlf_and_no_final_newline",
                "a,b\r\n1,2",
                {{A, B}, {QStringLiteral("1"), QStringLiteral("2")}},
                {1, 2}},
        CsvCase{
            "empty_field_is_null_quoted_empty_is_text",
            "a,b,c\n,\"\",x\n",
            {{A, B, QStringLiteral("c")}, {std::nullopt, QString(QLatin1String("")), QStringLiteral("x")}},
            {1, 2}},
        CsvCase{"trailing_comma_gives_null_last_field",
                "a,b\nx,\n",
                {{A, B}, {QStringLiteral("x"), std::nullopt}},
                {1, 2}},
        CsvCase{"quotes_commas_and_line_breaks",
                "a,b\n\"x, \"\"y\"\"\",\"l1\nl2\"\nz,w\n",
                {{A, B},
                 {QStringLiteral("x, \"y\""), QStringLiteral("l1\nl2")},
                 {QStringLiteral("z"), QStringLiteral("w")}},
                {1, 2, 4}},
        CsvCase{"bom_and_blank_lines_and_accents",
                "\xEF\xBB\xBF"
                "a\n\nGás natural\n\n",
                {{A}, {QStringLiteral("Gás natural")}},
                {1, 3}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

TEST(CsvReadErrors, MalformedTextIsRefusedWithItsLine) {
    const struct {
        QByteArray input;
        const char* expected;
    } cases[] = {
        {"a\n\"open\n", "linha 2"},
        {"a,b\n\"x\"y,z\n", "linha 2"},
        {"a\nS\xE3o Paulo\n", "UTF-8"},
    };
    for (const auto& c : cases) {
        QList<schema::CsvRecord> records;
        QString error;
        EXPECT_FALSE(schema::parseCsv(c.input, &records, &error)) << c.input.constData();
        // Checks a fragment only, so the rest of the message may be reworded without touching the
        // cases.
        EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << error.toStdString();
    }
}

// A schema folder written for one test.
class SchemaFolder {
  public:
    // The reference folder has to exist before the CSV files are written, because opening a QFile
    // for writing does not create missing directories.
    SchemaFolder(const QByteArray& sql, const QList<QPair<QString, QByteArray>>& csvs) {
        QDir(dir_.path()).mkdir(QStringLiteral("reference"));
        // Null and empty differ here: QByteArray() leaves schema.sql out altogether, while ""
        // would write an empty file.
        if (!sql.isNull()) write(QStringLiteral("schema.sql"), sql);
        for (const auto& c : csvs)
            write(QStringLiteral("reference/") + c.first, c.second);
    }
    QString path() const { return dir_.path(); }
    // The database goes to a second temporary folder, away from the schema, and nothing exists at
    // this path until a build or a test creates it.
    QString output() const { return QDir(out_.path()).filePath(QStringLiteral("VTQ.MDB")); }

  private:
    // A separate void function because the ASSERT macros return from the function they stand in
    // and cannot be used in a constructor. A failure here is recorded and ends this write, but the
    // constructor carries on with the next file.
    void write(const QString& name, const QByteArray& data) {
        QFile f(QDir(dir_.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir dir_;
    QTemporaryDir out_;
};

// T has a column for each type the loader is tested with, and all but the key may be null, so a
// case can name just the columns it needs. The line break after each column matters little, but
// the CHECK on V does: its text is expected in the error for a value that is too long. P gives the
// duplicate-key case a second table with a valid file of its own.
const QByteArray kTypedSchema = "CREATE TABLE T (\n"
                                "    K INT32 NOT NULL PRIMARY KEY,\n"
                                "    I INT16,\n"
                                "    Y BYTE,\n"
                                "    D DOUBLE,\n"
                                "    C CURRENCY,\n"
                                "    B BOOLEAN,\n"
                                "    A DATETIME,\n"
                                "    V VARCHAR(5) CHECK (length(V) <= 5),\n"
                                "    M TEXT\n"
                                ");\n"
                                "CREATE TABLE P (K INT32 NOT NULL PRIMARY KEY);\n";

TEST(BuildDatabase, BindsEachFieldAsItsColumnDeclares) {
    // Row 1 takes the ends of two ranges, -32768 for INT16 and 255 for BYTE, then -1 as a true
    // value, a quoted empty text and a text with a line break. Row 2 leaves fields empty to get
    // nulls, spells its boolean as a word and gives a time without a date.
    SchemaFolder folder(kTypedSchema, {{QStringLiteral("T.csv"),
                                        "K,I,Y,D,C,B,A,V,M\n"
                                        "1,-32768,255,2.5,10.25,-1,2024-02-29,\"\",\"duas\nlinhas\"\n"
                                        "2,,,,,false,08:30:00,São,\n"}});
    QString error;
    ASSERT_TRUE(schema::buildDatabase(folder.path(), folder.output(), &error)) << error.toStdString();

    // Declared after folder and so destroyed before it, which matters because folder deletes the
    // directory that holds the database.
    schema::Inspector db(folder.output());
    // typeof() returns SQLite's storage class, which tells the number 2.5 from the text "2.5". The
    // indexes used below follow this select list: 0 is typeof(I), 6 is B, 8 is A, 10 is V and 11
    // is M.
    const auto rows = db.query(QStringLiteral(
        "SELECT typeof(I), I, typeof(Y), typeof(D), D, typeof(C), B, typeof(A), A, typeof(V), V, M "
        "FROM T ORDER BY K"));
    ASSERT_EQ(rows.size(), 2);
    const QVariantList first{QStringLiteral("integer"),
                             -32768,
                             QStringLiteral("integer"),
                             QStringLiteral("real"),
                             2.5,
                             QStringLiteral("real"),
                             1,
                             QStringLiteral("text"),
                             QStringLiteral("2024-02-29"),
                             QStringLiteral("text"),
                             QString(),
                             QStringLiteral("duas\nlinhas")};
    // Values are compared as strings, so the integer type the driver returns does not matter; the
    // typeof() columns carry the type check. They also show that the empty V of row 1 is text and
    // not null, which would read as an empty string too.
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(rows[0][i].toString(), first[i].toString()) << "column " << i;
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("null"));
    EXPECT_EQ(rows[1][6].toInt(), 0);
    EXPECT_EQ(rows[1][8].toString(), QStringLiteral("08:30:00"));
    EXPECT_EQ(rows[1][10].toString(), QStringLiteral("São"));
    EXPECT_TRUE(rows[1][11].isNull());
    // SQLite keeps its rollback journal beside the database under this suffix; one left behind
    // would mean that a transaction had not been finished.
    EXPECT_FALSE(QFile::exists(folder.output() + QStringLiteral("-journal")));
}

struct FailureCase {
    const char* name;
    QByteArray sql; // null: no schema.sql
    // Pairs of file name and content, written under reference/.
    QList<QPair<QString, QByteArray>> csvs;
    const char* expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BuildFailure, ReportsTheCauseAndLeavesNoFile) {
    const FailureCase& c = GetParam();
    SchemaFolder folder(c.sql, c.csvs);
    QString error;
    // Not fatal, so the checks for leftover files still run when a build wrongly succeeds.
    EXPECT_FALSE(schema::buildDatabase(folder.path(), folder.output(), &error));
    // Decoded as UTF-8 because expected texts such as "não é um número" hold accents, which a
    // Latin-1 reading would garble.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(folder.output()));
    EXPECT_FALSE(QFile::exists(folder.output() + QStringLiteral("-journal")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFailure,
    ::testing::Values(
        FailureCase{"no_schema_file", QByteArray(), {}, "schema.sql"},
        FailureCase{"sql_error_names_its_line",
                    "CREATE TABLE A (X INT32);\n\nCREATE TABLE B (X INT32,);\n",
                    {},
                    "schema.sql, linha 3"},
        FailureCase{"csv_of_unknown_table", kTypedSchema, {{QStringLiteral("Q.csv"), "K\n1\n"}}, "Q.csv"},
        FailureCase{"unknown_column",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,Z\n1,2\n"}},
                    "não tem a coluna \"Z\""},
        FailureCase{
            "repeated_column", kTypedSchema, {{QStringLiteral("T.csv"), "K,I,i\n1,2,3\n"}}, "duas vezes"},
        FailureCase{"wrong_field_count",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,I\n1,2\n3\n"}},
                    "T.csv, linha 3"},
        FailureCase{"text_in_integer_column",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,I\n1,x1\n"}},
                    "coluna I: \"x1\" não é um número inteiro"},
        FailureCase{"integer_out_of_range",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,I\n1,40000\n"}},
                    "fora da faixa"},
        FailureCase{
            "byte_below_zero", kTypedSchema, {{QStringLiteral("T.csv"), "K,Y\n1,-1\n"}}, "fora da faixa"},
        FailureCase{"decimal_comma",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,D\n1,\"2,5\"\n"}},
                    "não é um número"},
        FailureCase{"not_yes_no", kTypedSchema, {{QStringLiteral("T.csv"), "K,B\n1,talvez\n"}}, "sim/não"},
        FailureCase{"date_not_iso",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,A\n1,31/12/2024\n"}},
                    "não é uma data"},
        FailureCase{"text_too_long",
                    kTypedSchema,
                    {{QStringLiteral("T.csv"), "K,V\n1,abcdef\n"}},
                    "CHECK constraint failed: length(V)"},
        FailureCase{"duplicate_key_in_a_later_file",
                    kTypedSchema,
                    {{QStringLiteral("P.csv"), "K\n1\n"}, {QStringLiteral("T.csv"), "K\n7\n7\n"}},
                    "T.csv, linha 3"},
        FailureCase{"not_utf8", kTypedSchema, {{QStringLiteral("T.csv"), "K,V\n1,S\xE3o\n"}}, "UTF-8"},
        FailureCase{"header_missing", kTypedSchema, {{QStringLiteral("T.csv"), ""}}, "cabeçalho"},
        FailureCase{"foreign_key_to_a_non_key_column",
                    "CREATE TABLE M (K INT32, X INT32);\n"
                    "CREATE TABLE D (K INT32 REFERENCES M (X));\n",
                    {},
                    "foreign key mismatch"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(BuildDatabase, NeverOverwritesAnExistingFile) {
    SchemaFolder folder(kTypedSchema, {});
    {
        // The inner scope closes the file, which puts its content on disk before the build runs.
        QFile f(folder.output());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dados do usuário");
    }
    QString error;
    EXPECT_FALSE(schema::buildDatabase(folder.path(), folder.output(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("já existe"))) << error.toStdString();
    QFile f(folder.output());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refusal alone is not enough: the bytes must be unchanged, since a build could truncate
    // the file first and report the error afterwards.
    EXPECT_EQ(f.readAll(), QByteArray("dados do usuário"));
}

TEST(BuildDatabase, ProjectSchemaLoadsEveryReferenceRow) {
    const QString schemaDir = QDir(testsupport::sourceDir()).filePath(QStringLiteral("schema"));
    QTemporaryDir out;
    const QString file = QDir(out.path()).filePath(QStringLiteral("VTQ.MDB"));
    QString error;
    ASSERT_TRUE(schema::buildDatabase(schemaDir, file, &error)) << error.toStdString();

    schema::Inspector db(file);
    const QDir ref(QDir(schemaDir).filePath(QStringLiteral("reference")));
    const QStringList csvs = ref.entryList({QStringLiteral("*.csv")}, QDir::Files);
    // Without this an empty or misplaced folder would pass, as the loop would have nothing to
    // check.
    ASSERT_FALSE(csvs.isEmpty());
    for (const QString& csv : csvs) {
        QFile f(ref.filePath(csv));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << csv.toStdString();
        QList<schema::CsvRecord> records;
        ASSERT_TRUE(schema::parseCsv(f.readAll(), &records, &error)) << csv.toStdString();
        // Drops the four characters of ".csv"; the rest of the file name is the table name.
        const QString table = csv.chopped(4);
        // A table name cannot be bound as a parameter, so it is put into the text as a quoted
        // identifier.
        const auto count = db.query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        // Stops before count[0] is read when the query gave no row, for example because no table
        // has the file's name.
        ASSERT_EQ(count.size(), 1) << table.toStdString() << ": " << db.lastError().toStdString();
        // The header is one of the parsed records but not a row of the table: a file with 11
        // records must give 10 rows.
        EXPECT_EQ(count[0][0].toLongLong(), records.size() - 1) << table.toStdString();
    }
}

} // namespace
