#include "report/dialogs/BarcodeEditor.h"

#include "report/barcode/TqxBarcodeView.h"

namespace tovren::dialogs {

bool editBarcodeObject(barcode::TqxBarcodeView &code, platform::DialogProvider &dialogs,
                       const BarcodeEditorServices &services,
                       const std::function<void()> &beforeChange, QWidget *parent)
{
    TqxBarcodeForm form(BarcodeFormValues::fromBarcode(code), dialogs, services, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The form refuses OK for values that do not apply, so checking first keeps the undo step
    // from recording an edit that never happens.
    barcode::TqxBarcodeView probe;
    if (!form.values().applyTo(probe))
        return false;
    if (beforeChange)
        beforeChange();
    return form.values().applyTo(code);
}

} // namespace tovren::dialogs
