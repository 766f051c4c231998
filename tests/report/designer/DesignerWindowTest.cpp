// The designer window driven as a clerk drives it: menus, tool buttons, tabs, status bar, keys.
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/FieldListWindow.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/PageTabBar.h"
#include "report/designer/RecoveryCopy.h"
#include "report/designer/ToolWindowStack.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/dialogs/RollUpCaption.h"
#include "report/dialogs/TqxGEditorForm.h"
#include "report/dialogs/TqxInsFieldsForm.h"
#include "report/dialogs/TqxInspForm.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/model/FormImage.h"
#include "report/model/TqxPictureView.h"
#include "report/platform/MessageBox.h"
#include "tests/report/designer/DesignerFixture.h"
#include "tests/report/engine/MemoryRecordSet.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

namespace tovren::test {
namespace {

// Each test opens the designer on the fixture's report through openDesigner, and queues answers in
// dialogs and designerDialogs before the step that shows the dialog.
class DesignerWindowTest : public DesignerTest
{
protected:
    // Finds an action by its object name and fails if it is missing or disabled; an ASSERT here
    // returns only from this helper, so the calling test goes on.
    void trigger(designer::TqxDesignerForm &window, const char *name)
    {
        QAction *command = window.action(QString::fromLatin1(name));
        ASSERT_NE(command, nullptr) << name;
        ASSERT_TRUE(command->isEnabled()) << name;
        command->trigger();
    }
    /// Drags the Name field of the certificate @p dx pixels to the right on the canvas.
    void dragNameField(designer::TqxDesignerForm &window, int dx)
    {
        designer::TqxDesignerPage &canvas = window.canvas();
        const model::TqxView &name = *report.Pages().page(0)->FindObjectByName("Memo3");
        // Presses 5 pixels inside Memo3's top-left corner, taking the object's Left and Top as
        // canvas positions.
        const QPoint from(name.Left + 5, name.Top + 5);
        // Builds move events by hand so the buttons held during the move are carried with it.
        const auto move = [&](QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(&canvas, &event);
        };
        // A hover with no button first, then the press, a move with the button held, and the
        // release at the end point.
        move(from, Qt::NoButton);
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
        move(from + QPoint(dx, 0), Qt::LeftButton);
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    }
    bool closeWindow(designer::TqxDesignerForm &window)
    {
        // close() may be refused; the window's visibility tells whether it actually closed.
        window.close();
        return !window.isVisible();
    }
};

TEST_F(DesignerWindowTest, ClosingAsksAboutUnsavedChangesOnlyWhenThereAreSome)
{
    auto window = openDesigner();
    window->show();
    // N20 is the save command; it stays disabled until something changes.
    EXPECT_FALSE(window->action("N20")->isEnabled()) << "nothing to save yet";
    EXPECT_TRUE(closeWindow(*window));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // A close with nothing to save gives kCloseResult.
    EXPECT_EQ(window->modalResult(), designer::TqxDesignerForm::kCloseResult);

    window = openDesigner();
    window->show();
    // Moving Memo3 by 18 pixels marks the report modified and enables save.
    dragNameField(*window, 18);
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(window->action("N20")->isEnabled());
    // The queued answer to the save question; Cancel makes closeWindow return false.
    dialogs.answers = {platform::mrCancel};
    EXPECT_FALSE(closeWindow(*window)) << "Cancel keeps the designer open";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("保存变动 到 未命名?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("确认"));

    dialogs.answers = {platform::mrYes};
    // The file name is given without an extension; the save adds .qxf, as the next checks show.
    dialogs.fileNames = {path("证书")};
    // ExitB closes through the same save question, and Yes on the untitled report saves under the
    // queued name.
    trigger(*window, "ExitB");
    EXPECT_FALSE(window->isVisible()) << "Yes on an untitled report saves it under a new name";
    EXPECT_TRUE(QFile::exists(path("证书.qxf")));
    EXPECT_EQ(window->modalResult(), designer::TqxDesignerForm::kExitResult);
    // Destroys the window before looking at the report, which outlives it.
    window.reset();
    EXPECT_EQ(report.FileName, path("证书.qxf")) << "the report remembers its file";
    // DesignChanged stays set on the report after the save.
    EXPECT_TRUE(report.DesignChanged);
}

TEST_F(DesignerWindowTest, ATemplateShownAndSavedUntouchedKeepsEveryObjectWhereItWas)
{
    // Geometry of every object of every page, as stored.
    const auto geometry = [](engine::TqxReport &of) {
        // One row per object, as "name left,top widthxheight", page by page.
        QStringList rows;
        for (qsizetype p = 0; p < of.Pages().Count(); ++p) {
            const model::TqxPage &page = *of.Pages().page(p);
            for (qsizetype i = 0; i < page.objectCount(); ++i) {
                const model::TqxView &view = *page.object(i);
                rows << QStringLiteral("%1 %2,%3 %4x%5")
                            .arg(view.Name)
                            .arg(view.Left)
                            .arg(view.Top)
                            .arg(view.Width)
                            .arg(view.Height);
            }
        }
        return rows;
    };
    const QString stored = path("证书.qxf");
    // Saved and loaded once first, so the baseline is the template as it reads back from a file.
    ASSERT_TRUE(report.SaveTemplate(stored));
    ASSERT_TRUE(report.LoadTemplate(stored));
    const QStringList designed = geometry(report);
    const QByteArray storedSnapshot = report.templateSnapshot();

    auto window = openDesigner();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Painted, looked at in every unit and selected one by one, as a clerk looks before saving.
    window->canvas().grab();
    // Switching units and focusing objects must not alter any stored position or size.
    for (designer::DesignUnit unit : {designer::DesignUnit::Millimetres,
                                      designer::DesignUnit::Inches, designer::DesignUnit::Pixels})
        window->setUnits(unit);
    for (const char *name : {"主项数据1", "Memo3", "Memo9"}) {
        window->FocusObjectByName(QString::fromUtf8(name));
        window->canvas().grab();
    }
    // Painting, unit changes and focusing leave the report unmodified.
    EXPECT_FALSE(window->IsModified());
    dialogs.fileNames = {path("又存.qxf")};
    // N17 is save as; the queued name receives the file.
    trigger(*window, "N17");
    EXPECT_EQ(geometry(report), designed);
    engine::TqxComponent otherForm{QStringLiteral("Form2")};
    // A second report on another form loads the saved file, so nothing comes from the report still
    // open.
    engine::TqxReport reread{QStringLiteral("qxReport2"), &otherForm, registry, &paper};
    ASSERT_TRUE(reread.LoadTemplate(path("又存.qxf")));
    EXPECT_EQ(reread.templateSnapshot(), storedSnapshot) << "the file differs in its stamp only";
}

TEST_F(DesignerWindowTest, OnlyASaveThatWroteTheFileSaysSoInTheStatusBar)
{
    auto window = openDesigner();
    window->show();
    const designer::DesignerStatusBar &bar = window->statusPanel();
    // A folder that does not exist, so the plain save N20 cannot write the file.
    window->document().setDocumentName(path("没有的文件夹/证书.qxf"));
    dragNameField(*window, 18);
    trigger(*window, "N20");
    // The failed save leaves the report modified and puts no message in the status bar.
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(bar.message().isEmpty()) << bar.message().toStdString();

    dialogs.fileNames = {path("证书.qxf")};
    // Save as to a writable path clears modified and shows only the file name.
    trigger(*window, "N17");
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(bar.message(), QStringLiteral("已保存到 证书.qxf")) << "the file's name, no folder";
}

TEST_F(DesignerWindowTest, APreparedPageIsEditedWithoutFileOrPageCommands)
{
    // false opens the designer on a prepared page instead of a template.
    auto window = openDesigner(false);
    window->show();
    // File, page and other commands that must all be disabled on a prepared page.
    for (const char *name :
         {"FileBtn1", "N23",  "FileBtn2", "N19",  "FileBtn4", "N39", "OB3",  "OB5",
          "PgB1",     "N29",  "N41",      "PgB2", "N30",      "N43", "PgB3", "N25",
          "N44",      "PgB4", "N15",      "N45",  "N42",      "N8"}) {
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    }
    EXPECT_TRUE(window->action("N17")->isEnabled()) << "a page may be saved as a template";
    // The page is edited, yet closing asks nothing.
    dragNameField(*window, 4);
    EXPECT_TRUE(closeWindow(*window));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the preview asks whether to keep the page";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("设计器 - 未命名"));
}

TEST_F(DesignerWindowTest, APageAddedAndThenCancelledIsGoneAgain)
{
    auto window = openDesigner();
    window->show();
    // Without a true answer queued, the page options dialog is shown once and no page is kept.
    trigger(*window, "PgB1");
    EXPECT_EQ(designerDialogs.pageOptionsShown, 1);
    EXPECT_EQ(report.Pages().Count(), 1);
    EXPECT_EQ(window->currentPageIndex(), 0);
    // The cancelled add leaves the report unmodified.
    EXPECT_FALSE(window->IsModified());

    // Queues true so the next page options dialog is accepted.
    designerDialogs.pageOptionsAnswers = {true};
    // N29 adds a page and switches to it; the tabs then read 页1 and 页2.
    trigger(*window, "N29");
    ASSERT_EQ(report.Pages().Count(), 2);
    EXPECT_EQ(window->currentPageIndex(), 1);
    EXPECT_EQ(window->pageTabs().captions(),
              (QStringList{QStringLiteral("页1"), QStringLiteral("页2")}));
    EXPECT_TRUE(window->IsModified());

    // Yes answers the confirmation of PgB2, which deletes the current page and returns to page 0.
    dialogs.answers = {platform::mrYes};
    trigger(*window, "PgB2");
    EXPECT_EQ(report.Pages().Count(), 1);
    EXPECT_EQ(window->currentPageIndex(), 0);
    EXPECT_EQ(window->pageTabs().count(), 1);
}

TEST_F(DesignerWindowTest, ADialogPageIsDesignedInAWindowThatStandsForTheDialog)
{
    auto window = openDesigner();
    window->show();
    // PgB4 adds a dialog page as page 1 and shows the canvas inside pageWindow.
    trigger(*window, "PgB4");
    ASSERT_EQ(report.Pages().Count(), 2);
    model::TqxPage &dialogPage = *report.Pages().page(1);
    ASSERT_NE(window->pageWindow(), nullptr);
    EXPECT_EQ(window->canvas().parentWidget(), window->pageWindow());
    // The window's size is the page's Width and Height.
    EXPECT_EQ(window->pageWindow()->size(), QSize(dialogPage.Width, dialogPage.Height));

    // Resizing the window writes the new size back to the page.
    window->pageWindow()->resize(500, 260);
    EXPECT_EQ(dialogPage.Width, 500);
    EXPECT_EQ(dialogPage.Height, 260);

    // Back on the report page, pageWindow is gone and the canvas sits three parents below a
    // QScrollArea.
    window->pageTabs().setCurrentIndex(0);
    EXPECT_EQ(window->pageWindow(), nullptr);
    EXPECT_NE(qobject_cast<QScrollArea *>(
                  window->canvas().parentWidget()->parentWidget()->parentWidget()),
              nullptr)
        << "the report page is back in the scroll box";
}

TEST_F(DesignerWindowTest, OnlyADoubleClickOnTheUnitPanelChangesTheUnit)
{
    auto window = openDesigner();
    window->show();
    designer::DesignerStatusBar &bar = window->statusPanel();
    EXPECT_EQ(bar.content().unitName, QStringLiteral("像素"));
    // A double click at x 120 leaves the unit at pixels; one at x 30, on the unit panel, switches
    // to millimetres.
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(120, 5));
    EXPECT_EQ(window->settings().units, designer::DesignUnit::Pixels);
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(bar.content().unitName, QStringLiteral("毫米"));

    window->FocusObjectByName(QStringLiteral("Memo3"));
    const model::TqxView &name = *report.Pages().page(0)->FindObjectByName("Memo3");
    // Millimetres are pixels times 5 / 18, shown with one decimal: a Left of 36 reads 10.0.
    EXPECT_EQ(bar.content().position, QString::number(name.Left * 5.0 / 18, 'f', 1) +
                                          QStringLiteral("; ") +
                                          QString::number(name.Top * 5.0 / 18, 'f', 1));
    // The object readout starts with the name, a colon and the text's expression.
    EXPECT_TRUE(bar.content().objectText.startsWith(QStringLiteral("Memo3: [Aqy.\"Name\"]")));
}

TEST_F(DesignerWindowTest, EveryReadoutOfTheStatusBarFitsItsPlaceInEveryUnit)
{
    auto window = openDesigner();
    window->show();
    const designer::DesignerStatusBar &bar = window->statusPanel();
    // A field as large as a tall page, dragged partly off the page's left edge.
    report.Pages().page(0)->FindObjectByName("Memo3")->SetBounds(-40, 4545, 1515, 4545);
    // Memo3 now has a negative left and four-digit top, width and height, which make wide
    // readouts.
    window->FocusObjectByName(QStringLiteral("Memo3"));
    // The layout taken in the first unit is the reference; the three checks order its parts left
    // to right.
    const designer::DesignerStatusBar::Layout parts = bar.layout();
    EXPECT_LT(parts.positionText.right(), parts.sizeIcon.x());
    EXPECT_LT(parts.sizeText.right(), parts.scaleText.left());
    EXPECT_LT(parts.positionPanel.right(), parts.textPanel.left());
    for (const designer::DesignUnit unit :
         {designer::DesignUnit::Pixels, designer::DesignUnit::Millimetres,
          designer::DesignUnit::Inches}) {
        window->setUnits(unit);
        const designer::StatusBarContent &shown = bar.content();
        ASSERT_FALSE(shown.position.isEmpty());
        // Each readout, measured in the bar's font, must fit its text area in every unit.
        EXPECT_LE(bar.fontMetrics().horizontalAdvance(shown.position), parts.positionText.width())
            << shown.position.toStdString();
        EXPECT_LE(bar.fontMetrics().horizontalAdvance(shown.size), parts.sizeText.width())
            << shown.size.toStdString();
        // The size icon stays in the same place whatever unit is shown.
        EXPECT_EQ(bar.layout().sizeIcon, parts.sizeIcon) << "nothing moves with the unit";
    }
}

TEST_F(DesignerWindowTest, ToolBarsAndOptionsComeBackWhereTheClerkLeftThem)
{
    {
        // The first window lives in this block, so it is closed and destroyed before the second
        // one opens.
        auto window = openDesigner();
        window->show();
        QToolBar *objects = window->toolBar(QStringLiteral("Panel4"));
        window->removeToolBar(objects);
        // Panel4 goes to the right dock area, Panel2 is hidden, and GB1 turns the grid off.
        window->addToolBar(Qt::RightToolBarArea, objects);
        objects->show();
        window->toolBar(QStringLiteral("Panel2"))->hide();
        trigger(*window, "GB1"); // grid off
        closeWindow(*window);
    }
    auto window = openDesigner();
    window->show();
    // The second window restores the dock area, the hidden bar and the grid setting with its
    // checked state.
    EXPECT_EQ(window->toolBarArea(window->toolBar(QStringLiteral("Panel4"))), Qt::RightToolBarArea);
    EXPECT_TRUE(window->toolBar(QStringLiteral("Panel2"))->isHidden());
    EXPECT_FALSE(window->settings().gridShow);
    EXPECT_FALSE(window->action("GB1")->isChecked());
    // The settings store keeps Panel4's DockName under its toolbar section.
    EXPECT_EQ(settings.readString(platform::SettingsStore::toolBarSection(QStringLiteral("Panel4")),
                                  QStringLiteral("DockName")),
              QStringLiteral("qxDock4"));
}

TEST_F(DesignerWindowTest, EscapeDropsTheSelectionAndTheToolAndCtrlGTogglesTheGrid)
{
    auto window = openDesigner();
    window->show();
    // OB2 picks a tool other than OB1, the tool Escape returns to.
    window->action("OB2")->trigger();
    window->FocusObjectByName(QStringLiteral("Memo3"));
    ASSERT_EQ(window->canvas().selection().count(), 1);
    // Escape goes to the page tabs' top-level window rather than to the canvas, and still clears
    // the selection.
    QTest::keyClick(window->pageTabs().window(), Qt::Key_Escape);
    EXPECT_TRUE(window->canvas().selection().isEmpty());
    EXPECT_TRUE(window->action("OB1")->isChecked());
    const bool grid = window->settings().gridShow;
    // Ctrl+G flips gridShow whichever way it stood.
    QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(window->settings().gridShow, grid);
}

TEST_F(DesignerWindowTest, WorkLeftByAProgramThatEndedIsOfferedAndRestored)
{
    model::TqxView &name = *report.Pages().page(0)->FindObjectByName("Memo3");
    const int designedLeft = name.Left;
    // Memo3 is moved 40 right, written into a recovery copy made for 证书.qxf, then put back, so
    // only the copy holds the move.
    name.Left += 40;
    {
        // The copy object exists only inside this block, as it would after the program that wrote
        // it had ended.
        designer::RecoveryCopy crashed(path("recovery"));
        ASSERT_TRUE(crashed.write(report.templateSnapshot(), path("证书.qxf")));
    }
    name.Left = designedLeft;
    // Yes accepts the restore offered when the designer opens.
    dialogs.answers = {platform::mrYes};
    auto window = openDesigner();
    window->show();
    // Lets pending events run so the offer has been made before the checks.
    QApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The offer names the file the copy was made for.
    EXPECT_TRUE(dialogs.messages[0].text.contains(path("证书.qxf")));
    EXPECT_EQ(report.Pages().page(0)->FindObjectByName("Memo3")->Left, designedLeft + 40);
    EXPECT_TRUE(window->IsModified()) << "restored work is not yet saved";
    // The document takes the recovered file's name.
    EXPECT_EQ(window->document().documentName(), path("证书.qxf"));
}

TEST_F(DesignerWindowTest, OpeningADictionaryChangesOnlyTheDictionary)
{
    auto window = openDesigner();
    window->show();
    // The dictionary is emptied and saved on its own as a dictionary file.
    report.Dictionary().Clear();
    ASSERT_TRUE(window->document().saveAs(designer::DesignerDocument::SaveKind::Dictionary,
                                          path("字典.qxd")));
    const QByteArray pages = report.templateSnapshot();
    dialogs.fileNames = {path("字典.qxd")};
    // N19 opens that dictionary file; the template snapshot stays as it was and the document stays
    // untitled.
    trigger(*window, "N19");
    EXPECT_EQ(report.templateSnapshot(), pages);
    EXPECT_TRUE(window->document().isUntitled());
}

TEST_F(DesignerWindowTest, KeysUndoAMoveAndCopiedFieldsPasteOnAnotherPage)
{
    auto window = openDesigner();
    window->show();
    QApplication::setActiveWindow(window.get()); // menu shortcuts work in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const model::TqxView &name = *report.Pages().page(0)->FindObjectByName("Memo3");
    const int designedLeft = name.Left;
    dragNameField(*window, 40);
    ASSERT_EQ(name.Left, designedLeft + 40);
    // Ctrl+Z and Ctrl+Y undo and redo the drag through the menu shortcuts.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(report.Pages().page(0)->FindObjectByName("Memo3")->Left, designedLeft);
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(report.Pages().page(0)->FindObjectByName("Memo3")->Left, designedLeft + 40);

    window->FocusObjectByName(QStringLiteral("Memo3"));
    // Ctrl+C copies Memo3 once it is focused.
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    designerDialogs.pageOptionsAnswers = {true};
    // A new page, accepted through the queued answer, becomes current.
    trigger(*window, "PgB1");
    ASSERT_EQ(window->currentPageIndex(), 1);
    // N46 is undo; the steps of page 0 are not offered on page 1.
    EXPECT_FALSE(window->action("N46")->isEnabled()) << "steps belong to their page";
    // Ctrl+V pastes the copy as the only object of the new page, under a name other than Memo3.
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    const model::TqxPage &second = *report.Pages().page(1);
    ASSERT_EQ(second.objectCount(), 1);
    EXPECT_EQ(second.object(0)->Memo, QStringList{QStringLiteral("[Aqy.\"Name\"]")});
    EXPECT_NE(second.object(0)->Name, QStringLiteral("Memo3")) << "names stay unique in a report";
    // The paste is a step of page 1, so undo is enabled and Ctrl+Z takes the copy away.
    EXPECT_TRUE(window->action("N46")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(second.objectCount(), 0);
}

TEST_F(DesignerWindowTest, TheFieldListRollsUpLikeTheInspectorAndTheTwoStayStacked)
{
    auto window = openDesigner();
    window->show();
    // Both tool windows are shown before their geometry is set.
    window->inspector().setVisible(true);
    window->fieldList().setShown(true);
    dialogs::TqxInspForm &inspector = window->inspector().window();
    dialogs::TqxInsFieldsForm &fields = *window->fieldList().window();
    // One above the other, in a column beside the page.
    inspector.setGeometry(20, 100, 200, 300);
    fields.setGeometry(30, 420, 180, 250);
    const auto *scrollBox = window->findChild<designer::PageScrollBox *>();
    // The column's top and bottom as the stacking lays it out: one pixel above the scroll box's
    // global top, and the box's height less 3 below that.
    const int areaTop = scrollBox->mapToGlobal(QPoint(0, 0)).y() - 1;
    const int areaBottom = areaTop + scrollBox->height() - 3;
    // True when the inspector starts at the top, the field list ends at the bottom, and the field
    // list starts on the row after the inspector's last.
    const auto stackedOnThePage = [&] {
        return inspector.frameGeometry().top() == areaTop &&
               fields.frameGeometry().bottom() == areaBottom &&
               inspector.frameGeometry().bottom() + 1 == fields.frameGeometry().top();
    };

    auto *caption = fields.findChild<dialogs::RollUpCaption *>();
    ASSERT_NE(caption, nullptr);
    // A double click on the caption rolls the field list up and hides its data set list.
    QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_TRUE(fields.isRolledUp());
    EXPECT_FALSE(fields.dataSets().isVisible());
    EXPECT_LT(fields.height(), dialogs::RollUpCaption::kRolledUpBelowPixels);
    // The inspector grows into the freed room, so the column stays filled.
    EXPECT_TRUE(stackedOnThePage()) << "the inspector takes the room the field list gave up";

    QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_FALSE(fields.isRolledUp());
    // Unrolling brings back the remembered expanded height.
    EXPECT_EQ(fields.height(), fields.expandedHeightPixels());
    EXPECT_TRUE(stackedOnThePage());

    // Resizing the inspector by hand takes the field list docked below it along.
    inspector.resize(inspector.width(), inspector.height() - 40);
    // The field list follows the inspector's new bottom and keeps its own height.
    EXPECT_EQ(fields.frameGeometry().top(), inspector.frameGeometry().bottom() + 1);
    EXPECT_EQ(fields.height(), fields.expandedHeightPixels());

    // A rolled-up inspector keeps its caption's height; the field list stays at the bottom.
    inspector.toggleRollUp();
    EXPECT_TRUE(inspector.isRolledUp());
    // With the inspector rolled up, the field list keeps its full height at the bottom and the
    // inspector its place at the top.
    EXPECT_EQ(fields.frameGeometry().bottom(), areaBottom);
    EXPECT_EQ(fields.height(), fields.expandedHeightPixels());
    EXPECT_EQ(inspector.frameGeometry().top(), areaTop);

    // The Ins key's way of showing the list opens a rolled-up one again.
    QTest::mouseDClick(caption, Qt::LeftButton);
    // setShown(true) on a rolled-up field list unrolls it.
    window->fieldList().setShown(true);
    EXPECT_FALSE(fields.isRolledUp());

    // A field list above the inspector goes to the top; windows side by side stay put.
    const QRect area(0, 0, 800, 600);
    // The second rectangle is the field list; it lies above the first, so it moves to 0,0 and the
    // inspector fills from 150 down to 600, a height of 450.
    const auto above = designer::ToolWindowStack::stacked(area, QRect(10, 300, 200, 100),
                                                          QRect(0, 50, 180, 150), false);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->fieldList, QRect(0, 0, 180, 150));
    EXPECT_EQ(above->inspector, QRect(10, 150, 200, 450));
    // The spans 300 to 500 and 0 to 180 do not overlap horizontally, so no stack is returned.
    EXPECT_FALSE(designer::ToolWindowStack::stacked(area, QRect(300, 0, 200, 100),
                                                    QRect(0, 50, 180, 150), false));
}

TEST_F(DesignerWindowTest, InsertedFieldsUndoAsOneStepAndAnEmblemLoadedInTheEditorIsSaved)
{
    // The report's form holds the browse query and the report data source over it.
    auto *aqy = new MemoryRecordSet(3, QStringLiteral("Aqy"), &form);
    (new engine::TqxDBDataSet(QStringLiteral("qxDBDataSet1"), &form))->setDataSet(aqy);
    auto window = openDesigner();
    window->show();
    designerDialogs.pageOptionsAnswers = {true};
    // The fields go onto a fresh second page, so its object count starts at 0.
    trigger(*window, "PgB1");
    ASSERT_EQ(window->currentPageIndex(), 1);
    const model::TqxPage &page = *report.Pages().page(1);

    // The queued choice for the insert fields dialog: two fields of Aqy.
    dialogs::InsertFieldsChoice choice;
    choice.dataSet = QStringLiteral("Aqy");
    choice.fields = {QStringLiteral("N"), QStringLiteral("NAME")};
    designerDialogs.fieldsToInsert = choice;
    auto *insertTool = window->findChild<QAction *>(QStringLiteral("InsertFieldsTool"));
    ASSERT_NE(insertTool, nullptr);
    insertTool->trigger();
    // Two fields give six objects on the page.
    ASSERT_EQ(page.objectCount(), 6) << "headers, fields, a page header and a data band";
    // Bit 8 of selectionKind tells that the new objects are selected.
    EXPECT_EQ(window->selectionKind() & 8, 8) << "the new objects are the selection";
    // N46 undoes and N48 redoes the whole insertion as one step.
    trigger(*window, "N46");
    EXPECT_EQ(page.objectCount(), 0) << "one undo takes the whole row back";
    trigger(*window, "N48");
    EXPECT_EQ(page.objectCount(), 6);

    // The picture tool opens the real picture editor on the new object: a damaged file is
    // refused with a message naming it, then the emblem loads.
    const QString damagedPath = path("损坏.png");
    // The damaged file is written from fixed bytes followed by 40 filler bytes.
    QFile damaged(damagedPath);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(40, 'x'));
    damaged.close();
    const QString emblemPath = path("校徽.png");
    // A 40 by 30 solid blue image, whose pixel colour is checked after reloading.
    QImage emblem(40, 30, QImage::Format_RGB32);
    emblem.fill(QColor(0, 0, 160));
    ASSERT_TRUE(emblem.save(emblemPath));
    // Answers the picture dialog by running the real editor on the edit it receives; writing the
    // editor's edit back and returning true keeps the result.
    designerDialogs.pictureAnswer = [&](dialogs::PictureEdit &edit) {
        dialogs::TqxGEditorForm editor(edit, dialogs);
        auto *load = editor.findChild<QPushButton *>(QStringLiteral("Button3"));
        // Two file names are queued: the first load click takes the damaged file, the second the
        // emblem.
        dialogs.fileNames = {damagedPath, emblemPath};
        load->click();
        EXPECT_TRUE(editor.edit().picture.isEmpty()) << "a refused file changes nothing";
        load->click();
        // A photo name climbing out of the store's folder is refused before it is kept.
        auto *photoFile = editor.findChild<QLineEdit *>(QStringLiteral("PhotoFileE"));
        photoFile->setText(QStringLiteral("../外面/[Aqy.\"StudID\"].jpg"));
        // accept() refuses the path containing ../, so the result is not Accepted; the relative
        // path under 照片 is accepted.
        editor.accept();
        EXPECT_NE(editor.result(), QDialog::Accepted);
        photoFile->setText(QStringLiteral("照片/[Aqy.\"StudID\"].jpg"));
        editor.accept();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        edit = editor.edit();
        return true;
    };
    // OB4 is the picture tool; a hover, press and release on an empty spot insert the picture and
    // open the editor.
    trigger(*window, "OB4");
    const QPoint emptySpot(300, 400);
    QMouseEvent hover(QEvent::MouseMove, emptySpot, window->canvas().mapToGlobal(emptySpot),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window->canvas(), &hover);
    QTest::mousePress(&window->canvas(), Qt::LeftButton, Qt::NoModifier, emptySpot);
    QTest::mouseRelease(&window->canvas(), Qt::LeftButton, Qt::NoModifier, emptySpot);
    // Two messages: one for the damaged file and one for the refused photo path.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages.front().text.contains(QStringLiteral("损坏.png")));
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("跳出")));
    ASSERT_EQ(page.objectCount(), 7);
    // The picture is the seventh object, after the six inserted ones.
    const auto *picture = dynamic_cast<const model::TqxPictureView *>(page.object(6));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Picture.image().size(), QSize(40, 30));
    EXPECT_EQ(picture->photoFileName(), QStringLiteral("照片/[Aqy.\"StudID\"].jpg"));

    const QString savedPath = path("证书.qxf");
    dialogs.fileNames = {savedPath};
    // Saved with N17 and loaded into a separate report, where the image's colour and the object
    // count must survive.
    trigger(*window, "N17");
    engine::TqxComponent otherForm{QStringLiteral("Form2")};
    engine::TqxReport reread{QStringLiteral("qxReport2"), &otherForm, registry, &paper};
    ASSERT_TRUE(reread.LoadTemplate(savedPath)) << reread.lastMessage().toStdString();
    const auto *kept = dynamic_cast<const model::TqxPictureView *>(
        reread.Pages().page(1)->FindObjectByName(picture->Name));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Picture.image().pixelColor(5, 5), QColor(0, 0, 160));
    EXPECT_EQ(reread.Pages().page(1)->objectCount(), 7);
}

