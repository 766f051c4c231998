/*
 * Test scaffolding for the designer canvas. CanvasTest builds the certificate template into a page
 * list whose paper comes from CanvasPaper, shows it in a scroll box, and drives the canvas with
 * synthetic mouse and key events. The scroll box talks to FakeDesignerHost. Its public fields
 * script the answers the canvas asks for (tool, options, band choice, dialogs) and count what the
 * canvas reports back (undo steps, modifications, selection and page-list changes, editors
 * opened). A test sets host fields or calls chooseTool and setGrid, sends input, then reads the
 * counters and the page's objects.
 */
#pragma once

#include "app/certificate/CertificateTemplate.h"
#include "report/designer/DesignerHost.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/model/ReportInfo.h"
#include "report/model/TemplatePageList.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxPages.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace tovren::test {

/// Paper exactly as asked, with no unprintable margin.
class CanvasPaper : public model::PaperSelector
{
public:
    // Echoes the request back as the selection and sizes paper and printable area from the same
    // number, so there is no margin between them. Example: a width of 2540 tenths gives 2540 / 254
    // = 10, times the factor gives 916.26, rounded to 916 px.
    std::optional<Selection> selectSheet(const model::SheetRequest &request) override
    {
        Selection selection{request, {}};
        const auto px = [](model::TenthsMm tenths) {
            return static_cast<int>(std::lround(tenths / 254.0 * 91.6256157635468));
        };
        selection.metrics.PaperWidthPx = selection.metrics.PrintWidthPx = px(request.width);
        selection.metrics.PaperHeightPx = selection.metrics.PrintHeightPx = px(request.height);
        return selection;
    }
    int defaultPaperCode() const override { return 9; }
    QStringList paperNames() const override { return {}; }
    QList<int> paperCodes() const override { return {}; }
};

/// The designer window as far as the canvas sees it, recording what the canvas told it.
class FakeDesignerHost : public designer::DesignerHost
{
public:
    // Answers the canvas reads on demand, so a test can change them between steps; pressSelectTool
    // resets tool to a default-constructed ObjectTool.
    designer::ObjectTool tool;
    bool sticky = false;
    designer::CanvasOptions options;
    designer::LastUsedFormat format;
    ScriptedDialogs dialogBoxes;
    std::optional<int> bandChoice;

    // What the canvas reported. Nothing here is reset by the fixture, so a test compares against
    // counts taken before the step under test.
    std::vector<designer::UndoStepKind> undoSteps;
    int selectionChanges = 0;
    int modifications = 0;
    int pageListChanges = 0;
    int pageEditorsOpened = 0;
    // One entry per editor request, holding the view and whether the text editor was asked for;
    // editInsertedObject adds entries with false.
    std::vector<std::pair<model::TqxView *, bool>> editorsOpened;
    std::optional<bool> askedBandForSubReportTarget;

    designer::ObjectTool currentTool() const override { return tool; }
    bool stickyTool() const override { return sticky; }
    designer::CanvasOptions canvasOptions() const override { return options; }
    designer::LastUsedFormat lastUsedFormat() const override { return format; }
    platform::DialogProvider &dialogs() override { return dialogBoxes; }
    std::optional<int> chooseBandType(bool subReportTarget) override
    {
        askedBandForSubReportTarget = subReportTarget;
        return bandChoice;
    }
    void pressSelectTool() override { tool = designer::ObjectTool{}; }
    void recordUndoStep(designer::UndoStepKind kind) override { undoSteps.push_back(kind); }
    void markModified() override { ++modifications; }
    void selectionChanged() override { ++selectionChanges; }
    void selectionGeometryChanged() override {}
    void showTrackingRect(const std::optional<designer::TrackingRect> &) override {}
    void openObjectEditor(model::TqxView &view, bool textEditor) override
    {
        editorsOpened.emplace_back(&view, textEditor);
    }
    /// What the editor of an inserted picture answers.
    bool insertedObjectKept = true;
    // Logged like openObjectEditor; the return value lets a test decide whether the inserted
    // object stays.
    bool editInsertedObject(model::TqxView &view) override
    {
        editorsOpened.emplace_back(&view, false);
        return insertedObjectKept;
    }
    void openPageEditor() override { ++pageEditorsOpened; }
    void openContextMenu(const QPoint &) override {}
    void pageListChanged() override { ++pageListChanges; }
};

