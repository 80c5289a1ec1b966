/*
 * Carries out formatting, number and date conversion, rounding and string functions by the rules
 * of an older runtime, on Qt strings and dates. Numbers go through a decimal form of 15
 * significant digits, so rounding and printing decide on the digits a user sees and not on the
 * binary value. Format picks a pattern's kind first and then hands the value to the number, text
 * or date formatter, each of which works on one section of the pattern. Dates are date-times
 * labelled UTC that hold wall-clock fields, and they convert to and from a count of days. Bad
 * input either raises a RuntimeError or returns false, and separators and date layouts are read
 * from the settings at each use. The one changeable state here is the fixed clock reading that Now
 * prefers to the system's.
 */
#include "platform/runtime.h"

#include "platform/system.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace rt {

namespace {

// Day 0 of the date serials. A time without a date is stored on this day, which is how dateText
// tells a time alone from a full date-time.
const QDate kSerialZero(1899, 12, 30);
// Invalid while the system clock is in use; a valid value replaces it for Now, Date and Time.
QDateTime gFixedNow;

// Throws the error with its message. Any number without a case of its own gets the Null message,
// so a new error number needs its own case here.
[[noreturn]] void raise(long number) {
    switch (number) {
    case errInvalidCall:
        throw RuntimeError(number, QStringLiteral("Invalid procedure call or argument"));
    case errOverflow:
        throw RuntimeError(number, QStringLiteral("Overflow"));
    case errTypeMismatch:
        throw RuntimeError(number, QStringLiteral("Type mismatch"));
    default:
        throw RuntimeError(number, QStringLiteral("Invalid use of Null"));
    }
}

// Only the space counts as a blank: the trim functions built on this leave tabs and line feeds in
// place, unlike QString::trimmed.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

// ---- Decimal digits of a double ----

// A number as decimal digits: value = 0.d1d2d3... x 10^exp. No leading or trailing zeros in
// digits; empty digits is zero.
struct Decimal {
    // The sign is kept even when rounding leaves no digits, so code that prints a minus must also
    // test isZero.
    bool negative = false;
    std::string digits;
    // The place of the decimal point counted from the first digit: 2.345 is "2345" with exp 1,
    // 0.05 is "5" with exp -1, and 1500 is "15" with exp 4.
    int exp = 0;
    bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero has a single form, no digits and exp 0, whatever it was rounded from.
    if (d.digits.empty()) d.exp = 0;
}

// The number written with 15 significant digits, as the legacy runtime saw it.
Decimal decimal15(double v) {
    Decimal d;
    // Zero, infinities and NaN all come back as the empty zero, so a caller that must tell them
    // apart tests before calling, as numberText and Round do.
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    // Precision 14 puts 14 digits after the first one, 15 in all. This is where binary noise goes:
    // 0.1 + 0.2 is written 3.00000000000000e-01 and becomes the single digit "3" with exp 0.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = s.find('e');
    for (; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    // Scientific form has one digit before its point while Decimal has none, hence the 1 added:
    // 2.345 is written with e+00 and gets exp 1.
    d.exp = std::stoi(s.substr(e + 1)) + 1;
    stripTrailingZeros(d);
    return d;
}

// Rounds to `decimals` fraction digits: halves away from zero, or to the even neighbour.
void roundDecimal(Decimal& d, int decimals, bool halfEven) {
    if (d.isZero()) return;
    // The number of leading digits that survive. For 2.345 to two places it is 1 + 2 = 3, so "234"
    // stays and the "5" decides.
    const int keep = d.exp + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies beyond the place after the last one kept, so the value is below a tenth
    // of the last unit and rounds to zero: 0.004 to one place has keep -1.
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    const char next = d.digits[keep];
    const bool restNonZero = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
    // With no digit kept, the one before the cut is an implied 0 and counts as even, so 0.5 rounds
    // to 0 under half-even.
    const bool lastOdd = keep > 0 && ((d.digits[keep - 1] - '0') % 2) == 1;
    bool up;
    // 2.345 to two places becomes 2.34 under half-even, since the 4 is even, and 2.35 otherwise.
    // Under half-even a 5 with further digits behind it is above the half and goes up.
    if (halfEven)
        up = next > '5' || (next == '5' && (restNonZero || lastOdd));
    else
        up = next >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[i] == '9') {
                d.digits[i] = '0';
            } else {
                ++d.digits[i];
                break;
            }
        }
        // The carry ran past the first digit, or no digit was kept. 9.99 to one place goes from
        // "99" to "00" to "100" with exp 2, which is 10; 0.05 to one place goes from "" to "1"
        // with exp 0, which is 0.1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        }
    }
    stripTrailingZeros(d);
}

// The digits before the decimal point, empty when the value is below 1, so each caller decides
// whether to write a 0. Zeros stripped from the end are put back: "15" with exp 4 gives "1500".
std::string integerDigits(const Decimal& d) {
    if (d.exp <= 0) return {};
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.exp, d.digits.size()));
    s.resize(d.exp, '0');
    return s;
}

// Exactly n fraction digits.
std::string fractionDigits(const Decimal& d, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Positions before the first digit or after the last one are zeros: 0.05 has exp -1, so
        // three places read positions -1, 0 and 1 and give "050".
        const int pos = d.exp + i;
        s.push_back(pos >= 0 && pos < static_cast<int>(d.digits.size()) ? d.digits[pos] : '0');
    }
    return s;
}

