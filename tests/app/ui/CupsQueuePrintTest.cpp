// Prints certificates through a real CUPS scheduler with the cups-pdf queue, from the window and
// from `tovren print`, and reads what the driver made of them.
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/demo/DemoDataWriter.h"
#include "app/ui/MainWindow.h"
#include "report/preview/TqxPreviewForm.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/CupsPdfQueue.h"
#include "tests/support/PopplerTools.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tovren;

namespace {

// The resolution used to rasterise driver output, and the basis of mm() conversions.
constexpr int kDotsPerInch = 300;

/// What the driver printed: its page sizes, title and the first page's ink.
struct DriverOutput
{
    // pdfinfo's text for pages 1 to 99, holding the page count, each page's size and the title.
    QString info;
    // Pixel size of page 1 rendered at kDotsPerInch.
    QSize pagePixels;
    // The smallest rectangle covering every dark pixel of page 1; it stays invalid when the page
    // has none.
    QRect inkBounds;
};

// Saves the bytes as name.pdf in folder, runs pdfinfo on it, renders its first page in grey to
// name.pgm, then scans that image for ink.
DriverOutput readDriverOutput(const QByteArray &pdfBytes, const QString &folder,
                              const QString &name)
{
    const QString pdf = folder + u'/' + name + QStringLiteral(".pdf");
    QFile file(pdf);
    file.open(QIODevice::WriteOnly);
    file.write(pdfBytes);
    file.close();
    DriverOutput output;
    output.info = test::popplerOutput(QStringLiteral("pdfinfo"),
                                      {QStringLiteral("-l"), QStringLiteral("99"), pdf});
    const QString prefix = folder + u'/' + name;
    // -singlefile drops pdftoppm's page-number suffix, which is why prefix.pgm can be loaded
    // directly below.
    test::popplerOutput(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QString::number(kDotsPerInch), QStringLiteral("-l"),
                         QStringLiteral("1"), QStringLiteral("-gray"),
                         QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".pgm"));
    output.pagePixels = page.size();
    // Pixels darker than mid-grey (below 128) count as ink, and the union grows the rectangle one
    // pixel at a time.
    for (int y = 0; y < page.height(); ++y) {
        const auto *line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            if (line[x] < 128)
                output.inkBounds |= QRect(x, y, 1, 1);
    }
    return output;
}

QString mm(int pixels)
{
    // Converts a pixel difference to millimetres at 300 dpi; for example, 2 pixels give 2 × 25.4 /
    // 300 = 0.17 mm.
    return QString::number(pixels * 25.4 / kDotsPerInch, 'f', 2) + QStringLiteral(" mm");
}

