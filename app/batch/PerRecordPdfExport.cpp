/*
 * Writes one PDF per query record, from a given row on, into a folder. write() checks the row
 * range, makes the folder and a StagingFolder inside it, and narrows the data source to the
 * current record. For each file name it moves the query to its row, builds the report through
 * buildRecord() and exports the pages into staging. Files are renamed into the folder only after
 * every build and the optional finisher have succeeded. Every failure throws through fail(); the
 * scope guard then restores the range, the progress flag and the query's record, and the staging
 * folder's destructor removes what was staged.
 */
#include "app/batch/PerRecordPdfExport.h"

#include "app/batch/StagingFolder.h"
#include "app/db/DbQuery.h"
#include "report/engine/ExportFinisher.h"
#include "report/engine/PdfExportFilter.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/engine/TqxReport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <optional>
#include <stdexcept>

namespace tovren::app {

namespace {

// Every error leaves through here as one exception type, with the message converted to UTF-8 for
// what().
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

PerRecordPdfExport::PerRecordPdfExport(engine::TqxReport &report, engine::TqxDBDataSet &source,
                                       db::TDbQuery &query)
    : m_report(report)
    , m_source(source)
    , m_query(query)
{}

// Moves the query to @p row and builds the report; because write() limits the source to the
// current record, only that record is built. A build counts as failed if it reports failure,
// leaves a message or makes no pages. Messages count records from one, so row 0 is record 1.
void PerRecordPdfExport::buildRecord(qsizetype row)
{
    m_query.moveTo(row);
    if (!m_report.BuildPages() || !m_report.lastMessage().isEmpty())
        fail(QStringLiteral("第 %1 条记录的证书生成失败%2")
                 .arg(row + 1)
                 .arg(m_report.lastMessage().isEmpty()
                          ? QString()
                          : QStringLiteral(": ") + m_report.lastMessage()));
    if (m_report.EMFPages().Count() == 0)
        fail(QStringLiteral("第 %1 条记录没有生成任何页").arg(row + 1));
}

QStringList PerRecordPdfExport::write(const QString &folder, const QStringList &fileNames,
                                      qsizetype firstRow)
{
    // Rejects the request before anything is made on disk. For example, with 10 records, firstRow
    // 8 and three names, rows 8 to 10 are needed, and 8 + 3 = 11 > 10 fails. An empty name list
    // also fails, so a successful call places at least one file.
    if (firstRow < 0 || fileNames.isEmpty() || firstRow + fileNames.size() > m_query.recordCount())
        fail(QStringLiteral("从第 %1 条记录起的 %2 个文件名超出了记录数 (%3)")
                 .arg(firstRow + 1)
                 .arg(fileNames.size())
                 .arg(m_query.recordCount()));
    const QDir target(folder);
    // mkpath also makes missing parent folders. The staging folder is made inside the target, so
    // each final rename moves a file from a subfolder into its parent.
    if (!target.exists() && !QDir().mkpath(folder))
        fail(QStringLiteral("无法建立文件夹 %1").arg(folder));
    const StagingFolder staging(folder);
    if (!staging.isValid())
        fail(QStringLiteral("无法在文件夹 %1 中写入: %2").arg(folder, staging.errorString()));

    // These values are saved before anything is changed, so the guard can put them back however
    // write() ends.
    const engine::TRangeBegin savedBegin = m_source.rangeBegin();
    const engine::TRangeEnd savedEnd = m_source.rangeEnd();
    const qsizetype savedRow = m_query.recNo();
    const bool savedShowProgress = m_report.ShowProgress;
    // Runs on return and on every throw below. It is declared after staging, so it runs before the
    // staging folder is removed. The saved row is restored only if it still lies within the query;
    // for example, -1 when no record was current is skipped.
    const auto restore = qScopeGuard([&] {
        m_source.setRangeBegin(savedBegin);
        m_source.setRangeEnd(savedEnd);
        m_report.ShowProgress = savedShowProgress;
        if (savedRow >= 0 && savedRow < m_query.recordCount())
            m_query.moveTo(savedRow);
    });
    // Each build walks the current record alone.
    m_source.setRangeBegin(engine::rbCurrent);
    m_source.setRangeEnd(engine::reCurrent);
    // Callers follow progress through the callback; the report's own progress display stays off
    // for the per-record builds.
    m_report.ShowProgress = false;

    engine::PdfExportFilter filter;
    // The staging folder makes the set appear at once; each file needs no safeguard of its own.
    filter.setWritesInPlace(true);
    filter.setThreads(threads);
    // Declared after the staging folder: a run that fails or stops waits for the file being
    // finished before the folder is removed.
    std::optional<engine::ExportFinisher> finisher;
    // With threads at 1 or below, no finisher is made and none is handed to the filter.
    if (threads > 1) {
        finisher.emplace();
        filter.setFinisher(&*finisher);
    }
    // Nothing but the builds touches the template until the set is written.
    const engine::TqxReport::SameTemplateBuilds sameTemplate(m_report);
    for (qsizetype i = 0; i < fileNames.size(); ++i) {
        const qsizetype row = firstRow + i;
        buildRecord(row);
        if (!m_report.ExportPages(filter, staging.filePath(fileNames[i])))
            fail(QStringLiteral("第 %1 条记录的文件 %2 无法写入%3")
                     .arg(row + 1)
                     .arg(fileNames[i])
                     .arg(m_report.lastMessage().isEmpty()
                              ? QString()
                              : QStringLiteral(": ") + m_report.lastMessage()));
        // Receives the number of files done so far: 1 after the first.
        if (progress)
            progress(int(i + 1));
        // Stops only between files, after the current one has been exported. Everything so far is
        // still in staging, so throwing leaves the target folder as it was.
        if (stopRequested && stopRequested())
            fail(QStringLiteral("已停止, 未写入任何文件"));
    }
    // A non-empty problem text from finishAll() aborts the run before any file is moved.
    if (finisher) {
        const QString problem = finisher->finishAll();
        if (!problem.isEmpty())
            fail(problem);
    }

    // Moving starts only here. If a rename fails, the throw lists the files already moved; they
    // stay in place, because unwinding removes only the staging folder.
    QStringList placed;
    for (const QString &name : fileNames) {
        const QString destination = target.filePath(name);
        if (QFile::exists(destination))
            QFile::remove(destination); // a set written again replaces the earlier one
        if (!QFile::rename(staging.filePath(name), destination)) {
            fail(QStringLiteral("无法把 %1 移入文件夹 %2。已放入的 %3 个文件: %4")
                     .arg(name, folder)
                     .arg(placed.size())
                     .arg(placed.isEmpty() ? QStringLiteral("无") : placed.join(u", ")));
        }
        placed << destination;
    }
    return placed;
}

} // namespace tovren::app
