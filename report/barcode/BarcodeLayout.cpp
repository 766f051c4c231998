#include "report/barcode/BarcodeLayout.h"

#include <algorithm>
#include <cmath>

namespace tovren::barcode {

namespace {

// Below this a printed module is a dot or two of most printers: no reader takes it.
constexpr double kMinReadableModuleMm = 0.1;
// Bar heights are rounded to this many modules, so small changes of the box reuse the code.
constexpr double kBarHeightStep = 0.5;
// Any bar height measures a linear code's width and text: this one is used for it.
constexpr double kMeasuringBarHeight = 50;

QString millimetres(double mm)
{
    return QString::number(mm, 'f', mm < 1 ? 2 : 1);
}

} // namespace

BarcodeLayout layOutBarcode(const QString &content, const BarcodeSettings &given, const QSizeF &box,
                            bool painted)
{
    BarcodeSettings settings = given;
    settings.clamp();
    auto measured = std::make_shared<const BarcodeSymbol>(
        painted ? BarcodeSymbol::encode(content, settings, kMeasuringBarHeight)
                : BarcodeSymbol::measure(content, settings));
    BarcodeLayout layout;
    if (!measured->isValid()) {
        layout.reason = measured->error();
        return layout;
    }
    const QSizeF modules = measured->shapes().size;
    const bool fit = settings.sizeMode == SizeMode::FitToBox;
    const double module = fit ? measured->moduleToFit(box) : settings.moduleMm();
    if (!fit) {
        const bool tooWide = modules.width() * module > box.width() + 0.05;
        const bool tooHigh =
            !settings.isLinear() && modules.height() * module > box.height() + 0.05;
        if (tooWide || tooHigh) {
            layout.reason =
                QStringLiteral("按模块宽度 %1 毫米, 条码要 %2 x %3 毫米, 框只有 %4 x %5 毫米")
                    .arg(millimetres(module))
                    .arg(millimetres(modules.width() * module))
                    .arg(
                        millimetres(settings.isLinear() ? box.height() : modules.height() * module))
                    .arg(millimetres(box.width()))
                    .arg(millimetres(box.height()));
            return layout;
        }
    } else if (!(module >= kMinReadableModuleMm)) {
        layout.reason = QStringLiteral("框太小, 每个模块只有 %1 毫米宽, 印出来无法扫读")
                            .arg(QString::number(std::max(0.0, module), 'f', 3));
        return layout;
    }
    layout.moduleMm = module;
    if (!painted)
        return layout;
    layout.symbol = std::move(measured);
    if (settings.isLinear()) {
        const double wanted = layout.symbol->barHeightFor(box.height() / module);
        const double barHeight = std::round(wanted / kBarHeightStep) * kBarHeightStep;
        if (barHeight != kMeasuringBarHeight)
            layout.symbol = std::make_shared<const BarcodeSymbol>(
                BarcodeSymbol::encode(content, settings, barHeight));
    }
    return layout;
}

} // namespace tovren::barcode
