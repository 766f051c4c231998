/*
 * Exercises the main form end to end through its own widgets. Each fixture writes 12 demo records
 * to a fresh store in a temporary folder, opens the form on that connection with scripted dialogs,
 * and waits until the form is exposed. Tests act through button and navigator clicks, grid model
 * setData, and the find box. They then check the grid rows, the query's current record, the status
 * text, and every message the scripted dialogs recorded. The dialogs answer from lists the test
 * fills beforehand: answers, choices, and file names, where an empty file list acts as a cancel.
 * Previews and edit conflicts go to lambdas set with setPreviewOpener and setConflictChooser, so
 * pages and choices are counted without opening windows.
 */
#include "app/ui/MainWindow.h"

#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/db/EditConflict.h"
#include "app/demo/DemoDataWriter.h"
#include "app/ui/DbNavigator.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/preview/TqxPreviewForm.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tovren;

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is a file inside the temporary folder, so every test starts from the same 12
        // records and leaves nothing behind.
        connection = std::make_unique<db::TDbConnection>(
            db::ConnectionSpec::parse(dir.filePath(QStringLiteral("store.db"))));
        demo::writeDemoGraduates(*connection, 12, 3);
        window = std::make_unique<app::TForm1>(*connection, dialogs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Reads the header text the grid model shows, so it sees whichever titles the form applied,
    // field names or Chinese labels.
    QString columnTitle(int column) const
    {
        return window->DBGrid1->model()
            ->headerData(column, Qt::Horizontal, Qt::DisplayRole)
            .toString();
    }
    int gridRows() const { return window->DBGrid1->model()->rowCount(); }
    // The check box is set before the click because it decides whether the form opens the
    // statement as a result set or only executes it. Clicking Button1 runs the form's own handler
    // rather than calling the query directly.
    void runSql(const QString &statement, bool returnsRows)
    {
        window->CheckBox1->setChecked(returnsRows);
        window->Edit1->setText(statement);
        QTest::mouseClick(window->Button1, Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the window goes before the connection and the
    // scripted dialogs it holds references to, and the folder holding the store goes last.
    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<db::TDbConnection> connection;
    std::unique_ptr<app::TForm1> window;
};

TEST_F(MainWindowTest, ComponentsCarryTheirTextsAndStartingState)
{
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Tovren v0.2")));
    EXPECT_EQ(window->Button1->text(), QStringLiteral("执行SQL"));
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("Select * from info"));
    EXPECT_EQ(window->CheckBox1->text(), QStringLiteral("返回结果集"));
    EXPECT_FALSE(window->CheckBox1->isChecked());
    EXPECT_EQ(window->Label1->text(), QStringLiteral("打印多少个记录:"));
    EXPECT_EQ(window->Button4->text(), QStringLiteral("预览 && 打印"));
    EXPECT_EQ(window->Button5->text(), QStringLiteral("报表设计"));
    EXPECT_EQ(window->Button6->text(), QStringLiteral("从Excel模板导入数据"));
    EXPECT_EQ(window->CheckBox2->text(), QStringLiteral("显示中文字段名"));
    EXPECT_FALSE(window->Button2->isVisible());
    EXPECT_FALSE(window->Button3->isEnabled());
    EXPECT_TRUE(window->Button4->isEnabled());
    EXPECT_TRUE(window->Button5->isEnabled());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("store.db"))) << "the open store";
    // The count box starts at the number of records, 12 here, not at a fixed default.
    EXPECT_EQ(window->SpinEdit1->value(), 12) << "the box shows the record count once shown";
    EXPECT_EQ(gridRows(), 12);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    const QStringList hints{QStringLiteral("第一个记录"), QStringLiteral("上一个记录"),
                            QStringLiteral("下一个记录"), QStringLiteral("最后记录"),
                            QStringLiteral("插入"),       QStringLiteral("删除"),
                            QStringLiteral("编辑"),       QStringLiteral("确认写入"),
                            QStringLiteral("取消编辑"),   QStringLiteral("刷新")};
    // Tooltips are matched in the order of the navigator's Button values, so the hints list must
    // follow that enum order and hold at least kButtonCount entries.
    for (int i = 0; i < app::DbNavigator::kButtonCount; ++i)
        EXPECT_EQ(window->DBNavigator1->button(app::DbNavigator::Button(i))->toolTip(), hints[i]);
}

