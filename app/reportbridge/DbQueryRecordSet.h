#pragma once

#include "report/engine/TqxRecordSet.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace tovren::db {
class TDbQuery;
}

namespace tovren::app {

class PhotoLookup;

/// Lets reports walk the browse query: the report's record set and the grid's query are one, so
/// a report starts from, moves and leaves the same current record the operator sees.
///
/// The query stays owned by the main window; when it is destroyed this record set behaves as a
/// closed, empty set instead of reaching a dangling query. Database errors pass through as
/// EDatabaseError.
///
/// After the query's own fields comes the blob field Photo (照片): the graduate's stored photo,
/// found by the record's StudID, else its CardID (see PhotoLookup). It is read from the store
/// only when a report reads it, once per record, so a template without photos costs nothing;
/// the grid shows the query, which has no such field. A query with a field of that name keeps
/// its own.
class DbQueryRecordSet : public engine::TqxRecordSet
{
    Q_OBJECT
public:
    static constexpr QStringView kPhotoField = u"Photo";

    DbQueryRecordSet(db::TDbQuery &query, const QString &name,
                     engine::TqxComponent *owner = nullptr);
    ~DbQueryRecordSet() override;

    void open() override;
    void close() override;
    bool isActive() const override;

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool bof() const override;
    qint64 recordCount() const override;

    Bookmark bookmark() const override;
    void gotoBookmark(Bookmark mark) override;
    void freeBookmark(Bookmark mark) override;

    QStringList fieldNames() const override;
    QString fieldName(int index) const override;
    QString fieldTitle(int index) const override;
    int fieldIndex(QStringView name) const override;
    engine::TqxFieldType fieldType(int index) const override;
    bool fieldIsNull(int index) const override;
    script::Variant fieldValue(int index) const override;
    QString fieldDisplayText(int index) const override;
    QByteArray fieldBytes(int index) const override;

private:
    struct CurrentPhoto
    {
        qsizetype row;
        QString studentNumber;
        QString cardNumber;
        std::optional<QByteArray> photo;
    };

    db::TDbQuery &query() const;
    /// The index of Photo, -1 when the query is closed or has a Photo of its own.
    int photoIndex() const;
    bool isPhotoIndex(int index) const;
    const std::optional<QByteArray> &currentPhoto() const;
    QString currentText(const QString &field) const;
    /// A new walk, or a store that may have changed: photos are looked up afresh.
    void forgetPhotos();

    QPointer<db::TDbQuery> m_query;
    mutable std::unique_ptr<PhotoLookup> m_photos;
    mutable std::optional<CurrentPhoto> m_currentPhoto;
};

} // namespace tovren::app