// Goes back through text, so the result is the double nearest to the rounded decimal, with no
// error gathered from multiplying by powers of ten.
double toDouble(const Decimal& d) {
    if (d.isZero()) return 0;
    std::string s = d.negative ? "-0." : "0.";
    s += d.digits;
    s += "e" + std::to_string(d.exp);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// ---- Locale number reading ----

// The settings' number notation: optional blanks and sign, digits with thousands separators
// before the decimal separator, an optional exponent, blanks.
bool parseLocaleNumber(const QString& text, double& out) {
    // The text is rewritten into the plain form std::from_chars reads, with a point and no
    // grouping. The result is false for text that is not a number, with out left untouched, but a
    // number too large raises Overflow, so callers must expect both.
    const QChar dec = sys::decimalSeparator();
    const QChar tho = sys::thousandSeparator();
    const QString s = text.trimmed();
    std::string buf;
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        // A plus sign is accepted but not copied, because from_chars refuses one in front of a
        // number.
        if (s[i] == QLatin1Char('-')) buf.push_back('-');
        ++i;
        while (i < n && isBlank(s[i]))
            ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            buf.push_back(static_cast<char>(c.unicode()));
            digits = true;
        } else if (c == dec && !point) {
            buf.push_back('.');
            // From here on a thousands separator no longer counts and ends the number. Before it,
            // separators are dropped wherever they stand, without checking groups of three: with
            // "." as separator, "1.2.3" reads as 123.
            point = true;
        } else if (c == tho && !point) {
            continue;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        std::string ex = "e";
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ex.push_back(static_cast<char>(s[j++].unicode()));
        bool expDigits = false;
        for (; j < n && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9'); ++j) {
            ex.push_back(static_cast<char>(s[j].unicode()));
            expDigits = true;
        }
        if (!expDigits) return false;
        buf += ex;
        i = j;
    }
    // The whole text must be used up; anything left over, such as a unit, makes it no number. Val
    // is the lenient reader.
    if (i != n) return false;
    double v = 0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // With an exponent, 1e-400 reads as 0 while 1e400 raises Overflow.
    if (res.ec == std::errc::result_out_of_range) {
        if (std::string::npos != buf.find('e')) {
            // Tiny numbers read as zero; huge ones overflow.
            const auto e = buf.find('e');
            if (std::stoi(buf.substr(e + 1)) < 0) {
                out = 0;
                return true;
            }
        }
        raise(errOverflow);
    }
    if (res.ec != std::errc() || res.ptr != buf.data() + buf.size()) return false;
    out = v;
    return true;
}

// ---- Dates ----

QString twoDigits(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

const char* const kMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kWeekdays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                 "quinta-feira", "sexta-feira",   "sábado"};

// m runs from 1 to 12. The short form is the first three characters, as in "mar" for "março".
QString monthName(int m, bool abbreviated) {
    const QString full = QString::fromUtf8(kMonths[m - 1]);
    return abbreviated ? full.left(3) : full;
}
QString weekdayName(const QDate& d, bool abbreviated) {
    // Qt numbers Monday 1 to Sunday 7; the remainder by 7 turns Sunday into 0, the first entry of
    // the table.
    const QString full = QString::fromUtf8(kWeekdays[d.dayOfWeek() % 7]);
    return abbreviated ? full.left(3) : full;
}

// A number for a run of one letter ("d": 5) or of two ("dd": 05).
QString digits(int v, int run) {
    return run == 1 ? QString::number(v) : twoDigits(v);
}
// The day for a run of 1 to 4 letters: 5, 05, the weekday abbreviated, the weekday in full.
QString dayText(const QDate& d, int run) {
    return run <= 2 ? digits(d.day(), run) : weekdayName(d, run == 3);
}
// The month for a run of 1 to 4 letters: 3, 03, the name abbreviated, the name in full.
QString monthText(int month, int run) {
    return run <= 2 ? digits(month, run) : monthName(month, run == 3);
}

