/*
 * Checks the text rules behind the script editor and the variable dictionary dialogs, each without
 * opening a window. The rules covered are syntax classes per character, the blank-script test,
 * compiler error parsing, smart indentation, the undo stack, expression naming, the category and
 * variable text list, dictionary editing and font sizes. The helpers at the top turn highlighter
 * output into a string with one letter per character, so each expectation reads as a picture of
 * its line. One OpenComment value is carried from line to line, so a comment left open on one line
 * colours the next.
 */
#include "report/dialogs/DesignerOptionValues.h"
#include "report/dialogs/DictionaryVariables.h"
#include "report/dialogs/EditSnapshots.h"
#include "report/dialogs/ExpressionNames.h"
#include "report/dialogs/ScriptEditRules.h"
#include "report/dialogs/ScriptHighlightRules.h"
#include "report/dialogs/VariableListText.h"

#include <gtest/gtest.h>

using namespace tovren;
using namespace tovren::dialogs;

namespace {

// One class letter per character: p plain, c comment, k keyword, s string.
QString classesOf(const ScriptHighlightRules &rules, const QString &line, OpenComment &open)
{
    // Every position starts as plain, and only characters covered by a returned run are
    // overwritten, so gaps between runs stay 'p'. There is one letter per UTF-16 unit, so each
    // Chinese character in these tests takes one letter.
    QString classes(line.size(), u'p');
    for (const ClassRun &run : rules.classifyLine(line, open)) {
        const QChar mark = run.charClass == CharClass::Comment   ? u'c'
                           : run.charClass == CharClass::Keyword ? u'k'
                           : run.charClass == CharClass::String  ? u's'
                                                                 : u'p';
        // Runs are start/length pairs applied in order, so where two runs overlap the later one
        // wins.
        for (int i = run.start; i < run.start + run.length; ++i)
            classes[i] = mark;
    }
    return classes;
}

QStringList classesOfText(SyntaxKind kind, const QStringList &lines)
{
    const ScriptHighlightRules rules(kind);
    // One OpenComment starts at None and is shared by all lines, so a "(*" left unclosed on one
    // line makes classifyLine treat the start of the next line as comment.
    OpenComment open = OpenComment::None;
    QStringList result;
    for (const QString &line : lines)
        result.append(classesOf(rules, line, open));
    return result;
}

script::TqxVariables variablesOf(std::initializer_list<std::pair<const char *, const char *>> list)
{
    script::TqxVariables variables;
    // Names and values are UTF-8 literals; in these tests a name with a leading space is how a
    // category entry is stored.
    for (const auto &[name, value] : list)
        variables.setValue(QString::fromUtf8(name), script::Variant(QString::fromUtf8(value)));
    return variables;
}

} // namespace

TEST(ScriptHighlightRules, KeywordsCommentsAndStringsByLanguage)
{
    // "BEGIN // note" has 13 characters: five keyword letters, the plain space, then seven comment
    // letters from "//" to the end. Upper-case keywords are matched too.
    EXPECT_EQ(classesOfText(SyntaxKind::Pascal, {QStringLiteral("BEGIN // note")}),
              QStringList{QStringLiteral("kkkkkpccccccc")});
    // SQL has no slash comments: only the keyword stands out.
    EXPECT_EQ(classesOfText(SyntaxKind::Sql, {QStringLiteral("begin // note")}),
              QStringList{QStringLiteral("kkkkkpppppppp")});
    // The 15 characters split as "select" keyword, a plain space, a three-character string run
    // `"a'`, another plain space, then "-- x" as comment.
    EXPECT_EQ(classesOfText(SyntaxKind::Sql, {QStringLiteral("select \"a' -- x")}),
              QStringList{QStringLiteral("kkkkkkpssspcccc")});
    // Identifiers are whole words; Chinese text and digits are plain.
    EXPECT_EQ(classesOfText(SyntaxKind::Pascal, {QStringLiteral("ending 姓名 if1 do")}),
              QStringList{QStringLiteral("ppppppppppppppkk")});
    // With SyntaxKind::None, "if" is not a keyword, but the quoted 'x' is still marked as string.
    EXPECT_EQ(classesOfText(SyntaxKind::None, {QStringLiteral("if 'x'")}),
              QStringList{QStringLiteral("pppsss")});
}

