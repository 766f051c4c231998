/*
 * Runs the script compiler on small Pascal-like sources and compares the code lines it emits and
 * the error texts it reports. Each compile uses a fresh TqxInterpretator. The shown lines put each
 * assignment as target, value and a trailing blank, and each expression in postfix form. A leading
 * control character marks a line, followed by a two-character jump target where one applies.
 * Errors are "line n column m" texts counted from 1. Code compiled before an error is kept.
 */
#include "report/script/TqxInterpretator.h"

#include <gtest/gtest.h>

namespace tovren::script {
namespace {

// Holds the emitted code lines and the error texts of one compile.
struct Compiled
{
    QStringList code;
    QStringList errors;
};

Compiled compile(const QStringList &source)
{
    Compiled compiled;
    TqxInterpretator().CompileScript(source, compiled.code, compiled.errors);
    return compiled;
}

Compiled compile(const QString &line)
{
    return compile(QStringList{line});
}

QString error(const QString &line)
{
    const Compiled compiled = compile(line);
    // Returns the first error, or an empty string when the compile found none.
    return compiled.errors.value(0);
}

// A code line's target as the executor reads it: low byte, high byte.
QString target(int position)
{
    // Position 3 gives QChar(3) + QChar(0), and 300 gives QChar(44) + QChar(1).
    return QString(QChar(char16_t(position & 0xFF))) + QChar(char16_t(position >> 8));
}

TEST(ScriptCompilerTest, AssignmentInACompoundStatement)
{
    const Compiled compiled = compile(QStringLiteral("begin Memo1.Visible := False end"));
    EXPECT_TRUE(compiled.errors.isEmpty());
    EXPECT_EQ(compiled.code, QStringList{QStringLiteral("Memo1.Visible False ")});
}

TEST(ScriptCompilerTest, IfElseCompilesToConditionAssignmentJumpAssignment)
{
    const Compiled compiled = compile(QStringLiteral(
        "if [Qty] > 10 then Memo1.Font.Color := clRed else Memo1.Font.Color := clBlack"));
    ASSERT_TRUE(compiled.errors.isEmpty()) << compiled.errors.join(u'\n').toStdString();
    const QStringList expected{
        QChar(1) + target(3) + QStringLiteral("[Qty] 10 >"),
        QStringLiteral("Memo1.Font.Color clRed "),
        QChar(2) + target(4),
        QStringLiteral("Memo1.Font.Color clBlack "),
    };
    EXPECT_EQ(compiled.code, expected);
}

TEST(ScriptCompilerTest, LoopsCompileToConditionsAndJumps)
{
    EXPECT_EQ(compile(QStringLiteral("while i < 3 do i := i + 1")).code,
              (QStringList{QChar(1) + target(3) + QStringLiteral("i 3 <"),
                           QStringLiteral("i i 1 +"), QChar(2) + target(0)}));
    EXPECT_EQ(compile(QStringLiteral("repeat i := i + 1 until i >= 3")).code,
              (QStringList{QStringLiteral("i i 1 +"),
                           QChar(1) + target(0) + QStringLiteral("i 3 ") + QChar(1)}));
    EXPECT_EQ(compile(QStringLiteral("for i := 1 to n do x := x + i")).code,
              (QStringList{
                  QStringLiteral("i 1 "), QChar(1) + target(5) + QStringLiteral("i n ") + QChar(2),
                  QStringLiteral("x x i +"), QStringLiteral("i i 1 +"), QChar(2) + target(1)}));
}

TEST(ScriptCompilerTest, CallsIndexedAssignmentsAndExpressionStatements)
{
    // Bare calls get an explicit "(0)", while calls written with arguments keep them as written.
    EXPECT_EQ(compile(QStringLiteral("begin NewPage; exit end")).code,
              (QStringList{QChar(3) + QStringLiteral("NewPage(0)"),
                           QChar(3) + QStringLiteral("exit(0)")}));
    // An indexed assignment becomes a SETARRAY call line instead of a target-value line.
    EXPECT_EQ(compile(QStringLiteral("Arr[i + 1] := 'x'")).code,
              QStringList{QChar(3) + QStringLiteral("SETARRAY(Arr, i + 1, 'x')")});
    EXPECT_EQ(compile(QStringLiteral("ShowBand(Band1)")).code,
              QStringList{QChar(3) + QStringLiteral("ShowBand(Band1)")});
    EXPECT_EQ(compile(QStringLiteral("(1 + 2)")).code,
              QStringList{QChar(3) + QStringLiteral("1 2 +")});
}

TEST(ScriptCompilerTest, GotoJumpsToItsLabel)
{
    const Compiled compiled =
        compile(QStringLiteral("begin goto 10; x := 1; 10: x := 2; 10: x := 3 end"));
    ASSERT_TRUE(compiled.errors.isEmpty());
    // The first definition of a label wins.
    EXPECT_EQ(compiled.code.value(0), QChar(2) + target(2));
}

TEST(ScriptCompilerTest, CommentsAreSkippedButNotInsideStrings)
{
    const Compiled compiled =
        compile(QStringList{QStringLiteral("begin { a comment"),
                            QStringLiteral("spanning lines } x := '{not} //kept';"),
                            QStringLiteral("  // y := 1"), QStringLiteral("end")});
    ASSERT_TRUE(compiled.errors.isEmpty()) << compiled.errors.join(u'\n').toStdString();
    // The comment spanning two lines and the "//" line are dropped. The same characters inside the
    // quoted string stay in the code.
    EXPECT_EQ(compiled.code, QStringList{QStringLiteral("x '{not} //kept' ")});
}

TEST(ScriptCompilerTest, KeywordsInAnyCaseAndOperatorsWithoutBlanks)
{
    const Compiled compiled = compile(QStringLiteral("BEGIN IF x>1 THEN y:=x*2 ELSE y:=-x END;"));
    EXPECT_TRUE(compiled.errors.isEmpty()) << compiled.errors.join(u'\n').toStdString();
    // Four lines, the same shape as the if-else test above.
    EXPECT_EQ(compiled.code.size(), 4);
}

TEST(ScriptCompilerTest, EmptyScriptsAndEmptyStatements)
{
    EXPECT_TRUE(compile(QStringList{}).code.isEmpty());
    EXPECT_TRUE(compile(QStringLiteral("   ")).errors.isEmpty());
    const Compiled compiled = compile(QStringLiteral("begin ; ; end"));
    EXPECT_TRUE(compiled.errors.isEmpty());
    EXPECT_TRUE(compiled.code.isEmpty());
}

TEST(ScriptCompilerTest, EverySyntaxErrorHasItsText)
{
    // "y" is at index 13, so it is reported as column 14.
    EXPECT_EQ(error(QStringLiteral("begin x := 1 y := 2 end")),
              QStringLiteral("第 1 行第 14 列: 这里需要 \";\" 或 \"end\""));
    EXPECT_EQ(error(QStringLiteral("if x > 1 Memo1.Visible := False")),
              QStringLiteral("第 1 行第 10 列: 这里需要 \"then\""));
    EXPECT_EQ(error(QStringLiteral("repeat x := 1 y")),
              QStringLiteral("第 1 行第 15 列: 这里需要 \";\" 或 \"until\""));
    EXPECT_EQ(error(QStringLiteral("while x x := 1")),
              QStringLiteral("第 1 行第 9 列: 这里需要 \"do\""));
    EXPECT_EQ(error(QStringLiteral("for i := 1 downto 3 do x := 1")),
              QStringLiteral("第 1 行第 12 列: 这里需要 \"to\""));
    EXPECT_EQ(error(QStringLiteral("goto x")),
              QStringLiteral("第 1 行第 6 列: \"goto\" 后面需要一个数字标签"));
    EXPECT_EQ(error(QStringLiteral("x = 1")), QStringLiteral("第 1 行第 3 列: 这里需要 \":=\""));
    EXPECT_EQ(error(QStringLiteral("x := (1 + 2")),
              QStringLiteral("第 1 行第 12 列: 这里需要 \")\""));
    EXPECT_EQ(error(QStringLiteral("x := [abc")),
              QStringLiteral("第 1 行第 10 列: 这里需要 \"]\""));
    EXPECT_EQ(error(QStringLiteral("x := a[1 := 2")),
              QStringLiteral("第 1 行第 10 列: 这里需要 \"]\""));
    EXPECT_EQ(error(QStringLiteral("x := f(1 2)")),
              QStringLiteral("第 1 行第 10 列: 这里需要 \",\" 或 \")\""));
}

TEST(ScriptCompilerTest, ErrorsThatTheLanguageTableLeavesOpen)
{
    // "x := " is five characters, so the missing expression is reported at column 6, just past the
    // end.
    EXPECT_EQ(error(QStringLiteral("x := ")), QStringLiteral("第 1 行第 6 列: 这里需要一个表达式"));
    EXPECT_EQ(error(QStringLiteral("x := 'abc")),
              QStringLiteral("第 1 行第 10 列: 这里需要结束文本的 \"'\""));
    EXPECT_EQ(error(QStringLiteral("goto 20")),
              QStringLiteral("第 1 行第 6 列: 标签 \"20\" 没有定义"));
    EXPECT_EQ(error(QStringLiteral("x := 1; y := 2")),
              QStringLiteral("第 1 行第 9 列: 多条语句需要用 \"begin\" 和 \"end\" 括起来"));
    // The fourth argument exceeds the three-argument limit, and the error points at "f" in column
    // 6.
    EXPECT_EQ(error(QStringLiteral("x := f(1, 2, 3, 4)")),
              QStringLiteral("第 1 行第 6 列: 参数太多: 函数最多有 3 个参数"));
    // "ORDER" starts with "OR" but is read as a name, so it counts as a second statement.
    EXPECT_EQ(error(QStringLiteral("x := a ORDER")),
              QStringLiteral("第 1 行第 8 列: 多条语句需要用 \"begin\" 和 \"end\" 括起来"));
    // A trailing ";" and a final "." after "end" are accepted.
    EXPECT_TRUE(error(QStringLiteral("x := 1;")).isEmpty());
    EXPECT_TRUE(error(QStringLiteral("begin x := 1 end.")).isEmpty());
}

TEST(ScriptCompilerTest, ErrorPositionsCountLinesAndCommentsAsWritten)
{
    // The comments count toward the column: the stray "1" after "z" is column 36.
    EXPECT_EQ(error(QStringLiteral("{note} if x then y := 1 else {c} z 1")),
              QStringLiteral("第 1 行第 36 列: 这里需要 \":=\""));
    const Compiled compiled =
        compile(QStringList{QStringLiteral("begin"), QStringLiteral("  x := 1;"),
                            QStringLiteral("\t{ a } if x y := 2"), QStringLiteral("end")});
    EXPECT_EQ(compiled.errors, QStringList{QStringLiteral("第 3 行第 13 列: 这里需要 \"then\"")});
    // A value left out before a keyword is missed where it belongs, not at the keyword.
    EXPECT_EQ(compile(QStringList{QStringLiteral("begin"), QStringLiteral("  x := "),
                                  QStringLiteral("end")})
                  .errors,
              QStringList{QStringLiteral("第 2 行第 7 列: 这里需要一个表达式")});
    // The missing value after "=" is reported at column 7, where it belongs, and not at "then" in
    // column 8.
    EXPECT_EQ(error(QStringLiteral("if x = then y := 1")),
              QStringLiteral("第 1 行第 7 列: 这里需要一个表达式"));
    // The code compiled before the error is kept.
    EXPECT_EQ(compiled.code.value(0), QStringLiteral("x 1 "));
}

TEST(ScriptCompilerTest, DeepNestingIsAnErrorNotACrash)
{
    // 5000 nested blocks, 100000 parentheses, 100000 minus signs and 5000 nested ifs each give a
    // nesting error instead of exhausting the stack.
    const QString begins =
        QStringLiteral("begin ").repeated(5000) + QStringLiteral("end ").repeated(5000);
    EXPECT_TRUE(error(begins).contains(u"嵌套太深"));
    const QString parentheses =
        QStringLiteral("x := ") + QString(100000, u'(') + u'1' + QString(100000, u')');
    EXPECT_TRUE(error(parentheses).contains(u"嵌套太深"));
    const QString minuses = QStringLiteral("x := ") + QString(100000, u'-') + u'1';
    EXPECT_TRUE(error(minuses).contains(u"嵌套太深"));
    const QString ifs = QStringLiteral("if 1 then ").repeated(5000) + QStringLiteral("x := 1");
    EXPECT_TRUE(error(ifs).contains(u"嵌套太深"));
}

} // namespace
} // namespace tovren::script
