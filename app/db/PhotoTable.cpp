/*
 * Files graduate photos under a key kind and a normalized number in table `photos`, creates that
 * table when missing, and builds the statement that reads one photo back. columnOf gives the text
 * stored in key_kind and normalizedKey the text stored in key_value, so a lookup finds a photo
 * only when both sides normalize the number the same way.
 */
#include "app/db/PhotoTable.h"

#include "app/db/DbConnection.h"

namespace tovren::db::PhotoTable {

QString columnOf(Key key)
{
    // Any key other than StudentNumber maps to CardID; these two texts are also the literal
    // key_kind values lookupStatement searches for.
    return key == Key::StudentNumber ? QStringLiteral("StudID") : QStringLiteral("CardID");
}

QString normalizedKey(Key key, const QString &number)
{
    const QString trimmed = number.trimmed();
    // Student numbers keep their case; only card numbers are upper-cased after trimming.
    return key == Key::CardNumber ? trimmed.toUpper() : trimmed;
}

bool exists(TDbConnection &connection)
{
    const QString name = QString::fromLatin1(kName);
    for (const QString &table : connection.tableNames()) {
        // Names are compared ignoring case, so a store that reports the table in another case
        // still counts as having it.
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void create(TDbConnection &connection)
{
    if (exists(connection))
        return;
    // The key kind is part of the key: a student number and a card number may be equal digits.
    const QString bytes =
        connection.isPostgreSql() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    // PostgreSQL gets BYTEA and a zoned timestamp; any other store gets BLOB and TEXT.
    const QString moment = connection.isPostgreSql() ? QStringLiteral("TIMESTAMP WITH TIME ZONE")
                                                     : QStringLiteral("TEXT");
    connection.execute(QStringLiteral("CREATE TABLE %1 (key_kind TEXT NOT NULL, key_value TEXT NOT "
                                      "NULL, image %2 NOT NULL, width INTEGER NOT NULL, height "
                                      "INTEGER NOT NULL, stored_at %3 NOT NULL, PRIMARY KEY "
                                      "(key_kind, key_value))")
                           .arg(QString::fromLatin1(kName), bytes, moment));
}

QString lookupStatement()
{
    // 'StudID' sorts after 'CardID', so the student number's photo comes first.
    return QStringLiteral("SELECT image FROM %1 WHERE (key_kind = 'StudID' AND key_value = ?) OR "
                          "(key_kind = 'CardID' AND key_value = ?) ORDER BY key_kind DESC LIMIT 1")
        .arg(QString::fromLatin1(kName));
}

} // namespace tovren::db::PhotoTable
