/*
 * Drives the print preview window as a user would, through page navigation, keys, zoom, scrolling
 * and mouse drags, search and highlight, saving, loading, printing, page setup, page commands,
 * export filters and saved window placement. Each test builds the report from the PreviewTest
 * fixture and opens a TqxPreviewForm over the report, printer and dialogs objects. The tests
 * script the dialogs object by queuing file names, file types and answers before a command runs.
 * Afterwards they read back the messages it recorded. Most tests assert on pageRects(), which are
 * in scrolled-content coordinates, and on the page label text "第 n 页，共 m 页".
 */
#include "report/preview/TqxPreviewForm.h"

#include "report/dialogs/ReportMessageBoxes.h"
#include "report/engine/TqxExportFilter.h"
#include "report/output/PdfPrintDevice.h"
#include "report/platform/SettingsStore.h"
#include "report/preview/PreviewPageView.h"
#include "report/preview/PreviewTextRuns.h"
#include "tests/report/preview/PreviewFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tovren;
using preview::ZoomMode;

namespace {

// Gives these tests their own suite name on top of the shared preview fixture.
class PreviewFormTest : public test::PreviewTest
{
};

TEST_F(PreviewFormTest, NavigatesThePagesAndKeepsTheLabelInStep)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();
    EXPECT_EQ(form.pageCount(), 3);
    EXPECT_EQ(form.pageLabelText(), "第 1 页，共 3 页");
    form.nextPage();
    EXPECT_EQ(form.pageLabelText(), "第 2 页，共 3 页");
    form.lastPage();
    form.nextPage();
    // Navigation clamps at both ends: next on the last page stays on 3, and prior on the first
    // page stays on 1.
    EXPECT_EQ(form.currentPage(), 3) << "no page beyond the last";
    form.priorPage();
    EXPECT_EQ(form.currentPage(), 2);
    form.firstPage();
    form.priorPage();
    EXPECT_EQ(form.currentPage(), 1);
    EXPECT_EQ(form.windowTitle(), "预览");
}

TEST_F(PreviewFormTest, ATypedPageBeyondTheLastShowsTheLastPageInTheBox)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();
    auto *box = form.findChild<QLineEdit *>(QStringLiteral("PageEdit"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->setText(QStringLiteral("999"));
    // Return commits the typed number. 999 is clamped to the page count, 3, and the box is
    // rewritten to match.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(form.currentPage(), 3);
    EXPECT_EQ(box->text(), QStringLiteral("3"));
    EXPECT_EQ(form.pageLabelText(), "第 3 页，共 3 页");
}

TEST_F(PreviewFormTest, ControlKeysPageSaveAndEscapeCloses)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();
    // The page keys need Ctrl; the plain End further down is checked to do nothing.
    QTest::keyClick(&form, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(form.currentPage(), 3);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form.currentPage(), 2);
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form.currentPage(), 3);
    QTest::keyClick(&form, Qt::Key_End);
    EXPECT_EQ(form.currentPage(), 3) << "End without Ctrl does nothing";

    // The queued name is what the save dialog hands back when Ctrl+S runs the save.
    dialogs.fileNames << dir.filePath(QStringLiteral("keys.qxp"));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("keys.qxp"))));

    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Escape closes the preview with an Accepted result, not a rejected one.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PreviewFormTest, ZoomChoicesChangeTheScaleAndDrawThePages)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.resize(600, 500);
    form.show();
    form.setZoomFactor(1.0);
    const int widthAt100 = form.pageRects().at(0).width();
    form.setZoomFactor(0.5);
    // Halving the factor halves the drawn width, within one pixel for rounding. For example, 595
    // at 100% gives 297 or 298 at 50%.
    EXPECT_NEAR(form.pageRects().at(0).width(), widthAt100 / 2, 1);
    form.setZoomMode(ZoomMode::WholePage);
    EXPECT_EQ(form.zoomMode(), ZoomMode::WholePage);
    // Whole-page mode fits a page's height into the 500 pixel tall window.
    EXPECT_LT(form.pageRects().at(0).height(), 500);
    form.setZoomMode(ZoomMode::PageWidth);
    EXPECT_LT(form.pageRects().at(0).width(), 600);
    // A zero factor is rejected, so the mode set before it stays.
    form.setZoomFactor(0);
    EXPECT_EQ(form.zoomMode(), ZoomMode::PageWidth) << "a zero factor is ignored";

    QWidget *view = form.pageView().viewport();
    QImage shot(view->size(), QImage::Format_RGB32);
    view->render(&shot);
    // Page rectangles are in content coordinates, so the scroll position is subtracted to find the
    // page in the rendered viewport image.
    const QRect first = form.pageRects().at(0).translated(-form.pageView().scrollPosition());
    EXPECT_EQ(shot.pixelColor(first.center()), QColor(Qt::white))
        << "page interior is drawn on white";
    // Pixel (2, 2) lies outside every page, in the grey background.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0x80, 0x80, 0x80));
}

