/*
 * Converts between day numbers and calendar text, all counted from the same day zero.
 * formatDayNumber splits a number into whole days and a time of day and prints them. parseDate
 * returns a whole-day count, and parseTime returns a fraction of a day, so a caller can add the
 * two to get a date-time. Every failure raises EvaluationError.
 */
#include "report/script/DayNumber.h"

#include "report/script/EvaluationError.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace tovren::script {

namespace {

const QDate &dayZero()
{
    // A function-local static, built on first use and shared by all three functions.
    static const QDate date(1899, 12, 30);
    return date;
}

constexpr double secondsPerDay = 86400.0;

// Far enough for any report and well inside what QDate and a double represent exactly.
constexpr double maximumDays = 3000000.0;

} // namespace

QString formatDayNumber(double days)
{
    // NaN, infinities and magnitudes above maximumDays are rejected before any conversion to an
    // integer.
    if (!std::isfinite(days) || std::fabs(days) > maximumDays)
        throw EvaluationError(QStringLiteral("数值超出日期的范围, 不能当作日期"));
    // trunc rounds towards zero and the fraction is taken as an absolute value. So -1.25 gives
    // wholeDays -1 and fraction 0.25, which prints as 29 December 1899 06:00.
    double wholeDays = std::trunc(days);
    double fraction = std::fabs(days - wholeDays);
    qint64 seconds = std::llround(fraction * secondsPerDay);
    // Rounding can reach a full day. For example, 1.999999999 rounds to 86400 seconds, so the date
    // moves one day away from zero to 1900-01-01 and no time is printed.
    if (seconds >= 86400) {
        seconds = 0;
        wholeDays += days < 0 ? -1 : 1;
    }
    QString text = dayZero().addDays(static_cast<qint64>(wholeDays)).toString(u"yyyy-MM-dd");
    // Midnight prints the date alone. Because seconds is below 86400 here, hours stay within 0–23;
    // for example, 0.5 gives 43200 seconds, which is "12:00:00".
    if (seconds != 0) {
        text += QStringLiteral(" %1:%2:%3")
                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                    .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

double parseDate(QStringView text)
{
    // The backreference \2 requires the same separator twice, so "2024/1/5" matches but "2024-1/5"
    // does not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,4})([-/.])(\d{1,2})\2(\d{1,2})\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (match.hasMatch()) {
        // QDate is invalid for impossible dates such as month 13 or 30 February, and those cases
        // fall through to the error.
        const QDate date(match.capturedView(1).toInt(), match.capturedView(3).toInt(),
                         match.capturedView(4).toInt());
        // The result counts days from dayZero; for example, 1900-01-01 gives 2.
        if (date.isValid())
            return static_cast<double>(dayZero().daysTo(date));
    }
    throw EvaluationError(QStringLiteral("'%1' 不是有效的日期").arg(text));
}

double parseTime(QStringView text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (match.hasMatch()) {
        const int hours = match.capturedView(1).toInt();
        const int minutes = match.capturedView(2).toInt();
        // hasCaptured is false when the optional seconds group did not take part in the match.
        const int seconds = match.hasCaptured(3) ? match.capturedView(3).toInt() : 0;
        // 24:00 and 12:60 are rejected. As an example, "6:30" returns (21600 + 1800) / 86400 ≈
        // 0.2708.
        if (hours < 24 && minutes < 60 && seconds < 60)
            return (hours * 3600 + minutes * 60 + seconds) / secondsPerDay;
    }
    throw EvaluationError(QStringLiteral("'%1' 不是有效的时间").arg(text));
}

} // namespace tovren::script
