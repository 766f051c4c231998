#include "report/engine/ExportFinisher.h"

namespace tovren::engine {

namespace {

// One file being written and one ready: the drawing side never waits for long, and no more
// than that is held in memory.
constexpr std::size_t kFilesWaiting = 1;

} // namespace

ExportFinisher::ExportFinisher()
    : m_worker(kFilesWaiting)
{}

ExportFinisher::~ExportFinisher() = default;

void ExportFinisher::post(Task finish)
{
    m_worker.post([this, finish = std::move(finish)] {
        if (failed())
            return;
        keepFirstProblem(finish());
    });
}

QString ExportFinisher::finishAll()
{
    m_worker.finish();
    const std::lock_guard lock(m_mutex);
    return m_firstProblem;
}

void ExportFinisher::keepFirstProblem(const QString &problem)
{
    if (problem.isEmpty())
        return;
    const std::lock_guard lock(m_mutex);
    if (m_firstProblem.isEmpty())
        m_firstProblem = problem;
}

bool ExportFinisher::failed()
{
    const std::lock_guard lock(m_mutex);
    return !m_firstProblem.isEmpty();
}

} // namespace tovren::engine
