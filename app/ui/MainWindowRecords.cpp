#include "app/AppInfo.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbQuery.h"
#include "app/db/EditConflict.h"
#include "app/db/InfoTable.h"
#include "app/import/BirthDate.h"
#include "app/import/DateText.h"
#include "app/ui/DbGridModel.h"
#include "app/ui/DbNavigator.h"
#include "app/ui/MainWindow.h"
#include "app/ui/RecordFinder.h"
#include "report/platform/DialogProvider.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace tovren::app {

void TForm1::confirmIdentityEdit(const QPersistentModelIndex &cell, const QString &text,
                                 const QString &problem)
{
    if (!cell.isValid())
        return;
    // The Chinese title even when the grid shows field names: the question is in Chinese.
    const QString field = Aqy->field(cell.column()).fieldName();
    const QString label = db::InfoTable::labelFor(field);
    const int answer = m_dialogs.choose(
        QStringLiteral("%1一栏填的 \"%2\" 有问题:\n%3\n\n返回修改: 回到该单元格修改\n"
                       "仍然保存: 照所填的存入该记录\n取消: 放弃这次修改, 单元格不变")
            .arg(label.isEmpty() ? field : label, text, problem),
        QString::fromLatin1(kApplicationTitle),
        {QStringLiteral("返回修改"), QStringLiteral("仍然保存")});
    if (answer == 1) {
        m_gridModel->setConfirmedData(cell, text);
        return;
    }
    if (answer != 0)
        return;
    DBGrid1->setCurrentIndex(cell);
    DBGrid1->edit(cell);
    // The editor that was refused is hidden and on its way out; the new one shows.
    for (QLineEdit *editor : DBGrid1->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            editor->setText(text);
    }
}

void TForm1::connectRecordSignals()
{
    connect(m_gridModel, &DbGridModel::editFailed, this, [this](const QString &message) {
        showError(QStringLiteral("无法修改该记录。\n") + message);
    });
    connect(m_gridModel, &DbGridModel::cellEdited, this, &TForm1::offerBirthParts);
    m_gridModel->setEditCheck([this](const QModelIndex &index, const QString &text) {
        const QString problem = m_gridModel->identityProblem(index, text);
        if (problem.isEmpty())
            return true;
        // Asked once the editor has closed: a question over an open editor would commit it again.
        QTimer::singleShot(0, this, [this, cell = QPersistentModelIndex(index), text, problem] {
            confirmIdentityEdit(cell, text, problem);
        });
        return false;
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const Qt::SortOrder order = DBGrid1->horizontalHeader()->sortIndicatorOrder();
        guarded(QStringLiteral("无法排序。"), [&] {
            Aqy->post();
            Aqy->sortBy(section, order);
        });
        DBGrid1->horizontalHeader()->setSortIndicator(section, order);
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid() || current.row() == Aqy->recNo())
                    return;
                try {
                    Aqy->moveTo(current.row());
                } catch (const db::ERecordConflict &conflict) {
                    // The clerk stays on the record until its save is settled, then goes on to
                    // the row clicked. The view sets its selection after this signal, so the
                    // grid is brought back to the query's record once the click is done.
                    const int clicked = current.row();
                    settleConflict(conflict);
                    if (Aqy->state() == db::DataSetState::Browse)
                        guarded(QStringLiteral("无法转到该记录。"), [&] { Aqy->moveTo(clicked); });
                    QTimer::singleShot(0, this, [this] { followQueryToGrid(Aqy->recNo()); });
                } catch (const db::EDatabaseError &error) {
                    showError(QStringLiteral("无法转到该记录。\n") + error.message());
                    followQueryToGrid(Aqy->recNo());
                }
            });
    connect(Aqy.get(), &db::TDbQuery::currentChanged, this, &TForm1::followQueryToGrid);
    connect(Aqy.get(), &db::TDbQuery::resultReset, this, [this] {
        // A new result is in the store's order again, whatever the title's arrow said; the same
        // rows after a walk by a report keep the order they were sorted in.
        const std::optional<db::TDbQuery::Sorting> sorting = Aqy->sorting();
        DBGrid1->horizontalHeader()->setSortIndicator(
            sorting ? sorting->column : -1, sorting ? sorting->order : Qt::AscendingOrder);
        followQueryToGrid(Aqy->recNo());
        fitColumns();
        followStoreCount();
    });
    connect(Aqy.get(), &db::TDbQuery::stateChanged, this, [this](db::DataSetState state) {
        // Saved or cancelled: the note about the put-off save no longer holds.
        if (state == db::DataSetState::Browse && statusMessage() == m_unsavedNotice)
            StatusBar1->clearMessage();
    });
    connect(Aqy.get(), &db::TDbQuery::rowInserted, this, &TForm1::followStoreCount);
    connect(Aqy.get(), &db::TDbQuery::rowRemoved, this, &TForm1::followStoreCount);
}

