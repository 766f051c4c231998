// The text bar and the font dialog as a clerk uses them: each command changes the selected text,
// a command that changes nothing leaves no undo step, and faces keep the names templates use.
#include "report/designer/DesignerInspector.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/dialogs/TqxFontComboBox.h"
#include "report/dialogs/TqxFontDialog.h"
#include "report/model/TqxMemoView.h"
#include "tests/report/designer/DesignerFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace tovren::test {
namespace {

// Fixture that opens the designer on the report held by the DesignerTest base and keeps a pointer
// to its text object Memo1 for each test.
class TextFormattingTest : public DesignerTest
{
protected:
    // The window is shown so clicks and focus reach real widgets; ASSERT_NE ends SetUp early when
    // the first page has no Memo1, because every test dereferences text.
    void SetUp() override
    {
        window = openDesigner();
        window->show();
        text = static_cast<model::TqxMemoView *>(report.Pages().page(0)->FindObjectByName("Memo1"));
        ASSERT_NE(text, nullptr);
    }

    /// Selects the text with the mouse, as the clerk does.
    void selectText()
    {
        designer::TqxDesignerPage &canvas = window->canvas();
        // Three pixels inside the object's top-left corner, in canvas coordinates, so the click
        // lands on the text and not on its border.
        const QPoint inside(text->Left + 3, text->Top + 3);
        // A buttonless move is sent before the click so the canvas sees the pointer over the
        // object before the press, in the order a real mouse delivers them.
        QMouseEvent hover(QEvent::MouseMove, inside, canvas.mapToGlobal(inside), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &hover);
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, inside);
        ASSERT_TRUE(text->Selected);
        QCoreApplication::processEvents(); // the bars follow the selection once it settles
    }

