/*
 * Lists the export types the save dialog offers and maps a dialog filter index back to one of
 * them. Index 0 is always the prepared-report type (.qxp) and index i ≥ 1 is entry i−1, in
 * registration order.
 */
#include "report/preview/PreviewExportFilters.h"

#include "report/engine/PdfExportFilter.h"

#include <QFileInfo>

namespace tovren::preview {

PreviewExportFilters::PreviewExportFilters()
{
    registerFilter(QStringLiteral("PDF 文件"), QStringLiteral("pdf"),
                   [] { return std::make_unique<engine::PdfExportFilter>(); });
}

void PreviewExportFilters::registerFilter(const QString &description, const QString &extension,
                                          Factory factory)
{
    for (Entry &entry : m_entries) {
        // Extensions match without regard to case, so registering "PDF" replaces the built-in
        // "pdf" entry and keeps its place, and with it its filter index.
        if (entry.extension.compare(extension, Qt::CaseInsensitive) == 0) {
            entry = {description, extension, std::move(factory)};
            return;
        }
    }
    m_entries.append({description, extension, std::move(factory)});
}

QString PreviewExportFilters::dialogFilter() const
{
    QString filter = QStringLiteral("预备报表文件 (*.qxp)");
    for (const Entry &entry : m_entries)
        filter += QStringLiteral(";;%1 (*.%2)").arg(entry.description, entry.extension);
    return filter;
}

QString PreviewExportFilters::fileNameFor(int filterIndex, const QString &typed) const
{
    const QString extension = filterIndex >= 1 && filterIndex <= m_entries.size()
                                  ? m_entries[filterIndex - 1].extension
                                  : QStringLiteral("qxp");
    // E.g. for the pdf type, "a.PDF" is kept as typed, while "a.txt" becomes "a.txt.pdf".
    if (QFileInfo(typed).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return typed;
    QString name = typed;
    // Trailing dots are dropped first, so "report." becomes "report.pdf" and not "report..pdf".
    while (name.endsWith(u'.'))
        name.chop(1);
    return name + u'.' + extension;
}

std::unique_ptr<engine::TqxExportFilter> PreviewExportFilters::filterAt(int filterIndex) const
{
    // Index 0, an index out of range or an entry without a factory gives null, which savePages
    // takes as the prepared-report format.
    if (filterIndex < 1 || filterIndex > m_entries.size() || !m_entries[filterIndex - 1].factory)
        return nullptr;
    return m_entries[filterIndex - 1].factory();
}

} // namespace tovren::preview
