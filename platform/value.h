#pragma once
// A legacy "variant" slot: remembers which kind of value was stored in it.
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <iosfwd>

namespace vtq {

class Value {
public:
    enum class Kind { Empty, Null, Integer, Double, Currency, Text, Date, Boolean };

    Value() = default;
    Value(int v) : k_(Kind::Integer), i_(v) {}
    Value(qint64 v) : k_(Kind::Integer), i_(v) {}
    Value(long v) : k_(Kind::Integer), i_(v) {}
    Value(double v) : k_(Kind::Double), d_(v) {}
    Value(bool v) : k_(Kind::Boolean), i_(v ? 1 : 0) {}
    Value(const QString& v) : k_(Kind::Text), s_(v) {}
    Value(const char* v) : k_(Kind::Text), s_(QString::fromUtf8(v)) {}
    // Dates are calendar values: kept as the wall-clock date and time (in a UTC date-time, so no
    // time zone or daylight-saving gap moves them). A time alone falls on 30/12/1899.
    Value(const QDate& v) : k_(Kind::Date), dt_(v.startOfDay(Qt::UTC)) {}
    Value(const QDateTime& v) : k_(Kind::Date), dt_(v.date(), v.time(), Qt::UTC) {}
    Value(const QTime& v) : k_(Kind::Date), dt_(QDate(1899, 12, 30), v, Qt::UTC) {}

    static Value null() { Value v; v.k_ = Kind::Null; return v; }
    static Value currency(double v) { Value r(v); r.k_ = Kind::Currency; return r; }

    Kind kind() const { return k_; }
    bool isEmpty() const { return k_ == Kind::Empty; }
    bool isNull() const { return k_ == Kind::Null; }
    bool isEmptyOrNull() const { return k_ == Kind::Empty || k_ == Kind::Null; }
    bool isNumeric() const { return k_ == Kind::Integer || k_ == Kind::Double || k_ == Kind::Currency; }
    bool isText() const { return k_ == Kind::Text; }
    bool isDate() const { return k_ == Kind::Date; }
    bool isBoolean() const { return k_ == Kind::Boolean; }

    // The legacy default text form: numbers with up to 15 significant digits and the
    // decimal separator of the settings, dates "dd/MM/yyyy" (a time alone "HH:mm:ss", a date
    // with a time both; see rt::Str), yes/no "Verdadeiro"/"Falso", empty and Null as "".
    QString toString() const;
    // Numbers as they are; texts through the locale's number conversion (0 when not a number);
    // yes/no as -1/0; dates as days since 30/12/1899; empty and Null as 0.
    double toDouble() const;
    // toDouble() rounded half to even.
    qint64 toLongLong() const;
    // Non-zero numbers and true; texts "True"/"Verdadeiro"/non-zero numbers.
    bool toBool() const;
    QDateTime toDateTime() const;
    QDate toDate() const { return toDateTime().date(); }
    QVariant toVariant() const;
    static Value fromVariant(const QVariant& v);

    // Raw payloads (valid for the matching kind).
    qint64 rawInt() const { return i_; }
    double rawDouble() const { return d_; }
    const QString& rawText() const { return s_; }
    const QDateTime& rawDate() const { return dt_; }

    // Same value: numbers (integer, double, currency) compare by their numeric value; other
    // kinds must match in kind and payload (dates by date and time).
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Kind k_ = Kind::Empty;
    qint64 i_ = 0;
    double d_ = 0;
    QString s_;
    QDateTime dt_;
};

// Readable values in test failure messages.
void PrintTo(const Value& v, std::ostream* os);

} // namespace vtq
