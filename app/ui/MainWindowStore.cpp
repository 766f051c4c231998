/*
 * Joins the main window to its data store. It switches between a store file and a database server,
 * runs SQL the clerk types, redraws the grid with or without display titles, imports a workbook,
 * and fills or shows the birth date parts. Most actions first post any pending edit on the shared
 * query `Aqy`, then reopen or requery it. `m_syncedCount` is the record count that `SpinEdit1` was
 * last matched to, and a negative value means there is none yet. `m_importing` stops a second
 * import from starting while one is still running.
 */
#include "app/AppInfo.h"
#include "app/db/ConnectionSettings.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"
#include "app/import/BirthDate.h"
#include "app/import/SpreadsheetImport.h"
#include "app/import/WorkbookReader.h"
#include "app/ui/DbNavigator.h"
#include "app/ui/HourglassCursor.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SqlRunner.h"
#include "report/platform/DialogProvider.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <climits>

namespace tovren::app {

namespace {

// Entries in this filter are separated by ";;", so the dialog offers the database extensions first
// and then every file.
const QString kStoreFileFilter =
    QStringLiteral("数据库文件 (*.db *.sqlite *.sqlite3);;所有文件 (*)");

} // namespace

QString TForm1::storeText() const
{
    return m_storeLabel->text();
}

// The window title shows only the file name for an SQLite store, and the full display name for
// anything else. The status label always shows the full display name, with a "not open" note when
// the connection is closed.
void TForm1::updateStoreNames()
{
    const db::ConnectionSpec &spec = m_connection.spec();
    const QString shortName = spec.kind() == db::ConnectionSpec::Kind::Sqlite
                                  ? QFileInfo(spec.sqlitePath()).fileName()
                                  : spec.displayName();
    setWindowTitle(QStringLiteral("Tovren v%1 —— 毕业证书打印 - %2")
                       .arg(QString::fromLatin1(kApplicationVersion), shortName));
    m_storeLabel->setText(QStringLiteral("数据库: %1%2")
                              .arg(spec.displayName(), m_connection.isOpen()
                                                           ? QString()
                                                           : QStringLiteral(" (没有打开)")));
}

// `SpinEdit1` is adjusted only when there is a baseline count and the count has moved from it.
// Until the window has been shown once, the baseline stays put, so changes made during startup are
// measured from the earlier count.
void TForm1::followStoreCount()
{
    if (!Aqy->isActive())
        return;
    const qsizetype count = Aqy->recordCount();
    if (m_syncedCount >= 0 && count != m_syncedCount)
        SpinEdit1->setValue(followRecordCount(SpinEdit1->value(), m_syncedCount, count));
    if (m_shownOnce)
        m_syncedCount = count;
}

// Returns true only when `switchTo` and `setSql` both returned. Any throw inside the lambda leaves
// `switched` false, and the scope guard still runs.
bool TForm1::switchStore(const db::ConnectionSpec &spec)
{
    bool switched = false;
    guarded(QStringLiteral("无法换用数据库 %1。").arg(spec.displayName()), [&] {
        Aqy->post();
        Aqy->close();
        // This runs on success and on a throw. It reopens the query on whichever connection is
        // open by then, which may be the old one if the switch failed. It then refreshes the
        // navigator buttons, the store names and the template name.
        const auto reopen = qScopeGuard([this] {
            try {
                if (m_connection.isOpen())
                    Aqy->open();
            } catch (const db::EDatabaseError &) {
                // The grid stays empty; the message about the store says why.
            }
            DBNavigator1->updateButtons();
            updateStoreNames();
            updateTemplateName();
        });
        m_connection.switchTo(spec);
        Aqy->setSql(QString::fromLatin1(db::InfoTable::kBrowseSql));
        switched = true;
    });
    if (switched) {
        // The baseline is cleared before the spin box is set, then reset to the new store's count.
        // Later calls to `followStoreCount` therefore measure from this store and not from the
        // previous one.
        m_syncedCount = -1;
        if (Aqy->isActive())
            SpinEdit1->setValue(int(std::min<qsizetype>(Aqy->recordCount(), INT_MAX)));
        m_syncedCount = Aqy->isActive() ? Aqy->recordCount() : -1;
        // The connection is remembered only when settings are present, both as the current
        // connection and as a recent one.
        if (m_settings) {
            db::rememberConnection(m_connection.spec(), *m_settings);
            db::rememberRecentConnection(m_connection.spec(), *m_settings);
        }
        showStatus(QStringLiteral("已打开数据库 %1").arg(m_connection.spec().displayName()));
    }
    return switched;
}

void TForm1::chooseStoreFile()
{
    const QString fileName = m_dialogs.openFileName(QStringLiteral("选择数据库"), kStoreFileFilter);
    // An empty name means the dialog was cancelled, so the current store stays open.
    if (fileName.isEmpty())
        return;
    guarded(QStringLiteral("无法换用数据库 %1。").arg(fileName),
            [&] { switchStore(db::ConnectionSpec::parse(fileName)); });
}

void TForm1::chooseStoreServer()
{
    // An existing server connection is offered for editing. Any other kind of store gets the
    // sample URL as a pattern to fill in.
    const QString current = m_connection.spec().kind() == db::ConnectionSpec::Kind::PostgreSql
                                ? m_connection.spec().toText()
                                : QStringLiteral("postgresql://用户:密码@服务器:5432/数据库");
    const std::optional<QString> typed = m_dialogs.inputText(
        QStringLiteral("连接数据库服务器"),
        QStringLiteral("服务器地址 (postgresql://用户:密码@服务器:端口/数据库):"), current);
    // Both a cancelled dialog and blank input leave the current store alone. The text is trimmed
    // before it is parsed.
    if (!typed || typed->trimmed().isEmpty())
        return;
    guarded(QStringLiteral("无法连接数据库服务器。"),
            [&] { switchStore(db::ConnectionSpec::parse(typed->trimmed())); });
}

void TForm1::Button1Click()
{
    // The runner reads `CheckBox1` through the first callback. The second callback turns its
    // question into a Yes/No box and counts only Yes as agreement.
    SqlRunner runner(
        *Aqy, [this] { return CheckBox1->isChecked(); },
        [this](const QString &question) {
            return m_dialogs.messageBox(question, QStringLiteral("确认"),
                                        platform::mb_YesNo | platform::mb_IconWarning) ==
                   platform::mrYes;
        });
    bool ran = false;
    guarded(QStringLiteral("SQL 语句执行失败。"), [&] {
        Aqy->post();
        const SqlRunResult result = runner.run(Edit1->text());
        // This is reached only if `run` returned without throwing. A failed statement keeps `ran`
        // false, and its text is stored together with the query's SQL.
        ran = true;
        switch (result.kind) {
        case SqlRunResult::Kind::Rows:
            SpinEdit1->setValue(int(std::min<qsizetype>(result.rowCount, INT_MAX)));
            // The baseline is matched to the new row count here, so `followStoreCount` does not
            // treat the query's result as a change of count.
            m_syncedCount = result.rowCount;
            showStatus(QStringLiteral("查询返回 %1 条记录").arg(result.rowCount));
            break;
        case SqlRunResult::Kind::Command:
            // A negative `rowsAffected` means the count is not known, so only the table's current
            // total is reported.
            showStatus(result.rowsAffected >= 0
                           ? QStringLiteral("语句已执行, 影响了 %1 条记录; 表中现有 %2 条记录")
                                 .arg(result.rowsAffected)
                                 .arg(result.rowCount)
                           : QStringLiteral("语句已执行; 表中现有 %1 条记录").arg(result.rowCount));
            break;
        case SqlRunResult::Kind::Declined:
            showStatus(QStringLiteral("语句没有执行"));
            break;
        }
    });
    if (ran)
        m_failedStatement.reset();
    else
        m_failedStatement = FailedStatement{Edit1->text(), Aqy->sql()};
    DBNavigator1->updateButtons();
}

void TForm1::CheckBox2Click()
{
    guarded(QStringLiteral("无法切换字段名的显示。"), [this] {
        Aqy->post();
        // Reopening puts the rows back in the store's order and the first record current; only
        // the titles are to change, so the order, the clerk's record and the view come back.
        QHeaderView *titles = DBGrid1->horizontalHeader();
        const int sortedColumn = titles->sortIndicatorSection();
        const Qt::SortOrder order = titles->sortIndicatorOrder();
        // `keyColumn` is negative when the statement has no key column. In that case `currentKey`
        // stays invalid.
        const int keyColumn = Aqy->fieldIndex(QString::fromLatin1(db::InfoTable::kKeyColumn));
        const qsizetype currentRow = Aqy->recNo();
        const QVariant currentKey =
            keyColumn >= 0 && currentRow >= 0 ? Aqy->cellValue(currentRow, keyColumn) : QVariant();
        const int currentColumn = DBGrid1->currentIndex().column();
        const int top = DBGrid1->verticalScrollBar()->value();
        const int left = DBGrid1->horizontalScrollBar()->value();
        Aqy->close();
        if (CheckBox2->isChecked())
            Aqy->setAfterOpen(db::InfoTable::applyDisplayLabels);
        else
            Aqy->setAfterOpen({});
        Aqy->open();
        // The saved sort column is checked against the reopened query's field count before it is
        // sorted on again.
        if (sortedColumn >= 0 && sortedColumn < Aqy->fieldCount()) {
            Aqy->sortBy(sortedColumn, order);
            titles->setSortIndicator(sortedColumn, order);
        }
        // Without a key (a statement that leaves it out) the same position is the best guess.
        qsizetype row = currentKey.isValid() ? -1 : currentRow;
        for (qsizetype candidate = 0; row < 0 && candidate < Aqy->recordCount(); ++candidate) {
            if (Aqy->cellValue(candidate, keyColumn) == currentKey)
                row = candidate;
        }
        if (row >= 0 && row < Aqy->recordCount()) {
            Aqy->moveTo(row);
            if (currentColumn >= 0)
                DBGrid1->setCurrentIndex(DBGrid1->model()->index(int(row), currentColumn));
        }
        // The scroll positions are restored after the move, so the view returns to where the clerk
        // left it and not to where `moveTo` scrolled.
        DBGrid1->verticalScrollBar()->setValue(top);
        DBGrid1->horizontalScrollBar()->setValue(left);
    });
    DBNavigator1->updateButtons();
}

void TForm1::Button6Click()
{
    // Returns quietly while an import is in progress, so a second click cannot start another
    // import over the first.
    if (m_importing)
        return;
    if (!Aqy->isActive()) {
        showError(QStringLiteral("数据库没有打开, 无法导入数据。\n"
                                 "请先用 \"选择数据库\" 打开数据库, 或按 \"刷新\" 再试。"));
        return;
    }
    // The next import starts where the clerk found this one's file, not in the office folder.
    const QString fileName = m_dialogs.openFileNameIn(
        QStringLiteral("打开"), QString::fromUtf8(kImportFilter), m_importFolder);
    if (fileName.isEmpty())
        return;
    // The folder is remembered only after a file was picked. A cancelled dialog keeps the previous
    // folder.
    m_importFolder = QFileInfo(fileName).absolutePath();
    importWorkbook(fileName);
}

void TForm1::importWorkbook(const QString &fileName)
{
    if (m_importing || !Aqy->isActive())
        return;
    m_importing = true;
    QString failure;
    std::optional<import::ImportSummary> summary;
    try {
        // The cursor is held in an optional so it can be dropped while a question is on screen,
        // and shown again with `emplace` once the question is answered.
        std::optional<HourglassCursor> hourglass(std::in_place);
        const import::SheetData sheet = import::WorkbookReader::read(fileName);
        // The import writes in one transaction: a click meanwhile must not add its own writes.
        const auto keepPainting = [] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        import::SpreadsheetImport importer(*Aqy, sheet, fileName, keepPainting);
        import::DuplicateRows duplicates = import::DuplicateRows::Add;
        int answer = 0;
        // A negative `answer` stands for cancelling. It also skips the duplicate question and the
        // run, so nothing is written.
        if (!importer.identityProblems().isEmpty()) {
            hourglass.reset();
            answer = m_dialogs.chooseOverList(
                importer.identityQuestion() +
                    QStringLiteral(
                        "\n\n照原样导入: 这些行按工作簿中所写存入\n取消: 不导入任何数据"),
                importer.identityProblems(), QString::fromLatin1(kApplicationTitle),
                {QStringLiteral("照原样导入")});
            hourglass.emplace();
        }
        if (answer >= 0 && importer.duplicateRows() > 0) {
            hourglass.reset();
            answer = m_dialogs.choose(
                importer.duplicateQuestion(), QString::fromLatin1(kApplicationTitle),
                {QStringLiteral("跳过"), QStringLiteral("更新"), QStringLiteral("增加")});
            const import::DuplicateRows answers[] = {import::DuplicateRows::Skip,
                                                     import::DuplicateRows::Update,
                                                     import::DuplicateRows::Add};
            // Choices 0, 1 and 2 mean skip, update and add. A non-negative value outside that
            // range keeps the default, which is add.
            if (answer >= 0 && answer < int(std::size(answers)))
                duplicates = answers[answer];
            hourglass.emplace();
        }
        if (answer >= 0)
            summary = importer.run(duplicates);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    m_importing = false;
    DBNavigator1->updateButtons();
    if (!failure.isEmpty()) {
        showError(failure);
        return;
    }
    if (!summary)
        return; // the person cancelled a question before anything was written
    m_dialogs.messageBox(summary->text(), QString::fromLatin1(kApplicationTitle),
                         platform::mb_Ok | platform::mb_IconInformation);
    // The spin box is set to the store's new total once the summary has been closed.
    SpinEdit1->setValue(int(std::min<qsizetype>(Aqy->recordCount(), INT_MAX)));
}

void TForm1::Button2Click()
{
    // The birth year, month and day fields are filled from the stored dates. Any failure is
    // reported under this title.
    guarded(QStringLiteral("无法填充出生年、月、日。"),
            [this] { import::fillBirthDateParts(*Aqy); });
    DBNavigator1->updateButtons();
}

void TForm1::Button3Click()
{
    if (!Aqy->isActive())
        return;
    // Nothing happens without an open query. Otherwise the description of the birth dates is shown
    // in a message box.
    guarded(QStringLiteral("无法读取出生日期。"), [this] {
        m_dialogs.messageBox(import::describeBirthDate(*Aqy),
                             QString::fromLatin1(kApplicationTitle), platform::mb_Ok);
    });
}

} // namespace tovren::app
