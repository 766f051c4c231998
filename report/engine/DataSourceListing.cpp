/*
 * Lists data sets, fields and report data sources under the dictionary's aliases. Each call reads
 * the report owner's direct children afresh through ownedComponents. findDataSet maps a shown name
 * back through the dictionary before matching.
 */
#include "report/engine/DataSourceListing.h"

#include "report/engine/TqxDBDataSet.h"
#include "report/engine/TqxDataDictionary.h"
#include "report/engine/TqxDataset.h"
#include "report/engine/TqxRecordSet.h"
#include "report/engine/TqxReport.h"

#include <optional>

namespace tovren::engine {

namespace {

template<typename T>
QList<T *> ownedComponents(const TqxReport &report)
{
    const TqxComponent *owner = report.owner();
    // A report with no owner has nothing to list.
    return owner ? owner->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly) : QList<T *>();
}

/// The alias of @p name in @p aliases: the name itself without an entry, empty when hidden.
/// With a non-empty list only names that have an entry are offered at all.
std::optional<QString> shownName(const script::TqxVariables &aliases, const QString &name)
{
    // With an empty alias list every name is offered unchanged.
    if (aliases.count() == 0)
        return name;
    if (!aliases.contains(name))
        return std::nullopt;
    const QString alias = aliases.value(name).toString();
    // An entry whose alias is empty still offers the real name.
    return alias.isEmpty() ? name : alias;
}

} // namespace

DataSourceListing::DataSourceListing(const TqxReport &report)
    : m_report(report)
{}

const TqxDataDictionary &DataSourceListing::dictionary() const
{
    // Dictionary() is reached through a non-const reference, hence the cast.
    return const_cast<TqxReport &>(m_report).Dictionary();
}

bool DataSourceListing::isHidden(const QString &name) const
{
    for (const QString &hidden : dictionary().HiddenSources) {
        // A trailing asterisk makes a case-insensitive prefix, so "Temp*" hides "tempOrders";
        // without it the whole name must match, ignoring case.
        if (hidden.endsWith(u'*') ? name.startsWith(hidden.chopped(1), Qt::CaseInsensitive)
                                  : name.compare(hidden, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList DataSourceListing::SourceNames() const
{
    QStringList names;
    for (const TqxRecordSet *dataSet : ownedComponents<TqxRecordSet>(m_report)) {
        // Hiding is judged on the real name, before any alias.
        if (isHidden(dataSet->name()))
            continue;
        if (const std::optional<QString> shown = shownName(dictionary().AliasList, dataSet->name()))
            names << *shown;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList DataSourceListing::FieldNames(const QString &shownName) const
{
    const TqxRecordSet *dataSet = findDataSet(shownName);
    if (!dataSet)
        return {};
    const script::TqxVariables &aliases = dictionary().AliasList;
    QStringList fields;
    for (const QString &field : dataSet->fieldNames()) {
        // Field aliases are keyed with or without quotes around the field name.
        const QString plainKey = dataSet->name() + u'.' + field;
        const QString quotedKey = dataSet->name() + QStringLiteral(".\"") + field + u'"';
        // The unquoted key wins when both exist: Orders.Amount is tried before Orders."Amount".
        const QString key = aliases.contains(plainKey)    ? plainKey
                            : aliases.contains(quotedKey) ? quotedKey
                                                          : QString();
        if (key.isEmpty()) {
            fields << field;
            continue;
        }
        const QString alias = aliases.value(key).toString();
        // Here an empty alias drops the field, unlike source names, where it falls back to the
        // real name.
        if (!alias.isEmpty())
            fields << alias;
    }
    return fields;
}

QString DataSourceListing::FieldTitle(const QString &shownSource, const QString &shownField) const
{
    const TqxRecordSet *dataSet = findDataSet(shownSource);
    if (!dataSet)
        return {};
    // The shown field name goes to fieldIndex unchanged; a negative index gives no title.
    const int index = dataSet->fieldIndex(shownField);
    return index >= 0 ? dataSet->fieldTitle(index) : QString();
}

QStringList DataSourceListing::ReportSourceNames() const
{
    QStringList names;
    // Report data sources skip the hidden-source check and use their own alias list.
    for (const TqxDataset *source : ownedComponents<TqxDataset>(m_report)) {
        if (const std::optional<QString> shown =
                shownName(dictionary().SourceAliasList, source->name()))
            names << *shown;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

TqxRecordSet *DataSourceListing::findDataSet(const QString &shownName) const
{
    // An alias is turned back into the real name, which is then matched without case; the first
    // match wins.
    const QString real = dictionary().RealSourceName(shownName);
    for (TqxRecordSet *dataSet : ownedComponents<TqxRecordSet>(m_report)) {
        if (dataSet->name().compare(real, Qt::CaseInsensitive) == 0)
            return dataSet;
    }
    return nullptr;
}

QString DataSourceListing::reportSourceFor(const TqxRecordSet &dataSet) const
{
    for (const TqxDBDataSet *source : ownedComponents<TqxDBDataSet>(m_report)) {
        // Matched by identity of the walked data set, not by name.
        if (source->effectiveDataSet() == &dataSet)
            return source->name();
    }
    return {};
}

} // namespace tovren::engine