TEST_F(PreviewFormTest, SavesPreparedPagesAndPdfThroughTheDialogProvider)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    // These indexes are the positions of the file types in the save dialog's filter list: prepared
    // pages first, then PDF.
    constexpr int kPreparedType = 0;
    constexpr int kPdfType = 1;
    // Reads the first four bytes, or an empty array when the file is missing, so a missing file
    // fails the comparison instead of the test.
    const auto startOf = [this](const char *name) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    };
    // The chosen type decides the format and adds its extension to a name without it.
    dialogs.fileNames << dir.filePath(QStringLiteral("证书"))
                      << dir.filePath(QStringLiteral("b.PDF"))
                      << dir.filePath(QStringLiteral("a.txt"));
    // Each savePages call takes the next name and type in order. "证书" with PDF becomes "证书.pdf".
    // "b.PDF" already ends in the extension, ignoring case, and is kept. "a.txt" with the prepared
    // type becomes "a.txt.qxp".
    dialogs.fileTypes << kPdfType << kPdfType << kPreparedType;
    ASSERT_TRUE(form.savePages());
    EXPECT_EQ(startOf("证书.pdf"), "%PDF");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("证书"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("证书.qxp"))));
    ASSERT_TRUE(form.savePages());
    EXPECT_EQ(startOf("b.PDF"), "%PDF") << "a name ending in the type's extension is kept";
    ASSERT_TRUE(form.savePages());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a.txt.qxp"))));
    EXPECT_NE(startOf("a.txt.qxp"), "%PDF");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The dialog asked about the typed name only, so an existing file with the added
    // extension is replaced only after a question.
    QFile::resize(dir.filePath(QStringLiteral("a.txt.qxp")), 0);
    dialogs.fileNames << dir.filePath(QStringLiteral("a.txt"));
    dialogs.fileTypes << kPreparedType;
    // The No answer goes to the overwrite question about "a.txt.qxp", so savePages returns false
    // and the file stays at zero bytes.
    dialogs.answers << platform::mrNo;
    EXPECT_FALSE(form.savePages());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("a.txt.qxp")));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("a.txt.qxp"))).size(), 0) << "kept";
    dialogs.messages.clear();

    // No file name is queued now, and the dialog's cancel makes savePages return false without any
    // message.
    EXPECT_FALSE(form.savePages()) << "a cancelled dialog saves nothing";
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A file in a missing directory cannot be written. That gives one non-empty error message and
    // leaves all three prepared pages in place.
    dialogs.fileNames << QStringLiteral("/nonexistent-dir/c.qxp");
    EXPECT_FALSE(form.savePages());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
    EXPECT_EQ(report.EMFPages().Count(), 3) << "a failed save loses no page";
}

TEST_F(PreviewFormTest, PrintButtonRunsTheDialogAndPrintsToTheDevice)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    const QString path = dir.filePath(QStringLiteral("print.pdf"));
    // The factory replaces the real printer with a PDF file at the given path, so printing can be
    // checked on disk.
    form.setPrintDeviceFactory([&] { return std::make_unique<output::PdfPrintDevice>(path, 72); });
    // The zero-delay timer fires once the modal print dialog's event loop runs, and accepts it.
    // Without it printPages would wait for a user.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    EXPECT_TRUE(form.printPages());
    EXPECT_TRUE(QFile::exists(path));
    // After printing, each page's unpacked data is released.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(report.EMFPages().Page(i).unpacked, nullptr);
}

