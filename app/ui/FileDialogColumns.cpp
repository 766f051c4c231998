/*
 * Shows a file dialog's size, type and date columns with fixed-format text, and widens the
 * dialog's detail columns to fit that text. The proxy's data replaces only the display text of
 * those three columns when its source is a QFileSystemModel, and passes every other column, role
 * or source through unchanged. The static text helpers serve both the proxy and fitColumns, so the
 * widths measured always match what the columns show. fitColumns works on a dialog that already
 * uses this proxy.
 */
#include "app/ui/FileDialogColumns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

namespace tovren::app {

namespace {
// Column numbers as QFileSystemModel lays them out; column 0, the name, is left to the base proxy.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
} // namespace

QString FileDialogColumns::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    const char *const units[] = {"KB", "MB", "GB", "TB"};
    // Below 1024 bytes the count is shown whole; from there on, each division moves up one unit,
    // and TB is the last, so 2048 TB stays "2048 TB".
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // One decimal below 10 and none from 10 on: 1536 bytes gives "1.5 KB", and 999 * 1024 gives
    // "999 KB". The C locale keeps the decimal point a dot whatever the system's language.
    return QStringLiteral("%1 %2").arg(QLocale::c().toString(value, 'f', value < 10 ? 1 : 0),
                                       QLatin1String(units[unit]));
}

QString FileDialogColumns::typeText(const QFileInfo &file)
{
    if (file.isDir())
        return QStringLiteral("文件夹");
    const QString suffix = file.suffix();
    // suffix() is the part after the last dot, so "a.tar.gz" shows as "GZ 文件"; a name with no dot
    // shows as a plain file.
    return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
}

QString FileDialogColumns::dateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void FileDialogColumns::fitColumns(QFileDialog &dialog)
{
    // Only the dialog's own widget-based view has this tree; without it, for example with a native
    // dialog, there is nothing to size.
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    // The toolkit sizes these columns for its own short English texts and whatever width an
    // earlier dialog left in its settings; the Chinese texts are wider.
    QHeaderView *header = details->header();
    const QFontMetrics metrics(details->font());
    const int padding = 4 * metrics.averageCharWidth();
    const auto fit = [&](int column, const QString &widest) {
        // A column only ever grows: one that is already wider keeps its width. Each column gets
        // its widest text plus four average characters.
        header->resizeSection(column, std::max(header->sectionSize(column),
                                               metrics.horizontalAdvance(widest) + padding));
    };
    fit(kSizeColumn, sizeText(999 * 1024));
    fit(kTypeColumn, QStringLiteral("XLSX 文件"));
    // The format has fixed-width fields, so any full time measures as wide as any other.
    fit(kDateColumn, dateText(QDateTime(QDate(2088, 12, 28), QTime(20, 58))));
    // Measured on the dialog laid out at the size it would open with.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.resize(dialog.sizeHint());
    // Activating the layout now gives the viewport its real width before it is read below.
    if (dialog.layout())
        dialog.layout()->activate();
    const int columns = header->sectionSize(kSizeColumn) + header->sectionSize(kTypeColumn) +
                        header->sectionSize(kDateColumn);
    const int nameRoom = 28 * metrics.averageCharWidth();
    // For example, columns of 300 pixels with 168 for names in a 400-pixel viewport give 68, and
    // the dialog grows by 68; a zero or negative result leaves the width as it is.
    const int extra = columns + nameRoom - details->viewport()->width();
    if (extra > 0)
        dialog.resize(dialog.width() + extra, dialog.height());
}

QVariant FileDialogColumns::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSizeColumn:
        // A folder's size cell is left empty instead of showing a byte count.
        return files->isDir(source) ? QString() : sizeText(files->size(source));
    case kTypeColumn:
        return typeText(files->fileInfo(source));
    case kDateColumn:
        return dateText(files->lastModified(source));
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

} // namespace tovren::app
