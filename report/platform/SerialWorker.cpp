/*
 * Runs posted tasks one at a time on one thread from a bounded queue. post blocks while
 * m_maxWaiting tasks are already queued. run takes a task under the mutex but calls it outside, so
 * posters can add more while it runs. m_workerIdle and m_postersBlocked let each side skip a
 * notify that nobody is waiting for. stop sets m_stopping, clears the queue only when asked, and
 * joins.
 */
#include "report/platform/SerialWorker.h"

#include <algorithm>

namespace tovren::platform {

SerialWorker::SerialWorker(std::size_t maxWaiting)
    : m_maxWaiting(std::max<std::size_t>(1, maxWaiting))
    , m_thread([this] { run(); })
{}

SerialWorker::~SerialWorker()
{
    stop(true);
}

void SerialWorker::post(std::function<void()> task)
{
    std::unique_lock lock(m_mutex);
    if (m_waiting.size() >= m_maxWaiting) {
        ++m_postersBlocked;
        m_changed.wait(lock, [this] { return m_waiting.size() < m_maxWaiting; });
        --m_postersBlocked;
    }
    m_waiting.push_back(std::move(task));
    // A wake-up is a system call; a worker still busy finds the task without one.
    if (m_workerIdle)
        m_changed.notify_all();
}

void SerialWorker::finish()
{
    stop(false);
}

void SerialWorker::stop(bool dropWaiting)
{
    {
        const std::lock_guard lock(m_mutex);
        if (dropWaiting)
            m_waiting.clear();
        m_stopping = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_workerIdle = true;
            m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            m_workerIdle = false;
            // The queue is empty here only when stopping; finish keeps the queue, so every task
            // still queued runs before the thread returns.
            if (m_waiting.empty())
                return;
            task = std::move(m_waiting.front());
            m_waiting.pop_front();
            if (m_postersBlocked > 0)
                m_changed.notify_all();
        }
        task();
    }
}

} // namespace tovren::platform
