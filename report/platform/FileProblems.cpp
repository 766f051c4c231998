/*
 * Turns file-system checks into messages that say what stands in the way of a read or a write, and
 * escapes text before a message quotes it. readProblem asks storeFileRefusal before any other
 * check, so a store file in use is refused even when it exists and is readable. writeProblem
 * judges a new name by its parent folder. printableText writes each character that would not show
 * as itself in escaped form.
 */
#include "report/platform/FileProblems.h"

#include "report/platform/StoreFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tovren::platform {

QString readProblem(const QString &path)
{
    if (QString refusal = storeFileRefusal(path); !refusal.isEmpty())
        return refusal;
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("文件不存在");
    if (file.isDir())
        return QStringLiteral("这是一个文件夹, 不是文件");
    if (!file.isReadable())
        return QStringLiteral("没有读取这个文件的权限");
    return {};
}

QString writeProblem(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("这是一个文件夹, 不是文件");
    // A file that does not exist yet can still be written; its parent folder decides, e.g.
    // /a/b/new.txt is judged by /a/b.
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹 %1 不存在").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 不是文件夹").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("没有写入文件夹 %1 的权限")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    // Only an existing file can be read-only; a missing one passes here.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("文件是只读的");
    return {};
}

QString printableText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    // Works on code points, so a surrogate pair counts as one character; e.g. ESC (0x1B) becomes
    // \x1B, and rightJustified only pads, so a code point above 0xFF keeps all of its hex digits.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isPrint(c) || c == U' ')
            shown += QString::fromUcs4(&c, 1);
        else
            shown +=
                QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    }
    return shown;
}

} // namespace tovren::platform
