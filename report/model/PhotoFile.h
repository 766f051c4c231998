#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QImageReader;

namespace tovren::model {

/// What keeps a record's photo file from printing.
enum class PhotoProblem {
    None,
    Missing,       ///< no file of that name
    Unreadable,    ///< not a picture, or damaged past its header
    TooLarge,      ///< more pixels than a page could ever show
    OutsideFolder, ///< a relative name whose ".." leads out of the store's folder
};

/// The Chinese reason the list before printing gives for @p problem; empty for None.
QString photoProblemText(PhotoProblem problem);

/// A record's photo file as its name was expanded and where that leads.
struct PhotoPath
{
    QString typed;    ///< the expanded name, as the list before printing shows it
    QString absolute; ///< the file to read; empty when the name was refused
};

/// Resolves the expanded name @p typed: an absolute name stands as it is, a relative one lies
/// under @p baseFolder (the working folder when empty) and is refused when its ".." parts lead
/// out of it. Nothing is read.
PhotoPath resolvePhotoPath(const QString &typed, const QString &baseFolder);

/// Size and modification time of @p absolute, to tell later whether the file is still the one
/// examined; empty when there is no such file.
QString photoStamp(const QString &absolute);

/// Reads only the header of @p absolute: whether it is a picture this program reads (JPEG,
/// PNG, BMP) of a sensible size. @p orientedSize, when given, receives its size as it prints,
/// turned as its EXIF orientation says.
PhotoProblem examinePhotoFile(const QString &absolute, QSize *orientedSize = nullptr);
/// The same for a reader already open on a file; it can read the image afterwards.
PhotoProblem examinePhoto(QImageReader &reader, QSize *orientedSize = nullptr);

/// Above this many pixels a photo is refused rather than decoded.
inline constexpr qint64 kMostPhotoPixels = 100'000'000;

/// Where a picture object puts a picture in device pixels: the box it fills and its placement
/// flags (stretched, centre, keep aspect, centred crop), as drawing at one resolution sees them.
struct PhotoFit
{
    QRect area;   ///< inside the frame
    QSize extent; ///< the object's whole size, which keeping the aspect measures against
    quint16 flags = 0;
    double naturalScaleX = 1; ///< device pixels per picture pixel when not stretched
    double naturalScaleY = 1;

    bool operator==(const PhotoFit &) const = default;
};

/// Where a picture of @p pictureSize lands under @p fit. A centred crop covers the area and is
/// clipped to it when drawn.
QRect photoPlacement(const QSize &pictureSize, const PhotoFit &fit);

} // namespace tovren::model
