/*
 * Tests TqxPrinter, which lists the platform's printers plus a virtual printer with their papers
 * and bins, and turns sheet requests into page metrics in design pixels. VirtualPrinter uses an
 * empty platform fake, so only the virtual printer with the full paper table is available.
 * RealPrinter fills the fake with printers, papers, bins and device geometry, then checks the
 * listing, the conversion from dots to pixels, device mode writes and the fallback to the virtual
 * printer. Each fixture calls initialize with its platform before the test body runs.
 */
#include "report/output/TqxPrinter.h"

#include "FakePlatformPrinter.h"
#include "report/model/TqxPages.h"
#include "report/output/PaperTable.h"
#include "report/output/QtPlatformPrinter.h"

#include <gtest/gtest.h>

namespace tovren::output {
namespace {

using model::TqxPageMetrics;
using testing::FakePlatformPrinter;

// The listed name of the virtual printer, which comes after the platform's printers.
const QString kVirtualPrinter = QString::fromUtf8("虚拟打印机");

// Fills a fresh metrics record from the printer's current sheet.
TqxPageMetrics metricsOf(const TqxPrinter &printer)
{
    TqxPageMetrics metrics;
    printer.GetPageMetrics(metrics);
    return metrics;
}

class VirtualPrinter : public ::testing::Test
{
protected:
    void SetUp() override { printer.initialize(&platform); }
    FakePlatformPrinter platform; // no printer installed
    TqxPrinter printer;
};

TEST_F(VirtualPrinter, IsTheOnlyAndActivePrinterWithTheWholePaperTable)
{
    EXPECT_EQ(printer.printerNames(), QStringList{kVirtualPrinter});
    EXPECT_EQ(printer.activeIndex(), 0);
    EXPECT_EQ(printer.virtualIndex(), 0);
    EXPECT_TRUE(printer.isReady());
    EXPECT_EQ(printer.paperCodeList().size(), 67);
    EXPECT_EQ(printer.paperTitles().at(8), QString::fromUtf8("A4 (210 × 297 毫米)"));
    // Paper code 9 is A4, at index 8 in the table.
    EXPECT_EQ(printer.defaultPaperCode(), 9);
    // Only the default bin is offered.
    EXPECT_EQ(printer.binTitles(), QStringList{QString::fromUtf8("缺省")});
}

TEST_F(VirtualPrinter, A4PortraitAndLandscapeMetrics)
{
    // A4 portrait: 2100 tenths of a millimetre is 2100 / 254 * 91.6256 = 757.6 design pixels,
    // which rounds to 758; the 5 mm border gives 18 on each side, leaving 722 by 1035.
    printer.RequestSheet(9, 0, 0, -1, false, true);
    TqxPageMetrics m = metricsOf(printer);
    EXPECT_EQ(printer.sheetWidth(), 2100);
    EXPECT_EQ(m.PaperWidthPx, 758);
    EXPECT_EQ(m.PaperHeightPx, 1071);
    EXPECT_EQ(m.OffsetX, 18);
    EXPECT_EQ(m.OffsetY, 18);
    EXPECT_EQ(m.PrintWidthPx, 722);
    EXPECT_EQ(m.PrintHeightPx, 1035);

    // Landscape swaps the sheet, so the width becomes 2970 and each width and height pair is
    // exchanged.
    printer.RequestSheet(9, 0, 0, -1, true, false);
    m = metricsOf(printer);
    EXPECT_EQ(printer.sheetWidth(), 2970);
    EXPECT_EQ(m.PaperWidthPx, 1071);
    EXPECT_EQ(m.PaperHeightPx, 758);
    EXPECT_EQ(m.PrintWidthPx, 1035);
    EXPECT_EQ(m.PrintHeightPx, 722);
}

TEST_F(VirtualPrinter, CustomSizeKeepsTheRequestedSheet)
{
    // A custom code keeps the requested size instead of using a table entry.
    printer.RequestSheet(kCustomPaperCode, 1500, 1000, -1, false, false);
    EXPECT_EQ(printer.paperCode(), 256);
    EXPECT_EQ(printer.sheetWidth(), 1500);
    EXPECT_EQ(printer.sheetHeight(), 1000);
    EXPECT_EQ(metricsOf(printer).PaperWidthPx, 541); // 1500 * k / 254 = 541.1
}

TEST_F(VirtualPrinter, DeviceFieldsOfTheRecordAreLeftAlone)
{
    TqxPageMetrics metrics;
    // A device-only field is preset to show that, on the virtual printer, GetPageMetrics leaves it
    // untouched.
    metrics.DevPaperWidth = 1234;
    printer.GetPageMetrics(metrics);
    EXPECT_EQ(metrics.DevPaperWidth, 1234);
}

TEST_F(VirtualPrinter, UnknownCodesMapToTheLastPaperAndTheDefaultBin)
{
    EXPECT_EQ(printer.IndexOfPaper(9), 8);
    // Code 48 is missing from the table and -5 is invalid; both fall back to the last entry, the
    // custom paper at index 66.
    EXPECT_EQ(printer.IndexOfPaper(48), 66);
    EXPECT_EQ(printer.IndexOfPaper(-5), 66);
    // Unknown bin codes select index 0, the default bin.
    EXPECT_EQ(printer.IndexOfBin(0xFFFF), 0);
    EXPECT_EQ(printer.IndexOfBin(42), 0);
}

TEST_F(VirtualPrinter, SheetMatchingRules)
{
    printer.RequestSheet(kCustomPaperCode, 1500, 1000, 3, false, true);
    // For custom paper the size may differ by one tenth of a millimetre each way but not by two,
    // and the orientation must agree.
    EXPECT_TRUE(printer.SheetMatches(256, 1501, 999, 7, false)); // bin not compared
    EXPECT_FALSE(printer.SheetMatches(256, 1502, 1000, 3, false));
    EXPECT_FALSE(printer.SheetMatches(256, 1500, 1000, 3, true));

    printer.RequestSheet(9, 0, 0, 2, false, true);
    // For a table paper the bin is compared, with -1 matching any bin, and a different paper code
    // never matches.
    EXPECT_TRUE(printer.SheetMatches(9, 0, 0, 2, false));
    EXPECT_TRUE(printer.SheetMatches(9, 0, 0, -1, false)); // -1 matches any bin
    EXPECT_FALSE(printer.SheetMatches(9, 0, 0, 5, false));
    EXPECT_FALSE(printer.SheetMatches(8, 0, 0, 2, false));
}

TEST_F(VirtualPrinter, TemplatePagesTakeTheirMetricsFromIt)
{
    // A page added to a TqxPages built on this printer takes the printer's current sheet, A4.
    model::TqxPages pages(&printer);
    model::TqxPage &page = *pages.page(pages.Add());
    EXPECT_EQ(page.PaperSize, 9);
    EXPECT_EQ(page.PaperWidth, 2100);
    EXPECT_EQ(page.PageInfo.PrintWidthPx, 722);
    EXPECT_EQ(page.GetPropertyValue("WIDTH"), script::Variant(756));
    // The right edge is the left offset plus the printable width: 18 + 722 = 740.
    EXPECT_EQ(page.RightEdge(), 18 + 722);
}

class RealPrinter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.names = {"Office", "Labels"};
        // The second platform printer is current, and its device mode holds A4 and source 2.
        platform.current = 1;
        platform.mode.paperSize = 9;
        platform.mode.defaultSource = 2;
        platform.paperList = {{9, "A4"}, {8, "A3"}, {256, "Custom"}};
        platform.binList = {{1, "Upper"}, {2, "Lower"}};
        platform.deviceGeometry = {4960, 7016, 100, 100, 4760, 6816, 600, 600};
        printer.initialize(&platform);
    }
    FakePlatformPrinter platform;
    TqxPrinter printer;
};

