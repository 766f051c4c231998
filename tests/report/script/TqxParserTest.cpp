/*
 * Pins down the expression language by evaluating source text through TqxParser and comparing
 * either the result or the EvaluationError message. Most tests use eval or text, which build a
 * parser with no callbacks. Tests that need names or unknown functions resolved first install a
 * value or function callback on their own parser, then record what reaches it. Further tests cover
 * hand-written postfix code, prepared expressions reused across evaluations, and the bound on
 * nesting depth.
 */
#include "report/script/TqxParser.h"

#include "report/script/EvaluationError.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace tovren::script {
namespace {

// Builds a new parser on every call, so no callbacks are set and every unresolved name or call
// comes back empty.
Variant eval(QStringView expression)
{
    return TqxParser().Evaluate(expression);
}

// Comparing text forms lets a Double such as 14.0 match "14".
QString text(QStringView expression)
{
    return eval(expression).toString();
}

TEST(TqxParserTest, ArithmeticFollowsPriority)
{
    EXPECT_EQ(text(u"2+3*4"), u"14");
    EXPECT_EQ(text(u"(2+3)*4"), u"20");
    // MOD binds like * and both apply left to right: 7 mod 3 is 1, and 1 * 2 is 2.
    EXPECT_EQ(text(u"7 mod 3 * 2"), u"2");
    // Subtraction groups from the left: (10-4)-3 is 3, where 10-(4-3) would be 9.
    EXPECT_EQ(text(u"10 - 4 - 3"), u"3");
    EXPECT_EQ(text(u"-5+2"), u"-3");
    // A unary minus may directly follow a binary operator.
    EXPECT_EQ(text(u"2 * -3"), u"-6");
    EXPECT_EQ(text(u"+4"), u"4");
    EXPECT_EQ(text(u"((((1))))"), u"1");
}

TEST(TqxParserTest, DivisionByZeroIsAnErrorForEveryKindOfDivision)
{
    EXPECT_EQ(text(u"7/2"), u"3.5");
    // DIV truncates toward zero, so -7 div 2 gives -3 rather than -4.
    EXPECT_EQ(text(u"7 div 2"), u"3");
    EXPECT_EQ(text(u"-7 DIV 2"), u"-3");
    EXPECT_EQ(text(u"7 div 2 * 2"), u"6"); // left to right, like MOD
    // Every form must raise the same division-by-zero message, including a zero divisor that only
    // a subexpression produces.
    for (const char16_t *division : {u"10/0", u"0/0", u"1 div 0", u"1 mod 0", u"5 mod (2-2)"}) {
        try {
            eval(division);
            ADD_FAILURE() << "no error for " << QString::fromUtf16(division).toStdString();
        } catch (const EvaluationError &error) {
            EXPECT_EQ(error.message(), u"除数为零");
        }
    }
}

TEST(TqxParserTest, ComparisonsAndNotAreIntegers)
{
    // Comparisons give Integer 1 or 0, not booleans.
    EXPECT_EQ(eval(u"1 = 1"), Variant(1));
    EXPECT_EQ(eval(u"1 <> 1"), Variant(0));
    EXPECT_EQ(eval(u"2 >= 2"), Variant(1));
    EXPECT_EQ(eval(u"2 <= 1"), Variant(0));
    EXPECT_EQ(eval(u"'b' > 'a'"), Variant(1));
    // Text against a number compares numerically, so '10' equals 10.
    EXPECT_EQ(eval(u"'10' = 10"), Variant(1));
    // NOT gives 1 for zero and 0 for a nonzero number such as 5.
    EXPECT_EQ(eval(u"not 0"), Variant(1));
    EXPECT_EQ(eval(u"NOT 5"), Variant(0));
    EXPECT_EQ(eval(u"(1 + 2) * 3 >= 9"), Variant(1));
}

TEST(TqxParserTest, WordOperators)
{
    // OR combines bits: 5 (101) or 2 (010) is 7.
    EXPECT_EQ(text(u"5 or 2"), u"7");
    EXPECT_EQ(text(u"3 and 4"), u"12"); // AND multiplies
    // Comparisons give 1 or 0, so multiplying them still acts as a logical and.
    EXPECT_EQ(text(u"(1 > 0) and (2 > 1)"), u"1");
    // OR of two booleans keeps the Boolean type.
    EXPECT_EQ(eval(u"TRUE or FALSE"), Variant(true));
}

TEST(TqxParserTest, LiteralsOfEveryKind)
{
    // A doubled single quote inside a literal stands for one quote.
    EXPECT_EQ(eval(u"'it''s'"), Variant(QStringLiteral("it's")));
    EXPECT_EQ(eval(u"''"), Variant(QString()));
    // Outside an argument list a comma reads as a decimal separator, just like the point.
    EXPECT_EQ(eval(u"1,5"), Variant(1.5));
    EXPECT_EQ(eval(u"1.5"), Variant(1.5));
    EXPECT_EQ(eval(u".5"), Variant(0.5));
    EXPECT_EQ(eval(u"true"), Variant(true));
    EXPECT_EQ(eval(u"False"), Variant(false));
    EXPECT_EQ(eval(u"'abc' + 'def'"), Variant(QStringLiteral("abcdef")));
    // An empty expression evaluates to Integer 0.
    EXPECT_EQ(eval(u""), Variant(0));
}

TEST(TqxParserTest, IntFracRoundAndStr)
{
    // INT counts a value this close to the next integer as that integer, and only then truncates.
    EXPECT_EQ(text(u"INT(2.9999999999999)"), u"3");
    EXPECT_EQ(text(u"INT(2.5)"), u"2");
    // INT truncates toward zero, so -2.5 gives -2.
    EXPECT_EQ(text(u"INT(-2.5)"), u"-2");
    EXPECT_EQ(text(u"FRAC(3.25)"), u"0.25");
    // The same closeness rule makes 1.99999999999999 count as 2, which leaves a fraction of 0.
    EXPECT_EQ(text(u"FRAC(1.99999999999999)"), u"0");
    // ROUND sends ties to the even Integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(eval(u"ROUND(2.5)"), Variant(2));
    EXPECT_EQ(eval(u"ROUND(3.5)"), Variant(4));
    EXPECT_EQ(eval(u"ROUND(-2.5)"), Variant(-2));
    EXPECT_EQ(eval(u"STR(1.5) + 'x'"), Variant(QStringLiteral("1.5x")));
    // STR of an unresolved name gives empty text.
    EXPECT_EQ(eval(u"STR(unknown)"), Variant(QString()));
}

TEST(TqxParserTest, BuiltInFunctions)
{
    // COPY counts its start from 1, so start 2 begins at 'b' and takes three characters.
    EXPECT_EQ(text(u"COPY('abcdef', 2, 3)"), u"bcd");
    // A length running past the end is cut at the end.
    EXPECT_EQ(text(u"copy('abcdef', 5, 10)"), u"ef");
    // A start of 0 acts like 1.
    EXPECT_EQ(text(u"COPY('abcdef', 0, 2)"), u"ab");
    // A start beyond the end gives empty text.
    EXPECT_EQ(text(u"COPY('abcdef', 9, 2)"), u"");
    EXPECT_EQ(text(u"IF(1 > 2, 'a', 'b')"), u"b");
    EXPECT_EQ(text(u"IF(2 > 1, 'a', 'b')"), u"a");
    EXPECT_EQ(text(u"IF(TRUE, 'a', 'b')"), u"a");
    EXPECT_EQ(text(u"IF(0.5, 'a', 'b')"), u"b"); // only the integer part counts
    // STRTODATE returns a Date-typed day number with 1899-12-30 as day 0, which makes 2024-02-29
    // day 45351.
    EXPECT_EQ(eval(u"STRTODATE('2024-02-29')"), Variant::fromDate(45351));
    EXPECT_EQ(text(u"STRTODATE('1899/12/30')"), u"1899-12-30");
    // STRTOTIME returns a fraction of a day: 06:00 is 0.25.
    EXPECT_EQ(eval(u"STRTOTIME('06:00')"), Variant::fromDate(0.25));
    // Adding an integer to a date moves it by whole days and keeps the Date type.
    EXPECT_EQ(text(u"STRTODATE('2024-01-01') + 1"), u"2024-01-02");
}

TEST(TqxParserTest, IfEvaluatesOnlyTheChosenBranch)
{
    TqxParser parser;
    QStringList calls;
    parser.setFunctionCallback(
        [&](const QString &name, const QString &, const QString &, const QString &) {
            calls << name;
            return Variant(QStringLiteral("called"));
        });
    EXPECT_EQ(parser.Evaluate(u"IF(1 > 2, A(), B())").toString(), u"called");
    // Only B reached the callback, because the false condition skipped A() entirely.
    EXPECT_EQ(calls, QStringList{QStringLiteral("B")});
    // An unreadable branch that is not taken does not fail either.
    EXPECT_EQ(parser.Evaluate(u"IF(1, 2, 1.2.3)").toString(), u"2");
}

TEST(TqxParserTest, NamesReachTheValueCallback)
{
    TqxParser parser;
    QStringList names;
    parser.setGetValueCallback([&](const QString &name) {
        names << name;
        return Variant(2);
    });
    EXPECT_EQ(parser.Evaluate(u"[Order Date] + total").toString(), u"4");
    // The bracketed name arrives without its brackets, with spacing and case kept. The bare name
    // arrives upper-cased. Each lookup answers 2, so the sum is 4.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Order Date"), QStringLiteral("TOTAL")}));
}

TEST(TqxParserTest, UnknownCallsReachTheFunctionCallbackWithArgumentTexts)
{
    TqxParser parser;
    QStringList seen;
    parser.setFunctionCallback(
        [&](const QString &name, const QString &p1, const QString &p2, const QString &p3) {
            seen << name << p1 << p2 << p3;
            return Variant(7);
        });
    // The callback's answer feeds back into the expression: 7 * 2 is 14.
    EXPECT_EQ(parser.Evaluate(u"sum([Qty], 'a,b') * 2").toString(), u"14");
    // The name arrives upper-cased. Arguments are split only at top-level commas and passed as raw
    // text, so the leading space is kept and the comma inside quotes does not split. An absent
    // third argument is a null string.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SUM"), QStringLiteral("[Qty]"),
                                 QStringLiteral(" 'a,b'"), QString()}));
    seen.clear();
    // Indexing a name becomes a call named GETARRAY, given the array name and the index text.
    parser.Evaluate(u"arr[i + 1]");
    EXPECT_EQ(seen, (QStringList{QStringLiteral("GETARRAY"), QStringLiteral("arr"),
                                 QStringLiteral("i + 1"), QString()}));
}

