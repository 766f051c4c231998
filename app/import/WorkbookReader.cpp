/*
 * Opens a workbook file, reads it whole and hands it to the reader for the format its leading
 * bytes show. The file suffix is consulted only when no signature matches, to accept
 * comma-separated text.
 */
#include "app/import/WorkbookReader.h"

#include "app/import/ZipArchive.h"
#include "report/platform/FileProblems.h"
#include "report/platform/StoreFiles.h"

#include <QFile>
#include <QFileInfo>

namespace tovren::import {

namespace {

bool startsWith(const QByteArray &bytes, const char *magic, qsizetype length)
{
    return bytes.size() >= length && std::equal(magic, magic + length, bytes.constData());
}

} // namespace

SheetData WorkbookReader::read(const QString &path)
{
    // A refusal from the store-file check stops the read before the file is opened.
    if (const QString refusal = platform::storeFileRefusal(path); !refusal.isEmpty())
        throw EWorkbookError(QStringLiteral("无法打开 %1: %2").arg(path, refusal));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // readProblem may explain why opening failed; when it says nothing, a general message is
        // used.
        const QString problem = platform::readProblem(path);
        throw EWorkbookError(
            QStringLiteral("无法打开 %1: %2")
                .arg(path, problem.isEmpty() ? QStringLiteral("无法读取该文件") : problem));
    }
    const QByteArray bytes = file.readAll();
    file.close();
    try {
        // The .xls reader is given the path, not the bytes, so it opens the file again itself.
        if (startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return readXls(path);
        // Both are zip archives; only an OpenDocument file keeps its sheets in "content.xml".
        if (startsWith(bytes, "PK\x03\x04", 4))
            return ZipArchive(bytes).contains(QStringLiteral("content.xml")) ? readOds(bytes)
                                                                             : readXlsx(bytes);
        // Only a file that matches neither signature and has a csv or txt suffix, in any case, is
        // read as text.
        if (QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0 ||
            QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0)
            return readCsv(bytes);
    } catch (const EWorkbookError &error) {
        // Reader errors gain only the file name; the error below names the supported kinds.
        throw EWorkbookError(
            QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error.message()));
    }
    throw EWorkbookError(QStringLiteral("%1 不是可识别的工作簿 (支持 .xls, .xlsx, .ods 和 .csv)")
                             .arg(QFileInfo(path).fileName()));
}

} // namespace tovren::import
