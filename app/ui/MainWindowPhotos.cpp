/*
 * Imports photo files from a folder into the open database. importPhotos asks for the folder, the
 * key and whether to replace through PhotoImportDialog, remembers the folder for the next time and
 * hands over to importPhotoFolder. That method runs the import under an hourglass cursor, then
 * shows a summary or the error text. m_importing keeps both from starting a second import, and the
 * navigator's buttons are refreshed as the flag is set and cleared.
 */
#include "app/AppInfo.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/import/PhotoImport.h"
#include "app/ui/DbNavigator.h"
#include "app/ui/HourglassCursor.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PhotoImportDialog.h"
#include "report/platform/DialogProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tovren::app {

void TForm1::importPhotos()
{
    if (m_importing)
        return;
    if (!m_connection.isOpen()) {
        showError(QStringLiteral("数据库没有打开, 无法导入照片。\n"
                                 "请先用 \"选择数据库\" 打开数据库。"));
        return;
    }
    // The first time, the store's folder, where the certificates look for 照片/ too.
    const db::ConnectionSpec store = m_connection.spec();
    // A file database offers the folder of its file; a server database has no folder, so the home
    // folder is offered.
    const QString storeFolder = store.kind() == db::ConnectionSpec::Kind::Sqlite
                                    ? QFileInfo(store.sqlitePath()).absolutePath()
                                    : QDir::homePath();
    // Once a dialog was accepted, the folder chosen then is offered instead.
    PhotoImportDialog dialog(m_dialogs, m_photoFolder.isEmpty() ? storeFolder : m_photoFolder,
                             this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_photoFolder = dialog.folder();
    importPhotoFolder(dialog.folder(), dialog.key(), dialog.replace());
}

void TForm1::importPhotoFolder(const QString &folder, db::PhotoTable::Key key, bool replace)
{
    // Checked here too, so this method refuses on its own, not only when called from importPhotos.
    if (m_importing || !m_connection.isOpen())
        return;
    m_importing = true;
    DBNavigator1->updateButtons();
    QString failure;
    std::optional<import::PhotoImportSummary> summary;
    try {
        const HourglassCursor hourglass;
        // The import writes in one transaction: a click meanwhile must not add its own writes.
        const auto keepPainting = [] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        summary = import::PhotoImport(m_connection, folder, key, replace, keepPainting).run();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // Cleared on both paths because any std::exception was caught above.
    m_importing = false;
    DBNavigator1->updateButtons();
    if (!failure.isEmpty()) {
        showError(failure);
        return;
    }
    m_dialogs.messageBox(summary->text(), QString::fromLatin1(kApplicationTitle),
                         platform::mb_Ok | platform::mb_IconInformation);
}

} // namespace tovren::app
