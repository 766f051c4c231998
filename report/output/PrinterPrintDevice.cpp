#include "report/output/PrinterPrintDevice.h"

#include <QPageSize>
#include <QPrinter>
#include <algorithm>

namespace tovren::output {

PrinterPrintDevice::PrinterPrintDevice(QPrinter &printer)
    : m_printer(printer)
{}

PrinterPrintDevice::~PrinterPrintDevice()
{
    if (m_painter.isActive())
        abortDocument();
}

bool PrinterPrintDevice::makesCopies() const
{
    return m_printer.supportsMultipleCopies();
}

namespace {

/// The sheet as the spooler is told it: a standard size by its name, a custom one by its
/// millimetres, upright, with the orientation beside it.
QPageSize pageSizeOf(const model::SheetRequest &sheet)
{
    const QPageSize::PageSizeId standard = QPageSize::id(sheet.paperCode);
    if (sheet.paperCode != model::SheetRequest::kCustomPaperCode && standard != QPageSize::Custom)
        return QPageSize(standard);
    // Stored as oriented, in tenths of a millimetre.
    const double shortMm = std::min(sheet.width, sheet.height) / 10.0;
    const double longMm = std::max(sheet.width, sheet.height) / 10.0;
    return QPageSize(QSizeF(shortMm, longMm), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

} // namespace

bool PrinterPrintDevice::beginDocument(const QString &title, int copyCount, bool collate,
                                       const model::SheetRequest &sheet)
{
    // Each document carries its sheet: a printer loaded with other forms must not get the
    // spooler's default paper.
    if (sheet.width > 0 && sheet.height > 0) {
        m_printer.setPageSize(pageSizeOf(sheet));
        m_printer.setPageOrientation(sheet.landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    }
    m_printer.setDocName(title.isEmpty() ? QStringLiteral("Tovren") : title);
    m_printer.setCopyCount(copyCount);
    m_printer.setCollateCopies(collate);
    if (!m_painter.begin(&m_printer)) {
        m_error = QStringLiteral("打印机 “%1” 无法开始打印文档").arg(m_printer.printerName());
        return false;
    }
    return true;
}

bool PrinterPrintDevice::newPage(const model::SheetRequest & /*sheet*/)
{
    if (!m_printer.newPage()) {
        m_error = QStringLiteral("打印机 “%1” 无法开始新的一页").arg(m_printer.printerName());
        return false;
    }
    return true;
}

bool PrinterPrintDevice::endDocument()
{
    if (!m_painter.isActive() || m_painter.end())
        return true;
    m_error = QStringLiteral("打印机 “%1” 无法结束打印文档").arg(m_printer.printerName());
    return false;
}

void PrinterPrintDevice::abortDocument()
{
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
}

int PrinterPrintDevice::resolution() const
{
    return m_printer.resolution();
}

} // namespace tovren::output
