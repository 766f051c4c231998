// Photos read for PDF are kept on disk between builds: the next build finds the same JPEG, a
// changed photo is read afresh, a damaged entry is read past, and the folder keeps its limit.
#include "report/model/PhotoDiskCache.h"

#include "report/model/PhotoCache.h"
#include "report/model/TqxPictureView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren::model {

namespace {

void writePhoto(const QString &path, QColor colour, QSize size = {800, 600})
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(colour);
    ASSERT_TRUE(photo.save(path, "JPEG", 95));
}

PhotoRequest requestFor(const QString &path, QRect area = {10, 20, 120, 150})
{
    PhotoFit fit;
    fit.area = area;
    fit.extent = area.size();
    fit.flags = TqxView::kStretchedFlag | TqxPictureView::kCropFlag;
    return {path, fit, 90};
}

QRgb centreOf(const QByteArray &jpeg)
{
    const QImage image = QImage::fromData(jpeg, "JPEG");
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files))
        total += entry.size();
    return total;
}

} // namespace

TEST(PhotoDiskCache, NextBuildFindsTheSamePhotoAndAChangedPhotoOrBoxIsReadAfresh)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString photoPath = folder.filePath(QStringLiteral("200400001.jpg"));
    writePhoto(photoPath, Qt::red);
    PhotoDiskCache disk(folder.filePath(QStringLiteral("cache")));

    const ScaledPhoto first = PhotoCache::read(requestFor(photoPath), &disk);
    ASSERT_FALSE(first.jpeg.isEmpty());
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("cache"))).entryList(QDir::Files).size(), 1);

    // A second run (a new cache object on the same folder) takes the bytes as they were made.
    PhotoDiskCache again(folder.filePath(QStringLiteral("cache")));
    const std::optional<ScaledPhoto> kept = again.find(requestFor(photoPath));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->jpeg, first.jpeg);
    EXPECT_EQ(kept->target, first.target);
    EXPECT_EQ(kept->image.size(), first.image.size());

    // Another box is another entry; a photo replaced by the clerk is never the old one.
    EXPECT_FALSE(again.find(requestFor(photoPath, {10, 20, 60, 75})));
    writePhoto(photoPath, Qt::blue, {640, 480});
    EXPECT_FALSE(again.find(requestFor(photoPath)));
    const ScaledPhoto replaced = PhotoCache::read(requestFor(photoPath), &again);
    EXPECT_GT(qBlue(centreOf(replaced.jpeg)), 200);
    EXPECT_LT(qRed(centreOf(replaced.jpeg)), 60);
}

TEST(PhotoDiskCache, DamagedEntriesAreReadPastAndTheFolderKeepsItsLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString cacheFolder = folder.filePath(QStringLiteral("cache"));
    const QString photoPath = folder.filePath(QStringLiteral("a.jpg"));
    writePhoto(photoPath, Qt::green);
    {
        PhotoDiskCache disk(cacheFolder);
        PhotoCache::read(requestFor(photoPath), &disk);
    }
    // Cut short, emptied or overwritten, as a full disk or another program may leave it.
    const QString entry = QDir(cacheFolder).entryInfoList(QDir::Files).value(0).filePath();
    for (const QByteArray &damage :
         {QByteArray("TQPHOTO3"), QByteArray(), QByteArray(200, '\xff'),
          QByteArray("TQPHOTO3") + QByteArray(28, '\x7f') + QByteArray("not a jpeg"),
          QByteArray("TQPHOTO3") +
              QByteArray::fromHex("00000000000000000000007800000096"
                                  "00000078000000960000000000")
                  .left(28) +
              QByteArray("\xff\xd8garbage\xff\xd9")}) {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage);
        file.close();
        PhotoDiskCache disk(cacheFolder);
        EXPECT_FALSE(disk.find(requestFor(photoPath)));
        const ScaledPhoto photo = PhotoCache::read(requestFor(photoPath), &disk);
        EXPECT_GT(qGreen(centreOf(photo.jpeg)), 100) << damage.size();
    }

    // Twenty photos in a folder that holds about eight: the oldest go.
    const qint64 entryBytes = QFileInfo(entry).size();
    PhotoDiskCache small(cacheFolder, entryBytes * 8);
    for (int i = 0; i < 20; ++i) {
        const QString path = folder.filePath(QStringLiteral("p%1.jpg").arg(i));
        writePhoto(path, QColor::fromHsv(i * 15, 200, 200));
        PhotoCache::read(requestFor(path), &small);
    }
    small.trim();
    EXPECT_LE(folderBytes(cacheFolder), entryBytes * 8);
    EXPECT_TRUE(small.find(requestFor(folder.filePath(QStringLiteral("p19.jpg")))))
        << "the newest stays";
}

} // namespace tovren::model
