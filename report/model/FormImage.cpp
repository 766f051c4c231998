/*
 * Turns picture bytes into a form's background image, keeping the original bytes beside the
 * decoded image. fromFile refuses a file for which platform::storeFileRefusal gives a reason, a
 * file it cannot open and a file too large to be a valid picture. It then passes the bytes to
 * fromBytes, which decodes them and words a refusal naming the source. fromStored decodes bytes
 * that were already kept, without refusing, so bad bytes leave a null image. decode accepts only
 * JPEG, PNG and BMP, judged by content.
 */
#include "report/model/FormImage.h"

#include "report/platform/StoreFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace tovren::model {

namespace {

bool isAcceptedFormat(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg" || format == "png" || format == "bmp";
}

/// Decodes @p bytes when they hold an accepted picture of a sensible size; the reason otherwise.
QImage decode(const QByteArray &bytes, QString &problem)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The content decides, not the file name: a renamed file is still refused or accepted.
    reader.setDecideFormatFromContent(true);
    if (!isAcceptedFormat(reader.format())) {
        problem = QStringLiteral("不是 JPEG、PNG 或 BMP 图片");
        return {};
    }
    // The size comes from the header before any pixels are decoded, so an oversized picture is
    // refused without decoding it.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        problem = QStringLiteral("图片已损坏");
        return {};
    }
    // The product is taken in 64 bits so that large dimensions cannot overflow int.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > FormImage::kMaxPixels) {
        // Counts are shown in units of 10,000 pixels. For example, 60,000,000 pixels shows as
        // 6000.
        problem = QStringLiteral("图片有 %1 万像素, 超过 %2 万像素的上限")
                      .arg(pixels / 10'000)
                      .arg(FormImage::kMaxPixels / 10'000);
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        problem = QStringLiteral("图片已损坏");
        return {};
    }
    return image;
}

} // namespace

FormImage::FormImage(QByteArray bytes, QImage image)
    : m_bytes(std::move(bytes))
    , m_image(std::move(image))
{}

std::optional<FormImage> FormImage::fromFile(const QString &fileName, QString &refusal)
{
    if (const QString inUse = platform::storeFileRefusal(fileName); !inUse.isEmpty()) {
        refusal = inUse;
        return std::nullopt;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        refusal = QStringLiteral("无法读取文件 %1").arg(QFileInfo(fileName).fileName());
        return std::nullopt;
    }
    // A file far larger than any scan of 50 megapixels is not read into memory at all.
    constexpr qint64 kMaxFileBytes = 4 * kMaxPixels + (qint64(1) << 20);
    if (file.size() > kMaxFileBytes) {
        refusal = QStringLiteral("文件 %1 不能用作表格底图: 文件过大")
                      .arg(QFileInfo(fileName).fileName());
        return std::nullopt;
    }
    return fromBytes(file.readAll(), QFileInfo(fileName).fileName(), refusal);
}

std::optional<FormImage> FormImage::fromBytes(const QByteArray &bytes, const QString &sourceName,
                                              QString &refusal)
{
    QString problem;
    QImage image = decode(bytes, problem);
    if (image.isNull()) {
        refusal = QStringLiteral("文件 %1 不能用作表格底图: %2").arg(sourceName, problem);
        return std::nullopt;
    }
    // The stored bytes are the ones read, not a re-encoding of the image.
    return FormImage(bytes, std::move(image));
}

FormImage FormImage::fromStored(const QByteArray &bytes)
{
    // Any decoding problem is dropped here, and the image stays null.
    QString ignored;
    return FormImage(bytes, decode(bytes, ignored));
}

} // namespace tovren::model
