/*
 * Builds the font that text is measured and drawn with on one canvas. onScreen takes the layout
 * font at the vertical scale. onPrinter and asPrinted both go through atPaperSize, which sizes the
 * type from its point size at a given resolution and enlarges it by a whole factor. widthPx and
 * ascentPx divide measured sizes by that factor, and drawText scales the painter down by it, so
 * canvas pixels never show the enlargement. Measuring goes through the shared measurer of
 * TqxGlobals, on the printer device when one was given.
 */
#include "report/model/CanvasTextFont.h"

#include "report/model/TqxGlobals.h"
#include "report/model/Units.h"
#include "report/platform/TextRunEngine.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace tovren::model {

namespace {

// Pixel size of the enlarged printer font; its rounding error stays below 0.03 %.
constexpr double kEnlargedPixelSize = 2000;

} // namespace

CanvasTextFont::CanvasTextFont(QFont font)
    : m_font(std::move(font))
{}

CanvasTextFont CanvasTextFont::onScreen(const QFont &font, double scaleY)
{
    return CanvasTextFont(layoutFont(font, scaleY));
}

CanvasTextFont CanvasTextFont::atPaperSize(const QFont &font, double dotsPerInch)
{
    QFont printing = TqxGlobals::instance().boldFaces.resolve(font);
    // A font set by pixel size is taken as 0.75 point per pixel.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // The type takes its size from the point size at the device's own resolution, not from the
    // screen's whole-pixel height scaled up.
    const double devicePixels = points * dotsPerInch / 72.0;
    // Example: 14 pt at 600 dpi gives 116.67 device pixels. The factor is ceil(2000 / 116.67) =
    // 18, so the font gets pixel size 2100. A zero or negative size keeps factor 1.
    const double factor =
        devicePixels > 0 ? std::max(1.0, std::ceil(kEnlargedPixelSize / devicePixels)) : 1.0;
    printing.setPixelSize(qMax(1, int(std::lround(devicePixels * factor))));
    printing.setHintingPreference(QFont::PreferVerticalHinting);
    printing.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    printing.setKerning(false);
    CanvasTextFont result(printing);
    result.m_drawSizeFactor = factor;
    return result;
}

CanvasTextFont CanvasTextFont::onPrinter(const QFont &font, const QPaintDevice &device)
{
    CanvasTextFont result = atPaperSize(font, device.logicalDpiY());
    result.m_device = &device;
    return result;
}

CanvasTextFont CanvasTextFont::asPrinted(const QFont &font, double scaleY)
{
    return atPaperSize(font, scaleY * kDesignPixelsPerInch);
}

double CanvasTextFont::widthPx(int charSpacingPx, const QString &text) const
{
    TextMeasurer &measurer = TqxGlobals::instance().textMeasurer;
    // A plain screen font lets the measurer add the character spacing itself.
    if (!m_device && m_drawSizeFactor == 1.0)
        return measurer.width(m_font, charSpacingPx, text);
    const double advance = m_device ? measurer.deviceAdvance(m_font, *m_device, text)
                                    : measurer.width(m_font, 0, text);
    // The advance is measured without spacing at the enlarged size. It is divided back to canvas
    // pixels, then spacing is added once per character.
    return advance / m_drawSizeFactor + double(charSpacingPx) * text.size();
}

void CanvasTextFont::drawText(QPainter &painter, double leftPx, double baselinePx,
                              const QString &text, int charSpacingPx) const
{
    QFont drawing = m_font;
    // Spacing is enlarged with the font because the painter is scaled down by the same factor.
    drawing.setLetterSpacing(QFont::AbsoluteSpacing, charSpacingPx * m_drawSizeFactor);
    painter.setFont(drawing);
    // An engine that places runs itself spares the painter's shaping of them.
    auto *const runEngine = dynamic_cast<platform::TextRunEngine *>(painter.paintEngine());
    const auto draw = [&](const QPointF &baseline) {
        // The painter draws the text when there is no run engine or the engine declines the run.
        if (!runEngine || !runEngine->drawTextRun(baseline, drawing, text))
            painter.drawText(baseline, text);
    };
    if (m_drawSizeFactor == 1.0) {
        draw(QPointF(leftPx, baselinePx));
        return;
    }
    painter.save();
    painter.scale(1.0 / m_drawSizeFactor, 1.0 / m_drawSizeFactor);
    // The point is multiplied by the factor, so after the scale-down it lands at leftPx and
    // baselinePx.
    draw(QPointF(leftPx * m_drawSizeFactor, baselinePx * m_drawSizeFactor));
    painter.restore();
}

double CanvasTextFont::ascentPx() const
{
    TextMeasurer &measurer = TqxGlobals::instance().textMeasurer;
    if (!m_device)
        return measurer.ascent(m_font) / m_drawSizeFactor;
    return measurer.deviceAscent(m_font, *m_device) / m_drawSizeFactor;
}

} // namespace tovren::model
