/*
 * Implements the expression operators on Variant values. The arithmetic operators return Null when
 * either operand is Null. add and compare treat a string paired with a string or the empty value
 * as text. Otherwise operands are computed in the wider NumberKind of the two: 64-bit integers
 * that turn into doubles on overflow, exact currency units, dates, or doubles checked for
 * overflow. Division always yields a double, while integer division and modulo round both operands
 * to integers first; compare also feeds compareToInteger and equalsZero.
 */
#include "report/script/VariantArithmetic.h"

#include "report/script/EvaluationError.h"

#include <cmath>

namespace tovren::script {

namespace {

// The kinds a number is computed in, from narrowest to widest.
enum class NumberKind { Integer, Double, Currency, Date };

NumberKind kindOf(const Variant &value)
{
    switch (value.type()) {
    case VariantType::Double:
    case VariantType::String: // converted to a double
        return NumberKind::Double;
    case VariantType::Currency:
        return NumberKind::Currency;
    case VariantType::Date:
        return NumberKind::Date;
    default: // empty, boolean, integers
        return NumberKind::Integer;
    }
}

// Relies on the enumerator order. A Currency beside a Date is computed as a date, and a Double
// beside a Currency yields currency arithmetic.
NumberKind widest(const Variant &a, const Variant &b)
{
    return std::max(kindOf(a), kindOf(b));
}

// Infinity or NaN from a double operation, such as 1e308 * 10, raises an error instead of becoming
// a value.
Variant checkedDouble(double value)
{
    if (!std::isfinite(value))
        throw EvaluationError(QStringLiteral("数值运算溢出"));
    return Variant(value);
}

Variant checkedDate(double value)
{
    if (!std::isfinite(value))
        throw EvaluationError(QStringLiteral("数值运算溢出"));
    return Variant::fromDate(value);
}

// Non-currency operands are rescaled through fromCurrency, so an integer 2 becomes 20000 units and
// a value beyond the currency range raises an error.
qint64 currencyUnitsOf(const Variant &value)
{
    if (value.type() == VariantType::Currency)
        return value.currencyUnits();
    return Variant::fromCurrency(value.toDouble()).currencyUnits();
}

enum class Operation { Add, Subtract, Multiply };

// Integer arithmetic that widens to a double instead of wrapping around.
Variant integerArithmetic(qint64 a, qint64 b, Operation operation)
{
    qint64 result = 0;
    bool overflow = false;
    switch (operation) {
    case Operation::Add:
        // The builtins report whether the exact result fits in qint64. On overflow the operation
        // is redone in doubles, so the largest Int64 plus 1 gives a Double near 9.22E18.
        overflow = __builtin_add_overflow(a, b, &result);
        break;
    case Operation::Subtract:
        overflow = __builtin_sub_overflow(a, b, &result);
        break;
    case Operation::Multiply:
        overflow = __builtin_mul_overflow(a, b, &result);
        break;
    }
    if (!overflow)
        return Variant::fromInteger(result);
    const double x = static_cast<double>(a);
    const double y = static_cast<double>(b);
    switch (operation) {
    case Operation::Add:
        return Variant(x + y);
    case Operation::Subtract:
        return Variant(x - y);
    case Operation::Multiply:
        break;
    }
    return Variant(x * y);
}

Variant currencyArithmetic(const Variant &a, const Variant &b, Operation operation)
{
    const qint64 x = currencyUnitsOf(a);
    const qint64 y = currencyUnitsOf(b);
    qint64 result = 0;
    bool overflow = false;
    switch (operation) {
    case Operation::Add:
        overflow = __builtin_add_overflow(x, y, &result);
        break;
    case Operation::Subtract:
        overflow = __builtin_sub_overflow(x, y, &result);
        break;
    case Operation::Multiply:
        // The product of two unit counts carries the scale twice, so it is formed in long double
        // and divided by the scale twice to get the amount, which fromCurrency rounds back to
        // units. For 1.5 times 2, 15000 * 20000 units give 3.0, stored as 30000.
        return Variant::fromCurrency(static_cast<double>(
            static_cast<long double>(x) * y / Variant::currencyScale / Variant::currencyScale));
    }
    // Addition and subtraction stay exact and fail rather than widen when the unit count leaves
    // the 64-bit range.
    if (overflow)
        throw EvaluationError(QStringLiteral("整数运算溢出"));
    return Variant::fromCurrencyUnits(result);
}

Variant arithmetic(const Variant &a, const Variant &b, Operation operation)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    switch (widest(a, b)) {
    case NumberKind::Integer:
        return integerArithmetic(a.toInt64(), b.toInt64(), operation);
    case NumberKind::Currency:
        return currencyArithmetic(a, b, operation);
    case NumberKind::Date:
        // A date moved by a number of days stays a date; the distance of two dates and any
        // product are plain numbers.
        if (operation == Operation::Add ||
            (operation == Operation::Subtract && b.type() != VariantType::Date)) {
            // An Integer 1 added to a date gives a Date one day later. A number minus a date has
            // the Date as b and so falls through to a plain Double.
            const double days = operation == Operation::Add ? a.toDouble() + b.toDouble()
                                                            : a.toDouble() - b.toDouble();
            return checkedDate(days);
        }
        break;
    case NumberKind::Double:
        break;
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    switch (operation) {
    case Operation::Add:
        return checkedDouble(x + y);
    case Operation::Subtract:
        return checkedDouble(x - y);
    case Operation::Multiply:
        break;
    }
    return checkedDouble(x * y);
}

bool isTextLike(const Variant &value)
{
    // Empty counts as text only beside a real string, so "ab" + empty is "ab" while empty + empty
    // is the Integer 0.
    return value.isString() || value.isEmpty();
}

} // namespace

Variant add(const Variant &a, const Variant &b)
{
    // A string with a number is added numerically, not joined, so "2" + 3 is the Double 5.
    if ((a.isString() && isTextLike(b)) || (b.isString() && isTextLike(a))) {
        QString text = a.toString();
        const QString tail = b.toString();
        // A loop that keeps appending would otherwise take all memory before any time limit.
        if (text.size() + tail.size() > Variant::maximumTextLength)
            throw EvaluationError(QStringLiteral("文本太长: 超过 %1 个字符, 计算已停止")
                                      .arg(Variant::maximumTextLength));
        return Variant(text + tail);
    }
    return arithmetic(a, b, Operation::Add);
}

Variant subtract(const Variant &a, const Variant &b)
{
    return arithmetic(a, b, Operation::Subtract);
}

Variant multiply(const Variant &a, const Variant &b)
{
    return arithmetic(a, b, Operation::Multiply);
}

Variant divide(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    // The divisor is converted before the dividend, so when both fail the divisor's error is
    // raised. The result is always a Double: 7 / 2 gives 3.5.
    const double divisor = b.toDouble();
    const double dividend = a.toDouble();
    if (divisor == 0)
        throw EvaluationError(divisionByZeroMessage());
    return checkedDouble(dividend / divisor);
}

Variant integerDivide(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    // Both operands are rounded with ties to even before dividing, and the quotient truncates
    // toward zero: 7.5 div 2 is 8 div 2 = 4, and -7 div 2 is -3.
    const qint64 dividend = a.toInt64();
    const qint64 divisor = b.toInt64();
    if (divisor == 0)
        throw EvaluationError(divisionByZeroMessage());
    if (divisor == -1) // the one quotient that can leave the range: the smallest integer negated
        return negate(Variant::fromInteger(dividend));
    return Variant::fromInteger(dividend / divisor);
}

Variant modulo(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const qint64 dividend = a.toInt64();
    const qint64 divisor = b.toInt64();
    if (divisor == 0)
        throw EvaluationError(divisionByZeroMessage());
    if (divisor == -1) // the one case where the remainder instruction itself would overflow
        return Variant(0);
    // The remainder takes the dividend's sign: -7 mod 2 is -1 and 7 mod -2 is 1.
    return Variant::fromInteger(dividend % divisor);
}

QString divisionByZeroMessage()
{
    return QStringLiteral("除数为零");
}

Variant bitwiseOr(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    // Only two Booleans give a Boolean; otherwise both are OR-ed as integers where true is -1, so
    // true OR 4 gives -1.
    if (a.type() == VariantType::Boolean && b.type() == VariantType::Boolean)
        return Variant(a.toBool() || b.toBool());
    return Variant::fromInteger(a.toInt64() | b.toInt64());
}

Variant negate(const Variant &value)
{
    // Empty and Boolean fall to integer subtraction from 0, so negating true gives the Integer 1,
    // and the smallest Int64 becomes a positive Double there. Text is negated as a double.
    switch (value.type()) {
    case VariantType::Null:
        return Variant::null();
    case VariantType::Double:
    case VariantType::String:
        return Variant(-value.toDouble());
    case VariantType::Date:
        return Variant::fromDate(-value.toDouble());
    case VariantType::Currency:
        return currencyArithmetic(Variant(0), value, Operation::Subtract);
    default:
        return integerArithmetic(0, value.toInt64(), Operation::Subtract);
    }
}

Ordering compare(const Variant &a, const Variant &b)
{
    // Null sorts below every other value and two Nulls are equal, so compare never raises for
    // Null.
    if (a.isNull() || b.isNull()) {
        if (a.isNull() && b.isNull())
            return Ordering::Equal;
        return a.isNull() ? Ordering::Less : Ordering::Greater;
    }
    if ((a.isString() && isTextLike(b)) || (b.isString() && isTextLike(a))) {
        // QString::compare without a case option compares UTF-16 code units case-sensitively, so
        // "B" sorts before "a" and "10" before "9" when both are text.
        const int order = a.toString().compare(b.toString());
        return order < 0 ? Ordering::Less : order > 0 ? Ordering::Greater : Ordering::Equal;
    }
    // Integers, booleans and empty values compare exactly in 64 bits, with none of the precision
    // doubles lose above 2^53.
    if (widest(a, b) == NumberKind::Integer) {
        const qint64 x = a.toInt64();
        const qint64 y = b.toInt64();
        return x < y ? Ordering::Less : x > y ? Ordering::Greater : Ordering::Equal;
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    if (x < y)
        return Ordering::Less;
    if (x > y)
        return Ordering::Greater;
    // Only a NaN leaves the two neither less, greater nor equal.
    return x == y ? Ordering::Equal : Ordering::Unordered;
}

// Returns the Integer 1 or 0 rather than a Boolean. An Unordered result satisfies only NotEqual,
// so NaN = NaN is 0 and NaN <> NaN is 1.
Variant compareToInteger(const Variant &a, const Variant &b, Comparison comparison)
{
    const Ordering order = compare(a, b);
    bool holds = false;
    switch (comparison) {
    case Comparison::Less:
        holds = order == Ordering::Less;
        break;
    case Comparison::LessOrEqual:
        holds = order == Ordering::Less || order == Ordering::Equal;
        break;
    case Comparison::Equal:
        holds = order == Ordering::Equal;
        break;
    case Comparison::NotEqual:
        holds = order != Ordering::Equal;
        break;
    case Comparison::GreaterOrEqual:
        holds = order == Ordering::Greater || order == Ordering::Equal;
        break;
    case Comparison::Greater:
        holds = order == Ordering::Greater;
        break;
    }
    return Variant(holds ? 1 : 0);
}

bool equalsZero(const Variant &value)
{
    // Empty, the text "0" read as a number, 0.0 and a zero currency all count as zero. Null sorts
    // below 0 and NaN is unordered, so both give false.
    return compare(value, Variant(0)) == Ordering::Equal;
}

} // namespace tovren::script
