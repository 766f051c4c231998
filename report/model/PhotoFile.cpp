/*
 * Checks and places a record's photo file: names are resolved to absolute paths kept inside a base
 * folder, files are examined from their header for format and pixel count, stamped by size and
 * time, and placed in device pixels as PhotoFit's flags say. examinePhoto() is the step
 * PhotoCache::read() shares, decoding afterwards with the same reader, and photoProblemText()
 * gives the reason shown for each problem.
 */
#include "report/model/PhotoFile.h"

#include "report/model/TqxPictureView.h"
#include "report/model/Units.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

namespace tovren::model {

QString photoProblemText(PhotoProblem problem)
{
    // None breaks out to the empty string at the end.
    switch (problem) {
    case PhotoProblem::None:
        break;
    case PhotoProblem::Missing:
        return QStringLiteral("照片文件不存在");
    case PhotoProblem::Unreadable:
        return QStringLiteral("照片文件读不出来 (不是图片或已损坏)");
    case PhotoProblem::TooLarge:
        return QStringLiteral("照片超过 1 亿像素");
    case PhotoProblem::OutsideFolder:
        return QStringLiteral("照片路径跳出了允许的文件夹");
    }
    return {};
}

PhotoPath resolvePhotoPath(const QString &typed, const QString &baseFolder)
{
    // The typed name is kept as given; absolute stays empty unless the name is accepted.
    PhotoPath path{typed, {}};
    QString name = typed.trimmed();
    if (name.isEmpty())
        return path;
    // Names typed on the other system's habits still find their file.
    name.replace(u'\\', u'/');
    // Absolute names are only cleaned; no folder limit applies to them.
    if (QDir::isAbsolutePath(name)) {
        path.absolute = QDir::cleanPath(name);
        return path;
    }
    const QString base = QDir::cleanPath(
        QDir(baseFolder.isEmpty() ? QDir::currentPath() : baseFolder).absolutePath());
    // A relative name stays inside the base folder: cleaning "a/../../x" keeps the ".." that
    // leads out, and so does a name that is ".." itself.
    const QString relative = QDir::cleanPath(name);
    // Example: "a/../../x" cleans to "../x" and is refused, so absolute stays empty and
    // examinePhotoFile() reports OutsideFolder.
    if (relative == u".." || relative.startsWith(QStringLiteral("../")))
        return path;
    path.absolute = base + u'/' + relative;
    return path;
}

QString photoStamp(const QString &absolute)
{
    const QFileInfo info(absolute);
    if (!info.isFile())
        return {};
    // A 2048-byte file gives "2048:" followed by its modification time in milliseconds.
    return QStringLiteral("%1:%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

PhotoProblem examinePhotoFile(const QString &absolute, QSize *orientedSize)
{
    // An empty path is what resolvePhotoPath() leaves for a refused name.
    if (absolute.isEmpty())
        return PhotoProblem::OutsideFolder;
    if (!QFileInfo(absolute).isFile())
        return PhotoProblem::Missing;
    QImageReader reader(absolute);
    return examinePhoto(reader, orientedSize);
}

PhotoProblem examinePhoto(QImageReader &reader, QSize *orientedSize)
{
    // The format comes from the bytes, not from the file's suffix.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png" && format != "bmp")
        return PhotoProblem::Unreadable;
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty())
        return PhotoProblem::Unreadable;
    // Multiplied in 64 bits so a huge header cannot overflow int.
    if (qint64(size.width()) * size.height() > kMostPhotoPixels)
        return PhotoProblem::TooLarge;
    if (orientedSize)
        *orientedSize = (reader.transformation() & QImageIOHandler::TransformationRotate90)
                            ? size.transposed()
                            : size;
    return PhotoProblem::None;
}

QRect photoPlacement(const QSize &pictureSize, const PhotoFit &fit)
{
    const QRect &area = fit.area;
    const bool center = fit.flags & TqxPictureView::kCenterFlag;
    // With no picture size the whole area is used.
    if (pictureSize.isEmpty())
        return area;
    if (fit.flags & TqxPictureView::kCropFlag) {
        // Fills the area at one scale; the overflow is cut equally on both sides.
        const double k = std::max(double(area.width()) / pictureSize.width(),
                                  double(area.height()) / pictureSize.height());
        // max() keeps rounding from leaving the cover short of the area.
        const QSize covered(std::max(area.width(), roundHalfEven(pictureSize.width() * k)),
                            std::max(area.height(), roundHalfEven(pictureSize.height() * k)));
        return QRect(area.left() - (covered.width() - area.width()) / 2,
                     area.top() - (covered.height() - area.height()) / 2, covered.width(),
                     covered.height());
    }
    if (fit.flags & TqxView::kStretchedFlag) {
        QRect target = area;
        if (fit.flags & TqxPictureView::kKeepAspectFlag) {
            const double kx = double(fit.extent.width()) / pictureSize.width();
            const double ky = double(fit.extent.height()) / pictureSize.height();
            // Example: extent 400x300, picture 800x400 gives kx 0.5 and ky 0.75, so only the
            // height changes, to 200.
            if (kx >= ky)
                target.setWidth(roundHalfEven(pictureSize.width() * ky));
            else
                target.setHeight(roundHalfEven(pictureSize.height() * kx));
            if (center)
                target.translate((area.width() - target.width()) / 2,
                                 (area.height() - target.height()) / 2);
        }
        return target;
    }
    // Unstretched, the picture keeps its natural scale from the area's top-left and may overflow
    // the area.
    QRect target(area.topLeft(), QSize(roundHalfEven(pictureSize.width() * fit.naturalScaleX),
                                       roundHalfEven(pictureSize.height() * fit.naturalScaleY)));
    if (center)
        target.translate((area.width() - target.width()) / 2,
                         (area.height() - target.height()) / 2);
    return target;
}

} // namespace tovren::model