TEST_F(PreviewFormTest, DecliningTheDeviceEndsThePrintQuietlyAndKeepsThePages)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    int asked = 0;
    // A factory that returns null declines the device. It is asked exactly once, printing ends
    // with false, and no message is shown.
    form.setPrintDeviceFactory([&]() -> std::unique_ptr<output::PrintDevice> {
        ++asked;
        return nullptr;
    });
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    EXPECT_FALSE(form.printPages());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a declined file name is no error";
    EXPECT_EQ(form.pageCount(), 3);
}

TEST_F(PreviewFormTest, AnEmptyReportShowsNoLabelAndCommandsDoNothing)
{
    // BuildPages is not called here, so the form opens on zero pages.
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();
    EXPECT_EQ(form.pageCount(), 0);
    EXPECT_TRUE(form.pageLabelText().isEmpty());
    form.nextPage();
    form.setZoomMode(ZoomMode::PageWidth);
    EXPECT_FALSE(form.savePages());
    EXPECT_FALSE(form.printPages());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

/// Counts the pages and objects it is handed instead of writing a file.
class CountingExportFilter : public engine::TqxExportFilter
{
public:
    // Holds a reference to the caller's counter, so the counter must outlive the filter.
    explicit CountingExportFilter(int &objects)
        : m_objects(objects)
    {}
    // Counts each exported object and writes nothing.
    void exportObject(model::TqxView &) override { ++m_objects; }

private:
    int &m_objects;
};

// Records the index of each page it is asked to edit and reports success every time.
class RecordingEditor : public preview::PreviewPageEditor
{
public:
    QList<int> edited;
    bool editPreparedPage(engine::TqxReport &, int pageIndex) override
    {
        edited << pageIndex;
        return true;
    }
};

// Counts pixels whose grey level is below 128 inside the area, clipped to the image. The loops
// include bottom() and right() because QRect's edges are inclusive.
int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

TEST_F(PreviewFormTest, ScrollingKeysAndTheLabelFollowTheTopPage)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.resize(600, 500);
    form.show();
    form.setZoomMode(ZoomMode::WholePage);
    QScrollBar *vertical = form.pageView().verticalScrollBar();
    // Even at whole-page zoom the three pages, stacked one per row, are taller than the 500 pixel
    // window, so there is something to scroll.
    ASSERT_GT(vertical->maximum(), 0);
    const QList<QRect> rects = form.pageRects();
    EXPECT_EQ(rects[1].left(), rects[0].left()) << "one page per row, centred alike";

    // Scrolling to 10 pixels above page 2's top already labels page 2 as the current page.
    vertical->setValue(rects[1].top() - 10);
    EXPECT_EQ(form.pageLabelText(), "第 2 页，共 3 页");
    // From top - 10, one Down step lands on top, so Down and Up scroll by 10. PageDown from top -
    // 10 then gives top + 190, a 200 pixel step.
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(vertical->value(), rects[1].top());
    QTest::keyClick(&form, Qt::Key_Up);
    QTest::keyClick(&form, Qt::Key_PageDown);
    EXPECT_EQ(vertical->value(), rects[1].top() + 190);
    QTest::keyClick(&form, Qt::Key_Home);
    EXPECT_EQ(vertical->value(), rects[1].top() + 190) << "Home without Ctrl does nothing";
    QTest::keyClick(&form, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(form.pageLabelText(), "第 1 页，共 3 页");

    form.lastPage();
    // Going to a page scrolls to 10 pixels above its top, capped at the scroll bar's maximum.
    EXPECT_EQ(vertical->value(), std::min(vertical->maximum(), rects[2].top() - 10));
    EXPECT_EQ(form.pageLabelText(), "第 3 页，共 3 页");
}

TEST_F(PreviewFormTest, DraggingTheGreyPansWithoutChangingThePage)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.resize(600, 500);
    form.show();
    form.setZoomFactor(1.0);
    form.nextPage();
    QWidget *viewport = form.pageView().viewport();
    const QPoint start = form.pageView().scrollPosition();
    // Point (2, 100) hits no page; pageAt confirms it with -1 before the drag starts.
    const QPoint grey(2, 100);
    ASSERT_EQ(form.pageView().pageAt(grey), -1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, grey);
    // The move event is built by hand so that it carries the held left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(grey + QPoint(-20, -30)),
                     QPointF(viewport->mapToGlobal(grey + QPoint(-20, -30))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grey + QPoint(-20, -30));
    // Moving the mouse by (-20, -30) scrolls the content by (+20, +30), and the current page stays
    // 2.
    EXPECT_EQ(form.pageView().scrollPosition(), start + QPoint(20, 30));
    EXPECT_EQ(form.currentPage(), 2);

    // A click on a page makes it current; an object that takes the click stops the drag.
    form.pageView().setScrollPosition(QPoint(0, 0));
    // A plain click on page 1's centre makes it the current page.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, form.pageRects()[0].center());
    EXPECT_EQ(form.currentPage(), 1);
    int clicks = 0;
    report.OnObjectClick = [&](model::TqxView &) { ++clicks; };
    // This point, 15 and 25 pixels in from page 1's corner, is expected to land on a text object,
    // and the click reaches OnObjectClick once.
    const QPoint onText = form.pageRects()[0].topLeft() + QPoint(15, 25);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onText);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PreviewFormTest, FoundTextIsHighlightedWhereItIsDrawnAndF3GoesOn)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.resize(1000, 400);
    form.show();
    form.setZoomMode(ZoomMode::PageWidth);
    form.setZoomFactor(1.0);
    const QRect page = form.pageRects()[0];
    // A left edge beyond 50 pixels shows the page is centred, so the page offset in expected() is
    // tested and not just zero.
    ASSERT_GT(page.left(), 50) << "a centred page, so its left edge counts";

    // The later calls show the request's fields: the second turns on case matching, and the third
    // starts the search at the current page.
    ASSERT_TRUE(form.find({QStringLiteral("ABC"), false, false}));
    const QList<preview::PreviewTextRun> runs =
        preview::PreviewTextRuns::collect(report.EMFPages(), 0);
    // Maps a text run's page bounds to content pixels. Each edge and size is scaled and rounded
    // separately, then offset by the page rectangle. For example, at scale 1.5 a left of 10
    // becomes page left + 15.
    const auto expected = [&](const QRect &pageRect, const QRect &bounds) {
        const double s = form.scale();
        return QRect(pageRect.left() + int(std::lround(bounds.left() * s)),
                     pageRect.top() + int(std::lround(bounds.top() * s)),
                     int(std::lround(bounds.width() * s)), int(std::lround(bounds.height() * s)));
    };
    EXPECT_EQ(form.pageView().highlight(), expected(page, runs[0].bounds));
    const QRect visible(form.pageView().scrollPosition(), form.pageView().viewport()->size());
    EXPECT_TRUE(visible.contains(form.pageView().highlight()));

    // The highlight covers the drawn text: dark glyphs there without it, inverted with it.
    QWidget *viewport = form.pageView().viewport();
    QImage lit(viewport->size(), QImage::Format_RGB32);
    viewport->render(&lit);
    const QRect onView = form.pageView().highlight().translated(-visible.topLeft());
    const QRect lastHighlight = form.pageView().highlight();
    form.pageView().clearHighlight();
    QImage plain(viewport->size(), QImage::Format_RGB32);
    viewport->render(&plain);
    const int glyphs = darkPixels(plain, onView);
    EXPECT_GT(glyphs, 10);
    // With the highlight, nearly the whole rectangle turns dark: at least its area minus the glyph
    // pixels, with one pixel of slack. So the highlight inverts the text it covers.
    EXPECT_GT(darkPixels(lit, onView), onView.width() * onView.height() - glyphs - 1);
    form.pageView().setHighlight(lastHighlight);

    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_EQ(form.currentPage(), 1);
    // F3 stays on page 1 and moves the highlight to runs[2]. It scrolls horizontally if that run
    // lies off to the right.
    EXPECT_EQ(form.pageView().highlight(), expected(form.pageRects()[0], runs[2].bounds));
    EXPECT_TRUE(QRect(form.pageView().scrollPosition(), viewport->size())
                    .contains(form.pageView().highlight()))
        << "text far right is scrolled into view";
    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_EQ(form.pageLabelText(), "第 2 页，共 3 页");

    // Paging elsewhere makes the next F3 start at the top of that page.
    form.lastPage();
    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_EQ(form.currentPage(), 3);
    EXPECT_EQ(form.pageView().highlight(), expected(form.pageRects()[2], runs[0].bounds));
    QTest::keyClick(&form, Qt::Key_F3);
    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_EQ(form.currentPage(), 3) << "nothing after the last match";

    ASSERT_FALSE(dialogs.messages.isEmpty());
    // Running past the last match adds this message and keeps page 3 current.
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("后面没有找到更多的 “ABC”。"));
    dialogs.messages.clear();
    ASSERT_TRUE(form.find({QStringLiteral("ABC"), false, true}));
    EXPECT_FALSE(form.pageView().highlight().isNull());
    EXPECT_FALSE(form.find({QStringLiteral("ABC 1"), true, false})) << "case-sensitive";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("没有找到 “ABC 1”。"));
    // A failed search also clears the highlight left by the previous match.
    EXPECT_TRUE(form.pageView().highlight().isNull()) << "the last match's highlight goes";
    // The search starts on page 3, the current page, so the match on page 2 is not reached.
    EXPECT_FALSE(form.find({QStringLiteral("abc 2"), false, true}))
        << "from the current page (3) there is no page 2";
    form.firstPage();
    // The injected search dialog answers with a fixed request, and Ctrl+F runs it from page 1 to
    // the match on page 2.
    form.setSearchDialog([] {
        return std::optional<preview::PreviewSearchRequest>({QStringLiteral("abc 2"), false, true});
    });
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(form.currentPage(), 2);
}

