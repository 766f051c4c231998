/*
 * Converts between the text of a property inspector row and typed values. shownText formats a
 * stored value for display, read parses edited text back into a Variant, expectation words the
 * hint shown when read fails, and steppedText gives the next value when stepping through booleans
 * or choices. The row's kind is a set of flags tested in a fixed order, so a row with several
 * flags takes the first branch that matches, and read tests text before the others. Localized rows
 * show words from InspectorWords, and input is matched by both the word and the underlying name.
 */
#include "report/dialogs/InspectorRow.h"

#include "report/dialogs/InspectorWords.h"
#include "report/model/StyleConstants.h"

#include <cmath>
#include <limits>

namespace tovren::dialogs {

using model::ColorRef;
using script::Variant;

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

std::optional<qint64> readInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // "$" marks hexadecimal, as colours are written.
    const qint64 value =
        trimmed.startsWith(u'$') ? trimmed.mid(1).toLongLong(&ok, 16) : trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> readFraction(const QString &text)
{
    QString normalised = text.trimmed();
    // A comma is read as the decimal point, so "31,5" gives 31.5. Infinite and not-a-number
    // results count as unreadable.
    normalised.replace(u',', u'.');
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

/// The choice @p text names, by its name or its word.
qsizetype choiceIndex(const InspectorRow &row, const QString &text)
{
    // valueName() maps a localized word back to its name. The raw text and that name are both
    // compared without case, and the first choice that matches wins.
    const QString name = InspectorWords::instance().valueName(text);
    for (qsizetype i = 0; i < row.choices.size(); ++i) {
        if (row.choices[i].compare(text, Qt::CaseInsensitive) == 0 ||
            row.choices[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString booleanText(bool value, bool localized)
{
    const QString &name = value ? kTrue : kFalse;
    return localized ? InspectorWords::instance().valueWord(name) : name;
}

qsizetype valueIndex(const InspectorRow &row, qint64 value)
{
    for (size_t i = 0; i < row.choiceValues.size(); ++i) {
        // Only numeric choice values are compared; others are skipped.
        if (row.choiceValues[i].isNumber() && row.choiceValues[i].toInt64() == value)
            return qsizetype(i);
    }
    return -1;
}

} // namespace

QString InspectorRow::shownChoice(const QString &name) const
{
    return localized ? InspectorWords::instance().valueWord(name) : name;
}

QStringList InspectorRow::dropDownEntries() const
{
    if (kind & model::pkBoolean)
        return {shownChoice(kFalse), shownChoice(kTrue)};
    if (kind & model::pkColor) {
        QStringList names;
        // The names come from the model's named colour list, translated when the row is localized.
        for (const model::NamedColor &color : model::namedColors())
            names.append(shownChoice(color.name));
        return names;
    }
    if (kind & model::pkEnumeration) {
        QStringList shown;
        for (const QString &choice : choices)
            shown.append(shownChoice(choice));
        return shown;
    }
    return {};
}

QString InspectorValue::colourText(ColorRef colour, bool localized)
{
    const QString name = model::colorName(colour);
    if (!name.isEmpty())
        return localized ? InspectorWords::instance().valueWord(name) : name;
    // A colour with no name shows as "$" and at least six upper-case hex digits, so 255 gives
    // "$0000FF".
    return QStringLiteral("$") +
           QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorRef> InspectorValue::readColour(const QString &text)
{
    // A colour name or its localized word is tried before a number.
    if (const std::optional<ColorRef> named =
            model::colorByName(InspectorWords::instance().valueName(text.trimmed())))
        return named;
    const std::optional<qint64> number = readInteger(text);
    // Both the signed and unsigned 32-bit ranges are accepted, so "-1" and "$FFFFFFFF" both read.
    if (!number || *number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<ColorRef>(*number);
}

QString InspectorValue::shownText(const InspectorRow &row, const QString &value)
{
    // An empty value stays empty, whatever the kind.
    if (value.isEmpty())
        return value;
    const quint16 kind = row.kind;
    if (kind & model::pkFraction) {
        const std::optional<double> number = readFraction(value);
        // Shown with the row's fixed number of decimals, so "31,5" with 2 decimals gives "31.50";
        // unreadable text is shown as it stands.
        return number ? QString::number(*number, 'f', row.decimals) : value;
    }
    if (kind & model::pkBoolean) {
        const QString name = InspectorWords::instance().valueName(value);
        if (name.compare(kTrue, Qt::CaseInsensitive) == 0)
            return booleanText(true, row.localized);
        if (name.compare(kFalse, Qt::CaseInsensitive) == 0)
            return booleanText(false, row.localized);
        // Besides True and False, or their words, a number is accepted: any non-zero value shows
        // as True, so "2" gives True.
        const std::optional<qint64> number = readInteger(value);
        return number ? booleanText(*number != 0, row.localized) : value;
    }
    if (kind & model::pkColor) {
        const std::optional<qint64> number = readInteger(value);
        // Only numeric values are converted; text such as a colour name is shown as it stands.
        return number ? colourText(static_cast<ColorRef>(*number), row.localized) : value;
    }
    // A numeric code is looked up in choiceValues and shown by the name at the same index, so
    // choices and choiceValues must stay aligned.
    if ((kind & model::pkEnumeration) && !row.choiceValues.empty()) {
        const std::optional<qint64> number = readInteger(value);
        const qsizetype index = number ? valueIndex(row, *number) : -1;
        return index >= 0 && index < row.choices.size() ? row.shownChoice(row.choices[index])
                                                        : value;
    }
    if (kind & model::pkEnumeration) {
        // A choice without a code is its own value, such as a band's name.
        const qsizetype index = choiceIndex(row, value);
        return index >= 0 ? row.shownChoice(row.choices[index]) : value;
    }
    return value;
}

std::optional<Variant> InspectorValue::read(const InspectorRow &row)
{
    const quint16 kind = row.kind;
    const QString &text = row.valueText;
    // Text rows take the text as typed, without trimming.
    if (kind & model::pkText)
        return Variant(text);
    // An enumeration without codes never fails: it returns the matching choice's canonical name,
    // or else the text as typed.
    if ((kind & model::pkEnumeration) && row.choiceValues.empty()) {
        const qsizetype index = choiceIndex(row, text.trimmed());
        return Variant(index >= 0 ? row.choices[index] : text);
    }
    // A fractional length stays fractional even where the unit is whole pixels.
    if (kind & model::pkFraction) {
        // Fractions are tested before integers, so a row with both flags reads "31,5".
        const std::optional<double> number = readFraction(text);
        return number ? std::optional<Variant>(Variant(*number)) : std::nullopt;
    }
    if (kind & model::pkInteger) {
        const std::optional<qint64> number = readInteger(text);
        return number ? std::optional<Variant>(Variant::fromInteger(*number)) : std::nullopt;
    }
    if (kind & model::pkBoolean) {
        const QString upper = InspectorWords::instance().valueName(text.trimmed()).toUpper();
        // Never fails: anything other than FALSE, 0 or empty text reads as true, so "yes" gives
        // true.
        return Variant(!(upper == u"FALSE" || upper == u"0" || upper.isEmpty()));
    }
    if (kind & model::pkColor) {
        const std::optional<ColorRef> colour = readColour(text);
        return colour ? std::optional<Variant>(Variant::fromInteger(*colour)) : std::nullopt;
    }
    if (kind & model::pkEnumeration) {
        const qsizetype index = choiceIndex(row, text.trimmed());
        // A matched choice gives its code. Otherwise a bare number is accepted even if no choice
        // has that code.
        if (index >= 0 && size_t(index) < row.choiceValues.size())
            return row.choiceValues[size_t(index)];
        const std::optional<qint64> number = readInteger(text);
        return number ? std::optional<Variant>(Variant::fromInteger(*number)) : std::nullopt;
    }
    // A row with no recognised kind gives an empty Variant rather than nothing.
    return Variant();
}

QString InspectorValue::expectation(const InspectorRow &row)
{
    const quint16 kind = row.kind;
    if (kind & model::pkFraction)
        return QStringLiteral("请输入一个数, 例如 31,5 或 31.5");
    if (kind & model::pkInteger)
        return QStringLiteral("请输入一个整数");
    if (kind & model::pkColor)
        return QStringLiteral("请输入颜色名称 (例如 %1) 或以 $ 开头的十六进制颜色值 (例如 "
                              "$0000FF)")
            .arg(row.shownChoice(QStringLiteral("clRed")));
    if (kind & model::pkEnumeration)
        return QStringLiteral("请从下列值中选择: %1")
            .arg(row.dropDownEntries().join(QStringLiteral(", ")));
    return QStringLiteral("该值无法转换");
}

QString InspectorValue::steppedText(const InspectorRow &row)
{
    if (row.kind & model::pkBoolean) {
        const std::optional<Variant> value = read(row);
        // Flips the value read from the text.
        return booleanText(!(value && value->toBool()), row.localized);
    }
    if (!(row.kind & model::pkEnumeration) || row.choices.isEmpty())
        return row.valueText;
    qsizetype index = choiceIndex(row, row.valueText.trimmed());
    // A numeric code that matches no choice name is looked up by value instead; a code that is not
    // listed steps to the first choice.
    if (index < 0 && !row.choiceValues.empty()) {
        // A code the list does not name steps to the first name.
        const std::optional<qint64> number = readInteger(row.valueText);
        index = number ? valueIndex(row, *number) : -1;
    }
    // Wraps from the last choice back to the first, so with 3 choices index 2 steps to 0.
    const qsizetype next = index < 0 || index + 1 >= row.choices.size() ? 0 : index + 1;
    return row.shownChoice(row.choices[next]);
}

} // namespace tovren::dialogs
