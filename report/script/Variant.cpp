#include "report/script/Variant.h"

#include "report/script/DayNumber.h"
#include "report/script/EvaluationError.h"

#include <cmath>
#include <limits>

namespace tovren::script {

namespace {

// Doubles at or beyond 2^63 do not fit in a qint64; the smallest representable value does.
constexpr double int64Limit = 9223372036854775808.0;

// Writes an amount of ten-thousandths with at most four decimals and no trailing zeros: -12500
// becomes "-1.25", 10000 becomes "1" and 5 becomes "0.0005".
QString formatCurrencyUnits(qint64 units)
{
    const bool negative = units < 0;
    // Work in unsigned so that the smallest amount does not overflow when negated.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(units) : units;
    QString text = QString::number(magnitude / Variant::currencyScale);
    const quint64 fraction = magnitude % Variant::currencyScale;
    if (fraction != 0) {
        // The fraction is padded to four digits first so that its leading zeros survive: 500
        // becomes "0500" and then "05".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

// How a conversion message names a value's kind for the clerk; typeName stays the stable name
// that --type prints.
QString kindName(VariantType type)
{
    // Empty and null share one name, as do the two integer widths, so a message does not tell them
    // apart.
    switch (type) {
    case VariantType::Empty:
    case VariantType::Null:
        return QStringLiteral("空值");
    case VariantType::Integer:
    case VariantType::Int64:
        return QStringLiteral("整数");
    case VariantType::Double:
        return QStringLiteral("数字");
    case VariantType::Currency:
        return QStringLiteral("金额");
    case VariantType::Date:
        return QStringLiteral("日期");
    case VariantType::Boolean:
        return QStringLiteral("逻辑值");
    case VariantType::String:
        return QStringLiteral("文本");
    }
    return {};
}

} // namespace

Variant::Variant(int value)
    : m_type(VariantType::Integer)
    , m_integer(value)
{}

Variant::Variant(qint64 value)
    : m_type(VariantType::Int64)
    , m_integer(value)
{}

Variant::Variant(double value)
    : m_type(VariantType::Double)
    , m_real(value)
{}

Variant::Variant(bool value)
    : m_type(VariantType::Boolean)
    , m_integer(value ? 1 : 0)
{}

Variant::Variant(const QString &text)
    : m_type(VariantType::String)
    , m_text(text)
{}

Variant Variant::null()
{
    return Variant(VariantType::Null);
}

Variant Variant::fromInteger(qint64 value)
{
    // Values in the 32-bit range become Integer and others Int64, so a 5 computed in 64 bits still
    // equals Variant(5) under operator==.
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return Variant(static_cast<int>(value));
    return Variant(value);
}

Variant Variant::fromCurrencyUnits(qint64 tenThousandths)
{
    Variant value(VariantType::Currency);
    value.m_integer = tenThousandths;
    return value;
}

Variant Variant::fromCurrency(double amount)
{
    // nearbyint rounds in the current floating-point mode, by default to nearest with ties to
    // even: 1.23456 gives 12345.6 units and so 12346, that is 1.2346.
    const double units = std::nearbyint(amount * currencyScale);
    // NaN and infinities fail isfinite, and the bounds keep the cast below defined; an amount of
    // 1e15 is 1e19 units and is rejected.
    if (!std::isfinite(units) || units >= int64Limit || units < -int64Limit)
        throw EvaluationError(QStringLiteral("整数运算溢出"));
    return fromCurrencyUnits(static_cast<qint64>(units));
}

Variant Variant::fromDate(double daysSince1899)
{
    Variant value(VariantType::Date);
    value.m_real = daysSince1899;
    return value;
}

bool Variant::isNumber() const
{
    switch (m_type) {
    case VariantType::Integer:
    case VariantType::Int64:
    case VariantType::Double:
    case VariantType::Currency:
    case VariantType::Date:
        return true;
    default:
        return false;
    }
}

QString Variant::typeName() const
{
    return typeName(m_type);
}

QString Variant::typeName(VariantType type)
{
    switch (type) {
    case VariantType::Empty:
        return QStringLiteral("Empty");
    case VariantType::Null:
        return QStringLiteral("Null");
    case VariantType::Integer:
        return QStringLiteral("Integer");
    case VariantType::Int64:
        return QStringLiteral("Int64");
    case VariantType::Double:
        return QStringLiteral("Double");
    case VariantType::Currency:
        return QStringLiteral("Currency");
    case VariantType::Date:
        return QStringLiteral("Date");
    case VariantType::Boolean:
        return QStringLiteral("Boolean");
    case VariantType::String:
        return QStringLiteral("String");
    }
    return {};
}

QString Variant::toString() const
{
    switch (m_type) {
    case VariantType::Empty:
    case VariantType::Null:
        return {};
    case VariantType::Integer:
    case VariantType::Int64:
        return QString::number(m_integer);
    case VariantType::Double:
        return formatDouble(m_real);
    case VariantType::Currency:
        return formatCurrencyUnits(m_integer);
    case VariantType::Date:
        return formatDayNumber(m_real);
    case VariantType::Boolean:
        return m_integer ? QStringLiteral("True") : QStringLiteral("False");
    case VariantType::String:
        return m_text;
    }
    return {};
}

// Empty counts as 0 but Null is an error, a true Boolean gives -1, and currency is divided by the
// scale, so 12500 units give 1.25. throwConversionError never returns, so Null does not fall into
// the Integer case.
double Variant::toDouble() const
{
    switch (m_type) {
    case VariantType::Empty:
        return 0;
    case VariantType::Null:
        throwConversionError(m_type, VariantType::Double);
    case VariantType::Integer:
    case VariantType::Int64:
        return static_cast<double>(m_integer);
    case VariantType::Double:
    case VariantType::Date:
        return m_real;
    case VariantType::Currency:
        return static_cast<double>(m_integer) / currencyScale;
    case VariantType::Boolean:
        return m_integer ? -1 : 0;
    case VariantType::String: {
        double value = 0;
        if (!parseNumber(m_text, value))
            throwConversionError(m_type, VariantType::Double);
        return value;
    }
    }
    return 0;
}

qint64 Variant::toInt64() const
{
    switch (m_type) {
    case VariantType::Integer:
    case VariantType::Int64:
        return m_integer;
    case VariantType::Boolean:
        return m_integer ? -1 : 0;
    case VariantType::Currency: {
        // Ties to even on the exact fixed-point amount, not on a rounded double.
        const qint64 whole = m_integer / currencyScale;
        const qint64 rest = m_integer % currencyScale;
        const qint64 half = currencyScale / 2;
        // Integer division truncates toward zero and the remainder keeps the amount's sign. 25000
        // units give whole 2 and rest 5000, a tie kept at 2; 35000 rounds to 4; -35000 gives whole
        // -3 and rest -5000 and rounds to -4.
        if (rest > half || (rest == half && whole % 2 != 0))
            return whole + 1;
        if (rest < -half || (rest == -half && whole % 2 != 0))
            return whole - 1;
        return whole;
    }
    case VariantType::Null:
        throwConversionError(m_type, VariantType::Int64);
    case VariantType::String: {
        double value = 0;
        if (!parseNumber(m_text, value))
            throwConversionError(m_type, VariantType::Int64);
        // Text is read as a double and rounded like any other double, so "2.5" gives 2.
        return roundToInt64(value);
    }
    default:
        // Empty, Double and Date arrive here: empty becomes 0, and a date rounds to the nearest
        // whole day count.
        return roundToInt64(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (m_type) {
    case VariantType::Boolean:
        return m_integer != 0;
    case VariantType::String: {
        // "TRUE", "true" and "True" all count. Any other text must read as a number, where only 0
        // is false.
        if (m_text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (m_text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        double value = 0;
        if (!parseNumber(m_text, value))
            throwConversionError(m_type, VariantType::Boolean);
        return value != 0;
    }
    case VariantType::Null:
        throwConversionError(m_type, VariantType::Boolean);
    default:
        return toDouble() != 0;
    }
}

bool operator==(const Variant &a, const Variant &b)
{
    // Integer and Int64 differ in type, so Variant(5) and Variant(qint64(5)) are unequal. Doubles
    // compare by value, so a NaN never equals itself; Empty and Null compare their integer slots,
    // which are 0 for both.
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case VariantType::Double:
    case VariantType::Date:
        return a.m_real == b.m_real;
    case VariantType::String:
        return a.m_text == b.m_text;
    default:
        return a.m_integer == b.m_integer;
    }
}

void throwConversionError(VariantType from, VariantType to)
{
    throw EvaluationError(QStringLiteral("无法把%1转换成%2").arg(kindName(from), kindName(to)));
}

QString formatDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // The 'g' format with 15 significant digits drops trailing zeros and picks exponent form by
    // its own rule; only the exponent's spelling is rewritten below.
    QString text = QString::number(value, 'g', 15);
    const qsizetype exponentAt = text.indexOf(u'e');
    if (exponentAt < 0)
        return text;
    // "1e+20" becomes "1E20", "1.5e-07" becomes "1.5E-7".
    QString mantissa = text.left(exponentAt);
    // toInt drops the plus sign and any leading zeros of the exponent.
    const int exponent = text.mid(exponentAt + 1).toInt();
    return mantissa + u'E' + QString::number(exponent);
}

qint64 roundToInt64(double value)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range check is half-open, so
    // -2^63 is accepted while 2^63 is not.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded >= int64Limit || rounded < -int64Limit)
        throw EvaluationError(QStringLiteral("无效的数值运算"));
    return static_cast<qint64>(rounded);
}

bool parseNumber(QStringView text, double &value)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // QString's reader would also take "inf" and "nan", which are not numbers to a report.
    for (const QChar c : trimmed) {
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    }
    bool ok = false;
    value = trimmed.toDouble(&ok);
    // A value that is not finite is rejected even when the reader reports success.
    return ok && std::isfinite(value);
}

} // namespace tovren::script
