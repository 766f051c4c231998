/*
 * Tests the question asked at start-up when the configured store file does not exist, and the list
 * of recent stores kept in settings. makeStore creates a real store with one named row, so a test
 * can later tell which file a chosen spec opens. ScriptedDialogs supplies button choices in order,
 * reads an empty list as a closed box, and records each message with its buttons.
 */
#include "app/ui/StartStoreQuestion.h"

#include "app/db/ConnectionSettings.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "report/platform/SettingsStore.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovren;

namespace {

// The insert succeeding shows that opening a new path leaves a store with an info table on disk;
// the named row marks which store this is.
db::ConnectionSpec makeStore(const QString &path, const QString &name)
{
    const db::ConnectionSpec spec = db::ConnectionSpec::parse(path);
    db::TDbConnection connection(spec);
    connection.open();
    connection.execute(QStringLiteral("INSERT INTO info (Name) VALUES ('%1')").arg(name));
    return spec;
}

} // namespace

TEST(StartStoreQuestion, EmptyFolderAsksAndCreatesNothingUntilNewIsChosen)
{
    QTemporaryDir dir;
    const db::ConnectionSpec missing =
        db::ConnectionSpec::parse(dir.filePath(QStringLiteral("毕业信息.db")));
    ASSERT_TRUE(app::startStoreMissing(missing));
    test::ScriptedDialogs dialogs;

    // Closing the question opens nothing, so the program quits with the folder as it was.
    EXPECT_FALSE(app::askStartStore(missing, {}, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].answers,
              QStringList({QStringLiteral("新建"), QStringLiteral("选择数据库...")}));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QDir::toNativeSeparators(dir.path())));

    // A cancelled file dialog asks again; only "新建" names the missing file, still not made.
    dialogs.choices = {1, 0};
    const std::optional<db::ConnectionSpec> chosen = app::askStartStore(missing, {}, dialogs);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->toText(), missing.toText());
    EXPECT_EQ(dialogs.messages.size(), 3);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(StartStoreQuestion, RecentStoresAreKeptNewestFirstAndOfferedWhileThere)
{
    QTemporaryDir dir;
    platform::SettingsStore settings(dir.filePath(QStringLiteral("s.ini")),
                                     QStringLiteral("Tovren"));
    QList<db::ConnectionSpec> stores;
    for (int i = 1; i <= 6; ++i)
        stores << makeStore(dir.filePath(QStringLiteral("第%1届.db").arg(i)),
                            QStringLiteral("学生%1").arg(i));
    // After six entries the list, newest first, is 5, 4, 3, 2, 1; store 0 is dropped beyond five.
    for (const db::ConnectionSpec &spec : stores)
        db::rememberRecentConnection(spec, settings);
    // An entry kept as a plain path is the same store as its "sqlite:" spelling.
    settings.writeString(QStringLiteral("Database"), QStringLiteral("Recent3"),
                         stores[3].sqlitePath());
    db::rememberRecentConnection(stores[3], settings);
    db::rememberRecentConnection(stores[2], settings);
    // Trace: remembering 3 gives 3, 5, 4, 2, 1; remembering 2 gives 2, 3, 5, 4, 1.
    EXPECT_EQ(db::recentConnections(settings),
              QStringList({stores[2].toText(), stores[3].toText(), stores[5].toText(),
                           stores[4].toText(), stores[1].toText()}))
        << "newest first, once each, the oldest dropped beyond five";

    // A store moved away since is not offered; the others keep their order.
    ASSERT_TRUE(QFile::remove(stores[5].sqlitePath()));
    const db::ConnectionSpec missing =
        db::ConnectionSpec::parse(dir.filePath(QStringLiteral("毕业信息.db")));
    test::ScriptedDialogs dialogs;
    // The answers are the two fixed buttons, then the four recent stores still on disk, 2, 3, 4,
    // 1; index 3 is the second recent, stores[3].
    dialogs.choices = {3}; // "最近 2"
    const std::optional<db::ConnectionSpec> chosen =
        app::askStartStore(missing, db::recentConnections(settings), dialogs);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].answers.size(), 2 + 4);
    EXPECT_FALSE(dialogs.messages[0].text.contains(stores[5].displayName()));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->toText(), stores[3].toText());

    // stores[3] was made with i = 4, so exactly one row matches its name, showing the chosen spec
    // opens that file.
    db::TDbConnection connection(*chosen);
    connection.open();
    EXPECT_EQ(
        connection.execute(QStringLiteral("UPDATE info SET Name = Name WHERE Name = '学生4'")), 1);
    EXPECT_FALSE(QFile::exists(missing.sqlitePath()));
}
