#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tovren::import {

/// A picture file made ready for the photos table, or the reason it cannot be.
struct PhotoFile
{
    QByteArray jpeg;
    QSize size;
    /// Empty when the file was read; otherwise why not, in Chinese.
    QString problem;

    bool isRead() const { return problem.isEmpty(); }
};

/// A photo file is refused, from its header alone, past this many pixels: decoding it would take
/// more memory than a desk may spare, and no camera a school uses takes such pictures.
inline constexpr qint64 kMostPhotoPixels = 100'000'000;
/// Stored photos are at most this many pixels on their long side: enough for a certificate's
/// photo box at print resolution, small enough to keep a school's store small.
inline constexpr int kStoredPhotoLongSide = 600;

/// Reads the JPEG, PNG or BMP at @p path turned upright as its camera recorded (EXIF
/// orientation), scales it to kStoredPhotoLongSide and encodes it as JPEG; transparent parts
/// become white. Safe to call from several threads at once.
PhotoFile readPhotoFile(const QString &path);

} // namespace tovren::import
