#pragma once

#include "report/model/PhotoFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <deque>
#include <future>
#include <memory>

class QThreadPool;

namespace tovren::model {

class PhotoDiskCache;

/// A photo file read at the size it prints.
struct ScaledPhoto
{
    QImage image;    ///< at its drawn size; a centred crop holds only what the area shows
    QRect target;    ///< where the image is drawn, in the device pixels of the request
    QByteArray jpeg; ///< the image JPEG-encoded, when asked for and it has no transparency
    PhotoProblem problem = PhotoProblem::None;
};

/// What to read and how it is to fit.
struct PhotoRequest
{
    QString path;        ///< absolute
    PhotoFit fit;        ///< in the device pixels of the output
    int jpegQuality = 0; ///< > 0: also encode the result as JPEG (for PDF)

    bool operator==(const PhotoRequest &) const = default;
};

/// Reads the photos of per-record pictures scaled once to the box they print in, ahead of
/// drawing on threads of its own.
///
/// A JPEG is decoded through libjpeg's DCT scaling straight to about the printed size, so a
/// 3-megapixel photo costs memory and output only for the pixels that print; the output asks
/// for the same photos as they were foreseen and, for PDF, finds them already JPEG-encoded.
/// A few recent results are kept, so a preview repainting a page does not read them again;
/// photos for PDF are kept on disk too (PhotoDiskCache), so the next build finds them read.
///
/// Used from one thread (the one that draws); only the decoding runs elsewhere.
class PhotoCache
{
public:
    PhotoCache();
    ~PhotoCache();
    PhotoCache(const PhotoCache &) = delete;
    PhotoCache &operator=(const PhotoCache &) = delete;

    /// Starts reading @p request on a worker unless it is read or being read.
    void prefetch(const PhotoRequest &request);
    /// The photo for @p request: a prefetched one, waited for, or read now.
    ScaledPhoto photo(const PhotoRequest &request);
    /// The JPEG bytes of an image photo() handed out lately, found by its cache key; empty
    /// for any other image.
    QByteArray jpegOf(const QImage &image) const;
    /// Makes jpegOf() give @p jpeg for @p image while it is among the recent results: a
    /// picture already held as JPEG bytes that match it pixel for pixel.
    void lendJpeg(const QImage &image, const QByteArray &jpeg);
    /// Forgets every result (a file may have changed).
    void clear();

    /// The work of one request, on whichever thread calls it.
    static ScaledPhoto read(const PhotoRequest &request);
    /// The same, taking photos for PDF from @p disk when it has them and keeping them there.
    static ScaledPhoto read(const PhotoRequest &request, PhotoDiskCache *disk);

    /// How many results are kept; a look-ahead must stay well below it.
    static constexpr std::size_t kKept = 48;

private:
    struct Entry
    {
        PhotoRequest request;
        std::shared_future<ScaledPhoto> result;
    };
    const Entry *find(const PhotoRequest &request) const;
    const Entry &add(const PhotoRequest &request, std::shared_future<ScaledPhoto> result);

    std::deque<Entry> m_entries; // the latest last
    std::unique_ptr<PhotoDiskCache> m_disk;
    std::unique_ptr<QThreadPool> m_pool;
};

/// Whether @p jpeg can go into a PDF as it is for an image of @p decodedSize: one or three
/// components, no EXIF orientation the decoder would have applied, the size as decoded.
bool isPlainJpeg(const QByteArray &jpeg, const QSize &decodedSize);

/// The cache the picture objects of the one running output share.
PhotoCache &photoCache();

} // namespace tovren::model
