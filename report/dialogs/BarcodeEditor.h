#pragma once

#include "report/dialogs/TqxBarcodeForm.h"

#include <functional>

class QWidget;

namespace tovren::barcode {
class TqxBarcodeView;
}
namespace tovren::platform {
class DialogProvider;
}

namespace tovren::dialogs {

/// Opens the barcode editor on @p code, as its double-click and its "Barcode" property do.
/// Only when the person confirms is @p beforeChange called (the caller's undo step) and then
/// every choice written into the code; true in that case.
bool editBarcodeObject(barcode::TqxBarcodeView &code, platform::DialogProvider &dialogs,
                       const BarcodeEditorServices &services,
                       const std::function<void()> &beforeChange, QWidget *parent = nullptr);

} // namespace tovren::dialogs
