/*
 * Adapts the browse query to the report engine's record set interface by forwarding navigation,
 * bookmarks and field reads to the query. The query is held through a QPointer, so once it is
 * destroyed the set reads as inactive and empty, and calls that need it throw EDatabaseError
 * through query(). When the query has no Photo field of its own, an extra blob field of that name
 * sits at the index just past the query's fields. Its value is fetched lazily through a
 * PhotoLookup and cached for the current row. open, close, first, gotoBookmark and the query's
 * resultReset signal all drop both the cache and the lookup, so the next photo read starts afresh.
 */
#include "app/reportbridge/DbQueryRecordSet.h"

#include "app/db/DatabaseError.h"
#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"
#include "app/reportbridge/FieldValueConversion.h"
#include "app/reportbridge/PhotoLookup.h"
#include "report/platform/TextCodec.h"

namespace tovren::app {

// Only a guarded pointer is kept. With this object as the connection's context, the lambda is
// disconnected when either side is destroyed.
DbQueryRecordSet::DbQueryRecordSet(db::TDbQuery &query, const QString &name,
                                   engine::TqxComponent *owner)
    : engine::TqxRecordSet(name, owner)
    , m_query(&query)
{
    // Reopened or refreshed, the query may stand on another store or after a photo import.
    connect(&query, &db::TDbQuery::resultReset, this, [this] { forgetPhotos(); });
}

DbQueryRecordSet::~DbQueryRecordSet() = default;

void DbQueryRecordSet::forgetPhotos()
{
    // Destroying the lookup also drops its prepared statement and its note of a missing table. The
    // next photo read builds a new lookup on the query's connection as it is then.
    m_photos.reset();
    // With the cache cleared, even the same row is looked up again.
    m_currentPhoto.reset();
}

int DbQueryRecordSet::photoIndex() const
{
    // Photo is offered only on an active query without a field of that name. For example, a query
    // with 12 fields gets Photo at index 12.
    if (!m_query || !m_query->isActive() || m_query->fieldIndex(kPhotoField) >= 0)
        return -1;
    return m_query->fieldCount();
}

bool DbQueryRecordSet::isPhotoIndex(int index) const
{
    // Every field read asks this: the query's own fields are told apart by number alone, and
    // only the one index past them needs the name lookup.
    return m_query && index >= 0 && index == m_query->fieldCount() && index == photoIndex();
}

QString DbQueryRecordSet::currentText(const QString &field) const
{
    const db::TDbField *found = query().findField(field);
    // A missing field and a null value both give an empty string, which then serves as "no number"
    // in the cache key and in the look-up.
    return found && !found->isNull() ? found->asString() : QString();
}

const std::optional<QByteArray> &DbQueryRecordSet::currentPhoto() const
{
    const qsizetype row = query().recNo();
    // Before the first record (recNo below zero), no number is read, so the cache key is the row
    // with two empty strings.
    const QString student = row >= 0 ? currentText(QStringLiteral("StudID")) : QString();
    const QString card = row >= 0 ? currentText(QStringLiteral("CardID")) : QString();
    // The cache is reused only when the row and both numbers match. An edit of StudID or CardID on
    // the same row therefore forces a new look-up.
    if (m_currentPhoto && m_currentPhoto->row == row && m_currentPhoto->studentNumber == student &&
        m_currentPhoto->cardNumber == card)
        return m_currentPhoto->photo;
    if (!m_photos)
        m_photos = std::make_unique<PhotoLookup>(query().connection());
    std::optional<QByteArray> photo =
        row >= 0 ? m_photos->find(student, card) : std::optional<QByteArray>();
    m_currentPhoto = CurrentPhoto{row, student, card, std::move(photo)};
    // The returned reference points into the cache and stays valid until the next call or
    // forgetPhotos.
    return m_currentPhoto->photo;
}

db::TDbQuery &DbQueryRecordSet::query() const
{
    // Every method that needs the query goes through here, so a destroyed query surfaces as an
    // EDatabaseError that names this record set.
    if (!m_query)
        throw db::EDatabaseError(QStringLiteral("查询 %1 已不存在").arg(name()));
    return *m_query;
}

void DbQueryRecordSet::open()
{
    forgetPhotos();
    query().open();
}

void DbQueryRecordSet::close()
{
    forgetPhotos();
    // Closing after the query is gone does nothing instead of throwing.
    if (m_query)
        m_query->close();
}

bool DbQueryRecordSet::isActive() const
{
    return m_query && m_query->isActive();
}

void DbQueryRecordSet::first()
{
    // Every walk starts here: photos stored since the last one are seen.
    forgetPhotos();
    query().first();
}

void DbQueryRecordSet::next()
{
    // Moves need no reset, because the cache is keyed by row and numbers.
    query().next();
}

void DbQueryRecordSet::prior()
{
    query().prior();
}

bool DbQueryRecordSet::eof() const
{
    // With no query the set is both at its end and at its start, as an empty set is.
    return !m_query || m_query->eof();
}

bool DbQueryRecordSet::bof() const
{
    return !m_query || m_query->bof();
}

qint64 DbQueryRecordSet::recordCount() const
{
    return m_query ? m_query->recordCount() : 0;
}

DbQueryRecordSet::Bookmark DbQueryRecordSet::bookmark() const
{
    return query().bookmark();
}

void DbQueryRecordSet::gotoBookmark(Bookmark mark)
{
    // The cache is dropped as first does, so the record jumped to reads its photo afresh.
    forgetPhotos();
    query().gotoBookmark(mark);
}

void DbQueryRecordSet::freeBookmark(Bookmark mark)
{
    if (m_query)
        m_query->freeBookmark(mark);
}

QStringList DbQueryRecordSet::fieldNames() const
{
    if (!m_query)
        return {};
    QStringList names = m_query->fieldNames();
    // Photo is appended last, matching photoIndex being equal to the query's field count.
    if (photoIndex() >= 0)
        names << kPhotoField.toString();
    return names;
}

QString DbQueryRecordSet::fieldName(int index) const
{
    // The photo check comes first, since its index lies outside the query's range.
    if (isPhotoIndex(index))
        return kPhotoField.toString();
    if (!m_query || index < 0 || index >= m_query->fieldCount())
        return {};
    return m_query->field(index).fieldName();
}

QString DbQueryRecordSet::fieldTitle(int index) const
{
    if (isPhotoIndex(index))
        return QStringLiteral("照片");
    if (!m_query || index < 0 || index >= m_query->fieldCount())
        return {};
    const QString name = m_query->field(index).fieldName();
    // The graduates' columns have their Chinese titles whether or not the grid shows them.
    const QString title = db::InfoTable::labelFor(name);
    if (!title.isEmpty())
        return title;
    const QString label = m_query->field(index).displayLabel();
    // A label that only repeats the field name, ignoring case, gives no title.
    return label.compare(name, Qt::CaseInsensitive) == 0 ? QString() : label;
}

int DbQueryRecordSet::fieldIndex(QStringView name) const
{
    if (!m_query)
        return -1;
    const int index = m_query->fieldIndex(name);
    // The query's own field wins. The name is matched against Photo case-insensitively only after
    // the query finds nothing, and photoIndex still gives -1 on a closed query.
    if (index < 0 && name.compare(kPhotoField, Qt::CaseInsensitive) == 0)
        return photoIndex();
    return index;
}

engine::TqxFieldType DbQueryRecordSet::fieldType(int index) const
{
    if (isPhotoIndex(index))
        return engine::TqxFieldType::Blob;
    return toReportFieldType(query().field(index).dataType());
}

bool DbQueryRecordSet::fieldIsNull(int index) const
{
    if (isPhotoIndex(index))
        return !currentPhoto();
    return query().field(index).isNull();
}

script::Variant DbQueryRecordSet::fieldValue(int index) const
{
    if (isPhotoIndex(index)) {
        const std::optional<QByteArray> &photo = currentPhoto();
        // The blob bytes reach scripts as a string made by platform::decode8Bit. A missing photo
        // gives a script null.
        return photo ? script::Variant(platform::decode8Bit(*photo)) : script::Variant::null();
    }
    const db::TDbField &field = query().field(index);
    return toReportValue(field.value(), field.dataType());
}

QString DbQueryRecordSet::fieldDisplayText(int index) const
{
    if (isPhotoIndex(index))
        return currentPhoto() ? QStringLiteral("(BLOB)") : QString();
    return query().field(index).displayText();
}

QByteArray DbQueryRecordSet::fieldBytes(int index) const
{
    // No photo gives an empty byte array.
    if (isPhotoIndex(index))
        return currentPhoto().value_or(QByteArray());
    return query().field(index).asBytes();
}

} // namespace tovren::app
