/*
 * Tests the ID-card number check. checkIdentityNumber accepts the 18-digit form with its check
 * character and the older 15-digit form, and returns either the birth date the number carries or a
 * named problem. identityProblem also compares that date with the record's Birth field or its
 * year, month and day parts. Every check uses one fixed day as today, so the upper limit on birth
 * dates does not move with the clock.
 */
#include "app/import/IdentityNumber.h"

#include <gtest/gtest.h>

using tovren::import::checkIdentityNumber;
using tovren::import::IdentityFields;
using tovren::import::identityProblem;

namespace {

// This is the fixed today; any birth date after it, such as 20270101 below, counts as out of
// range.
const QDate kToday(2026, 12, 13);

QString problemOf(const char *number)
{
    // Returns only the problem text, which is empty when the number passes.
    return checkIdentityNumber(QString::fromUtf8(number), kToday).problem;
}

} // namespace

TEST(IdentityNumber, RealNumbersPassWithTheBirthDateTheyCarry)
{
    const struct
    {
        const char *number;
        QDate birth;
    } valid[]{
        {"440306199003071232", QDate(1990, 3, 7)},    // numeric check digit
        {"11010519491231002X", QDate(1949, 12, 31)},  // check character X
        {"11010519491231002x", QDate(1949, 12, 31)},  // written in lower case
        {" 110105200002290013 ", QDate(2000, 2, 29)}, // leap day, spaces around the cell
        {"110105491231002", QDate(1949, 12, 31)},     // the old 15-digit form, 19YY
    };
    // For each valid number the check must pass and give back the birth date the number encodes.
    for (const auto &[number, birth] : valid) {
        const auto check = checkIdentityNumber(QString::fromUtf8(number), kToday);
        EXPECT_TRUE(check.valid()) << number << ": " << check.problem.toStdString();
        EXPECT_EQ(check.birth, birth) << number;
    }
    // An empty number counts as valid, because a record may have no card number at all.
    EXPECT_TRUE(checkIdentityNumber(QString(), kToday).valid()) << "a record without a number";
}

TEST(IdentityNumber, EachKindOfMistakeIsNamed)
{
    // The message states the check character that the first 17 digits actually give, so the clerk
    // can see what the last digit should be.
    EXPECT_EQ(problemOf("440306199003071233"), QStringLiteral("校验码不对: 末位应为 2"));
    EXPECT_EQ(problemOf("110105194912310023"), QStringLiteral("校验码不对: 末位应为 X"));
    // The clerk's case: two digits too many, printed on certificates without a word.
    EXPECT_EQ(problemOf("44030619900307123200"),
              QStringLiteral("位数不对: 20 位, 应为 18 位或 15 位"));
    EXPECT_EQ(problemOf("4403061990O3071232"), QStringLiteral("含有非数字字符")); // letter O
    // The X check character exists only in the 18-digit form; in a 15-digit number it counts as a
    // non-digit.
    EXPECT_EQ(problemOf("11010549123100X"), QStringLiteral("含有非数字字符"));    // no X in 15
    EXPECT_EQ(problemOf("110105199013320016"), QStringLiteral("出生日期 19901332 不存在"));
    // A 15-digit number's six-digit date gets 19 put in front, so 491331 becomes 19491331, and
    // that date has no month 13.
    EXPECT_EQ(problemOf("110105491331002"), QStringLiteral("出生日期 19491331 不存在"));
    EXPECT_EQ(problemOf("110105202701010016"),
              QStringLiteral("出生日期 20270101 不在 1900 年到今天之间"));
}

TEST(IdentityNumber, BirthDatesThatContradictTheNumberAreNamed)
{
    const QString card = QStringLiteral("440306199003071232");
    const auto problem = [&](const char *birth, const char *year = "", const char *month = "",
                             const char *day = "") {
        return identityProblem(IdentityFields{card, QString::fromUtf8(birth),
                                              QString::fromUtf8(year), QString::fromUtf8(month),
                                              QString::fromUtf8(day)},
                               kToday);
    };
    // A Birth one day away from the card's 1990-03-07 is reported with both dates written as
    // yyyy-MM-dd.
    EXPECT_EQ(problem("1990-03-08"),
              QStringLiteral("出生日期 1990-03-08 与身份证上的 1990-03-07 不符"));
    // A slashed date with unpadded month and day is read as the same date, so no problem is
    // reported.
    EXPECT_EQ(problem("1990/3/7"), QString());
    // Without Birth the three parts stand for it.
    EXPECT_EQ(problem("", "1991", "3", "7"),
              QStringLiteral("出生日期 1991-03-07 与身份证上的 1990-03-07 不符"));
    // A year alone gives no whole date, so nothing is compared.
    EXPECT_EQ(problem("", "1990", "", ""), QString()) << "no whole date to compare";
    EXPECT_EQ(problem("不详"), QString()) << "a Birth that is no date is not compared";

    // A wrong number is named for itself, not for the date it would give.
    const auto withBirth = [](const char *number, const char *birth) {
        return identityProblem(
            IdentityFields{QString::fromUtf8(number), QString::fromUtf8(birth), {}, {}, {}},
            kToday);
    };
    // The check-digit error wins, and no date comparison is made for a number that fails its own
    // check.
    EXPECT_EQ(withBirth("440306199003071233", "1990-03-08"),
              QStringLiteral("校验码不对: 末位应为 2"));
    // A valid 15-digit number yields 1949-12-31, which is then compared with the given Birth.
    EXPECT_EQ(withBirth("110105491231002", "1949-12-30"),
              QStringLiteral("出生日期 1949-12-30 与身份证上的 1949-12-31 不符"));
    // Without a card number there is no date to compare against, so any Birth passes.
    EXPECT_EQ(withBirth("", "1949-12-30"), QString());
}
