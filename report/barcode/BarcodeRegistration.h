#pragma once

#include <QImage>

namespace tovren::barcode {

/// Makes the barcode object an add-in class of the report library, so templates holding codes
/// load and build, and the designer offers it on a tool button with the glyph below. Call once
/// the application object exists, before the first template is read; calling it again changes
/// nothing.
void registerBarcodeObject();

/// The designer's 16 x 16 tool-button glyph of the barcode object: bars of mixed widths.
QImage barcodeButtonGlyph();

} // namespace tovren::barcode
