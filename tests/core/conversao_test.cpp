/*
 * Checks the conversions between numbers in the regional notation and SQL literals, bound values
 * and doubles. The separators come from the INTL section of a win.ini in a temporary folder, whose
 * path is state shared by the whole process, so a case sets its keys first and converts
 * afterwards. The last test puts a pipe or a folder in that file's place and does the reading and
 * writing in a child process, which hands its findings back as text.
 */
#include "core/conversao.h"

#include "core/errors.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include "core/unidade.h"
#include "tests/support/child_process.h"
#include "tests/support/msgbox_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A WIN.INI of our own, with the separators each case asks for ("" = key missing).
class Separadores : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        sys::setIniFile(dir_.filePath(QStringLiteral("win.ini")));
    }
    // Runs before dir_ is destroyed, so the tests that follow do not keep a path into a deleted
    // folder.
    void TearDown() override { sys::setIniFile(QString()); }
    // Sets or removes both keys on each call, so a second call in one test inherits nothing from
    // the first.
    void usar(const QString& decimal, const QString& milhar) {
        definir(QStringLiteral("sDecimal"), decimal);
        definir(QStringLiteral("sThousand"), milhar);
    }
    // The text <ausente> removes the key, while any other text, an empty one included, is written
    // as its value. The two cases differ: a missing sThousand makes "&" the grouping mark, an
    // empty one makes it a blank.
    static void definir(const QString& chave, const QString& valor) {
        if (valor == QLatin1String("<ausente>"))
            sys::removeIniValue(QStringLiteral("INTL"), chave);
        else
            sys::setIniValue(QStringLiteral("INTL"), chave, valor);
    }

  private:
    QTemporaryDir dir_;
};

// Covers both ways to miss: a key absent from a section that exists, and a section that does not
// exist. The sDecimal read shows that a key that is present keeps its own value.
TEST_F(Separadores, LerIniGivesAmpersandForAMissingKey) {
    usar(QStringLiteral(","), QStringLiteral("<ausente>"));
    EXPECT_EQ(Ler_Ini(QStringLiteral("INTL"), QStringLiteral("sDecimal"), QStringLiteral("WIN.INI")),
              QStringLiteral(","));
    EXPECT_EQ(Ler_Ini(QStringLiteral("INTL"), QStringLiteral("sThousand"), QStringLiteral("WIN.INI")),
              QStringLiteral("&"));
    EXPECT_EQ(Ler_Ini(QStringLiteral("NADA"), QStringLiteral("sDecimal"), QStringLiteral("WIN.INI")),
              QStringLiteral("&"));
}

struct CasoSql {
    const char* decimal;
    const char* milhar;
    vtq::Value valor;
    const char* sql;
};

void PrintTo(const CasoSql& c, std::ostream* os) {
    *os << '"' << c.valor.toString().toStdString() << "\" with '" << c.decimal << "' and '" << c.milhar
        << "'";
}

// Takes WithParamInterface and not TestWithParam, because Separadores already derives from Test
// and a second Test base would be ambiguous.
class ValorSql : public Separadores, public ::testing::WithParamInterface<CasoSql> {};

TEST_P(ValorSql, WritesTheEngineNotation) {
    const CasoSql& c = GetParam();
    usar(QString::fromUtf8(c.decimal), QString::fromUtf8(c.milhar));
    EXPECT_EQ(Valor_SQL(c.valor), QString::fromUtf8(c.sql))
        << "decimal '" << c.decimal << "' thousands '" << c.milhar << "'";
}

