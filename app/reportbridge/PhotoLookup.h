#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <optional>

namespace tovren::db {
class TDbConnection;
}

namespace tovren::app {

/// Finds a graduate's stored photo by the numbers of the record, one prepared statement on the
/// store's connection.
///
/// The statement is prepared at the first look-up, so a report that shows no photo never
/// reaches the photos table; a store without the table finds no photo and is asked again only
/// after reset(). The statement is finished after every look-up: an SQLite read left open would
/// keep the write-ahead log from being folded back by another desk.
class PhotoLookup
{
public:
    explicit PhotoLookup(db::TDbConnection &connection);

    /// The photo filed under @p studentNumber, else under @p cardNumber; nothing when neither has
    /// one. Throws EDatabaseError when the store fails.
    std::optional<QByteArray> find(const QString &studentNumber, const QString &cardNumber);

    /// Forgets the prepared statement and whether the table exists: the connection may have
    /// been closed or the table created since.
    void reset();

private:
    db::TDbConnection &m_connection;
    std::optional<QSqlQuery> m_statement;
    bool m_tableMissing = false;
};

} // namespace tovren::app
