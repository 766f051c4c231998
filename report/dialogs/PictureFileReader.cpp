/*
 * Loads a picture file the clerk chose into a PictureGraphic, or says in the clerk's words why it
 * cannot. The checks run cheapest first: the store's refusal, readability, format detection, the
 * size given by the header, then the decode and the size of the decoded image. JPEG, BMP and ICO
 * files are read again as raw bytes so they are kept as they are; other formats are converted from
 * the decoded image.
 */
#include "report/dialogs/PictureFileReader.h"

#include "report/platform/StoreFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace tovren::dialogs {

std::optional<model::PictureGraphic> PictureFileReader::read(const QString &fileName,
                                                             QString &error)
{
    const QString shownName = QFileInfo(fileName).fileName();
    if (const QString inUse = platform::storeFileRefusal(fileName); !inUse.isEmpty()) {
        error = QStringLiteral("无法打开图片文件 %1: %2。").arg(shownName, inUse);
        return std::nullopt;
    }
    QImageReader reader(fileName);
    // The format comes from the file's contents, so a file with a misleading extension still
    // reads.
    reader.setDecideFormatFromContent(true);
    if (!QFileInfo(fileName).isReadable()) {
        error = QStringLiteral("无法打开图片文件 %1。").arg(shownName);
        return std::nullopt;
    }
    if (!reader.canRead()) {
        error = QStringLiteral("文件 %1 不是可识别的图片。").arg(shownName);
        return std::nullopt;
    }
    const QSize size = reader.size();
    // An invalid size means the header gave none; for that case the decoded image is checked again
    // below.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        error = QStringLiteral("图片 %1 太大（%2 × %3 像素，最多 5000 万像素）。")
                    .arg(shownName)
                    .arg(size.width())
                    .arg(size.height());
        return std::nullopt;
    }
    // Room for the largest picture accepted, at four bytes a pixel.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
    // The format name reported for the detected contents decides below how the picture is kept.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        error = QStringLiteral("图片文件 %1 已损坏，无法读取。").arg(shownName);
        return std::nullopt;
    }
    if (qint64(image.width()) * image.height() > kMaxPixels) {
        error = QStringLiteral("图片 %1 太大（最多 5000 万像素）。").arg(shownName);
        return std::nullopt;
    }
    // JPEG, bitmap and icon files are kept as they are; other formats become a bitmap.
    const model::PictureGraphic::Kind kind = format == "jpeg"  ? model::PictureGraphic::Kind::Jpeg
                                             : format == "bmp" ? model::PictureGraphic::Kind::Bitmap
                                             : format == "ico" ? model::PictureGraphic::Kind::Icon
                                                               : model::PictureGraphic::Kind::None;
    if (kind == model::PictureGraphic::Kind::None)
        return fromImage(image);
    QFile file(fileName);
    model::PictureGraphic picture;
    // The raw file bytes are loaded, not the decoded image; a file that decoded but fails here
    // gets the same corruption message.
    if (!file.open(QIODevice::ReadOnly) || !picture.load(kind, file.readAll())) {
        error = QStringLiteral("图片文件 %1 已损坏，无法读取。").arg(shownName);
        return std::nullopt;
    }
    return picture;
}

std::optional<model::PictureGraphic> PictureFileReader::fromImage(const QImage &image)
{
    model::PictureGraphic picture = model::PictureGraphic::fromImage(image);
    // An empty result of the conversion counts as no picture; error is not set on this path.
    if (picture.isEmpty())
        return std::nullopt;
    return picture;
}

QString PictureFileReader::fileFilter()
{
    return QStringLiteral("图片文件 (*.bmp *.jpg *.jpeg *.png *.ico);;所有文件 (*)");
}

} // namespace tovren::dialogs
