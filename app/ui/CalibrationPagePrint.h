#pragma once

#include <QByteArray>
#include <QString>

namespace tovren::output {
class TqxPrinter;
}
namespace tovren::platform {
class DialogProvider;
class SettingsStore;
} // namespace tovren::platform

namespace tovren::app {

/// Prints the calibration page of a certificate template on the printer active in the printer
/// layer, as `tovren calibrate --page` does: through the printer's calibration (kept in the
/// settings store), like every other job, so laid over a blank form it shows what is left to
/// mend. The virtual printer writes it into a PDF file the clerk names.
///
/// It works on a report of its own, so the pages of a preview that is open stay as they are.
/// Nothing passed is owned; all must outlive the object (the settings may be null: no
/// calibration).
class CalibrationPagePrint
{
public:
    CalibrationPagePrint(output::TqxPrinter &printerLayer, platform::DialogProvider &dialogs,
                         platform::SettingsStore *settings);

    /// Prints the page for the template in @p templateBytes; says through the dialogs what
    /// failed. False when nothing was printed (also when the clerk named no file).
    bool print(const QByteArray &templateBytes);

private:
    void showError(const QString &text);

    output::TqxPrinter &m_layer;
    platform::DialogProvider &m_dialogs;
    platform::SettingsStore *m_settings;
};

} // namespace tovren::app
