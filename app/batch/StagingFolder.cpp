#include "app/batch/StagingFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tovren::app {

namespace {

const QString kPrefix = QStringLiteral(".tovren-");
const QString kLockName = QStringLiteral(".lock");
/// A staging folder without its lock file is either being made this moment or was left by a
/// version that kept none; past this age it is the latter.
constexpr qint64 kUnlockedGraceSeconds = 600;

int openLock(const QString &path, int flags)
{
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
}

bool abandoned(const QFileInfo &staging)
{
    const int lock = openLock(QDir(staging.filePath()).filePath(kLockName), O_RDONLY);
    if (lock < 0)
        return staging.lastModified().secsTo(QDateTime::currentDateTime()) > kUnlockedGraceSeconds;
    const bool free = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    ::close(lock);
    return free;
}

/// The name pattern of a new staging folder in @p folder, once the abandoned ones are gone.
QString clearedTemplate(const QString &folder)
{
    StagingFolder::removeAbandoned(folder);
    return QDir(folder).filePath(kPrefix + QStringLiteral("XXXXXX"));
}

} // namespace

StagingFolder::StagingFolder(const QString &folder)
    : m_dir(clearedTemplate(folder))
{
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    m_lock = openLock(m_dir.filePath(kLockName), O_RDWR | O_CREAT);
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        m_lock = -1;
    }
    if (m_lock < 0)
        m_error = QStringLiteral("无法锁定临时文件夹 %1").arg(m_dir.path());
}

StagingFolder::~StagingFolder()
{
    // The folder goes first (QTemporaryDir), while the lock still says it is in use.
    m_dir.remove();
    if (m_lock >= 0)
        ::close(m_lock);
}

int StagingFolder::removeAbandoned(const QString &folder)
{
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {kPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink() && abandoned(entry) && QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tovren::app