TEST(TqxParserTest, UnresolvedNamesAreEmptyWithoutCallbacks)
{
    EXPECT_TRUE(eval(u"unknown").isEmpty());
    EXPECT_TRUE(eval(u"[unknown]").isEmpty());
    EXPECT_TRUE(eval(u"foo(1)").isEmpty());
    // An unresolved empty value acts as empty text beside text and as zero beside a number, so 1
    // comes back as Double 1.0.
    EXPECT_EQ(eval(u"unknown + 'x'"), Variant(QStringLiteral("x")));
    EXPECT_EQ(eval(u"unknown + 1"), Variant(1.0));
}

TEST(TqxParserTest, EvaluatePostfixReadsHandWrittenCode)
{
    const TqxParser parser;
    // Empty postfix code gives 0.
    EXPECT_EQ(parser.EvaluatePostfix(u"").toString(), u"0");
    // Operators follow their operands: 3*4 is 12 first, then 2+12 is 14.
    EXPECT_EQ(parser.EvaluatePostfix(u"2 3 4 *+").toString(), u"14");
    EXPECT_EQ(parser.EvaluatePostfix(u"5 \x09").toString(), u"-5");
    EXPECT_EQ(parser.EvaluatePostfix(u"1 2 ").toString(), u"1"); // the bottom value is the result
}