// A date-time in a Windows locale format (the short date and time formats of the settings):
// d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH m mm s ss t tt, '...' literals.
QString windowsFormat(const QDateTime& dt, const QString& fmt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const int n = fmt.size();
    for (int i = 0; i < n;) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('\'')) {
            const int end = fmt.indexOf(QLatin1Char('\''), i + 1);
            // An unclosed quote takes the rest of the format as literal text, since a length of -1
            // means up to the end.
            out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        int run = 1;
        while (i + run < n && fmt[i + run] == c)
            ++run;
        const char ch = c.toLatin1();
        switch (ch) {
        case 'd':
            // The run is capped for the text but consumed whole below, so "ddddd" writes the
            // weekday name once. formatDate differs: it leaves the excess letters to form a run of
            // their own.
            out += dayText(d, std::min(run, 4));
            break;
        case 'M':
            out += monthText(d.month(), std::min(run, 4));
            break;
        case 'y':
            out += run <= 2 ? digits(d.year() % 100, run)
                            : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'h':
            // On the 12-hour clock hours 0 and 12 are both written 12, and 13 is written 1.
            out += digits(t.hour() % 12 == 0 ? 12 : t.hour() % 12, run);
            break;
        case 'H':
            out += digits(t.hour(), run);
            break;
        case 'm':
            out += digits(t.minute(), run);
            break;
        case 's':
            out += digits(t.second(), run);
            break;
        case 't': {
            const QString des = t.hour() < 12 ? sys::amDesignator() : sys::pmDesignator();
            out += run == 1 ? des.left(1) : des;
            break;
        }
        default:
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// Years of one or two digits fall between 1930 and 2029: 29 gives 2029 and 30 gives 1930. The
// number of digits typed decides, not the value, so "0029" stays the year 29.
int expandYear(int y, int digits) {
    if (digits > 2) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// Takes hours and minutes with optional seconds, each of one or two digits. QTime does the range
// check, so 24:00 is refused.
bool parseTime(const QString& s, QTime& out) {
    const QStringList p = s.split(QLatin1Char(':'));
    if (p.size() < 2 || p.size() > 3) return false;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < p.size(); ++i) {
        bool ok = false;
        if (p[i].isEmpty() || p[i].size() > 2) return false;
        v[i] = p[i].toInt(&ok);
        if (!ok) return false;
    }
    out = QTime(v[0], v[1], v[2]);
    return out.isValid();
}

bool parseDate(const QString& s, QDate& out) {
    QChar sep;
    // The first separator found must split the whole text into three parts, so a mixed form such
    // as "01/02-2024" fails.
    for (QChar c : s)
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            sep = c;
            break;
        }
    if (sep.isNull()) return false;
    const QStringList p = s.split(sep);
    if (p.size() != 3) return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Four digits at most per part, which also keeps the conversion to int from overflowing.
        if (p[i].isEmpty() || p[i].size() > 4) return false;
        for (QChar c : p[i])
            if (!c.isDigit()) return false;
        v[i] = p[i].toInt(&ok);
        if (!ok) return false;
    }
    if (p[0].size() == 4) // ISO order
        out = QDate(v[0], v[1], v[2]);
    else if (p[2].size() == 4 || p[2].size() <= 2)
        out = QDate(expandYear(v[2], p[2].size()), v[1], v[0]);
    else
        return false;
    return out.isValid();
}

bool parseDateTime(const QString& text, QDateTime& out) {
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    // Lets the ISO form "2024-03-05T14:30" split at the same blank as "05/03/2024 14:30".
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    const int sp = s.indexOf(QLatin1Char(' '));
    QString datePart = sp < 0 ? s : s.left(sp);
    QString timePart = sp < 0 ? QString() : s.mid(sp + 1).trimmed();
    // One word with a colon is a time alone; it keeps the serial zero as its date. A date alone
    // gets midnight.
    if (sp < 0 && datePart.contains(QLatin1Char(':'))) {
        timePart = datePart;
        datePart.clear();
    }
    QDate d = kSerialZero;
    QTime t(0, 0);
    if (!datePart.isEmpty() && !parseDate(datePart, d)) return false;
    if (!timePart.isEmpty() && !parseTime(timePart, t)) return false;
    // Written only once both parts have been read, so a failed parse leaves the caller's value
    // alone. The UTC label keeps the fields as typed, where local time could fall into a daylight
    // saving gap.
    out = QDateTime(d, t, Qt::UTC);
    return true;
}

// ---- Format ----

struct Token {
    enum Kind { Literal, Zero, Hash, Point, Comma, Percent, At, Amp, Lower, Upper, Bang } kind;
    // Filled for Literal tokens and empty for the others, which lets formatNumberSection write the
    // text of a kind it does not handle and add nothing.
    QString text;
};

// Splits a pattern into sections at ";" outside literals.
QStringList sections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Backslashes and quotes are copied along with what they protect, because each section is
        // read again by tokenize or formatDate, which need them.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            cur += c;
        } else if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Appended even when empty, so the result has at least one section and callers may take the
    // first without a check.
    out << cur;
    return out;
}

// The characters that are a token by themselves wherever they stand.
std::optional<Token::Kind> singleTokenKind(QChar c) {
    static constexpr std::pair<char16_t, Token::Kind> kinds[] = {
        {u'0', Token::Zero}, {u'#', Token::Hash},  {u'%', Token::Percent}, {u'@', Token::At},
        {u'&', Token::Amp},  {u'<', Token::Lower}, {u'>', Token::Upper},   {u'!', Token::Bang}};
    for (const auto& [ch, kind] : kinds)
        if (c.unicode() == ch) return kind;
    return std::nullopt;
}

QList<Token> tokenize(const QString& pat) {
    QList<Token> out;
    // Neighbouring literal characters are joined into one token.
    auto literal = [&out](const QString& t) {
        if (!out.isEmpty() && out.last().kind == Token::Literal)
            out.last().text += t;
        else
            out.append(Token{Token::Literal, t});
    };
    bool point = false;
    for (int i = 0; i < pat.size(); ++i) {
        const QChar c = pat[i];
        if (const std::optional<Token::Kind> kind = singleTokenKind(c)) {
            out.append(Token{*kind, {}});
            continue;
        }
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < pat.size()) literal(QString(pat[++i]));
            break;
        case '"': {
            const int end = pat.indexOf(QLatin1Char('"'), i + 1);
            literal(pat.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? pat.size() : end;
            break;
        }
        case '.':
            // The first point is the decimal point; later ones are plain text. A comma likewise
            // asks for grouping only before that point, so a Comma token never stands after the
            // Point token.
            if (point) {
                literal(QStringLiteral("."));
            } else {
                point = true;
                out.append(Token{Token::Point, {}});
            }
            break;
        case ',':
            if (point)
                literal(QStringLiteral(","));
            else
                out.append(Token{Token::Comma, {}});
            break;
        default:
            literal(QString(c));
            break;
        }
    }
    return out;
}