TEST_F(DesignerWindowTest, APictureWhoseEditorIsCancelledIsNotInsertedAndAChosenOneUndoesAtOnce)
{
    auto window = openDesigner();
    window->show();
    const model::TqxPage &page = *report.Pages().page(0);
    const QByteArray designed = report.templateSnapshot();
    // Picks the picture tool and clicks at 60,470 on page 0.
    const auto insertPicture = [&] {
        trigger(*window, "OB4");
        const QPoint emptySpot(60, 470);
        QMouseEvent hover(QEvent::MouseMove, emptySpot, window->canvas().mapToGlobal(emptySpot),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window->canvas(), &hover);
        QTest::mousePress(&window->canvas(), Qt::LeftButton, Qt::NoModifier, emptySpot);
        QTest::mouseRelease(&window->canvas(), Qt::LeftButton, Qt::NoModifier, emptySpot);
    };

    // Returning false stands for a cancelled editor.
    designerDialogs.pictureAnswer = [](dialogs::PictureEdit &) { return false; };
    insertPicture();
    // The template is unchanged, so no picture is left behind.
    EXPECT_EQ(report.templateSnapshot(), designed) << "no empty picture is left on the page";
    EXPECT_FALSE(window->action("N46")->isEnabled()) << "and no step to undo";
    EXPECT_FALSE(window->IsModified());
    // The selection is left empty as well.
    EXPECT_TRUE(window->canvas().selection().isEmpty());

    // This answer puts an 8 by 6 red image into the edit and keeps it.
    designerDialogs.pictureAnswer = [](dialogs::PictureEdit &edit) {
        QImage emblem(8, 6, QImage::Format_RGB32);
        emblem.fill(Qt::red);
        edit.picture = model::PictureGraphic::fromImage(emblem);
        return true;
    };
    insertPicture();
    // The newest object is the last one on the page.
    const auto lastPicture = [&] {
        return dynamic_cast<const model::TqxPictureView *>(page.object(page.objectCount() - 1));
    };
    ASSERT_NE(lastPicture(), nullptr);
    EXPECT_EQ(lastPicture()->Picture.image().size(), QSize(8, 6));
    EXPECT_TRUE(window->IsModified());
    // One undo returns the template to its state before the picture; N48 redoes it with its image.
    trigger(*window, "N46");
    EXPECT_EQ(report.templateSnapshot(), designed) << "one undo takes the new picture away";
    trigger(*window, "N48");
    ASSERT_NE(lastPicture(), nullptr);
    EXPECT_EQ(lastPicture()->Picture.image().size(), QSize(8, 6)) << "redone with its picture";
}

