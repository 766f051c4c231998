// Graduates' photos taken per record from files beside the store: printed upright, scaled to
// their box as JPEG in the PDF, and a missing or escaping file listed by record before anything
// is spent on it.
#include "app/certificate/CertificateTemplate.h"
#include "app/cli/Command.h"
#include "app/cli/Commands.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/demo/DemoDataWriter.h"
#include "report/model/ReportFormData.h"
#include "report/model/ReportInfo.h"
#include "report/model/TemplateStream.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"
#include "report/model/TqxPictureView.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/PopplerTools.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tovren::cli {

namespace {

using test::CommandRun;
using test::runCommand;

// The photo box in design pixels: 30 x 40, a passport photo's proportions.
constexpr int kBoxLeft = 620;
constexpr int kBoxTop = 120;
// 90 x 120 keeps the 3:4 ratio of a 30 x 40 photo.
constexpr int kBoxWidth = 90;
constexpr int kBoxHeight = 120;

/// The shipped certificate with a picture taking its photo per record from @p fileName.
QByteArray certificateWithPhoto(const QString &fileName, quint16 flags)
{
    // The stream reads into and writes from these three objects, so the picture added to pages is
    // serialized with the shipped form.
    model::TqxPages pages;
    model::TemplateSettings settings;
    model::ReportInfo info;
    model::TemplateStream stream(pages, settings, info);
    // value_or gives an empty array when the form data cannot be read, and the read then fails
    // this check instead of crashing.
    EXPECT_EQ(
        stream.read(
            model::readReportFormData(app::certificateReportForm(), true).value_or(QByteArray())),
        model::TemplateReadResult::Loaded);
    auto picture = std::make_unique<model::TqxPictureView>();
    picture->Name = QStringLiteral("Photo1");
    picture->SetBounds(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
    picture->Flags = flags;
    picture->setPhotoFileName(fileName);
    // The picture goes on the first page only. The build repeats that page per record, and the
    // picture's file name is filled from each record.
    pages.page(0)->addObject(std::move(picture));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    stream.write(out);
    return out.data();
}

/// A JPEG stored sideways, @p width x @p height, red in its stored top-left quarter, with the
/// EXIF orientation 6 that says it is to be turned a quarter clockwise to stand upright.
QByteArray sidewaysJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The temporary QPainter ends at the end of this statement, so its drawing is finished before
    // the image is saved.
    QPainter(&image).fillRect(0, 0, width / 2, height / 2, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", 95));
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01", 2) +
                            QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) +
                            QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment length counts its own two bytes plus the payload and is big-endian, hence
    // size() + 2 stored with qToBigEndian.
    const quint16 length = qToBigEndian(quint16(payload.size() + 2));
    segment += QByteArray(reinterpret_cast<const char *>(&length), 2) + payload;
    // The APP1 segment goes right after the two-byte SOI marker, ahead of the encoded image, where
    // EXIF readers look for it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

class RecordPhotoBuildTest : public ::testing::Test
{
protected:
    // dir is built before this body runs, so store() already names a file inside it. demo-data's
    // writer fills it with 4 graduates, and 照片 is the folder the template's file names start with.
    RecordPhotoBuildTest()
    {
        db::TDbConnection connection(db::ConnectionSpec::parse(store()));
        connection.open();
        demo::writeDemoGraduates(connection, 4, 7);
        QDir(dir.path()).mkpath(QStringLiteral("照片"));
    }

    QString store() const { return dir.filePath(QStringLiteral("store.db")); }
    QString file(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Opens a fresh connection each call so the ids reflect what is in the store now. Ordering by
    // ID gives the order the tests match records by.
    QStringList studentIds() const
    {
        db::TDbConnection connection(db::ConnectionSpec::parse(store()));
        connection.open();
        QSqlQuery query(connection.database());
        query.exec(QStringLiteral("select StudID from info order by ID"));
        QStringList ids;
        while (query.next())
            ids << query.value(0).toString();
        return ids;
    }

    QTemporaryDir dir;
};

// Each of the 4 records gets a sideways 1600 x 1200 photo. --strict makes any unreadable or
// missing photo fail the whole run.
TEST_F(RecordPhotoBuildTest, PhotosPrintUprightAsJpegScaledToTheirBoxAt300Dpi)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Stored 1600 x 1200 sideways, so 1200 x 1600 upright: the box's proportions, far more
    // pixels than it prints.
    const QStringList ids = studentIds();
    ASSERT_EQ(ids.size(), 4);
    for (const QString &id : ids)
        write(QStringLiteral("照片/%1.jpg").arg(id), sidewaysJpeg(1600, 1200));
    // The bracketed part is filled from each record's StudID, so record n reads 照片/<its
    // StudID>.jpg. Stretched with kept aspect fits the upright 3:4 photo to the 3:4 box.
    write(QStringLiteral("photo.qxf"),
          certificateWithPhoto(QStringLiteral("照片/[Aqy.\"StudID\"].jpg"),
                               model::TqxView::kStretchedFlag |
                                   model::TqxPictureView::kKeepAspectFlag));
    const CommandRun run = runCommand({"build", "--database", store(), "--template",
                                       file("photo.qxf"), "--pdf", file("out.pdf"), "--strict"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();

    // One JPEG image per certificate, its pixels those of the box at 300 dpi.
    const QStringList images =
        test::popplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file("out.pdf")})
            .split(u'\n')
            .filter(QStringLiteral(" image "));
    ASSERT_EQ(images.size(), 4);
    // Scales the box from the design rate to 300 dpi: 90 * 300 / 91.6256... ≈ 294.7, so 295 pixels
    // wide, and 120 gives ≈ 392.9, so 393 high. That is far below the 1200 x 1600 source, so the
    // photo was resampled.
    const int boxWidth = qRound(kBoxWidth * 300 / 91.6256157635468);
    const int boxHeight = qRound(kBoxHeight * 300 / 91.6256157635468);
    for (const QString &line : images) {
        // In pdfimages -list output, fields 3, 4 and 8 are width, height and encoding. The ±1
        // allows for rounding of the scaled size.
        const QStringList fields = line.simplified().split(u' ');
        ASSERT_GE(fields.size(), 9) << line.toStdString();
        EXPECT_NEAR(fields.at(3).toInt(), boxWidth, 1) << line.toStdString();
        EXPECT_NEAR(fields.at(4).toInt(), boxHeight, 1) << line.toStdString();
        EXPECT_EQ(fields.at(8), QStringLiteral("jpeg")) << line.toStdString();
    }

    // Upright, the stored top-left corner is the top right: red there, white at the top left.
    const QString prefix = file(QStringLiteral("page"));
    // Renders only page 1 into one file named prefix.ppm, at the rate whose pixel grid the box
    // constants below index directly.
    test::popplerOutput(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("91.6256157635468"),
                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                         QStringLiteral("1"), QStringLiteral("-singlefile"), file("out.pdf"),
                         prefix});
    const QImage page(prefix + QStringLiteral(".ppm"));
    ASSERT_FALSE(page.isNull());
    // The band starts 16 pixels down the page.
    const QPoint box(kBoxLeft, kBoxTop + 16);
    // Samples at quarter points of the box, e.g. (67, 30) past its corner for the top right.
    // Turning the stored image a quarter clockwise moves its red top-left quarter there.
    const QColor topRight = page.pixelColor(box + QPoint(kBoxWidth * 3 / 4, kBoxHeight / 4));
    const QColor topLeft = page.pixelColor(box + QPoint(kBoxWidth / 4, kBoxHeight / 4));
    const QColor bottomRight = page.pixelColor(box + QPoint(kBoxWidth * 3 / 4, kBoxHeight * 3 / 4));
    EXPECT_GT(topRight.red(), 200);
    EXPECT_LT(topRight.green(), 60);
    // White has high green and the red quarter does not, so high green at the top left shows the
    // red did not stay in its stored corner.
    EXPECT_GT(topLeft.green(), 200) << "the photo was not turned";
    EXPECT_GT(bottomRight.green(), 200);
}

TEST_F(RecordPhotoBuildTest, MissingDamagedAndEscapingPhotosAreListedByRecordAndStopStrict)
{
    const QStringList ids = studentIds();
    ASSERT_EQ(ids.size(), 4);
    // Record 1 has a readable photo, record 2 none, record 3 bytes that are no image, and record 4
    // a path climbing out of the store's folder.
    write(QStringLiteral("照片/%1.jpg").arg(ids.at(0)), sidewaysJpeg(160, 120));
    write(QStringLiteral("照片/%1.jpg").arg(ids.at(2)), "not a picture at all");
    write(QStringLiteral("outside.jpg"), sidewaysJpeg(160, 120));
    write(QStringLiteral("photo.qxf"),
          certificateWithPhoto(QStringLiteral("照片/[Aqy.\"P\"].jpg"),
                               model::TqxView::kStretchedFlag | model::TqxPictureView::kCropFlag));
    // The second record has no file, the fourth names one outside the store's folder.
    const QString sql = QStringLiteral(
        "Select info.*, case ID when 4 then '../../outside' else StudID end as P from info "
        "order by ID");

    // With --strict the listed problems stop the build before the PDF file is created.
    const CommandRun strict =
        runCommand({"build", "--database", store(), "--template", file("photo.qxf"), "--sql", sql,
                    "--pdf", file("strict.pdf"), "--strict"});
    EXPECT_NE(strict.code, 0);
    EXPECT_FALSE(QFile::exists(file("strict.pdf")));

    const CommandRun lenient =
        runCommand({"build", "--database", store(), "--template", file("photo.qxf"), "--sql", sql,
                    "--pdf", file("all.pdf")});
    ASSERT_EQ(lenient.code, 0) << lenient.err.toStdString();
    EXPECT_TRUE(QFile::exists(file("all.pdf")));
    const QStringList warnings = lenient.err.split(u'\n', Qt::SkipEmptyParts);
    // Returns the one warning line that has @p reason, or text such as "2 lines" that fails the
    // contains check below and so exposes a missing or repeated warning.
    const auto lineFor = [&](const QString &reason) {
        const QStringList found = warnings.filter(reason);
        return found.size() == 1 ? found.first() : QStringLiteral("%1 lines").arg(found.size());
    };
    EXPECT_TRUE(lineFor(QStringLiteral("照片文件不存在")).contains(ids.at(1)))
        << lenient.err.toStdString();
    EXPECT_TRUE(lineFor(QStringLiteral("照片文件读不出来")).contains(ids.at(2)))
        << lenient.err.toStdString();
    EXPECT_TRUE(lineFor(QStringLiteral("照片路径跳出了允许的文件夹")).contains(ids.at(3)))
        << lenient.err.toStdString();
    // Exactly three photo warnings, one per bad record; record 1's good photo raises none.
    EXPECT_EQ(warnings.filter(QStringLiteral("照片")).size(), 3) << lenient.err.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
        const QStringList images = test::popplerOutput(QStringLiteral("pdfimages"),
                                                       {QStringLiteral("-list"), file("all.pdf")})
                                       .split(u'\n')
                                       .filter(QStringLiteral(" image "));
        // Records 2 to 4 print without a photo in the lenient run, so only record 1's image is in
        // the PDF.
        EXPECT_EQ(images.size(), 1) << "only the first record's photo prints";
    }
}

} // namespace

} // namespace tovren::cli
