#pragma once

#include <QString>
#include <vector>

namespace tovren::db {
class TDbQuery;
}

namespace tovren::app {

/// Finds the next record a clerk means by a typed name or number: a record whose name equals
/// or contains the text, or whose student, identity or record number holds it. Records where
/// the text is a whole name or number come before those that only contain it: pressing Enter
/// again goes on through the whole matches, then the others, and round again. From a record
/// that does not match, the search starts after it and wraps round.
class RecordFinder
{
public:
    explicit RecordFinder(const db::TDbQuery &query);

    /// The row of the next match after @p afterRow, or -1.
    qsizetype findNext(const QString &text, qsizetype afterRow) const;

private:
    std::vector<int> searchedColumns() const;
    enum class Match { None, Part, Whole };
    Match match(qsizetype row, const std::vector<int> &columns, const QString &text) const;

    const db::TDbQuery &m_query;
};

} // namespace tovren::app