// Which formatter a pattern goes to. It is settled from the pattern alone, never from the value.
enum class PatternKind { Number, Text, Date };

// Unquoted characters of a pattern (escaped and quoted literals removed).
QString plainChars(const QString& pat) {
    QString out;
    for (int i = 0; i < pat.size(); ++i) {
        const QChar c = pat[i];
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            const int end = pat.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? pat.size() : end;
        } else {
            out += c;
        }
    }
    return out;
}

// The order of the tests matters, as kinds share characters. A digit placeholder wins over
// everything, so "0 d" is a number pattern with a literal d, and "@" or "&" wins over date
// letters. The pattern is judged whole, all its sections together, and one without any known
// character counts as a number pattern.
PatternKind classify(const QString& pat) {
    const QString plain = plainChars(pat);
    const QString lower = plain.toLower();
    if (plain.contains(QLatin1Char('0')) || plain.contains(QLatin1Char('#'))) return PatternKind::Number;
    if (plain.contains(QLatin1Char('@')) || plain.contains(QLatin1Char('&'))) return PatternKind::Text;
    for (QChar c : lower)
        if (QStringLiteral("dwmnqyhsc").contains(c)) return PatternKind::Date;
    if (lower.contains(QLatin1String("ttttt")) || lower.contains(QLatin1String("am/pm")) ||
        lower.contains(QLatin1String("a/p")))
        return PatternKind::Date;
    if (plain.contains(QLatin1Char('<')) || plain.contains(QLatin1Char('>')) ||
        plain.contains(QLatin1Char('!')))
        return PatternKind::Text;
    return PatternKind::Number;
}

// Builds the text in two halves: integer places from right to left, so digits line up with the
// placeholders nearest the point, then fraction places from left to right. dec is taken by value
// since it is scaled and rounded here.
QString formatNumberSection(Decimal dec, const QString& pat, bool withSign) {
    const QList<Token> toks = tokenize(pat);
    const QChar decSep = sys::decimalSeparator();
    const QChar grpSep = sys::thousandSeparator();
    // Stays at the token count when the pattern has no point, which makes all tokens belong to the
    // integer half.
    int pointAt = static_cast<int>(toks.size());
    bool grouping = false;
    int fracPlaces = 0;
    bool percent = false;
    for (int i = 0; i < toks.size(); ++i) {
        const Token::Kind k = toks[i].kind;
        if (k == Token::Point && pointAt == toks.size()) pointAt = i;
        if (k == Token::Comma) grouping = true;
        if (k == Token::Percent) percent = true;
        if (i > pointAt && (k == Token::Zero || k == Token::Hash)) ++fracPlaces;
    }
    // Multiplies by 100 exactly, by moving the point: 0.256 goes from exp 0 to exp 2 and reads
    // 25.6. It must come before the rounding, which counts the places of the scaled number, and it
    // happens once however many percent signs there are.
    if (percent && !dec.isZero()) dec.exp += 2;
    roundDecimal(dec, fracPlaces, false);
    // Tested after rounding, so -0.001 under "0.00" gives 0 without a minus sign.
    const bool negative = withSign && dec.negative && !dec.isZero();

    // Integer part, right to left.
    const std::string intDigits = integerDigits(dec);
    int remaining = static_cast<int>(intDigits.size());
    // The leftmost integer placeholder takes all digits still left, so a short pattern never cuts
    // a number: 1234 under "0" is written whole.
    int leftmost = -1;
    for (int i = 0; i < pointAt; ++i)
        if (toks[i].kind == Token::Zero || toks[i].kind == Token::Hash) {
            leftmost = i;
            break;
        }
    QString rev; // built reversed
    int emitted = 0;
    auto emitDigit = [&](char ch) {
        // The separator goes in before the digit that opens a new group. Only digits count,
        // padding zeros among them and literals not, so grouping follows the number and not the
        // pattern's layout.
        if (grouping && emitted > 0 && emitted % 3 == 0) rev += grpSep;
        rev += QLatin1Char(ch);
        ++emitted;
    };
    auto emitRest = [&] {
        while (remaining > 0)
            emitDigit(intDigits[--remaining]);
    };
    auto emitLiteral = [&](const QString& t) {
        // Literals go in back to front because rev is turned round at the end.
        for (int j = t.size() - 1; j >= 0; --j)
            rev += t[j];
    };
    // No integer placeholder at all, as in ".00": the integer digits still appear, right before
    // the point, so 12.5 keeps its 12.
    if (leftmost < 0) emitRest();
    for (int i = pointAt - 1; i >= 0; --i) {
        const Token& t = toks[i];
        switch (t.kind) {
        // 1234 under "000-00" fills 4 and 3, then the dash, then 2 and 1, and the last place is
        // padded: "012-34". A "#" without a digit left writes nothing.
        case Token::Zero:
        case Token::Hash:
            if (remaining > 0)
                emitDigit(intDigits[--remaining]);
            else if (t.kind == Token::Zero)
                emitDigit('0');
            if (i == leftmost) emitRest();
            break;
        case Token::Comma:
            break;
        case Token::Percent:
            emitLiteral(QStringLiteral("%"));
            break;
        default:
            emitLiteral(t.text);
            break;
        }
    }
    QString out;
    out.reserve(rev.size() + 8);
    for (int j = rev.size() - 1; j >= 0; --j)
        out += rev[j];

    // Fraction part, left to right; trailing zeros under "#" are dropped.
    if (pointAt < toks.size()) {
        // The separator is written even if every place after it is dropped: 2 under "0.##" ends
        // with it.
        out += decSep;
        const std::string frac = fractionDigits(dec, fracPlaces);
        QList<int> placeIdx;
        for (int i = pointAt + 1; i < toks.size(); ++i)
            if (toks[i].kind == Token::Zero || toks[i].kind == Token::Hash) placeIdx << i;
        // For 1.5 under "0.0##" the digits are "500"; the two zeros under "#" go and the 5 stays.
        // The scan stops at the first "0" placeholder or nonzero digit from the right.
        int shown = fracPlaces;
        while (shown > 0 && toks[placeIdx[shown - 1]].kind == Token::Hash && frac[shown - 1] == '0')
            --shown;
        int place = 0;
        for (int i = pointAt + 1; i < toks.size(); ++i) {
            const Token& t = toks[i];
            if (t.kind == Token::Zero || t.kind == Token::Hash) {
                if (place < shown) out += QLatin1Char(frac[place]);
                // Counts dropped places too, so literals and percent signs after them are still
                // written.
                ++place;
            } else if (t.kind == Token::Percent) {
                out += QLatin1Char('%');
            } else if (t.kind == Token::Literal) {
                out += t.text;
            }
        }
    }
    // The sign goes before the entire text, literals included: -5 under "R$ 0" starts with the
    // minus, not with the currency.
    return negative ? QLatin1Char('-') + out : out;
}

