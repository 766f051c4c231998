/*
 * Holds the barcode editor form's values between the barcode view and the form, and builds
 * previews and notes from them. fromBarcode loads the values, sample and sampleNote drive the
 * preview, and applyTo writes them back. Settings are clamped both when loaded and when applied.
 * The module width stays as typed text until moduleMicrons parses it, so a bad width only matters
 * in ModuleWidth mode.
 */
#include "report/dialogs/BarcodeFormValues.h"

#include "report/barcode/BarcodeLayout.h"
#include "report/barcode/TqxBarcodeView.h"
#include "report/model/ListMethods.h"

#include <QLocale>
#include <cmath>

namespace tovren::dialogs {

namespace {

bool holdsExpressions(const QString &content)
{
    // Any '[' counts as an expression, even one without a matching ']'.
    return content.contains(u'[');
}

} // namespace

BarcodeFormValues BarcodeFormValues::fromBarcode(const barcode::TqxBarcodeView &code)
{
    BarcodeFormValues values;
    values.settings = code.Settings;
    values.settings.clamp();
    values.content = code.content();
    values.moduleWidthText = QString::number(values.settings.moduleMm());
    values.boxMm = code.boxMm();
    return values;
}

std::optional<qint32> BarcodeFormValues::moduleMicrons() const
{
    QString text = moduleWidthText.trimmed();
    // Full-width and ideographic separators and commas all become '.', so "0,33" parses as 0.33
    // mm, which is 330 microns. Text with a thousands separator, such as "1,000.5", becomes
    // "1.000.5" and fails to parse.
    text.replace(u'，', u'.').replace(u',', u'.').replace(u'。', u'.');
    bool ok = false;
    const double mm = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(mm))
        return std::nullopt;
    const qint32 microns = qint32(std::lround(mm * 1000));
    if (microns < barcode::BarcodeSettings::kMinModuleMicrons ||
        microns > barcode::BarcodeSettings::kMaxModuleMicrons)
        return std::nullopt;
    return microns;
}

barcode::BarcodeSymbol BarcodeFormValues::sample(const QSizeF &box) const
{
    const barcode::BarcodeSymbol own = barcode::BarcodeSymbol::encodeToFit(content, settings, box);
    // The symbology's sample content is used only when the code's own content fails and holds an
    // expression.
    if (own.isValid() || !holdsExpressions(content))
        return own;
    return barcode::BarcodeSymbol::encodeToFit(barcode::sampleContent(settings.symbology), settings,
                                               box);
}

QString BarcodeFormValues::sampleNote() const
{
    const barcode::BarcodeSymbol own = barcode::BarcodeSymbol::encode(content, settings);
    // With expressions, one of two fixed notes is returned, chosen by whether the raw content
    // encodes.
    if (holdsExpressions(content))
        return own.isValid()
                   ? QStringLiteral("内容含有表达式, 打印时换成每条记录的值; 这里按原文生成")
                   : QStringLiteral("内容含有表达式, 打印时换成每条记录的值; 这里显示的是%1的示例")
                         .arg(barcode::symbologyCaption(settings.symbology));
    if (!own.isValid())
        return own.error();
    // At a module width of its own the code may be larger than its box, which prints nothing.
    const std::optional<qint32> microns = moduleMicrons();
    // The layout check runs only in ModuleWidth mode, with a parseable width and a box that is not
    // empty.
    if (settings.sizeMode == barcode::SizeMode::ModuleWidth && microns && !boxMm.isEmpty()) {
        barcode::BarcodeSettings sized = settings;
        sized.moduleMicrons = *microns;
        return barcode::layOutBarcode(content, sized, boxMm, false).reason;
    }
    return {};
}

bool BarcodeFormValues::applyTo(barcode::TqxBarcodeView &code) const
{
    barcode::BarcodeSettings chosen = settings;
    // In ModuleWidth mode a bad width returns false and leaves the code untouched. In other modes
    // a bad width is ignored and the old width is kept.
    if (chosen.sizeMode == barcode::SizeMode::ModuleWidth) {
        const std::optional<qint32> microns = moduleMicrons();
        if (!microns)
            return false;
        chosen.moduleMicrons = *microns;
    } else if (const std::optional<qint32> microns = moduleMicrons()) {
        chosen.moduleMicrons = *microns;
    }
    chosen.clamp();
    code.Settings = chosen;
    code.Memo = model::splitLines(content);
    return true;
}

} // namespace tovren::dialogs
