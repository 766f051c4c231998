#include "report/model/PhotoDiskCache.h"

#include "report/model/PhotoFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace tovren::model {

namespace {

// Bumped whenever what an entry holds or how a photo is read changes.
constexpr char kMagic[] = "TQPHOTO3";
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
constexpr qint64 kHeaderSize = kMagicSize + 7 * sizeof(qint32);
constexpr qint64 kLargestEntry = 16 << 20;

void addRect(QCryptographicHash &hash, const QRect &rect)
{
    for (const int value : {rect.x(), rect.y(), rect.width(), rect.height()})
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), sizeof value));
}

} // namespace

PhotoDiskCache::PhotoDiskCache(QString folder, qint64 limitBytes)
    : m_folder(std::move(folder))
    , m_limitBytes(limitBytes)
{
    if (!m_folder.isEmpty() && !QDir().mkpath(m_folder))
        m_folder.clear();
}

QString PhotoDiskCache::defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/tovren/photos");
}

QString PhotoDiskCache::entryPath(const PhotoRequest &request) const
{
    const QFileInfo source(request.path);
    if (m_folder.isEmpty() || !source.isFile())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(kMagic, kMagicSize));
    hash.addData(request.path.toUtf8());
    const qint64 stamp[] = {source.size(), source.lastModified().toMSecsSinceEpoch()};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(stamp), sizeof stamp));
    addRect(hash, request.fit.area);
    addRect(hash, QRect(QPoint(), request.fit.extent));
    const double scales[] = {request.fit.naturalScaleX, request.fit.naturalScaleY};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(scales), sizeof scales));
    const int settings[] = {request.fit.flags, request.jpegQuality};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(settings), sizeof settings));
    return m_folder + u'/' + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".jpg");
}

std::optional<ScaledPhoto> PhotoDiskCache::find(const PhotoRequest &request) const
{
    const QString path = entryPath(request);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= kHeaderSize ||
        file.size() > kLargestEntry)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return std::nullopt;
    QDataStream header(bytes.mid(kMagicSize, kHeaderSize - kMagicSize));
    qint32 x = 0, y = 0, width = 0, height = 0, imageWidth = 0, imageHeight = 0, grey = 0;
    header >> x >> y >> width >> height >> imageWidth >> imageHeight >> grey;
    if (header.status() != QDataStream::Ok || width <= 0 || height <= 0 || imageWidth <= 0 ||
        imageHeight <= 0 || qint64(imageWidth) * imageHeight > kMostPhotoPixels)
        return std::nullopt;
    ScaledPhoto photo;
    photo.jpeg = bytes.mid(kHeaderSize);
    // Not decoded, but a JPEG whose header names the size recorded and which ends as a JPEG
    // ends: anything else would reach the PDF as a picture no reader can show.
    QBuffer jpeg(&photo.jpeg);
    jpeg.open(QIODevice::ReadOnly);
    QImageReader reader(&jpeg, "jpeg");
    if (!photo.jpeg.startsWith("\xff\xd8") || !photo.jpeg.endsWith("\xff\xd9") ||
        reader.size() != QSize(imageWidth, imageHeight))
        return std::nullopt;
    photo.target = QRect(x, y, width, height);
    // The PDF takes the JPEG bytes as they are; the image only carries their size and kind to
    // the writer, so the entry is not decoded. It is white, never stale memory, should a
    // drawing ever paint it.
    photo.image =
        QImage(imageWidth, imageHeight, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (photo.image.isNull())
        return std::nullopt;
    photo.image.fill(Qt::white);
    // Used entries stay young, so trimming takes the ones no build has asked for lately.
    file.close();
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return photo;
}

void PhotoDiskCache::store(const PhotoRequest &request, const ScaledPhoto &photo)
{
    if (photo.jpeg.isEmpty() || photo.problem != PhotoProblem::None)
        return;
    const QString path = entryPath(request);
    if (path.isEmpty())
        return;
    QByteArray header(kMagic, kMagicSize);
    QDataStream out(&header, QIODevice::Append);
    out << qint32(photo.target.x()) << qint32(photo.target.y()) << qint32(photo.target.width())
        << qint32(photo.target.height()) << qint32(photo.image.width())
        << qint32(photo.image.height())
        << qint32(photo.image.format() == QImage::Format_Grayscale8 ? 1 : 0);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size() ||
        file.write(photo.jpeg) != photo.jpeg.size() || !file.commit())
        return;
    // Trimming lists the folder, so it waits until a tenth of the limit was written.
    if (m_storedSinceTrim.fetch_add(header.size() + photo.jpeg.size()) > m_limitBytes / 10) {
        m_storedSinceTrim = 0;
        trim();
    }
}

void PhotoDiskCache::trim()
{
    if (m_folder.isEmpty())
        return;
    QFileInfoList entries = QDir(m_folder).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo &entry : std::as_const(entries))
        total += entry.size();
    if (total <= m_limitBytes)
        return;
    std::sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    // Down to three quarters, so the next few builds do not trim again at once.
    for (const QFileInfo &entry : std::as_const(entries)) {
        if (total <= m_limitBytes / 4 * 3)
            break;
        if (QFile::remove(entry.filePath()))
            total -= entry.size();
    }
}

} // namespace tovren::model
