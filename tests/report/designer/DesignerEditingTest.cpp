// Undo, the clipboard, formatting and arranging, checked on the certificate's page.
#include "report/designer/ArrangeCommands.h"
#include "report/designer/ObjectClipboard.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/SelectionFormatting.h"
#include "report/designer/UndoHistory.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxMemoView.h"
#include "tests/report/designer/DesignerFixture.h"

#include <QMimeData>

namespace tovren::test {
namespace {

using designer::ArrangeCommands;
using designer::TqxUndoKind;

// Each test gets a fresh fixture, so history and lastUsed start empty; every helper works on the
// report's first page.
class DesignerEditingTest : public DesignerTest
{
protected:
    // Dereferences page 0 without a check, so the fixture's report must hold at least one page.
    model::TqxPage &page() { return *report.Pages().page(0); }
    // The name must exist on the first page, since the lookup's result is dereferenced as it is.
    model::TqxView &object(const char *name) { return *page().FindObjectByName(name); }
    // Clears every object's selection before setting the named ones, so the list becomes the whole
    // selection; an empty list leaves nothing selected.
    void select(std::initializer_list<const char *> names)
    {
        for (qsizetype i = 0; i < page().objectCount(); ++i)
            page().object(i)->Selected = false;
        for (const char *name : names)
            object(name).Selected = true;
    }
    // Selects exactly the text objects and deselects everything else, bands included.
    void selectAllTexts()
    {
        for (qsizetype i = 0; i < page().objectCount(); ++i)
            page().object(i)->Selected = page().object(i)->ObjectKind == model::okText;
    }
    // An unchecked cast: callers pass only views that are memo views.
    static model::TqxMemoView &text(model::TqxView &view)
    {
        return static_cast<model::TqxMemoView &>(view);
    }
    // Names in the page's object order, the order sendToBack and bringToFront rearrange, so
    // reorder checks compare these lists.
    QStringList order()
    {
        QStringList names;
        for (qsizetype i = 0; i < page().objectCount(); ++i)
            names << page().object(i)->Name;
        return names;
    }

