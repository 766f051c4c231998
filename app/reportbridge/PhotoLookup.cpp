/*
 * Looks up one photo by binding a record's normalized student and card numbers to a single
 * forward-only prepared statement on the connection. The statement is created at the first look-up
 * and reused until reset() or a failed execution drops it. A table found missing is remembered,
 * and later calls return nothing without querying.
 */
#include "app/reportbridge/PhotoLookup.h"

#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/PhotoTable.h"

#include <QSqlError>

namespace tovren::app {

namespace {

QVariant boundNumber(db::PhotoTable::Key key, const QString &number)
{
    const QString normalized = db::PhotoTable::normalizedKey(key, number);
    // Null matches nothing, so a record without the number finds no one else's photo.
    return normalized.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(normalized);
}

} // namespace

PhotoLookup::PhotoLookup(db::TDbConnection &connection)
    : m_connection(connection)
{}

void PhotoLookup::reset()
{
    m_statement.reset();
    m_tableMissing = false;
}

std::optional<QByteArray> PhotoLookup::find(const QString &studentNumber, const QString &cardNumber)
{
    // A closed connection or a table already known to be missing answers nothing without touching
    // the store.
    if (m_tableMissing || !m_connection.isOpen())
        return std::nullopt;
    // Two blank numbers cannot identify anyone, so no statement is prepared for them.
    if (studentNumber.trimmed().isEmpty() && cardNumber.trimmed().isEmpty())
        return std::nullopt;
    if (!m_statement) {
        if (!db::PhotoTable::exists(m_connection)) {
            m_tableMissing = true;
            return std::nullopt;
        }
        QSqlQuery statement(m_connection.database());
        statement.setForwardOnly(true);
        if (!statement.prepare(db::PhotoTable::lookupStatement()))
            throw db::EDatabaseError(
                QStringLiteral("无法读取照片: %1").arg(db::sqlErrorText(statement.lastError())));
        m_statement = std::move(statement);
    }
    QSqlQuery &statement = *m_statement;
    statement.bindValue(0, boundNumber(db::PhotoTable::Key::StudentNumber, studentNumber));
    statement.bindValue(1, boundNumber(db::PhotoTable::Key::CardNumber, cardNumber));
    if (!statement.exec()) {
        const QString message = db::sqlErrorText(statement.lastError());
        // The failed statement is dropped, so the next call prepares it again.
        m_statement.reset();
        throw db::EDatabaseError(QStringLiteral("无法读取照片: %1").arg(message));
    }
    std::optional<QByteArray> photo;
    // Only the first result row counts.
    if (statement.next())
        photo = statement.value(0).toByteArray();
    statement.finish();
    return photo;
}

} // namespace tovren::app