TEST_F(MainWindowTest, ChineseTitlesSwitchOnAndOffWithoutTouchingTheSql)
{
    EXPECT_EQ(columnTitle(3), QStringLiteral("Name"));
    // Two full on/off rounds catch a toggle that works once but fails to restore or reapply. The
    // unchanged SQL afterwards shows that the labels are applied to the view, not by rewriting the
    // statement.
    for (int round = 0; round < 2; ++round) {
        window->CheckBox2->click();
        EXPECT_EQ(columnTitle(0), QStringLiteral("编号"));
        EXPECT_EQ(columnTitle(3), QStringLiteral("姓名"));
        EXPECT_EQ(columnTitle(32), QStringLiteral("做证日"));
        window->CheckBox2->click();
        EXPECT_EQ(columnTitle(3), QStringLiteral("Name"));
    }
    EXPECT_EQ(window->query().sql(), QStringLiteral("Select * from info"));

    // The titles change, the order the clerk sorted the rows in does not.
    const int name = 3;
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    // Two clicks 5 px inside the Name section sort the column and then reverse it. The resulting
    // order is recorded rather than assumed.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(name) + 5, titles->height() / 2));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(name) + 5, titles->height() / 2));
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < gridRows(); ++row)
            shown << window->DBGrid1->model()->index(row, name).data().toString();
        return shown;
    };
    const QStringList sorted = names();
    ASSERT_EQ(titles->sortIndicatorSection(), name);
    const Qt::SortOrder order = titles->sortIndicatorOrder();
    // The clerk's record and the part of the list in view stay where they were.
    window->resize(window->width(), window->minimumHeight());
    QScrollBar *rows = window->DBGrid1->verticalScrollBar();
    ASSERT_GT(rows->maximum(), 1) << "the grid must be short enough to scroll";
    // Both the current row, second to last, and the scroll position, one step short of the end,
    // are moved off their defaults, so a relabel that resets either one is caught.
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(gridRows() - 2, name));
    rows->setValue(rows->maximum() - 1);
    const QString current = window->query().fieldByName(QStringLiteral("ID")).asString();
    const int top = rows->value();
    window->CheckBox2->click();
    EXPECT_EQ(columnTitle(name), QStringLiteral("姓名"));
    EXPECT_EQ(names(), sorted);
    EXPECT_EQ(titles->sortIndicatorSection(), name);
    EXPECT_EQ(titles->sortIndicatorOrder(), order);
    EXPECT_EQ(window->query().fieldByName(QStringLiteral("ID")).asString(), current);
    EXPECT_EQ(window->DBGrid1->currentIndex(),
              window->DBGrid1->model()->index(gridRows() - 2, name));
    // Lets any scrolling queued by the relabel run before the scroll position is compared.
    QApplication::processEvents();
    EXPECT_EQ(rows->value(), top);

    // A report's walk over the rows (a preview, a print) leaves them as sorted, arrow and all.
    window->query().disableControls();
    window->query().first();
    window->query().enableControls();
    EXPECT_EQ(names(), sorted);
    EXPECT_EQ(titles->sortIndicatorSection(), name);
    EXPECT_EQ(titles->sortIndicatorOrder(), order);
}

TEST_F(MainWindowTest, LabelsStayOnAcrossSqlRuns)
{
    window->CheckBox2->click();
    // The Chinese labels stay on after a new statement. Name gets its label, while the alias nm,
    // not a known field, keeps its own name. The count box follows the 3 returned rows.
    runSql(QStringLiteral("Select Name, name as nm from info where ID < 4"), true);
    EXPECT_EQ(columnTitle(0), QStringLiteral("姓名"));
    EXPECT_EQ(columnTitle(1), QStringLiteral("nm"));
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(window->SpinEdit1->value(), 3);
}

