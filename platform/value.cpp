#include "platform/value.h"

#include "platform/runtime.h"

#include <QMetaType>
#include <cmath>
#include <limits>
#include <ostream>

namespace vtq {

QString Value::toString() const {
    switch (k_) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QString::number(i_);
    case Kind::Double:
    case Kind::Currency:
        return rt::numberText(d_);
    case Kind::Text:
        return s_;
    case Kind::Date:
        return rt::dateText(dt_);
    case Kind::Boolean:
        return i_ ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    }
    return {};
}

double Value::toDouble() const {
    switch (k_) {
    case Kind::Empty:
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return static_cast<double>(i_);
    case Kind::Double:
    case Kind::Currency:
        return d_;
    case Kind::Text:
        try {
            return rt::IsNumeric(*this) ? rt::CDbl(*this) : 0;
        } catch (const rt::RuntimeError&) {
            // A text whose conversion raises counts as 0, like one that is not numeric.
            return 0;
        }
    case Kind::Date:
        return rt::toSerial(dt_);
    case Kind::Boolean:
        // Yes is stored as 1 but counts as -1, so toLongLong also gives -1 while rawInt gives 1.
        return i_ ? -1 : 0;
    }
    return 0;
}

qint64 Value::toLongLong() const {
    // Returned directly because a double holds whole numbers exactly only up to 2^53;
    // 9007199254740993 would come back as 9007199254740992.
    if (k_ == Kind::Integer) return i_;
    // Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(toDouble());
    if (std::isnan(r)) return 0;
    if (r <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    // As a double the maximum rounds up to 2^63, which qint64 cannot hold. The comparison must
    // therefore include equality, or casting 2^63 would be undefined.
    if (r >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(r);
}

bool Value::toBool() const {
    switch (k_) {
    case Kind::Text: {
        // The words are tried before the number conversion, ignoring blanks around them and letter
        // case.
        const QString t = s_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Verdadeiro"), Qt::CaseInsensitive) == 0)
            return true;
        return toDouble() != 0;
    }
    case Kind::Integer:
    case Kind::Boolean:
        return i_ != 0;
    default:
        // No rounding takes place, so 0.4 is true although toLongLong makes it 0.
        return toDouble() != 0;
    }
}

QDateTime Value::toDateTime() const {
    switch (k_) {
    case Kind::Date:
        return dt_;
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Text:
        return rt::IsDate(*this) ? rt::CDate(*this) : QDateTime();
    default:
        try {
            // Numbers and yes/no are read as day serials, yes as -1; a serial that fromSerial
            // refuses gives an invalid date-time.
            return rt::fromSerial(toDouble());
        } catch (const rt::RuntimeError&) {
            return {};
        }
    }
}

QVariant Value::toVariant() const {
    switch (k_) {
    case Kind::Empty:
        return {};
    case Kind::Null:
        // A valid variant holding nullptr, so that fromVariant can tell Null from Empty, which is
        // the invalid variant.
        return QVariant::fromValue(nullptr);
    case Kind::Integer:
        return QVariant(static_cast<qlonglong>(i_));
    case Kind::Double:
    case Kind::Currency:
        // Currency leaves as a plain double, so it comes back through fromVariant as Double.
        return QVariant(d_);
    case Kind::Text:
        return QVariant(s_);
    case Kind::Date:
        return QVariant(dt_);
    case Kind::Boolean:
        return QVariant(i_ != 0);
    }
    return {};
}

Value Value::fromVariant(const QVariant& v) {
    // Must precede the null test: an invalid variant also reports isNull and would turn Empty into
    // Null.
    if (!v.isValid()) return {};
    if (v.isNull()) return null();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value(static_cast<qint64>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QChar:
        return Value(v.toString());
    case QMetaType::QByteArray:
        return Value(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QTime:
        return Value(v.toTime());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    default:
        return v.canConvert<QString>() ? Value(v.toString()) : Value();
    }
}

bool Value::operator==(const Value& o) const {
    if (isNumeric() && o.isNumeric()) {
        // Two integers compare exactly; as doubles, 2^53 and 2^53 + 1 would be equal. Mixed kinds
        // compare as doubles, so Integer 2 equals Double 2.0.
        if (k_ == Kind::Integer && o.k_ == Kind::Integer) return i_ == o.i_;
        return toDouble() == o.toDouble();
    }
    // Yes/no is not a numeric kind, so true equals neither 1 nor -1, and Empty differs from Null.
    if (k_ != o.k_) return false;
    switch (k_) {
    case Kind::Empty:
    case Kind::Null:
        return true;
    case Kind::Text:
        return s_ == o.s_;
    case Kind::Date:
        return dt_.date() == o.dt_.date() && dt_.time() == o.dt_.time();
    case Kind::Boolean:
        return i_ == o.i_;
    default:
        return false;
    }
}

void PrintTo(const Value& v, std::ostream* os) {
    // Indexed by the kind's number, so the order must follow the Kind enumeration; a new kind
    // needs its name at the same position.
    static const char* const names[] = {"Empty",    "Null", "Integer", "Double",
                                        "Currency", "Text", "Date",    "Boolean"};
    *os << names[static_cast<int>(v.kind())];
    if (!v.isEmptyOrNull()) {
        const QString text =
            v.isDate() ? v.rawDate().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString();
        *os << "(" << (v.isText() ? "\"" : "") << text.toStdString() << (v.isText() ? "\"" : "") << ")";
    }
}

} // namespace vtq
