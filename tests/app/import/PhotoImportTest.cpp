/*
 * Tests PhotoImport on both store backends: image files named after a student number or card
 * number are matched to graduates and stored as JPEG in the photos table, and every other file is
 * sorted into a list in the summary. The fixture adds four graduates and keeps their student and
 * card numbers in ID order; each test writes files into the fixture's temporary folder and then
 * runs an import. stored() reads the results through a second connection. The second test makes
 * the table refuse one row and expects the whole import to store nothing.
 */
#include "app/import/PhotoImport.h"

#include "app/db/DatabaseError.h"
#include "tests/support/StoreFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace tovren;
using db::PhotoTable::Key;

namespace {

// Encodes the image into memory through a QBuffer, without touching the disk.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

/// A JPEG whose EXIF data says the camera was turned a quarter to the right (orientation 6).
QByteArray turnedJpeg(const QImage &image)
{
    QByteArray exif("Exif\0\0MM\0*\0\0\0\x08", 14);
    exif += QByteArray("\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 18);
    QByteArray segment("\xFF\xE1", 2);
    // The two length bytes are big-endian and include themselves, hence the + 2.
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    QByteArray jpeg = encoded(image, "JPEG");
    // Inserting at offset 2 places the segment right after the JPEG start marker, before anything
    // the encoder wrote.
    return jpeg.insert(2, segment + exif);
}

// Builds a PNG chunk: the big-endian data length, the type, the data, then a CRC-32 over type and
// data, computed with zlib's crc32 starting from 0.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    char crc[4];
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
        crc);
    return QByteArray(length, 4) + body + QByteArray(crc, 4);
}

/// A PNG whose header says @p width x @p height, followed by a little of pixel data.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    char numbers[8];
    qToBigEndian(width, numbers);
    qToBigEndian(height, numbers + 4);
    // Only 16 filler bytes follow the header, so the size can be read but no pixels can be
    // decoded; the test's 20000 × 6000 gives 120000000 pixels, which is expected to be refused
    // with a message about the pixel count.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", QByteArray(numbers, 8) + QByteArray("\x08\x02\0\0\0", 5)) +
           pngChunk("IDAT", QByteArray(16, 'x'));
}

// key joins the key kind and value with a colon; width and height are the stored columns, which
// the test compares with the decoded image.
struct StoredPhoto
{
    QString key;
    int width = 0;
    int height = 0;
    QImage image;
};

} // namespace

class PhotoImportTest : public test::StoreTest
{
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        // If the base fixture skipped this backend, return before touching a store that is not
        // there.
        if (IsSkipped())
            return;
        addGraduates(4);
        QSqlQuery query(connection->database());
        // Ordered by ID, so students[i] and cards[i] belong to the same graduate.
        query.exec(QStringLiteral("SELECT \"StudID\", \"CardID\" FROM info ORDER BY \"ID\""));
        while (query.next()) {
            students << query.value(0).toString();
            cards << query.value(1).toString();
        }
        ASSERT_EQ(students.size(), 4);
    }

    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    import::PhotoImportSummary import(Key key, bool replace) {
        // Imports the fixture's folder over the fixture's connection, keyed by @p key; the second
        // call below shows that @p replace decides whether stored photos are overwritten.
        return import::PhotoImport(*connection, folder.path(), key, replace).run();
}

/// What reached the store, read through a connection of its own.
std::vector<StoredPhoto>
stored() const
{
    std::vector<StoredPhoto> photos;
    // A separate connection reads back what the import left in the store, not what the fixture's
    // own connection holds.
    const auto other = openConnection();
    QSqlQuery query(other->database());
    // A failed query returns an empty list.
    if (!query.exec(QStringLiteral("SELECT key_kind, key_value, width, height, image FROM "
                                   "photos ORDER BY key_kind, key_value")))
        return photos;
    // Rows come ordered by key kind and value, each key being read as kind:value, and each image
    // is decoded as JPEG.
    while (query.next())
        photos.push_back({query.value(0).toString() + u':' + query.value(1).toString(),
                          query.value(2).toInt(), query.value(3).toInt(),
                          QImage::fromData(query.value(4).toByteArray(), "JPEG")});
    return photos;
}

QStringList students;
QStringList cards;
QTemporaryDir folder;
}
;

