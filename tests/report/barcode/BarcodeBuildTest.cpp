// Codes built from records through the command line: what the PDF shows scans back as the
// record's values, and content a code cannot hold is listed before anything is written.

#include "app/certificate/CertificateTemplate.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/demo/DemoDataWriter.h"
#include "report/barcode/BarcodeRegistration.h"
#include "report/barcode/TqxBarcodeView.h"
#include "report/model/ReportFormData.h"
#include "report/model/TemplateStream.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"
#include "tests/support/CommandRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren {

namespace {

using barcode::Symbology;
using test::runCommand;

// One barcode to put on the certificate page: object name, symbology, content with its
// [Aqy."field"] placeholders, and its box on the page.
struct PlacedCode
{
    const char *name;
    Symbology symbology;
    QString content;
    QRect box;
};

class BarcodeBuildTest : public ::testing::Test
{
protected:
    // Registers the barcode object kind before any template is read or built, then writes 5 demo
    // graduates into a fresh store.db.
    BarcodeBuildTest()
    {
        barcode::registerBarcodeObject();
        db::TDbConnection connection(db::ConnectionSpec::parse(store()));
        connection.open();
        demo::writeDemoGraduates(connection, 5, 7);
    }

    QString store() const { return dir.filePath(QStringLiteral("store.db")); }
    QString file(const QString &name) const { return dir.filePath(name); }

    /// The shipped certificate with @p codes added to its page, saved as a template file.
    QString templateWith(const std::vector<PlacedCode> &codes) const
    {
        model::TqxPages pages;
        model::TemplateSettings settings;
        model::ReportInfo info;
        model::TemplateStream stream(pages, settings, info);
        // A missing form reads as empty bytes and shows up as a failed read in the check that
        // follows.
        const QByteArray shipped =
            model::readReportFormData(app::certificateReportForm(), true).value_or(QByteArray());
        EXPECT_EQ(stream.read(shipped), model::TemplateReadResult::Loaded);
        for (const PlacedCode &placed : codes) {
            // Created through the object registry by class name, which finds the barcode kind only
            // after registerBarcodeObject.
            auto view = model::TqxGlobals::instance().objects.CreateObjectByKind(
                model::okAddIn, QString::fromLatin1(barcode::TqxBarcodeView::kClassName));
            auto &code = static_cast<barcode::TqxBarcodeView &>(*view);
            code.Name = QString::fromLatin1(placed.name);
            code.Memo = {placed.content};
            code.Settings.symbology = placed.symbology;
            // Every code gets error level Q; the QR capacity in the second test depends on it.
            code.Settings.errorLevel = barcode::ErrorLevel::Q;
            code.SetBounds(placed.box.left(), placed.box.top(), placed.box.width(),
                           placed.box.height());
            // The page takes ownership of the view.
            pages.page(0)->addObject(std::move(view));
        }
        // Every call writes the same codes.qxf, so a later call replaces the earlier template.
        const QString path = file(QStringLiteral("codes.qxf"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(stream.toBytes());
        return path;
    }

    /// The record's column values in store order.
    QStringList column(const QString &name) const
    {
        QStringList values;
        {
            // The connection and query live in an inner scope so they are gone before
            // removeDatabase, which would otherwise drop a connection still in use. The column
            // name is spliced into the SQL.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("barcode-test"));
            db.setDatabaseName(store());
            EXPECT_TRUE(db.open());
            QSqlQuery query(QStringLiteral("SELECT %1 FROM info ORDER BY rowid").arg(name), db);
            while (query.next())
                values << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("barcode-test"));
        return values;
    }

    // Uses the same named connection pattern. A failed ASSERT here returns only from this helper;
    // the test goes on.
    void execute(const QString &sql) const
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("barcode-test"));
            db.setDatabaseName(store());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("barcode-test"));
    }