TEST_F(PreviewFormTest, AFailedLoadKeepsThePagesAndSaysWhy)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();
    form.lastPage();
    const QString damaged = dir.filePath(QStringLiteral("damaged.qxp"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Eight bytes that do not form a valid pages file. Loading must fail while keeping the pages
    // and the current page.
    file.write(QByteArray("\x19\x00\x05junk", 8));
    file.close();
    dialogs.fileNames << damaged;
    EXPECT_FALSE(form.loadPages());
    EXPECT_EQ(form.pageCount(), 3);
    EXPECT_EQ(form.pageLabelText(), "第 3 页，共 3 页");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("damaged.qxp")));

    const QString good = dir.filePath(QStringLiteral("good.qxp"));
    // A file written by the report itself loads, resets the view to page 1 and lays out all three
    // pages again.
    ASSERT_TRUE(report.SavePagesFile(good));
    dialogs.fileNames << good;
    EXPECT_TRUE(form.loadPages());
    EXPECT_EQ(form.pageLabelText(), "第 1 页，共 3 页");
    EXPECT_EQ(form.pageRects().size(), 3);
}

TEST_F(PreviewFormTest, AReportThatShowsItsOwnErrorsIsNotEchoedAndACancelSaysNothing)
{
    // With the report showing its own message boxes, a failed save or load gives exactly one box
    // each, not a second one from the form.
    dialogs::ReportMessageBoxes boxes(dialogs);
    report.setMessages(&boxes);
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();

    dialogs.fileNames << QStringLiteral("/nonexistent-dir/c.qxp");
    EXPECT_FALSE(form.savePages());
    dialogs.fileNames << dir.filePath(QStringLiteral("missing.qxp"));
    EXPECT_FALSE(form.loadPages());
    ASSERT_EQ(dialogs.messages.size(), 2) << "one box for each failure";
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("c.qxp")));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("missing.qxp")));
    dialogs.messages.clear();

    // A rebuild stopped by the operator keeps what it built and is no error.
    const auto keep = [](const preview::PageSetupChoice &initial) {
        // Returns the dialog's initial choice unchanged, so pageSetup rebuilds on the current
        // paper.
        return std::optional<preview::PageSetupChoice>(initial);
    };
    form.setPageSetupDialog(keep);
    // Requesting a stop while page 2 is built ends the rebuild early. pageSetup returns false, but
    // the pages built so far stay and no message appears.
    report.OnProgress = [this](int pageNumber) {
        if (pageNumber == 2)
            report.StopRequested = true;
    };
    EXPECT_FALSE(form.pageSetup());
    ASSERT_GT(form.pageCount(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty())
        << "first box: " << dialogs.messages.value(0).text.toStdString();
    report.OnProgress = nullptr;

    // A rebuild that fails is told once, by the report.
    addText(*report.Pages().page(0), 10, 200, QStringLiteral("[NoSuchName]"));
    // The added unknown name in brackets makes the rebuild fail, and the report shows a single
    // calculation-error box.
    EXPECT_FALSE(form.pageSetup());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QString::fromUtf8("计算时发生错误")));
}