TEST_F(DesignerWindowTest, AScanOfTheFormLiesUnderThePageAndADamagedOneIsRefused)
{
    // The QFile closes when the lambda returns, so the bytes are on disk before the designer reads
    // them; the returned name is the path written.
    const auto writeFile = [this](const char *name, const QByteArray &bytes) {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    QImage scan(40, 30, QImage::Format_RGB32);
    scan.fill(Qt::red);
    // The scan as PNG bytes in memory, used for the file and for the byte comparisons.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "PNG");

    auto window = openDesigner();
    window->show();
    // With no scan set, FormImageClear is disabled.
    EXPECT_FALSE(window->action("FormImageClear")->isEnabled()) << "no scan to clear yet";
    // The canvas pixel at 3,3 without a scan, compared again after the scan is cleared.
    const QColor withoutScan = window->canvas().grab().toImage().pixelColor(3, 3);
    dialogs.fileNames = {writeFile("空白表格.png", png)};
    // FormImageSet loads the scan onto page 0 and marks the report modified.
    trigger(*window, "FormImageSet");
    model::TqxPage &page = *report.Pages().page(0);
    ASSERT_TRUE(page.formImage);
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(window->action("FormImageClear")->isEnabled());
    // Faded, and showing through the band that covers the whole certificate page.
    const QImage canvas = window->canvas().grab().toImage();
    const QColor shown = canvas.pixelColor(3, 3);
    // Red well above green shows the red scan under the page, and green above 100 shows it faded
    // toward light.
    EXPECT_GT(shown.red(), shown.green() + 40);
    EXPECT_GT(shown.green(), 100) << "faded, so the fields stay readable over it";

    // The first 50 bytes of the PNG make a damaged file; setting it is refused with a message
    // naming the file.
    dialogs.fileNames = {writeFile("损坏.png", png.left(50))};
    trigger(*window, "FormImageSet");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("损坏.png")));
    ASSERT_TRUE(page.formImage) << "the page keeps the scan it had";
    // The page keeps the earlier scan, byte for byte.
    EXPECT_EQ(page.formImage->bytes(), png);

    dialogs.fileNames = {path("证书.qxf")};
    // Saved and reread in a separate report: the scan's bytes come back unchanged.
    trigger(*window, "N17");
    engine::TqxComponent otherForm{QStringLiteral("Form2")};
    engine::TqxReport reread{QStringLiteral("qxReport2"), &otherForm, registry, &paper};
    ASSERT_TRUE(reread.LoadTemplate(path("证书.qxf"))) << reread.lastMessage().toStdString();
    ASSERT_TRUE(reread.Pages().page(0)->formImage);
    EXPECT_EQ(reread.Pages().page(0)->formImage->bytes(), png);

    // Clearing the scan brings the canvas pixel back to its colour without a scan.
    trigger(*window, "FormImageClear");
    EXPECT_FALSE(page.formImage);
    EXPECT_EQ(window->canvas().grab().toImage().pixelColor(3, 3), withoutScan);
}

} // namespace
} // namespace tovren::test
