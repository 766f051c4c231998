/*
 * Serves the program's printer interface from Qt. The constructor lists the installed printers and
 * opens a high-resolution QPrinter on the default one, and setCurrentIndex retargets it.
 * readDeviceMode and writeDeviceMode translate between its page layout and a DeviceMode of
 * platform paper codes, tenths of a millimetre and bin numbers. papers lists the current printer's
 * sizes, and geometry gives the sheet and printable area in device pixels. With no printers
 * installed m_printer stays null; each method that uses it checks for that, and setCurrentIndex
 * finds no index in range.
 */
#include "report/output/QtPlatformPrinter.h"

#include "report/output/PaperTable.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <array>
#include <cmath>

namespace tovren::output {

namespace {

// The platform code of a user-sized sheet, the same value as kCustomPaperCode in the paper table.
constexpr int kCustomPaper = 256;

// Platform bin numbers of Qt's paper sources, in the order of QPrinter::PaperSource.
constexpr std::array<int, 13> kBinNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15};
// The Qt source's enum value indexes the table: index 11 gives bin 14, and any value past the
// table gives 0.
int binNumber(QPrinter::PaperSource source)
{
    const auto index = static_cast<size_t>(source);
    return index < kBinNumbers.size() ? kBinNumbers[index] : 0;
}

// A bin not in the table yields nullopt, and writeDeviceMode then leaves the paper source
// unchanged.
std::optional<QPrinter::PaperSource> paperSourceOfBin(int bin)
{
    for (size_t i = 0; i < kBinNumbers.size(); ++i) {
        if (kBinNumbers[i] == bin)
            return static_cast<QPrinter::PaperSource>(i);
    }
    return std::nullopt;
}

} // namespace

QtPlatformPrinter::QtPlatformPrinter()
    : m_names(QPrinterInfo::availablePrinterNames())
{
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    // indexOf gives -1 when the default printer is not among the names, and the clamp turns that
    // into the first printer.
    m_currentIndex = std::max<int>(0, int(m_names.indexOf(defaultName)));
    if (!m_names.isEmpty())
        m_printer = std::make_unique<QPrinter>(
            QPrinterInfo::printerInfo(m_names.at(m_currentIndex)), QPrinter::HighResolution);
}

QtPlatformPrinter::~QtPlatformPrinter() = default;

QStringList QtPlatformPrinter::printerNames() const
{
    return m_names;
}

void QtPlatformPrinter::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_names.size() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    m_printer->setPrinterName(m_names.at(index));
}

bool QtPlatformPrinter::isPrinting() const
{
    return m_printer && m_printer->printerState() == QPrinter::Active;
}

std::optional<DeviceMode> QtPlatformPrinter::readDeviceMode()
{
    if (!m_printer || !m_printer->isValid())
        return std::nullopt;
    const QPageLayout layout = m_printer->pageLayout();
    DeviceMode mode;
    const int windowsId = layout.pageSize().windowsId();
    // A size with no platform code is reported as the custom code together with its millimetre
    // size.
    mode.paperSize = windowsId > 0 ? windowsId : kCustomPaper;
    mode.orientation = layout.orientation() == QPageLayout::Landscape ? DeviceMode::kLandscape
                                                                      : DeviceMode::kPortrait;
    const QSizeF sizeMm = layout.pageSize().size(QPageSize::Millimeter);
    // Millimetres become tenths with half-even rounding: 215.9 mm gives 2159.
    mode.paperWidth = model::roundHalfEven(sizeMm.width() * 10);
    mode.paperLength = model::roundHalfEven(sizeMm.height() * 10);
    mode.copies = m_printer->copyCount();
    mode.defaultSource = binNumber(m_printer->paperSource());
    return mode;
}

void QtPlatformPrinter::writeDeviceMode(const DeviceMode &mode)
{
    if (!m_printer)
        return;
    QPageSize size;
    // A custom size is built only when the width field is set. Otherwise the code goes through
    // Qt's table, and a code that yields no valid size leaves the printer's size as it was.
    if (mode.paperSize == kCustomPaper && (mode.fields & DeviceMode::PaperWidth)) {
        size = QPageSize(QSizeF(mode.paperWidth / 10.0, mode.paperLength / 10.0),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        size = QPageSize(QPageSize::id(mode.paperSize));
    }
    if (size.isValid())
        m_printer->setPageSize(size);
    if (mode.fields & DeviceMode::Orientation)
        m_printer->setPageOrientation(mode.orientation == DeviceMode::kLandscape
                                          ? QPageLayout::Landscape
                                          : QPageLayout::Portrait);
    if (mode.fields & DeviceMode::Copies)
        m_printer->setCopyCount(mode.copies);
    if (mode.fields & DeviceMode::DefaultSource) {
        if (const auto source = paperSourceOfBin(mode.defaultSource))
            m_printer->setPaperSource(*source);
    }
}

QList<PaperEntry> QtPlatformPrinter::papers() const
{
    QList<PaperEntry> papers;
    if (m_names.isEmpty())
        return papers;
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_names.at(m_currentIndex));
    for (const QPageSize &size : info.supportedPageSizes()) {
        const int windowsId = size.windowsId();
        // Entries are keyed by platform code, so sizes without one are left out.
        if (windowsId <= 0)
            continue;
        const QSizeF mm = size.size(QPageSize::Millimeter);
        papers.append(
            PaperEntry{windowsId, paperTitle(windowsId, size.name(),
                                             model::TenthsMm(std::lround(mm.width() * 10)),
                                             model::TenthsMm(std::lround(mm.height() * 10)))});
    }
    // The custom entry always comes last and is named by the table's last row; findPaper finds it
    // because the table holds that code.
    papers.append(PaperEntry{kCustomPaper, findPaper(kCustomPaperCode)->name});
    return papers;
}

QList<BinEntry> QtPlatformPrinter::bins() const
{
    // Qt enumerates paper sources only on Windows; elsewhere the printer offers its default
    // source alone, which the printer layer always lists.
    return {};
}

DeviceGeometry QtPlatformPrinter::geometry() const
{
    DeviceGeometry geometry;
    if (!m_printer)
        return geometry;
    const int dpi = m_printer->resolution();
    const QPageLayout layout = m_printer->pageLayout();
    // The full rect is the whole sheet. The paint rect is the printable area, and its top-left
    // corner is the offset of that area from the sheet's edge.
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    geometry.physicalWidth = full.width();
    geometry.physicalHeight = full.height();
    geometry.physicalOffsetX = paint.left();
    geometry.physicalOffsetY = paint.top();
    geometry.printableWidth = paint.width();
    geometry.printableHeight = paint.height();
    geometry.dotsPerInchX = dpi;
    geometry.dotsPerInchY = dpi;
    return geometry;
}

} // namespace tovren::output