TEST_F(PreviewFormTest, PageSetupRebuildsOnTheChosenPaperKeepingACustomSize)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    form.show();
    form.setZoomFactor(1.0);
    const QSize before = form.pageRects()[0].size();
    form.setPageSetupDialog([](const preview::PageSetupChoice &initial) {
        preview::PageSetupChoice choice = initial;
        // A choice with zero sheet width and height still rebuilds to three pages, with the page
        // size unchanged at 100% zoom.
        choice.sheet.width = choice.sheet.height = 0;
        return std::optional<preview::PageSetupChoice>(choice);
    });
    form.nextPage();
    ASSERT_TRUE(form.pageSetup());
    EXPECT_EQ(form.pageCount(), 3);
    // A rebuild returns to page 1 even though page 2 was current.
    EXPECT_EQ(form.currentPage(), 1);
    EXPECT_EQ(form.pageRects()[0].size(), before);

    // A dialog that returns nothing counts as cancelled and leaves the pages alone.
    form.setPageSetupDialog([](const preview::PageSetupChoice &) { return std::nullopt; });
    EXPECT_FALSE(form.pageSetup());
    EXPECT_EQ(form.pageCount(), 3);
}

TEST_F(PreviewFormTest, ButtonsAndPageCommandsFollowTheReport)
{
    // Only the zoom, print and page-setup buttons are requested, so save, load, find and exit stay
    // hidden.
    report.PreviewButtons = engine::pbZoom | engine::pbPrint | engine::pbPageSetup;
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    const auto button = [&](const char *name) {
        return form.findChild<QToolButton *>(QString::fromLatin1(name));
    };
    EXPECT_TRUE(button("SaveBtn")->isHidden());
    EXPECT_TRUE(button("LoadBtn")->isHidden());
    EXPECT_TRUE(button("FindBtn")->isHidden());
    EXPECT_TRUE(button("ExitBtn")->isHidden());
    EXPECT_FALSE(button("PageSetupBtn")->isHidden());
    EXPECT_FALSE(button("ZoomBtn")->isHidden());

    // Page commands need a registered editor and the report's ModifyPrepared flag; without either,
    // insertPage does nothing.
    EXPECT_FALSE(form.pageCommandsAvailable()) << "no designer registered";
    EXPECT_FALSE(form.insertPage());
    RecordingEditor editor;
    form.setPageEditor(&editor);
    EXPECT_TRUE(form.pageCommandsAvailable());
    form.nextPage();
    // Inserting on page 2 keeps page 2 current and grows the count from 3 to 4.
    ASSERT_TRUE(form.insertPage());
    EXPECT_EQ(form.pageLabelText(), "第 2 页，共 4 页");
    EXPECT_EQ(form.pageRects().size(), 4);
    // The Yes answer goes to the delete confirmation.
    dialogs.answers << platform::mrYes;
    ASSERT_TRUE(form.deletePage());
    EXPECT_EQ(form.pageLabelText(), "第 1 页，共 3 页") << "back to the first page after deleting";
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E passes the current page's zero-based index to the editor.
    EXPECT_EQ(editor.edited, QList<int>{0});

    // Clearing ModifyPrepared disables the commands even with an editor set, and Ctrl+E then edits
    // nothing.
    report.ModifyPrepared = false;
    EXPECT_FALSE(form.pageCommandsAvailable());
    EXPECT_FALSE(form.insertPage());
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor.edited.size(), 1);
}