    /// What zbarimg reads on page @p page of @p pdf rendered at 300 dpi, one "TYPE:data" a line.
    QStringList scanned(const QString &pdf, int page) const
    {
        const QString prefix = file(QStringLiteral("page"));
        QProcess render;
        // Renders one page to a grey PNG at 300 dpi. With -singlefile the image is written as
        // prefix.png, with no page number added.
        render.start(QStringLiteral("pdftoppm"),
                     {"-r", "300", "-gray", "-png", "-f", QString::number(page), "-l",
                      QString::number(page), "-singlefile", pdf, prefix});
        // A failed render or scan gives an empty list, which fails the size check in the test.
        if (!render.waitForFinished(60000) || render.exitCode() != 0)
            return {};
        QProcess scan;
        scan.start(QStringLiteral("zbarimg"), {"-q", prefix + QStringLiteral(".png")});
        if (!scan.waitForFinished(60000))
            return {};
        QStringList lines =
            QString::fromUtf8(scan.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Sorting puts CODE-128, EAN-13 and QR-Code lines in that order, wherever the codes sit on
        // the page.
        lines.sort();
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(BarcodeBuildTest, CodesInThePdfScanBackAsEachRecordsValues)
{
    // Skips rather than fails where the renderer or the scanner is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) is not installed";
    const QString qxf = templateWith({
        {"Barcode1", Symbology::QrCode, QStringLiteral("学号:[Aqy.\"StudID\"] 姓名:[Aqy.\"Name\"]"),
         QRect(20, 20, 150, 150)},
        {"Barcode2", Symbology::Code128, QStringLiteral("ID-[Aqy.\"StudID\"]"),
         QRect(200, 20, 240, 70)},
        {"Barcode3", Symbology::Ean13, QStringLiteral("690[Aqy.\"StudID\"]"),
         QRect(200, 100, 200, 90)},
    });
    // With --strict, content any code cannot hold stops the build.
    const test::CommandRun built = runCommand({"build", "--database", store(), "--template", qxf,
                                               "--strict", "--pdf", file("codes.pdf")});
    ASSERT_EQ(built.code, 0) << built.err.toStdString();

    const QStringList ids = column(QStringLiteral("StudID"));
    const QStringList names = column(QStringLiteral("Name"));
    ASSERT_EQ(ids.size(), 5);
    // 690 plus 9 digits makes the 12 that EAN-13 takes before its check digit.
    ASSERT_EQ(ids.at(0).size(), 9) << "twelve digits with the prefix make a valid EAN-13";
    // Pages 1 and 4 are checked against records 1 and 4, one certificate page per record.
    for (int page : {1, 4}) {
        const QString id = ids.at(page - 1);
        const QStringList codes = scanned(file("codes.pdf"), page);
        ASSERT_EQ(codes.size(), 3) << codes.join(u'\n').toStdString();
        EXPECT_EQ(codes.at(0), QStringLiteral("CODE-128:ID-") + id);
        // The check digit is added to the twelve digits printed.
        EXPECT_TRUE(codes.at(1).startsWith(QStringLiteral("EAN-13:690") + id))
            << codes.at(1).toStdString();
        // Seven characters for "EAN-13:" plus 13 digits, the check digit included.
        EXPECT_EQ(codes.at(1).size(), QStringLiteral("EAN-13:").size() + 13);
        EXPECT_EQ(codes.at(2),
                  QStringLiteral("QR-Code:学号:%1 姓名:%2").arg(id, names.at(page - 1)));
    }
}

TEST_F(BarcodeBuildTest, ContentACodeCannotHoldIsListedWithItsRecordAndStrictWritesNothing)
{
    const QString qxf = templateWith({
        {"Barcode3", Symbology::Ean13, QStringLiteral("690[Aqy.\"StudID\"]"),
         QRect(200, 100, 200, 90)},
        // Level Q holds 1663 bytes: three names' worth of 600 characters of Chinese do not fit.
        {"Barcode4", Symbology::QrCode, QStringLiteral("[Aqy.\"City\"]"), QRect(20, 20, 150, 150)},
    });
    // Record 3 gets a 10-digit number, so its code reads 6901234567890: 13 digits, the last taken
    // as the check digit. The weighted sum of 690123456789 is 128, so the check digit should be 2.
    execute(QStringLiteral("UPDATE info SET StudID = '1234567890' WHERE rowid = 3"));
    // 600 such characters take 3 bytes each in UTF-8: 1800 bytes, past the 1663 that level Q
    // holds.
    execute(QStringLiteral("UPDATE info SET City = '%1' WHERE rowid = 5")
                .arg(QString(600, QChar(u'城'))));

    // Without --strict the build still succeeds and lists each problem on standard error.
    const test::CommandRun warned = runCommand(
        {"build", "--database", store(), "--template", qxf, "--qxp", file("warned.qxp")});
    ASSERT_EQ(warned.code, 0) << warned.err.toStdString();
    const QString record3 = QStringLiteral("第 3 条记录");
    const QStringList lines = warned.err.split(u'\n');
    // Returns the first error line naming the object, or an empty string.
    const auto line = [&](const QString &object) {
        for (const QString &text : lines) {
            if (text.contains(object))
                return text;
        }
        return QString();
    };
    const QString ean = line(QStringLiteral("条码 (Barcode3):"));
    EXPECT_TRUE(ean.contains(record3)) << ean.toStdString();
    EXPECT_TRUE(ean.contains(QStringLiteral("EAN-13 的校验位不对, 最后一位应为 2")))
        << ean.toStdString();
    EXPECT_TRUE(ean.contains(QStringLiteral("6901234567890"))) << ean.toStdString();
    const QString qr = line(QStringLiteral("条码 (Barcode4):"));
    EXPECT_TRUE(qr.contains(QStringLiteral("第 5 条记录"))) << qr.toStdString();
    EXPECT_TRUE(
        qr.contains(QStringLiteral("QR 码 (纠错级别 Q) 最多能放 1663 字节, 这里有 1800 字节")))
        << qr.toStdString();
    // Exactly two problem lines: record 3's EAN-13 and record 5's QR code, and nothing for the
    // other records.
    EXPECT_EQ(warned.err.count(QStringLiteral("条码 (Barcode")), 2) << warned.err.toStdString();

    // The same data with --strict must fail and leave no PDF, so the problems are found before
    // anything is written.
    const test::CommandRun strict = runCommand({"build", "--database", store(), "--template", qxf,
                                                "--strict", "--pdf", file("refused.pdf")});
    EXPECT_NE(strict.code, 0);
    EXPECT_FALSE(QFile::exists(file("refused.pdf")));
}

} // namespace

} // namespace tovren
