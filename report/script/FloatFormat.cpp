/*
 * Formats a number with a pattern of up to three ';'-separated sections: the first is used by
 * default, the second for negatives and the third for values that display as zero. splitSections
 * cuts the pattern, and parseSection reads one section into a NumberSection holding literal prefix
 * and suffix text plus digit counts. formatFloat picks the section, and formatMagnitude builds the
 * digits with the separators from FormatSettings. The sign is added only when the first section is
 * used.
 */
#include "report/script/FloatFormat.h"

#include "report/script/EvaluationError.h"
#include "report/script/Variant.h"

#include <QList>
#include <cmath>

namespace tovren::script {

namespace {

/// One section of a pattern, split into what surrounds the number and how the number is shown.
struct NumberSection
{
    QString prefix;
    QString suffix;
    // For "#,##0.00", parsing gives integerDigits 4, integerZeros 1, grouping true, fractionDigits
    // 2 and fractionZeros 2.
    int integerZeros = 0;   // "0" placeholders before the point, from the first "0"
    int integerDigits = 0;  // all placeholders before the point
    int fractionDigits = 0; // placeholders after the point
    // For "0.0#", fractionDigits is 2 and fractionZeros is 1, so at most one trailing zero is
    // kept.
    int fractionZeros = 0;  // placeholders after the point up to the last "0"
    bool grouping = false;
    bool exponent = false;
    bool exponentAlwaysSigned = false;
    bool exponentUpper = true;
    int exponentDigits = 0;
};

// A ';' inside single or double quotes does not split, and a quote closes only at the same
// character. "0;;" yields three sections, the last two empty.
QList<QStringView> splitSections(QStringView pattern)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << pattern.mid(start, i - start);
            start = i + 1;
        }
    }
    sections << pattern.mid(start);
    return sections;
}

NumberSection parseSection(QStringView text)
{
    NumberSection section;
    bool inNumber = false;
    bool numberDone = false;
    bool afterPoint = false;
    bool seenZero = false;
    // Text goes into the prefix until the first placeholder, point or comma, and into the suffix
    // after the number ends. Quoted text is copied without its quotes, and an unclosed quote runs
    // to the end of the section.
    QString *literal = &section.prefix;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = text.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            if (inNumber) {
                numberDone = true;
                literal = &section.suffix;
            }
            *literal += text.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        const bool structural = placeholder || c == u'.' || c == u',';
        // Once the number has ended, later '0', '#', '.' or ',' characters are plain suffix text.
        if (!numberDone && structural) {
            inNumber = true;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                section.grouping = true;
            } else if (afterPoint) {
                ++section.fractionDigits;
                if (c == u'0')
                    section.fractionZeros = section.fractionDigits;
            } else {
                ++section.integerDigits;
                seenZero = seenZero || c == u'0';
                if (seenZero)
                    ++section.integerZeros;
            }
            continue;
        }
        // An exponent needs E or e followed by a sign, and the zeros after the sign set the
        // minimum exponent width. For example, "0.00E+00" sets a signed, upper-case exponent with
        // 2 digits.
        if (inNumber && !numberDone && (c == u'E' || c == u'e') && i + 1 < text.size() &&
            (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            section.exponent = true;
            section.exponentUpper = c == u'E';
            section.exponentAlwaysSigned = text[i + 1] == u'+';
            i += 2;
            while (i < text.size() && text[i] == u'0') {
                ++section.exponentDigits;
                ++i;
            }
            // Steps back one character because the loop's ++i would otherwise skip the first
            // character after the exponent.
            --i;
            numberDone = true;
            literal = &section.suffix;
            continue;
        }
        if (inNumber) {
            numberDone = true;
            literal = &section.suffix;
        }
        *literal += c;
    }
    return section;
}

// Inserts a separator before each group of three digits counted from the right, so "1234567"
// becomes "1,234,567".
QString groupThousands(const QString &digits, QChar separator)
{
    QString grouped;
    const qsizetype count = digits.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

QString formatMagnitude(const NumberSection &section, double magnitude,
                        const FormatSettings &settings)
{
    int exponent = 0;
    if (section.exponent && magnitude != 0) {
        const int leading = std::max(section.integerDigits, 1);
        // The exponent is chosen so that `leading` digits stand before the point. For example,
        // 12345 with "0.00E+00" gives exponent 4 and mantissa 1.2345.
        exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (leading - 1);
        magnitude /= std::pow(10.0, exponent);
        // Rounding to the shown decimals may carry into one more leading digit.
        if (QString::number(magnitude, 'f', section.fractionDigits).indexOf(u'.') > leading ||
            (section.fractionDigits == 0 && QString::number(magnitude, 'f', 0).size() > leading)) {
            magnitude /= 10;
            ++exponent;
        }
    }
    const QString fixed = QString::number(magnitude, 'f', section.fractionDigits);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // Zeros beyond fractionZeros are dropped, so with "0.0#" the value 1.50 prints "1.5" while
    // 1.25 prints "1.25".
    while (fraction.size() > section.fractionZeros && fraction.endsWith(u'0'))
        fraction.chop(1);
    // A lone "0" is dropped so that "#.##" prints 0.5 as ".5". integerZeros then pads it back, so
    // "0.##" prints "0.5".
    if (integer == u"0")
        integer.clear();
    while (integer.size() < section.integerZeros)
        integer.prepend(u'0');
    if (section.grouping)
        integer = groupThousands(integer, settings.thousandSeparator);

    QString text = integer;
    if (!fraction.isEmpty())
        text += settings.decimalSeparator + fraction;
    if (section.exponent) {
        text += section.exponentUpper ? u'E' : u'e';
        if (exponent < 0)
            text += u'-';
        else if (section.exponentAlwaysSigned)
            text += u'+';
        // exponentDigits is a minimum width, so an exponent of 4 with "00" prints "04".
        text += QStringLiteral("%1").arg(std::abs(exponent), section.exponentDigits, 10,
                                         QLatin1Char('0'));
    }
    return text;
}

// Checks whether every digit shown would be zero; for example, 0.004 with 2 decimals prints
// "0.00", which becomes empty after the removals. With an exponent, only an exact zero counts.
bool roundsToZero(const NumberSection &section, double magnitude)
{
    if (section.exponent)
        return magnitude == 0;
    return QString::number(magnitude, 'f', section.fractionDigits)
        .remove(u'0')
        .remove(u'.')
        .isEmpty();
}

} // namespace

QString formatFloat(QStringView pattern, double value, const FormatSettings &settings)
{
    if (!std::isfinite(value))
        throw EvaluationError(QStringLiteral("无效的数值运算"));
    // An empty pattern falls back to formatDouble and never reaches the section logic.
    if (pattern.isEmpty())
        return formatDouble(value);
    const QList<QStringView> sections = splitSections(pattern);
    NumberSection section = parseSection(sections[0]);
    bool withSign = value < 0;
    // A value that displays as zero loses its minus sign and uses the third section when it is
    // non-empty. With "0.00;(0.00);'zero'", -0.001 gives "zero", because that section has no
    // placeholders and the lone "0" is cleared.
    if (roundsToZero(section, std::fabs(value))) {
        withSign = false;
        if (sections.size() > 2 && !sections[2].isEmpty())
            section = parseSection(sections[2]);
    } else if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = parseSection(sections[1]);
        withSign = false;
    }
    const QString number = formatMagnitude(section, std::fabs(value), settings);
    return section.prefix + (withSign ? QStringLiteral("-") : QString()) + number + section.suffix;
}

} // namespace tovren::script