TEST_P(PhotoImportTest, MatchedFilesAreStoredUprightAndSmallAndEveryOtherFileIsAccountedFor)
{
    // A 1200 × 800 image turned a quarter becomes 800 × 1200 upright, then is scaled to a long
    // side of 600, giving 400 × 600.
    put(students[0] + QStringLiteral(".jpg"), turnedJpeg(filled(1200, 800, Qt::red)));
    // Transparent parts of a PNG must not print black.
    put(students[1] + QStringLiteral(".PNG"),
        encoded(filled(30, 40, Qt::transparent, QImage::Format_ARGB32), "PNG"));
    // A second file for students[1]: the test expects the .PNG to be stored and the .bmp to be
    // listed as repeated.
    put(students[1] + QStringLiteral(".bmp"), encoded(filled(30, 40, Qt::blue), "BMP"));
    // A file with no image in it must land in unreadable, with a message that starts with the file
    // name.
    put(students[2] + QStringLiteral(".jpg"), "not a picture");
    put(students[3] + QStringLiteral(".png"), pngHeaderOnly(20000, 6000));
    // No graduate has this number, so it is unmatched; readme.txt appears in none of the four
    // lists checked here.
    put(QStringLiteral("000000.jpg"), encoded(filled(8, 8, Qt::red), "JPEG"));
    put(QStringLiteral("readme.txt"), "photos of class 3");

    const import::PhotoImportSummary first = import(Key::StudentNumber, false);
    EXPECT_EQ(first.stored, (QStringList{students[0] + ".jpg", students[1] + ".PNG"}));
    EXPECT_EQ(first.repeated, QStringList{students[1] + ".bmp"});
    EXPECT_EQ(first.unmatched, QStringList{"000000.jpg"});
    ASSERT_EQ(first.unreadable.size(), 2) << first.text().toStdString();
    for (const QString &problem : first.unreadable) {
        if (problem.startsWith(students[3]))
            EXPECT_TRUE(problem.contains(QStringLiteral("一亿像素"))) << problem.toStdString();
        else
            EXPECT_TRUE(problem.startsWith(students[2] + ".jpg: ")) << problem.toStdString();
    }
    EXPECT_TRUE(first.text().contains(QStringLiteral("存入新照片: 2")));

    const std::vector<StoredPhoto> photos = stored();
    ASSERT_EQ(photos.size(), 2u);
    // Photos are sorted by key, not by file, so the student's photo is picked out by the end of
    // its key.
    const StoredPhoto &turned = photos[0].key.endsWith(students[0]) ? photos[0] : photos[1];
    const StoredPhoto &clear = photos[0].key.endsWith(students[0]) ? photos[1] : photos[0];
    EXPECT_EQ(turned.key, "StudID:" + students[0]);
    EXPECT_EQ(QSize(turned.width, turned.height), QSize(400, 600)) << "upright, long side 600";
    EXPECT_EQ(turned.image.size(), QSize(400, 600));
    EXPECT_GT(qRed(turned.image.pixel(200, 300)), 200);
    // The PNG was fully transparent, and its centre must come out near white rather than black.
    EXPECT_GT(qGray(clear.image.pixel(15, 20)), 240) << "transparent became white";

    // Stored photos stay unless replaced.
    put(students[0] + QStringLiteral(".jpg"), encoded(filled(50, 70, Qt::green), "JPEG"));
    // Without replace, the new green 50 × 70 file is ignored and both photos are reported as kept,
    // with the first row's width unchanged.
    const import::PhotoImportSummary again = import(Key::StudentNumber, false);
    EXPECT_TRUE(again.stored.isEmpty());
    EXPECT_EQ(again.kept.size(), 2);
    EXPECT_EQ(stored()[0].width, photos[0].width);

    // With replace both photos are overwritten, and the 50 × 70 image, already under 600 on its
    // long side, is stored at its own size.
    const import::PhotoImportSummary replaced = import(Key::StudentNumber, true);
    EXPECT_EQ(replaced.replaced.size(), 2);
    for (const StoredPhoto &photo : stored()) {
        if (photo.key.endsWith(students[0]))
            EXPECT_EQ(photo.image.size(), QSize(50, 70));
    }

    // Photos filed by card number sit beside those filed by student number.
    QTemporaryDir byCard;
    // The card number goes into the file name in lower case, and the card-keyed import must still
    // match it to the graduate.
    QFile::copy(folder.filePath(students[0] + ".jpg"),
                byCard.filePath(cards[2].toLower() + QStringLiteral(".jpg")));
    const import::PhotoImportSummary card =
        import::PhotoImport(*connection, byCard.path(), Key::CardNumber, false).run();
    EXPECT_EQ(card.stored.size(), 1) << card.text().toStdString();
    // The card-keyed photo becomes a third row alongside the two keyed by student number.
    EXPECT_EQ(stored().size(), 3u);
}

TEST_P(PhotoImportTest, AWriteTheStoreRefusesLeavesNoPhotoAtAllAndIsReportedAsAFailure)
{
    // A table that refuses the third graduate's photo, as a full disk or a lost server would.
    connection->execute(
        QStringLiteral(
            "CREATE TABLE photos (key_kind TEXT NOT NULL, key_value TEXT NOT NULL, image %1 NOT "
            "NULL, "
            "width INTEGER NOT NULL, height INTEGER NOT NULL, stored_at TEXT NOT NULL, PRIMARY KEY "
            "(key_kind, key_value), CHECK (key_value <> '%2'))")
            .arg(connection->isPostgreSql() ? "BYTEA" : "BLOB", students[2]));
    for (const QString &student : students)
        put(student + QStringLiteral(".jpg"), encoded(filled(20, 30, Qt::red), "JPEG"));

    // The test-made photos table has a CHECK that rejects students[2], the third graduate in ID
    // order, with the image column type chosen per backend; the import must throw, naming that
    // file, and leave behind none of the photos written before it.
    try {
        import(Key::StudentNumber, false);
        ADD_FAILURE() << "the import reported success";
    } catch (const db::EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("没有存入任何照片")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(students[2])) << "names the file";
    }
    EXPECT_TRUE(stored().empty());
    // The connection must also be left outside any transaction.
    EXPECT_FALSE(connection->inTransaction());
}

// Each test runs once on SQLite and once on PostgreSQL, and backendName names each run.
INSTANTIATE_TEST_SUITE_P(Backends, PhotoImportTest,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::PostgreSql),
                         test::backendName);
