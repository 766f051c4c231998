#pragma once

#include <QString>
#include <QUrl>

namespace tovren::db {

/// Where the graduate records live: an SQLite file (the default, in the working directory) or a
/// PostgreSQL server named by a postgresql:// URL.
class ConnectionSpec
{
public:
    enum class Kind { Sqlite, PostgreSql };

    static constexpr const char *kDefaultSqliteFile = "毕业信息.db";

    /// Accepts an empty text (the default store), "sqlite:PATH", a plain file path, or
    /// "postgresql://user:password@host:port/database" (also "postgres://"). Throws
    /// EDatabaseError on anything else, such as an unknown scheme.
    static ConnectionSpec parse(const QString &text);

    Kind kind() const { return m_kind; }
    /// The SQLite file, absolute; empty for a server.
    QString sqlitePath() const { return m_sqlitePath; }
    QUrl serverUrl() const { return m_url; }
    /// A text that parse() reads back to the same store from any working directory.
    QString toText() const;
    /// The text to show a person: the file path, or the URL without its password.
    QString displayName() const;

private:
    Kind m_kind = Kind::Sqlite;
    QString m_sqlitePath;
    QUrl m_url;
};

} // namespace tovren::db
