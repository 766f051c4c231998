/*
 * Loads a certificate template from bytes into a report local to this call. That report is turned
 * into a calibration page annotated with the active printer's stored offsets, scale and today's
 * date. The page is then sent through a print job carrying that same calibration. Failures are
 * shown through the dialog provider and make print return false. A destination that yields no
 * device also returns false, without a message.
 */
#include "app/ui/CalibrationPagePrint.h"

#include "app/certificate/CalibrationPage.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/TqxReport.h"
#include "report/output/PrintDevice.h"
#include "report/output/PrintJob.h"
#include "report/output/PrinterCalibration.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/DialogProvider.h"
#include "report/preview/EmfPagesPrintSource.h"
#include "report/preview/PrintDestination.h"

#include <QBuffer>

namespace tovren::app {

namespace {
const QString kTitle = QStringLiteral("校准页");
}

CalibrationPagePrint::CalibrationPagePrint(output::TqxPrinter &printerLayer,
                                           platform::DialogProvider &dialogs,
                                           platform::SettingsStore *settings)
    : m_layer(printerLayer)
    , m_dialogs(dialogs)
    , m_settings(settings)
{}

void CalibrationPagePrint::showError(const QString &text)
{
    m_dialogs.messageBox(text, kTitle, platform::mb_Ok | platform::mb_IconError);
}

bool CalibrationPagePrint::print(const QByteArray &templateBytes)
{
    engine::TqxComponentRegistry registry;
    // The registry and the report live only for this call, so nothing of them outlives print.
    engine::TqxReport report(QStringLiteral("qxReport1"), nullptr, registry, &m_layer);
    report.ShowProgress = false;
    QBuffer stream;
    stream.setData(templateBytes);
    stream.open(QIODevice::ReadOnly);
    report.ReadTemplate(stream);
    // Calibrations are kept by the printer's name, the virtual printer's included.
    const QString printer = m_layer.printerNames().value(m_layer.activeIndex());
    const output::PrinterCalibration calibration =
        m_settings ? output::PrinterCalibrations(*m_settings).read(printer)
                   : output::PrinterCalibration{};
    const CalibrationNote note{printer, calibration.offsetXMm, calibration.offsetYMm,
                               calibration.scalePercent, QDate::currentDate()};
    if (!makeCalibrationPage(report, note)) {
        showError(QStringLiteral("证书模板中没有页, 无法打印校准页。"));
        return false;
    }
    const std::unique_ptr<output::PrintDevice> device =
        preview::PrintDestination(m_layer, m_dialogs).open(kTitle);
    // When no device is opened (for instance, no file was named), false is returned without a
    // message.
    if (!device)
        return false;
    preview::EmfPagesPrintSource source(report.EMFPages());
    output::PrintJob job(m_layer, source, *device);
    // The page goes through the same calibration it describes, so the printed sheet shows the
    // error left over.
    job.setCalibration(calibration);
    if (job.run(output::PrintParameters{}, kTitle) != output::PrintJob::Outcome::Finished) {
        showError(QStringLiteral("校准页没有打印出来。\n") + job.errorString());
        return false;
    }
    return true;
}

} // namespace tovren::app