    // Holds the recorded steps, each tied to a page index; undo and redo take that index and
    // refuse a step recorded for another page.
    designer::UndoHistory history;
    // Receives the values SelectionFormatting last applied, as the frame width check shows.
    designer::LastUsedFormat lastUsed;
};

TEST_F(DesignerEditingTest, UndoingEveryKindOfStepComesBackToTheSameTemplateAndRedoingToTheChange)
{
    // The template before any change; after four undos the report must match it byte for byte.
    const QByteArray designed = report.templateSnapshot();
    // A move, a deletion, a reorder and an insertion, each recorded as the designer does.
    selectAllTexts();
    // Edit, delete and reorder steps are recorded before their change, so each step holds the
    // state to go back to.
    ASSERT_TRUE(history.record(TqxUndoKind::ukEdit, page(), 0));
    for (qsizetype i = 0; i < page().objectCount(); ++i) {
        if (page().object(i)->Selected)
            page().object(i)->Left += 18;
    }
    select({"Memo3", "Memo7"});
    history.record(TqxUndoKind::ukDelete, page(), 0);
    // Objects are removed by id, each looked up afresh, after the deletion step was recorded with
    // both of them selected.
    page().Delete(page().FindObjectById(object("Memo7").ObjectId));
    page().Delete(page().FindObjectById(object("Memo3").ObjectId));
    select({"Memo1"});
    history.record(TqxUndoKind::ukReorder, page(), 0);
    // No anchor object and a canvas of 757 by 560; only Memo1 is selected, so only it goes to the
    // back.
    ArrangeCommands(page(), nullptr, QSize(757, 560)).sendToBack();
    select({});
    auto added = model::TqxGlobals::instance().objects.CreateObjectByKind(model::okText);
    added->Name = QStringLiteral("Memo99");
    added->Selected = true;
    // The page takes ownership of the new object; added is moved-from afterwards.
    page().addObject(std::move(added));
    // Unlike the other three, the insertion is recorded after the object is on the page and
    // selected.
    history.record(TqxUndoKind::ukInsert, page(), 0);
    // The template with all four changes, which four redos must reproduce.
    const QByteArray changed = report.templateSnapshot();

    // The newest step belongs to page 0, so undo for page index 1 returns false and leaves the
    // step in place.
    EXPECT_FALSE(history.undo(page(), 1)) << "a step of another page waits for its page";
    // One undo per recorded step, newest first.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(history.undo(page(), 0));
    EXPECT_EQ(report.templateSnapshot(), designed);
    // With all four steps undone, nothing is left to undo.
    EXPECT_FALSE(history.canUndo());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(history.redo(page(), 0));
    EXPECT_EQ(report.templateSnapshot(), changed);
    // Two undos after the redos take back the insertion and the reorder only, so the redone
    // deletion still holds and Memo3 stays off the page.
    ASSERT_TRUE(history.undo(page(), 0));
    ASSERT_TRUE(history.undo(page(), 0));
    EXPECT_EQ(order().count(u"Memo3"_qs), 0) << "redone deletion deleted again";
}

TEST_F(DesignerEditingTest, TheHundredAndFirstStepDropsTheOldestAndStepsStaySmall)
{
    // Memo3 starts at designedLeft and is moved 101 times by one pixel, each move recorded first.
    const int designedLeft = object("Memo3").Left;
    selectAllTexts();
    for (int step = 0; step < 101; ++step) {
        history.record(TqxUndoKind::ukEdit, page(), 0);
        object("Memo3").Left += 1;
    }
    // The history keeps at most 100 steps, so the first of the 101 is dropped.
    EXPECT_EQ(history.undoCount(), 100);
    // Undo until it returns false; 100 undos bring Left from designedLeft + 101 back to
    // designedLeft + 1.
    while (history.undo(page(), 0)) {
    }
    EXPECT_EQ(object("Memo3").Left, designedLeft + 1) << "the first move is beyond recall";
    // The recorded steps together must stay under 5 * 1024 * 1024 = 5,242,880 bytes.
    EXPECT_LT(history.snapshotBytes(), 5 * 1024 * 1024);
}

TEST_F(DesignerEditingTest, UndoingAReorderBringsEveryObjectBackOnceEvenUnrecordedOnes)
{
    // Memo5 is flagged as left out of undo; a reorder undo must still put it back in its place,
    // neither dropped nor duplicated.
    object("Memo5").Flags |= designer::UndoHistory::kNoUndoFlag;
    const QStringList designed = order();
    select({"Memo5", "Memo9"});
    history.record(TqxUndoKind::ukReorder, page(), 0);
    ArrangeCommands(page(), nullptr, QSize(757, 560)).bringToFront();
    // Without a change in order the final check would pass by itself, so the reorder must have
    // changed something first.
    ASSERT_NE(order(), designed);
    history.undo(page(), 0);
    EXPECT_EQ(order(), designed);
}

TEST_F(DesignerEditingTest, PastedObjectsKeepTheirShapeTakeFreeNamesAndTravelToOtherReports)
{
    // Memo2 sits 60 right of and 30 below Memo1, the spacing the pastes must keep.
    object("Memo1").Left = 100;
    object("Memo1").Top = 50;
    object("Memo2").Left = 160;
    object("Memo2").Top = 80;
    select({"Memo1", "Memo2"});
    designer::ObjectClipboard clipboard;
    // copySelection takes the two selected texts; streams() hands the copied data to paste.
    clipboard.copySelection(page());

    // Another report, as a second opening of the designer would have.
    engine::TqxReport other{QStringLiteral("other"), &form, registry, &paper};
    // The other report gets one page with the same page settings and an object already named
    // Memo1.
    other.Pages().Add();
    other.Pages().page(0)->PageInfo = page().PageInfo;
    other.Pages().page(0)->addObject(std::make_unique<model::TqxMemoView>()).Name = u"Memo1"_qs;
    // Pasted onto the other report's first page with a canvas offset of 10,10; the last argument
    // is the distance copies step when they would overlap, as the next test shows with 8.
    const designer::ClipboardPaste::Result pasted = designer::ClipboardPaste::paste(
        clipboard.streams(), other.Pages(), *other.Pages().page(0), QPoint(10, 10), 4);
    ASSERT_TRUE(pasted.problem.isEmpty());
    ASSERT_EQ(pasted.pasted.size(), 2u);
    // Nothing occupies 100,50 in the other report, so no step is applied.
    EXPECT_EQ(QPoint(pasted.pasted[0]->Left, pasted.pasted[0]->Top), QPoint(100, 50))
        << "where they were copied from, as nothing lies there in that report";
    EXPECT_EQ(QPoint(pasted.pasted[1]->Left, pasted.pasted[1]->Top), QPoint(160, 80));
    // Free names are taken in order: Memo1 is in use, so the first copy gets Memo2, which then
    // makes the second take Memo3.
    EXPECT_EQ(pasted.pasted[0]->Name, u"Memo2"_qs) << "Memo1 was taken in that report";
    EXPECT_EQ(pasted.pasted[1]->Name, u"Memo3"_qs) << "and now Memo2 is";
    // The copy keeps its text as well as its place.
    EXPECT_EQ(text(*pasted.pasted[1]).Memo, object("Memo2").Memo);

    // A group far to the right of the page keeps its shape too.
    object("Memo1").Left = 40000;
    object("Memo2").Left = 40060;
    // Memo1 and Memo2 now sit at 40000 and 40060, far off the page, and are copied in that state.
    clipboard.copySelection(page());
    const auto far = designer::ClipboardPaste::paste(clipboard.streams(), other.Pages(),
                                                     *other.Pages().page(0), QPoint(10, 10), 4);
    ASSERT_EQ(far.pasted.size(), 2u);
    // The group is brought to the left edge as a whole: 40000 maps to 0 and 40060 to 60, keeping
    // the 60 gap.
    EXPECT_EQ(far.pasted[0]->Left, 0);
    EXPECT_EQ(far.pasted[1]->Left, 60);
    // Restores the first positions for the rest of the test.
    object("Memo1").Left = 100;
    object("Memo2").Left = 160;

    // With a band selected, the objects take its top; a second page header stays out.
    model::TqxView &band = object("主项数据1");
    select({"主项数据1"});
    clipboard.copySelection(page());
    QList<QByteArray> streams = clipboard.streams();
    // A second page header is added to the page and copied together with Memo3 into a separate
    // clipboard.
    auto header = std::make_unique<model::TqxBandView>();
    header->setBandType(model::btPageHeader);
    header->Name = u"PageHeader1"_qs;
    header->Selected = true;
    page().addObject(std::move(header));
    select({"PageHeader1", "Memo3"});
    designer::ObjectClipboard second;
    second.copySelection(page());
    // Selecting the band before pasting makes it the paste target.
    select({"主项数据1"});
    // Pasted into the report's own page, which already holds PageHeader1.
    const auto onBand = designer::ClipboardPaste::paste(second.streams(), report.Pages(), page(),
                                                        QPoint(10, 10), 4);
    // The page header copy is dropped because the page already has one; only Memo3's copy arrives.
    ASSERT_EQ(onBand.pasted.size(), 1u) << "one page header is all a page takes";
    // The pasted object takes the band's Top.
    EXPECT_EQ(onBand.pasted[0]->Top, band.Top);
    // The paste deselects the band it landed on.
    EXPECT_FALSE(band.Selected);
}

TEST_F(DesignerEditingTest, PastedCopiesStepClearOfTheOriginalsAndStayOffTheBandTitles)
{
    // Copies the current selection into a fresh clipboard and pastes it onto the same page with a
    // step of 8, returning the copies' positions in paste order.
    const auto paste = [&](QPoint canvasOffset) {
        designer::ObjectClipboard clipboard;
        clipboard.copySelection(page());
        const auto result = designer::ClipboardPaste::paste(clipboard.streams(), report.Pages(),
                                                            page(), canvasOffset, 8);
        EXPECT_TRUE(result.problem.isEmpty());
        QList<QPoint> places;
        for (const model::TqxView *view : result.pasted)
            places << QPoint(view->Left, view->Top);
        return places;
    };
    const QPoint memo1(object("Memo1").Left, object("Memo1").Top);
    const QPoint memo2(object("Memo2").Left, object("Memo2").Top);
    select({"Memo1", "Memo2"});
    // The copies would land on the originals, so each steps 8 right and 8 down.
    EXPECT_EQ(paste({10, 10}), (QList<QPoint>{memo1 + QPoint(8, 8), memo2 + QPoint(8, 8)}));
    select({"Memo1", "Memo2"});
    // The first copies now sit at +8,+8, so the second paste steps twice, to +16,+16.
    EXPECT_EQ(paste({10, 10}), (QList<QPoint>{memo1 + QPoint(16, 16), memo2 + QPoint(16, 16)}))
        << "pasting again steps clear of the first copies";

    // Copies that would leave the page go to the visible top left, below the band's title tab
    // (the band's top is 16, its tab above it) or, with tabs off, below the title in the band.
    object("Memo1").Left = 40000;
    object("Memo2").Left = 40000;
    // Memo2 now sits 30 below Memo1, both far off the page; that 30 gap must survive the move.
    object("Memo2").Top = memo1.y() + 30;
    select({"Memo1", "Memo2"});
    // With offset 10,10 the group goes to x 0 and y 16, the band's top, with Memo2 at 16 + 30 =
    // 46.
    EXPECT_EQ(paste({10, 10}), (QList<QPoint>{{0, 16}, {0, 46}}));
    select({"Memo1", "Memo2"});
    // With offset -100,-203 the copies land at 104,208 and 104,238, still 30 apart.
    EXPECT_EQ(paste({-100, -203}), (QList<QPoint>{{104, 208}, {104, 238}}))
        << "the top left of the part scrolled into view";
    // The global is set back before the check, so a failed check does not leave band titles off
    // for the tests after it.
    model::TqxGlobals::instance().showBandTitles = false;
    select({"Memo1", "Memo2"});
    const QList<QPoint> belowTitle = paste({10, 10});
    model::TqxGlobals::instance().showBandTitles = true;
    // With titles off the group starts at y 40 inside the band, and Memo2 again 30 lower at 70.
    EXPECT_EQ(belowTitle, (QList<QPoint>{{0, 40}, {0, 70}}));
}

TEST_F(DesignerEditingTest, DamagedClipboardContentIsRefusedAndChangesNothing)
{
    select({"Memo1"});
    designer::ObjectClipboard clipboard;
    clipboard.copySelection(page());
    QList<QByteArray> streams = clipboard.streams();
    // A second stream made of the first half of the first one is appended.
    streams.append(streams.front().left(streams.front().size() / 2));
    const QByteArray before = report.templateSnapshot();
    // Paste is all or nothing: the intact first stream is not pasted either.
    const auto result =
        designer::ClipboardPaste::paste(streams, report.Pages(), page(), QPoint(10, 10), 4);
    EXPECT_FALSE(result.problem.isEmpty());
    EXPECT_TRUE(result.pasted.empty());
    // The template matches byte for byte, so the refused paste left no trace on the page.
    EXPECT_EQ(report.templateSnapshot(), before);

    QMimeData foreign;
    // Two bytes under the designer's own mime type are not clipboard content; fromMimeData returns
    // nothing and fills problem.
    foreign.setData(designer::ObjectClipboard::kMimeType, QByteArray("\x01\x02"));
    QString problem;
    EXPECT_FALSE(designer::ObjectClipboard::fromMimeData(foreign, &problem));
    EXPECT_FALSE(problem.isEmpty());
    // toMimeData returns an object the caller owns; the unique_ptr frees it.
    std::unique_ptr<QMimeData> ours(clipboard.toMimeData(page()));
    // A null problem pointer is accepted, and the round trip gives back the same streams.
    EXPECT_EQ(designer::ObjectClipboard::fromMimeData(*ours, nullptr), clipboard.streams());
    // The mime data's plain text carries this expression for the copied Memo1.
    EXPECT_EQ(ours->text(), QStringLiteral("[Aqy.\"StudID\"]"));
}

TEST_F(DesignerEditingTest, FormattingSkipsLockedObjectsAndKeepsWhatItDoesNotSet)
{
    select({"Memo1", "Memo2", "Memo3"});
    // Memo2 may not be modified, so every formatting call below must leave it alone.
    object("Memo2").Restrictions = designer::rsNoModify;
    object("Memo1").FrameTyp = 0x20;
    text(object("Memo1")).Font.setItalic(true);
    designer::SelectionFormatting formatting(page(), lastUsed);
    formatting.setFrameLine(model::qxftTop, true);
    // Setting the top line keeps Memo1's 0x20 bit: 0x20 becomes 0x28, while Memo3 ends up with the
    // top line alone.
    EXPECT_EQ(object("Memo1").FrameTyp, 0x28);
    EXPECT_EQ(object("Memo2").FrameTyp, 0) << "locked against changes";
    EXPECT_EQ(object("Memo3").FrameTyp, model::qxftTop);

    // Setting one style bit changes only that bit of the font.
    formatting.setFontStyleBit(model::fsBold, true);
    EXPECT_TRUE(text(object("Memo1")).Font.bold());
    EXPECT_TRUE(text(object("Memo1")).Font.italic()) << "bold keeps italic";
    formatting.setAllFrameLines(false);
    // Clearing all four lines removes the top line set above and leaves the 0x20 bit.
    EXPECT_EQ(object("Memo1").FrameTyp, 0x20) << "bits above the four lines stay";

    // A comma decimal is accepted: "1,5" is stored as 1.5 on the texts and in lastUsed.
    EXPECT_TRUE(formatting.setFrameWidth(QStringLiteral("1,5")));
    EXPECT_FLOAT_EQ(object("Memo3").FrameWidth, 1.5f);
    EXPECT_FLOAT_EQ(lastUsed.frameWidth, 1.5f);
    // Text that is not a plain number is refused with false and changes nothing: the width stays
    // 1.5 and the font size stays 14.
    EXPECT_FALSE(formatting.setFrameWidth(QStringLiteral("abc")));
    EXPECT_FALSE(formatting.setFontSize(QStringLiteral("12pt")));
    EXPECT_FLOAT_EQ(object("Memo3").FrameWidth, 1.5f);
    EXPECT_EQ(text(object("Memo3")).Font.pointSize(), 14);

    // Shrink to fit goes to texts of fixed width only, and the bar shows it.
    text(object("Memo1")).setFlag(model::TqxMemoView::kAutoWidthFlag, false);
    text(object("Memo3")).setFlag(model::TqxMemoView::kAutoWidthFlag, true);
    formatting.setShrinkToFit(true);
    EXPECT_TRUE(text(object("Memo1")).flag(model::TqxMemoView::kShrinkToFitFlag));
    EXPECT_FALSE(text(object("Memo3")).flag(model::TqxMemoView::kShrinkToFitFlag));
    select({"Memo1"});
    // FormattingState::of reports on the current selection, here Memo1 alone.
    EXPECT_TRUE(designer::FormattingState::of(page())->shrinkToFit);
}

TEST_F(DesignerEditingTest, ThePaletteAndTheGridPlaceObjectsByNumberAndLeaveLockedOnesAlone)
{
    model::TqxView &a = object("Memo1");
    model::TqxView &b = object("Memo2");
    model::TqxView &c = object("Memo3");
    a.Left = 10;
    b.Left = 50;
    c.Left = 100;
    select({"Memo1", "Memo2", "Memo3"});
    // a is the anchor; b ends at 55, midway between 10 and 100.
    ArrangeCommands(page(), &a, QSize(700, 500))
        .align(ArrangeCommands::Alignment::SpaceEvenlyHorizontally);
    EXPECT_EQ(b.Left, 55);

    // A position left of the page sorts before the others, by number.
    a.Left = -20;
    b.Left = 300;
    c.Left = 40;
    // Sorted by Left as numbers, the order is a at -20, c at 40, b at 300; the ends stay, so c
    // moves to (-20 + 300) / 2 = 140 and b stays at 300.
    ArrangeCommands(page(), &a, QSize(700, 500))
        .align(ArrangeCommands::Alignment::SpaceEvenlyHorizontally);
    EXPECT_EQ(c.Left, -20 + 160);
    EXPECT_EQ(b.Left, 300);

    select({"Memo4"});
    object("Memo4").Width = 100;
    // With no anchor, centring uses the given width of 700: (700 - 100) / 2 = 300.
    ArrangeCommands(page(), nullptr, QSize(700, 500))
        .align(ArrangeCommands::Alignment::CentreOnPageHorizontally);
    EXPECT_EQ(object("Memo4").Left, 300);

    model::TqxView &d = object("Memo5");
    d.SetBounds(13, 3, 5, 2);
    model::TqxView &locked = object("Memo6");
    locked.SetBounds(13, 3, 5, 2);
    locked.Restrictions = designer::rsNoMove | designer::rsNoSize;
    select({"Memo5", "Memo6"});
    // Snapping to 8: left 13 goes to 16, top 3 to 0, width 5 to 8, and height 2 to 8 rather than
    // 0; Memo6 may neither move nor resize and keeps 13,3 at 5 by 2.
    ArrangeCommands(page(), nullptr, QSize(700, 500)).fitToGrid(8);
    EXPECT_EQ(QRect(d.Left, d.Top, d.Width, d.Height), QRect(16, 0, 8, 8));
    EXPECT_EQ(QRect(locked.Left, locked.Top, locked.Width, locked.Height), QRect(13, 3, 5, 2));
}

} // namespace
} // namespace tovren::test
