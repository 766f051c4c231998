/*
 * Supplies file dialog icons chosen only from what kind of entry it is, using the application
 * style's standard icons. A root path gets the drive icon, a directory the folder icon, and
 * anything else the file icon. The type column text comes from `FileDialogColumns`.
 */
#include "app/ui/NameOnlyIconProvider.h"

#include "app/ui/FileDialogColumns.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace tovren::app {

QIcon NameOnlyIconProvider::icon(IconType type) const
{
    QStyle *style = QApplication::style();
    switch (type) {
    case Computer:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case Network:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder:
        return style->standardIcon(QStyle::SP_DirIcon);
    case File:
        break;
    }
    // `File`, and any type not listed above, gets the plain file icon.
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    // A root is also a directory, so it is checked first to get the drive icon.
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    return FileDialogColumns::typeText(info);
}

} // namespace tovren::app