TEST_F(RealPrinter, ListsThePlatformPrintersThenTheVirtualOne)
{
    EXPECT_EQ(printer.printerNames(), QStringList({"Office", "Labels", kVirtualPrinter}));
    EXPECT_EQ(printer.activeIndex(), 1);
    EXPECT_EQ(printer.virtualIndex(), 2);
    EXPECT_FALSE(printer.isVirtualActive());
    EXPECT_EQ(printer.paperCodeList(), QList<int>({9, 8, 256}));
    // The default bin 0xFFFF is put first, ahead of the device's own bins.
    EXPECT_EQ(printer.binCodes(), QList<int>({0xFFFF, 1, 2}));
    EXPECT_EQ(printer.binTitles().at(0), QString::fromUtf8("缺省"));
    // The current bin comes from the device mode's default source, 2.
    EXPECT_EQ(printer.binCode(), 2);
    EXPECT_EQ(printer.sheetWidth(), 2100);  // 4960 / 600 * 254 = 2099.7
    EXPECT_EQ(printer.sheetHeight(), 2970); // 7016 / 600 * 254 = 2970.1
}

TEST_F(RealPrinter, MetricsConvertDeviceDotsToDesignPixels)
{
    const TqxPageMetrics m = metricsOf(printer);
    // Device fields keep the raw dots, while design pixels are dots divided by dpi and multiplied
    // by 91.6256.
    EXPECT_EQ(m.DevPaperWidth, 4960);
    EXPECT_EQ(m.PaperWidthPx, 757); // 4960 / 600 * 91.6256 = 757.4
    EXPECT_EQ(m.PaperHeightPx, 1071);
    EXPECT_EQ(m.DevOffsetX, 100);
    // An offset of 100 dots at 600 dpi is 15.3 pixels, which gives 15; the printable width of 4760
    // dots gives 726.9, which gives 727.
    EXPECT_EQ(m.OffsetX, 15);
    EXPECT_EQ(m.DevPrintWidth, 4760);
    EXPECT_EQ(m.PrintWidthPx, 727);
    EXPECT_EQ(m.PrintHeightPx, 1041);
}

