#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tovren::app {

/// A hidden folder inside an output folder where a set of files is written before it is moved
/// into place, so the set appears whole or not at all.
///
/// The folder holds a lock for as long as the object lives; the kernel lets go of it when the
/// process ends, however it ends. A run killed half-way leaves its staging folder behind, and
/// the next run into the same folder removes every staging folder whose lock is free, while a
/// run of another copy of the program still writing there keeps its own.
class StagingFolder
{
public:
    /// Removes what killed runs left in @p folder, then makes a staging folder there; isValid()
    /// says whether that worked, errorString() why not.
    explicit StagingFolder(const QString &folder);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString errorString() const { return m_error; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    /// Removes the staging folders of runs that have ended in @p folder; returns how many.
    static int removeAbandoned(const QString &folder);

private:
    QTemporaryDir m_dir;
    int m_lock = -1;
    QString m_error;
};

} // namespace tovren::app
