// The store stays locked whatever the window's own process does with files beside it, so another
// desk closing its connection can never pull the write-ahead log from under a save.
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/demo/DemoDataWriter.h"
#include "app/ui/QtDialogProvider.h"
#include "report/platform/StoreFiles.h"
#include "tests/support/FileDialogs.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tovren;

namespace {

class StoreLocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        storePath = dir.filePath(QStringLiteral("毕业信息.db"));
        db::TDbConnection setUp(db::ConnectionSpec::parse(storePath));
        setUp.open();
        demo::writeDemoGraduates(setUp, 20, 7);
    }

    /// Another desk adds graduates through the command line and closes its connection, the
    /// moment SQLite folds the log back and deletes it if no other desk holds the store.
    void anotherDeskWritesAndCloses() const
    {
        QProcess desk;
        desk.start(qEnvironmentVariable("TOVREN_READER_PROGRAM"),
                   {QStringLiteral("demo-data"), QStringLiteral("--count"), QStringLiteral("3"),
                    QStringLiteral("--database"), storePath});
        ASSERT_TRUE(desk.waitForFinished(60000));
        ASSERT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
    }

    /// What a fresh connection finds once every connection of this process has closed.
    void expectStored(const QString &city, qlonglong id) const
    {
        db::TDbConnection fresh(db::ConnectionSpec::parse(storePath));
        fresh.open();
        QSqlQuery check(fresh.database());
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
        ASSERT_TRUE(check.exec(QStringLiteral("SELECT City FROM info WHERE ID = %1").arg(id)) &&
                    check.next());
        EXPECT_EQ(check.value(0).toString(), city) << "a save reported done was lost";
        ASSERT_TRUE(check.exec(QStringLiteral("SELECT COUNT(*) FROM info")) && check.next());
        EXPECT_EQ(check.value(0).toInt(), 23);
    }

    /// Saves @p city into the first record as the window does, returning its key.
    static qlonglong saveCity(db::TDbQuery &query, const QString &city)
    {
        query.first();
        query.edit();
        query.fieldByName(QStringLiteral("City")).setAsString(city);
        query.post();
        return query.fieldByName(QStringLiteral("ID")).value().toLongLong();
    }

    QTemporaryDir dir;
    QString storePath;
};

} // namespace

TEST_F(StoreLocks, FileDialogsInTheStoreFolderLeaveTheStoreLocked)
{
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path()); // the dialogs open where the program started: the office folder
    {
        db::TDbConnection window(db::ConnectionSpec::parse(storePath));
        window.open();
        db::TDbQuery query(window);
        query.setSql(QStringLiteral("Select * from info"));
        query.open();
        ASSERT_TRUE(platform::processHoldsStoreLock(storePath));

        app::QtDialogProvider dialogs;
        int closed = 0;
        dialogs.setFileDialogClosed([&closed] { ++closed; });
        test::cancelFileDialogOnceListed(dir.path());
        EXPECT_TRUE(
            dialogs.openFileName(QStringLiteral("打开"), QStringLiteral("所有文件 (*)")).isEmpty());
        test::cancelFileDialogOnceListed(dir.path());
        EXPECT_TRUE(dialogs
                        .chooseFileToSave(QStringLiteral("保存"),
                                          QStringLiteral("PDF 文件 (*.pdf)"),
                                          dir.filePath(QStringLiteral("证书.pdf")), 0)
                        .fileName.isEmpty());
        test::cancelFileDialogOnceListed(dir.path());
        EXPECT_TRUE(dialogs.chooseFolder(QStringLiteral("文件夹"), dir.path()).isEmpty());
        EXPECT_EQ(closed, 3);
        EXPECT_TRUE(platform::processHoldsStoreLock(storePath))
            << "a file dialog opened and closed the store";

        anotherDeskWritesAndCloses();
        const qlonglong id = saveCity(query, QStringLiteral("对话框后保存市"));
        query.close();
        window.close();
        QDir::setCurrent(oldCurrent);
        expectStored(QStringLiteral("对话框后保存市"), id);
    }
    QDir::setCurrent(oldCurrent);
}

TEST_F(StoreLocks, LocksDroppedInTheProcessAreHeldByTheGuardAndTakenBackBeforeASave)
{
    db::TDbConnection window(db::ConnectionSpec::parse(storePath));
    window.open();
    db::TDbQuery query(window);
    query.setSql(QStringLiteral("Select * from info"));
    query.open();

    // What any careless reader in the process does: open the store and its index, and close them.
    for (const QString &path : {storePath, storePath + QStringLiteral("-shm")}) {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        ::close(descriptor);
    }
    ASSERT_FALSE(platform::processHoldsStoreLock(storePath)) << "the kernel kept the locks";

    // The guard's own locks keep the other desk from deleting the log on closing.
    anotherDeskWritesAndCloses();
    EXPECT_TRUE(QFileInfo::exists(storePath + QStringLiteral("-wal")));

    const qlonglong id = saveCity(query, QStringLiteral("锁丢失后保存市"));
    EXPECT_TRUE(platform::processHoldsStoreLock(storePath)) << "the save did not lock again";
    query.close();
    window.close();
    expectStored(QStringLiteral("锁丢失后保存市"), id);
    EXPECT_FALSE(QFileInfo::exists(storePath + QStringLiteral("-wal")))
        << "the last connection folds the log back as before";
}

TEST_F(StoreLocks, ReadersRefuseTheStoreInUseByNameWithoutOpeningIt)
{
    EXPECT_TRUE(platform::storeFileRefusal(storePath).isEmpty()) << "no store is open yet";
    db::TDbConnection window(db::ConnectionSpec::parse(storePath));
    window.open();
    for (const QString &path :
         {storePath, storePath + QStringLiteral("-wal"), storePath + QStringLiteral("-shm"),
          dir.filePath(QStringLiteral("./毕业信息.db"))}) {
        EXPECT_TRUE(platform::storeFileRefusal(path).contains(QStringLiteral("毕业信息.db")))
            << path.toStdString();
    }
    const QString other = dir.filePath(QStringLiteral("名单.xlsx"));
    EXPECT_TRUE(platform::storeFileRefusal(other).isEmpty());
    QFile::link(storePath, dir.filePath(QStringLiteral("快捷方式.db")));
    EXPECT_FALSE(platform::storeFileRefusal(dir.filePath(QStringLiteral("快捷方式.db"))).isEmpty());
    window.close();
    EXPECT_TRUE(platform::storeFileRefusal(storePath).isEmpty()) << "a closed store is free";
}
