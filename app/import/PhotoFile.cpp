#include "app/import/PhotoFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace tovren::import {

namespace {

constexpr int kJpegQuality = 90;

/// JPEG has no transparency: a transparent background would print black.
QImage opaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

PhotoFile readPhotoFile(const QString &path)
{
    PhotoFile photo;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        photo.problem = QStringLiteral("不是图片或已损坏");
        return photo;
    }
    // The header tells the size; a picture too large to decode must not be decoded to learn it.
    const QSize size = reader.size();
    if (!size.isValid()) {
        photo.problem = QStringLiteral("读不出图片的尺寸, 可能已损坏");
        return photo;
    }
    if (qint64(size.width()) * size.height() > kMostPhotoPixels) {
        photo.problem = QStringLiteral("图片有 %1 x %2 像素, 超过了一亿像素")
                            .arg(size.width())
                            .arg(size.height());
        return photo;
    }
    // Scaling while reading lets a JPEG decode at a fraction of its size. The size is the one
    // before the turn upright, which leaves the long side the same.
    if (std::max(size.width(), size.height()) > kStoredPhotoLongSide)
        reader.setScaledSize(
            size.scaled(kStoredPhotoLongSide, kStoredPhotoLongSide, Qt::KeepAspectRatio)
                .expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull()) {
        photo.problem = QStringLiteral("无法读取: %1").arg(reader.errorString());
        return photo;
    }
    QBuffer buffer(&photo.jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(opaque(image))) {
        photo.jpeg.clear();
        photo.problem = QStringLiteral("无法转换为 JPEG: %1").arg(writer.errorString());
        return photo;
    }
    photo.size = image.size();
    return photo;
}

} // namespace tovren::import