QString formatNumber(double v, const QString& pattern) {
    const QStringList secs = sections(pattern);
    Decimal dec = decimal15(v);
    QString pat = secs[0];
    bool withSign = true;
    // The sections are positive, negative and zero. A missing or empty one falls back to the
    // first. The negative section shows its own mark and loses the minus: -5 under "0;(0)" gives
    // "(5)".
    if (v < 0 && secs.size() > 1 && !secs[1].isEmpty()) {
        pat = secs[1];
        withSign = false;
    } else if (v == 0 && secs.size() > 2 && !secs[2].isEmpty()) {
        pat = secs[2];
    }
    if (!withSign) dec.negative = false;
    return formatNumberSection(dec, pat, withSign);
}

QString formatText(const QString& text, const QString& pattern) {
    const QList<Token> toks = tokenize(sections(pattern)[0]);
    QString s = text;
    bool leftToRight = false;
    // The marks for case and direction act on the whole value wherever they stand, so they are
    // gathered before any placeholder is filled. Literals of the pattern keep their case.
    for (const Token& t : toks) {
        if (t.kind == Token::Lower) s = s.toLower();
        if (t.kind == Token::Upper) s = s.toUpper();
        if (t.kind == Token::Bang) leftToRight = true;
    }
    auto literalOf = [](const Token& t) -> QString {
        switch (t.kind) {
        case Token::Literal:
            return t.text;
        case Token::Zero:
            return QStringLiteral("0");
        case Token::Hash:
            return QStringLiteral("#");
        case Token::Point:
            return QStringLiteral(".");
        case Token::Comma:
            return QStringLiteral(",");
        case Token::Percent:
            return QStringLiteral("%");
        default:
            return {};
        }
    };
    // Filling starts at the left and characters left over follow at the end: "1234" under
    // "!@@@-@@" gives "123-4 ". "@" writes a blank when the text has run out, "&" writes nothing.
    if (leftToRight) {
        QString out;
        int idx = 0;
        for (const Token& t : toks) {
            if (t.kind == Token::At)
                out += idx < s.size() ? s[idx++] : QLatin1Char(' ');
            else if (t.kind == Token::Amp) {
                if (idx < s.size()) out += s[idx++];
            } else
                out += literalOf(t);
        }
        return out + s.mid(idx);
    }
    QString out;
    // By default the last character meets the last placeholder: "1234" under "@@@-@@" gives "
    // 12-34". Characters left over go in front, which is also how a pattern of just ">" returns
    // the whole text in capitals.
    int idx = s.size();
    for (int i = toks.size() - 1; i >= 0; --i) {
        const Token& t = toks[i];
        if (t.kind == Token::At)
            out.prepend(idx > 0 ? s[--idx] : QLatin1Char(' '));
        else if (t.kind == Token::Amp) {
            if (idx > 0) out.prepend(s[--idx]);
        } else
            out.prepend(literalOf(t));
    }
    return s.left(idx) + out;
}

