#pragma once

#include "app/db/PhotoTable.h"
#include "app/import/PhotoFile.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tovren::db {
class TDbConnection;
}

namespace tovren::import {

/// What a photo import did with each file, by file name, for its closing message.
struct PhotoImportSummary
{
    QStringList stored;     ///< new photos
    QStringList replaced;   ///< photos that took the place of stored ones
    QStringList kept;       ///< matched a graduate who has a photo, which stays
    QStringList unmatched;  ///< no graduate has the number the name gives
    QStringList repeated;   ///< a second file for a number an earlier file had (0601.jpg, 0601.png)
    QStringList unreadable; ///< "name: reason"

    /// "照片导入完成。..." with a line per kind of file there are any of, each naming the first
    /// few files.
    QString text() const;
};

/// Stores the photos of a folder under the graduates' numbers their file names give.
///
/// Every .jpg, .jpeg, .png and .bmp file directly in the folder whose name without its extension
/// is the student number (or the card number) of a record in `info` is read, turned upright,
/// scaled down and stored as JPEG (see readPhotoFile). Sub-folders are not searched: a clerk
/// keeps last year's photos in one beside this year's. A number that already has a photo keeps
/// it unless the import replaces photos.
///
/// Files are decoded side by side on the machine's cores before anything is written; the writes
/// are one transaction that creates the photos table when needed: every photo is stored or, when
/// any write fails, none is and run() throws EDatabaseError saying so.
class PhotoImport
{
public:
    /// Called while files are decoded and after every write, to let window messages run.
    using Yield = std::function<void()>;

    PhotoImport(db::TDbConnection &connection, QString folder, db::PhotoTable::Key key,
                bool replace, Yield yield = {});

    /// Throws std::runtime_error when the folder cannot be read, EDatabaseError when the store
    /// fails; in both cases nothing is stored.
    PhotoImportSummary run();

private:
    struct Candidate
    {
        QString path;
        QString fileName;
        QString key;
        PhotoFile photo;
        bool decoded = false;
    };

    QStringList pictureFiles() const;
    QSet<QString> graduateNumbers() const;
    QSet<QString> storedNumbers() const;
    void decode(const std::vector<Candidate *> &candidates) const;
    void store(std::vector<Candidate> &candidates, PhotoImportSummary &summary);

    db::TDbConnection &m_connection;
    QString m_folder;
    db::PhotoTable::Key m_key;
    bool m_replace;
    Yield m_yield;
};

} // namespace tovren::import
