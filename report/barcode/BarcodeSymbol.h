#pragma once

#include "report/barcode/BarcodeSettings.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;

namespace tovren::barcode {

/// One encoded code as shapes, measured in modules (the narrowest bar or cell is 1 wide), with
/// the quiet zone inside its size and the origin at its top left.
struct BarcodeShapes
{
    struct Text
    {
        QPointF anchor;    ///< baseline point the text hangs on
        double size = 0;   ///< font height in modules
        double width = 0;  ///< the width it should not exceed, 0 for any
        int alignment = 0; ///< 0 centred on the anchor, 1 starting at it, 2 ending at it
        QString text;
    };

    QSizeF size;
    std::vector<QRectF> bars;
    std::vector<Text> texts;
};

/// Turns content and settings into the shapes of a code, or says in Chinese why the content
/// does not make one. Holds no widgets; painting needs only a QPainter.
class BarcodeSymbol
{
public:
    /// Content longer than this many UTF-8 bytes is refused before encoding: no kind holds more.
    static constexpr qsizetype kMaxContentBytes = 4000;

    /// Encodes @p content; a linear code's bars are @p barHeight modules high (held between 5
    /// and 2000), 2D codes have their own height.
    static BarcodeSymbol encode(const QString &content, const BarcodeSettings &settings,
                                double barHeight = 50);
    /// Says whether @p content makes a code and how many modules it measures, as encode()
    /// would, at a fraction of its cost: a QR code's mask, which decides neither, is not
    /// chosen. A matrix code's shapes then hold its size alone, so it is not for painting.
    static BarcodeSymbol measure(const QString &content, const BarcodeSettings &settings);

    bool isValid() const { return m_error.isEmpty(); }
    /// A code of bars in one row (Code 128, EAN-13, Code 39), whose height is free.
    bool isLinear() const { return m_linear; }
    /// Why the content makes no code, in Chinese; empty when it does.
    QString error() const { return m_error; }
    const BarcodeShapes &shapes() const { return m_shapes; }

    /// Encodes @p content to fill a box of @p box's proportions: a linear code's bars take the
    /// height the box leaves beside its text.
    static BarcodeSymbol encodeToFit(const QString &content, const BarcodeSettings &settings,
                                     const QSizeF &box);

    /// The bar height that makes a linear code @p boxHeight modules tall, text included.
    double barHeightFor(double boxHeight) const;

    /// Paints the code into @p box with each module @p module device units wide (from
    /// moduleFor()), centred, as filled rectangles and text.
    void paint(QPainter &painter, const QRectF &box, double module) const;

    /// The module width that fits the whole code, quiet zone included, into @p box: 2D codes
    /// keep square modules, linear codes take the width.
    double moduleToFit(const QSizeF &box) const;

private:
    static BarcodeSymbol encode(const QString &content, const BarcodeSettings &settings,
                                double barHeight, bool shapesWanted);

    QString m_error;
    BarcodeShapes m_shapes;
    double m_barHeight = 0;
    bool m_linear = false;
};

/// A content that the kind holds, shown in the designer for a code whose content is still
/// made of expressions.
QString sampleContent(Symbology symbology);

} // namespace tovren::barcode
