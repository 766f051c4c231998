/*
 * Drives the main window's import button with a CSV holding one student number already stored, one
 * new number and one column with no field. ScriptedDialogs supplies the file name and the answers,
 * and records every message shown. The first click has no answer scripted, so the question is
 * cancelled and nothing is imported. The second click answers with the second choice, which
 * updates the stored row in place and adds the new one.
 */
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/demo/DemoDataWriter.h"
#include "app/ui/MainWindow.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tovren;

TEST(WorkbookImport, RowsAlreadyStoredAreAskedAboutAndTheMessageNamesIgnoredColumns)
{
    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    db::TDbConnection connection(db::ConnectionSpec::parse(dir.filePath(QStringLiteral("s.db"))));
    // Twelve demo graduates, so the grid starts with 12 rows.
    demo::writeDemoGraduates(connection, 12, 3);
    app::TForm1 window(connection, dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    db::TDbQuery &query = window.query();
    // The student number of the record the window's query is on when the window opens.
    const QString known = query.fieldByName(QStringLiteral("StudID")).asString();
    ASSERT_FALSE(known.isEmpty());

    const QString csv = dir.filePath(QStringLiteral("补录.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first two headings are matched to StudID and Name, as the checks below show. 班级 has
        // no field and must be named as ignored.
        file.write(QStringLiteral("学生学号,姓名,班级\n%1,改过的名字,一班\n990001,新同学,二班\n")
                       .arg(known)
                       .toUtf8());
    }

    dialogs.fileNames = {csv}; // and the question is cancelled
    QTest::mouseClick(window.Button6, Qt::LeftButton);
    // The only message is the question, which counts the one row already stored.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("补录.csv 中有 1 行")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(
        dialogs.messages[0].answers,
        (QStringList{QStringLiteral("跳过"), QStringLiteral("更新"), QStringLiteral("增加")}));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tovren"));
    EXPECT_EQ(window.DBGrid1->model()->rowCount(), 12) << "a cancelled question imports nothing";
    // The busy cursor is taken back even when the question is cancelled.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    dialogs.fileNames = {csv};
    dialogs.choices = {1};
    QTest::mouseClick(window.Button6, Qt::LeftButton);
    // The second click adds the question again, at index 1, and the summary, at index 2.
    ASSERT_EQ(dialogs.messages.size(), 3);
    EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("导入完成。增加新数据: 1\n更新已有记录: 1\n"
                                                       "以下列没有对应的字段, 没有导入: 班级"));
    EXPECT_EQ(dialogs.messages[2].flags, platform::mb_Ok | platform::mb_IconInformation);
    EXPECT_EQ(window.DBGrid1->model()->rowCount(), 13);
    // The spin box follows the grid's new count of 13.
    EXPECT_EQ(window.SpinEdit1->value(), 13);
    const int name = query.fieldByName(QStringLiteral("Name")).index();
    const int number = query.fieldByName(QStringLiteral("StudID")).index();
    QStringList names;
    // Scans every row for the known number: exactly one must hold the new name, so the row was
    // updated rather than duplicated.
    for (qsizetype row = 0; row < query.recordCount(); ++row) {
        if (query.cellText(row, number) == known)
            names << query.cellText(row, name);
    }
    EXPECT_EQ(names, QStringList{QStringLiteral("改过的名字")})
        << "updated in place, shown in the grid";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