QString formatDate(const QDateTime& dt, const QString& pattern) {
    const QString pat = sections(pattern)[0];
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString lower = plainChars(pat).toLower();
    // Looked up ahead of the loop, because the hour usually stands before the mark that puts it on
    // the 12-hour clock. Quoted or escaped text does not count.
    const bool twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"));
    const int hour = twelve ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    QString out;
    bool afterHour = false;
    const int n = pat.size();
    for (int i = 0; i < n;) {
        const QChar c = pat[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n) out += pat[i + 1];
            i += 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const int end = pat.indexOf(QLatin1Char('"'), i + 1);
            out += pat.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const QString rest = pat.mid(i, 5);
        // Must be tested before the letter runs, which would read its "m" as a month or minutes.
        // The case of the first letter sets the case of the result.
        if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            const bool am = t.hour() < 12;
            const QString des = am ? QStringLiteral("AM") : QStringLiteral("PM");
            out += rest.at(0).isUpper() ? des : des.toLower();
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            const QString des = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += rest.at(0).isUpper() ? des : des.toLower();
            i += 3;
            continue;
        }
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && pat[i + run].toLower() == lc)
            ++run;
        // An "m" after an hour means minutes. Every other letter ends the hour context; literals
        // (":" and "/" included) keep it, so "hh:mm" means minutes.
        const bool hourBefore = afterHour;
        afterHour = lc == QLatin1Char('h');
        switch (lc.toLatin1()) {
        case 'd':
            // Capping the run here also limits what is consumed, so a seventh "d" starts a new
            // run. The other letters with a longest form work the same way.
            run = std::min(run, 6);
            if (run <= 4)
                out += dayText(d, run);
            else if (run == 5)
                out += windowsFormat(dt, sys::shortDateFormat());
            else
                out += QString::number(d.day()) + QStringLiteral(" de ") + monthName(d.month(), false) +
                       QStringLiteral(" de ") + QString::number(d.year());
            break;
        case 'w':
            run = std::min(run, 2);
            if (run == 1) {
                // Sunday is 1 and Saturday 7.
                out += QString::number(d.dayOfWeek() % 7 + 1);
            } else {
                // Weeks start on Sunday and 1 January is always in week 1. In 2024 it fell on a
                // Monday, so jan1 is 1: 6 January gives (5 + 1) / 7 + 1 = 1 and the 7th, a Sunday,
                // gives 2.
                const int jan1 = QDate(d.year(), 1, 1).dayOfWeek() % 7;
                out += QString::number((d.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            break;
        case 'm':
            run = std::min(run, 4);
            // Three or four letters mean the month's name even right after an hour.
            out += hourBefore && run <= 2 ? digits(t.minute(), run) : monthText(d.month(), run);
            break;
        case 'n':
            run = std::min(run, 2);
            out += digits(t.minute(), run);
            break;
        case 'q':
            run = 1;
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'y':
            if (run >= 4) {
                run = 4;
                out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            } else if (run >= 2) {
                run = 2;
                out += twoDigits(d.year() % 100);
            } else {
                // A single "y" is the day of the year, not a year. "yyy" is therefore a two-digit
                // year followed by the day of the year.
                out += QString::number(d.dayOfYear());
            }
            break;
        case 'h':
            run = std::min(run, 2);
            out += digits(hour, run);
            break;
        case 's':
            run = std::min(run, 2);
            out += digits(t.second(), run);
            break;
        case 't':
            if (run >= 5) {
                run = 5;
                out += windowsFormat(dt, sys::timeFormat());
            } else {
                // Fewer than five letters have no meaning of their own and are copied.
                out += QString(run, c);
            }
            break;
        case 'c':
            run = 1;
            out += dateText(dt);
            break;
        default:
            // Punctuation and unknown letters leave the hour context as it was, undoing the change
            // made above the switch.
            afterHour = hourBefore;
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// Replaces a named format by the pattern it stands for, whatever its case. Any other text comes
// back unchanged and is taken as a pattern itself.
QString namedFormat(const QString& pattern) {
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("short date"), QStringLiteral("ddddd")},
        {QStringLiteral("long time"), QStringLiteral("ttttt")},
        {QStringLiteral("short time"), QStringLiteral("hh:mm")},
        {QStringLiteral("general date"), QStringLiteral("c")},
    };
    const QString key = pattern.toLower();
    for (const auto& p : names)
        if (p.first == key) return p.second;
    return pattern;
}

// The number a value stands for in a number pattern; false for a text that is not a number.
bool numberOf(const Value& v, double& out) {
    if (v.isText()) {
        double d = 0;
        if (!parseLocaleNumber(v.rawText(), d)) return false;
        out = d;
        return true;
    }
    out = v.toDouble();
    return true;
}

} // namespace

// ---- Text form ----

QString numberText(double v) {
    // Tested first because decimal15 would turn these values into zero.
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    const Decimal d = decimal15(v);
    if (d.isZero()) return QStringLiteral("0");
    QString out;
    if (d.negative) out += QLatin1Char('-');
    const std::string ip = integerDigits(d);
    out += ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip.data(), static_cast<int>(ip.size()));
    // Never uses an exponent: 0.05 has 1 digit and exp -1, so 2 fraction digits, "05", follow the
    // "0". For 1500 the count is 2 - 4 = -2 and no separator is written.
    const int fracCount = static_cast<int>(d.digits.size()) - d.exp;
    if (fracCount > 0) {
        out += sys::decimalSeparator();
        const std::string f = fractionDigits(d, fracCount);
        out += QString::fromLatin1(f.data(), static_cast<int>(f.size()));
    }
    return out;
}

QString dateText(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    // A date alone, a time alone (on the serial zero), or both.
    if (dt.date() == kSerialZero) return windowsFormat(dt, sys::timeFormat());
    if (dt.time() == QTime(0, 0)) return windowsFormat(dt, sys::shortDateFormat());
    return windowsFormat(dt, sys::shortDateFormat()) + QLatin1Char(' ') +
           windowsFormat(dt, sys::timeFormat());
}

QString Str(const Value& v) {
    return v.toString();
}

