/*
 * Stores each picture in a folder as the photo of the graduate whose number its file name gives.
 * run() lists the folder's pictures, normalizes each name to a key and sorts it into unmatched,
 * repeated or a Candidate. Candidates that will be written are decoded in parallel before store()
 * takes the write lock. store() then reads the stored keys again under that lock, decodes any
 * candidate that became needed, upserts each photo and fills the summary. The `decoded` flag on
 * each Candidate carries the first pass's work into the second.
 */
#include "app/import/PhotoImport.h"

#include "app/db/ControlsSuspension.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/InfoTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <stdexcept>

namespace tovren::import {

namespace {

/// Enough names to find the files in the folder; the rest are counted.
constexpr qsizetype kListedFiles = 10;

// Joins at most kListedFiles names and adds "等" when some were left out: 12 names give the first
// 10 followed by " 等", while exactly 10 names give all ten with no suffix.
QString fileList(const QStringList &names)
{
    const QString shown = names.mid(0, kListedFiles).join(QStringLiteral(", "));
    return names.size() <= kListedFiles ? shown : QStringLiteral("%1 等").arg(shown);
}

/// The table's own spelling of @p column, or empty when it has no such column.
QString columnIn(const QSqlRecord &record, const QString &column)
{
    // Matches without regard to case but returns the record's own spelling, so the quoted
    // identifier in graduateNumbers names the column exactly as the table does.
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return record.fieldName(i);
    }
    return {};
}

} // namespace

QString PhotoImportSummary::text() const
{
    // The count of new photos always forms the first line, even when it is 0; each other kind adds
    // a line only when it has files.
    QStringList lines{QStringLiteral("照片导入完成。存入新照片: %1").arg(stored.size())};
    const auto add = [&lines](const QString &what, const QStringList &names) {
        if (!names.isEmpty())
            lines << QStringLiteral("%1: %2 (%3)").arg(what).arg(names.size()).arg(fileList(names));
    };
    add(QStringLiteral("替换原有照片"), replaced);
    add(QStringLiteral("已有照片, 保留原有的"), kept);
    add(QStringLiteral("没有相符的记录"), unmatched);
    add(QStringLiteral("同一号码的第二个文件, 没有导入"), repeated);
    add(QStringLiteral("无法读取"), unreadable);
    return lines.join(u'\n');
}

PhotoImport::PhotoImport(db::TDbConnection &connection, QString folder, db::PhotoTable::Key key,
                         bool replace, Yield yield)
    : m_connection(connection)
    , m_folder(std::move(folder))
    , m_key(key)
    , m_replace(replace)
    , m_yield(std::move(yield))
{}

QStringList PhotoImport::pictureFiles() const
{
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists())
        throw std::runtime_error(QStringLiteral("找不到文件夹 %1")
                                     .arg(QDir::toNativeSeparators(m_folder))
                                     .toStdString());
    if (!dir.isReadable())
        throw std::runtime_error(QStringLiteral("无法读取文件夹 %1")
                                     .arg(QDir::toNativeSeparators(m_folder))
                                     .toStdString());
    // Cameras and scanners write upper-case extensions as often as lower-case ones.
    QStringList patterns;
    // Matches each suffix all in lower case or all in upper case only.
    for (const char *suffix : {"jpg", "jpeg", "png", "bmp"}) {
        patterns << QStringLiteral("*.%1").arg(QLatin1String(suffix));
        patterns << QStringLiteral("*.%1").arg(QLatin1String(suffix).toString().toUpper());
    }
    // Sorting by name decides which file of a repeated number is used: for 0601.jpg and 0601.png,
    // the .jpg comes first and is stored, and the .png is listed as repeated. Only plain readable
    // files directly in the folder are listed, never sub-folders.
    QDir filtered(dir.absolutePath(), QString(), QDir::Name, QDir::Files | QDir::Readable);
    filtered.setNameFilters(patterns);
    return filtered.entryList();
}

QSet<QString> PhotoImport::graduateNumbers() const
{
    const QString table = QString::fromLatin1(db::InfoTable::kName);
    const QString wanted = db::PhotoTable::columnOf(m_key);
    const QString column = columnIn(m_connection.database().record(table), wanted);
    if (column.isEmpty())
        throw db::EDatabaseError(
            QStringLiteral("表 info 中没有字段 %1, 照片无法按它对应到记录").arg(wanted));
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(m_connection.quoteIdentifier(column), m_connection.quoteIdentifier(table))))
        throw db::EDatabaseError(
            QStringLiteral("无法读取表 info 中的%1: %2")
                .arg(db::InfoTable::labelFor(wanted), db::sqlErrorText(query.lastError())));
    QSet<QString> numbers;
    while (query.next()) {
        // Keys are normalized the same way as file names in run(), so "0601" in a file name and in
        // the table compare equal. Empty results are dropped so that no file can match them.
        const QString number = db::PhotoTable::normalizedKey(m_key, query.value(0).toString());
        if (!number.isEmpty())
            numbers.insert(number);
    }
    return numbers;
}

QSet<QString> PhotoImport::storedNumbers() const
{
    QSet<QString> numbers;
    // With no photos table yet, nothing is stored, so every matched file counts as new.
    if (!db::PhotoTable::exists(m_connection))
        return numbers;
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    // Filtering on key_kind keeps photos stored by student number apart from those stored by card
    // number.
    query.prepare(QStringLiteral("SELECT key_value FROM %1 WHERE key_kind = ?")
                      .arg(QString::fromLatin1(db::PhotoTable::kName)));
    query.addBindValue(db::PhotoTable::columnOf(m_key));
    if (!query.exec())
        throw db::EDatabaseError(
            QStringLiteral("无法读取已存的照片: %1").arg(db::sqlErrorText(query.lastError())));
    while (query.next())
        numbers.insert(query.value(0).toString());
    return numbers;
}

