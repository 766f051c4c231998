// The inspector in the designer: what it lists for the selection and how typed values reach
// the objects, one or many, with their undo step.
#include "report/chart/TqxChartView.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/dialogs/TqxInspForm.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxMemoView.h"
#include "tests/report/designer/DesignerFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tovren::test {
namespace {

// A Google Test fixture that opens the designer on the fixture's report and drives the inspector
// window the way a user would, by choosing objects, selecting a row, typing a value and pressing a
// key. Each test then checks the objects' fields, the inspector's rows, the messages caught by the
// fixture's dialog stub and the undo history. The inspector pointer is taken from the window in
// SetUp and stays valid only while that window lives. Any change to the selection must be followed
// by refill, because the inspector's rows are rebuilt only then.
class InspectorTest : public DesignerTest
{
protected:
    void SetUp() override
    {
        window = openDesigner();
        // A raw pointer into the form that the window owns, so it must not outlive the window.
        inspector = &window->inspector().window();
    }
    model::TqxPage &page() { return *report.Pages().page(0); }
    // Returns a reference without a null check, so every name passed here must exist on page 0.
    model::TqxView &object(const char *name) { return *page().FindObjectByName(name); }
    void select(std::initializer_list<const char *> names)
    {
        window->canvas().deselectAll();
        for (const char *name : names)
            window->canvas().stateMachine().selection().add(object(name));
        // Adding to the selection does not rebuild the rows, so without this the rows would still
        // show the previous selection.
        window->inspector().refill();
    }
    // Searches by property name, not by the shown label, and returns -1 when the row is absent.
    // Tests use that -1 to prove a property is hidden.
    int rowOf(const char *name) const
    {
        for (int i = 0; i < inspector->rowCount(); ++i)
            if (inspector->row(i).name == QLatin1String(name))
                return i;
        return -1;
    }
    /// Types @p text into the row's value and presses Enter.
    void type(const char *property, const QString &text)
    {
        const int row = rowOf(property);
        // On failure this returns from the helper only, so the calling test runs on and fails on
        // its own checks.
        ASSERT_GE(row, 0) << property;
        inspector->SelectRow(row);
        inspector->valueEdit()->setText(text);
        // In Qt, setText clears the modified flag, so the flag is set again to make the text count
        // as typed rather than shown.
        inspector->valueEdit()->setModified(true);
        QTest::keyClick(inspector->valueEdit(), Qt::Key_Return);
    }

    // The same as select, but it takes an object by reference, for objects that were added without
    // a name or were found some other way.
    void selectOnly(model::TqxView &view)
    {
        window->canvas().deselectAll();
        window->canvas().stateMachine().selection().add(view);
        window->inspector().refill();
    }
    /// Every row's label, with the property it stands for.
    QStringList labels() const
    {
        // Each entry reads "property=label", and the localized test splits it at the first '='.
        QStringList shown;
        for (int i = 0; i < inspector->rowCount(); ++i)
            shown << inspector->row(i).name + u'=' + inspector->rowLabel(i);
        return shown;
    }