TEST_F(MainWindowTest, AFailedStatementLeavesEveryCommandWorkingAndSaysWhatFailedInChinese)
{
    QList<int> previewed;
    // Each preview only records its page count, so a build can be detected without a window.
    window->setPreviewOpener(
        [&](preview::TqxPreviewForm &preview) { previewed << preview.pageCount(); });
    // Set to 5 before the failure to show that a failed statement leaves the count box as the
    // clerk set it.
    window->SpinEdit1->setValue(5);
    runSql(QStringLiteral("UPDATE nowhere SET x = 1 WHERE 1 = 1"), false);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("SQL 语句执行失败。")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("没有名为 nowhere 的表")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(gridRows(), 12);
    EXPECT_EQ(window->SpinEdit1->value(), 5);

    // Each typo is opened as a result set. The query must stay active on the earlier 12 rows, and
    // its navigator buttons must keep working. The two typos add the second and third messages
    // checked below.
    for (const QString &typo : {QStringLiteral("select * form info wher"),
                                QStringLiteral("Select * from info where Sexx = 1")}) {
        runSql(typo, true);
        EXPECT_TRUE(window->query().isActive()) << typo.toStdString();
        EXPECT_EQ(gridRows(), 12) << "the grid keeps what it showed";
        EXPECT_TRUE(window->DBNavigator1->button(app::DbNavigator::Refresh)->isEnabled());
        EXPECT_TRUE(window->DBNavigator1->button(app::DbNavigator::Next)->isEnabled());
    }
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("语法错误")));
    EXPECT_TRUE(dialogs.messages[2].text.contains(QStringLiteral("没有名为 Sexx 的列")));

    // Every button after the failures: none may end the program or act on a closed query.
    dialogs.messages.clear();
    window->DBNavigator1->click(app::DbNavigator::Refresh);
    window->DBNavigator1->click(app::DbNavigator::Last);
    // Record numbers are zero based, so Last on 12 rows gives 11.
    EXPECT_EQ(window->query().recNo(), 11);
    window->CheckBox2->click();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();

    // Printing now would print the earlier query's records: the clerk is told which and asked.
    window->DBNavigator1->click(app::DbNavigator::First);
    // After the failed query, printing asks which records will be printed. Declining with mrNo
    // builds nothing. Accepting with mrYes builds once, and a second print goes ahead without
    // asking, which leaves two messages in total.
    dialogs.answers = {platform::mrNo};
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString question = dialogs.messages[0].text;
    EXPECT_TRUE(question.contains(QStringLiteral("Select * from info where Sexx = 1")));
    EXPECT_TRUE(question.contains(QStringLiteral("表格仍显示之前的查询:\nSelect * from info\n")));
    EXPECT_TRUE(question.contains(QStringLiteral("打印 5 张证书 (第 1 条到第 5 条记录)")))
        << question.toStdString();
    EXPECT_TRUE(previewed.isEmpty()) << "declined, nothing is built";
    dialogs.answers = {platform::mrYes};
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 1);
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    EXPECT_EQ(previewed.size(), 2);
    EXPECT_EQ(dialogs.messages.size(), 2) << "asked once, not at every print";
    dialogs.messages.clear();

    // Deleting the rows with ID above 10, two of the twelve here, clears the failed-query state:
    // no question, 10 rows shown, and a status naming 2 affected records.
    runSql(QStringLiteral("DELETE FROM info WHERE ID > 10"), false);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(gridRows(), 10);
    EXPECT_TRUE(window->statusMessage().contains(QStringLiteral("影响了 2 条记录")))
        << window->statusMessage().toStdString();
}

TEST_F(MainWindowTest, AnUpdateWithTheResultBoxOnIsReportedAsDoneAndTheCountBoxFollowsTheStore)
{
    EXPECT_EQ(window->SpinEdit1->value(), 12);
    // Even with the result box on, an update is reported through the status line rather than as an
    // error. Row 0 shows x afterwards, so the grid was reread.
    runSql(QStringLiteral("update info set Name = 'x' where ID <= 3"), true);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the rows changed: no failure to report";
    EXPECT_TRUE(window->statusMessage().contains(QStringLiteral("影响了 3 条记录")));
    EXPECT_EQ(window->query().cellText(0, 3), QStringLiteral("x"));

    // The box held the full count, 12, so it follows the store down to 11 after one row is
    // deleted.
    runSql(QStringLiteral("delete from info where ID = 12"), false);
    EXPECT_EQ(window->SpinEdit1->value(), 11) << "a box on every record follows the store";

    // A delete without WHERE asks first. Declining with mrNo leaves all 11 rows.
    dialogs.answers = {platform::mrNo};
    runSql(QStringLiteral("delete from info"), false);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("全部记录")));
    EXPECT_EQ(gridRows(), 11) << "a declined delete of every row deletes nothing";
}

TEST_F(MainWindowTest, AStoreThatCannotBeOpenedLeavesAWorkingWindowThatNamesIt)
{
    // A folder named folder.db cannot be opened as a store, so the form opens in its not-opened
    // state.
    const QString blocked = dir.filePath(QStringLiteral("folder.db"));
    QDir().mkpath(blocked);
    db::TDbConnection broken(db::ConnectionSpec::parse(blocked));
    test::ScriptedDialogs brokenDialogs;
    app::TForm1 brokenWindow(broken, brokenDialogs);
    brokenWindow.show();
    ASSERT_EQ(brokenDialogs.messages.size(), 1);
    EXPECT_TRUE(brokenWindow.windowTitle().contains(QStringLiteral("folder.db")));
    EXPECT_TRUE(brokenWindow.storeText().contains(QStringLiteral("没有打开")));

    QTest::mouseClick(brokenWindow.Button4, Qt::LeftButton);
    brokenWindow.DBNavigator1->click(app::DbNavigator::Refresh);
    brokenWindow.Button1Click();
    brokenWindow.Button6Click();
    // One message comes from showing the window, and one each from preview, refresh, running SQL
    // and import, which makes five.
    EXPECT_EQ(brokenDialogs.messages.size(), 5) << "each command says why it cannot work";
    EXPECT_TRUE(brokenDialogs.messages[1].text.contains(QStringLiteral("数据库没有打开")));

    // Choosing a working store in the window recovers, and is what the window shows.
    brokenDialogs.fileNames = {connection->spec().sqlitePath()};
    brokenWindow.chooseStoreFile();
    EXPECT_TRUE(brokenWindow.query().isActive());
    EXPECT_EQ(brokenWindow.DBGrid1->model()->rowCount(), 12);
    EXPECT_TRUE(brokenWindow.windowTitle().contains(QStringLiteral("store.db")));
    EXPECT_EQ(brokenWindow.SpinEdit1->value(), 12);
}

