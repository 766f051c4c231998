/*
 * Turns a count of days into text that follows a date-time pattern. The whole part counts days
 * from the day zero set in momentOf, and the fraction gives the time of day. formatDateTime first
 * splits the number into a date and a time with momentOf, then hands both, with the format
 * settings, to a DateTimeWriter. The writer walks the pattern once: each run of one letter becomes
 * a date or time part, quoted text is copied as it stands, and / and : become the settings'
 * separators. The letters c, ddddd, dddddd and t expand to formats from the settings, written one
 * level deep, where those letters are skipped.
 */
#include "report/script/DateTimeFormat.h"

#include "report/script/EvaluationError.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace tovren::script {

namespace {

// The largest day count accepted in either direction; anything beyond it, or not finite, makes
// momentOf throw instead of building a date.
constexpr double maximumDays = 3000000.0;

struct Moment
{
    QDate date;
    QTime time;
};

Moment momentOf(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > maximumDays)
        throw EvaluationError(QStringLiteral("数值超出日期的范围, 不能当作日期"));
    double whole = std::trunc(days);
    qint64 milliseconds = std::llround(std::fabs(days - whole) * 86400000.0);
    // Rounding can reach a whole day: 0.9999999999 rounds to 86400000 ms. That day is carried into
    // the whole part, away from zero, so the time stays valid.
    if (milliseconds >= 86400000) {
        milliseconds = 0;
        whole += days < 0 ? -1 : 1;
    }
    static const QDate dayZero(1899, 12, 30);
    return {dayZero.addDays(static_cast<qint64>(whole)),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds))};
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

/// Writes one pattern; nested patterns (c, ddddd, t) come back here with the same moment.
class DateTimeWriter
{
public:
    DateTimeWriter(const Moment &moment, const FormatSettings &settings)
        : m_moment(moment)
        , m_settings(settings)
    {}

    void write(QStringView pattern, int nesting = 0);
    QString result() const { return m_out; }

private:
    static int runLength(QStringView pattern, qsizetype at);
    bool usesTwelveHourClock(QStringView rest) const;
    bool writeAmPm(QStringView pattern, qsizetype &at);

    const Moment &m_moment;
    const FormatSettings &m_settings;
    QString m_out;
    // The last ASCII letter seen, kept across nested writes. An m or mm right after an h run, even
    // past a ':', is therefore read as minutes.
    QChar m_lastToken;
};

// Counts how many times the letter at at repeats, ignoring case; 'dDdd' gives 4.
int DateTimeWriter::runLength(QStringView pattern, qsizetype at)
{
    const QChar letter = pattern[at].toUpper();
    qsizetype end = at;
    while (end < pattern.size() && pattern[end].toUpper() == letter)
        ++end;
    return static_cast<int>(end - at);
}

// Picks twelve-hour time when an AM/PM marker appears anywhere after the hour, not only right
// after it.
bool DateTimeWriter::usesTwelveHourClock(QStringView rest) const
{
    return rest.contains(u"am/pm", Qt::CaseInsensitive) ||
           rest.contains(u"a/p", Qt::CaseInsensitive) ||
           rest.contains(u"ampm", Qt::CaseInsensitive);
}

bool DateTimeWriter::writeAmPm(QStringView pattern, qsizetype &at)
{
    const QStringView rest = pattern.mid(at);
    const bool pm = m_moment.time.hour() >= 12;
    if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
        // The case of the first letter picks the case of the output: 'AM/PM' writes PM and 'am/pm'
        // writes pm.
        const bool upper = rest[0].isUpper();
        const QString text = pm ? QStringLiteral("pm") : QStringLiteral("am");
        m_out += upper ? text.toUpper() : text;
        at += 5;
    } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
        const QString text = pm ? QStringLiteral("p") : QStringLiteral("a");
        m_out += rest[0].isUpper() ? text.toUpper() : text;
        at += 3;
    } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
        m_out += pm ? m_settings.timePmString : m_settings.timeAmString;
        at += 4;
    } else {
        return false;
    }
    return true;
}

