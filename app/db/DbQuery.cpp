/*
 * Runs a SQL text on a TDbConnection, copies every result row into packed in-memory rows and
 * offers a dataset-style cursor with Browse, Edit and Insert states over them. A result is
 * editable only when detectUpdateTable finds a plain select from one table that includes the
 * table's single-column primary key. Edits go into m_buffer with per-column m_modified flags and
 * reach the store only in post; cancel drops them. Updates and deletes check the values this desk
 * read, and on a mismatch the snapshot is refreshed from the store and ERecordConflict is thrown.
 * Signals to views are held back between disableControls and enableControls.
 */
#include "app/db/DbQuery.h"

#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/InfoTable.h"
#include "app/db/SqliteRows.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace tovren::db {

namespace {

// Maps the driver's reported column type to a FieldType; any type id not listed here becomes
// Unknown.
FieldType fieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return FieldType::String;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

/// The single table a plain "select ... from T [where ...] [order by ...]" reads, or empty.
QString singleSourceTable(const QString &sql)
{
    // Compiled once. It matches a select without DISTINCT, then one identifier, optionally in
    // double quotes (\1 demands the same closing quote), then optionally a WHERE or ORDER BY tail
    // that holds no JOIN, UNION or GROUP BY. For example, "select * from info where id > 3 order
    // by name" gives info, while "select a from info, other" fails because ", other" is neither
    // tail. Group 2 is the bare name, without quotes.
    static const QRegularExpression plainSelect(
        QStringLiteral(
            R"(^\s*select\s+(?!distinct\b).+?\s+from\s+("?)([\p{L}_][\p{L}\p{N}_]*)\1)"
            R"(\s*(?:(?:where|order\s+by)\b(?:(?!\b(?:join|union|group\s+by)\b).)*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = plainSelect.match(sql);
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace

// The query keeps only a reference, so the connection must outlive it.
TDbQuery::TDbQuery(TDbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{}

TDbQuery::~TDbQuery() = default;

void TDbQuery::setSql(const QString &text)
{
    // Empty text gives no lines at all rather than one empty line, so addSqlLine starts a fresh
    // statement.
    m_sqlLines = text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TDbQuery::addSqlLine(const QString &line)
{
    m_sqlLines << line;
}

void TDbQuery::open()
{
    // An active query keeps its rows even if the SQL has changed since; refresh closes and reopens
    // to rerun it.
    if (isActive())
        return;
    const QString statement = sql().trimmed();
    if (statement.isEmpty())
        throw EDatabaseError(QStringLiteral("SQL 语句为空"));

    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw EDatabaseError(sqlErrorText(query.lastError()));
    // The statement has already run at this point, so a statement that returns no rows keeps its
    // effects; ENoResultSet carries the affected row count.
    if (!query.isSelect())
        throw ENoResultSet(query.numRowsAffected());

    const QSqlRecord record = query.record();
    const int columns = record.count();
    std::vector<std::unique_ptr<TDbField>> fields;
    fields.reserve(columns);
    for (int i = 0; i < columns; ++i)
        fields.push_back(std::make_unique<TDbField>(*this, i, record.fieldName(i),
                                                    fieldTypeOf(record.field(i).metaType())));

    std::vector<PackedRow> rows;
    std::vector<QVariant> values(columns);
    // Each row is copied into the reused values vector and packed. When readRemainingSqliteRows
    // returns true after the first row the loop ends there; otherwise QSqlQuery::next reads the
    // remaining rows one by one.
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            values[i] = query.value(i);
        rows.push_back(PackedRow::pack(values));
        // The driver has run the statement up to its first row; the rest are read from it.
        if (rows.size() == 1 && readRemainingSqliteRows(query, columns, rows))
            break;
    }
    // A next() that stopped because of an error, rather than at the end of the rows, is caught
    // here.
    if (query.lastError().isValid())
        throw EDatabaseError(sqlErrorText(query.lastError()));

    // Members are assigned only after every row has been read, so an exception above leaves them
    // as they were.
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    m_sorting.reset();
    m_state = DataSetState::Browse;
    // Must follow the assignment of m_fields, because detection checks the result's field names
    // against the table.
    detectUpdateTable();
    // An empty result leaves no current row (-1), with both BOF and EOF true.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    // The callback runs before views hear of the new rows.
    if (m_afterOpen)
        m_afterOpen(*this);
    notifyReset();
    Q_EMIT stateChanged(m_state);
}

void TDbQuery::close()
{
    // Clears an unposted edit buffer without writing it, so typed values are lost.
    if (!isActive())
        return;
    m_rows.clear();
    m_sorting.reset();
    m_fields.clear();
    m_buffer.clear();
    m_modified.clear();
    m_unsettledConflict.reset();
    m_current = -1;
    m_eof = m_bof = true;
    m_table.clear();
    m_keyColumn = -1;
    m_insertedAt = -1;
    m_state = DataSetState::Inactive;
    notifyReset();
    Q_EMIT stateChanged(m_state);
}

int TDbQuery::execSql()
{
    const QString statement = sql().trimmed();
    if (statement.isEmpty())
        throw EDatabaseError(QStringLiteral("SQL 语句为空"));
    // Runs the text directly on the connection; the dataset's rows, fields and state are
    // untouched.
    return m_connection.execute(statement);
}

void TDbQuery::refresh()
{
    requireActive();
    // Refused while editing, because close would silently throw the buffer away.
    if (m_state != DataSetState::Browse)
        throw EDatabaseError(QStringLiteral("请先确认或取消正在编辑的记录"));
    const qsizetype position = m_current;
    close();
    open();
    // The old position is clamped to the new row count: row 7 with only 5 rows now gives row 4.
    // The in-memory sort order is lost, since open resets it.
    if (position >= 0 && !m_rows.empty())
        moveTo(std::min(position, recordCount() - 1));
}

// Sorts the rows already in memory; the statement is not run again.
void TDbQuery::sortBy(int column, Qt::SortOrder order)
{
    requireActive();
    if (m_state != DataSetState::Browse)
        throw EDatabaseError(QStringLiteral("请先确认或取消正在编辑的记录"));
    field(column); // checks the column
    // Names sort by their pinyin and "2019012" after "2019002", as a clerk reads them.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each row's key is built once, so the collator prepares text once per row instead of once per
    // comparison.
    struct Keyed
    {
        qsizetype row;
        bool null;
        bool number;
        double value;
        QCollatorSortKey text;
    };
    std::vector<Keyed> keys;
    keys.reserve(m_rows.size());
    for (qsizetype row = 0; row < recordCount(); ++row) {
        const QVariant value = m_rows[row].value(column);
        // Only LongLong, Double and Int values compare as numbers; every other type compares as
        // collated text, and numbers get an empty text key.
        const bool number = value.typeId() == QMetaType::LongLong ||
                            value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int;
        keys.push_back({row, value.isNull(), number, number ? value.toDouble() : 0.0,
                        collator.sortKey(number ? QString() : value.toString())});
    }
    // Nulls come before numbers, and numbers before text. Ascending NULL, 12, "abc", 3 gives NULL,
    // 3, 12, "abc". Descending calls less(b, a), which reverses everything, so nulls then come
    // last.
    const auto less = [](const Keyed &a, const Keyed &b) {
        if (a.null != b.null)
            return a.null; // empty cells first, as in the store's own ORDER BY
        if (a.number != b.number)
            return a.number;
        if (a.number)
            return a.value < b.value;
        return a.text.compare(b.text) < 0;
    };
    // A stable sort keeps equal keys in their previous order, so sorting by a second column keeps
    // ties in the order of the first.
    std::stable_sort(keys.begin(), keys.end(), [&](const Keyed &a, const Keyed &b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    std::vector<PackedRow> sorted;
    sorted.reserve(m_rows.size());
    // Finds where the current row landed, so the cursor stays on the same record.
    qsizetype current = -1;
    for (const Keyed &key : keys) {
        if (key.row == m_current)
            current = qsizetype(sorted.size());
        sorted.push_back(std::move(m_rows[key.row]));
    }
    m_rows = std::move(sorted);
    m_current = current;
    m_sorting = Sorting{column, order};
    notifyReset();
    // Emitted directly rather than through setCurrent, because the index may be unchanged while
    // the record under it differs.
    if (!controlsDisabled())
        Q_EMIT currentChanged(m_current);
}

// Sets m_table and m_keyColumn only when every check passes; otherwise both stay cleared. For
// example, "select name from info" with key id fails because the key is not among the result
// columns.
void TDbQuery::detectUpdateTable()
{
    m_table.clear();
    m_keyColumn = -1;
    const QString table = singleSourceTable(sql());
    if (table.isEmpty())
        return;
    const QSqlDatabase db = m_connection.database();
    const QSqlRecord tableRecord = db.record(table);
    const QSqlIndex key = db.primaryIndex(table);
    // An empty record means the table was not found. A key count other than one excludes tables
    // with no primary key or with a composite key.
    if (tableRecord.isEmpty() || key.count() != 1)
        return;
    // Every result column must be a real column of the table, or an edit could not be stored.
    for (const auto &field : m_fields) {
        // Aliases and expressions such as count(*) are not table columns, so their presence makes
        // the result read-only.
        if (tableRecord.indexOf(field->fieldName()) < 0)
            return;
    }
    for (const auto &field : m_fields) {
        if (field->fieldName().compare(key.fieldName(0), Qt::CaseInsensitive) == 0) {
            m_table = table;
            m_keyColumn = field->index();
            return;
        }
    }
}

void TDbQuery::requireActive() const
{
    if (!isActive())
        throw EDatabaseError(QStringLiteral("数据集没有打开"));
}

void TDbQuery::requireRecord() const
{
    requireActive();
    if (m_current < 0)
        throw EDatabaseError(QStringLiteral("没有当前记录"));
}

void TDbQuery::requireEditing() const
{
    // Only Edit and Insert have a buffer for setBufferValue to write into.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("数据集不在编辑或插入状态"));
}

void TDbQuery::requireModifiable() const
{
    requireActive();
    if (!canModify())
        throw EDatabaseError(
            QStringLiteral("该查询结果不能修改: 只有来自单个表并包含其主键的结果才能编辑"));
}

void TDbQuery::setState(DataSetState state)
{
    // Emits only on a real change, so repeated calls with the same state stay silent.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void TDbQuery::setCurrent(qsizetype row)
{
    if (m_current == row)
        return;
    // While controls are disabled the signal is skipped; enableControls later emits currentChanged
    // once for the final position.
    m_current = row;
    if (!controlsDisabled())
        Q_EMIT currentChanged(row);
}

void TDbQuery::notifyReset()
{
    // The reset is remembered instead of lost, and enableControls delivers it.
    if (controlsDisabled()) {
        m_pendingReset = true;
        return;
    }
    m_pendingReset = false;
    Q_EMIT resultReset();
}

void TDbQuery::first()
{
    requireActive();
    // A pending edit is posted first. If post throws, for example on a conflict, the cursor does
    // not move. The same holds for last, next and prior.
    if (m_state != DataSetState::Browse)
        post();
    setCurrent(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void TDbQuery::last()
{
    requireActive();
    if (m_state != DataSetState::Browse)
        post();
    // On an empty result this gives -1, with both BOF and EOF true.
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void TDbQuery::next()
{
    requireActive();
    if (m_state != DataSetState::Browse)
        post();
    if (m_current + 1 < recordCount()) {
        setCurrent(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // Past the last row only EOF is set and the cursor stays put: with 3 rows on row 2, next
        // leaves row 2 with EOF true.
        m_eof = true;
    }
}

void TDbQuery::prior()
{
    requireActive();
    if (m_state != DataSetState::Browse)
        post();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_eof = false;
        m_bof = false;
    } else {
        // Likewise at the first row only BOF is set.
        m_bof = true;
    }
}

void TDbQuery::moveTo(qsizetype row)
{
    requireActive();
    // The range is checked before any post, so a bad row never causes a write.
    if (row < 0 || row >= recordCount())
        throw EDatabaseError(QStringLiteral("记录位置 %1 超出范围").arg(row));
    // Moving to the row already being edited keeps the edit open.
    if (m_state != DataSetState::Browse && row != m_current)
        post();
    setCurrent(row);
    m_bof = false;
    m_eof = false;
}

void TDbQuery::gotoBookmark(Bookmark mark)
{
    if (!bookmarkValid(mark))
        throw EDatabaseError(QStringLiteral("书签无效: 记录已不存在"));
    // A bookmark is a row position, so sorting or deleting rows can move what it points at;
    // bookmarkValid decides whether it is still accepted.
    moveTo(mark);
}

void TDbQuery::append()
{
    requireModifiable();
    if (m_state != DataSetState::Browse)
        post();
    // The placeholder row's index is remembered so cancel can remove it again.
    m_insertedAt = recordCount();
    m_buffer.assign(m_fields.size(), QVariant());
    // All flags start false, so writeInsert sends only the columns the clerk actually set.
    m_modified.assign(m_fields.size(), false);
    m_rows.push_back(PackedRow::pack(m_buffer));
    if (!controlsDisabled())
        Q_EMIT rowInserted(m_insertedAt);
    setCurrent(m_insertedAt);
    m_eof = m_bof = false;
    setState(DataSetState::Insert);
}

void TDbQuery::insert()
{
    requireModifiable();
    if (m_state != DataSetState::Browse)
        post();
    // Inserts before the current row, or at row 0 when there is none.
    m_insertedAt = std::max<qsizetype>(m_current, 0);
    m_buffer.assign(m_fields.size(), QVariant());
    m_modified.assign(m_fields.size(), false);
    m_rows.insert(m_rows.begin() + m_insertedAt, PackedRow::pack(m_buffer));
    if (!controlsDisabled())
        Q_EMIT rowInserted(m_insertedAt);
    // Forces setCurrent to emit: the index may equal the old one while it now shows the new empty
    // row.
    m_current = -1;
    setCurrent(m_insertedAt);
    m_eof = m_bof = false;
    setState(DataSetState::Insert);
}

void TDbQuery::edit()
{
    // Returns before the checks when already editing, so a second edit keeps the typed values.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    requireModifiable();
    requireRecord();
    // The buffer is an unpacked copy; the snapshot row keeps the values as read, which writeUpdate
    // and reportConflict compare against.
    m_buffer = m_rows[m_current].unpack();
    m_modified.assign(m_fields.size(), false);
    setState(DataSetState::Edit);
}

void TDbQuery::post()
{
    if (m_state != DataSetState::Insert && m_state != DataSetState::Edit)
        return;
    // Asked again with the store's values as they are now and what the clerk has typed since.
    if (m_unsettledConflict && m_state == DataSetState::Edit)
        reportConflict(m_rows[m_current].value(m_keyColumn));
    // A transaction is checked once, before it commits.
    if (!m_connection.inTransaction())
        m_connection.ensureStoreLocked();
    // If the write throws, the state and buffer stay as they were, so the clerk can confirm again
    // or cancel.
    if (m_state == DataSetState::Insert)
        writeInsert();
    else
        writeUpdate();
    // Must run before the buffer is cleared, because it compares the stored row with m_buffer.
    confirmWritten();
    m_buffer.clear();
    m_modified.clear();
    m_insertedAt = -1;
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_current);
    setState(DataSetState::Browse);
}

// Does nothing inside a transaction or while the locks are still held. Otherwise it reconnects,
// rereads the row by the buffer's key and compares every column as text: a stored integer 5
// matches a buffer value "5", while a missing row or any difference throws.
void TDbQuery::confirmWritten()
{
    if (m_connection.inTransaction() || m_connection.holdsStoreLock())
        return;
    // The locks went while writing: what was written counts only once the store, opened
    // afresh, shows it.
    m_connection.ensureStoreLocked();
    const std::optional<std::vector<QVariant>> stored = readStoredRow(m_buffer[m_keyColumn]);
    bool same = stored.has_value();
    for (size_t i = 0; same && i < m_fields.size(); ++i)
        same = (*stored)[i].toString() == m_buffer[i].toString();
    if (!same)
        throw EDatabaseError(QStringLiteral("无法确认记录已经保存 (数据库文件的锁曾经丢失), "
                                            "请检查该记录后再保存一次"));
}

void TDbQuery::cancel()
{
    // Any unsettled conflict is dropped even in Browse state, where nothing else happens.
    m_unsettledConflict.reset();
    if (m_state == DataSetState::Insert) {
        const qsizetype row = m_insertedAt;
        m_rows.erase(m_rows.begin() + row);
        m_insertedAt = -1;
        m_buffer.clear();
        m_modified.clear();
        if (!controlsDisabled())
            Q_EMIT rowRemoved(row);
        m_current = -1;
        // For a row inserted at index 2 of 3, two rows remain after the erase, so the cursor goes
        // to min(2, 1) = 1. Resetting m_current first makes setCurrent emit.
        setCurrent(m_rows.empty() ? -1 : std::min(row, recordCount() - 1));
        m_eof = m_rows.empty();
        setState(DataSetState::Browse);
    } else if (m_state == DataSetState::Edit) {
        m_buffer.clear();
        m_modified.clear();
        if (!controlsDisabled())
            Q_EMIT rowChanged(m_current);
        // The snapshot is not touched, so after a conflict the row now shows the other desk's
        // values.
        setState(DataSetState::Browse);
    }
}

void TDbQuery::deleteRecord()
{
    // A row never stored only needs its placeholder removed.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    requireModifiable();
    requireRecord();
    // An open edit is dropped so the delete checks the values read, not the typed ones.
    if (m_state == DataSetState::Edit)
        cancel();
    const QVariant key = m_rows[m_current].value(m_keyColumn);
    // Only the record as this desk saw it is deleted; one changed meanwhile is kept.
    QStringList unchanged;
    for (int column = 0; column < fieldCount(); ++column) {
        if (column != m_keyColumn)
            unchanged << unchangedCondition(column);
    }
    m_connection.ensureStoreLocked();
    QSqlQuery query(m_connection.database());
    // For key id and other columns name and year this reads DELETE FROM info WHERE id = ? AND name
    // IS ? AND year IS ? (quoting left to quoteIdentifier). Values are bound as the key first,
    // then the other columns in column order, matching the placeholders.
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3")
                      .arg(m_connection.quoteIdentifier(m_table),
                           m_connection.quoteIdentifier(m_fields[m_keyColumn]->fieldName()),
                           unchanged.isEmpty() ? QString()
                                               : QStringLiteral(" AND ") +
                                                     unchanged.join(QStringLiteral(" AND "))));
    query.addBindValue(key);
    for (int column = 0; column < fieldCount(); ++column) {
        if (column != m_keyColumn)
            query.addBindValue(m_rows[m_current].value(column));
    }
    if (!query.exec())
        throw EDatabaseError(sqlErrorText(query.lastError()));
    // No row deleted means the record was either changed or removed; reading it back tells which.
    if (query.numRowsAffected() == 0) {
        if (const std::optional<std::vector<QVariant>> stored = readStoredRow(key)) {
            // The snapshot takes the stored values, so a second delete checks against them and can
            // succeed.
            m_rows[m_current] = PackedRow::pack(*stored);
            if (!controlsDisabled())
                Q_EMIT rowChanged(m_current);
            throw ERecordConflict(
                QStringLiteral("该记录已被其他用户修改, 没有删除。\n"
                               "表格中现在显示的是修改后的记录; 确实要删除时请再删除一次。"));
        }
        // Another desk deleted it already: what the clerk wanted has happened.
    }
    const qsizetype row = m_current;
    m_rows.erase(m_rows.begin() + row);
    if (!controlsDisabled())
        Q_EMIT rowRemoved(row);
    // Forces the signal, as the same index now holds the next record.
    m_current = -1;
    setCurrent(m_rows.empty() ? -1 : std::min(row, recordCount() - 1));
    m_eof = m_rows.empty();
}

QString TDbQuery::unchangedCondition(int column) const
{
    // Null-safe equality, so a field that was empty when read still matches an empty field.
    return m_connection.quoteIdentifier(m_fields[column]->fieldName()) +
           (m_connection.isPostgreSql() ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                        : QStringLiteral(" IS ?"));
}

// Selects the result's columns in result order, so index i of the vector matches m_fields[i].
// Returns nullopt when no row has the key, and throws on an SQL error. Needs m_table and
// m_keyColumn from an editable result.
std::optional<std::vector<QVariant>> TDbQuery::readStoredRow(const QVariant &key) const
{
    QStringList columns;
    for (const auto &field : m_fields)
        columns << m_connection.quoteIdentifier(field->fieldName());
    QSqlQuery query(m_connection.database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(columns.join(QStringLiteral(", ")),
                           m_connection.quoteIdentifier(m_table),
                           m_connection.quoteIdentifier(m_fields[m_keyColumn]->fieldName())));
    query.addBindValue(key);
    if (!query.exec())
        throw EDatabaseError(sqlErrorText(query.lastError()));
    if (!query.next())
        return std::nullopt;
    std::vector<QVariant> values(m_fields.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = query.value(int(i));
    return values;
}

void TDbQuery::writeUpdate()
{
    QStringList assignments;
    QStringList unchanged;
    std::vector<QVariant> values;
    std::vector<QVariant> originals;
    const PackedRow &read = m_rows[m_current];
    // Only modified columns are written and checked, so a concurrent change to another field of
    // the record causes no conflict.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_modified[i])
            continue;
        assignments << m_connection.quoteIdentifier(m_fields[i]->fieldName()) +
                           QStringLiteral(" = ?");
        unchanged << unchangedCondition(int(i));
        values.push_back(m_buffer[i]);
        originals.push_back(read.value(int(i)));
    }
    if (!assignments.isEmpty()) {
        // Another desk may have changed the record since it was read: write only over the values
        // this desk saw, so nobody's change is overwritten unseen.
        const QVariant key = read.value(m_keyColumn);
        QSqlQuery query(m_connection.database());
        // Editing name from A to B gives UPDATE t SET name = ? WHERE id = ? AND name IS ?, with
        // the values bound in the order B, key, A.
        query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4")
                          .arg(m_connection.quoteIdentifier(m_table),
                               assignments.join(QStringLiteral(", ")),
                               m_connection.quoteIdentifier(m_fields[m_keyColumn]->fieldName()),
                               unchanged.join(QStringLiteral(" AND "))));
        for (const QVariant &value : values)
            query.addBindValue(value);
        query.addBindValue(key);
        for (const QVariant &value : originals)
            query.addBindValue(value);
        if (!query.exec())
            throw EDatabaseError(sqlErrorText(query.lastError()));
        // reportConflict throws, so a lost race ends here and the snapshot is not overwritten
        // below.
        if (query.numRowsAffected() == 0)
            reportConflict(key);
        // What other desks changed in the record's other fields shows too.
        if (const std::optional<std::vector<QVariant>> stored = readStoredRow(key)) {
            for (size_t i = 0; i < m_fields.size(); ++i) {
                if (!m_modified[i])
                    m_buffer[i] = (*stored)[i];
            }
        }
    }
    // With nothing modified no statement runs, and this only repacks the unchanged buffer.
    m_rows[m_current] = PackedRow::pack(m_buffer);
}

void TDbQuery::reportConflict(const QVariant &key)
{
    const std::optional<std::vector<QVariant>> stored = readStoredRow(key);
    // The record is gone, so there is nothing left to choose between; the flag passed with the
    // exception is set only for this case.
    if (!stored) {
        m_unsettledConflict.reset();
        throw ERecordConflict(QStringLiteral("该记录已被其他用户删除, 您的修改没有保存。\n"
                                             "可以按 \"取消编辑\" 放弃修改。"),
                              {}, true);
    }
    const PackedRow &read = m_rows[m_current];
    QStringList differences;
    std::vector<ConflictingField> fields;
    // Only the fields the clerk changed are compared. A field counts as changed by the other desk
    // when its nullness or text differs from what was read: read "A", typed "B", stored "C" is
    // flagged, while stored "A" is not.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_modified[i])
            continue;
        const QString theirs = (*stored)[i].isNull() ? QString() : (*stored)[i].toString();
        const QString mine = m_buffer[i].isNull() ? QString() : m_buffer[i].toString();
        const QVariant wasRead = read.value(int(i));
        const QString before = wasRead.isNull() ? QString() : wasRead.toString();
        // A field the other desk changed before a put-off question stays theirs.
        const bool changedEarlier =
            m_unsettledConflict &&
            std::any_of(m_unsettledConflict->fields().cbegin(),
                        m_unsettledConflict->fields().cend(), [i](const ConflictingField &f) {
                            return f.column == int(i) && f.changedByOtherDesk;
                        });
        fields.push_back(
            {int(i), m_fields[i]->fieldName(), m_fields[i]->displayLabel(), (*stored)[i],
             m_buffer[i],
             changedEarlier || wasRead.isNull() != (*stored)[i].isNull() || before != theirs});
        // The label from InfoTable is preferred, and the field's display label is used when it
        // gives nothing.
        const QString title = InfoTable::labelFor(m_fields[i]->fieldName());
        differences << QStringLiteral("%1: 其他用户的值 \"%2\", 您输入的值 \"%3\"")
                           .arg(title.isEmpty() ? m_fields[i]->displayLabel() : title, theirs,
                                mine);
    }
    // The snapshot now holds what the store holds, and the edit buffer the clerk's values over
    // it: confirming again stores them knowingly, cancelling shows the other desk's record.
    std::vector<QVariant> merged = *stored;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_modified[i])
            merged[i] = m_buffer[i];
    }
    // With the snapshot now equal to the store, the next UPDATE's WHERE checks against these
    // values and succeeds unless the record changes again.
    m_rows[m_current] = PackedRow::pack(*stored);
    m_buffer = std::move(merged);
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_current);
    m_unsettledConflict.emplace(
        QStringLiteral("该记录已被其他用户修改, 您的修改没有保存。\n\n%1\n\n"
                       "您输入的值仍在: 请选择保留您的值还是其他用户的值, "
                       "按 \"取消编辑\" 则保留其他用户的值。")
            .arg(differences.join(u'\n')),
        std::move(fields));
    // Throws a copy; the kept conflict is what the next post and changedEarlier consult.
    throw *m_unsettledConflict;
}

void TDbQuery::writeInsert()
{
    QStringList columns;
    std::vector<QVariant> values;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Null or untouched fields are left out, so the store's defaults apply to them. When no
        // field is set, DEFAULT VALUES is used.
        if (!m_modified[i] || m_buffer[i].isNull())
            continue;
        columns << m_connection.quoteIdentifier(m_fields[i]->fieldName());
        values.push_back(m_buffer[i]);
    }
    const QString table = m_connection.quoteIdentifier(m_table);
    const QString key = m_connection.quoteIdentifier(m_fields[m_keyColumn]->fieldName());
    QString statement =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // PostgreSQL returns the new key from the statement itself; two columns, for example, give
    // VALUES (?, ?).
    if (m_connection.isPostgreSql())
        statement += QStringLiteral(" RETURNING ") + key;

    QSqlQuery query(m_connection.database());
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError(sqlErrorText(query.lastError()));
    // A key the clerk typed is used first; otherwise PostgreSQL's returned row, and failing that
    // the driver's lastInsertId.
    QVariant newKey = m_modified[m_keyColumn] ? m_buffer[m_keyColumn] : QVariant();
    if (m_connection.isPostgreSql() && query.next())
        newKey = query.value(0);
    else if (newKey.isNull())
        newKey = query.lastInsertId();

    // Read the stored row back so defaults and the engine's own conversions show in the grid.
    QStringList resultColumns;
    for (const auto &field : m_fields)
        resultColumns << m_connection.quoteIdentifier(field->fieldName());
    QSqlQuery reread(m_connection.database());
    reread.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(resultColumns.join(QStringLiteral(", ")), table, key));
    reread.addBindValue(newKey);
    // When the reread finds the row, the whole buffer takes the stored values. When it fails, only
    // the key is set and the other fields keep what was typed.
    if (reread.exec() && reread.next()) {
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = reread.value(static_cast<int>(i));
    } else {
        m_buffer[m_keyColumn] = newKey;
    }
    m_rows[m_current] = PackedRow::pack(m_buffer);
}

