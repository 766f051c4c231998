#pragma once

#include "app/db/ConnectionSpec.h"

#include <QStringList>
#include <optional>

namespace tovren::platform {
class DialogProvider;
}

namespace tovren::app {

/// Whether a start on @p spec should ask before opening it: a store file that is not there
/// would otherwise be made empty without a word, and the clerk would see an empty office.
bool startStoreMissing(const db::ConnectionSpec &spec);

/// Says that the store file of @p missing is not there and asks what to open: a new empty store
/// in its place ("新建"), a store chosen in the file dialog, or one of @p recent (texts of
/// stores, newest first; those no longer there are not offered). A cancelled file dialog asks
/// again. Returns the store to open, or nullopt when the clerk cancelled the question; nothing
/// is created either way, opening is the caller's.
std::optional<db::ConnectionSpec> askStartStore(const db::ConnectionSpec &missing,
                                                const QStringList &recent,
                                                platform::DialogProvider &dialogs);

} // namespace tovren::app