TEST_F(PreviewFormTest, RegisteredExportTypesAreOfferedAndUsed)
{
    ASSERT_TRUE(report.BuildPages());
    preview::TqxPreviewForm form(report, printer, dialogs);
    int objects = 0;
    // Each registration adds a name, an extension and a factory for a new filter.
    form.exportFilters().registerFilter(QStringLiteral("逗号分隔"), QStringLiteral("csv"), [&] {
        return std::make_unique<CountingExportFilter>(objects);
    });
    const QString filter = form.exportFilters().dialogFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("预备报表文件 (*.qxp)")));
    EXPECT_TRUE(filter.contains(QStringLiteral("(*.pdf)")));
    EXPECT_TRUE(filter.contains(QStringLiteral("逗号分隔 (*.csv)")));
    // No type is queued for this save, yet the objects reach the CSV filter, so the upper-case
    // ".CSV" name selects it.
    dialogs.fileNames << dir.filePath(QStringLiteral("out.CSV"));
    ASSERT_TRUE(form.savePages());
    EXPECT_GE(objects, 9) << "every object of the three pages";
}

TEST_F(PreviewFormTest, TheZoomCarriesOverToTheNextPreview)
{
    ASSERT_TRUE(report.BuildPages());
    {
        preview::TqxPreviewForm first(report, printer, dialogs);
        // The form closes at the end of this block, and its zoom factor and fixed mode carry over
        // to the next form.
        first.setZoomFactor(0.5);
    }
    preview::TqxPreviewForm second(report, printer, dialogs);
    EXPECT_DOUBLE_EQ(second.scale(), 0.5);
    EXPECT_EQ(second.zoomMode(), ZoomMode::Fixed);

    // A report-level initial zoom of pzOnePage opens the next form in whole-page mode.
    report.InitialZoom = engine::pzOnePage;
    preview::TqxPreviewForm third(report, printer, dialogs);
    EXPECT_EQ(third.zoomMode(), ZoomMode::WholePage);
}

