/*
 * Converts design-pixel lengths to and from millimetres and inches for display, at the ruler's
 * scale of 18 pixels per 5 mm. Every conversion goes through the single factor from pixelsPerUnit.
 * formatLength and formatPair turn pixels into status-bar text with unitDecimals() places, and
 * parseLength turns typed text back into whole pixels. nextDesignUnit and designUnitFromStored
 * share the stored numbering 0, 1, 2, so a saved unit and the unit cycle agree.
 */
#include "report/designer/DesignUnits.h"

#include <cmath>
#include <limits>

namespace tovren::designer {

namespace {

constexpr double kMillimetresPerPixel = 5.0 / 18.0;
constexpr double kMillimetresPerInch = 25.4;

// Pixels per one unit: 1 / (5/18) = 3.6 for millimetres and 25.4 × 3.6 = 91.44 for inches; pixels,
// and any value outside the enum, fall through to 1.
double pixelsPerUnit(DesignUnit unit)
{
    switch (unit) {
    case DesignUnit::Millimetres:
        return 1.0 / kMillimetresPerPixel;
    case DesignUnit::Inches:
        return kMillimetresPerInch / kMillimetresPerPixel;
    case DesignUnit::Pixels:
        break;
    }
    return 1.0;
}

} // namespace

DesignUnit designUnitFromStored(int stored)
{
    switch (stored) {
    case 1:
        return DesignUnit::Millimetres;
    case 2:
        return DesignUnit::Inches;
    default:
        return DesignUnit::Pixels;
    }
}

DesignUnit nextDesignUnit(DesignUnit unit)
{
    // Adds one modulo 3 and maps the result through the stored numbering: Pixels 0 → Millimetres 1
    // → Inches 2 → Pixels 0.
    return designUnitFromStored((int(unit) + 1) % 3);
}

QString designUnitName(DesignUnit unit)
{
    switch (unit) {
    case DesignUnit::Millimetres:
        return QStringLiteral("毫米");
    case DesignUnit::Inches:
        return QStringLiteral("英寸");
    case DesignUnit::Pixels:
        break;
    }
    return QStringLiteral("像素");
}

int unitDecimals(DesignUnit unit)
{
    // A pixel is 0.28 mm or 0.011 inch, so one decimal of a millimetre and two of an inch tell
    // every pixel apart and read back to the same pixel; a second millimetre decimal would
    // show a typed 36.4 as 36.39.
    switch (unit) {
    case DesignUnit::Millimetres:
        return 1;
    case DesignUnit::Inches:
        return 2;
    case DesignUnit::Pixels:
        break;
    }
    return 0;
}

double lengthInUnit(model::DesignPixels pixels, DesignUnit unit)
{
    // Divides by the factor, so 36 pixels shown in millimetres is 36 / 3.6 = 10.0.
    return pixels / pixelsPerUnit(unit);
}

double pixelsFromUnit(double length, DesignUnit unit)
{
    return length * pixelsPerUnit(unit);
}

QString formatLength(model::DesignPixels pixels, DesignUnit unit)
{
    // Pixels are printed as the plain number, with no fixed decimals.
    if (unit == DesignUnit::Pixels)
        return QString::number(pixels);
    return QString::number(lengthInUnit(pixels, unit), 'f', unitDecimals(unit));
}

QString formatPair(model::DesignPixels first, model::DesignPixels second, DesignUnit unit)
{
    const QString separator =
        unit == DesignUnit::Pixels ? QStringLiteral(";") : QStringLiteral("; ");
    return formatLength(first, unit) + separator + formatLength(second, unit);
}

std::optional<model::DesignPixels> parseLength(const QString &text, DesignUnit unit)
{
    // Trims the text and turns a comma into a point so both separators read alike: " 12,5 "
    // becomes 12.5, which in millimetres is 12.5 × 3.6 = 45 pixels.
    QString normalised = text.trimmed();
    normalised.replace(u',', u'.');
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    // Text that is not a number gives nothing, and so do infinities and NaN.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double pixels = value * pixelsPerUnit(unit);
    // A value beyond what DesignPixels can hold gives nothing instead of being rounded into range.
    if (pixels > std::numeric_limits<model::DesignPixels>::max() ||
        pixels < std::numeric_limits<model::DesignPixels>::min())
        return std::nullopt;
    return model::roundHalfEven(pixels);
}

} // namespace tovren::designer
