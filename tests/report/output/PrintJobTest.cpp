/*
 * Drives PrintJob end to end against two kinds of device. PrintToPdf runs the virtual printer into
 * a PDF file and checks which pages are drawn and released, where they land on the sheet, and how
 * copies, cancellation and bad input behave. When the pdfinfo tool is present, it also checks what
 * the file holds. PrintToPrinter uses RecordingDevice, which makes copies itself and cannot change
 * the sheet within a document, to check how the job splits documents and asks for copies and
 * collation. FakePrintablePages records the drawing, and the platform fake plays the spooler.
 */
#include "report/output/PrintJob.h"

#include "FakePlatformPrinter.h"
#include "FakePrintablePages.h"
#include "report/output/PdfPrintDevice.h"
#include "report/output/PrinterPrintDevice.h"
#include "report/output/TqxPrinter.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren::output {
namespace {

using testing::FakePlatformPrinter;
using testing::FakePrintablePages;

// Builds print parameters from a page range text, a copy count, collation and page parity; in
// these tests an empty range text prints every page.
PrintParameters parameters(const QString &range, int copies = 1, bool collate = true,
                           PageParity parity = PageParity::All)
{
    PrintParameters p;
    p.pageRangeText = range;
    p.copies = copies;
    p.collate = collate;
    p.pageParity = parity;
    return p;
}

// What pdfinfo reports for @p fileName, or an empty text when it is not installed.
QString pdfInfo(const QString &fileName, int lastPage = 1)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    // Limits pdfinfo to pages 1 through lastPage, so it prints a size line for each of them as
    // well as the total page count.
    process.start(tool, {"-f", "1", "-l", QString::number(lastPage), fileName});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString &info)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Returns -1 when pdfinfo gave no Pages line, so a missing count cannot pass for a real one.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The virtual printer printing into a PDF file.
class PrintToPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asserting here stops the test before the printer is set up if no temporary directory
        // could be made.
        ASSERT_TRUE(dir.isValid());
        // Binding the printer to the fake here gives every test a freshly initialised printer.
        printer.initialize(&platform);
    }
    QString fileName() const { return dir.filePath(QStringLiteral("out.pdf")); }
    PrintJob::Outcome print(FakePrintablePages &pages, const PrintParameters &p,
                            const PrintJob::Hooks &hooks = {})
    {
        // Each call makes a new 72 dpi PDF device aimed at the same out.pdf, so all calls within
        // one test target that one file.
        PdfPrintDevice device(fileName(), 72);
        PrintJob job(printer, pages, device);
        const PrintJob::Outcome outcome = job.run(p, QStringLiteral("Certificates"), hooks);
        // The error text is kept after the job object is gone, so tests can inspect it.
        error = job.errorString();
        return outcome;
    }

    QTemporaryDir dir;
    FakePlatformPrinter platform; // no printer installed: the virtual printer is active
    TqxPrinter printer;
    QString error;
};

TEST_F(PrintToPdf, PrintsTheSelectedPagesInAscendingOrderIntoOneFile)
{
    FakePrintablePages pages(10);
    // The range 5-12 is clipped to the ten pages, the repeated 3 is dropped and the pages are
    // sorted: 1, 3, then 5 to 10, eight pages in all.
    ASSERT_EQ(print(pages, parameters("5-12,3,1,3")), PrintJob::Outcome::Finished);
    EXPECT_EQ(pages.drawnNumbers(), (QList<int>{1, 3, 5, 6, 7, 8, 9, 10}));
    // Released holds zero-based indexes, one for each drawn page, so each printed page is released
    // once.
    EXPECT_EQ(pages.released, (QList<int>{0, 2, 4, 5, 6, 7, 8, 9}));
    const QString info = pdfInfo(fileName());
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(pdfPageCount(info), 8);
}

