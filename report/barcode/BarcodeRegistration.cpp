/*
 * Registers the barcode view as an add-in object and draws the glyph the designer shows for it.
 */
#include "report/barcode/BarcodeRegistration.h"

#include "report/barcode/TqxBarcodeView.h"
#include "report/model/TqxGlobals.h"

#include <QPainter>

namespace tovren::barcode {

QImage barcodeButtonGlyph()
{
    constexpr int kGlyphPixels = 16;
    QImage glyph(kGlyphPixels, kGlyphPixels, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    // Bars of one, two and three pixels over a white ground, as a printed code looks.
    painter.fillRect(1, 2, 14, 12, Qt::white);
    const struct
    {
        int left;
        int width;
    } bars[] = {{2, 1}, {4, 2}, {7, 1}, {9, 1}, {11, 3}};
    for (const auto &bar : bars)
        painter.fillRect(bar.left, 3, bar.width, 10, Qt::black);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(1, 2, 13, 11);
    return glyph;
}

void registerBarcodeObject()
{
    // The factory makes a fresh view each time it is called.
    model::TqxGlobals::instance().objects.RegisterAddInObject(
        QString::fromLatin1(TqxBarcodeView::kClassName),
        [] { return std::make_unique<TqxBarcodeView>(); }, barcodeButtonGlyph(),
        QStringLiteral("插入条码对象"));
}

} // namespace tovren::barcode