TEST(ScriptHighlightRules, NestedCommentsAndQuotesAcrossLines)
{
    const QStringList classes = classesOfText(
        SyntaxKind::Pascal, {QStringLiteral("{ a 'b' { c } end"), QStringLiteral("s := '{x} // y"),
                             QStringLiteral("(* open"), QStringLiteral("begin 'q' *) or")});
    // A brace comment ends at the first closing brace, quotes inside it are comment.
    EXPECT_EQ(classes.at(0), QStringLiteral("cccccccccccccpkkk"));
    // An unclosed string runs to the end of its line and no further.
    EXPECT_EQ(classes.at(1), QStringLiteral("pppppsssssssss"));
    // "(*" without its end carries on into the next line.
    EXPECT_EQ(classes.at(2), QStringLiteral("ccccccc"));
    // "begin 'q' *)" is twelve comment letters because the open comment swallows the keyword and
    // the quotes up to "*)". After that, the space is plain and "or" is a keyword.
    EXPECT_EQ(classes.at(3), QStringLiteral("ccccccccccccpkk"));
}

TEST(ScriptSkeleton, AnUntouchedOrBlankScriptCountsAsNone)
{
    EXPECT_EQ(ScriptSkeleton::lines(),
              (QStringList{QStringLiteral("begin"), QStringLiteral("  "), QStringLiteral("end")}));
    // Joined with newlines the skeleton is "begin\n  \nend". The highlighted editor's check
    // ignores case and whitespace, so "BEGIN END" and text of only whitespace also count as
    // trivial.
    EXPECT_TRUE(ScriptSkeleton::isTrivialHighlighted(ScriptSkeleton::lines().join(u'\n')));
    EXPECT_TRUE(ScriptSkeleton::isTrivialHighlighted(QStringLiteral("BEGIN END")));
    EXPECT_TRUE(ScriptSkeleton::isTrivialHighlighted(QStringLiteral(" \n\t")));
    EXPECT_FALSE(ScriptSkeleton::isTrivialHighlighted(QStringLiteral("begin x := 1 end")));
    EXPECT_TRUE(ScriptSkeleton::isTrivialPlain(ScriptSkeleton::lines()));
    // The plain editor's rule is exact: capitals or one line are a real script there.
    EXPECT_FALSE(
        ScriptSkeleton::isTrivialPlain({QStringLiteral("BEGIN"), {}, QStringLiteral("END")}));
    // The plain check compares line by line against lines(), so the same two words on a single
    // line do not match.
    EXPECT_FALSE(ScriptSkeleton::isTrivialPlain({QStringLiteral("begin end")}));
}

TEST(ScriptErrorPosition, ReadsLineAndColumnOfTheCompilerText)
{
    const ScriptErrorPosition at =
        ScriptErrorPosition::parse(QStringLiteral("第 13 行第 25 列: 这里需要 \"then\""));
    EXPECT_EQ(at.line, 13);
    EXPECT_EQ(at.column, 25);
    EXPECT_EQ(at.message, QStringLiteral("这里需要 \"then\""));
    const ScriptErrorPosition none = ScriptErrorPosition::parse(QStringLiteral("脚本太长"));
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(none.column, 1);
}