TEST_F(MainWindowTest, TheGridSortsFindsAndEditsBirthTogetherWithItsParts)
{
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    const int name = 3;
    // Record 4 is made current before sorting to check that sorting does not move the current
    // record.
    window->query().moveTo(4);
    const QString current = window->query().cellText(4, name);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(name) + 5, titles->height() / 2));
    const auto namesInGrid = [&] {
        QStringList names;
        for (int row = 0; row < gridRows(); ++row)
            names << window->DBGrid1->model()->index(row, name).data().toString();
        return names;
    };
    const QStringList names = namesInGrid();
    // The expected order is a stable sort with a Chinese-locale collator, so the grid must sort
    // names by that collation and not by code point.
    QCollator pinyin(QLocale(QLocale::Chinese, QLocale::China));
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), pinyin);
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(window->query().cellText(window->query().recNo(), name), current)
        << "the clerk's record stays current";
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(name) + 5, titles->height() / 2));
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(namesInGrid(), reversed) << "a second click sorts the other way round";
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(name) + 5, titles->height() / 2));
    // The position text is one based: record number plus one, out of 12.
    EXPECT_EQ(window->DBNavigator1->positionText(),
              QStringLiteral("第 %1 / 12 条").arg(window->query().recNo() + 1));

    window->FindEdit->setText(names.last());
    QTest::keyClick(window->FindEdit, Qt::Key_Return);
    // The name last in the first sorted list is found at row 11. A search that finds nothing then
    // leaves the record where it was and says so in the status.
    EXPECT_EQ(window->query().recNo(), 11);
    window->FindEdit->setText(QStringLiteral("没有这个人"));
    QTest::keyClick(window->FindEdit, Qt::Key_Return);
    EXPECT_EQ(window->query().recNo(), 11);
    EXPECT_TRUE(window->statusMessage().contains(QStringLiteral("没有找到")));

    // The record's identity number carries another birthday, so the clerk is asked first;
    // cancelling leaves the record as it was.
    QAbstractItemModel *grid = window->DBGrid1->model();
    const int birth = window->query().fieldByName(QStringLiteral("Birth")).index();
    const QString storedBirth = window->query().cellText(11, birth);
    // setData returns false because the change goes through a question instead of being written
    // directly. The checks follow processEvents so anything the edit queued has run. With no
    // choice scripted, the question is cancelled and the record stays in Browse.
    EXPECT_FALSE(grid->setData(grid->index(11, birth), QStringLiteral("2001-02-03"), Qt::EditRole));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(
        dialogs.messages[0].text.contains(QStringLiteral("出生日期 2001-02-03 与身份证上的")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(window->query().cellText(11, birth), storedBirth);
    EXPECT_EQ(window->query().state(), db::DataSetState::Browse);

    // Choice 1 keeps the date despite the mismatch, and mrYes accepts the offer that follows to
    // fill the date parts. That is two more messages, three in all. After the post, Birth,
    // BirthYear, BirthMonth and BirthDay agree.
    dialogs.choices = {1}; // keep it anyway
    dialogs.answers = {platform::mrYes};
    EXPECT_FALSE(grid->setData(grid->index(11, birth), QStringLiteral("2001-02-03"), Qt::EditRole));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 3) << "then the parts are offered as for any Birth";
    window->query().post();
    EXPECT_EQ(window->query().fieldByName(QStringLiteral("Birth")).asString().left(10),
              QStringLiteral("2001-02-03"));
    EXPECT_EQ(window->query().fieldByName(QStringLiteral("BirthYear")).asString(),
              QStringLiteral("2001"));
    EXPECT_EQ(window->query().fieldByName(QStringLiteral("BirthMonth")).asString(),
              QStringLiteral("02"));
    EXPECT_EQ(window->query().fieldByName(QStringLiteral("BirthDay")).asString(),
              QStringLiteral("03"));

    // A wrong number takes the clerk back to the cell with what was typed, saving nothing.
    const int card = window->query().fieldByName(QStringLiteral("CardID")).index();
    const QString storedCard = window->query().cellText(11, card);
    // Two extra digits on the stored number make it 20 digits. Choice 0 returns to the cell:
    // nothing is stored, the record stays in Browse, and the one visible editor in the grid holds
    // exactly what was typed.
    const QString typed = storedCard + QStringLiteral("00");
    dialogs.choices = {0};
    EXPECT_FALSE(grid->setData(grid->index(11, card), typed, Qt::EditRole));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages.size(), 4);
    EXPECT_TRUE(dialogs.messages[3].text.contains(QStringLiteral("身份证一栏填的 \"")));
    EXPECT_TRUE(dialogs.messages[3].text.contains(QStringLiteral("位数不对: 20 位")))
        << dialogs.messages[3].text.toStdString();
    EXPECT_EQ(window->query().cellText(11, card), storedCard);
    EXPECT_EQ(window->query().state(), db::DataSetState::Browse);
    QStringList editing;
    for (const QLineEdit *editor : window->DBGrid1->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            editing << editor->text();
    }
    EXPECT_EQ(editing, QStringList{typed});
    EXPECT_EQ(window->DBGrid1->currentIndex(), grid->index(11, card));
}