// Grouping marks are dropped and the first decimal mark becomes a point: "1.234,56" loses its
// point, giving "1234,56", and then becomes "1234.56". Later decimal marks stay, so "1,2,3" gives
// "1.2,3". Dates, booleans, empty and null values give an empty text, while text that is no number
// passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorSql,
    ::testing::Values(
        // the program's usual setting
        CasoSql{",", ".", vtq::Value("1.234,56"), "1234.56"}, CasoSql{",", ".", vtq::Value("12,5"), "12.5"},
        CasoSql{",", ".", vtq::Value("12"), "12"},
        CasoSql{",", ".", vtq::Value("1.5"), "15"}, // the point is a grouping mark
        CasoSql{",", ".", vtq::Value("1,2,3"), "1.2,3"}, CasoSql{",", ".", vtq::Value(0.5), "0.5"},
        CasoSql{",", ".", vtq::Value(1234567.25), "1234567.25"}, CasoSql{",", ".", vtq::Value(-42), "-42"},
        CasoSql{",", ".", vtq::Value::currency(10.5), "10.5"},
        CasoSql{",", ".", vtq::Value(QDate(2024, 5, 1)), ""}, CasoSql{",", ".", vtq::Value(), ""},
        CasoSql{",", ".", vtq::Value::null(), ""}, CasoSql{",", ".", vtq::Value(true), ""},
        CasoSql{",", ".", vtq::Value("abc"), "abc"},
        // the other notation
        CasoSql{".", ",", vtq::Value("1,234.56"), "1234.56"}, CasoSql{".", ",", vtq::Value("12,5"), "125"},
        // a missing key makes "&" the separator: a decimal comma stays
        CasoSql{"<ausente>", ".", vtq::Value("1.234,5"), "1234,5"},
        CasoSql{"<ausente>", ".", vtq::Value(0.5), "0,5"},
        CasoSql{",", "<ausente>", vtq::Value("1.234,5"), "1.234.5"},
        // a longer value counts by its first character; an empty one is a blank
        CasoSql{",x", ".y", vtq::Value("1.234,5"), "1234.5"},
        CasoSql{",", "", vtq::Value("1 234,5"), "1234.5"}));

// The kind follows the literal: "1.234,56" has a fraction and is bound as a Double, "12" has none
// and is bound as an Integer. Empty text and null are bound as null, not as zero.
TEST_F(Separadores, ValorSqlNumeroBindsANumber) {
    usar(QStringLiteral(","), QStringLiteral("."));
    const vtq::Value d = Valor_SQL_Numero(vtq::Value("1.234,56"));
    EXPECT_EQ(d.kind(), vtq::Value::Kind::Double);
    EXPECT_DOUBLE_EQ(d.rawDouble(), 1234.56);

    const vtq::Value i = Valor_SQL_Numero(vtq::Value("12"));
    EXPECT_EQ(i.kind(), vtq::Value::Kind::Integer);
    EXPECT_EQ(i.rawInt(), 12);

    EXPECT_DOUBLE_EQ(Valor_SQL_Numero(vtq::Value(0.5)).toDouble(), 0.5);
    EXPECT_TRUE(Valor_SQL_Numero(vtq::Value("")).isNull());
    EXPECT_TRUE(Valor_SQL_Numero(vtq::Value::null()).isNull());

    // What the engine refused as a literal is refused here too, never bound as something else:
    // a database error, so the handler stops after its message instead of offering to go on.
    for (const char* ruim : {"abc", "1,2,3", "12a"}) {
        SCOPED_TRACE(ruim);
        testsupport::MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        // The box is answered OK, which lets the trap go on after an ordinary error, so stopping
        // here can only come from the error being a database one.
        Trap trap;
        bool seguiu = false;
        trap([&] { Valor_SQL_Numero(vtq::Value(ruim)); });
        // Goes through the same trap on purpose: a stopped trap skips its later steps, so seguiu
        // stays false.
        trap([&] { seguiu = true; });
        EXPECT_TRUE(trap.stopped());
        EXPECT_FALSE(seguiu);
        ASSERT_EQ(rec.shown().size(), 1);
        EXPECT_TRUE(rec.shown()[0].title.startsWith(QStringLiteral("-Fonte : DAO")));
        EXPECT_TRUE(rec.prompts()[0].contains(QStringLiteral("3075:")));
    }
    // Without the decimal key the comma of "12,5" is not converted, so the number is refused. No
    // trap is used here, so the exception itself reaches EXPECT_THROW.
    usar(QStringLiteral("<ausente>"), QStringLiteral("."));
    EXPECT_THROW(Valor_SQL_Numero(vtq::Value("12,5")), dao::DaoError);
}

