/*
 * Tests for the script and text editor windows, the field and variable pickers, the dictionary
 * editor and variable value classification. The fixture builds a component registry, an owning
 * form component, an in-memory table named Table1 and a report under that form, so ReportCatalogue
 * sees one data source. Keys reach widgets through press, which delivers a key event straight to
 * the widget without needing focus or a shown window. Message answers are scripted by setting
 * dialogs.answers before a call that asks, and dialogs.messages records what was shown.
 */
#include "report/dialogs/ExpressionPickers.h"
#include "report/dialogs/ReportCatalogue.h"
#include "report/dialogs/ScriptEditRules.h"
#include "report/dialogs/TSyntaxMemo.h"
#include "report/dialogs/TqxDictForm.h"
#include "report/dialogs/TqxEditorForm.h"
#include "report/dialogs/TqxExprForm.h"
#include "report/dialogs/VariableValue.h"
#include "report/engine/TqxReport.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxMemoView.h"
#include "tests/report/engine/MemoryRecordSet.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tovren;
using namespace tovren::dialogs;

namespace {

// sendEvent is synchronous, so the widget has handled the key when press returns; text must be
// passed for keys that should insert characters, since a key code alone types nothing into a text
// edit.
void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &event);
}

class EditorWindowsTest : public ::testing::Test
{
protected:
    // Declared before report, which takes it by reference, so member order ensures it exists
    // first.
    engine::TqxComponentRegistry registry;
    engine::TqxComponent form{QStringLiteral("Form1")};
    test::MemoryRecordSet table{3, QStringLiteral("Table1"), &form};
    engine::TqxReport report{QStringLiteral("qxReport1"), &form, registry};
    test::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(EditorWindowsTest, ScriptMemoIndentsOnEnterAndUndoesThirtyTwoSteps)
{
    TSyntaxMemo memo;
    // setLines drops trailing blanks, so the stored line ends at the semicolon.
    memo.setLines({QStringLiteral("    x := 1;   ")});
    EXPECT_EQ(memo.lines(), QStringList{QStringLiteral("    x := 1;")});
    memo.moveCursor(QTextCursor::End);
    // Return at the end of the line copies its four-space indent, leaving the caret at column 4 of
    // the new line.
    press(memo, Qt::Key_Return);
    EXPECT_EQ(memo.textCursor().positionInBlock(), 4);

    // Replacing the lines also clears the undo history.
    memo.setLines({QString()});
    EXPECT_EQ(memo.undoSteps(), 0);
    // 33 typed letters make 33 steps, but only 32 are kept, so undoing everything leaves the first
    // "a".
    for (int i = 0; i < 33; ++i) {
        press(memo, Qt::Key_End); // a caret move makes the next change its own step
        press(memo, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    }
    int undone = 0;
    while (memo.undoStep())
        ++undone;
    EXPECT_EQ(undone, 32);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("a"));
}

TEST_F(EditorWindowsTest, TextEditorKeepsTheSkeletonEmptyAndRareCharacters)
{
    model::TqxMemoView view;
    // The memo holds a character outside the Basic Multilingual Plane, stored in UTF-16 as a
    // surrogate pair, which the load and store round trip must keep whole.
    view.Memo = {QStringLiteral("姓名：𠀀[Aqy.\"Name\"]")};
    TqxEditorForm editor(TextEditorServices{&dialogs, nullptr, {}, {}, {}});
    editor.load(view);
    // With no script the pane shows a begin/end skeleton; store must treat that untouched skeleton
    // as no script, so Script stays empty.
    EXPECT_EQ(editor.scriptPane()->toPlainText(), QStringLiteral("begin\n  \nend"));
    editor.tryAccept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    editor.store();
    EXPECT_TRUE(view.Script.isEmpty());
    EXPECT_EQ(view.Memo, QStringList{QStringLiteral("姓名：𠀀[Aqy.\"Name\"]")});
}

TEST_F(EditorWindowsTest, AScriptErrorPutsTheCaretAndIsKeptOnlyWhenConfirmed)
{
    model::TqxMemoView view;
    view.Script = {QStringLiteral("begin"), QStringLiteral("  if then"), QStringLiteral("end")};
    TqxEditorForm1 editor(TextEditorServices{&dialogs, nullptr, {}, {}, {}});
    editor.load(view);
    // The scripted answer mrNo to the error question keeps the editor open.
    dialogs.answers = {platform::mrNo};
    editor.tryAccept();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(editor.errorLine()->isVisibleTo(&editor));
    EXPECT_TRUE(editor.errorLine()->text().startsWith(QStringLiteral(" 第 ")));
    // The error text starts with a space, dropped by mid(1) before parsing; the parsed line and
    // column are 1-based while the caret's block number and position are 0-based, hence the minus
    // ones.
    const ScriptErrorPosition at = ScriptErrorPosition::parse(editor.errorLine()->text().mid(1));
    EXPECT_GE(at.line, 2);
    EXPECT_EQ(editor.scriptPane()->textCursor().blockNumber(), at.line - 1);
    EXPECT_EQ(editor.scriptPane()->textCursor().positionInBlock(), at.column - 1);

    // Answering mrYes accepts the script with its error, and store writes it back line for line.
    dialogs.answers = {platform::mrYes};
    editor.tryAccept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    editor.store();
    EXPECT_EQ(view.Script.value(1), QStringLiteral("  if then"));
}

TEST_F(EditorWindowsTest, ABandOpensWithItsScriptOnly)
{
    model::TqxBandView band;
    TqxEditorForm editor(TextEditorServices{});
    // A band has no text content, so only the script part is offered.
    editor.load(band);
    EXPECT_FALSE(editor.hasTextPane());
    editor.scriptButton()->click();
    EXPECT_TRUE(editor.scriptButton()->isChecked());
}

TEST_F(EditorWindowsTest, PickersBracketFieldsAndLeaveSystemVariablesBare)
{
    const ReportCatalogue catalogue(report);
    PickerMemory memory;
    TqxExprForm builder(catalogue, memory);

    TqxFieldsForm fields(catalogue, memory);
    // One source is listed because the fixture holds one table.
    ASSERT_EQ(fields.sourceList()->count(), 1);
    fields.fieldList()->setCurrentRow(int(table.fieldNames().indexOf(QStringLiteral("NAME"))));
    // chosenField gives the table name and the quoted field name; insertField wraps that in
    // brackets in the expression.
    fields.done(QDialog::Accepted);
    EXPECT_EQ(fields.chosenField(), QStringLiteral("Table1.\"NAME\""));
    builder.insertField(fields.chosenField());

    TqxVarForm variables(catalogue, memory);
    // The last category is expected to be the system variables, and accepting records it in
    // memory.category.
    variables.selectCategory(variables.categoryList()->count() - 1);
    variables.variableList()->setCurrentRow(1); // 日期
    variables.done(QDialog::Accepted);
    EXPECT_EQ(memory.category, QStringLiteral("系统变量"));
    builder.insertOperator(QStringLiteral("+"));
    builder.insertVariable(variables.chosenVariable());
    // The operator goes in with no spaces, and the system variable goes in bare, after one space
    // and without brackets.
    EXPECT_EQ(builder.expression(), QStringLiteral("[Table1.\"NAME\"]+ DATE"));

    // The signature has one placeholder in angle brackets, so one argument box is built.
    TqxFuncArgForm oneArgument(QStringLiteral("UPPERCASE"), QStringLiteral("UPPERCASE(<文本>)"), {},
                               {});
    EXPECT_EQ(oneArgument.argumentBoxes(), 1);
    EXPECT_GE(catalogue.functions().functionsOf({}).size(), 21);
}

TEST_F(EditorWindowsTest, DictionaryEditorWritesBackOnlyOnOk)
{
    const ReportCatalogue catalogue(report);
    PickerMemory memory;
    {
        // The new editor starts in placeholder mode; the category added before reject must not
        // reach the report.
        TqxDictForm editor(report, catalogue, memory, &dialogs);
        EXPECT_TRUE(editor.placeholderMode());
        editor.newCategory();
        editor.reject();
    }
    EXPECT_EQ(report.Dictionary().VariableList.count(), 0);

    TqxDictForm editor(report, catalogue, memory, &dialogs);
    editor.newCategory();
    editor.newVariable();
    editor.setExpressionText(QStringLiteral("[Total] * 2"));
    editor.accept();
    const script::TqxVariables &stored = report.Dictionary().VariableList;
    // The category and the variable under it make two entries, with the category first under its
    // name preceded by a space.
    ASSERT_EQ(stored.count(), 2);
    EXPECT_EQ(stored.nameAt(0), QStringLiteral(" Category1"));
    EXPECT_EQ(stored.value(QStringLiteral("Variable1")).toString(), QStringLiteral("[Total] * 2"));
}

TEST_F(EditorWindowsTest, VariableValuesShowAsFieldSystemVariableOrExpression)
{
    // Aliases give the table and the field display names; classify reports those names, and
    // fieldValue maps them back to the quoted source form.
    report.Dictionary().AliasList.setValue(QStringLiteral("Table1"),
                                           script::Variant(QStringLiteral("学生")));
    report.Dictionary().AliasList.setValue(QStringLiteral("Table1.NAME"),
                                           script::Variant(QStringLiteral("姓名")));
    const ReportCatalogue catalogue(report);
    const VariableValue field =
        VariableValue::classify(QStringLiteral("Table1.\"NAME\""), catalogue);
    EXPECT_EQ(field.kind, VariableValue::Kind::Field);
    EXPECT_EQ(field.source, QStringLiteral("学生"));
    EXPECT_EQ(field.field, QStringLiteral("姓名"));
    EXPECT_EQ(VariableValue::fieldValue(catalogue, field.source, field.field),
              QStringLiteral("Table1.\"NAME\""));
    const VariableValue date = VariableValue::classify(QStringLiteral("date"), catalogue);
    EXPECT_EQ(date.kind, VariableValue::Kind::System);
    EXPECT_EQ(date.systemRow, 2);
    // Text that is neither a field nor a system variable is classed as an expression.
    EXPECT_EQ(VariableValue::classify(QStringLiteral("[Total] * 2"), catalogue).kind,
              VariableValue::Kind::Expression);
}
