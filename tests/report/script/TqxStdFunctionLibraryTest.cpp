/*
 * Tests TqxStdFunctionLibrary in the way a report uses it. The fixture registers the library in a
 * TqxLibraryRegistry and routes the parser's unknown calls to the registry. The callback presets
 * the result to "0", which stays unless a library answers. Dialogs and aggregates go through
 * providers set on the library; AnsweringDialogs and RecordingAggregates record each request, so
 * tests can check the exact texts passed along. With no provider set, dialogs return defaults and
 * aggregates keep the preset.
 */
#include "report/script/TqxStdFunctionLibrary.h"

#include "report/platform/DialogProvider.h"
#include "report/script/AggregateCall.h"
#include "report/script/EvaluationError.h"
#include "report/script/TqxLibraryRegistry.h"
#include "report/script/TqxParser.h"

#include <gtest/gtest.h>

using namespace tovren;
using namespace tovren::script;

namespace {

class AnsweringDialogs : public platform::DialogProvider
{
public:
    // Records text, caption and flags as strings, and always answers mrYes.
    int messageBox(const QString &text, const QString &caption, int flags) override
    {
        asked << text << caption << QString::number(flags);
        return platform::mrYes;
    }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    // Records caption, label and initial text, then returns answer; while answer is unset this
    // reports that no input was given.
    std::optional<QString> inputText(const QString &caption, const QString &label,
                                     const QString &initial) override
    {
        asked << caption << label << initial;
        return answer;
    }

    QStringList asked;
    std::optional<QString> answer;
};

class RecordingAggregates : public AggregateHandler
{
public:
    // Keeps a copy of each call in order and answers 42.
    Variant aggregate(const AggregateCall &call) override
    {
        calls.push_back(call);
        return Variant(42);
    }
    std::vector<AggregateCall> calls;
};

/// Expressions evaluated the way a report evaluates them: calls the parser does not know go to
/// the registered libraries, preset to "0".
class StdFunctions : public ::testing::Test
{
protected:
    // The library is built around the parser. Its raw pointer is taken before ownership moves into
    // the registry, and it stays valid for as long as the registry lives.
    StdFunctions()
    {
        auto library = std::make_unique<TqxStdFunctionLibrary>(parser);
        standard = library.get();
        registry.registerLibrary(std::move(library));
        // The preset "0" is returned as is whenever no registered library answers the call.
        parser.setFunctionCallback(
            [this](const QString &name, const QString &p1, const QString &p2, const QString &p3) {
                Variant value(QStringLiteral("0"));
                registry.dispatch(name, p1, p2, p3, value);
                return value;
            });
    }

