// The legacy conversions: text form, Format, Val, locale conversion, rounding, strings, dates.
#include "platform/runtime.h"
#include "platform/system.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using rt::Value;

namespace {

// The text comes back as UTF-8, so the accented literals below match only while this source file
// is stored as UTF-8 too.
std::string S(const QString& s) {
    return s.toStdString();
}

// Separators and formats of a fresh store: "," and "." unless a test sets others.
class RuntimeTest : public ::testing::Test {
  protected:
    // A fatal assertion here returns at once and the test framework then skips the test body, so
    // no test runs against a store whose directory could not be made.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        sys::setIniFile(dir_.filePath(QStringLiteral("win.ini")));
        sys::resetLocaleInfo();
    }
    // The store path, the locale values and the current time live in sys and rt, not in the
    // fixture, so anything a test changed would reach the next test without this reset. It runs
    // before dir_ is destroyed, so the path is dropped while the directory still exists.
    void TearDown() override {
        sys::setIniFile(QString());
        sys::resetLocaleInfo();
        rt::setNow(QDateTime());
    }
    // Writes both signs to the store. Tests call it halfway through and expect the very next
    // conversion to use the new signs, so the conversions must not hold on to values read earlier.
    static void separators(const char* dec, const char* tho) {
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sDecimal"), QString::fromUtf8(dec));
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sThousand"), QString::fromUtf8(tho));
    }
    // Each test gets its own fixture object, hence its own empty directory, which is deleted along
    // with the object.
    QTemporaryDir dir_;
};

// Runs f and returns the number of the RuntimeError it throws, or 0 if it throws nothing.
// Exceptions of other types pass through and fail the test.
template <class F> long errorNumber(F f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

// The C++ type of the first initialiser picks the kind of Value: 100 and 100.0 enter as different
// number types, true as a boolean, a literal as text.
struct TextCase {
    Value value;
    const char* expected;
};

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is stored as about 0.30000000000000004
// and must print 0,3. Digits beyond the fifteenth become zeros, so 123456789012345678 ends in
// 346000. Negative zero loses its sign, and Empty and Null both give empty text.
TEST_F(RuntimeTest, DefaultTextFormHasFifteenDigitsNoExponentAndTheSettingsSeparator) {
    const TextCase cases[] = {
        {0.1 + 0.2, "0,3"},
        {1e15, "1000000000000000"},
        {1234.5, "1234,5"},
        {-0.5, "-0,5"},
        {100.0, "100"},
        {-0.0, "0"},
        {Value(100), "100"},
        {2.0 / 3.0, "0,666666666666667"},
        {1e-5, "0,00001"},
        {123456789012345678.0, "123456789012346000"},
        {Value::currency(12.5), "12,5"},
        {true, "Verdadeiro"},
        {false, "Falso"},
        {Value(), ""},
        {Value::null(), ""},
        {"  texto ", "  texto "},
        {QDate(2024, 3, 5), "05/03/2024"},
        {QDate(2018, 11, 4), "04/11/2018"},
        {QTime(8, 5, 0), "08:05:00"},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 5, 9)), "05/03/2024 08:05:09"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(S(rt::Str(c.value)), c.expected) << c.expected;

    separators(".", ",");
    EXPECT_EQ(S(rt::Str(1234.5)), "1234.5");
}

// Shared by the number, text and date tests of Format. The kind of value and the pattern together
// decide which rules apply.
struct FormatCase {
    Value value;
    const char* pattern;
    const char* expected;
};