// Prints two certificates from the main window to the cups-pdf queue, saving the previewed pages
// as a .qxp along the way, then prints that file with the print command. Both jobs must be two
// titled A5 pages whose ink lies within a pixel of each other. The command's job must also match
// the PDF export turned a quarter.
TEST(CupsQueuePrint, TheWindowAndThePrintCommandSendA5LandscapeJobsThatPrintAlike)
{
    test::CupsPdfQueue queue;
    if (!queue.skipReason().isEmpty())
        GTEST_SKIP() << "no CUPS scheduler with the cups-pdf queue: "
                     << queue.skipReason().toStdString()
                     << " (apt-get install cups printer-driver-cups-pdf)";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";

    QTemporaryDir dir;
    db::TDbConnection connection(
        db::ConnectionSpec::parse(dir.filePath(QStringLiteral("store.db"))));
    demo::writeDemoGraduates(connection, 2, 5);
    test::ScriptedDialogs dialogs;
    app::TForm1 window(connection, dialogs);
    window.show();
    const QString qxp = dir.filePath(QStringLiteral("毕业证书.qxp"));
    bool printed = false;
    // The opener saves the pages first, so the print command below has a file to print. It then
    // queues the dialog handling before printPages blocks in the print dialog.
    window.setPreviewOpener([&](preview::TqxPreviewForm &preview) {
        dialogs.fileNames << qxp;
        ASSERT_TRUE(preview.savePages());
        // A zero-delay timer fires once the modal dialog's event loop is running; it picks the
        // CUPS queue in CB1 and accepts.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the print dialog did not open";
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("CB1"));
            const int queueIndex =
                printers->findText(QLatin1String(test::CupsPdfQueue::kQueueName));
            ASSERT_GE(queueIndex, 0) << "the window lists the CUPS queue";
            printers->setCurrentIndex(queueIndex);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach
            // whatever the dialog does on a user's pick.
            emit printers->activated(queueIndex);
            dialog->accept();
        });
        printed = preview.printPages();
    });
    // A spin box value of 2 is what the two-page checks below expect.
    window.SpinEdit1->setValue(2);
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    ASSERT_TRUE(printed);
    QString problem;
    // Taking the window's output before the command runs keeps the two jobs apart.
    const QByteArray fromWindow = queue.takeNextOutput(&problem);
    ASSERT_FALSE(fromWindow.isEmpty()) << problem.toStdString();

    const test::CommandRun command =
        test::runCommand({QStringLiteral("print"), qxp, QStringLiteral("--printer"),
                          QLatin1String(test::CupsPdfQueue::kQueueName)});
    ASSERT_EQ(command.code, 0) << command.err.toStdString();
    const QByteArray fromCommand = queue.takeNextOutput(&problem);
    ASSERT_FALSE(fromCommand.isEmpty()) << problem.toStdString();

    const DriverOutput byWindow =
        readDriverOutput(fromWindow, dir.path(), QStringLiteral("window"));
    const DriverOutput byCommand =
        readDriverOutput(fromCommand, dir.path(), QStringLiteral("command"));
    for (const DriverOutput *output : {&byWindow, &byCommand}) {
        EXPECT_TRUE(output->info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
            << output->info.toStdString();
        // The driver gets an A5 sheet (upright, the landscape page turned on it), not A4.
        EXPECT_EQ(output->info.count(QRegularExpression(QStringLiteral("size:\\s+421 x 595 pts"))),
                  2)
            << output->info.toStdString();
        EXPECT_FALSE(output->info.contains(QStringLiteral("Untitled")))
            << "the job carries the document's name: " << output->info.toStdString();
        ASSERT_TRUE(output->inkBounds.isValid());
    }
    // The certificate as written to PDF, landscape, turned a quarter as the driver lays it on
    // the upright sheet.
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    ASSERT_EQ(
        test::runCommand({QStringLiteral("export"), qxp, QStringLiteral("--pdf"), exported}).code,
        0);
    QFile exportedFile(exported);
    ASSERT_TRUE(exportedFile.open(QIODevice::ReadOnly));
    const DriverOutput asExported =
        readDriverOutput(exportedFile.readAll(), dir.path(), QStringLiteral("exported"));
    // The driver's A5 is 421 pt wide where the document's is 419.5: it centres the page.
    const QRect e = asExported.inkBounds;
    // across is the sideways centring shift: the driver page's width minus the exported page's
    // height, halved. At 300 dpi these are roughly 1754 and 1748 pixels, giving about 3.
    const int across = (byCommand.pagePixels.width() - asExported.pagePixels.height()) / 2;
    // A quarter turn maps an exported point (x, y) to (y + across, width - 1 - x). The turned box
    // therefore takes its left and right from the exported top and bottom, and its top and bottom
    // from the mirrored right and left.
    const QRect turned(QPoint(e.top() + across, asExported.pagePixels.width() - 1 - e.right()),
                       QPoint(e.bottom() + across, asExported.pagePixels.width() - 1 - e.left()));
    // Half a point of that centring is lost to whole pixels: 2 pixels are 0.17 mm.
    const QRect c = byCommand.inkBounds;
    EXPECT_LE(std::abs(c.left() - turned.left()), 2) << mm(c.left() - turned.left()).toStdString();
    EXPECT_LE(std::abs(c.top() - turned.top()), 2) << mm(c.top() - turned.top()).toStdString();
    EXPECT_LE(std::abs(c.right() - turned.right()), 2)
        << mm(c.right() - turned.right()).toStdString();
    EXPECT_LE(std::abs(c.bottom() - turned.bottom()), 2)
        << mm(c.bottom() - turned.bottom()).toStdString();

    // The window's and the command's jobs may differ by at most one pixel on each edge.
    const QRect a = byWindow.inkBounds;
    const QRect b = byCommand.inkBounds;
    // One pixel at 300 dpi is 0.085 mm.
    EXPECT_LE(std::abs(a.left() - b.left()), 1) << mm(a.left() - b.left()).toStdString();
    EXPECT_LE(std::abs(a.top() - b.top()), 1) << mm(a.top() - b.top()).toStdString();
    EXPECT_LE(std::abs(a.right() - b.right()), 1) << mm(a.right() - b.right()).toStdString();
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1) << mm(a.bottom() - b.bottom()).toStdString();
}

} // namespace
