/*
 * Handles a start on a SQLite store whose file is missing. startStoreMissing detects the case, and
 * askStartStore asks through the DialogProvider what to open instead. Recent stores are parsed and
 * filtered, then offered as numbered answers after the two fixed ones. Answer 0 returns the
 * missing store itself, answer 1 opens a file dialog, and answers from 2 on pick the recent stores
 * in their listed order.
 */
#include "app/ui/StartStoreQuestion.h"

#include "app/AppInfo.h"
#include "app/db/DatabaseError.h"
#include "report/platform/DialogProvider.h"

#include <QDir>
#include <QFileInfo>

namespace tovren::app {

namespace {

const QString kStoreFileFilter =
    QStringLiteral("数据库文件 (*.db *.sqlite *.sqlite3);;所有文件 (*)");

/// The stores of @p recent still there to open, other than @p missing.
QList<db::ConnectionSpec> offeredStores(const db::ConnectionSpec &missing,
                                        const QStringList &recent)
{
    // The missing store is left out by comparing text forms. A SQLite entry whose file is gone is
    // dropped, while other kinds are kept without a check.
    QList<db::ConnectionSpec> offered;
    for (const QString &text : recent) {
        try {
            const db::ConnectionSpec spec = db::ConnectionSpec::parse(text);
            if (spec.toText() == missing.toText())
                continue;
            if (spec.kind() == db::ConnectionSpec::Kind::Sqlite &&
                !QFileInfo(spec.sqlitePath()).isFile())
                continue;
            offered << spec;
        } catch (const db::EDatabaseError &) {
            // A damaged entry is not offered; the next store opened pushes it out.
        }
    }
    return offered;
}

} // namespace

bool startStoreMissing(const db::ConnectionSpec &spec)
{
    // Only SQLite stores can be missing. Any existing path, even a folder, counts as present.
    return spec.kind() == db::ConnectionSpec::Kind::Sqlite && !QFileInfo::exists(spec.sqlitePath());
}

std::optional<db::ConnectionSpec> askStartStore(const db::ConnectionSpec &missing,
                                                const QStringList &recent,
                                                platform::DialogProvider &dialogs)
{
    const QFileInfo file(missing.sqlitePath());
    const QList<db::ConnectionSpec> offered = offeredStores(missing, recent);
    QString text = QStringLiteral("文件夹 %1 中没有数据库文件 %2。\n"
                                  "也许程序是在别的文件夹中启动的。\n\n"
                                  "新建: 在这个文件夹中新建一个空的数据库\n"
                                  "选择数据库: 打开另一个数据库文件")
                       .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
    QStringList answers{QStringLiteral("新建"), QStringLiteral("选择数据库...")};
    if (!offered.isEmpty()) {
        // For example, two offered stores add answers "最近 1" and "最近 2" at indexes 2 and 3.
        text += QStringLiteral("\n最近 1 至 %1: 打开最近使用过的数据库:").arg(offered.size());
        for (qsizetype i = 0; i < offered.size(); ++i) {
            text += QStringLiteral("\n    %1. %2").arg(i + 1).arg(offered[i].displayName());
            answers << QStringLiteral("最近 %1").arg(i + 1);
        }
    }
    text += QStringLiteral("\n\n取消则退出程序, 不创建任何文件。");
    const QString caption = QString::fromLatin1(kApplicationTitle);
    // Only a cancelled or empty file dialog goes round again; every other answer returns.
    for (;;) {
        const int answer = dialogs.choose(text, caption, answers);
        if (answer < 0)
            return std::nullopt;
        if (answer == 0)
            return missing;
        // An index beyond the offered list falls back to the missing store.
        if (answer >= 2)
            return offered.value(answer - 2, missing);
        const QString chosen = dialogs.openFileName(QStringLiteral("选择数据库"), kStoreFileFilter);
        if (!chosen.isEmpty())
            return db::ConnectionSpec::parse(chosen);
    }
}

} // namespace tovren::app