TEST_F(MainWindowTest, TheRecordSpanControlsAreWholeAtTheSmallestWindow)
{
    // The row is checked at the smallest size the window allows, after picking the choice that
    // shows the span controls.
    window->resize(window->minimumSize());
    QComboBox *scope = window->PrintScopeBox;
    scope->setCurrentIndex(scope->findText(QStringLiteral("指定的记录")));
    QApplication::processEvents();
    ASSERT_EQ(window->size(), window->minimumSize());
    auto *row = window->findChild<QWidget *>(QStringLiteral("PrintScopeRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->mapTo(window.get(), QPoint(row->width(), 0)).x(), window->width())
        << "the row ends inside the window";

    // All four labels must be visible and at least as wide as their text, so none is cut off.
    const QList<QLabel *> labels = row->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 4);
    for (const QLabel *label : labels) {
        ASSERT_TRUE(label->isVisible());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
    }
    EXPECT_GE(scope->width(), scope->sizeHint().width()) << "\"指定的记录\" is whole";
    for (QSpinBox *box : {window->SpanFirstBox, window->SpanLastBox}) {
        // 123456 is the widest value checked. Both the box and its inner line edit must fit it.
        box->setValue(123456);
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_GE(box->findChild<QLineEdit *>()->width(),
                  box->fontMetrics().horizontalAdvance(box->text()))
            << "a six-digit record number shows whole";
    }

    // Back to another choice and once more: the row follows what it shows each time.
    const int shownWidth = row->width();
    // Another choice narrows the row. Picking the span choice again must give back exactly the
    // same width.
    scope->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_LT(row->width(), shownWidth);
    scope->setCurrentIndex(scope->findText(QStringLiteral("指定的记录")));
    QApplication::processEvents();
    EXPECT_EQ(row->width(), shownWidth);
}

TEST_F(MainWindowTest, TheFindBoxVisitsAWholeNumberBeforeLongerNumbersHoldingIt)
{
    // X77Q, 77Q and 77QZ all contain 77q when case is ignored. The search starts from record 0.
    runSql(QStringLiteral("UPDATE info SET StudID = 'X77Q' WHERE ID = 2"), false);
    runSql(QStringLiteral("UPDATE info SET StudID = '77Q' WHERE ID = 7"), false);
    runSql(QStringLiteral("UPDATE info SET StudID = '77QZ' WHERE ID = 4"), false);
    const int id = window->query().fieldByName(QStringLiteral("ID")).index();
    window->query().moveTo(0);
    QStringList visited;
    for (int press = 0; press < 4; ++press) {
        window->FindEdit->setText(QStringLiteral("77q"));
        QTest::keyClick(window->FindEdit, Qt::Key_Return);
        visited << window->query().cellText(window->query().recNo(), id);
    }
    // The exact match, ID 7, comes first, then the records that only contain the text, then the
    // search wraps back to the exact match.
    EXPECT_EQ(visited, QStringList({QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("4"),
                                    QStringLiteral("7")}));
}

TEST_F(MainWindowTest, RangeStepSetsTheReportDataSourceFromTheBox)
{
    engine::TqxDBDataSet &reportData = window->reportDataSet();
    EXPECT_EQ(reportData.name(), QStringLiteral("qxDBDataSet1"));
    const auto range = [&] {
        return std::make_pair(reportData.rangeEnd(), reportData.rangeEndCount());
    };
    // The default is reLast with count 0. A positive box value sets reCount with that value. A
    // negative one leaves the previous setting. Zero returns to reLast with 0.
    EXPECT_EQ(range(), std::make_pair(engine::reLast, 0));
    window->SpinEdit1->setValue(7);
    window->applyRangeStep();
    EXPECT_EQ(range(), std::make_pair(engine::reCount, 7));
    window->SpinEdit1->setValue(-3);
    window->applyRangeStep();
    EXPECT_EQ(range(), std::make_pair(engine::reCount, 7));
    window->SpinEdit1->setValue(0);
    window->applyRangeStep();
    EXPECT_EQ(range(), std::make_pair(engine::reLast, 0));
    // The form must also be registered under Form1 among its components.
    EXPECT_NE(window->components().findForm(u"Form1"), nullptr);
}

TEST_F(MainWindowTest, PreviewButtonBuildsTheCertificatesOfTheChosenRange)
{
    QList<int> pageCounts;
    QString label;
    window->setPreviewOpener([&](preview::TqxPreviewForm &preview) {
        pageCounts << preview.pageCount();
        label = preview.pageLabelText();
    });
    // Building 3 records and then 6 records must give twice the pages, one certificate set per
    // record. The label reads page 1 of the later total.
    window->SpinEdit1->setValue(3);
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    window->SpinEdit1->setValue(6);
    QTest::mouseClick(window->Button4, Qt::LeftButton);

    ASSERT_EQ(pageCounts.size(), 2)
        << (dialogs.messages.isEmpty() ? std::string()
                                       : dialogs.messages.first().text.toStdString());
    EXPECT_GT(pageCounts[0], 0);
    EXPECT_EQ(pageCounts[1], 2 * pageCounts[0]) << "one certificate set per record";
    EXPECT_EQ(label, QStringLiteral("第 1 页，共 %1 页").arg(pageCounts[1]));
    EXPECT_EQ(window->reportDataSet().rangeEndCount(), 6);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainWindowTest, GridAndNavigatorEditsReachTheTable)
{
    using Nav = app::DbNavigator;
    QAbstractItemModel *model = window->DBGrid1->model();
    // The edit is posted through the navigator. A separate query on the same connection then
    // confirms exactly one stored row carries the new name.
    ASSERT_TRUE(model->setData(model->index(2, 3), QStringLiteral("新名字"), Qt::EditRole));
    QTest::mouseClick(window->DBNavigator1->button(Nav::Post), Qt::LeftButton);

    db::TDbQuery check(*connection);
    check.setSql(QStringLiteral("Select * from info where Name = '新名字'"));
    check.open();
    EXPECT_EQ(check.recordCount(), 1);

    // Insert shows a 13th row, and Cancel removes it without writing.
    QTest::mouseClick(window->DBNavigator1->button(Nav::Insert), Qt::LeftButton);
    EXPECT_EQ(gridRows(), 13);
    QTest::mouseClick(window->DBNavigator1->button(Nav::Cancel), Qt::LeftButton);
    EXPECT_EQ(gridRows(), 12);

    // Each delete asks. mrNo keeps the row, and mrYes removes it, which leaves two confirmation
    // messages.
    dialogs.answers = {platform::mrNo};
    QTest::mouseClick(window->DBNavigator1->button(Nav::Delete), Qt::LeftButton);
    EXPECT_EQ(gridRows(), 12);
    dialogs.answers = {platform::mrYes};
    QTest::mouseClick(window->DBNavigator1->button(Nav::Delete), Qt::LeftButton);
    EXPECT_EQ(gridRows(), 11);
    EXPECT_EQ(dialogs.messages.size(), 2);

    // A value the column cannot hold is refused with a message and nothing is written.
    ASSERT_FALSE(model->setData(model->index(0, 0), QStringLiteral("abc"), Qt::EditRole));
    EXPECT_EQ(dialogs.messages.size(), 3);
}

TEST(MainWindowStartup, UnreachableStoreIsReportedAndTheWindowStillWorks)
{
    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    // The missing folder no stops the store from being created, so the form starts without an open
    // query.
    db::TDbConnection connection(
        db::ConnectionSpec::parse(dir.filePath(QStringLiteral("no/store.db"))));
    app::TForm1 window(connection, dialogs);
    window.show();
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Only the icon bits, selected with the mask, are compared with the error icon.
    EXPECT_EQ(dialogs.messages[0].flags & platform::kMessageBoxIconMask, platform::mb_IconError);
    EXPECT_FALSE(window.query().isActive());
    EXPECT_EQ(window.DBGrid1->model()->rowCount(), 0);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(MainWindowTest, ImportAddsRowsReportsTheCountAndUpdatesTheBox)
{
    const QString csv = dir.filePath(QStringLiteral("新生.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // BirthMonth is left empty for both rows, and Birth uses two date formats. The second
        // imported row must get its month, 11, from Birth.
        file.write("Name,Birth,BirthMonth\n张三,1988/3/5,\n李四,1989-11-20,\n");
    }
    EXPECT_TRUE(window->Button6->isEnabled());
    // With no file names queued, the dialog counts as cancelled: no message and no change.
    QTest::mouseClick(window->Button6, Qt::LeftButton); // the file dialog is cancelled
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(gridRows(), 12);

    dialogs.fileNames = {csv};
    QTest::mouseClick(window->Button6, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("导入完成。增加新数据: 2"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tovren"));
    EXPECT_EQ(dialogs.messages[0].flags, platform::mb_Ok | platform::mb_IconInformation);
    EXPECT_EQ(gridRows(), 14);
    EXPECT_EQ(window->SpinEdit1->value(), 14);
    EXPECT_EQ(window->query().cellText(
                  13, window->query().fieldByName(QStringLiteral("BirthMonth")).index()),
              QStringLiteral("11"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";

    const QString broken = dir.filePath(QStringLiteral("坏.xlsx"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Bytes that cannot be read as a workbook. The failure message names the file, while the
        // rows and the count box set to 3 stay as they were.
        file.write("PK\x03\x04 broken");
    }
    window->SpinEdit1->setValue(3);
    window->importWorkbook(broken);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("坏.xlsx")));
    EXPECT_EQ(window->SpinEdit1->value(), 3);
    EXPECT_EQ(gridRows(), 14);

    // A wrong identity number is asked about before anything is written.
    const QString wrong = dir.filePath(QStringLiteral("身份证.csv"));
    {
        QFile file(wrong);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the first row's 20-digit number is flagged. The question offers the single answer
        // of importing as is.
        file.write("Name,CardID\n王五,44030619900307123200\n赵六,440306199003071232\n");
    }
    // With no choice queued, the question is cancelled and nothing is written.
    window->importWorkbook(wrong); // cancelled
    ASSERT_EQ(dialogs.messages.size(), 3);
    EXPECT_TRUE(dialogs.messages[2].text.contains(
        QStringLiteral("第 2 行 王五 44030619900307123200: 位数不对: 20 位")))
        << dialogs.messages[2].text.toStdString();
    EXPECT_FALSE(dialogs.messages[2].text.contains(QStringLiteral("赵六")));
    EXPECT_EQ(dialogs.messages[2].answers, QStringList{QStringLiteral("照原样导入")});
    EXPECT_EQ(gridRows(), 14);
    // Choice 0 imports both rows as is, which makes 16 rows and a completion message after the
    // question.
    dialogs.choices = {0};
    window->importWorkbook(wrong);
    ASSERT_EQ(dialogs.messages.size(), 5);
    EXPECT_EQ(dialogs.messages[4].text, QStringLiteral("导入完成。增加新数据: 2"));
    EXPECT_EQ(gridRows(), 16);
}

TEST_F(MainWindowTest, TheImportDialogStartsWhereTheLastImportedFileWasChosen)
{
    QDir(dir.path()).mkdir(QStringLiteral("名单"));
    const QString csv = dir.filePath(QStringLiteral("名单/新生.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Name\n张三\n");
    }
    dialogs.fileNames = {csv};
    QTest::mouseClick(window->Button6, Qt::LeftButton);
    // Each dialog takes one queued name, so this second click finds none and is cancelled.
    QTest::mouseClick(window->Button6, Qt::LeftButton); // cancelled
    QTest::mouseClick(window->Button6, Qt::LeftButton);
    // openFolders records the start folder of each file dialog. After an import from the 名单
    // folder, later dialogs start there, and a cancel does not clear it.
    ASSERT_EQ(dialogs.openFolders.size(), 3);
    EXPECT_TRUE(dialogs.openFolders[0].isEmpty()) << "the first starts where the dialog does";
    EXPECT_EQ(dialogs.openFolders[1], dir.filePath(QStringLiteral("名单")));
    EXPECT_EQ(dialogs.openFolders[2], dialogs.openFolders[1]) << "a cancel forgets nothing";
}

TEST_F(MainWindowTest, HiddenBirthDateCommandsWorkWhenCalled)
{
    EXPECT_FALSE(window->Button2->isVisible());
    EXPECT_FALSE(window->Button2->isEnabled());
    // The hidden, disabled button's handler is called directly. Afterwards BirthMonth holds two
    // characters.
    window->Button2Click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(window->query().fieldByName(QStringLiteral("BirthMonth")).asString().size(), 2);
    window->Button3Click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The report from Button3Click contains exactly two carriage returns.
    EXPECT_EQ(dialogs.messages[0].text.count(u'\r'), 2);
}

TEST_F(MainWindowTest, ASaveAnotherDeskGotToFirstIsSettledByTheClerkWithoutLosingWhatWasTyped)
{
    db::TDbQuery &query = window->query();
    query.moveTo(2);
    const QVariant id = query.fieldByName(QStringLiteral("ID")).value();
    const auto storedCity = [&] {
        QSqlQuery read(connection->database());
        read.prepare(QStringLiteral("SELECT City FROM info WHERE ID = ?"));
        read.addBindValue(id);
        return read.exec() && read.next() ? read.value(0).toString() : QString();
    };
    // The other desk writes through a plain SQL query on the same database, bypassing the form's
    // query, so the form's loaded value becomes stale.
    const auto otherDeskSaves = [&](const QString &city) {
        QSqlQuery write(connection->database());
        write.prepare(QStringLiteral("UPDATE info SET City = ? WHERE ID = ?"));
        write.addBindValue(city);
        write.addBindValue(id);
        ASSERT_TRUE(write.exec());
    };
    const auto type = [&](const QString &city) {
        query.edit();
        query.fieldByName(QStringLiteral("City")).setAsString(city);
    };
    QList<std::pair<QString, QString>> shown;
    QList<app::RecordConflictDialog::Choice> answers;
    // Records each conflicting field as a pair of their value and the typed value, then returns
    // the next queued answer. takeFirst needs a non-empty list, so every expected conflict must
    // have an answer queued first.
    window->setConflictChooser([&](const db::EditConflict &conflict) {
        for (const db::ConflictingField &field : conflict.fields())
            shown << std::pair{field.theirs.toString(), field.mine.toString()};
        return answers.takeFirst();
    });

    otherDeskSaves(QStringLiteral("苏州"));
    type(QStringLiteral("无锡"));
    answers = {app::RecordConflictDialog::Choice::Undecided};
    // Undecided saves nothing, keeps the record in Edit with the typed value, shows no message
    // box, and names the one-based record 3 in the status.
    window->DBNavigator1->click(app::DbNavigator::Post);
    ASSERT_EQ(shown, (QList<std::pair<QString, QString>>{{"苏州", "无锡"}}));
    EXPECT_EQ(storedCity(), QStringLiteral("苏州")) << "nothing is saved before the clerk chooses";
    EXPECT_EQ(query.state(), db::DataSetState::Edit);
    EXPECT_EQ(query.fieldByName(QStringLiteral("City")).asString(), QStringLiteral("无锡"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the conflict is no error box";
    EXPECT_TRUE(window->statusMessage().startsWith(QStringLiteral("第 3 条记录的修改没有保存")) &&
                window->statusMessage().contains(QStringLiteral("学生学号")))
        << window->statusMessage().toStdString();

    // Put off, the question comes back when the clerk leaves the record, even though nobody
    // saved since; staying keeps the clerk on the record with the typed value.
    answers = {app::RecordConflictDialog::Choice::Undecided};
    // Leaving the record tries the save again and asks again. The clerk is then kept on row 2, and
    // the grid catches up once events run.
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(0, 1));
    ASSERT_EQ(shown.size(), 2) << "the put-off save was written without a question";
    EXPECT_EQ(shown.last(), (std::pair<QString, QString>{"苏州", "无锡"}));
    QCoreApplication::processEvents(); // the grid follows the query once the click is done
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(window->DBGrid1->currentIndex().row(), 2);
    EXPECT_EQ(storedCity(), QStringLiteral("苏州"));

    // Moving to another record saves too; keeping one's own writes over the other desk's.
    answers = {app::RecordConflictDialog::Choice::KeepMine};
    // The other desk changes the value again before the move, so the question shows the newer
    // value against the typed one. KeepMine stores the typed value, and the move to record 3 then
    // goes ahead.
    otherDeskSaves(QStringLiteral("常州"));
    window->DBNavigator1->click(app::DbNavigator::Next);
    EXPECT_EQ(shown.last(), (std::pair<QString, QString>{"常州", "无锡"}));
    EXPECT_EQ(storedCity(), QStringLiteral("无锡"));
    EXPECT_EQ(query.state(), db::DataSetState::Browse);
    EXPECT_EQ(query.recNo(), 3) << "once settled, the move the clerk asked for goes ahead";

    query.moveTo(2);
    otherDeskSaves(QStringLiteral("南通"));
    type(QStringLiteral("扬州"));
    // TakeTheirs leaves the stored value and also loads it into the field. The emptied answer list
    // shows exactly one question was asked.
    answers = {app::RecordConflictDialog::Choice::TakeTheirs};
    window->DBNavigator1->click(app::DbNavigator::Post);
    EXPECT_EQ(storedCity(), QStringLiteral("南通"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("City")).asString(), QStringLiteral("南通"));
    EXPECT_TRUE(answers.isEmpty());
}
