#include "report/platform/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTextStream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tovren::platform {

namespace {

// SQLite's lock layout (its unix file-system layer): the shared lock of the store file is a
// read lock on the 510 bytes after the pending byte, and the -shm file's first-opener byte
// follows its eight lock slots.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;
constexpr off_t kShmFirstOpenerByte = 128;

const char *const kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;

    static FileIdentity of(const QString &path)
    {
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {info.st_dev, info.st_ino, true};
    }
    bool operator==(const FileIdentity &other) const
    {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

QString cleanPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool lockRange(int descriptor, short type, off_t start, off_t length)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

int openForLock(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

class StoreFileGuard::Shared
{
public:
    explicit Shared(QString path)
        : m_path(std::move(path))
    {
        // A lock refused (another desk is folding its log back this moment) leaves SQLite's
        // own lock to keep the connection safe, as it always did.
        m_storeDescriptor = openForLock(m_path);
        if (m_storeDescriptor >= 0)
            lockRange(m_storeDescriptor, F_RDLCK, kSharedFirst, kSharedSize);
        m_shmDescriptor = openForLock(m_path + QStringLiteral("-shm"));
        if (m_shmDescriptor >= 0)
            lockRange(m_shmDescriptor, F_RDLCK, kShmFirstOpenerByte, 1);
    }
    ~Shared()
    {
        // Closing drops the process's POSIX locks on these files: by now no SQLite connection
        // of the process has the store open (see the class comment of StoreFileGuard).
        for (const int descriptor : {m_storeDescriptor, m_shmDescriptor}) {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }
    void releaseLocks()
    {
        if (m_storeDescriptor >= 0)
            lockRange(m_storeDescriptor, F_UNLCK, 0, 0);
        if (m_shmDescriptor >= 0)
            lockRange(m_shmDescriptor, F_UNLCK, 0, 0);
    }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_storeDescriptor = -1;
    int m_shmDescriptor = -1;
};

namespace {

/// The stores the process has open, by their clean path. Process-wide by nature: the locks it
/// protects are the process's.
struct OpenStores
{
    QMutex mutex;
    QHash<QString, std::weak_ptr<StoreFileGuard::Shared>> byPath;

    static OpenStores &instance()
    {
        static OpenStores stores;
        return stores;
    }
};

} // namespace

StoreFileGuard::StoreFileGuard(const QString &storePath)
{
    const QString path = cleanPath(storePath);
    OpenStores &stores = OpenStores::instance();
    const QMutexLocker locker(&stores.mutex);
    m_shared = stores.byPath.value(path).lock();
    if (!m_shared) {
        m_shared = std::make_shared<Shared>(path);
        stores.byPath.insert(path, m_shared);
    }
}

StoreFileGuard::~StoreFileGuard()
{
    OpenStores &stores = OpenStores::instance();
    const QMutexLocker locker(&stores.mutex);
    const QString path = m_shared->path();
    m_shared.reset();
    if (stores.byPath.value(path).expired())
        stores.byPath.remove(path);
}

bool StoreFileGuard::isLastOfItsStore() const
{
    const QMutexLocker locker(&OpenStores::instance().mutex);
    return m_shared.use_count() == 1;
}

void StoreFileGuard::releaseLocks()
{
    m_shared->releaseLocks();
}

QString StoreFileGuard::storePath() const
{
    return m_shared->path();
}

QString storeFileRefusal(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString asked = cleanPath(path);
    const FileIdentity askedIdentity = FileIdentity::of(asked);
    OpenStores &stores = OpenStores::instance();
    const QMutexLocker locker(&stores.mutex);
    for (auto it = stores.byPath.cbegin(); it != stores.byPath.cend(); ++it) {
        const QString &store = it.key();
        bool taken = asked == store || askedIdentity == FileIdentity::of(store);
        for (const char *suffix : kSideFileSuffixes) {
            const QString side = store + QLatin1String(suffix);
            taken = taken || asked == side || askedIdentity == FileIdentity::of(side);
        }
        if (taken)
            return QStringLiteral("这是程序正在使用的数据库文件 (%1), 不能当作其他文件打开")
                .arg(QFileInfo(store).fileName());
    }
    return {};
}

bool processHoldsStoreLock(const QString &storePath)
{
    const FileIdentity store = FileIdentity::of(storePath);
    QFile table(QStringLiteral("/proc/locks"));
    if (!store.known || !table.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    // "1: POSIX  ADVISORY  READ 7301 fe:00:10952849 1073741826 1073742335"
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray file = QStringLiteral("%1:%2:%3")
                                .arg(major(store.device), 2, 16, QLatin1Char('0'))
                                .arg(minor(store.device), 2, 16, QLatin1Char('0'))
                                .arg(store.inode)
                                .toLatin1();
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // Lines of waiting locks carry "->" after the number, shifting the words by one.
        if (words.size() >= 6 && words[1] == "POSIX" && words[4] == pid && words[5] == file)
            return true;
    }
    return false;
}

} // namespace tovren::platform
