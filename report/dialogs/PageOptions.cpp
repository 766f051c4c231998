/*
 * Converts a page's settings into the texts and list positions the page options dialog shows, and
 * the typed texts back into the page. fromPage reads a TqxPage once, turning stored tenths of a
 * millimetre and design pixels into millimetre texts, and paper and bin codes into indices of the
 * given code lists. applyTo checks the column count, parses the texts and ends with one
 * ChangePaper call carrying paper, size, orientation and bin. Both calls need the same paperCodes
 * and binCodes lists in the same order, since the indices stand for positions in them.
 */
#include "report/dialogs/PageOptions.h"

#include "report/model/TqxPage.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tovren::dialogs {

using model::DesignPixels;
using model::SheetRequest;
using model::TenthsMm;

namespace {

constexpr int kFallbackPaperCode = 9; // A4
// The ruler's scale: 18 design pixels to 5 mm.
constexpr double kDesignPixelsPerMm = 18.0 / 5.0;
constexpr double kTenthsMmPerMm = 10.0;

/// The number typed in a box; "," and "." both separate the decimals, since people type the
/// separator their keyboard's locale gives them.
std::optional<double> parseDecimal(const QString &text)
{
    // Example: "12,5" becomes "12.5" and reads 12.5; a text with both separators, such as
    // "1,234.5", ends with two points and is refused.
    QString normalised = text.trimmed();
    normalised.replace(u',', u'.');
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    // Non-finite values are refused, so only ordinary numbers reach the scaling.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// @p millimetres times @p unitsPerMm, rounded as stored coordinates are; nothing when the
/// text is no number or the result does not fit a stored integer.
std::optional<qint32> parseScaled(const QString &millimetres, double unitsPerMm)
{
    const std::optional<double> value = parseDecimal(millimetres);
    if (!value)
        return std::nullopt;
    const double scaled = *value * unitsPerMm;
    // Example: 5 mm at 3.6 units per mm gives 18 design pixels; a product beyond the qint32 range,
    // in either sign, is refused rather than cast.
    if (std::abs(scaled) > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return model::roundHalfEven(scaled);
}

QString designPixelsAsMm(DesignPixels pixels)
{
    // Example: 18 design pixels is 5 mm and shows "5"; 12 pixels is 3.333… mm and shows "3.333".
    return PageOptions::millimetreText(pixels / kDesignPixelsPerMm);
}

int positionOf(const QList<int> &codes, int code, int whenAbsent)
{
    const qsizetype index = codes.indexOf(code);
    return index >= 0 ? int(index) : whenAbsent;
}

} // namespace

QString PageOptions::millimetreText(double millimetres)
{
    // Four significant digits in 'g' form, so trailing zeros drop: 210.0 shows "210".
    return QString::number(millimetres, 'g', 4);
}

PageOptions PageOptions::fromPage(const model::TqxPage &page, bool unlimitedHeight,
                                  const QList<int> &paperCodes, const QList<int> &binCodes)
{
    PageOptions options;
    options.printToPrevPage = page.PrintToPrevPage;
    options.stretchToPrintable = !page.UseMargins;
    options.unlimitedHeight = unlimitedHeight;
    options.landscape = page.Orientation != 0;
    // A paper the printer does not list shows as the last entry, the custom size.
    options.paperIndex = positionOf(paperCodes, page.PaperSize, int(paperCodes.size()) - 1);
    // Only the low 16 bits are compared, so a stored bin whose low half equals the default bin
    // selects the default entry; any other bin code missing from binCodes falls to the first
    // entry.
    const int bin = (page.PaperBin & 0xFFFF) == model::TqxPage::kDefaultBin
                        ? model::TqxPage::kDefaultBin
                        : page.PaperBin;
    options.binIndex = positionOf(binCodes, bin, 0);
    // The width and height texts are filled only for the custom paper; for a listed paper they
    // stay empty.
    if (page.PaperSize == SheetRequest::kCustomPaperCode) {
        options.paperWidthMm = millimetreText(page.PaperWidth / kTenthsMmPerMm);
        options.paperHeightMm = millimetreText(page.PaperHeight / kTenthsMmPerMm);
    }
    options.leftMarginMm = designPixelsAsMm(page.Margins.left);
    options.topMarginMm = designPixelsAsMm(page.Margins.top);
    options.rightMarginMm = designPixelsAsMm(page.Margins.right);
    options.bottomMarginMm = designPixelsAsMm(page.Margins.bottom);
    options.columnGapMm = designPixelsAsMm(page.ColGap);
    options.columnCount = QString::number(page.ColCount);
    return options;
}

QString PageOptions::columnCountError() const
{
    bool ok = false;
    // "3" and " 3 " pass; "-1", "2.5" and an empty text each get a message.
    const int count = columnCount.trimmed().toInt(&ok);
    if (ok && count >= 0)
        return {};
    const QString rule = QStringLiteral("分栏数须是不小于 0 的整数。");
    if (columnCount.trimmed().isEmpty())
        return QStringLiteral("请填写分栏数。") + rule;
    return QStringLiteral("“%1”不是有效的分栏数。").arg(columnCount.trimmed()) + rule;
}

bool PageOptions::applyTo(model::TqxPage &page, const QList<int> &paperCodes,
                          const QList<int> &binCodes) const
{
    // The check comes before any field is written, so a false result leaves the page as it was.
    if (!columnCountError().isEmpty())
        return false;

    page.PrintToPrevPage = printToPrevPage;
    page.UseMargins = !stretchToPrintable;

    SheetRequest sheet;
    // An index outside paperCodes, such as -1, asks for the fallback paper; the page's own width
    // and height are carried over as the starting size.
    sheet.paperCode = paperCodes.value(paperIndex, kFallbackPaperCode);
    sheet.width = page.PaperWidth;
    sheet.height = page.PaperHeight;
    sheet.landscape = landscape;
    // Example: "210" and "297" become 2100 and 2970 tenths; if either fails to parse, the sheet
    // switches to the fallback paper rather than keeping one new side.
    if (sheet.paperCode == SheetRequest::kCustomPaperCode) {
        const std::optional<TenthsMm> width = parseScaled(paperWidthMm, kTenthsMmPerMm);
        const std::optional<TenthsMm> height = parseScaled(paperHeightMm, kTenthsMmPerMm);
        if (width && height) {
            sheet.width = *width;
            sheet.height = *height;
        } else {
            sheet.paperCode = kFallbackPaperCode;
        }
    }

    const std::optional<DesignPixels> left = parseScaled(leftMarginMm, kDesignPixelsPerMm);
    const std::optional<DesignPixels> top = parseScaled(topMarginMm, kDesignPixelsPerMm);
    const std::optional<DesignPixels> right = parseScaled(rightMarginMm, kDesignPixelsPerMm);
    const std::optional<DesignPixels> bottom = parseScaled(bottomMarginMm, kDesignPixelsPerMm);
    const std::optional<DesignPixels> gap = parseScaled(columnGapMm, kDesignPixelsPerMm);
    // Margins and gap are taken all or none: one unreadable box sets all four margins and the gap
    // to zero.
    if (left && top && right && bottom && gap) {
        page.Margins = model::PageMargins{*left, *top, *right, *bottom};
        page.ColGap = *gap;
    } else {
        page.Margins = model::PageMargins{};
        page.ColGap = 0;
    }
    // columnCountError has already accepted this text, so toInt cannot fail here.
    page.ColCount = columnCount.trimmed().toInt();

    // Pages keep the printer's default source as 0xFFFF; asking for it is -1.
    const int bin = binCodes.value(binIndex, model::TqxPage::kDefaultBin);
    // The low 16 bits are compared here just as in fromPage.
    sheet.bin = (bin & 0xFFFF) == model::TqxPage::kDefaultBin ? SheetRequest::kDefaultBin : bin;
    page.ChangePaper(sheet);
    return true;
}

} // namespace tovren::dialogs