TEST(TqxParserTest, PreparedExpressionsGiveTheSameValueEveryTime)
{
    int counter = 0;
    TqxParser parser;
    parser.setGetValueCallback([&](const QString &) { return Variant(++counter); });
    // prepare is static: the text is parsed once, without a parser, and any parser can then
    // evaluate the result.
    const PreparedExpression prepared = TqxParser::prepare(u"n * 10");
    // Each evaluation looks the name up again: n is 1 the first time (10) and 2 the second time
    // (20).
    EXPECT_EQ(parser.evaluate(prepared).toString(), u"10");
    EXPECT_EQ(parser.evaluate(prepared).toString(), u"20");
}

TEST(TqxParserTest, BadInputRaisesErrorsWithMessages)
{
    // Each entry must throw: unmatched delimiters, malformed numbers, a fourth argument, invalid
    // dates and times, and overflowing values.
    const char16_t *const bad[] = {
        u"'abc' * 2",
        u"1 +",
        u"*",
        u"COPY('a', 1",
        u"'abc",
        u"[abc",
        u"1.2.3",
        u"5 mod 0",
        u"f(1,2,3,4)",
        u"STRTODATE('x')",
        u"ROUND(1e300 * 1e300)",
        u"STRTOTIME('25:00')",
        u"1 * * 2",
        u"(1 + 2",
        u"[Aqy.\"Name\"",
        u"1e999",
    };
    for (const char16_t *expression : bad) {
        try {
            eval(expression);
            ADD_FAILURE() << QString::fromUtf16(expression).toStdString() << " did not fail";
        } catch (const EvaluationError &error) {
            // The clerk reads these: Chinese, with English only inside the quoted code.
            QString outsideQuotes = error.message();
            // Quoted spans are stripped so that code echoed inside a message is not counted.
            outsideQuotes.remove(QRegularExpression(QStringLiteral("'[^']*'|\"[^\"]*\"")));
            // What remains must hold at least one Han character and no Latin letter.
            EXPECT_TRUE(outsideQuotes.contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
                << error.message().toStdString();
            EXPECT_FALSE(outsideQuotes.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << error.message().toStdString();
        }
    }
    // Returns the error message, or empty text if evaluation succeeds.
    const auto messageOf = [](QStringView expression) {
        try {
            eval(expression);
        } catch (const EvaluationError &error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf(u"[Aqy.\"Name\""), QStringLiteral("缺少右方括号 \"]\""));
    EXPECT_EQ(messageOf(u"(1 + 2"), QStringLiteral("缺少右括号 \")\""));
    EXPECT_EQ(messageOf(u"'abc"), QStringLiteral("文本缺少结尾的单引号 \"'\""));
}

TEST(TqxParserTest, ConversionErrorNamesBothTypes)
{
    try {
        eval(u"'abc' - 1");
        FAIL();
    } catch (const EvaluationError &error) {
        EXPECT_EQ(error.message(), u"无法把文本转换成数字");
    }
}

TEST(TqxParserTest, DeepNestingGivesValueOrErrorNotCrash)
{
    // A nesting 100000 parentheses deep must still evaluate without exhausting the stack.
    const QString parentheses = QString(100000, u'(') + u'1' + QString(100000, u')');
    EXPECT_EQ(eval(parentheses).toString(), u"1");
    // 100001 minus signs is an odd count, so the net result is -1.
    const QString minuses = QString(100001, u'-') + u'1';
    EXPECT_EQ(eval(minuses).toString(), u"-1");

    QString ifs = QStringLiteral("1");
    // Builds IF calls nested 200 deep; that depth must exceed the nesting bound and throw instead
    // of returning 1.
    for (int i = 0; i < 200; ++i)
        ifs = QStringLiteral("IF(1,%1,0)").arg(ifs);
    EXPECT_THROW(eval(ifs), EvaluationError);

    // Callbacks may evaluate their arguments again, but a callback that recurses for ever meets
    // the nesting bound instead of exhausting the stack.
    TqxParser parser;
    parser.setFunctionCallback(
        [&](const QString &name, const QString &p1, const QString &, const QString &) {
            // LOOP re-enters itself forever. Any other name evaluates its first argument text
            // again, so the nested F calls unwind down to 1.
            return name == u"LOOP" ? parser.Evaluate(u"LOOP()") : parser.Evaluate(p1);
        });
    EXPECT_EQ(parser.Evaluate(u"F(F(F(F(F(F(F(F(F(F(1))))))))))").toString(), u"1");
    EXPECT_THROW(parser.Evaluate(u"LOOP()"), EvaluationError);
}

} // namespace
} // namespace tovren::script