void TForm1::settleConflict(const db::ERecordConflict &refusal)
{
    // A deleted record leaves nothing to save over: the message says what the clerk can do.
    if (refusal.recordDeleted() || refusal.fields().empty()) {
        showError(QStringLiteral("无法保存记录。\n") + refusal.message());
        return;
    }
    std::optional<db::ERecordConflict> pending = refusal;
    while (pending) {
        db::EditConflict conflict(*Aqy, *pending);
        pending.reset();
        RecordConflictDialog::Choice choice = RecordConflictDialog::Choice::Undecided;
        if (m_conflictChooser) {
            choice = m_conflictChooser(conflict);
        } else {
            RecordConflictDialog dialog(conflict, this);
            dialog.exec();
            choice = dialog.choice();
        }
        try {
            switch (choice) {
            case RecordConflictDialog::Choice::KeepMine:
                conflict.keepMine();
                showStatus(QStringLiteral("已保存您输入的值"));
                break;
            case RecordConflictDialog::Choice::TakeTheirs:
                conflict.takeTheirs();
                showStatus(QStringLiteral("已采用其他用户的值"));
                break;
            case RecordConflictDialog::Choice::Undecided:
                m_unsavedNotice = unsavedRecordText();
                showStatus(m_unsavedNotice);
                break;
            }
        } catch (const db::ERecordConflict &again) {
            // Yet another desk got in between: settle that one the same way.
            if (again.recordDeleted() || again.fields().empty()) {
                showError(QStringLiteral("无法保存记录。\n") + again.message());
                break;
            }
            pending = again;
        } catch (const db::EDatabaseError &error) {
            showError(QStringLiteral("无法保存记录。\n") + error.message());
            break;
        }
    }
    DBNavigator1->updateButtons();
}

QString TForm1::unsavedRecordText() const
{
    QStringList known;
    for (const char *name : {"StudID", "Name"}) {
        const db::TDbField *field = Aqy->findField(QString::fromLatin1(name));
        if (field && !field->asString().isEmpty())
            known << db::InfoTable::labelFor(field->fieldName()) + u' ' + field->asString();
    }
    // The words that matter first: a long name may run past the status line's end.
    return QStringLiteral("第 %1 条记录的修改没有保存, 离开时会再问您%2")
        .arg(Aqy->recNo() + 1)
        .arg(known.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(known.join(u", ")));
}

void TForm1::findRecord()
{
    const QString text = FindEdit->text().trimmed();
    if (text.isEmpty() || !Aqy->isActive())
        return;
    const qsizetype row = RecordFinder(*Aqy).findNext(text, Aqy->recNo());
    if (row < 0) {
        showStatus(QStringLiteral("没有找到 \"%1\"").arg(text));
        return;
    }
    guarded(QStringLiteral("无法转到找到的记录。"), [&] { Aqy->moveTo(row); });
    showStatus(QStringLiteral("找到 \"%1\": 第 %2 条").arg(text).arg(row + 1));
}

void TForm1::offerBirthParts(int column)
{
    if (Aqy->field(column).fieldName().compare(QLatin1String("Birth"), Qt::CaseInsensitive) != 0)
        return;
    db::TDbField *parts[] = {Aqy->findField(QStringLiteral("BirthYear")),
                             Aqy->findField(QStringLiteral("BirthMonth")),
                             Aqy->findField(QStringLiteral("BirthDay"))};
    if (!parts[0] || !parts[1] || !parts[2])
        return;
    const QString text = Aqy->field(column).asString().trimmed();
    const std::optional<QDate> date = import::textToDate(text);
    if (!date)
        return; // the certificate's parts stay as they were; a wrong date is the clerk's to see
    const import::BirthPart kinds[] = {import::BirthPart::Year, import::BirthPart::Month,
                                       import::BirthPart::Day};
    bool differs = false;
    for (int i = 0; i < 3; ++i)
        differs |= parts[i]->asString() != import::birthPartText(*date, kinds[i], true);
    if (!differs)
        return;
    const int answer = m_dialogs.messageBox(
        QStringLiteral(
            "出生日期已改为 %1。\n证书上印的出生年、月、日也要随之改为 %2 年 %3 月 %4 日吗?")
            .arg(text, import::birthPartText(*date, kinds[0], true),
                 import::birthPartText(*date, kinds[1], true),
                 import::birthPartText(*date, kinds[2], true)),
        QStringLiteral("确认"), platform::mb_YesNo | platform::mb_IconQuestion);
    if (answer != platform::mrYes)
        return;
    guarded(QStringLiteral("无法修改出生年、月、日。"), [&] {
        for (int i = 0; i < 3; ++i)
            parts[i]->setAsString(import::birthPartText(*date, kinds[i], true));
    });
}

void TForm1::followQueryToGrid(qsizetype row)
{
    if (row < 0 || row >= m_gridModel->rowCount())
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    const QModelIndex target =
        m_gridModel->index(int(row), current.isValid() ? current.column() : 0);
    DBGrid1->setCurrentIndex(target);
    DBGrid1->scrollTo(target);
}

} // namespace tovren::app