    std::unique_ptr<designer::TqxDesignerForm> window;
    dialogs::TqxInspForm *inspector = nullptr;
};

TEST_F(InspectorTest, SeveralObjectsShowCommonValuesOnlyAndTakeATypedValueAllAtOnce)
{
    object("Memo1").Left = 10;
    object("Memo2").Left = 20;
    object("Memo1").Top = object("Memo2").Top = 30;
    select({"Memo1", "Memo2"});
    // A multiple selection hides any property that only one object can hold.
    EXPECT_EQ(rowOf("Name"), -1); // names belong to one object
    // The two Left values differ (10 and 20), so the row is left blank, while the shared Top of 30
    // is shown.
    EXPECT_TRUE(inspector->row(rowOf("Left")).valueText.isEmpty());
    EXPECT_EQ(inspector->row(rowOf("Top")).valueText, u"30");
    EXPECT_TRUE(inspector->shownObjectName().isEmpty());

    const int stepsBefore = window->undoHistory().undoCount();
    type("Left", QStringLiteral("44"));
    EXPECT_EQ(object("Memo1").Left, 44);
    EXPECT_EQ(object("Memo2").Left, 44);
    // One typed value that changes two objects is recorded as a single undo step.
    EXPECT_EQ(window->undoHistory().undoCount(), stepsBefore + 1);
    EXPECT_EQ(inspector->row(inspector->selectedRow()).name, u"Left");
}

TEST_F(InspectorTest, MillimetresRoundTripToTheSamePixelsAndLockedObjectsStayPut)
{
    window->setUnits(designer::DesignUnit::Millimetres);
    // For each pixel value, the text the row shows is typed back unchanged and must give the same
    // pixel, whatever precision the row rounds to. For example, 655 pixels is about 181.94 mm.
    for (int pixels : {0, 1, 7, 113, 655}) {
        object("Memo1").Left = pixels;
        select({"Memo1"});
        const QString shown = inspector->row(rowOf("Left")).valueText;
        type("Left", shown);
        EXPECT_EQ(object("Memo1").Left, pixels) << shown.toStdString();
    }
    // A comma is accepted as the decimal separator.
    type("Left", QStringLiteral("31,5"));
    EXPECT_EQ(object("Memo1").Left, 113); // 31.5 mm at 18 pixels per 5 mm
    // A typed length comes back as typed, not as the pixels' 36.39.
    type("Left", QStringLiteral("36.4"));
    // 36.4 mm × 18 / 5 = 131.04, which is stored as 131 pixels. The row then shows the typed 36.4
    // and not the 36.39 that 131 pixels would convert back to.
    EXPECT_EQ(object("Memo1").Left, 131);
    EXPECT_EQ(inspector->row(rowOf("Left")).valueText, u"36.4");
    // The text's gaps are lengths in the unit too.
    type("GapX", QStringLiteral("2.5"));
    // 2.5 × 18 / 5 = 9 pixels.
    EXPECT_EQ(object("Memo1").GapX, 9);
    EXPECT_EQ(inspector->row(rowOf("GapX")).valueText, u"2.5");
    // Puts Left back to 113 so that the locked check below can tell whether anything moved.
    type("Left", QStringLiteral("31,5"));

    object("Memo1").Restrictions = 32; // may not move
    select({"Memo1"});
    // Unlocked, 50 mm would give 180 pixels. The restriction leaves Left at 113.
    type("Left", QStringLiteral("50"));
    EXPECT_EQ(object("Memo1").Left, 113);
}

TEST_F(InspectorTest, BadValuesAndTakenNamesAreRefusedWithAMessageAndNoStep)
{
    select({"Memo1"});
    const int stepsBefore = window->undoHistory().undoCount();
    const int widthBefore = object("Memo1").Width;
    type("Width", QStringLiteral("abc"));
    EXPECT_EQ(object("Memo1").Width, widthBefore);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    // The refusal names the property by its Chinese label, not by the name Width.
    EXPECT_TRUE(dialogs.messages.last().text.contains(u"宽度"));
    // After a refusal, the row goes back to the object's current value.
    EXPECT_EQ(inspector->row(rowOf("Width")).valueText, QString::number(widthBefore));

    type("FillColor", QStringLiteral("clRosa"));
    EXPECT_TRUE(dialogs.messages.last().text.contains(u"填充颜色"));

    // Memo2 already exists, and this is refused although the typed name differs only in case.
    type("Name", QStringLiteral("memo2"));
    EXPECT_EQ(object("Memo1").Name, u"Memo1");
    EXPECT_TRUE(dialogs.messages.last().text.contains(u"memo2"));
    // None of the three refusals added an undo step.
    EXPECT_EQ(window->undoHistory().undoCount(), stepsBefore);

    // The colour name is matched regardless of case, and only this accepted value adds a step.
    type("FillColor", QStringLiteral("clblue"));
    EXPECT_EQ(object("Memo1").FillColor, 0xFF0000u);
    EXPECT_EQ(window->undoHistory().undoCount(), stepsBefore + 1);
}

TEST_F(InspectorTest, ChangingRowsCommitsTypedTextAndEscapeRestoresIt)
{
    select({"Memo1"});
    inspector->SelectRow(rowOf("Top"));
    inspector->valueEdit()->setText(QStringLiteral("77"));
    inspector->valueEdit()->setModified(true);
    // Escape throws the typed text away and shows the stored Top again, without committing it.
    QTest::keyClick(inspector->valueEdit(), Qt::Key_Escape);
    EXPECT_EQ(inspector->valueEdit()->text(), QString::number(object("Memo1").Top));

    inspector->valueEdit()->setText(QStringLiteral("77"));
    inspector->valueEdit()->setModified(true);
    // Moving to another row with a key commits the modified text first, then selects the next row.
    QTest::keyClick(inspector->valueEdit(), Qt::Key_Down);
    EXPECT_EQ(object("Memo1").Top, 77);
    EXPECT_EQ(inspector->row(inspector->selectedRow()).name, inspector->row(rowOf("Top") + 1).name);

    // Another object keeps the same property selected.
    select({"Memo2"});
    // Between selections the row is kept by property name, not by index.
    EXPECT_EQ(inspector->row(inspector->selectedRow()).name, inspector->row(rowOf("Top") + 1).name);
}

TEST_F(InspectorTest, TheHighlightCommandWritesEverySelectedTextObject)
{
    select({"Memo1", "Memo2"});
    dialogs::HighlightValues highlight;
    highlight.condition = QStringLiteral("[Aqy.\"Grade\"] < 60");
    highlight.fontColor = 0xFF;
    highlight.bold = true;
    // The dialog stub returns these values in place of a shown dialog, and command 59 then writes
    // them to every selected text.
    designerDialogs.highlightAnswer = highlight;
    window->applyFormatting(59);
    for (const char *name : {"Memo1", "Memo2"}) {
        const auto &text = static_cast<model::TqxMemoView &>(object(name));
        EXPECT_EQ(text.HighlightCondition, highlight.condition);
        EXPECT_EQ(text.HighlightFontColor, 0xFFu);
        EXPECT_EQ(text.HighlightFontStyle, 2);
    }
}

TEST_F(InspectorTest, TheTextBarsTogglesChangeTheSelectedTexts)
{
    select({"Memo1", "Memo2"});
    for (const char *name : {"Memo1", "Memo2"}) {
        auto &text = static_cast<model::TqxMemoView &>(object(name));
        text.Font.setBold(false);
        // Both styles start off, so the checks below can only pass if the commands turned them on.
        text.setFlag(model::TqxMemoView::kAutoWidthFlag, false);
    }
    QAction *bold = window->findChild<QAction *>(QStringLiteral("FnB1"));
    QAction *shrink = window->findChild<QAction *>(QStringLiteral("FnB4"));
    ASSERT_TRUE(bold && shrink);
    // What a click on an enabled toggle does: it turns, then its command runs.
    const auto click = [&](QAction *toggle, int tag) {
        // The toggle's new checked state is what the command reads, so it must change before
        // applyFormatting runs.
        toggle->setChecked(!toggle->isChecked());
        window->applyFormatting(tag);
    };
    click(bold, 9);
    click(shrink, designer::FormattingToolBars::kShrinkToFitTag);
    for (const char *name : {"Memo1", "Memo2"}) {
        const auto &text = static_cast<model::TqxMemoView &>(object(name));
        EXPECT_TRUE(text.Font.bold()) << name;
        EXPECT_TRUE(text.flag(model::TqxMemoView::kShrinkToFitFlag)) << name;
    }
    // Two texts show neutral toggles; turning one off from down takes the style off both.
    bold->setChecked(true);
    // Unchecks the toggle from the down state, which clears bold on both texts.
    click(bold, 9);
    for (const char *name : {"Memo1", "Memo2"})
        EXPECT_FALSE(static_cast<model::TqxMemoView &>(object(name)).Font.bold()) << name;
}

TEST_F(InspectorTest, LocalizedNamesGiveEveryListedPropertyAChineseLabelAndCommitUnderItsOwn)
{
    designer::DesignerSettings options = window->settings();
    options.localizedPropNames = true;
    designerDialogs.designerOptions = options;
    // The options dialog stub returns the altered settings, and the window applies them as if they
    // had been accepted.
    window->editDesignerOptions();

    // Every kind of object, every band type and both kinds of page.
    model::ObjectRegistry &registry = model::TqxGlobals::instance().objects;
    for (int kind : {model::okPicture, model::okSubReport, model::okLine})
        page().addObject(registry.CreateObjectByKind(kind));
    page().addObject(std::make_unique<chart::TqxChartView>());
    // Adds one band for each band type from 0 through 22, so that every type's property list is
    // checked.
    for (int type = 0; type <= 22; ++type) {
        auto band = std::make_unique<model::TqxBandView>();
        band->setBandType(type);
        page().addObject(std::move(band));
    }
    const auto expectChinese = [&](const QString &shown) {
        ASSERT_GT(inspector->rowCount(), 0) << shown.toStdString();
        for (const QString &pair : labels()) {
            const QString label = pair.section(u'=', 1);
            // Only the first character of each label is checked, and it must be a Han character.
            EXPECT_EQ(label.front().script(), QChar::Script_Han)
                << shown.toStdString() << ": " << pair.toStdString();
        }
    };
    for (qsizetype i = 0; i < page().objectCount(); ++i) {
        selectOnly(*page().object(i));
        expectChinese(page().object(i)->className());
    }
    window->canvas().deselectAll();
    // With nothing selected, the inspector lists the page's own properties.
    window->inspector().refill();
    expectChinese(QStringLiteral("report page"));
    // Adds a second page and makes it a dialog page, so that the dialog page's property list is
    // covered too.
    report.Pages().page(report.Pages().Add())->PageType = model::TqxPage::ptDialog;
    window->showPage(1);
    expectChinese(QStringLiteral("dialog page"));

    // The label is only shown: the value goes to the property, a refusal names the label.
    window->showPage(0);
    select({"Memo1"});
    type("Width", QStringLiteral("abc"));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains(u"宽度"));
    type("Width", QStringLiteral("50"));
    // The value typed under the localized label still reaches Width.
    EXPECT_EQ(object("Memo1").Width, 50);
}