TEST_F(PrintToPdf, ThePageIsLaidOnTheWholeSheetWithThePrintableCornerAsOrigin)
{
    FakePrintablePages pages(1);
    ASSERT_EQ(print(pages, parameters("")), PrintJob::Outcome::Finished);
    ASSERT_EQ(pages.drawn.size(), 1);
    // A4 at 72 dpi is 595 x 842 dots with a 5 mm (14 dot) border.
    EXPECT_EQ(pages.drawn.at(0).target, QRect(-14, -14, 595, 842));
    // The page receives the virtual A4 metrics in design pixels (758 wide, 1035 printable high),
    // not in device dots.
    EXPECT_EQ(pages.metrics.at(0).PaperWidthPx, 758);
    EXPECT_EQ(pages.metrics.at(0).PrintHeightPx, 1035);
}

TEST_F(PrintToPdf, StretchedPagesFillThePrintableAreaInsideTheirMargins)
{
    FakePrintablePages pages(1);
    // Stretching scales the page's design pixels so that its margins and content fill the
    // printable area.
    pages.setups[0].stretchToPrintArea = true;
    pages.setups[0].marginsDesignPx = QMargins(72, 36, 72, 36);
    ASSERT_EQ(print(pages, parameters("")), PrintJob::Outcome::Finished);
    // Printable area 567 x 814 dots for 722 x 1035 design pixels.
    const QRect target = pages.drawn.at(0).target;
    // The left margin of 72 design pixels scaled by 567/722 is 56.5, which rounds to 57 dots; the
    // top margin of 36 scaled by 814/1035 is 28.3, which gives 28.
    EXPECT_EQ(target.left(), qRound(72 * 567.0 / 722));
    EXPECT_EQ(target.top(), qRound(36 * 814.0 / 1035));
    // The right and bottom margins scale the same way, so the target ends 57 dots short of 567 and
    // 28 short of 814.
    EXPECT_EQ(target.left() + target.width(), 567 - qRound(72 * 567.0 / 722));
    EXPECT_EQ(target.top() + target.height(), 814 - qRound(36 * 814.0 / 1035));
}

TEST_F(PrintToPdf, APaperChangeStaysInTheSameFile)
{
    FakePrintablePages pages(2);
    // The second page asks for code 11 at 2100 by 1480 tenths of a millimetre, in landscape.
    pages.setups[1].sheet = model::SheetRequest{11, 2100, 1480, -1, true}; // A5 landscape
    ASSERT_EQ(print(pages, parameters("")), PrintJob::Outcome::Finished);
    // The page's metrics follow its own sheet, converted from tenths of a millimetre to design
    // pixels.
    EXPECT_EQ(pages.metrics.at(1).PaperWidthPx, model::designPixelsFromTenthsMm(2100));
    EXPECT_EQ(pages.metrics.at(1).PaperHeightPx, model::designPixelsFromTenthsMm(1480));
    const QString info = pdfInfo(fileName(), 2);
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(pdfPageCount(info), 2);
    // Each page is its sheet's exact size, not rounded to whole points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+595.28 x 841.89 ")))
        << info.toStdString();
    // A5 in landscape is 210 by 148 mm, which is 595.28 by 419.53 points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+595.28 x 419.53 ")))
        << info.toStdString();
}

TEST_F(PrintToPdf, CollatedCopiesAreRepeatedRunsBecauseAFileMakesNoCopies)
{
    FakePrintablePages pages(3);
    // Two collated copies of pages 1 and 2 printed to a file give four PDF pages, drawn 1, 2, 1,
    // 2.
    ASSERT_EQ(print(pages, parameters("1-2", 2, true)), PrintJob::Outcome::Finished);
    EXPECT_EQ(pages.drawnNumbers(), (QList<int>{1, 2, 1, 2}));
    const QString info = pdfInfo(fileName());
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(pdfPageCount(info), 4);
}

