#include "app/ui/RecordFinder.h"

#include "app/db/DbQuery.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tovren::app {

namespace {

/// The columns a clerk identifies a graduate by; a query without them is searched in full.
const QStringList kIdentifyingColumns{QStringLiteral("Name"), QStringLiteral("StudID"),
                                      QStringLiteral("CardID"), QStringLiteral("ID")};

} // namespace

RecordFinder::RecordFinder(const db::TDbQuery &query)
    : m_query(query)
{}

std::vector<int> RecordFinder::searchedColumns() const
{
    std::vector<int> columns;
    for (int column = 0; column < m_query.fieldCount(); ++column) {
        if (kIdentifyingColumns.contains(m_query.field(column).fieldName(), Qt::CaseInsensitive))
            columns.push_back(column);
    }
    if (columns.empty()) {
        for (int column = 0; column < m_query.fieldCount(); ++column)
            columns.push_back(column);
    }
    return columns;
}

RecordFinder::Match RecordFinder::match(qsizetype row, const std::vector<int> &columns,
                                        const QString &text) const
{
    Match found = Match::None;
    for (const int column : columns) {
        const QString cell = m_query.cellText(row, column);
        if (cell.compare(text, Qt::CaseInsensitive) == 0)
            return Match::Whole;
        if (cell.contains(text, Qt::CaseInsensitive))
            found = Match::Part;
    }
    return found;
}

qsizetype RecordFinder::findNext(const QString &text, qsizetype afterRow) const
{
    const QString wanted = text.trimmed();
    const qsizetype count = m_query.recordCount();
    if (wanted.isEmpty() || count == 0)
        return -1;
    const std::vector<int> columns = searchedColumns();
    // Whole matches come first, so a whole student number finds its own record before the
    // longer numbers that hold it; Enter then goes on through the rest and round again.
    std::vector<qsizetype> whole;
    std::vector<qsizetype> part;
    for (qsizetype row = 0; row < count; ++row) {
        switch (match(row, columns, wanted)) {
        case Match::Whole:
            whole.push_back(row);
            break;
        case Match::Part:
            part.push_back(row);
            break;
        case Match::None:
            break;
        }
    }
    std::vector<qsizetype> order = whole;
    order.insert(order.end(), part.begin(), part.end());
    if (order.empty())
        return -1;
    const auto current = std::find(order.begin(), order.end(), afterRow);
    if (current != order.end())
        return *(std::next(current) == order.end() ? order.begin() : std::next(current));
    // From a record that does not match, the nearest match after it of the best kind there is.
    const std::vector<qsizetype> &best = whole.empty() ? part : whole;
    const auto next = std::upper_bound(best.begin(), best.end(), afterRow);
    return next == best.end() ? best.front() : *next;
}

} // namespace tovren::app