TEST_F(InspectorTest, BandReferencesOfferThePagesBandsCommitByNameAndNeverCloseALoop)
{
    const auto addBand = [&](const char *name, int type) -> model::TqxBandView & {
        auto band = std::make_unique<model::TqxBandView>();
        band->Name = QString::fromUtf8(name);
        band->setBandType(type);
        return static_cast<model::TqxBandView &>(page().addObject(std::move(band)));
    };
    auto &master = static_cast<model::TqxBandView &>(object("主项数据1"));
    model::TqxBandView &first = addBand("Child1", model::btChild);
    model::TqxBandView &second = addBand("Child2", model::btChild);
    model::TqxBandView &group = addBand("Group1", model::btGroupHeader);
    addBand("Detail1", model::btDetailData);
    const auto choices = [&](const char *property) {
        return inspector->row(rowOf(property)).choices;
    };

    selectOnly(master);
    // Only child bands are offered, along with the none entry. Group1 and Detail1 are left out.
    EXPECT_EQ(choices("ChildBand"), (QStringList{u"(无)"_qs, u"Child1"_qs, u"Child2"_qs}));
    EXPECT_EQ(inspector->row(rowOf("ChildBand")).valueText, u"(无)");
    // The typed name is matched regardless of case and is stored in the band's own spelling.
    type("ChildBand", QStringLiteral("child1"));
    EXPECT_EQ(master.ChildBand, u"Child1"); // as the band spells it
    inspector->SelectRow(rowOf("ChildBand"));
    // Each double click moves to the next choice in the list: Child1, then Child2, then back to
    // none.
    inspector->doubleClickValue();
    EXPECT_EQ(master.ChildBand, u"Child2");
    inspector->doubleClickValue();
    EXPECT_EQ(master.ChildBand, u""); // wrapped round to none

    // A typed name the list does not offer would dangle: refused, nothing recorded.
    const int steps = window->undoHistory().undoCount();
    type("ChildBand", QStringLiteral("Group1"));
    EXPECT_TRUE(master.ChildBand.isEmpty());
    EXPECT_EQ(window->undoHistory().undoCount(), steps);
    // The message contains Child2, one of the names that is offered.
    EXPECT_TRUE(dialogs.messages.last().text.contains(u"Child2"));

    // Child1 -> Child2 -> Child1 would print for ever, so neither is offered to close it.
    first.ChildBand = QStringLiteral("Child2");
    selectOnly(second);
    // Child2 cannot point to itself, and pointing to Child1 would close the loop, so only none is
    // left.
    EXPECT_EQ(choices("ChildBand"), QStringList{u"(无)"_qs});
    type("ChildBand", QStringLiteral("Child1"));
    EXPECT_TRUE(second.ChildBand.isEmpty());

    selectOnly(group);
    // For the master, the data bands are offered.
    EXPECT_EQ(choices("Master"), (QStringList{u"(无)"_qs, u"主项数据1"_qs, u"Detail1"_qs}));
    type("Master", QStringLiteral("Detail1"));
    EXPECT_EQ(group.Master, u"Detail1");
    // Renaming a band keeps the references to it.
    selectOnly(*page().FindObjectByName(u"Detail1"_qs));
    type("Name", QStringLiteral("Detail9"));
    // Renaming the band rewrites the group's Master from Detail1 to Detail9.
    EXPECT_EQ(group.Master, u"Detail9");
}