QString Format(const Value& v, const QString& pattern) {
    if (v.isNull()) return {};
    // Without a pattern the value has its plain text form; the named format is matched here
    // because it has no pattern to stand for it.
    if (pattern.isEmpty() || pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return Str(v);
    const QString pat = namedFormat(pattern);
    switch (classify(pat)) {
    case PatternKind::Text:
        return formatText(Str(v), pat);
    case PatternKind::Number: {
        double d = 0;
        // Only a text can fail here, and it is returned unchanged instead of raising an error.
        if (!numberOf(v, d)) return v.rawText();
        return formatNumber(d, pat);
    }
    case PatternKind::Date: {
        QDateTime dt;
        if (v.isDate()) {
            dt = v.rawDate();
        } else if (v.isText()) {
            // A date is tried before a number, since "01.02.2024" would also read as the number
            // 1022024 where the point separates thousands. Text that is neither is returned
            // unchanged.
            if (!parseDateTime(v.rawText(), dt)) {
                double d = 0;
                if (!parseLocaleNumber(v.rawText(), d)) return v.rawText();
                dt = fromSerial(d);
            }
        } else {
            // A number is taken as a serial: 1.5 is noon on 31/12/1899. One outside the range of
            // fromSerial raises Overflow.
            dt = fromSerial(v.toDouble());
        }
        return formatDate(dt, pat);
    }
    }
    return Str(v);
}

// ---- Numbers ----

double Val(const QString& s) {
    // Reads as much of a number as the text starts with, by fixed rules and not the settings: the
    // point is the decimal sign and "1,5" gives 1. Text without leading digits gives 0, not an
    // error.
    std::string buf;
    int i = 0;
    const int n = s.size();
    // Blanks, tabs and line feeds are skipped anywhere in the number.
    auto skip = [&](int& k) {
        while (k < n && (s[k] == QLatin1Char(' ') || s[k] == QLatin1Char('\t') || s[k] == QLatin1Char('\n')))
            ++k;
    };
    auto isDigit = [&](int k) { return k < n && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9'); };
    skip(i);
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-')) buf.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (;; ++i) {
        skip(i);
        if (isDigit(i)) {
            buf.push_back(static_cast<char>(s[i].unicode()));
            digits = true;
        } else if (i < n && s[i] == QLatin1Char('.') && !point) {
            buf.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // The letter counts as an exponent only if digits follow, so "5 dias" is 5. As blanks are
    // skipped, "3 e 4" is 3e4, or 30000.
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        std::string ex = "e";
        skip(j);
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ex.push_back(static_cast<char>(s[j++].unicode()));
        bool expDigits = false;
        for (;; ++j) {
            skip(j);
            if (!isDigit(j)) break;
            ex.push_back(static_cast<char>(s[j].unicode()));
            expDigits = true;
        }
        if (expDigits) buf += ex;
    }
    double v = 0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        const auto e = buf.find('e');
        // Too small for a double reads as 0; too large is an error.
        if (e != std::string::npos && buf[e + 1] == '-') return 0;
        raise(errOverflow);
    }
    return v;
}

// Strict where Val is lenient: the whole text must be a number in the settings' notation. Null
// raises its own error, and a text number too large raises Overflow from the parser.
double CDbl(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null:
        raise(errInvalidUseOfNull);
    case Value::Kind::Text: {
        double d = 0;
        if (!parseLocaleNumber(v.rawText(), d)) raise(errTypeMismatch);
        return d;
    }
    default:
        return v.toDouble();
    }
}

namespace {
qint64 roundedInRange(const Value& v, double lo, double hi) {
    // Rounding comes before the range check, so for CInt 32767.4 passes as 32767, while 32767.5
    // goes to the even 32768 and overflows.
    const double r = Round(CDbl(v));
    // Written as a negation so that NaN, which fails every comparison, is refused too and never
    // reaches the cast.
    if (!(r >= lo && r <= hi)) raise(errOverflow);
    return static_cast<qint64>(r);
}
} // namespace

qint64 CLng(const Value& v) {
    return roundedInRange(v, -2147483648.0, 2147483647.0);
}
qint64 CInt(const Value& v) {
    return roundedInRange(v, -32768.0, 32767.0);
}

double Round(double v, int digits) {
    // Halves go to the even neighbour, judged on the 15-digit decimal. 2.675 is slightly less in
    // binary but counts as an exact half and gives 2.68 with two digits; 2.665 gives 2.66. From
    // 1e15 up the decimal form is avoided, as it would lose integer digits.
    if (digits < 0) raise(errInvalidCall);
    if (!std::isfinite(v)) return v;
    // Beyond 15 digits there is no fraction left to decide on.
    if (std::fabs(v) >= 1e15) return digits == 0 ? std::nearbyint(v) : v;
    Decimal d = decimal15(v);
    roundDecimal(d, digits, true);
    return toDouble(d);
}

// Tells whether a value is a number by kind, not by whether it could be converted: dates are not
// numeric. Text goes through the same parser as CDbl, whose Overflow is turned into false.
bool IsNumeric(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Date:
        return false;
    case Value::Kind::Text: {
        double d = 0;
        try {
            return parseLocaleNumber(v.rawText(), d);
        } catch (const RuntimeError&) {
            return false; // too large for a number
        }
    }
    default:
        return true;
    }
}

// ---- Strings ----

