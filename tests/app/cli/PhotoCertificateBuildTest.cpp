// The shipped certificate with a photo box and a QR code, as a clerk builds it from the command
// line: each graduate's own photo (a file beside the store or one stored by the photo import),
// the code of the graduate's own data, and a graduate without a photo named before printing.
#include "app/certificate/PhotoCertificateTemplate.h"
#include "app/demo/DemoDataWriter.h"
#include "report/barcode/BarcodeRegistration.h"
#include "report/model/ReportInfo.h"
#include "report/model/TemplatePageList.h"
#include "report/model/TemplateStream.h"
#include "report/model/TqxPages.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/PopplerTools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren::cli {

namespace {

QString sourceDataFile(const QString &relative)
{
    return QStringLiteral(TOVREN_TEST_SOURCE_DATA_DIR "/") + relative;
}

/// What zbarimg reads from @p png, one decoded text per code, or nothing when it finds none.
QStringList decodedCodes(const QString &png)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    if (!zbar.waitForFinished(20000))
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

struct Graduate
{
    QString studId, name, cardId, school, endYear, endMonth;
};

QList<Graduate> graduates(const QString &store)
{
    QList<Graduate> found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("g"));
        db.setDatabaseName(store);
        EXPECT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("select StudID, Name, CardID, SchoolName, EndYear, "
                                       "EndMonth from info order by StudID"),
                        db);
        while (query.next())
            found.append({query.value(0).toString(), query.value(1).toString(),
                          query.value(2).toString(), query.value(3).toString(),
                          query.value(4).toString(), query.value(5).toString()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("g"));
    return found;
}

/// A 600 x 800 portrait photo, red at the top, so the page shows whether it printed upright.
void writePhoto(const QString &path)
{
    QImage photo(600, 800, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            photo.setPixel(x, y, qRgb(220, 0, 0));
    ASSERT_TRUE(photo.save(path, "JPEG", 90));
}

} // namespace

TEST(PhotoCertificate, ShippedTemplateIsWhatTheLayoutProduces)
{
    barcode::registerBarcodeObject(); // as the program does at start
    QFile shipped(sourceDataFile(QStringLiteral("templates/照片二维码证书.qxf")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), app::buildPhotoCertificateStream())
        << "regenerate with: tovren template-save --photo data/templates/照片二维码证书.qxf "
           "(and data/gallery/照片二维码证书.qxt)";
    // The gallery's copy holds the same template behind its description.
    EXPECT_TRUE(QFileInfo(sourceDataFile(QStringLiteral("gallery/照片二维码证书.qxt"))).isFile());
}

TEST(PhotoCertificate, EachGraduateGetsOwnPhotoAndCodeAndAMissingPhotoIsNamed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    barcode::registerBarcodeObject();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString store = folder.filePath(QStringLiteral("store.db"));
    ASSERT_EQ(test::runCommand({QStringLiteral("demo-data"), QStringLiteral("--count"),
                                QStringLiteral("3"), QStringLiteral("--database"), store})
                  .code,
              0);
    const QList<Graduate> people = graduates(store);
    ASSERT_EQ(people.size(), 3);

    // The first has a file beside the store, the second a photo stored by the import, the
    // third none at all.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("照片")));
    writePhoto(folder.filePath(QStringLiteral("照片/%1.jpg").arg(people[0].studId)));
    QTemporaryDir imported;
    writePhoto(imported.filePath(people[1].studId + QStringLiteral(".jpg")));
    const test::CommandRun import = test::runCommand(
        {QStringLiteral("photos"), QStringLiteral("import"), imported.path(),
         QStringLiteral("--key"), QStringLiteral("StudID"), QStringLiteral("--database"), store});
    ASSERT_EQ(import.code, 0) << import.err.toStdString();

    // The bare name finds the shipped template.
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    const QStringList build{QStringLiteral("build"),
                            QStringLiteral("--template"),
                            QStringLiteral("照片二维码证书"),
                            QStringLiteral("--database"),
                            store,
                            QStringLiteral("--pdf"),
                            pdf};
    const test::CommandRun built = test::runCommand(build);
    ASSERT_EQ(built.code, 0) << built.err.toStdString();
    EXPECT_TRUE(built.err.contains(people[2].studId)) << built.err.toStdString();
    EXPECT_FALSE(built.err.contains(people[0].studId)) << built.err.toStdString();
    EXPECT_FALSE(built.err.contains(people[1].studId)) << built.err.toStdString();

    // Two photos on their pages and none on the third.
    const QString images =
        test::popplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Both as JPEG: the file's photo scaled to the box, the stored one as it was stored.
    QList<int> imagePages;
    for (const QString &line : images.split(u'\n').mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        imagePages << line.simplified().section(u' ', 0, 0).toInt();
        EXPECT_EQ(line.simplified().section(u' ', 8, 8), QStringLiteral("jpeg"))
            << line.toStdString();
    }
    EXPECT_EQ(imagePages, (QList<int>{1, 2})) << images.toStdString();

    const QString prefix = folder.filePath(QStringLiteral("page"));
    test::popplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                                     QStringLiteral("-png"), pdf, prefix});
    for (int page = 1; page <= 3; ++page) {
        const Graduate &who = people[page - 1];
        const QString expected =
            QStringLiteral("学号:%1;姓名:%2;身份证号:%3;学校:%4;毕业:%5年%6月")
                .arg(who.studId, who.name, who.cardId, who.school, who.endYear, who.endMonth);
        EXPECT_EQ(decodedCodes(QStringLiteral("%1-%2.png").arg(prefix).arg(page)),
                  QStringList{expected})
            << "page " << page;
    }
    // Upright: the red top of the photo lies above its blue body, inside the 26 x 32 mm box.
    const QImage first(prefix + QStringLiteral("-1.png"));
    const double pxPerMm = 300 / 25.4;
    const QPoint top(int((32.8 + 13) * pxPerMm), int((11.6 + 3) * pxPerMm));
    const QPoint bottom(int((32.8 + 13) * pxPerMm), int((11.6 + 29) * pxPerMm));
    EXPECT_GT(qRed(first.pixel(top)), 150);
    EXPECT_GT(qBlue(first.pixel(bottom)), 150);

    // --strict writes nothing while a photo is missing.
    QFile::remove(pdf);
    const test::CommandRun strict =
        test::runCommand(build + QStringList{QStringLiteral("--strict")});
    EXPECT_NE(strict.code, 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace tovren::cli
