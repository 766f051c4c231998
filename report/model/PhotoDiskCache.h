#pragma once

#include "report/model/PhotoCache.h"

#include <QString>
#include <atomic>
#include <optional>

namespace tovren::model {

/// Photos already read at the size they print, kept on disk between runs.
///
/// Decoding a camera's JPEG costs a few milliseconds even at a quarter of its size, mostly in
/// unpacking its bytes, so 10,000 photos take a minute however many cores share them; a school
/// office builds the same certificates again and again (the preview, the print, a reprint).
/// The second time each photo comes from here: the small JPEG the PDF holds, with where it is
/// drawn. An entry is named by the photo file's path, size and time and by how it is placed, so
/// a changed photo or box is read afresh; the oldest entries go once the folder grows past its
/// limit. Entries are written whole under a temporary name, so two desks building at once, a
/// kill or a full disk leave no torn entry; any entry that does not read is ignored. Nothing
/// here ever fails a build: without a writable folder the photos are simply read each time.
///
/// Safe to use from several threads at once.
class PhotoDiskCache
{
public:
    /// A cache in @p folder (created when missing) holding up to @p limitBytes.
    explicit PhotoDiskCache(QString folder, qint64 limitBytes = kDefaultLimitBytes);

    /// The photo stored for @p request, the file at its path being as it is now; nothing when
    /// none is stored or it does not read. Only its JPEG bytes hold the photo: the image is a
    /// white one of the same size and kind, for the PDF writer that copies the bytes.
    std::optional<ScaledPhoto> find(const PhotoRequest &request) const;
    /// Keeps @p photo, read for @p request, when it holds JPEG bytes.
    void store(const PhotoRequest &request, const ScaledPhoto &photo);
    /// Removes the oldest entries while the folder holds more than its limit.
    void trim();

    /// The user's cache folder for photos; empty when there is none.
    static QString defaultFolder();

    static constexpr qint64 kDefaultLimitBytes = qint64(1) << 30;

private:
    QString entryPath(const PhotoRequest &request) const;

    QString m_folder;
    qint64 m_limitBytes;
    std::atomic<qint64> m_storedSinceTrim{0};
};

} // namespace tovren::model
