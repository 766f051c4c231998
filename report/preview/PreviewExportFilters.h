#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tovren::engine {
class TqxExportFilter;
}

namespace tovren::preview {

/// The file types the preview can save besides prepared-report files, each written by an
/// export filter made on demand. PDF is always offered.
class PreviewExportFilters
{
public:
    using Factory = std::function<std::unique_ptr<engine::TqxExportFilter>()>;

    PreviewExportFilters();

    /// Offers files ending in @p extension (no dot) under @p description; a later
    /// registration for the same extension replaces the earlier one.
    void registerFilter(const QString &description, const QString &extension, Factory factory);

    /// The save dialog's filter: prepared-report files first, then every export type.
    QString dialogFilter() const;
    /// How many types dialogFilter() offers.
    int typeCount() const { return int(m_entries.size()) + 1; }
    /// The file type @p filterIndex of dialogFilter() writes @p typed to: the type's extension
    /// is added unless the name already ends in it, whatever other extension it has.
    QString fileNameFor(int filterIndex, const QString &typed) const;
    /// The filter that writes type @p filterIndex of dialogFilter(); null for prepared-report
    /// files.
    std::unique_ptr<engine::TqxExportFilter> filterAt(int filterIndex) const;

private:
    struct Entry
    {
        QString description;
        QString extension;
        Factory factory;
    };
    QList<Entry> m_entries;
};

} // namespace tovren::preview