void PhotoImport::decode(const std::vector<Candidate *> &candidates) const
{
    if (candidates.empty())
        return;
    QStringList paths;
    for (const Candidate *candidate : candidates)
        paths << candidate->path;
    // mapped() keeps the order of its input, so result i belongs to candidates[i] below.
    QFuture<PhotoFile> future = QtConcurrent::mapped(paths, readPhotoFile);
    if (m_yield) {
        // With a yield callback, this thread polls every 10 ms and lets window messages run.
        // Without one, waitForFinished simply blocks until every file is decoded.
        while (!future.isFinished()) {
            m_yield();
            QThread::msleep(10);
        }
    }
    future.waitForFinished();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        candidates[i]->photo = future.resultAt(qsizetype(i));
        candidates[i]->decoded = true;
    }
}

void PhotoImport::store(std::vector<Candidate> &candidates, PhotoImportSummary &summary)
{
    // Declared first so that a failed import rolls back before the statement is let go.
    QSqlQuery insert(m_connection.database());
    // The write lock from the start: a photo another desk stores meanwhile is seen here.
    db::WriteTransaction transaction(m_connection);
    db::PhotoTable::create(m_connection);
    // These stored keys are read under the write lock, so they override the first look taken in
    // run().
    const QSet<QString> stored = storedNumbers();
    // A photo another desk removed since the first look was not decoded then.
    std::vector<Candidate *> late;
    for (Candidate &candidate : candidates) {
        // A candidate skipped in run() because it already had a photo must be decoded now if that
        // photo has since gone. With replace on, every candidate was already decoded, so none is
        // added here.
        if (!candidate.decoded && (m_replace || !stored.contains(candidate.key)))
            late.push_back(&candidate);
    }
    decode(late);

    // The upsert turns a second store for the same key_kind and key_value into an update, which is
    // how a replaced photo takes the old row's place.
    insert.prepare(QStringLiteral("INSERT INTO %1 (key_kind, key_value, image, width, height, "
                                  "stored_at) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (key_kind, "
                                  "key_value) DO UPDATE SET image = excluded.image, width = "
                                  "excluded.width, height = excluded.height, stored_at = "
                                  "excluded.stored_at")
                       .arg(QString::fromLatin1(db::PhotoTable::kName)));
    const QString kind = db::PhotoTable::columnOf(m_key);
    for (const Candidate &candidate : candidates) {
        const bool hasPhoto = stored.contains(candidate.key);
        // This check must come before the read check: a kept candidate may never have been
        // decoded, and its empty PhotoFile would pass isRead().
        if (hasPhoto && !m_replace) {
            summary.kept << candidate.fileName;
            continue;
        }
        if (!candidate.photo.isRead()) {
            summary.unreadable << QStringLiteral("%1: %2").arg(candidate.fileName,
                                                               candidate.photo.problem);
            continue;
        }
        insert.addBindValue(kind);
        insert.addBindValue(candidate.key);
        insert.addBindValue(candidate.photo.jpeg);
        insert.addBindValue(candidate.photo.size.width());
        insert.addBindValue(candidate.photo.size.height());
        insert.addBindValue(QDateTime::currentDateTimeUtc());
        // Throwing here skips commit(), so none of the rows written so far are committed.
        if (!insert.exec())
            throw db::EDatabaseError(
                QStringLiteral("存入 %1 时出错: %2")
                    .arg(candidate.fileName, db::sqlErrorText(insert.lastError())));
        (hasPhoto ? summary.replaced : summary.stored) << candidate.fileName;
        if (m_yield)
            m_yield();
    }
    insert.finish();
    transaction.commit();
}

PhotoImportSummary PhotoImport::run()
{
    PhotoImportSummary summary;
    const QStringList files = pictureFiles();
    const QSet<QString> graduates = graduateNumbers();
    // This first look only decides what to decode outside the lock; store() decides again with
    // fresh data.
    const QSet<QString> storedBefore = storedNumbers();
    std::vector<Candidate> candidates;
    QSet<QString> seen;
    for (const QString &fileName : files) {
        const QString key =
            db::PhotoTable::normalizedKey(m_key, QFileInfo(fileName).completeBaseName());
        // A name that normalizes to empty, or that matches no number in info, goes to unmatched
        // before the duplicate check, so unmatched files never count as repeats.
        if (key.isEmpty() || !graduates.contains(key)) {
            summary.unmatched << fileName;
        } else if (seen.contains(key)) {
            summary.repeated << fileName;
        } else {
            seen.insert(key);
            candidates.push_back({QDir(m_folder).filePath(fileName), fileName, key, {}, false});
        }
    }
    // Decoding takes the time; it happens before the write lock keeps other desks waiting. A
    // photo that stays as it is need not be decoded.
    std::vector<Candidate *> wanted;
    for (Candidate &candidate : candidates) {
        // Without replace, a candidate whose key already has a photo is not decoded, since it will
        // be kept.
        if (m_replace || !storedBefore.contains(candidate.key))
            wanted.push_back(&candidate);
    }
    decode(wanted);
    // Only database errors are reworded to say nothing was stored; the folder errors from
    // pictureFiles reach the caller as they are.
    try {
        store(candidates, summary);
    } catch (const db::EDatabaseError &error) {
        throw db::EDatabaseError(
            QStringLiteral("照片导入失败, 没有存入任何照片。\n%1").arg(error.message()));
    }
    return summary;
}

} // namespace tovren::import
