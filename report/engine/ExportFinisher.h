#pragma once

#include "report/platform/SerialWorker.h"

#include <QString>
#include <functional>
#include <mutex>

namespace tovren::engine {

/// Finishes exported files on a thread of its own while the next one is drawn: a run of
/// per-record files keeps both cores busy, one drawing pages, the other subsetting fonts,
/// compressing and writing.
///
/// Each file's bytes are the same as when it is finished in place. Only a couple of files wait
/// at a time, so memory stays that of a few documents. Destroyed before finishAll(), it drops
/// the files not yet finished (their tasks' owners remove what they wrote) and waits for the
/// one being written, so no thread outlives it.
class ExportFinisher
{
public:
    ExportFinisher();
    ~ExportFinisher();
    ExportFinisher(const ExportFinisher &) = delete;
    ExportFinisher &operator=(const ExportFinisher &) = delete;

    /// A file's last steps; the task gives why the file could not be written, or nothing.
    using Task = std::function<QString()>;
    /// Queues @p finish, waiting while the files before it fill the queue. Once a file has
    /// failed, later ones are not finished at all.
    void post(Task finish);
    /// Waits for every file posted and stops the thread; the first file's problem, or empty.
    QString finishAll();

private:
    void keepFirstProblem(const QString &problem);
    bool failed();

    std::mutex m_mutex;
    QString m_firstProblem;
    platform::SerialWorker m_worker; // last: stops before the rest goes
};

} // namespace tovren::engine