TEST_F(InspectorTest, ThePageScriptIsEditedThroughItsButtonAsOneUndoableStep)
{
    page().Script = QStringList{u"begin"_qs, u"  Visible := True;"_qs, u"end"_qs};
    const QStringList before = page().Script;
    const QStringList edited{u"begin"_qs, u"  Visible := False;"_qs, u"end"_qs};
    // The stub stands in for the script editor. It checks that it was given the page's current
    // script, then records the undo step and writes the edited script.
    designerDialogs.textEdit = [&](model::TqxView &standIn,
                                   const designer::DesignerDialogs::TextEditing &editing) {
        EXPECT_EQ(standIn.Script, before);
        editing.prepareUndoStep(); // as the editor does on OK, before it writes
        standIn.Script = edited;
        return true;
    };
    window->canvas().deselectAll();
    window->inspector().refill();
    // The page's event row is where the script's editor button appears.
    inspector->SelectRow(rowOf("OnBeforePrint"));
    ASSERT_FALSE(inspector->editorButton()->isHidden());
    inspector->editorButton()->click();
    EXPECT_EQ(page().Script, edited);
    // The test only goes on if action N46 is enabled once the edit's step exists.
    ASSERT_TRUE(window->action(u"N46"_qs)->isEnabled());
    window->undo();
    EXPECT_EQ(page().Script, before);
    window->redo();
    EXPECT_EQ(page().Script, edited);

    // Cancelled: the page keeps its script and nothing is recorded.
    designerDialogs.textEdit = nullptr;
    const int steps = window->undoHistory().undoCount();
    inspector->SelectRow(rowOf("OnBeforePrint"));
    inspector->editorButton()->click();
    EXPECT_EQ(page().Script, edited);
    EXPECT_EQ(window->undoHistory().undoCount(), steps);
}