TEST(SmartIndent, EnterTabAndRowShifts)
{
    // enterIndent returns the count of leading spaces on the line being left: 4 here. For a line
    // of 3 spaces it is 3, even with the caret past the end.
    EXPECT_EQ(SmartIndent::enterIndent(QStringLiteral("    x := 1;"), 12), 4);
    EXPECT_EQ(SmartIndent::enterIndent(QStringLiteral("   "), 4), 3);
    // Tab goes to the next word start of the nearest row that reaches the caret.
    EXPECT_EQ(SmartIndent::tabWidth({QStringLiteral("if a then"), QString()}, 1), 3);
    EXPECT_EQ(SmartIndent::tabWidth({QStringLiteral("  begin")}, 1), 2);
    // With the caret at 5 and the only row just "ab", no row reaches the caret, so the width is 0.
    EXPECT_EQ(SmartIndent::tabWidth({QStringLiteral("ab")}, 5), 0);
    EXPECT_EQ(SmartIndent::backspaceColumn({QStringLiteral("begin"), QStringLiteral("  if a")}, 5),
              3);
    // unindented takes one leading space from each line, so 6 spaces become 5, and leaves the
    // empty line alone. indented adds two spaces.
    EXPECT_EQ(SmartIndent::unindented({QStringLiteral(" a"), QStringLiteral("      b"), {}}),
              (QStringList{QStringLiteral("a"), QStringLiteral("     b"), {}}));
    EXPECT_EQ(SmartIndent::indented({QStringLiteral("a")}), QStringList{QStringLiteral("  a")});
}

TEST(EditSnapshots, KeepsTheLastThirtyTwo)
{
    EditSnapshots snapshots;
    // 33 pushes meet a cap of 32, so the first snapshot "0" is dropped and the stack holds "1" to
    // "32".
    for (int i = 0; i < 33; ++i)
        snapshots.push({QString::number(i), i});
    int undone = 0;
    QString oldest;
    // pop returns an optional and the loop ends when it is empty, so the last text seen is the
    // oldest one kept.
    while (const auto snapshot = snapshots.pop()) {
        oldest = snapshot->text;
        ++undone;
    }
    EXPECT_EQ(undone, 32);
    EXPECT_EQ(oldest, QStringLiteral("1"));
}

TEST(ExpressionNames, BracketsCallsAndSystemVariables)
{
    // fieldReference quotes the field name, and a dotted reference holding quotes gets square
    // brackets. A plain "Table1.Name" and a system name like DATE stay bare.
    EXPECT_EQ(ExpressionNames::bracketIfNeeded(ExpressionNames::fieldReference(
                  QStringLiteral("Table1"), QStringLiteral("Name"))),
              QStringLiteral("[Table1.\"Name\"]"));
    EXPECT_EQ(ExpressionNames::bracketIfNeeded(QStringLiteral("Table1.Name")),
              QStringLiteral("Table1.Name"));
    EXPECT_EQ(ExpressionNames::bracketIfNeeded(QStringLiteral("DATE")), QStringLiteral("DATE"));
    // A Chinese name is bracketed.
    EXPECT_EQ(ExpressionNames::bracketIfNeeded(QStringLiteral("学生姓名")),
              QStringLiteral("[学生姓名]"));
    // systemVariableCaptions and systemVariables are parallel lists: the index of the caption "日期"
    // picks "DATE".
    EXPECT_EQ(ExpressionNames::systemVariables().at(
                  ExpressionNames::systemVariableCaptions().indexOf(QStringLiteral("日期"))),
              QStringLiteral("DATE"));
    // argumentCount counts <...> placeholders, and four placeholders give 3, so the count stops at
    // three.
    EXPECT_EQ(ExpressionNames::argumentCount(QStringLiteral("DATE")), 0);
    EXPECT_EQ(ExpressionNames::argumentCount(QStringLiteral("UPPERCASE(<文本>)")), 1);
    EXPECT_EQ(ExpressionNames::argumentCount(QStringLiteral("F(<a>, <b>, <c>, <d>)")), 3);
    // callText drops empty arguments: ROUND with one filled slot out of three gives "ROUND([x])",
    // and filled arguments are joined by ", ".
    EXPECT_EQ(ExpressionNames::callText(QStringLiteral("ROUND"), {QStringLiteral("[x]"), {}, {}}),
              QStringLiteral("ROUND([x])"));
    EXPECT_EQ(ExpressionNames::callText(QStringLiteral("POS"),
                                        {QStringLiteral("'a'"), QStringLiteral("[s]"), {}}),
              QStringLiteral("POS('a', [s])"));
}

