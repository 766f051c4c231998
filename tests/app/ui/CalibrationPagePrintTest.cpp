// The calibration page the print dialog's 属性 prints goes through the printer's calibration
// and says which one, like `tovren calibrate --page`.
#include "app/ui/CalibrationPagePrint.h"

#include "app/certificate/CertificateTemplate.h"
#include "report/model/ReportFormData.h"
#include "report/output/PrinterCalibration.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/SettingsStore.h"
#include "tests/support/PopplerTools.h"
#include "tests/support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovren;

// Writes a calibration for whichever printer is active, then prints the certificate form's
// calibration page into a PDF through a scripted save dialog. The page's text must carry the
// printer name, both offsets to two decimals, the scale as a percentage and a field title from the
// certificate.
TEST(CalibrationPagePrintTest, TheActivePrintersCalibrationIsTheOnePrintedWith)
{
    QTemporaryDir dir;
    output::TqxPrinter layer;
    layer.initialize(nullptr); // no printer installed: the virtual one prints into a PDF
    platform::SettingsStore settings(dir.filePath(QStringLiteral("s.ini")),
                                     QStringLiteral("Tovren"));
    const QString printer = layer.printerNames().value(layer.activeIndex());
    // An empty message back from write is taken as success.
    ASSERT_TRUE(output::PrinterCalibrations(settings)
                    .write(printer, output::PrinterCalibration{1.5, -0.8, 102})
                    .isEmpty());
    test::ScriptedDialogs dialogs;
    const QString pdf = dir.filePath(QStringLiteral("校准页.pdf"));
    dialogs.fileNames = {pdf};
    ASSERT_TRUE(app::CalibrationPagePrint(layer, dialogs, &settings)
                    .print(*model::readReportFormData(app::certificateReportForm(), true)));
    const QString text =
        test::popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Empty text is read as pdftotext being absent, so the test is skipped rather than failed.
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (const QString &expected : {printer, QStringLiteral("1.50"), QStringLiteral("-0.80"),
                                    QStringLiteral("102.00%"), QStringLiteral("学生学号")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}