// The argument can be changed by the call, so each row also checks the text left in the caller's
// variable. A lone decimal mark, with or without blanks around it, counts as zero and empties the
// variable; " 12,5 " is read as 12.5 and keeps its blanks.
TEST_F(Separadores, ValorNumericoReadsTheLocaleNotation) {
    usar(QStringLiteral(","), QStringLiteral("."));
    struct Caso {
        const char* texto;
        double numero;
        const char* depois; // the caller's variable afterwards
        bool inteiroZero;
    };
    for (const Caso& c : {Caso{"12,5", 12.5, "12,5", false}, Caso{" 12,5 ", 12.5, " 12,5 ", false},
                          Caso{"1.234,5", 1234.5, "1.234,5", false}, Caso{"7", 7, "7", false},
                          Caso{"", 0, "", true}, Caso{",", 0, "", true}, Caso{"  ,  ", 0, "", true}}) {
        QString texto = QString::fromUtf8(c.texto);
        const vtq::Value v = Valor_Numerico(texto);
        EXPECT_EQ(texto, QString::fromUtf8(c.depois)) << c.texto;
        EXPECT_DOUBLE_EQ(v.toDouble(), c.numero) << c.texto;
        // The zero given for an empty text or a lone comma is an Integer, whereas parsed digits
        // give a Double even when whole, as with "7".
        EXPECT_EQ(v.kind(), c.inteiroZero ? vtq::Value::Kind::Integer : vtq::Value::Kind::Double) << c.texto;
    }
    // Blanks alone are a type mismatch, unlike "" and "  ,  ", which give zero.
    for (const char* ruim : {"   ", "abc", "x12"}) {
        try {
            Valor_Numerico(QString::fromUtf8(ruim));
            // Without this an accepted text would raise nothing and the loop would pass.
            ADD_FAILURE() << '"' << ruim << "\" was accepted";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number, rt::errTypeMismatch) << ruim;
        }
    }
}

// The per-user win.ini is no ordinary file: a pipe that no program writes (opened to be read, it
// would wait for a writer for ever), or a folder. The conversions read it as its defaults ("," and
// "."), at once; writing a key refuses in words naming the file, without waiting either, and leaves
// what stands at the name as it was. Each case runs in a child with a deadline, so that a wait
// fails the test.
TEST_F(Separadores, AWinIniThatIsNoOrdinaryFileReadsAsTheDefaultsAndRefusesAWrite) {
    const QString ini = sys::iniFile();
    const QString citado = QLatin1Char('"') + ini + QLatin1Char('"');
    const struct {
        const char* nome;
        std::function<bool()> preparar;
        QString palavras; // of a write
    } casos[] = {
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(ini).constData(), 0666) == 0; },
         citado +
             QStringLiteral(" não é um arquivo comum (é um dispositivo, um canal ou outro objeto do sistema) "
                            "e não pode ser lido nem gravado.")},
        {"folder", [&] { return QDir().mkpath(ini + QStringLiteral("/dentro")); },
         QStringLiteral(
             "Existe uma pasta com o nome do arquivo %1: o arquivo não pode ser gravado nem lido ali.")
             .arg(citado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.preparar());
        sys::setIniFile(ini); // read anew
        // The child returns one line per finding and the comparison is made in the parent, where a
        // failure counts for this test.
        const QString achado = testsupport::executarEmFilho({-1, false, 30}, [&] {
            QStringList visto;
            visto << rt::Str(vtq::Value(1234.5)) << Valor_SQL(vtq::Value("1.234,56"))
                  << Ler_Ini(QStringLiteral("INTL"), QStringLiteral("sDecimal"), QStringLiteral("WIN.INI"));
            // Setting a key and removing one are both tried, since each has to rewrite the file. A
            // write that went through would leave "gravado" where the refusal is expected.
            for (const auto& gravar : std::initializer_list<std::function<void()>>{
                     [] {
                         sys::setIniValue(QStringLiteral("INTL"), QStringLiteral("sDecimal"),
                                          QStringLiteral("."));
                     },
                     [] { sys::removeIniValue(QStringLiteral("INTL"), QStringLiteral("sThousand")); }}) {
                try {
                    gravar();
                    visto << QStringLiteral("gravado");
                } catch (const std::exception& e) {
                    // The exception is turned into its message inside the child, because only text
                    // comes back from it.
                    visto << Mensagem_Unidade(e);
                }
            }
            return visto.join(QLatin1Char('\n'));
        });
        // Five lines are expected: three reads made with the default separators, then the same
        // refusal for each of the two writes.
        EXPECT_EQ(achado.toStdString(), QStringList({QStringLiteral("1234,5"), QStringLiteral("1234.56"),
                                                     QStringLiteral(","), c.palavras, c.palavras})
                                            .join(QLatin1Char('\n'))
                                            .toStdString());
        const QFileInfo depois(ini);
        EXPECT_TRUE(depois.exists() && !depois.isFile()) << "what stood at the name was replaced";
        // Looks for leftover files with ".vtq-" in their names beside the ini; QDir::Hidden is
        // needed to list names that begin with a point.
        EXPECT_TRUE(QDir(depois.path()).entryList(QDir::Hidden | QDir::Files).filter(".vtq-").isEmpty());
        // The name must be free before the next case, as mkpath could not make a folder where the
        // pipe still stands. The folder holds "dentro", so it has to be removed recursively.
        if (depois.isDir())
            QDir(ini).removeRecursively();
        else
            QFile::remove(ini);
    }
}

} // namespace
