#include "app/db/ConnectionSettings.h"

#include "app/db/DatabaseError.h"
#include "report/platform/SettingsStore.h"

namespace tovren::db {

namespace {
const QString kSection = QStringLiteral("Database");
// Earlier versions kept every store named on the command line under "Connection", failed ones
// included; only a choice made in the window is kept now, under its own name.
const QString kValue = QStringLiteral("ChosenConnection");
// One value to an entry, "Recent1" the newest: a path may hold any character a separator could.
const QString kRecentValue = QStringLiteral("Recent%1");
} // namespace

ConnectionSpec chooseConnection(const std::optional<QString> &commandLine,
                                const platform::SettingsStore &settings)
{
    if (commandLine)
        return ConnectionSpec::parse(*commandLine);
    return ConnectionSpec::parse(settings.readString(kSection, kValue));
}

void rememberConnection(const ConnectionSpec &spec, platform::SettingsStore &settings)
{
    settings.writeString(kSection, kValue, spec.toText());
}

QStringList recentConnections(const platform::SettingsStore &settings)
{
    QStringList recent;
    for (int i = 1; i <= kRecentConnectionCount; ++i) {
        const QString text = settings.readString(kSection, kRecentValue.arg(i));
        if (!text.isEmpty())
            recent << text;
    }
    return recent;
}

void rememberRecentConnection(const ConnectionSpec &spec, platform::SettingsStore &settings)
{
    // Entries are compared as the stores they name, so a path kept in another spelling does not
    // take a second place.
    QStringList recent{spec.toText()};
    for (const QString &text : recentConnections(settings)) {
        try {
            if (ConnectionSpec::parse(text).toText() != spec.toText())
                recent << text;
        } catch (const EDatabaseError &) {
            // A damaged entry goes.
        }
    }
    for (int i = 1; i <= kRecentConnectionCount; ++i)
        settings.writeString(kSection, kRecentValue.arg(i), recent.value(i - 1));
}

} // namespace tovren::db