    /// Clicks the tool button of the text bar's action @p name, as the mouse does.
    void clickButton(const char *name)
    {
        // The action is looked up by name on the formatting bars, then every tool bar is searched
        // for a button showing it; a disabled button stops the test instead of a click that would
        // do nothing.
        QAction *action = window->formatting().action(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        for (QToolBar *bar : window->findChildren<QToolBar *>()) {
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
                ASSERT_TRUE(button->isEnabled()) << name;
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // Reached only when no tool bar shows a button for the action.
        FAIL() << name << " is on no tool bar";
    }

    // Owned by the fixture, so each test gets a fresh designer that is destroyed after it.
    std::unique_ptr<designer::TqxDesignerForm> window;
    model::TqxMemoView *text = nullptr;
};

TEST_F(TextFormattingTest, EachButtonChangesTheTextAndOneThatChangesNothingLeavesNoStep)
{
    // The font flags and alignment are reset before selecting, so every later press starts from a
    // known state; alignment 0 is the state the first AlB1 press must leave alone.
    text->Font.setBold(false);
    text->Font.setItalic(false);
    text->Font.setUnderline(false);
    text->Alignment = 0;
    selectText();
    // Clearing the modified flag here means any modification seen afterwards comes from the
    // presses alone.
    window->MarkModified(false);

    clickButton("AlB1"); // already left-aligned
    EXPECT_EQ(window->undoHistory().undoCount(), 0) << "a command that changes nothing";
    EXPECT_FALSE(window->document().isModified());

    // After these four presses the text is expected to be bold, italic, underlined and centred,
    // each press one undo step, so the count reaches 4.
    clickButton("FnB1");
    clickButton("FnB2");
    clickButton("FnB3");
    clickButton("AlB3");
    EXPECT_TRUE(text->Font.bold());
    EXPECT_TRUE(text->Font.italic());
    EXPECT_TRUE(text->Font.underline());
    EXPECT_EQ(text->Alignment & 3, 2) << "centred";
    EXPECT_EQ(window->undoHistory().undoCount(), 4);
    EXPECT_TRUE(window->document().isModified());

    // Undo goes back one press at a time and keeps the text selected; redo survives a press
    // that changes nothing.
    window->undo();
    // The single undo reverses only the last press, the alignment, so the two low bits are back to
    // 0 while the font changes stay.
    EXPECT_EQ(text->Alignment & 3, 0);
    EXPECT_TRUE(text->Selected);
    // Pressing an alignment that is already in force adds no step, so the count stays at 3 and the
    // step just undone can still be redone.
    clickButton("AlB1");
    EXPECT_EQ(window->undoHistory().undoCount(), 3);
    EXPECT_TRUE(window->undoHistory().canRedo());
    // The second undo removes only the underline press; italic, pressed earlier, is kept.
    window->undo();
    EXPECT_FALSE(text->Font.underline());
    EXPECT_TRUE(text->Font.italic());
}

TEST_F(TextFormattingTest, AFaceIsListedAndKeptUnderTheNameTheClerkChoseOrTyped)
{
    selectText();
    dialogs::TqxFontComboBox &faces = *window->formatting().fontNameBox();
    // Localized and Latin face names must both be listed; findText returns -1 for a missing entry.
    for (const QString &family : {QStringLiteral("宋体"), QStringLiteral("黑体"),
                                  QStringLiteral("Arial"), QStringLiteral("Times New Roman")})
        EXPECT_GE(faces.findText(family), 0) << family.toStdString();

    // The box, not its line edit, has the focus and gets the keys.
    faces.lineEdit()->selectAll();
    // Keys go to the combo box, which passes them to its line edit; a typed name that is not in
    // the list must be stored exactly as typed, not replaced by a listed face.
    QTest::keyClicks(&faces, QStringLiteral("SimSun"));
    QTest::keyClick(&faces, Qt::Key_Return);
    EXPECT_EQ(text->Font.family(), QStringLiteral("SimSun")) << "kept as typed";

    // setCurrentIndex emits no activated signal, so the test emits it by hand, as a choice from
    // the list would.
    faces.setCurrentIndex(faces.findText(QStringLiteral("宋体")));
    emit faces.activated(faces.currentIndex());
    EXPECT_EQ(text->Font.family(), QStringLiteral("宋体"));
}

TEST_F(TextFormattingTest, KeysGoToTheOpenListAndUndoWorksFromATypedBox)
{
    selectText();
    const int left = text->Left;
    QComboBox &sizes = *window->formatting().fontSizeBox();
    sizes.showPopup();
    // The popup has to be open for the next keys to reach its list view rather than the page.
    ASSERT_TRUE(QApplication::activePopupWidget());
    // Down and Right are sent to the popup's view; the checks that follow show neither key moved
    // or deselected anything on the page.
    QTest::keyClick(sizes.view(), Qt::Key_Down);
    QTest::keyClick(sizes.view(), Qt::Key_Right);
    EXPECT_TRUE(text->Selected) << "the page's selection stays while the list is open";
    EXPECT_EQ(text->Left, left) << "nothing on the page moved";
    QTest::keyClick(sizes.view(), Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(text->Selected) << "Escape closed the list and kept the selection";

    // The size before the edit, which Ctrl+Z must bring back.
    const int points = text->Font.pointSize();
    sizes.lineEdit()->selectAll();
    QTest::keyClicks(&sizes, QStringLiteral("30"));
    QTest::keyClick(&sizes, Qt::Key_Return);
    EXPECT_EQ(text->Font.pointSize(), 30);
    EXPECT_EQ(designerDialogs.textEditorShown, 0) << "Enter in the box opens no text editor";
    // Ctrl+Z is sent to the size box itself, yet it must undo the change to the text on the page,
    // not just the box's own text.
    QTest::keyClick(&sizes, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->Font.pointSize(), points) << "Ctrl+Z in the box undoes the change";
    EXPECT_TRUE(text->Selected);
}

// The dialog fills its widgets from the font passed to its constructor, and selectedFont builds a
// font from those widgets, so an untouched dialog returns the same family, weight, slant and size.
TEST(TqxFontDialog, OpensOnTheTextsOwnFaceStyleAndSizeAndReturnsThemUnchanged)
{
    QFont song(QStringLiteral("宋体"));
    song.setBold(true);
    song.setPointSize(16);
    dialogs::TqxFontDialog dialog(song);
    EXPECT_EQ(dialog.familyEdit()->text(), QStringLiteral("宋体"));
    EXPECT_EQ(dialog.styleList()->currentItem()->text(), QStringLiteral("粗体"));
    EXPECT_EQ(dialog.sizeEdit()->text(), QStringLiteral("16"));
    const QFont chosen = dialog.selectedFont();
    EXPECT_EQ(chosen.family(), QStringLiteral("宋体"));
    EXPECT_TRUE(chosen.bold());
    EXPECT_FALSE(chosen.italic());
    EXPECT_EQ(chosen.pointSize(), 16);

    // Editing the widgets directly changes what selectedFont builds; style row 1 is expected to
    // give italic without bold.
    dialog.familyEdit()->setText(QStringLiteral("仿宋"));
    dialog.styleList()->setCurrentRow(1);
    dialog.sizeEdit()->setText(QStringLiteral("12"));
    EXPECT_EQ(dialog.selectedFont().family(), QStringLiteral("仿宋"));
    EXPECT_TRUE(dialog.selectedFont().italic());
    EXPECT_FALSE(dialog.selectedFont().bold());
    EXPECT_EQ(dialog.selectedFont().pointSize(), 12);
}

} // namespace
} // namespace tovren::test
