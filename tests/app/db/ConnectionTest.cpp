#include "app/db/ConnectionSettings.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"
#include "report/platform/SettingsStore.h"
#include "tests/support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovren;
using db::ConnectionSpec;
using db::EDatabaseError;

TEST(ConnectionSpec, NamesSqliteFilesAndPostgreSqlServers)
{
    const ConnectionSpec byDefault = ConnectionSpec::parse({});
    EXPECT_EQ(byDefault.kind(), ConnectionSpec::Kind::Sqlite);
    EXPECT_EQ(byDefault.sqlitePath(),
              QDir::current().absoluteFilePath(QStringLiteral("毕业信息.db")));

    EXPECT_EQ(ConnectionSpec::parse(QStringLiteral("sqlite:/tmp/a.db")).sqlitePath(),
              QStringLiteral("/tmp/a.db"));
    EXPECT_EQ(ConnectionSpec::parse(QStringLiteral("/tmp/b.db")).sqlitePath(),
              QStringLiteral("/tmp/b.db"));

    const ConnectionSpec server =
        ConnectionSpec::parse(QStringLiteral("postgresql://office:secret@127.0.0.1:5433/grads"));
    EXPECT_EQ(server.kind(), ConnectionSpec::Kind::PostgreSql);
    EXPECT_EQ(server.serverUrl().port(), 5433);
    EXPECT_FALSE(server.displayName().contains(QStringLiteral("secret")));
}

TEST(ConnectionSpec, RefusesWhatItCannotReach)
{
    EXPECT_THROW(ConnectionSpec::parse(QStringLiteral("mysql://host/db")), EDatabaseError);
    EXPECT_THROW(ConnectionSpec::parse(QStringLiteral("postgresql:///nohost")), EDatabaseError);
}

TEST(Connection, NewSqliteStoreGetsTableInfoWithEveryColumn)
{
    QTemporaryDir dir;
    db::TDbConnection connection(ConnectionSpec::parse(dir.filePath(QStringLiteral("new.db"))));
    connection.open();
    connection.open(); // connecting an open connection does nothing
    db::TDbQuery query(connection);
    query.setSql(QStringLiteral("Select * from info"));
    query.open();
    ASSERT_EQ(query.fieldCount(), int(db::InfoTable::kColumns.size()));
    for (int i = 0; i < query.fieldCount(); ++i)
        EXPECT_EQ(query.field(i).fieldName(), QLatin1String(db::InfoTable::kColumns[i].name));
    EXPECT_EQ(query.recordCount(), 0);
    EXPECT_TRUE(query.canModify());
}

TEST(Connection, BadStoresGiveClearErrorsAndAreLeftAlone)
{
    QTemporaryDir dir;
    EXPECT_THROW(
        db::TDbConnection(ConnectionSpec::parse(dir.filePath(QStringLiteral("missing/x.db"))))
            .open(),
        EDatabaseError);

    // A file that is not a database at all: refused, and not overwritten.
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    try {
        db::TDbConnection(ConnectionSpec::parse(junk)).open();
        FAIL() << "a junk file opened as a store";
    } catch (const EDatabaseError &error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
    QFile check(junk);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(4096, 'x'));

    // A database of something else: refused rather than given a table of ours.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        QSqlDatabase raw =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(other);
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE payroll (x INTEGER)"));
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    try {
        db::TDbConnection(ConnectionSpec::parse(other)).open();
        FAIL() << "a store without info opened";
    } catch (const EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("info")));
    }
}

TEST(Connection, UnreachableServerFailsWithTheEngineMessage)
{
    // Port 1 on loopback: nothing listens there, so the refusal is immediate.
    db::TDbConnection connection(
        ConnectionSpec::parse(QStringLiteral("postgresql://u@127.0.0.1:1/x")));
    try {
        connection.open();
        FAIL() << "connected to nothing";
    } catch (const EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("127.0.0.1")));
    }
    EXPECT_FALSE(connection.isOpen());
}

