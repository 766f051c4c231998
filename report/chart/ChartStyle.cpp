/*
 * Decides how a chart's values look: a repeating colour cycle, value and percentage texts that do
 * not follow the system locale, and the font shared by legends and marks.
 */
#include "report/chart/ChartStyle.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace tovren::chart {

namespace {

// 8 points at the 96 pixels per inch of the chart's design scale.
constexpr int kChartFontPixels = 11;

QString withoutTrailingZeros(QString text)
{
    // Only text with a decimal point loses trailing zeros, so "1200" stays whole, "12.500" becomes
    // "12.5" and "3.000" becomes "3".
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QColor paletteColor(qsizetype index)
{
    static constexpr std::array<QRgb, 14> kPalette{
        0xFF0000, 0x008000, 0xFFFF00, 0x0000FF, 0x808080, 0xFF00FF, 0x008080,
        0x000080, 0x800000, 0x00FF00, 0x808000, 0x800080, 0xC0C0C0, 0x00FFFF,
    };
    // The index wraps around the 14 colours: index 15 gets the same colour as index 1.
    return QColor::fromRgb(kPalette[size_t(index) % kPalette.size()]);
}

QString valueText(double value)
{
    // The C locale with default options groups thousands with ',' and uses a '.' decimal point on
    // any system. 1234.5 gives "1,234.500" and then "1,234.5". A small negative value that rounds
    // to "-0.000" ends as "-0" and is shown as "0".
    QLocale grouped(QLocale::C);
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString text = withoutTrailingZeros(grouped.toString(value, 'f', 3));
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString shownValue(const ChartPoint &point)
{
    return point.shown.isEmpty() ? valueText(point.value) : point.shown;
}

QString markText(MarkStyle style, const ChartPoint &point, double seriesTotal)
{
    // The point's absolute value is divided by the absolute total, as absoluteTotal sums it, and a
    // zero total gives 0. A value of -2 in a total of 8 gives "25 %".
    const double percent = seriesTotal > 0 ? std::abs(point.value) / seriesTotal * 100.0 : 0.0;
    const QString percentText =
        withoutTrailingZeros(QString::number(percent, 'f', 2)) + QStringLiteral(" %");
    switch (style) {
    case MarkStyle::Percent:
        return percentText;
    case MarkStyle::Label:
        return point.label;
    case MarkStyle::LabelPercent:
        return point.label + u' ' + percentText;
    case MarkStyle::LabelValue:
        return point.label + u' ' + shownValue(point);
    case MarkStyle::Value:
        // Value leaves the switch and shows the value as printed.
        break;
    }
    return shownValue(point);
}

double absoluteTotal(const ChartSeriesData &series)
{
    double total = 0;
    for (const ChartPoint &point : series.points)
        total += std::abs(point.value);
    return total;
}

QFont chartFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("宋体")});
    font.setPixelSize(kChartFontPixels);
    return font;
}

} // namespace tovren::chart
