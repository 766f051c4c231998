#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

namespace tovren::test {

/// Cancels the next file dialog once it has listed @p folder and told the type and icon of
/// every file there, as its views ask when they paint.
inline void cancelFileDialogOnceListed(const QString &folder)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, folder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *files = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr;
        if (!files)
            return;
        poll->stop();
        QTest::qWait(500); // the model's gatherer thread lists the folder
        const QModelIndex parent = files->index(folder);
        for (int row = 0; row < files->rowCount(parent); ++row) {
            const QModelIndex file = files->index(row, 0, parent);
            files->type(file);
            files->fileIcon(file);
        }
        QTest::qWait(300);
        dialog->reject();
        poll->deleteLater();
    });
    poll->start(50);
}

} // namespace tovren::test