QString Mid(const QString& s, int start) {
    // Positions count from 1. A start past the end gives an empty string, while one below 1 is an
    // error.
    if (start < 1) raise(errInvalidCall);
    return start > s.size() ? QString() : s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length) {
    // The length must be checked here, as QString::mid takes -1 to mean the rest of the string.
    if (start < 1 || length < 0) raise(errInvalidCall);
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

QString Left(const QString& s, int length) {
    // Qt returns the whole string for a negative length, so the error has to be raised here. A
    // length beyond the end simply gives the whole string; Right follows the same rules.
    if (length < 0) raise(errInvalidCall);
    return s.left(length);
}

QString Right(const QString& s, int length) {
    if (length < 0) raise(errInvalidCall);
    return s.right(length);
}

int InStr(const QString& s, const QString& what) {
    return InStr(1, s, what);
}

int InStr(int start, const QString& s, const QString& what, Compare compare) {
    if (start < 1) raise(errInvalidCall);
    // Comes before the test for an empty search text, so an empty string gives 0 even when nothing
    // is searched for. Otherwise an empty search text is found at start.
    if (s.isEmpty() || start > s.size()) return 0;
    if (what.isEmpty()) return start;
    const int at =
        s.indexOf(what, start - 1, compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // Turns Qt's position from 0 into one from 1, and its -1 for not found into 0.
    return at + 1;
}

QString LTrim(const QString& s) {
    int i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    int n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.left(n);
}

QString Trim(const QString& s) {
    return LTrim(RTrim(s));
}
QString UCase(const QString& s) {
    return s.toUpper();
}
QString LCase(const QString& s) {
    return s.toLower();
}
int Len(const QString& s) {
    return static_cast<int>(s.size());
}

QString Space(int n) {
    if (n < 0) raise(errInvalidCall);
    return QString(n, QLatin1Char(' '));
}

QString String(int n, QChar ch) {
    if (n < 0) raise(errInvalidCall);
    return QString(n, ch);
}

QString String(int n, const QString& ch) {
    // Only the first character is repeated, so there must be one.
    if (ch.isEmpty()) raise(errInvalidCall);
    return String(n, ch[0]);
}

int Asc(const QString& s) {
    if (s.isEmpty()) raise(errInvalidCall);
    // The code is the character's Windows-1252 byte, not its Unicode value. The cast keeps bytes
    // from 128 up positive where char is signed: "é" gives 233, not -23.
    return static_cast<unsigned char>(sys::toCp1252(s.left(1)).at(0));
}

QString Chr(int code) {
    // A code is one Windows-1252 byte, hence the limit of 255.
    if (code < 0 || code > 255) raise(errInvalidCall);
    return sys::fromCp1252(QByteArray(1, static_cast<char>(code)));
}

// ---- Dates ----

bool IsDate(const Value& v) {
    if (v.isDate()) return v.rawDate().isValid();
    if (!v.isText()) return false;
    QDateTime dt;
    return parseDateTime(v.rawText(), dt);
}

QDateTime CDate(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null:
        raise(errInvalidUseOfNull);
    case Value::Kind::Date:
        return v.rawDate();
    case Value::Kind::Text: {
        QDateTime dt;
        // The same order as in Format, a date first and then a serial in text form, but text that
        // is neither raises an error here.
        if (parseDateTime(v.rawText(), dt)) return dt;
        double d = 0;
        if (parseLocaleNumber(v.rawText(), d)) return fromSerial(d);
        raise(errTypeMismatch);
    }
    default:
        return fromSerial(v.toDouble());
    }
}

QDateTime Now() {
    if (gFixedNow.isValid()) return gFixedNow;
    const QDateTime local = QDateTime::currentDateTime();
    const QTime t = local.time();
    // Keeps the local clock's fields and only labels them UTC, with no shift of hours, so they
    // compare directly with parsed and serial dates. Milliseconds are dropped because dates here
    // hold whole seconds.
    return QDateTime(local.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

// Date and Time each take their own reading of the clock. Code that needs both from the same
// moment should call Now once, or midnight may fall between them.
QDate Date() {
    return Now().date();
}
QTime Time() {
    return Now().time();
}

void setNow(const QDateTime& fixed) {
    // Takes the date and time fields as they are, whatever their time zone, and labels them UTC.
    // An invalid value brings the system clock back.
    gFixedNow = fixed.isValid() ? QDateTime(fixed.date(), fixed.time(), Qt::UTC) : QDateTime();
}

double toSerial(const QDateTime& dt) {
    // An invalid date-time gives 0, the same serial as midnight on the serial zero, so a caller
    // that must tell them apart checks first.
    if (!dt.isValid()) return 0;
    // 18:00 on the serial zero is 0.75. 06:00 on the day before has days -1 and fraction 0.25 and
    // becomes -1.25, which fromSerial splits back into the same day and time.
    const double days = static_cast<double>(kSerialZero.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the serial zero the fraction counts away from zero, as in the legacy runtime.
    return days < 0 ? days - frac : days + frac;
}

QDateTime fromSerial(double serial) {
    // The legacy range: 01/01/100 to 31/12/9999.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) raise(errOverflow);
    const double whole = std::trunc(serial);
    // The fraction is the time of day whatever the sign, so -1.25 means 06:00 on day -1.
    const double frac = std::fabs(serial - whole);
    qint64 ms = std::llround(frac * 86400000.0);
    qint64 days = static_cast<qint64>(whole);
    // A fraction rounded up to a whole day moves to the next day (away from zero).
    const auto carry = [&] {
        if (ms < 86400000) return;
        ms -= 86400000;
        days += serial < 0 ? -1 : 1;
    };
    carry();
    // Round to the second, as dates hold whole seconds.
    ms = (ms + 500) / 1000 * 1000;
    carry();
    return QDateTime(kSerialZero.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)),
                     Qt::UTC);
}

} // namespace rt