void DateTimeWriter::write(QStringView pattern, int nesting)
{
    // An empty pattern is written as c: the short date, plus the long time when the time is not
    // midnight.
    if (pattern.isEmpty())
        pattern = u"c";
    const QDate &date = m_moment.date;
    const QTime &time = m_moment.time;
    qsizetype at = 0;
    while (at < pattern.size()) {
        const QChar c = pattern[at];
        QChar token = c.toUpper();
        if (token.isLetter() && token.unicode() < 128) {
            if (token == u'M' && m_lastToken == u'H')
                token = u'N';
            m_lastToken = token;
        }
        // Quoted text is copied without its quotes; a quote that is never closed copies the rest
        // of the pattern.
        if (c == u'\'' || c == u'"') {
            const qsizetype close = pattern.indexOf(c, at + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            m_out += pattern.mid(at + 1, end - at - 1);
            at = end + 1;
            continue;
        }
        if (token == u'A') {
            if (!writeAmPm(pattern, at)) {
                // An a that starts no marker is copied as it stands.
                m_out += c;
                ++at;
            }
            continue;
        }
        const int run = token.unicode() < 128 && token.isLetter() ? runLength(pattern, at) : 1;
        switch (token.unicode()) {
        case 'Y':
            // y or yy writes the year modulo 100 in two digits; yyy and longer write four digits.
            m_out += run <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case 'M':
            if (run == 1)
                m_out += QString::number(date.month());
            else if (run == 2)
                m_out += padded(date.month(), 2);
            else
                m_out += (run == 3 ? m_settings.shortMonthNames
                                   : m_settings.longMonthNames)[date.month() - 1];
            break;
        case 'D':
            if (run == 1)
                m_out += QString::number(date.day());
            else if (run == 2)
                m_out += padded(date.day(), 2);
            else if (run <= 4)
                m_out += (run == 3 ? m_settings.shortDayNames
                                   : m_settings.longDayNames)[date.dayOfWeek() % 7];
            else if (nesting == 0)
                write(run == 5 ? m_settings.shortDateFormat : m_settings.longDateFormat, 1);
            break;
        case 'H': {
            int hour = time.hour();
            if (usesTwelveHourClock(pattern.mid(at))) {
                // In twelve-hour time, 13 becomes 1 and 0 becomes 12.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            m_out += run == 1 ? QString::number(hour) : padded(hour, 2);
            break;
        }
        case 'N':
            m_out += run == 1 ? QString::number(time.minute()) : padded(time.minute(), 2);
            break;
        case 'S':
            m_out += run == 1 ? QString::number(time.second()) : padded(time.second(), 2);
            break;
        case 'Z':
            // z and zz write the milliseconds unpadded; zzz pads them to three digits.
            m_out += run < 3 ? QString::number(time.msec()) : padded(time.msec(), 3);
            break;
        case 'T':
            if (nesting == 0)
                write(run == 1 ? m_settings.shortTimeFormat : m_settings.longTimeFormat, 1);
            break;
        case 'C':
            if (nesting == 0) {
                write(m_settings.shortDateFormat, 1);
                if (time.msecsSinceStartOfDay() != 0) {
                    m_out += u' ';
                    write(m_settings.longTimeFormat, 1);
                }
            }
            break;
        case '/':
            m_out += m_settings.dateSeparator;
            break;
        case ':':
            m_out += m_settings.timeSeparator;
            break;
        default:
            // An unknown ASCII letter copies its whole run; any other character is copied one at a
            // time.
            m_out += pattern.mid(at, run);
            break;
        }
        at += run;
    }
}

} // namespace

// The writer holds references to moment and settings; both live in this frame for the whole write.
QString formatDateTime(QStringView pattern, double days, const FormatSettings &settings)
{
    const Moment moment = momentOf(days);
    DateTimeWriter writer(moment, settings);
    writer.write(pattern);
    return writer.result();
}

} // namespace tovren::script
