#pragma once

#include "app/db/ConnectionSpec.h"

#include <QStringList>
#include <optional>

namespace tovren::platform {
class SettingsStore;
}

namespace tovren::db {

/// The store the program works on: the one named on the command line, for that run; else the
/// one the clerk chose in the window; else the default SQLite file in the working directory.
ConnectionSpec chooseConnection(const std::optional<QString> &commandLine,
                                const platform::SettingsStore &settings);

/// Keeps @p spec, which the clerk chose in the window and which has opened, as the store of later
/// starts; a relative file name is kept as the absolute path it named. A store named on the
/// command line is never kept, so a failed or one-off connection cannot follow later starts.
void rememberConnection(const ConnectionSpec &spec, platform::SettingsStore &settings);

/// How many stores the recent list keeps.
inline constexpr int kRecentConnectionCount = 5;

/// The stores that opened last, most recent first, as texts ConnectionSpec::parse() reads; at
/// most kRecentConnectionCount, whether or not they are still there.
QStringList recentConnections(const platform::SettingsStore &settings);

/// Puts @p spec, which has just opened, first in the recent list, once, dropping the oldest
/// beyond kRecentConnectionCount. Unlike rememberConnection() this keeps a store named on the
/// command line too: it only offers the store again, never opens it by itself.
void rememberRecentConnection(const ConnectionSpec &spec, platform::SettingsStore &settings);

} // namespace tovren::db