TEST_F(InspectorTest, ANewPageTypeAskedAndAnsweredYesClearsThePageAndForgetsItsSteps)
{
    // A step on another page, which must survive.
    const qsizetype other = report.Pages().Add();
    report.Pages().page(other)->addObject(
        model::TqxGlobals::instance().objects.CreateObjectByKind(model::okText));
    window->showPage(int(other));
    selectOnly(*report.Pages().page(other)->object(0));
    // Records a step on the other page, so the test can show later that clearing page 0 leaves it
    // alone.
    type("Left", QStringLiteral("40"));
    window->showPage(0);

    // A move and a deletion here, which undo would bring back onto a dialog page.
    select({"Memo1"});
    type("Left", QStringLiteral("40"));
    select({"Memo2"});
    window->deleteSelection();
    const qsizetype objects = page().objectCount();
    window->canvas().deselectAll();
    window->inspector().refill();

    // The message stub answers the confirmation with No.
    dialogs.answers = {platform::mrNo};
    type("Type", QStringLiteral("ptDialog"));
    // The warning is shown before anything on the page changes.
    EXPECT_EQ(dialogs.messages.last().text, u"这将删除该页所有对象.");
    EXPECT_EQ(page().objectCount(), objects);
    EXPECT_EQ(page().PageType, model::TqxPage::ptReport);
    // Declining keeps the page's objects, its type and its undo steps.
    EXPECT_TRUE(window->undoHistory().canUndoOn(0));

    dialogs.answers = {platform::mrYes};
    type("Type", QStringLiteral("ptDialog"));
    EXPECT_EQ(page().objectCount(), 0);
    EXPECT_EQ(page().PageType, model::TqxPage::ptDialog);
    // Accepting clears the page and drops page 0's steps, so undo can no longer bring back the
    // deleted object or the move onto the dialog page.
    EXPECT_FALSE(window->undoHistory().canUndoOn(0));
    EXPECT_FALSE(window->action(u"N46"_qs)->isEnabled());
    window->undo();
    // Undo here changes nothing, and the page stays empty.
    EXPECT_EQ(page().objectCount(), 0);

    window->showPage(int(other));
    // Steps recorded on other pages are kept.
    EXPECT_TRUE(window->undoHistory().canUndoOn(int(other)));
}

} // namespace
} // namespace tovren::test