/// The certificate template shown on a canvas in its scroll box, and a mouse to drive it.
class CanvasTest : public ::testing::Test
{
protected:
    // Turns editAfterInsert off before anything is shown, then builds the template and attaches
    // page 0 only after the box is sized 1000 by 700 and visible.
    CanvasTest()
    {
        host.options.editAfterInsert = false;
        app::buildCertificateTemplate(pages, settings, info);
        box.resize(1000, 700);
        box.show();
        canvas().setPage(&pages, 0);
    }
    // Detaches the canvas from the page list, with index -1, before any member is destroyed.
    ~CanvasTest() override { canvas().setPage(nullptr, -1); }

    designer::TqxDesignerPage &canvas() { return box.canvas(); }
    model::TqxPage &page() { return *pages.page(0); }
    model::TqxView &object(const char *name) { return *page().FindObjectByName(name); }
    // Dereferenced without a null check, so the built template must contain an object of this
    // name.
    model::TqxView &band() { return object("主项数据1"); }

    // Replaces the whole grid setting; the middle field is always true here.
    void setGrid(int step, bool align = true) { host.options.grid = {step, true, align}; }
    // Sets tool and stickiness on the host, then notifies the canvas through toolChanged.
    void chooseTool(int tag, bool sticky = false)
    {
        host.tool = designer::ObjectTool{tag};
        host.sticky = sticky;
        canvas().toolChanged();
    }

    // Built by hand so the held buttons can be set, which QTest's mouseMove does not allow.
    void sendMove(QPoint point, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(QEvent::MouseMove, point, canvas().mapToGlobal(point), Qt::NoButton, held,
                          modifiers);
        QApplication::sendEvent(&canvas(), &event);
    }
    void hover(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        sendMove(point, Qt::NoButton, modifiers);
    }
    // Hovers first so the canvas sees the cursor at the point before the press, as a real mouse
    // would.
    void press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        hover(point, modifiers);
        QTest::mousePress(&canvas(), Qt::LeftButton, modifiers, point);
    }
    void dragTo(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        sendMove(point, Qt::LeftButton, modifiers);
    }
    void release(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseRelease(&canvas(), Qt::LeftButton, modifiers, point);
    }
    void click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(point, modifiers);
        release(point, modifiers);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(from, modifiers);
        dragTo(to, modifiers);
        release(to, modifiers);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&canvas(), key, modifiers);
    }

    static QRect bounds(const model::TqxView &view)
    {
        return QRect(view.Left, view.Top, view.Width, view.Height);
    }
    QStringList selectedNames()
    {
        QStringList names;
        for (const model::TqxView *view : canvas().selection().objects())
            names.append(view->Name);
        return names;
    }
    /// A new object made by the library's registry, added on top of the page.
    model::TqxView &addObject(int kind, QRect geometry, const QString &name)
    {
        // The page takes ownership, and the returned reference is to the object the page now
        // holds; the geometry comes in as x, y, width, height.
        auto made = model::TqxGlobals::instance().objects.CreateObjectByKind(kind);
        made->Name = name;
        made->SetBounds(geometry.x(), geometry.y(), geometry.width(), geometry.height());
        return page().addObject(std::move(made));
    }

    // Member order matters: host and paper are built before the box and page list that take
    // references to them.
    FakeDesignerHost host;
    CanvasPaper paper;
    model::TqxPages pages{&paper};
    model::TemplateSettings settings;
    model::ReportInfo info;
    designer::PageScrollBox box{host};
};

} // namespace tovren::test