void TDbQuery::disableControls()
{
    // Calls nest: each call needs a matching enableControls.
    ++m_disableCount;
}

void TDbQuery::enableControls()
{
    // Surplus calls are ignored, so the counter never wraps below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        m_pendingReset = false;
        // Emitted whether or not a reset was pending, because row inserts and removals were not
        // signalled one by one while disabled.
        Q_EMIT resultReset();
        Q_EMIT currentChanged(m_current);
    }
}

TDbField &TDbQuery::field(int index)
{
    // Throws for out-of-range indexes; sortBy relies on this to validate its column.
    if (index < 0 || index >= fieldCount())
        throw EDatabaseError(QStringLiteral("字段序号 %1 超出范围").arg(index));
    return *m_fields[index];
}

const TDbField &TDbQuery::field(int index) const
{
    // The const_cast only reaches the same lookup, which changes nothing.
    return const_cast<TDbQuery *>(this)->field(index);
}

int TDbQuery::fieldIndex(QStringView name) const
{
    // Reports look fields up by name for every value they print, nearly always spelt as the
    // table spells them: an exact match is tried first, as comparing without case costs ten
    // times more.
    for (int index = 0; index < fieldCount(); ++index) {
        if (m_fields[index]->fieldName() == name)
            return index;
    }
    // The case-insensitive pass runs only after no exact match is found; among duplicates the
    // first wins, and -1 means no field has that name.
    for (int index = 0; index < fieldCount(); ++index) {
        if (m_fields[index]->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

TDbField *TDbQuery::findField(const QString &name)
{
    const int index = fieldIndex(name);
    // Returns null where fieldByName throws.
    return index < 0 ? nullptr : m_fields[index].get();
}

TDbField &TDbQuery::fieldByName(const QString &name)
{
    TDbField *found = findField(name);
    if (!found)
        throw EDatabaseError(QStringLiteral("找不到字段 '%1'").arg(name));
    return *found;
}

QStringList TDbQuery::fieldNames() const
{
    QStringList names;
    for (const auto &field : m_fields)
        names << field->fieldName();
    return names;
}

QString TDbQuery::cellText(qsizetype row, int column) const
{
    // While editing, the current row shows the buffer, so views display typed values before post.
    // A null becomes an empty string, and an out-of-range row gives empty text.
    if (row == m_current && !m_buffer.empty())
        return m_buffer[column].isNull() ? QString() : m_buffer[column].toString();
    if (row < 0 || row >= recordCount())
        return {};
    return m_rows[row].text(column);
}

QVariant TDbQuery::cellValue(qsizetype row, int column) const
{
    if (row == m_current && !m_buffer.empty())
        return m_buffer[column];
    if (row < 0 || row >= recordCount())
        return {};
    return m_rows[row].value(column);
}

QVariant TDbQuery::bufferValue(int column) const
{
    requireRecord();
    return cellValue(m_current, column);
}

bool TDbQuery::bufferValueIsNull(int column) const
{
    // Asked before every value a report prints: a stored cell answers without being unpacked.
    requireRecord();
    // An empty buffer means no edit is open, so the packed row answers directly.
    if (m_buffer.empty() && m_current < recordCount())
        return m_rows[m_current].isNull(column);
    return cellValue(m_current, column).isNull();
}

void TDbQuery::setBufferValue(int column, const QVariant &value)
{
    requireEditing();
    // Marking the column modified even when the value is unchanged still puts it in the UPDATE and
    // its WHERE check, or in the INSERT.
    m_buffer[column] = value;
    m_modified[column] = true;
    if (!controlsDisabled())
        Q_EMIT rowChanged(m_current);
}

} // namespace tovren::db
