/*
 * Checks resident identity numbers for length, digits, a real birth date and, in the 18-character
 * form, the check character, and compares that birth date with the record's own.
 * checkIdentityNumber judges the number alone; identityProblem runs it, reads the record's date
 * through recordedBirth and reports a mismatch.
 */
#include "app/import/IdentityNumber.h"

#include "app/import/DateText.h"

#include <array>

namespace tovren::import {

namespace {

constexpr std::array kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr char kCheckCharacters[] = "10X98765432";

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QChar checkCharacter(QStringView first17)
{
    int sum = 0;
    for (qsizetype i = 0; i < qsizetype(kWeights.size()); ++i)
        sum += (first17[i].unicode() - u'0') * kWeights[size_t(i)];
    return QLatin1Char(kCheckCharacters[sum % 11]);
}

int partValue(const QString &text)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    // Blank or non-numeric parts become 0, which no QDate accepts, so any missing part makes the
    // date invalid.
    return isNumber ? value : 0;
}

/// The record's own birth date: Birth when it is a date, else the three parts together.
std::optional<QDate> recordedBirth(const IdentityFields &fields)
{
    // A non-blank Birth decides alone: when textToDate cannot read it, the three parts are not
    // consulted.
    if (!fields.birth.trimmed().isEmpty())
        return textToDate(fields.birth);
    const QDate date(partValue(fields.birthYear), partValue(fields.birthMonth),
                     partValue(fields.birthDay));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

IdentityCheck checkIdentityNumber(const QString &number, const QDate &today)
{
    const QString text = number.trimmed();
    if (text.isEmpty())
        return {};
    const bool isNew = text.size() == 18;
    if (!isNew && text.size() != 15)
        return {QStringLiteral("位数不对: %1 位, 应为 18 位或 15 位").arg(text.size()), {}};
    const QStringView digits = isNew ? QStringView(text).left(17) : QStringView(text);
    const QChar last = text.back();
    // For 15 digits every character must be a digit; for 18 only the first 17 must be, and the
    // last may also be X or x.
    if (!allDigits(digits) || (isNew && !last.isDigit() && last != u'X' && last != u'x'))
        return {QStringLiteral("含有非数字字符"), {}};

    // The 15-digit form predates anyone born after 1999, so its two-digit year is 19YY.
    const QString written = isNew ? text.mid(6, 8) : QStringLiteral("19") + text.mid(6, 6);
    const QDate birth(written.left(4).toInt(), written.mid(4, 2).toInt(), written.right(2).toInt());
    if (!birth.isValid())
        return {QStringLiteral("出生日期 %1 不存在").arg(written), {}};
    if (birth.year() < 1900 || birth > today)
        return {QStringLiteral("出生日期 %1 不在 1900 年到今天之间").arg(written), {}};

    if (isNew) {
        const QChar expected = checkCharacter(digits);
        if (last.toUpper() != expected)
            return {QStringLiteral("校验码不对: 末位应为 %1").arg(expected), birth};
    }
    return {{}, birth};
}

QString identityProblem(const IdentityFields &fields, const QDate &today)
{
    const IdentityCheck check = checkIdentityNumber(fields.cardId, today);
    if (!check.valid())
        return check.problem;
    if (!check.birth)
        return {};
    const std::optional<QDate> recorded = recordedBirth(fields);
    if (!recorded || *recorded == *check.birth)
        return {};
    return QStringLiteral("出生日期 %1 与身份证上的 %2 不符")
        .arg(recorded->toString(u"yyyy-MM-dd"), check.birth->toString(u"yyyy-MM-dd"));
}

} // namespace tovren::import
