#pragma once

#include "app/db/ControlsSuspension.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbQuery.h"

namespace tovren::app {

/// Keeps the grid on the clerk's record while a report walks the browse query: the grid is
/// detached for the guard's lifetime, and the query goes back to the record it stood on, on
/// every path out, before the grid is attached again.
class ClerksRecord
{
public:
    explicit ClerksRecord(db::TDbQuery &query)
        : m_query(query)
        , m_row(query.recNo())
        , m_frozen(query)
    {}
    ~ClerksRecord()
    {
        if (m_row < 0 || m_row >= m_query.recordCount() || m_query.recNo() == m_row)
            return;
        try {
            m_query.moveTo(m_row);
        } catch (const db::EDatabaseError &) {
            // The grid shows whichever record the query is on.
        }
    }
    ClerksRecord(const ClerksRecord &) = delete;
    ClerksRecord &operator=(const ClerksRecord &) = delete;

private:
    db::TDbQuery &m_query;
    const qsizetype m_row;
    const db::ControlsSuspension m_frozen;
};

} // namespace tovren::app
