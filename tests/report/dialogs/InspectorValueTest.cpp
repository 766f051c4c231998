// How inspector rows show and read values, and the codes the display format dialog makes.
#include "report/dialogs/FormatCodes.h"
#include "report/dialogs/InspectorRow.h"

#include <gtest/gtest.h>

namespace tovren::dialogs {
namespace {

using script::Variant;

// Builds a row the way the inspector shows it: valueText holds the display form that shownText
// derives from the stored text, which differs from the stored text for colours, booleans,
// fractions and coded enumerations.
InspectorRow rowOf(quint16 kind, const QString &text, QStringList choices = {},
                   std::vector<Variant> values = {})
{
    InspectorRow row;
    row.name = QStringLiteral("P");
    row.kind = kind;
    row.choices = std::move(choices);
    row.choiceValues = std::move(values);
    row.valueText = InspectorValue::shownText(row, text);
    return row;
}

TEST(InspectorValueTest, ColoursShowByNameOrHexAndReadNamesInAnyCase)
{
    // 255 is shown by name, a value with no name as $ and six hex digits, and 0x1FFFFFFF as
    // clTransparent.
    EXPECT_EQ(rowOf(model::pkColor, QStringLiteral("255")).valueText, u"clRed");
    EXPECT_EQ(rowOf(model::pkColor, QString::number(0x123456)).valueText, u"$123456");
    EXPECT_EQ(rowOf(model::pkColor, QString::number(0x1FFFFFFF)).valueText, u"clTransparent");
    // Names are matched regardless of case, and $ followed by hex digits reads back as that
    // number.
    EXPECT_EQ(InspectorValue::read(rowOf(model::pkColor, QStringLiteral("clblue")))->toInt64(),
              0xFF0000);
    EXPECT_EQ(InspectorValue::read(rowOf(model::pkColor, QStringLiteral("$123456")))->toInt64(),
              0x123456);
    // An unknown name is refused, not read as black.
    EXPECT_FALSE(InspectorValue::read(rowOf(model::pkColor, QStringLiteral("clRosa"))));
    // The drop-down is expected to list 42 colour entries regardless of the current value.
    EXPECT_EQ(rowOf(model::pkColor, QStringLiteral("1")).dropDownEntries().size(), 42);
}

TEST(InspectorValueTest, BooleansAreTrueUnlessFalseZeroOrEmpty)
{
    // Writes the text straight into valueText, skipping shownText, so each string is read exactly
    // as given.
    const auto reads = [](const char *text) {
        InspectorRow row = rowOf(model::pkBoolean, {});
        row.valueText = QString::fromLatin1(text);
        return InspectorValue::read(row)->toBool();
    };
    EXPECT_TRUE(reads("yes"));
    EXPECT_TRUE(reads("TRUE"));
    EXPECT_FALSE(reads("0"));
    EXPECT_FALSE(reads(""));
    EXPECT_FALSE(reads("false"));
    // A stored -1 is shown as True, and steppedText flips True to False.
    EXPECT_EQ(rowOf(model::pkBoolean, QStringLiteral("-1")).valueText, u"True");
    EXPECT_EQ(InspectorValue::steppedText(rowOf(model::pkBoolean, QStringLiteral("True"))),
              u"False");
}

TEST(InspectorValueTest, NumbersAreReadStrictlyAndFractionsTakeEitherSeparator)
{
    InspectorRow integer = rowOf(model::pkInteger, QStringLiteral("12"));
    EXPECT_EQ(InspectorValue::read(integer)->toInt64(), 12);
    // Non-numeric and empty text both read as no value rather than 0.
    integer.valueText = QStringLiteral("abc");
    EXPECT_FALSE(InspectorValue::read(integer));
    integer.valueText.clear();
    EXPECT_FALSE(InspectorValue::read(integer));

    InspectorRow fraction = rowOf(model::pkFraction, QStringLiteral("1.5"));
    // A fraction is shown with two decimals; reading trims blanks and accepts a comma as the
    // decimal separator, so " 31,5 " gives 31.5.
    EXPECT_EQ(fraction.valueText, u"1.50");
    fraction.valueText = QStringLiteral(" 31,5 ");
    EXPECT_DOUBLE_EQ(InspectorValue::read(fraction)->toDouble(), 31.5);
    // A fractional length in whole pixels keeps its fraction.
    InspectorRow frameWidth = rowOf(model::pkSize | model::pkFraction | model::pkInteger, "1");
    frameWidth.valueText = QStringLiteral("1.5");
    EXPECT_DOUBLE_EQ(InspectorValue::read(frameWidth)->toDouble(), 1.5);
}

TEST(InspectorValueTest, EnumerationsShowNamesForCodesStepAndWrapAround)
{
    const QStringList names = {QStringLiteral("bsDialog"), QStringLiteral("bsSizeable")};
    const std::vector<Variant> codes = {Variant(3), Variant(2)};
    // Codes are matched by value: stored "2" equals codes[1], so names[1] is shown and 2 is read
    // back; stepping from the last name wraps to the first.
    InspectorRow coded = rowOf(model::pkEnumeration, QStringLiteral("2"), names, codes);
    EXPECT_EQ(coded.valueText, u"bsSizeable");
    EXPECT_EQ(InspectorValue::read(coded)->toInt64(), 2);
    EXPECT_EQ(InspectorValue::steppedText(coded), u"bsDialog");
    coded.valueText = QStringLiteral("bsNone");
    // A name not among the choices reads as no value.
    EXPECT_FALSE(InspectorValue::read(coded));

    // Without codes, valueText is the choice itself; stepping past the last choice, or from text
    // that is no choice, lands on the first.
    InspectorRow plain = rowOf(model::pkEnumeration, QStringLiteral("b"),
                               {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(InspectorValue::steppedText(plain), u"a");
    plain.valueText = QStringLiteral("zz");
    EXPECT_EQ(InspectorValue::steppedText(plain), u"a");
}

TEST(InspectorValueTest, LocalizedRowsShowWordsAndReadWordsAndNamesToTheSameValues)
{
    // Same as rowOf but with localized set before shownText, so stored values are shown as
    // localized words.
    const auto localized = [](quint16 kind, const QString &value, QStringList choices = {},
                              std::vector<Variant> codes = {}) {
        InspectorRow row;
        row.name = QStringLiteral("P");
        row.kind = kind;
        row.choices = std::move(choices);
        row.choiceValues = std::move(codes);
        row.localized = true;
        row.valueText = InspectorValue::shownText(row, value);
        return row;
    };
    InspectorRow boolean = localized(model::pkBoolean, QStringLiteral("-1"));
    EXPECT_EQ(boolean.valueText, u"是");
    // A localized boolean lists the false word before the true word, and stepping flips between
    // them.
    EXPECT_EQ(boolean.dropDownEntries(), (QStringList{u"否"_qs, u"是"_qs}));
    EXPECT_EQ(InspectorValue::steppedText(boolean), u"否");
    // The localized word, the English name and 0 all read as false.
    for (const char *no : {"否", "false", "0"}) {
        boolean.valueText = QString::fromUtf8(no);
        EXPECT_FALSE(InspectorValue::read(boolean)->toBool()) << no;
    }

    InspectorRow colour = localized(model::pkColor, QStringLiteral("255"));
    EXPECT_EQ(colour.valueText, u"红色");
    // The localized word shown for 255 reads back to 255, and the English name clBlue is still
    // accepted.
    EXPECT_EQ(InspectorValue::read(colour)->toInt64(), 0xFF);
    colour.valueText = QStringLiteral("透明");
    EXPECT_EQ(InspectorValue::read(colour)->toInt64(), 0x1FFFFFFF);
    colour.valueText = QStringLiteral("clBlue");
    EXPECT_EQ(InspectorValue::read(colour)->toInt64(), 0xFF0000);
    EXPECT_TRUE(colour.dropDownEntries().contains(u"黑色"_qs));

    const QStringList styles = {QStringLiteral("psSolid"), QStringLiteral("psDash")};
    InspectorRow style =
        localized(model::pkEnumeration, QStringLiteral("1"), styles, {Variant(0), Variant(1)});
    // Code 1 shows the localized word for psDash; stepping wraps to the word for psSolid, and the
    // English name in lower case still reads as 0.
    EXPECT_EQ(style.valueText, u"虚线");
    EXPECT_EQ(InspectorValue::read(style)->toInt64(), 1);
    EXPECT_EQ(InspectorValue::steppedText(style), u"实线");
    style.valueText = QStringLiteral("pssolid");
    EXPECT_EQ(InspectorValue::read(style)->toInt64(), 0);
    // expectation lists the localized words in choice order, separated by a comma and a space.
    EXPECT_TRUE(InspectorValue::expectation(style).contains(u"实线, 虚线"));
}

TEST(FormatCodesTest, TheDialogComposesCodesFromItsParts)
{
    // With no decimals and no separator, compose gives 44; the third call shows a given separator
    // taking that place instead.
    EXPECT_EQ(FormatCodes::compose(0, 0, QString(), QString()), 44);
    // First and second arguments of 1 add 16777216 and 65536, and decimals "2" adds 512, that is 2
    // times 256.
    EXPECT_EQ(FormatCodes::compose(1, 1, QStringLiteral("2"), QString()),
              16777216 + 65536 + 512 + 44);
    // Unreadable decimals such as "x" add nothing, and the '.' separator replaces the 44 in the
    // low byte.
    EXPECT_EQ(FormatCodes::compose(1, 1, QStringLiteral("x"), QStringLiteral(".")),
              16777216 + 65536 + '.');
    EXPECT_EQ(FormatCodes::formatNames(0), QStringList{QStringLiteral("[无]")});
    EXPECT_EQ(FormatCodes::formatNames(1).size(), 5);
    const qint32 code = FormatCodes::compose(1, 2, QStringLiteral("3"), QStringLiteral(";"));
    // decimalsText and separatorText read the parts back out of a composed code.
    EXPECT_EQ(FormatCodes::decimalsText(code), u"3");
    EXPECT_EQ(FormatCodes::separatorText(code), u";");
}

} // namespace
} // namespace tovren::dialogs
