#pragma once

#include "app/db/ConnectionSpec.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace tovren::platform {
class StoreFileGuard;
}

namespace tovren::db {

/// The connection to the graduate store, owning one named Qt SQL connection.
///
/// Opening creates an empty store with table `info` when the store holds no tables yet; a store
/// that holds other tables but no `info` is refused with a clear message rather than changed.
/// Every failure throws EDatabaseError with the engine's message.
///
/// An SQLite store is guarded while open (see StoreFileGuard): other desks cannot pull its
/// write-ahead log away even if something in this process drops SQLite's own locks, and every
/// write first makes sure the locks are still there (ensureStoreLocked), so a save is never
/// reported that another desk could silently undo.
class TDbConnection
{
public:
    explicit TDbConnection(ConnectionSpec spec);
    ~TDbConnection();
    TDbConnection(const TDbConnection &) = delete;
    TDbConnection &operator=(const TDbConnection &) = delete;

    const ConnectionSpec &spec() const { return m_spec; }

    /// Connecting an open connection does nothing.
    void open();
    /// Closes this store and opens @p spec instead; when that fails, the store that was open
    /// is opened again and the error passes on. No query may be open on the connection.
    void switchTo(const ConnectionSpec &spec);
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    bool isPostgreSql() const { return m_spec.kind() == ConnectionSpec::Kind::PostgreSql; }

    /// Runs a statement that returns no rows; returns the number of rows it touched (-1 unknown).
    int execute(const QString &sql);
    QStringList tableNames() const;
    QString quoteIdentifier(const QString &name) const;

    void beginTransaction();
    /// Like beginTransaction, but takes the store's write lock at once (waiting for other desks
    /// as long as the busy timeout allows), so what the transaction reads stays true until it
    /// commits.
    void beginWriteTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    /// Makes sure this process still holds SQLite's locks on an SQLite store, reconnecting
    /// when something dropped them; throws EDatabaseError when they cannot be had back (and
    /// inside a transaction, whose work a reconnection would lose). Nothing for a server.
    void ensureStoreLocked();
    /// Whether this process still holds SQLite's locks on the store (always for a server).
    bool holdsStoreLock() const;

    /// Adds a text column to `info` (used when an imported store carries more columns).
    void addTextColumn(const QString &table, const QString &column);

private:
    void ensureInfoTable();
    void closeDatabase();

    ConnectionSpec m_spec;
    QString m_connectionName;
    std::unique_ptr<platform::StoreFileGuard> m_storeGuard;
    bool m_lockTableShowsStore = true;
    bool m_inTransaction = false;
};

} // namespace tovren::db