TEST_F(RuntimeTest, FormatNumberPatterns) {
    // Digits fill the placeholders from the right around literals: 12 under 000-0 gives 001-2.
    // Surplus digits go in at the leftmost placeholder, so 123456 gives 12345-6. Semicolons
    // separate the positive, negative and zero sections, and the negative one prints no sign of
    // its own. A percent sign multiplies by 100 before rounding: 0.125 becomes 12.5, then 13%.
    // Numeric text is formatted as a number, while other text such as "Null" comes back unchanged.
    const FormatCase cases[] = {
        {7, "000", "007"},
        {12.0, "000000", "000012"},
        {1234, "000", "1234"},
        {1234.565, "#,##0.00", "1.234,57"},
        {0.005, "#,##0.00", "0,01"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {1234567.891, "####,###,###,##0.00", "1.234.567,89"},
        {12.5, "########0.00", "12,50"},
        {0.25, "0.0", "0,3"},
        {-0.25, "0.0", "-0,3"},
        {2.5, "0", "3"},
        {-0.001, "0.00", "0,00"},
        {-0.5, "0", "-1"},
        {999.995, "#,##0.00", "1.000,00"},
        {12, "000-0", "001-2"},
        {123456, "000-0", "12345-6"},
        {12345678, "###0-0000", "1234-5678"},
        {5678, "###0-0000", "0-5678"},
        {1234567, "00000-000", "01234-567"},
        {11, "0000", "0011"},
        {5, "#.##", "5,"},
        {1.5, "#.##", "1,5"},
        {0, "#", ""},
        {0.125, "0%", "13%"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {5, "\"R$ \"#,##0.00", "R$ 5,00"},
        {5, "\\#0", "#5"},
        {Value(), "000", "000"},
        {"12,5", "0.00", "12,50"},
        {"12345678000195", "00000000000000", "12345678000195"},
        {"Null", "00000000000000", "Null"},
        {Value::null(), "000", ""},
        {1234.5, "", "1234,5"},
        {1234.565, "Standard", "1.234,57"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(S(rt::Format(c.value, QString::fromUtf8(c.pattern))), c.expected) << c.pattern;

    // In the pattern the comma stands for grouping and the point for decimals whatever the
    // settings are. Only the signs in the output change.
    separators(".", ",");
    EXPECT_EQ(S(rt::Format(1234.565, QStringLiteral("#,##0.00"))), "1,234.57");
}

// With 123 under @@.@@@ the last three places take the digits and the first two become blanks. A
// leading ! fills from the left instead, & leaves out missing characters where @ pads, and text
// longer than the pattern is kept whole.
TEST_F(RuntimeTest, FormatTextPatternsFillFromTheRight) {
    const FormatCase cases[] = {
        {"123", "@@.@@@", "  .123"},
        {"12345678000195", "@@.@@@.@@@/@@@@-@@", "12.345.678/0001-95"},
        {"_1234567", "@@@@-@@@@", "_123-4567"},
        {12345678, "@@@@-@@@@", "1234-5678"},
        {"abcd", "@@", "abcd"},
        {"ab", "!@@@", "ab "},
        {"ab", "&&&", "ab"},
        {"abc", ">", "ABC"},
        {"ABC", "<@@@@", " abc"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(S(rt::Format(c.value, QString::fromUtf8(c.pattern))), c.expected) << c.pattern;
}

// The same mm means month in a date and minutes once an hour has come before it, so dd/mm/yyyy
// hh:mm must print 03 first and 05 second. Text that reads as a date or time is converted first,
// other text is returned as it is, and the number 36526 is taken as a day serial.
TEST_F(RuntimeTest, FormatDatePatternsReadMinutesAfterHours) {
    const QDateTime dt(QDate(2024, 3, 5), QTime(8, 5, 9));
    const FormatCase cases[] = {
        {dt, "dd/mm/yyyy", "05/03/2024"},
        {dt, "MM/DD/YYYY", "03/05/2024"},
        {dt, "yyyy-mm-dd", "2024-03-05"},
        {dt, "hh:mm:ss", "08:05:09"},
        {dt, "hh:nn", "08:05"},
        {dt, "dd/mm/yyyy hh:mm", "05/03/2024 08:05"},
        {dt, "d/m/yy", "5/3/24"},
        {dt, "dddd, d \"de\" mmmm", "terça-feira, 5 de março"},
        {dt, "Short Date", "05/03/2024"},
        {dt, "h:mm AM/PM", "8:05 AM"},
        {"08:30", "hh:nn", "08:30"},
        {"05/03/2024", "mm/dd/yyyy", "03/05/2024"},
        {"abc", "dd/mm/yyyy", "abc"},
        {Value::null(), "dd/mm/yyyy", ""},
        {36526, "dd/mm/yyyy", "01/01/2000"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(S(rt::Format(c.value, QString::fromUtf8(c.pattern))), c.expected) << c.pattern;
}

// A tie goes to the even neighbour: 2.665 gives 2.66 and 2.675 gives 2.68. The double nearest
// 2.675 lies slightly below the tie, so ties have to be recognised from the decimal form and not
// from the exact binary value.
TEST_F(RuntimeTest, RoundingHalvesToEvenUnlikeFormat) {
    struct Case {
        double v;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},      {-2.5, 0, -2},      {0.5, 0, 0},
        {2.4999, 0, 2},   {2.665, 2, 2.66}, {2.675, 2, 2.68},   {1234.565, 2, 1234.56},
        {0.125, 2, 0.12}, {1.005, 2, 1.0},  {-1.235, 2, -1.24}, {12.3456, 3, 12.346},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rt::Round(c.v, c.digits), c.expected) << c.v << " " << c.digits;
    // The same 2.665 that Round takes down to 2.66 goes up here. Sharing one rounding routine
    // between the two would break one of these expectations.
    EXPECT_EQ(S(rt::Format(2.665, QStringLiteral("0.00"))), "2,67");
    EXPECT_EQ(S(rt::Format(3.5, QStringLiteral("0"))), "4");

    // The integer conversions also send halves to the even neighbour, and text is read with the
    // settings' separators first: "12,5" becomes 12.5 and then 12.
    EXPECT_EQ(rt::CLng(2.5), 2);
    EXPECT_EQ(rt::CLng(3.5), 4);
    EXPECT_EQ(rt::CInt(-3.5), -4);
    EXPECT_EQ(rt::CLng("12,5"), 12);
    EXPECT_EQ(rt::CLng(2147483647.0), 2147483647);
    // The range is checked on the rounded value: 32767.6 becomes 32768, one more than a 16-bit
    // integer holds.
    EXPECT_EQ(errorNumber([] { rt::CInt(32767.6); }), rt::errOverflow);
    EXPECT_EQ(errorNumber([] { rt::CLng(3e9); }), rt::errOverflow);
    EXPECT_EQ(errorNumber([] { rt::CLng("abc"); }), rt::errTypeMismatch);
    EXPECT_EQ(errorNumber([] { rt::Round(1.5, -1); }), rt::errInvalidCall);
}

// Blanks, tabs and line breaks are skipped even between digits, so " 1 2" is 12. Reading stops at
// the first character that cannot continue the number, D works as an exponent mark like E, and an
// exponent without digits is ignored. Text with no number gives 0, not an error.
TEST_F(RuntimeTest, ValReadsTheLeadingNumberWithAPoint) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12abc", 12},  {" 1 2", 12},  {"", 0},        {"1.5e2", 150}, {"-3.7", -3.7},
        {"1,5", 1},     {".5", 0.5},   {"abc", 0},     {" - 4", -4},   {"1e", 1},
        {"1.2.3", 1.2}, {"2D3", 2000}, {"\t7\n8", 78}, {"+5x", 5},     {"-", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rt::Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Val ignores the settings: the point is always the decimal point.
    separators(",", ".");
    // Reading ends at the comma. CDbl turns the same text into 1234.5 under these settings.
    EXPECT_DOUBLE_EQ(rt::Val(QStringLiteral("1.234,5")), 1.234);
    EXPECT_EQ(errorNumber([] { rt::Val(QStringLiteral("1e999")); }), rt::errOverflow);
}

// Thousand separators are dropped without checking the group size, so "1.5" reads as 15. Unlike
// Val, the whole text has to form a number, apart from blanks around it.
TEST_F(RuntimeTest, CDblFollowsTheSettingsSeparators) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case comma[] = {
        {"1.234,56", 1234.56}, {"12,5", 12.5},  {"12", 12},  {"1.5", 15}, {" 7 ", 7},
        {"-3,25", -3.25},      {"1,5E3", 1500}, {",5", 0.5},
    };
    for (const Case& c : comma)
        EXPECT_DOUBLE_EQ(rt::CDbl(QString::fromUtf8(c.text)), c.expected) << c.text;
    // IsNumeric has to refuse exactly what CDbl refuses here, so that callers can test before
    // converting. Note "1E", which Val accepts as 1, and "1,5.3", where a thousand separator
    // follows the decimal one.
    for (const char* bad : {"", "   ", "abc", "1,2,3", ",", "12a", "1,5.3", "1E"}) {
        EXPECT_EQ(errorNumber([bad] { rt::CDbl(QString::fromUtf8(bad)); }), rt::errTypeMismatch) << bad;
        EXPECT_FALSE(rt::IsNumeric(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(errorNumber([] { rt::CDbl(Value::null()); }), rt::errInvalidUseOfNull);
    EXPECT_DOUBLE_EQ(rt::CDbl(true), -1);

    // With the signs swapped, the comma is now the one that gets dropped: "1,5" becomes 15.
    separators(".", ",");
    const Case point[] = {{"1,234.56", 1234.56}, {"12.5", 12.5}, {"1,5", 15}};
    for (const Case& c : point)
        EXPECT_DOUBLE_EQ(rt::CDbl(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// A raw read of a missing key returns the default its caller passes, here "&", while the separator
// functions fall back to their own signs. The raw read also asks for INTL where the keys use intl,
// so section names must match regardless of case.
TEST_F(RuntimeTest, MissingSeparatorKeysReadAsAmpersandButConversionsKeepTheComma) {
    sys::removeIniValue(QStringLiteral("intl"), QStringLiteral("sDecimal"));
    sys::removeIniValue(QStringLiteral("intl"), QStringLiteral("sThousand"));
    EXPECT_EQ(S(sys::GetPrivateProfileString(QStringLiteral("INTL"), QStringLiteral("sDecimal"),
                                             QStringLiteral("&"))),
              "&");
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(sys::thousandSeparator(), QLatin1Char('.'));
    EXPECT_DOUBLE_EQ(rt::CDbl(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_EQ(S(rt::Str(0.5)), "0,5");
}

TEST_F(RuntimeTest, StringFunctionsAreOneBased) {
    EXPECT_EQ(S(rt::Mid(QStringLiteral("abc"), 2)), "bc");
    EXPECT_EQ(S(rt::Mid(QStringLiteral("abc"), 4)), "");
    EXPECT_EQ(S(rt::Mid(QStringLiteral("abc"), 2, 5)), "bc");
    EXPECT_EQ(S(rt::Mid(QStringLiteral("abc"), 1, 0)), "");
    // Ã counts as one character, so position 7 is the blank after the word. A length beyond the
    // end is cut, not refused.
    EXPECT_EQ(S(rt::Mid(QStringLiteral("VERSÃO 1.5"), 7, 10)), " 1.5");
    EXPECT_EQ(errorNumber([] { rt::Mid(QStringLiteral("abc"), 0); }), rt::errInvalidCall);
    EXPECT_EQ(errorNumber([] { rt::Mid(QStringLiteral("abc"), 1, -1); }), rt::errInvalidCall);
    EXPECT_EQ(S(rt::Left(QStringLiteral("abc"), 5)), "abc");
    EXPECT_EQ(S(rt::Right(QStringLiteral("000015"), 6)), "000015");
    // Zero padding to a fixed width: the joined text has seven characters and the last six remain.
    EXPECT_EQ(S(rt::Right(QStringLiteral("00000") + QStringLiteral("15"), 6)), "000015");
    EXPECT_EQ(errorNumber([] { rt::Left(QStringLiteral("abc"), -1); }), rt::errInvalidCall);

    struct Case {
        int start;
        const char* s;
        const char* what;
        rt::Compare cmp;
        int expected;
    };
    // The result counts from the beginning of the text, not from start: searching "abcabc" from 2
    // finds "a" at 4. An empty search text is found at start itself, unless start lies past the
    // end or the searched text is empty, which give 0.
    const Case cases[] = {
        {1, "abc", "c", rt::vbBinaryCompare, 3},    {1, "abc", "d", rt::vbBinaryCompare, 0},
        {1, "abc", "", rt::vbBinaryCompare, 1},     {1, "", "", rt::vbBinaryCompare, 0},
        {2, "abcabc", "a", rt::vbBinaryCompare, 4}, {4, "abc", "", rt::vbBinaryCompare, 0},
        {3, "abc", "", rt::vbBinaryCompare, 3},     {1, "ABC", "b", rt::vbBinaryCompare, 0},
        {1, "ABC", "b", rt::vbTextCompare, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::InStr(c.start, QString::fromUtf8(c.s), QString::fromUtf8(c.what), c.cmp), c.expected)
            << c.start << " " << c.s << " " << c.what;
    EXPECT_EQ(rt::InStr(QStringLiteral("a/b"), QStringLiteral("/")), 2);
    EXPECT_EQ(errorNumber([] { rt::InStr(0, QStringLiteral("abc"), QStringLiteral("a")); }),
              rt::errInvalidCall);

    // Only blanks are trimmed; the tabs stay and also shield whatever lies inside them.
    EXPECT_EQ(S(rt::Trim(QStringLiteral("  \ta b\t  "))), "\ta b\t");
    EXPECT_EQ(S(rt::LTrim(QStringLiteral("  a  "))), "a  ");
    EXPECT_EQ(S(rt::RTrim(QStringLiteral("  a  "))), "  a");
    EXPECT_EQ(S(rt::UCase(QStringLiteral("ação"))), "AÇÃO");
    EXPECT_EQ(rt::Len(QStringLiteral("ação")), 4);
    EXPECT_EQ(S(rt::Space(3)), "   ");
    EXPECT_EQ(S(rt::String(3, QStringLiteral("0x"))), "000");
    // Codes are those of Windows-1252, not Unicode: the euro sign is 128 there but U+20AC in
    // Unicode.
    EXPECT_EQ(rt::Asc(QStringLiteral("€")), 128);
    EXPECT_EQ(rt::Asc(QStringLiteral("Ç")), 199);
    EXPECT_EQ(S(rt::Chr(160)), "\u00a0");
}

// Two-digit years split between centuries somewhere from 24 to 30: 24 means 2024 and 30 means
// 1930. Expected values are in UTC, so the time zone of the machine cannot shift or remove a
// midnight.
TEST_F(RuntimeTest, DatesParseDayMonthYearAndIsoAndTimes) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    // Day zero of the serial count, which is the date a text holding only a time receives.
    const QDate zero(1899, 12, 30);
    const Case cases[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC)},
        {"5/3/24", QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC)},
        {"5/3/30", QDateTime(QDate(1930, 3, 5), QTime(0, 0), Qt::UTC)},
        {" 08:30 ", QDateTime(zero, QTime(8, 30), Qt::UTC)},
        {"23:59:59", QDateTime(zero, QTime(23, 59, 59), Qt::UTC)},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC)},
        {"2024-03-05T10:11:12", QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC)},
        {"05/03/2024 10:11:12", QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC)},
        // Midnight of a day that began with a daylight-saving jump in Brazil stays midnight.
        {"04/11/2018", QDateTime(QDate(2018, 11, 4), QTime(0, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(rt::IsDate(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(rt::CDate(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    // Shape alone is not enough: 31/02/2024 is no real day and 25:00 no real hour. A date without
    // a year is refused too.
    for (const char* bad : {"31/02/2024", "abc", "", "25:00", "05/03", "1/2/3/4"}) {
        EXPECT_FALSE(rt::IsDate(QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(errorNumber([bad] { rt::CDate(QString::fromUtf8(bad)); }), rt::errTypeMismatch) << bad;
    }

    // A serial holds days in its whole part and the time of day in its fraction, so .5 is noon and
    // .25 is six o'clock. Counting from 30 December 1899 makes 1 January 1900 day 2.
    EXPECT_DOUBLE_EQ(rt::toSerial(QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC)), 36526.5);
    EXPECT_EQ(rt::fromSerial(36526.25), QDateTime(QDate(2000, 1, 1), QTime(6, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(Value(QDate(1900, 1, 1)).toDouble(), 2);

    // Fixes the current time so that Date and Time give known results; TearDown clears it.
    rt::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 0, 1)));
    EXPECT_EQ(rt::Date(), QDate(2024, 3, 5));
    EXPECT_EQ(S(rt::Str(rt::Time())), "14:00:01");
    EXPECT_EQ(S(rt::Format(rt::Date(), QStringLiteral("mm/dd/yyyy"))), "03/05/2024");
}

// Integer, double and currency compare by amount, but kinds do not mix otherwise: 3 differs from
// "3", Empty from Null, and True from -1 although CDbl turns True into -1.
TEST_F(RuntimeTest, ValueKeepsItsKindAndComparesNumbersByValue) {
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_EQ(Value(3), Value::currency(3));
    EXPECT_NE(Value(3), Value("3"));
    EXPECT_NE(Value(), Value::null());
    EXPECT_NE(Value(true), Value(-1));
    EXPECT_EQ(Value(QDate(2024, 3, 5)), Value(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));

    // The kind is checked separately because equality ignores the number type: a 7 that came back
    // as 7.0 would still compare equal.
    for (const Value& v : {Value(), Value::null(), Value(7), Value(2.5), Value("x"), Value(true),
                           Value(QDateTime(QDate(2024, 3, 5), QTime(8, 0)))}) {
        const Value back = Value::fromVariant(v.toVariant());
        EXPECT_EQ(back.kind(), v.kind());
        EXPECT_EQ(back, v);
    }
    // A null QString is still text and must not turn into Null.
    EXPECT_EQ(Value::fromVariant(QVariant(QString())).kind(), Value::Kind::Text);

    // These member conversions are lenient: "abc" gives false or 0, where CDbl raises a type
    // mismatch. Numeric text counts as true when it is not zero, as "-1" shows.
    EXPECT_TRUE(Value("Verdadeiro").toBool());
    EXPECT_TRUE(Value("-1").toBool());
    EXPECT_FALSE(Value("Falso").toBool());
    EXPECT_FALSE(Value("abc").toBool());
    EXPECT_DOUBLE_EQ(Value("1.234,5").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(Value("abc").toDouble(), 0);
    EXPECT_EQ(Value(2.5).toLongLong(), 2);
    EXPECT_EQ(Value("05/03/2024").toDate(), QDate(2024, 3, 5));
}

// Str takes its date and time patterns from the locale values at the time of the call. The tt mark
// prints the afternoon text set through LOCALE_S2359, and h then counts to twelve, so 14:05
// becomes 2:05 PM.
TEST_F(RuntimeTest, DateTextFollowsTheProgramFormats) {
    sys::setLocaleInfo(sys::LOCALE_SSHORTDATE, QStringLiteral("yyyy-MM-dd"));
    sys::setLocaleInfo(sys::LOCALE_STIMEFORMAT, QStringLiteral("h:mm tt"));
    sys::setLocaleInfo(sys::LOCALE_S2359, QStringLiteral("PM"));
    EXPECT_EQ(S(rt::Str(QDateTime(QDate(2024, 3, 5), QTime(14, 5)))), "2024-03-05 2:05 PM");
}

} // namespace
