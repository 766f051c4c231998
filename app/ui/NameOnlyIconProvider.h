#pragma once

#include <QAbstractFileIconProvider>

namespace tovren::app {

/// Icons and type names for the file dialogs, judged from names alone.
///
/// The toolkit's own provider asks the MIME database for every file a dialog lists, and that
/// opens and closes each file to look at its first bytes. Opening and closing the store (or its
/// -wal or -shm) in this process drops SQLite's locks on it (see StoreFileGuard), so a file
/// dialog merely showing the office folder would let another desk pull the store's log away.
class NameOnlyIconProvider : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

} // namespace tovren::app
