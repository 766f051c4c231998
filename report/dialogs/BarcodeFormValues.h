#pragma once

#include "report/barcode/BarcodeSettings.h"
#include "report/barcode/BarcodeSymbol.h"

#include <QSizeF>
#include <QString>
#include <optional>

namespace tovren::barcode {
class TqxBarcodeView;
}

namespace tovren::dialogs {

/// The barcode editor's values without widgets: read from a code, edited, shown as a sample,
/// and written back in one step that writes everything or nothing.
struct BarcodeFormValues
{
    barcode::BarcodeSettings settings;
    QString content;
    /// The module width in millimetres as typed.
    QString moduleWidthText;
    /// The code's box in millimetres; empty when unknown.
    QSizeF boxMm;

    static BarcodeFormValues fromBarcode(const barcode::TqxBarcodeView &code);

    /// The typed module width in micrometres, or nothing when it is no number within range.
    std::optional<qint32> moduleMicrons() const;

    /// The code the sample shows: the content itself, or a sample of the kind while the content
    /// holds expressions whose values only the build knows.
    /// It is laid out for a box of @p box's proportions.
    barcode::BarcodeSymbol sample(const QSizeF &box) const;
    /// A line under the sample: why the content makes no code or, at the typed module width,
    /// does not fit the box, or that the sample stands in for expressions; empty when the sample
    /// is the content as it prints.
    QString sampleNote() const;

    /// Writes every value into @p code. False, with the code left as it was, when the module
    /// width is needed and no valid number.
    bool applyTo(barcode::TqxBarcodeView &code) const;
};

} // namespace tovren::dialogs
