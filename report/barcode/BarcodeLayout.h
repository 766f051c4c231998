#pragma once

#include "report/barcode/BarcodeSettings.h"
#include "report/barcode/BarcodeSymbol.h"

#include <QSizeF>
#include <QString>
#include <memory>

namespace tovren::barcode {

/// A code as the barcode object prints it in its box: the symbol and the width of one module,
/// or why it does not print.
struct BarcodeLayout
{
    /// Null when the code does not print, or when it was only measured.
    std::shared_ptr<const BarcodeSymbol> symbol;
    double moduleMm = 0;
    /// In Chinese; empty when the code prints.
    QString reason;
};

/// Lays @p content out in a box of @p boxMm millimetres. Unless @p painted, the code is only
/// measured (BarcodeSymbol::measure): the reason and module width come out the same at a
/// fraction of the cost, without a symbol to paint. Depends on nothing but its arguments, so
/// any thread may call it.
BarcodeLayout layOutBarcode(const QString &content, const BarcodeSettings &settings,
                            const QSizeF &boxMm, bool painted);

} // namespace tovren::barcode
