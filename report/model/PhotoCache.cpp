/*
 * Reads photo files scaled to the box they print in and keeps the latest results as shared futures
 * in a bounded deque, so the drawing thread can prefetch a photo onto the worker pool and later
 * wait for it or reuse it. The static read() examines the header, places the picture with
 * photoPlacement, decodes at no more than the printed size, cuts a centred crop down to its area
 * and can JPEG-encode the result. Its disk overload consults and fills PhotoDiskCache. jpegOf()
 * and lendJpeg() find encoded bytes by image cache key among finished entries, and isPlainJpeg()
 * walks JPEG markers.
 */
#include "report/model/PhotoCache.h"

#include "report/model/PhotoDiskCache.h"
#include "report/model/TqxPictureView.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>
#include <algorithm>

namespace tovren::model {

namespace {

/// The image as a PDF JPEG stream holds it: 8-bit grey or RGB, nothing else.
QImage jpegReady(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_RGB888)
        return image;
    // Any other format is converted: images whose colours are all grey become Grayscale8, the rest
    // RGB888.
    return image.convertToFormat(image.isGrayscale() ? QImage::Format_Grayscale8
                                                     : QImage::Format_RGB888);
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // On failure the result is empty, so the photo carries no JPEG and the disk cache skips it.
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

PhotoCache::PhotoCache()
    : m_disk(std::make_unique<PhotoDiskCache>(PhotoDiskCache::defaultFolder()))
    , m_pool(std::make_unique<QThreadPool>())
{
    // At least one worker even when idealThreadCount() reports no cores.
    m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PhotoCache::~PhotoCache()
{
    // Queued reads that never started are dropped, and running ones are waited for, since each
    // holds a raw pointer to m_disk.
    m_pool->clear();
    m_pool->waitForDone();
}

ScaledPhoto PhotoCache::read(const PhotoRequest &request, PhotoDiskCache *disk)
{
    // The disk is used only for JPEG requests; a disk hit holds the bytes and a white image of the
    // same size.
    if (!disk || request.jpegQuality <= 0)
        return read(request);
    if (std::optional<ScaledPhoto> kept = disk->find(request))
        return std::move(*kept);
    ScaledPhoto photo = read(request);
    // store() ignores photos with a problem or without JPEG bytes, so failed reads are read again
    // next time.
    disk->store(request, photo);
    return photo;
}

ScaledPhoto PhotoCache::read(const PhotoRequest &request)
{
    ScaledPhoto out;
    if (!QFileInfo(request.path).isFile()) {
        out.problem = PhotoProblem::Missing;
        return out;
    }
    QImageReader reader(request.path);
    QSize oriented;
    out.problem = examinePhoto(reader, &oriented);
    if (out.problem != PhotoProblem::None)
        return out;
    reader.setAutoTransform(true);
    // setScaledSize() works on the size before the turn, so a quarter turn needs its axes swapped.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QRect target = photoPlacement(oriented, request.fit);
    // Nothing to draw: no problem is reported but the image stays null.
    if (target.isEmpty())
        return out;
    // Decoded at the printed size, never above the photo's own: the painter enlarges a small
    // photo as it always did. The size is asked before the EXIF turn is applied.
    const QSize decoded(std::min(target.width(), oriented.width()),
                        std::min(target.height(), oriented.height()));
    // Example: a 4000x3000 file with a quarter-turn EXIF tag orients to 3000x4000; for a 600x800
    // target it is asked for as 800x600.
    if (decoded != oriented)
        reader.setScaledSize(turned ? decoded.transposed() : decoded);
    QImage image = reader.read();
    if (image.isNull()) {
        out.problem = PhotoProblem::Unreadable;
        return out;
    }
    out.target = target;
    if (request.fit.flags & TqxPictureView::kCropFlag) {
        // Decoded pixels per target pixel, below 1 when a small photo is enlarged by the painter.
        const double sx = double(image.width()) / target.width();
        const double sy = double(image.height()) / target.height();
        const QRect &area = request.fit.area;
        // The area's offset within the covering target, in image pixels. Example: target
        // (-50,0,300,400), area (0,0,200,400), image 300x400 gives sx 1 and shown (50,0,200,400).
        const QRect shown(
            qRound((area.left() - target.left()) * sx), qRound((area.top() - target.top()) * sy),
            std::max(1, qRound(area.width() * sx)), std::max(1, qRound(area.height() * sy)));
        // The intersection keeps rounding from reaching past the image's edge.
        image = image.copy(shown.intersected(image.rect()));
        out.target = area;
    }
    // An image with transparency gets no JPEG, so jpegOf() later gives nothing for it.
    if (request.jpegQuality > 0 && !image.hasAlphaChannel()) {
        image = jpegReady(image);
        out.jpeg = encodeJpeg(image, request.jpegQuality);
    }
    out.image = std::move(image);
    return out;
}

const PhotoCache::Entry *PhotoCache::find(const PhotoRequest &request) const
{
    // Searched from the newest end, so the latest match wins.
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [&](const Entry &entry) { return entry.request == request; });
    return found == m_entries.rend() ? nullptr : &*found;
}

const PhotoCache::Entry &PhotoCache::add(const PhotoRequest &request,
                                         std::shared_future<ScaledPhoto> result)
{
    // A dropped entry still being read finishes on its worker and is thrown away there.
    while (m_entries.size() >= kKept)
        m_entries.pop_front();
    m_entries.push_back({request, std::move(result)});
    return m_entries.back();
}

void PhotoCache::prefetch(const PhotoRequest &request)
{
    if (request.path.isEmpty() || find(request))
        return;
    auto promise = std::make_shared<std::promise<ScaledPhoto>>();
    // Added before the task starts, so a photo() call for the same request waits on this future
    // instead of reading again.
    add(request, promise->get_future().share());
    m_pool->start([promise, request, disk = m_disk.get()] {
        try {
            promise->set_value(read(request, disk));
        } catch (...) {
            // The exception is rethrown by get() in whichever photo() call waits for it.
            promise->set_exception(std::current_exception());
        }
    });
}

ScaledPhoto PhotoCache::photo(const PhotoRequest &request)
{
    // get() blocks until the worker has set the value.
    if (const Entry *entry = find(request))
        return entry->result.get();
    // Read on this thread, then held as a ready future so it is kept like a prefetched one.
    std::promise<ScaledPhoto> now;
    now.set_value(read(request, m_disk.get()));
    return add(request, now.get_future().share()).result.get();
}

QByteArray PhotoCache::jpegOf(const QImage &image) const
{
    if (image.isNull())
        return {};
    // Only the same image or a copy sharing its data has this key; any converted or modified image
    // has another.
    const qint64 key = image.cacheKey();
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        using namespace std::chrono_literals;
        // Reads still running are skipped rather than waited for.
        if (entry->result.wait_for(0s) != std::future_status::ready)
            continue;
        const ScaledPhoto &photo = entry->result.get();
        if (photo.image.cacheKey() == key)
            return photo.jpeg;
    }
    return {};
}

void PhotoCache::lendJpeg(const QImage &image, const QByteArray &jpeg)
{
    if (!jpegOf(image).isEmpty())
        return;
    ScaledPhoto lent;
    lent.image = image;
    lent.jpeg = jpeg;
    std::promise<ScaledPhoto> ready;
    ready.set_value(std::move(lent));
    // An empty request, so the lent bytes take one of the kKept places and age out like any
    // result.
    add(PhotoRequest{}, ready.get_future().share());
}

bool isPlainJpeg(const QByteArray &jpeg, const QSize &decodedSize)
{
    // Walks the markers up to the frame header: APP1 "Exif" may turn the picture, and the
    // frame names the size and the number of components.
    const auto byteAt = [&](qsizetype at) { return quint8(jpeg.at(at)); };
    // A JPEG must begin with the start-of-image bytes FF D8.
    if (jpeg.size() < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return false;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (byteAt(at) != 0xFF)
            return false;
        const quint8 marker = byteAt(at + 1);
        // Big-endian segment length, counting its own two bytes but not the marker.
        const qsizetype length = (byteAt(at + 2) << 8) | byteAt(at + 3);
        if (length < 2 || at + 2 + length > jpeg.size())
            return false;
        if (marker == 0xE1 && jpeg.mid(at + 4, 4) == "Exif")
            return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                return false;
            // In the frame, a precision byte comes first, then height, width and the component
            // count.
            const int height = (byteAt(at + 5) << 8) | byteAt(at + 6);
            const int width = (byteAt(at + 7) << 8) | byteAt(at + 8);
            const int components = byteAt(at + 9);
            return (components == 1 || components == 3) && QSize(width, height) == decodedSize;
        }
        // Skips the two marker bytes and the segment.
        at += 2 + length;
    }
    return false;
}

void PhotoCache::clear()
{
    // Reads still running finish on their workers, and their results are dropped.
    m_entries.clear();
}

PhotoCache &photoCache()
{
    // Built on first call and shared by every later caller until the program exits.
    static PhotoCache cache;
    return cache;
}

} // namespace tovren::model
