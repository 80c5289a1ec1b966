#pragma once
// The legacy runtime's conversions and string functions, in one place.
//
// Numbers are shown with the separators of the settings (sys::decimalSeparator and
// sys::thousandSeparator) and dates in the program's formats (sys::shortDateFormat and
// sys::timeFormat). Positions in strings are 1-based, as in the legacy code.
//
// Rounding differs on purpose, as it did in the legacy runtime: Format rounds halves away from
// zero; Round, CInt and CLng round halves to the even neighbour. Both decide on the number as
// written with 15 significant digits, so 1234.565 is a half.
#include "platform/error.h"
#include "platform/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace rt {

using vtq::Value;

// A non-database error with a legacy number.
class RuntimeError : public vtq::Error {
  public:
    RuntimeError(long number, QString description, QString source = QStringLiteral("VTQ"))
        : Error(number, std::move(description), std::move(source)) {}
};

// Legacy error numbers raised here (and by sys for files).
enum : long {
    errInvalidCall = 5,       // "Invalid procedure call or argument"
    errOverflow = 6,          // "Overflow"
    errTypeMismatch = 13,     // "Type mismatch"
    errDiskFull = 61,         // "Disk full"
    errPermissionDenied = 70, // "Permission denied"
    errDiskNotReady = 71,     // "Disk not ready"
    errPathFileAccess = 75,   // "Path/File access error"
    errInvalidUseOfNull = 94  // "Invalid use of Null"
};

// ---- Text form of values ----

// The default text form: numbers with up to 15 significant digits, the decimal separator of the
// settings, no digit grouping, no exponent and no trailing zeros ("0,3", "1000000000000000",
// "-0,5"); dates in the short date format, times alone in the time format, both when a date
// has a time; yes/no "Verdadeiro"/"Falso"; empty and Null "".
QString Str(const Value& v);
inline QString CStr(const Value& v) {
    return Str(v);
}
// The same forms for a bare number and a bare date.
QString numberText(double v);
QString dateText(const QDateTime& dt);

// Format(value, pattern) of the legacy runtime.
// Number patterns: "0" a digit always shown, "#" a digit shown only when there is one, "." the
// decimal separator, "," (among the integer digits) grouping by thousands, "%" percent; digits
// beyond the leftmost placeholder are shown in front of it; up to three sections
// "positive;negative;zero". A text that is a number is formatted as one; any other text comes
// back unchanged. Halves round away from zero.
// Text patterns: "@" a character or a blank, "&" a character or nothing, filled from the right
// ("!" fills from the left), "<" lower case, ">" upper case; extra characters go in front.
// Date patterns (letters in any case): d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes
// when they follow an hour), n nn, q, y yy yyyy, h hh, s ss, ttttt, AM/PM, A/P, c.
// Everywhere: other characters are literals; "\x" and "..." are literals too.
// An empty pattern gives Str(value); Null always gives "".
// Also the named formats "General Number", "Fixed", "Standard", "Percent", "General Date",
// "Short Date", "Long Time", "Short Time".
QString Format(const Value& v, const QString& pattern = QString());

// ---- Numbers ----

// The leading number of a text, with "." as the decimal point whatever the settings: blanks,
// tabs and line feeds are skipped anywhere, an exponent "E"/"D" is read, reading stops at the
// first other character ("12abc" 12, " 1 2" 12, "1.5e2" 150, "" 0). Overflow raises 6.
double Val(const QString& s);

// Locale conversion to a number: texts with the settings' decimal separator, thousands
// separators ignored before it, optional sign and exponent, blanks around; numbers as they
// are; yes/no -1/0; dates as their serial; empty 0. A text that is not a number raises 13
// "Type mismatch", Null raises 94.
double CDbl(const Value& v);
// CDbl rounded half to even, within the legacy ranges (CLng 32-bit, CInt 16-bit; beyond: 6).
qint64 CLng(const Value& v);
qint64 CInt(const Value& v);
// Rounds half to even at the given number of decimals (negative digits raise 5).
double Round(double v, int digits = 0);

// Whether CDbl would succeed (numbers, yes/no and empty are numeric; Null and dates are not).
bool IsNumeric(const Value& v);

// ---- Strings ----

enum Compare { vbBinaryCompare = 0, vbTextCompare = 1 };

// Characters from start (1-based) to the end, or length characters; start < 1 or a negative
// length raises 5; a start beyond the end gives "".
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
// 1-based position of what in s, 0 when absent; an empty what is found at start (0 when start
// lies beyond s or s is empty). start < 1 raises 5.
int InStr(const QString& s, const QString& what);
int InStr(int start, const QString& s, const QString& what, Compare compare = vbBinaryCompare);
// Remove blanks (spaces only, not tabs or line breaks).
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
int Len(const QString& s);
QString Space(int n);
// n copies of ch (of the first character of a text; an empty text raises 5).
QString String(int n, QChar ch);
QString String(int n, const QString& ch);
// The Windows-1252 code of the first character (raises 5 for an empty text) and its inverse.
int Asc(const QString& s);
QString Chr(int code);

// ---- Dates ----

// Whether CDate would succeed: dates, and texts "dd/MM/yyyy", "dd/MM/yy" (00 to 29 in this
// century), "HH:mm[:ss]", a date followed by a time, ISO "yyyy-MM-dd[ HH:mm:ss]" or
// "yyyy-MM-ddTHH:mm:ss"; "/", "-" or "." between the parts of a date.
bool IsDate(const Value& v);
// Date value of a date, a date text or a serial number. A time alone falls on 30/12/1899 (the
// serial 0). Anything else raises 13, Null raises 94.
QDateTime CDate(const Value& v);

// Today, the time of day and both. Tests may fix the clock with setNow (an invalid
// date-time restores the real clock).
QDate Date();
QTime Time();
QDateTime Now();
void setNow(const QDateTime& fixed);

// Serial day numbers: days since 30/12/1899, the time as the fraction of a day.
double toSerial(const QDateTime& dt);
QDateTime fromSerial(double serial);

} // namespace rt
