#include "app/db/DbConnection.h"

#include "app/db/DatabaseError.h"
#include "app/db/InfoTable.h"
#include "report/platform/StoreFiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace tovren::db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tovren-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TDbConnection::TDbConnection(ConnectionSpec spec)
    : m_spec(std::move(spec))
    , m_connectionName(nextConnectionName())
{}

TDbConnection::~TDbConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDbConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TDbConnection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

void TDbConnection::open()
{
    if (isOpen())
        return;
    QSqlDatabase db;
    if (m_spec.kind() == ConnectionSpec::Kind::Sqlite) {
        const QFileInfo file(m_spec.sqlitePath());
        if (!file.dir().exists())
            throw EDatabaseError(
                QStringLiteral("无法打开数据库 %1: 目录不存在").arg(m_spec.displayName()));
        if (file.exists() && !file.isFile())
            throw EDatabaseError(
                QStringLiteral("无法打开数据库 %1: 不是文件").arg(m_spec.displayName()));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_spec.sqlitePath());
        // Several desks may share one file: wait for a lock instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        const QUrl url = m_spec.serverUrl();
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        QString name = url.path();
        if (name.startsWith(u'/'))
            name.remove(0, 1);
        db.setDatabaseName(name.isEmpty() ? url.userName() : name);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("数据库驱动不可用: %1").arg(m_spec.displayName()));
    if (!db.open()) {
        const QString message = sqlErrorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw EDatabaseError(
            QStringLiteral("无法打开数据库 %1: %2").arg(m_spec.displayName(), message));
    }
    if (m_spec.kind() == ConnectionSpec::Kind::Sqlite) {
        // A file that is not a database only shows itself on the first statement.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
            const QString message = sqlErrorText(probe.lastError());
            probe = QSqlQuery();
            db.close();
            throw EDatabaseError(
                QStringLiteral("无法打开数据库 %1: %2").arg(m_spec.displayName(), message));
        }
        // Write-ahead logging lets one desk read while another writes; a writer waits for the
        // other (the busy timeout) instead of failing at once. A read-only file keeps its mode.
        probe.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    try {
        ensureInfoTable();
    } catch (...) {
        db.close();
        throw;
    }
    if (m_spec.kind() == ConnectionSpec::Kind::Sqlite) {
        m_storeGuard = std::make_unique<platform::StoreFileGuard>(m_spec.sqlitePath());
        // Where the kernel's lock table does not show SQLite's lock of a store just opened (a
        // file system that names its devices otherwise), it cannot tell a lost one either.
        m_lockTableShowsStore = platform::processHoldsStoreLock(m_spec.sqlitePath());
    }
}

bool TDbConnection::holdsStoreLock() const
{
    return !m_storeGuard || !m_lockTableShowsStore || !isOpen() ||
           platform::processHoldsStoreLock(m_spec.sqlitePath());
}

void TDbConnection::ensureStoreLocked()
{
    if (holdsStoreLock())
        return;
    const QString lost =
        QStringLiteral("程序对数据库文件 %1 的锁已丢失 (本程序中有别的部分打开又关闭了它)")
            .arg(m_spec.displayName());
    if (m_inTransaction)
        throw EDatabaseError(lost + QStringLiteral(", 为了不损坏数据, 这次的修改没有写入。"));
    // A fresh SQLite connection takes the locks again; the guard's own locks kept other desks
    // from deleting the log meanwhile, so nothing committed is lost by reconnecting.
    QSqlDatabase db = database();
    db.close();
    if (db.open()) {
        QSqlQuery probe(db);
        probe.exec(QStringLiteral("PRAGMA schema_version"));
    }
    if (!db.isOpen() || !platform::processHoldsStoreLock(m_spec.sqlitePath()))
        throw EDatabaseError(lost +
                             QStringLiteral(", 为了不损坏数据, 没有写入。请关闭程序后重新打开。"));
}

void TDbConnection::switchTo(const ConnectionSpec &spec)
{
    const ConnectionSpec previous = m_spec;
    const bool wasOpen = isOpen();
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_spec = spec;
    try {
        open();
    } catch (const EDatabaseError &) {
        close();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_spec = previous;
        if (wasOpen) {
            try {
                open();
            } catch (const EDatabaseError &) {
                // The old store has gone too; the caller shows why the new one failed.
            }
        }
        throw;
    }
}

void TDbConnection::close()
{
    if (QSqlDatabase::contains(m_connectionName))
        closeDatabase();
    m_inTransaction = false;
}

void TDbConnection::closeDatabase()
{
    // The last connection of the process folds the log back into the store on closing, which
    // needs the guard's locks gone first; the guard's descriptor goes only after SQLite's.
    if (m_storeGuard && m_storeGuard->isLastOfItsStore())
        m_storeGuard->releaseLocks();
    database().close();
    m_storeGuard.reset();
}

QStringList TDbConnection::tableNames() const
{
    return database().tables(QSql::Tables);
}

QString TDbConnection::quoteIdentifier(const QString &name) const
{
    return database().driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

void TDbConnection::ensureInfoTable()
{
    const QStringList tables = tableNames();
    const QString info = QString::fromLatin1(InfoTable::kName);
    for (const QString &table : tables) {
        if (table.compare(info, Qt::CaseInsensitive) == 0)
            return;
    }
    if (!tables.isEmpty())
        throw EDatabaseError(QStringLiteral("数据库 %1 中没有表 info").arg(m_spec.displayName()));

    QStringList columns;
    const QString key = quoteIdentifier(QString::fromLatin1(InfoTable::kKeyColumn));
    columns << (isPostgreSql() ? key + QStringLiteral(" SERIAL PRIMARY KEY")
                               : key + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const InfoTable::Column &column : InfoTable::kColumns) {
        if (QLatin1String(column.name) != QLatin1String(InfoTable::kKeyColumn))
            columns << quoteIdentifier(QString::fromLatin1(column.name)) + QStringLiteral(" TEXT");
    }
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(info, columns.join(QStringLiteral(", "))));
}

int TDbConnection::execute(const QString &sql)
{
    ensureStoreLocked();
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw EDatabaseError(sqlErrorText(query.lastError()));
    return query.numRowsAffected();
}

void TDbConnection::beginTransaction()
{
    ensureStoreLocked();
    QSqlDatabase db = database();
    if (!db.transaction())
        throw EDatabaseError(sqlErrorText(db.lastError()));
    m_inTransaction = true;
}

void TDbConnection::beginWriteTransaction()
{
    if (isPostgreSql()) {
        beginTransaction();
        return;
    }
    ensureStoreLocked();
    QSqlQuery begin(database());
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw EDatabaseError(sqlErrorText(begin.lastError()));
    m_inTransaction = true;
}

void TDbConnection::commit()
{
    // Past a lost lock the commit may land in a log another desk has already taken away.
    try {
        ensureStoreLocked();
    } catch (const EDatabaseError &) {
        rollback();
        throw;
    }
    QSqlDatabase db = database();
    if (!db.commit())
        throw EDatabaseError(sqlErrorText(db.lastError()));
    m_inTransaction = false;
}

void TDbConnection::rollback()
{
    database().rollback();
    m_inTransaction = false;
}

void TDbConnection::addTextColumn(const QString &table, const QString &column)
{
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                .arg(quoteIdentifier(table), quoteIdentifier(column)));
}

} // namespace tovren::db