TEST_F(PreviewFormTest, TheWindowPlacementIsKeptBetweenSessions)
{
    ASSERT_TRUE(report.BuildPages());
    // The store writes an ini file in the test directory, so each run starts without saved
    // placement.
    platform::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")),
                                  QStringLiteral("Tovren"));
    {
        preview::TqxPreviewForm fresh(report, printer, dialogs);
        fresh.setSettingsStore(&store);
        fresh.show();
        EXPECT_TRUE(fresh.windowState().testFlag(Qt::WindowMaximized)) << "opens maximised";
        fresh.showNormal();
        fresh.setGeometry(30, 40, 640, 480);
        // Escape closes the form, and closing writes the normal geometry and the maximised flag to
        // the store.
        QTest::keyClick(&fresh, Qt::Key_Escape);
    }
    // Placement is read back from this section, whose name contains a backslash.
    const QString section = QStringLiteral("Form\\TqxPreviewForm");
    EXPECT_FALSE(store.readBool(section, QStringLiteral("Maximized"), true));
    EXPECT_EQ(store.readInteger(section, QStringLiteral("Width"), 0), 640);
    EXPECT_EQ(store.readInteger(section, QStringLiteral("Height"), 0), 480);

    preview::TqxPreviewForm again(report, printer, dialogs);
    again.setSettingsStore(&store);
    again.show();
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(again.size(), QSize(640, 480));
}

} // namespace
