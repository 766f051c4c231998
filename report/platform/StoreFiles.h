#pragma once

#include <QString>
#include <memory>

// POSIX record locks belong to the process, not to a descriptor: closing *any* descriptor of a
// file drops every lock the process holds on it. SQLite keeps its store's locks that way, so a
// type sniff, a thumbnail or a checksum of the store file, its -wal or its -shm silently unlocks
// the store, and the next desk to close its connection then deletes the write-ahead log this
// process is still writing to. Nothing in the process but SQLite may therefore open those files:
// readers of files the clerk names ask storeFileRefusal() first, and StoreFileGuard holds locks
// of its own that such a close cannot undo.
namespace tovren::platform {

/// Why @p path may not be opened: it is a store this process has open, or that store's -wal,
/// -shm or -journal file. Empty for every other path. Judged from names and the file's
/// identity (stat), never by opening it.
QString storeFileRefusal(const QString &path);

/// Whether this process still holds SQLite's own lock on the store at @p storePath, read from
/// the kernel's lock table. In write-ahead mode an open connection always holds a shared lock
/// on the store file; false means something in the process has dropped it. True where the
/// table cannot be read.
bool processHoldsStoreLock(const QString &storePath);

/// Keeps an open SQLite store locked against other processes through open-file-description
/// locks, which belong to the guard's own descriptor: a shared lock on the store's shared-lock
/// range (no other desk can take the exclusive lock that lets it delete the write-ahead log) and
/// on the -shm file's "first opener" byte (no other desk can reset the shared index in use here).
///
/// Guards of one store within the process share one descriptor, closed with the last guard.
/// Because that close drops the process's POSIX locks on the file too, the owner of the last
/// guard calls releaseLocks() before its SQLite connection closes and destroys the guard after.
class StoreFileGuard
{
public:
    /// Registers the store (see storeFileRefusal) and locks it; the store must be open in
    /// write-ahead mode already, else only the registration takes effect.
    explicit StoreFileGuard(const QString &storePath);
    ~StoreFileGuard();
    StoreFileGuard(const StoreFileGuard &) = delete;
    StoreFileGuard &operator=(const StoreFileGuard &) = delete;

    /// Whether this is the only guard of its store in the process.
    bool isLastOfItsStore() const;
    /// Lets SQLite take its exclusive lock again, as its last connection does on closing to
    /// fold the log back into the store. Only for the last guard of a store.
    void releaseLocks();

    QString storePath() const;

    class Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace tovren::platform