TEST_F(PrintToPdf, CancellingAbortsAfterThePageAndLeavesNoFile)
{
    FakePrintablePages pages(10);
    QList<int> progress;
    PrintJob::Hooks hooks;
    hooks.progress = [&](int page) { progress << page; };
    // A stop is requested once three pages have been reported, so the job stops after page 3 and
    // never draws page 4.
    hooks.stopRequested = [&] { return progress.size() == 3; };
    EXPECT_EQ(print(pages, parameters(""), hooks), PrintJob::Outcome::Cancelled);
    EXPECT_EQ(pages.drawnNumbers(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
    // A cancelled PDF is removed instead of being left half written.
    EXPECT_FALSE(QFile::exists(fileName()));
}

TEST_F(PrintToPdf, ABadRangeFailsBeforeAnythingIsWrittenAndKeepsAnOldFile)
{
    // An existing file is placed first, to show that a failing job does not truncate it.
    QFile old(fileName());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier output");
    old.close();
    FakePrintablePages pages(4);
    // The empty item between the commas makes the range unparsable.
    EXPECT_EQ(print(pages, parameters("1,,3")), PrintJob::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(pages.drawn.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content is intact because the range is checked before the device opens the file.
    EXPECT_EQ(old.readAll(), "earlier output");
}

TEST_F(PrintToPdf, APrintThatSelectsNoPageFailsAndWritesNoFile)
{
    FakePrintablePages pages(4);
    // A reversed range selects no page, so the job fails instead of writing an empty file.
    EXPECT_EQ(print(pages, parameters("7-3")), PrintJob::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(fileName()));

    // Even parity applied to page 1 alone leaves nothing to print.
    PrintParameters evenOfOne = parameters("1");
    evenOfOne.pageParity = PageParity::Even;
    EXPECT_EQ(print(pages, evenOfOne), PrintJob::Outcome::Failed);

    // A document with no pages at all fails in the same way.
    FakePrintablePages none(0);
    EXPECT_EQ(print(none, parameters("")), PrintJob::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(fileName()));
}

TEST_F(PrintToPdf, AnUnwritableFileIsAClearFailure)
{
    FakePrintablePages pages(1);
    // The target directory does not exist, so the device cannot create the file.
    PdfPrintDevice device(dir.filePath(QStringLiteral("missing/dir/out.pdf")), 72);
    PrintJob job(printer, pages, device);
    EXPECT_EQ(job.run(parameters(""), QString()), PrintJob::Outcome::Failed);
    // The preview shows the text as it stands: it names the file, in the program's language.
    EXPECT_TRUE(job.errorString().contains(QStringLiteral("missing/dir/out.pdf")))
        << job.errorString().toStdString();
    // \p{Han} matches any CJK ideograph, so this checks that the message is written in Chinese.
    EXPECT_TRUE(job.errorString().contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
        << job.errorString().toStdString();
    // The failure comes before any page is drawn.
    EXPECT_TRUE(pages.drawn.isEmpty());
}

TEST_F(PrintToPdf, APrinterThatCannotStartADocumentSaysSoInChinese)
{
    QPrinter qprinter(QPrinter::HighResolution);
    // A QPrinter aimed at a missing directory makes PrinterPrintDevice fail to begin its document.
    qprinter.setOutputFileName(dir.filePath(QStringLiteral("missing/dir/printer.pdf")));
    PrinterPrintDevice device(qprinter);
    FakePrintablePages pages(1);
    PrintJob job(printer, pages, device);
    EXPECT_EQ(job.run(parameters(""), QString()), PrintJob::Outcome::Failed);
    EXPECT_TRUE(job.errorString().contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
        << job.errorString().toStdString();
    EXPECT_TRUE(pages.drawn.isEmpty());
}

TEST_F(PrintToPdf, APrinterIsAskedForCollatedCopiesExactlyWhenCollating)
{
    for (const bool collate : {true, false}) {
        QPrinter qprinter(QPrinter::HighResolution);
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(fileName());
        // The printer starts with the opposite setting, so a passing check shows the job set
        // collation itself.
        qprinter.setCollateCopies(!collate);
        PrinterPrintDevice device(qprinter);
        FakePrintablePages pages(2);
        PrintJob job(printer, pages, device);
        ASSERT_EQ(job.run(parameters("", 2, collate), QString()), PrintJob::Outcome::Finished);
        EXPECT_EQ(qprinter.collateCopies(), collate);
        // Two copies of two pages draw four pages in both modes.
        EXPECT_EQ(pages.drawn.size(), 4);
    }
}

TEST_F(PrintToPdf, APrinterGetsEachDocumentsSheetAndNameNotItsDefaults)
{
    struct Case
    {
        model::SheetRequest sheet;
        QPageSize::PageSizeId id;
        QSizeF portraitMm;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {{11, 2100, 1480, model::SheetRequest::kDefaultBin, true},
         QPageSize::A5,
         {148, 210},
         QPageLayout::Landscape},
        {{model::SheetRequest::kCustomPaperCode, 1900, 2700, model::SheetRequest::kDefaultBin,
          false},
         QPageSize::Custom,
         {190, 270},
         QPageLayout::Portrait},
    };
    for (const Case &expected : cases) {
        QPrinter qprinter(QPrinter::HighResolution);
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(fileName());
        // A4 is set first, so the checks show that the requested sheet replaces it.
        qprinter.setPageSize(QPageSize(QPageSize::A4)); // the spooler's default
        PrinterPrintDevice device(qprinter);
        // beginDocument is called directly with each case's sheet and title, without going through
        // PrintJob.
        ASSERT_TRUE(device.beginDocument(QStringLiteral("毕业证书"), 1, false, expected.sheet));
        device.painter().drawText(100, 100, QStringLiteral("王"));
        ASSERT_TRUE(device.endDocument());
        const QPageLayout layout = qprinter.pageLayout();
        // The 2100 by 1480 A5 request becomes the A5 size id, measured in portrait as 148 by 210
        // mm, with Landscape orientation; the 1900 by 2700 custom request becomes a Custom size of
        // 190 by 270 mm in portrait.
        EXPECT_EQ(layout.pageSize().id(), expected.id);
        EXPECT_NEAR(layout.pageSize().size(QPageSize::Millimeter).width(),
                    expected.portraitMm.width(), 0.5);
        EXPECT_NEAR(layout.pageSize().size(QPageSize::Millimeter).height(),
                    expected.portraitMm.height(), 0.5);
        EXPECT_EQ(layout.orientation(), expected.orientation);
        EXPECT_EQ(qprinter.docName(), QStringLiteral("毕业证书"));
    }
}

/// A printer job as the loop sees it: documents with a copy count and collation, and pages.
/// It tells the platform fake when a document is open, as a real spooler would.
class RecordingDevice : public PrintDevice
{
public:
    // Holds what one document received, from beginDocument through endDocument or abortDocument.
    struct Document
    {
        int copies = 0;
        bool collate = false;
        QString title;
        QList<int> sheetsPaperCodes;
        bool ended = false;
        bool aborted = false;
    };

    explicit RecordingDevice(FakePlatformPrinter &platform)
        : m_platform(platform)
    {}
    // Because the device claims to make copies, the job can hand it the copy count and collation.
    bool makesCopies() const override { return true; }
    // Because the sheet cannot change within a document, each paper change makes the job end the
    // document and start another.
    bool changesSheetWithinDocument() const override { return false; }
    bool beginDocument(const QString &title, int copyCount, bool collate,
                       const model::SheetRequest &sheet) override
    {
        documents << Document{copyCount, collate, title, {sheet.paperCode}};
        // Marks the platform busy, so the printer refuses sheet changes until the document ends or
        // is aborted.
        m_platform.printing = true;
        // Painting goes to a small in-memory image; only the calls matter to the tests.
        return m_painter.begin(&m_surface);
    }
    bool newPage(const model::SheetRequest &sheet) override
    {
        // Records the paper of each further page in the current document, so a document must
        // already be open.
        documents.last().sheetsPaperCodes << sheet.paperCode;
        return true;
    }
    bool endDocument() override
    {
        documents.last().ended = true;
        m_platform.printing = false;
        return m_painter.end();
    }
    void abortDocument() override
    {
        documents.last().aborted = true;
        m_platform.printing = false;
        m_painter.end();
    }
    QPainter &painter() override { return m_painter; }
    int resolution() const override { return 300; }
    QString errorString() const override { return {}; }

    QList<Document> documents;

private:
    FakePlatformPrinter &m_platform;
    // Serves only as a drawing surface; its 8 by 8 size plays no part in the checks.
    QImage m_surface{8, 8, QImage::Format_RGB32};
    QPainter m_painter;
};

// A real printer through the platform fake, A4 at 300 dpi with a 4 mm unprintable border.
class PrintToPrinter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.names = {"Office"};
        platform.paperList = {{9, "A4"}, {11, "A5"}};
        // A4 at 300 dpi: 2480 by 3508 dots, with the printable origin 47 dots in and a printable
        // area of 2386 by 3414.
        platform.deviceGeometry = {2480, 3508, 47, 47, 2386, 3414, 300, 300};
        printer.initialize(&platform);
    }
    PrintJob::Outcome print(FakePrintablePages &pages, const PrintParameters &p)
    {
        PrintJob job(printer, pages, device);
        return job.run(p, QString());
    }

    FakePlatformPrinter platform;
    TqxPrinter printer;
    RecordingDevice device{platform};
};

TEST_F(PrintToPrinter, CollatedCopiesAreAskedOfThePrinterWithCollation)
{
    FakePrintablePages pages(3);
    // Three collated copies of two pages: each page is drawn once, and the device is asked for
    // three copies.
    ASSERT_EQ(print(pages, parameters("1-2", 3, true)), PrintJob::Outcome::Finished);
    EXPECT_EQ(pages.drawnNumbers(), (QList<int>{1, 2}));
    ASSERT_EQ(device.documents.size(), 1);
    EXPECT_EQ(device.documents.at(0).copies, 3);
    EXPECT_TRUE(device.documents.at(0).collate);
    // An empty title passed to run is replaced by this default document name.
    EXPECT_EQ(device.documents.at(0).title, QString::fromUtf8("未命名"));
    EXPECT_TRUE(device.documents.at(0).ended);
}

TEST_F(PrintToPrinter, UncollatedCopiesSendEachPageInARowWithOneDeviceCopy)
{
    FakePrintablePages pages(3);
    ASSERT_EQ(print(pages, parameters("1-2", 3, false)), PrintJob::Outcome::Finished);
    // When not collating, the job repeats each page three times itself and asks the device for a
    // single copy.
    EXPECT_EQ(pages.drawnNumbers(), (QList<int>{1, 1, 1, 2, 2, 2}));
    ASSERT_EQ(device.documents.size(), 1);
    EXPECT_EQ(device.documents.at(0).copies, 1);
    EXPECT_FALSE(device.documents.at(0).collate);
}

TEST_F(PrintToPrinter, APaperChangeEndsTheDocumentAndStartsAnotherWithTheCopies)
{
    FakePrintablePages pages(3);
    pages.setups[1].sheet = model::SheetRequest{11, 1480, 2100, -1, false};
    // Three pages with page 2 on A5 change the sheet twice, giving three documents with paper
    // codes 9, 11 and 9.
    ASSERT_EQ(print(pages, parameters("", 2, true)), PrintJob::Outcome::Finished);
    ASSERT_EQ(device.documents.size(), 3);
    EXPECT_EQ(device.documents.at(0).sheetsPaperCodes, QList<int>{9});
    EXPECT_EQ(device.documents.at(1).sheetsPaperCodes, QList<int>{11});
    EXPECT_EQ(device.documents.at(2).sheetsPaperCodes, QList<int>{9});
    for (const RecordingDevice::Document &document : device.documents) {
        // Each of the split documents asks for both copies again.
        EXPECT_EQ(document.copies, 2);
        EXPECT_TRUE(document.ended);
    }
}

TEST_F(PrintToPrinter, PagesUseThePrintersOwnGeometry)
{
    FakePrintablePages pages(1);
    ASSERT_EQ(print(pages, parameters("")), PrintJob::Outcome::Finished);
    // The sheet rectangle starts at minus the printer's printable offset, in the printer's own 300
    // dpi dots.
    EXPECT_EQ(pages.drawn.at(0).target, QRect(-47, -47, 2480, 3508));
    EXPECT_EQ(pages.metrics.at(0).DevPrintWidth, 2386);
}

TEST_F(PrintToPrinter, RefreshingThePrinterListKeepsTheChosenVirtualPrinter)
{
    printer.SelectPrinter(printer.virtualIndex());
    FakePrintablePages pages(1);
    PrintJob job(printer, pages, device);
    // Giving the job the platform lets the run refresh the printer list, and the choice of the
    // virtual printer must survive that refresh.
    job.setPlatformPrinter(&platform);
    ASSERT_EQ(job.run(parameters(""), QString()), PrintJob::Outcome::Finished);
    EXPECT_TRUE(printer.isVirtualActive());
}

} // namespace
} // namespace tovren::output