    // Expressions are read as UTF-8 so that Han and accented literals survive.
    Variant eval(const char *expression) const
    {
        return parser.Evaluate(QString::fromUtf8(expression));
    }
    QString text(const char *expression) const { return eval(expression).toString(); }
    // Returns a marker when nothing throws, so a missing error shows up in the comparison.
    QString errorOf(const char *expression) const
    {
        try {
            eval(expression);
        } catch (const EvaluationError &error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }

    // The library refers to parser. Members are destroyed in reverse order, so registry, and the
    // library it owns, goes before parser.
    TqxParser parser;
    TqxLibraryRegistry registry;
    TqxStdFunctionLibrary *standard = nullptr;
};

} // namespace

TEST_F(StdFunctions, StringFunctions)
{
    // POS counts from 1 and gives 0 both when the text is absent and when it is empty.
    EXPECT_EQ(eval("POS('b', 'abc')"), Variant(2));
    EXPECT_EQ(eval("POS('x', 'abc')"), Variant(0));
    EXPECT_EQ(eval("POS('', 'abc')"), Variant(0));
    // NAMECASE upper-cases only the first character of the whole text and lower-cases the rest;
    // later words are not capitalized.
    EXPECT_EQ(text("NAMECASE('hELLO wORLD')"), QStringLiteral("Hello world"));
    EXPECT_EQ(text("NAMECASE('')"), QString());
    EXPECT_EQ(text("UPPERCASE('abc')"), QStringLiteral("ABC"));
    // Case conversion also covers non-ASCII letters.
    EXPECT_EQ(text("LOWERCASE('ÄBC')"), QStringLiteral("äbc"));
    // LENGTH counts characters, not bytes: three Han characters give 3.
    EXPECT_EQ(eval("LENGTH('张三丰')"), Variant(3));
    // A number is measured by its text form: "12.5" has 4 characters.
    EXPECT_EQ(eval("LENGTH(12.5)"), Variant(4));
    EXPECT_EQ(text("'[' + TRIM('  a b  ') + ']'"), QStringLiteral("[a b]"));
    EXPECT_EQ(text("'[' + TRIM('') + ']'"), QStringLiteral("[]"));
}

TEST_F(StdFunctions, ControlCharactersAreTrimmedLikeBlanks)
{
    parser.setGetValueCallback(
        [](const QString &) { return Variant(QStringLiteral("\t\r\n name \x01")); });
    EXPECT_EQ(text("TRIM(X)"), QStringLiteral("name"));
}

TEST_F(StdFunctions, NamesAreAnsweredIgnoringCaseAndUnknownNamesKeepThePreset)
{
    Variant value(QStringLiteral("0"));
    // Called directly with a lower-case name. The argument is raw expression text, which the
    // library evaluates itself.
    EXPECT_TRUE(standard->HandleFunction(QStringLiteral("uppercase"), QStringLiteral("'x'"), {}, {},
                                         value));
    EXPECT_EQ(value, Variant(QStringLiteral("X")));
    Variant untouched(QStringLiteral("0"));
    // An unknown name returns false and leaves the value as it was.
    EXPECT_FALSE(standard->HandleFunction(QStringLiteral("NOSUCH"), {}, {}, {}, untouched));
    EXPECT_EQ(untouched, Variant(QStringLiteral("0")));
    // The library exposes 21 names, and YEAROF has number 20.
    EXPECT_EQ(standard->functionNames().size(), 21);
    EXPECT_EQ(standard->functionNumber(QStringLiteral("YEAROF")), 20);
}

TEST_F(StdFunctions, NumberChoiceKeepsTheEvaluatedValues)
{
    // Numeric results come back as Double even when both arguments are Integers.
    EXPECT_EQ(eval("MAXNUM(3, 10)"), Variant(10.0));
    EXPECT_EQ(eval("MINNUM(3, 10)"), Variant(3.0));
    EXPECT_EQ(eval("MAXNUM(2.5, 1)"), Variant(2.5));
    // Two texts are compared as text.
    EXPECT_EQ(text("MAXNUM('b', 'a')"), QStringLiteral("b"));
    EXPECT_EQ(eval("MAXNUM(5, '5')"), Variant(QStringLiteral("5")))
        << "equal arguments give the second";
    // The arguments are equal again, so the second wins, and as a number it comes back as Double.
    EXPECT_EQ(eval("MINNUM('5', 5)"), Variant(5.0));
}

TEST_F(StdFunctions, NonNumericTextAgainstANumberIsAConversionError)
{
    EXPECT_EQ(errorOf("MAXNUM('abc', 10)"), QStringLiteral("无法把文本转换成数字"));
}

TEST_F(StdFunctions, DatePartsFromDatesNumbersAndTexts)
{
    // Date parts accept a Date value or date text, and YEAROF ignores a time part.
    EXPECT_EQ(eval("DAYOF(STRTODATE('2005-06-01'))"), Variant(1));
    EXPECT_EQ(eval("MONTHOF('2005-06-01')"), Variant(6));
    EXPECT_EQ(eval("YEAROF('2004/05/25 09:16:24')"), Variant(2004));
    EXPECT_EQ(eval("DAYOF(2)"), Variant(1)) << "day 2 is 1 January 1900";
    // -1.25 is 1899-12-29 at 06:00, so its year is 1899.
    EXPECT_EQ(eval("YEAROF(-1.25)"), Variant(1899));
}

TEST_F(StdFunctions, InvalidDatesRaiseThePlatformsErrors)
{
    EXPECT_EQ(errorOf("DAYOF('2005-02-30')"), QStringLiteral("'2005-02-30' 不是有效的日期"));
    EXPECT_EQ(errorOf("MONTHOF('tomorrow')"), QStringLiteral("'tomorrow' 不是有效的日期"));
    EXPECT_EQ(errorOf("YEAROF('2005-01-01 25:00')"),
              QStringLiteral("'2005-01-01 25:00' 不是有效的日期"));
    // A number beyond the date range and a boolean each have their own conversion message.
    EXPECT_EQ(errorOf("DAYOF(1E100)"), QStringLiteral("数值超出日期的范围, 不能当作日期"));
    EXPECT_EQ(errorOf("DAYOF(TRUE)"), QStringLiteral("无法把逻辑值转换成日期"));
}

TEST_F(StdFunctions, FormattingFunctions)
{
    // Grouping commas and two fixed decimals: 1234.5 becomes 1,234.50.
    EXPECT_EQ(text("FORMATFLOAT('#,##0.00', 1234.5)"), QStringLiteral("1,234.50"));
    // Double-quoted text in the pattern is copied as is; single m and d print without padding.
    EXPECT_EQ(text("FORMATDATETIME('yyyy\"年\"m\"月\"d\"日\"', '2005-06-01')"),
              QStringLiteral("2005年6月1日"));
    // Each 0 takes one digit, and the hyphen is inserted as a literal.
    EXPECT_EQ(text("FORMATTEXT('000-0000', '1234567')"), QStringLiteral("123-4567"));
    // The result shows > upper-casing the letters and the second 0, left with no character,
    // printing as a blank.
    EXPECT_EQ(text("FORMATTEXT('>LL 00', 'ab1')"), QStringLiteral("AB 1 "));
    EXPECT_EQ(errorOf("FORMATFLOAT('0.00', 'many')"), QStringLiteral("无法把文本转换成数字"));
}

TEST_F(StdFunctions, DialogsGoThroughTheProviderAndNeverWaitWithoutOne)
{
    // With no provider, INPUT returns its default and MESSAGEBOX returns mrCancel, without
    // waiting.
    EXPECT_EQ(text("INPUT('Name?', 'Zhang')"), QStringLiteral("Zhang"));
    EXPECT_EQ(eval("MESSAGEBOX('Go?', 'Title', 4)"), Variant(int(platform::mrCancel)));

    AnsweringDialogs dialogs;
    standard->setDialogProvider(&dialogs);
    // answer is still unset, so the default comes back.
    EXPECT_EQ(text("INPUT('Name?', 'Zhang')"), QStringLiteral("Zhang")) << "cancelled";
    dialogs.answer = QStringLiteral("Li");
    EXPECT_EQ(text("INPUT('Name?', 'Zhang')"), QStringLiteral("Li"));
    // The flags 4 + 32 reach the provider as 36, and its mrYes is returned.
    EXPECT_EQ(eval("MESSAGEBOX('Go?', 'Title', 4 + 32)"), Variant(int(platform::mrYes)));
    // INPUT passes an empty caption, the prompt as label and the default as initial text.
    EXPECT_EQ(dialogs.asked,
              (QStringList{QString(), QStringLiteral("Name?"), QStringLiteral("Zhang"), QString(),
                           QStringLiteral("Name?"), QStringLiteral("Zhang"), QStringLiteral("Go?"),
                           QStringLiteral("Title"), QStringLiteral("36")}));
}

TEST_F(StdFunctions, AggregatesHandTheirTextsToTheHandler)
{
    EXPECT_EQ(text("SUM(Price)"), QStringLiteral("0")) << "no band engine: the preset stays";

    RecordingAggregates aggregates;
    standard->setAggregateHandler(&aggregates);
    // Arguments arrive as raw text: expression, band name and flag.
    EXPECT_EQ(eval("SUM([Price], MasterData1, 1)"), Variant(42));
    eval("COUNT(MasterData1, 1)");
    eval("MIN(A)");
    eval("MAX(A)");
    eval("AVG(A * 2, Band)");
    ASSERT_EQ(aggregates.calls.size(), 5u);
    EXPECT_EQ(aggregates.calls[0].code, AggregateCode::Sum);
    EXPECT_EQ(aggregates.calls[0].expression, QStringLiteral("[Price]"));
    EXPECT_EQ(aggregates.calls[0].bandName, QStringLiteral("MasterData1"));
    EXPECT_EQ(aggregates.calls[0].flag, QStringLiteral("1"));
    EXPECT_EQ(aggregates.calls[1].code, AggregateCode::Count);
    // For COUNT the first argument fills both the expression and the band name.
    EXPECT_EQ(aggregates.calls[1].expression, QStringLiteral("MasterData1"));
    EXPECT_EQ(aggregates.calls[1].bandName, QStringLiteral("MasterData1"));
    EXPECT_EQ(aggregates.calls[1].flag, QStringLiteral("1"));
    EXPECT_EQ(aggregates.calls[2].code, AggregateCode::Min);
    EXPECT_EQ(aggregates.calls[3].code, AggregateCode::Max);
    EXPECT_EQ(aggregates.calls[4].code, AggregateCode::Avg);
    // For AVG the second argument is the band name.
    EXPECT_EQ(aggregates.calls[4].bandName, QStringLiteral("Band"));
}