TEST_F(RealPrinter, ApplyingASheetWritesTheDeviceMode)
{
    // Counting writes shows that applying one sheet writes the device mode exactly once.
    const int writesBefore = platform.writeCount;
    printer.RequestSheet(8, 2970, 4200, -1, true, false);
    EXPECT_EQ(platform.writeCount, writesBefore + 1);
    EXPECT_EQ(platform.mode.paperSize, 8);
    EXPECT_EQ(platform.mode.orientation, DeviceMode::kLandscape);
    EXPECT_EQ(platform.mode.defaultSource, 2); // default bin leaves the source alone
    EXPECT_FALSE(platform.mode.fields & DeviceMode::PaperWidth);
    EXPECT_TRUE(printer.landscape());

    // A custom size with bin 1 writes its dimensions and sets the source to that bin.
    printer.RequestSheet(kCustomPaperCode, 1500, 1000, 1, false, false);
    EXPECT_TRUE(platform.mode.fields & DeviceMode::PaperWidth);
    EXPECT_EQ(platform.mode.paperWidth, 1500);
    EXPECT_EQ(platform.mode.paperLength, 1000);
    EXPECT_EQ(platform.mode.defaultSource, 1);
    EXPECT_EQ(platform.mode.copies, 1);
}

TEST_F(RealPrinter, NothingChangesWhileADocumentIsOpen)
{
    // Marks a document as open on the spooler, the same way RecordingDevice does.
    platform.printing = true;
    const int writesBefore = platform.writeCount;
    printer.RequestSheet(8, 2970, 4200, -1, true, true);
    EXPECT_EQ(platform.writeCount, writesBefore);
    // The printer keeps A4 portrait instead of taking the request.
    EXPECT_EQ(printer.paperCode(), 9);
    EXPECT_FALSE(printer.landscape());
}

TEST_F(RealPrinter, UnreadableDeviceSwitchesToTheVirtualPrinter)
{
    // With the device unreadable, the refresh falls back to the virtual printer and its 67-paper
    // table.
    platform.readable = false;
    printer.RefreshFromDevice();
    EXPECT_TRUE(printer.isVirtualActive());
    EXPECT_EQ(printer.paperCodeList().size(), 67);

    platform.readable = true;
    // Selecting a real printer again makes it current on the platform and leaves the virtual
    // printer.
    printer.SelectPrinter(0);
    EXPECT_EQ(platform.current, 0);
    EXPECT_FALSE(printer.isVirtualActive());
}

TEST(PrinterBins, EveryBinAndPaperTheDeviceReportsIsKept)
{
    FakePlatformPrinter platform;
    platform.names = {"Big"};
    // 255 device bins plus the default make 256 entries, and none of them is dropped.
    for (int i = 0; i < 255; ++i)
        platform.binList.append(BinEntry{300 + i, QString("Tray %1").arg(i)});
    for (int i = 0; i < 300; ++i)
        platform.paperList.append(PaperEntry{1000 + i, QString("Paper %1").arg(i)});
    TqxPrinter printer;
    printer.initialize(&platform);
    ASSERT_EQ(printer.binCodes().size(), 256);
    EXPECT_EQ(printer.binTitles().size(), 256);
    EXPECT_EQ(printer.binTitles().last(), "Tray 254");
    // Bin 554 is the last device bin, 300 + 254, at index 255 after the default.
    EXPECT_EQ(printer.IndexOfBin(554), 255);
    EXPECT_EQ(printer.paperCodeList().size(), 300);
    EXPECT_EQ(printer.paperTitles().last(), "Paper 299");
}

TEST(PrinterBins, ADeviceWithoutSourcesStillHasTheDefaultOne)
{
    FakePlatformPrinter platform;
    platform.names = {"Simple"};
    TqxPrinter printer;
    printer.initialize(&platform);
    // With no bins reported, the default bin is still listed.
    EXPECT_EQ(printer.binCodes(), QList<int>{0xFFFF});
    EXPECT_EQ(printer.binTitles(), QStringList{QString::fromUtf8("缺省")});
}

TEST(QtPlatformPrinter, TheVirtualPrinterIsAlwaysLast)
{
    // Uses the real Qt platform, whose printers depend on the machine, so only the position of the
    // virtual printer and positive metrics are checked.
    QtPlatformPrinter platform;
    TqxPrinter printer;
    printer.initialize(&platform);
    EXPECT_EQ(printer.printerNames().last(), kVirtualPrinter);
    EXPECT_EQ(printer.virtualIndex(), printer.printerNames().size() - 1);
    if (platform.printerNames().isEmpty()) {
        EXPECT_TRUE(printer.isVirtualActive());
    }
    EXPECT_GT(metricsOf(printer).PaperWidthPx, 0);
}

} // namespace
} // namespace tovren::output
