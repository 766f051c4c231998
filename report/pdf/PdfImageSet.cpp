/*
 * Turns each picture drawn on a page into one PDF image object, written through the shared object
 * writer the first time it is seen. imageNumber looks up the image's or pixmap's cache key in its
 * own hash; on a miss numberFor has writeImage write the object and appends its object number to
 * m_objects, so an image number is an index into that list. writeImage writes the JPEG bytes the
 * source gives for an opaque image, or else splits the pixels into a colour stream and, for
 * transparent images, a grey soft-mask stream.
 */
#include "report/pdf/PdfImageSet.h"

#include "report/pdf/PdfObjectWriter.h"

namespace tovren::pdf {

PdfImageSet::PdfImageSet(PdfObjectWriter &writer, std::function<QByteArray(const QImage &)> jpegOf)
    : m_writer(writer)
    , m_jpegOf(std::move(jpegOf))
{}

int PdfImageSet::imageNumber(const QImage &image)
{
    // Pictures repeated on every page come from the same cached image, so its key finds them.
    return numberFor(m_numberByImageKey, image.cacheKey(), [&] { return image; });
}

int PdfImageSet::imageNumber(const QPixmap &pixmap)
{
    // The conversion to QImage runs only when the key is not yet known, since numberFor calls the
    // lambda only on a miss.
    return numberFor(m_numberByPixmapKey, pixmap.cacheKey(), [&] { return pixmap.toImage(); });
}

int PdfImageSet::numberFor(QHash<qint64, int> &numbers, qint64 key,
                           const std::function<QImage()> &image)
{
    const auto found = numbers.constFind(key);
    if (found != numbers.constEnd())
        return found.value();
    // The next index in m_objects: the first picture is 0 and the second 1, and m_objects[number]
    // then holds its object number.
    const int number = int(m_objects.size());
    m_objects.append(writeImage(image()));
    numbers.insert(key, number);
    return number;
}

int PdfImageSet::writeJpeg(const QImage &image, const QByteArray &jpeg)
{
    // The bytes are the image as it was encoded: 8-bit grey or RGB, no transparency.
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QByteArray entries = "/Type/XObject/Subtype/Image/Width " +
                               QByteArray::number(image.width()) + "/Height " +
                               QByteArray::number(image.height()) + "/BitsPerComponent 8" +
                               (grey ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB") +
                               "/Filter/DCTDecode/Interpolate true";
    const int object = m_writer.reserveObject();
    // The JPEG bytes are already compressed, so they are written without a deflate filter.
    m_writer.writeStream(object, entries, jpeg, false);
    return object;
}

int PdfImageSet::writeImage(const QImage &image)
{
    // Photos come JPEG-encoded already; compressing them losslessly would take ten times the
    // room. Drawn graphics (seals, logos, filled shapes) stay exact.
    if (m_jpegOf && !image.hasAlphaChannel()) {
        const QByteArray jpeg = m_jpegOf(image);
        if (!jpeg.isEmpty())
            return writeJpeg(image, jpeg);
    }
    const bool transparent = image.hasAlphaChannel();
    const bool grey = image.isGrayscale() && !transparent;
    const QImage pixels = image.convertToFormat(
        transparent ? QImage::Format_RGBA8888
                    : (grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888));
    const int width = pixels.width();
    const int height = pixels.height();
    QByteArray colour;
    QByteArray alpha;
    colour.reserve(qsizetype(width) * height * (grey ? 1 : 3));
    if (transparent)
        alpha.reserve(qsizetype(width) * height);
    // Rows are copied one by one, taking only width times bytes per pixel, because QImage scan
    // lines are padded to four bytes: a 5-pixel RGB line gives 15 of its 16 bytes.
    for (int y = 0; y < height; ++y) {
        const uchar *line = pixels.constScanLine(y);
        if (!transparent) {
            colour.append(reinterpret_cast<const char *>(line), width * (grey ? 1 : 3));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            // RGBA8888 stores R, G, B, A in that byte order, so the first three bytes go to colour
            // and the fourth to alpha.
            colour.append(reinterpret_cast<const char *>(line + 4 * x), 3);
            alpha.append(char(line[4 * x + 3]));
        }
    }

    const QByteArray size = "/Width " + QByteArray::number(width) + "/Height " +
                            QByteArray::number(height) + "/BitsPerComponent 8";
    QByteArray entries = "/Type/XObject/Subtype/Image" + size +
                         (grey ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB");
    if (transparent) {
        // The mask gets its own object, and the colour image names it through /SMask.
        const int mask = m_writer.reserveObject();
        m_writer.writeStream(mask, "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray",
                             alpha);
        entries += "/SMask " + QByteArray::number(mask) + " 0 R";
    }
    // Smooth scaling, as the screen and printers show pictures.
    entries += "/Interpolate true";
    const int object = m_writer.reserveObject();
    // Written with the default compression, so the colour data goes out as FlateDecode.
    m_writer.writeStream(object, entries, colour);
    return object;
}

} // namespace tovren::pdf