using StoreConnection = test::StoreTest;

TEST_P(StoreConnection, ExecuteReportsTouchedRowsAndRaisesEngineErrors)
{
    addGraduates(4);
    EXPECT_EQ(connection->execute(QStringLiteral("UPDATE info SET %1 = 'x'")
                                      .arg(connection->quoteIdentifier(QStringLiteral("Other")))),
              4);
    EXPECT_THROW(connection->execute(QStringLiteral("UPDATE nowhere SET a = 1")), EDatabaseError);
    EXPECT_EQ(storedCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreConnection,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::PostgreSql),
                         test::backendName);

TEST(ConnectionSettings, RememberedStoreIsFoundFromAnyFolderAndTheCommandLineWins)
{
    QTemporaryDir dir;
    platform::SettingsStore settings(dir.filePath(QStringLiteral("s.ini")),
                                     QStringLiteral("Tovren"));
    EXPECT_EQ(db::chooseConnection(std::nullopt, settings).sqlitePath(),
              QDir::current().absoluteFilePath(QStringLiteral("毕业信息.db")));

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    db::rememberConnection(ConnectionSpec::parse(QStringLiteral("office.db")), settings);
    ASSERT_TRUE(QDir::setCurrent(previous));
    EXPECT_EQ(db::chooseConnection(std::nullopt, settings).sqlitePath(),
              dir.filePath(QStringLiteral("office.db")));

    db::rememberConnection(ConnectionSpec::parse(QStringLiteral("postgresql://a:b@h:1/d")),
                           settings);
    EXPECT_EQ(db::chooseConnection(std::nullopt, settings).kind(),
              ConnectionSpec::Kind::PostgreSql);
    EXPECT_EQ(db::chooseConnection(QStringLiteral("x.db"), settings).kind(),
              ConnectionSpec::Kind::Sqlite);
}

// An office presets its server once for every desk in the system settings file; a clerk's own
// choice in the window still wins for that clerk, and never rewrites the office's file.
TEST(ConnectionSettings, AnOfficeWideStoreIsPresetInTheSystemSettingsFile)
{
    QTemporaryDir user;
    QTemporaryDir system;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    const auto restorePaths = qScopeGuard([] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QStringLiteral("/etc/xdg"));
    });
    const QString officeFile = system.filePath(QStringLiteral("Quorix/Tovren.conf"));
    ASSERT_TRUE(QDir().mkpath(system.filePath(QStringLiteral("Quorix"))));
    {
        QFile office(officeFile);
        ASSERT_TRUE(office.open(QIODevice::WriteOnly));
        office.write("[Database]\nChosenConnection=postgresql://office:pw@server:5432/graduates\n");
    }
    const auto officeText = [&] {
        QFile office(officeFile);
        return office.open(QIODevice::ReadOnly) ? office.readAll() : QByteArray();
    };
    const QByteArray preset = officeText();

    {
        const platform::SettingsStore settings(QStringLiteral("Tovren"));
        const ConnectionSpec chosen = db::chooseConnection(std::nullopt, settings);
        EXPECT_EQ(chosen.kind(), ConnectionSpec::Kind::PostgreSql);
        EXPECT_EQ(chosen.toText(), QStringLiteral("postgresql://office:pw@server:5432/graduates"));
    }
    {
        platform::SettingsStore settings(QStringLiteral("Tovren"));
        db::rememberConnection(ConnectionSpec::parse(user.filePath(QStringLiteral("own.db"))),
                               settings);
        settings.sync();
    }
    const platform::SettingsStore later(QStringLiteral("Tovren"));
    EXPECT_EQ(db::chooseConnection(std::nullopt, later).sqlitePath(),
              user.filePath(QStringLiteral("own.db")));
    EXPECT_EQ(officeText(), preset);
    EXPECT_TRUE(QFile::exists(user.filePath(QStringLiteral("Quorix/Tovren.conf"))));
}
