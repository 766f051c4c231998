/*
 * Turns files, raw bytes and in-memory images into a picture graphic that keeps its source bytes
 * alongside a decoded image. loadFromFile picks the kind from the extension and hands the file's
 * bytes to load, which decodes them with a Qt image reader given the kind's format name. fromImage
 * first encodes the image as a bitmap and then goes through the same load, so its image is the one
 * decoded back from those bytes. Each load starts from clear(), so a failure leaves kind None, no
 * bytes and only the error text.
 */
#include "report/model/PictureGraphic.h"

#include "report/platform/FileProblems.h"
#include "report/platform/StoreFiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace tovren::model {

namespace {

// Format name handed to QImageReader for each decodable kind; Metafile and None get an empty name
// but never reach the reader, since load returns before it for them.
QByteArray readerFormat(PictureGraphic::Kind kind)
{
    switch (kind) {
    case PictureGraphic::Kind::Bitmap:
        return "bmp";
    case PictureGraphic::Kind::Icon:
        return "ico";
    case PictureGraphic::Kind::Jpeg:
        return "jpeg";
    case PictureGraphic::Kind::Metafile:
    case PictureGraphic::Kind::None:
        break;
    }
    return {};
}

/// A bottom-up 32-bit bitmap with a version 4 header, whose bit fields name the alpha byte.
QByteArray bitmapWithAlpha(const QImage &image)
{
    // Converting to ARGB32 makes every scan line an array of QRgb, which the pixel loop below
    // reads directly.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    constexpr quint32 kFileHeaderBytes = 14;
    constexpr quint32 kInfoHeaderBytes = 108;
    // Four bytes per pixel and no row padding, since 32-bit rows are already 4-byte aligned: a 10
    // x 10 image gives 400 pixel bytes, a file size of 14 + 108 + 400 = 522 and pixel data
    // starting at offset 122.
    const quint32 pixelBytes = quint32(pixels.width()) * quint32(pixels.height()) * 4;
    QByteArray bytes;
    bytes.reserve(int(kFileHeaderBytes + kInfoHeaderBytes + pixelBytes));
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Bitmap header fields are little-endian whatever the host byte order.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(kFileHeaderBytes + kInfoHeaderBytes + pixelBytes) << quint32(0)
        << quint32(kFileHeaderBytes + kInfoHeaderBytes);
    out << kInfoHeaderBytes << qint32(pixels.width()) << qint32(pixels.height()) << quint16(1)
        << quint16(32) << quint32(3) /* bit fields */ << pixelBytes << qint32(2835) << qint32(2835)
        << quint32(0) << quint32(0);
    out << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF) << quint32(0xFF000000)
        << quint32(0x73524742); // red, green, blue, alpha; sRGB
    for (int i = 0; i < 12; ++i)
        out << quint32(0); // colour space end points and gamma, unused for sRGB
    // Rows go out last to first because a positive height in the header means the bitmap is stored
    // bottom-up.
    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const auto onWhite = [alpha](int channel) {
                // Lays the colour over white with rounding: at alpha 128 a black channel gives (0
                // + 255 x 127 + 127) / 255 = 127, and at alpha 0 every channel becomes 255, so a
                // reader that ignores alpha sees white.
                return quint8((channel * alpha + 255 * (255 - alpha) + 127) / 255);
            };
            // Each pixel is written as blue, green, red, alpha, which is the byte order the masks
            // above describe for a little-endian word.
            out << onWhite(qBlue(pixel)) << onWhite(qGreen(pixel)) << onWhite(qRed(pixel))
                << quint8(alpha);
        }
    }
    return bytes;
}

} // namespace

PictureGraphic PictureGraphic::fromImage(const QImage &image)
{
    PictureGraphic picture;
    // A null image yields a graphic of kind None with no bytes and no error.
    if (image.isNull())
        return picture;
    QByteArray bytes;
    if (image.hasAlphaChannel()) {
        bytes = bitmapWithAlpha(image);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Opaque images go through Qt's own BMP writer; the result is then decoded back by load
        // like any stored bitmap.
        image.save(&buffer, "BMP");
    }
    picture.load(Kind::Bitmap, bytes);
    return picture;
}

PictureGraphic::Kind PictureGraphic::kindForExtension(const QString &suffix)
{
    // Matching ignores case, so JPG and Jpeg both give Kind::Jpeg; an empty or unlisted suffix
    // gives None.
    const QString lower = suffix.toLower();
    if (lower == u"bmp")
        return Kind::Bitmap;
    if (lower == u"jpg" || lower == u"jpeg")
        return Kind::Jpeg;
    if (lower == u"ico")
        return Kind::Icon;
    if (lower == u"wmf" || lower == u"emf")
        return Kind::Metafile;
    return Kind::None;
}

void PictureGraphic::clear()
{
    m_kind = Kind::None;
    m_bytes.clear();
    m_image = QImage();
    m_error.clear();
}

bool PictureGraphic::load(Kind kind, const QByteArray &bytes)
{
    // Clearing first means a failed decode leaves no stale image or bytes behind, only the new
    // error message.
    clear();
    // Kind None counts as success and keeps nothing, even when bytes were passed.
    if (kind == Kind::None)
        return true;
    // Metafile bytes are kept without decoding, so image() stays null and isKeptUndrawn() holds.
    if (kind == Kind::Metafile) {
        m_kind = kind;
        m_bytes = bytes;
        return true;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, readerFormat(kind));
    QImage image = reader.read();
    // On failure the kind stays None and the bytes empty, so the undecodable input is not kept.
    if (image.isNull()) {
        m_error = QStringLiteral("图片数据无法读取: ") + reader.errorString();
        return false;
    }
    m_kind = kind;
    m_bytes = bytes;
    m_image = std::move(image);
    return true;
}

bool PictureGraphic::loadFromFile(const QString &fileName)
{
    const Kind kind = kindForExtension(QFileInfo(fileName).suffix());
    QFile file(fileName);
    // A non-empty refusal text from the store check blocks reading the file.
    const QString inUse = platform::storeFileRefusal(fileName);
    // Short-circuiting means the file is opened only when the extension is known and the store
    // check raised no refusal.
    if (kind == Kind::None || !inUse.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        clear();
        const QString problem = platform::readProblem(fileName);
        // An unknown extension is reported first; otherwise the text from readProblem is appended
        // when there is one.
        m_error = kind == Kind::None ? QStringLiteral("图片文件 %1 的扩展名未知").arg(fileName)
                  : problem.isEmpty()
                      ? QStringLiteral("无法打开图片文件 %1").arg(fileName)
                      : QStringLiteral("无法打开图片文件 %1: %2").arg(fileName, problem);
        return false;
    }
    // load clears again and sets its own error if the contents do not decode.
    return load(kind, file.readAll());
}

} // namespace tovren::model