TEST(VariableListText, CategoriesFlushVariablesIndentedValuesKept)
{
    // The stored list marks categories with a leading space. toText flips that, writing categories
    // flush and variables indented by one space, joined by '\n'.
    script::TqxVariables variables = variablesOf({{" 旧目录", ""}, {"姓名", "Aqy.\"Name\""}});
    EXPECT_EQ(VariableListText::toText(variables), QStringLiteral("旧目录\n 姓名"));

    // apply returns no value on success. Blank lines are skipped and names are trimmed. The old
    // category " 旧目录" disappears, while 姓名 keeps its old value because values are matched by name.
    EXPECT_FALSE(VariableListText::apply(QStringLiteral("学生\n  姓名\n\n  学号  \n"), variables));
    ASSERT_EQ(variables.count(), 3);
    EXPECT_EQ(variables.nameAt(0), QStringLiteral(" 学生"));
    EXPECT_EQ(variables.nameAt(2), QStringLiteral("学号"));
    EXPECT_EQ(variables.value(QStringLiteral("姓名")).toString(), QStringLiteral("Aqy.\"Name\""));
}

TEST(VariableListText, ADuplicateNameIsRefusedNamingItsLine)
{
    script::TqxVariables variables = variablesOf({{" 学生", ""}, {"姓名", "1"}});
    const std::optional<QString> refusal =
        VariableListText::apply(QStringLiteral("学生\n 姓名\n 学号\n 姓名"), variables);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains(QStringLiteral("第 4 行")));
    EXPECT_EQ(variables.count(), 2);
}

TEST(DictionaryVariables, NewNamesAreUniqueAndCategoriesGoWithTheirVariables)
{
    DictionaryVariables work(variablesOf({{" A", ""}, {"x", "1"}, {" B", ""}, {"y", "2"}}));
    // The new variable is named Variable1 and placed at index 2, right after x, the last variable
    // of category A.
    EXPECT_EQ(work.addVariable(QStringLiteral("A")), QStringLiteral("Variable1"));
    EXPECT_EQ(work.list().nameAt(2), QStringLiteral("Variable1"));
    // Renaming to "Y" is refused because "y" already exists in another case. Changing only the
    // case of the variable's own name is allowed.
    EXPECT_FALSE(work.renameVariable(QStringLiteral("Variable1"), QStringLiteral("Y")));
    EXPECT_TRUE(work.renameVariable(QStringLiteral("Variable1"), QStringLiteral("VARIABLE1")));

    // Category lookup ignores case, so "a" removes category A together with x and Variable1,
    // leaving B with y.
    work.removeCategory(QStringLiteral("a"));
    ASSERT_EQ(work.categories().size(), 1u);
    EXPECT_EQ(work.categories().front().variables, QStringList{QStringLiteral("y")});

    // Past a thousand taken numbers a new category still gets a name of its own.
    for (int i = 1; i <= 1001; ++i)
        work.list().setValue(QStringLiteral(" Category%1").arg(i), script::Variant(QString()));
    // With Category1 to Category1001 all taken, the name search does not stop at a thousand and
    // yields Category1002.
    EXPECT_EQ(work.addCategory(), QStringLiteral("Category1002"));
}

TEST(EditorFonts, SizesReadWhetherStoredAsTextOrNumber)
{
    EXPECT_EQ(EditorFonts::pointSize(QStringLiteral("12")), 12);
    EXPECT_EQ(EditorFonts::pointSize(QString::number(14)), 14);
    // Text that is not a number, and empty text, both fall back to 10 points.
    EXPECT_EQ(EditorFonts::pointSize(QStringLiteral("大")), 10);
    EXPECT_EQ(EditorFonts::pointSize({}), 10);
}
