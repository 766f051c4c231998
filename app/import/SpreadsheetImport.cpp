/*
 * Imports the rows of a worksheet into the graduate table behind a browse query, one record per
 * data row, with row 1 taken as the header. The constructor does every check before anything is
 * written: it maps headers to fields, refuses a sheet with no mapped column or no graduate column,
 * collects identity problems and counts rows whose student or card number is already stored or
 * repeated. run() then works inside one write transaction. It re-reads the stored keys and refuses
 * ID numbers that are already taken. Each row is then skipped, updated through a direct UPDATE or
 * appended through the query. A GraduateKeys set is copied from m_storedKeys and grows as rows are
 * written, and it decides which rows count as duplicates.
 */
#include "app/import/SpreadsheetImport.h"

#include "app/db/ControlsSuspension.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"
#include "app/import/BirthDate.h"
#include "app/import/DateText.h"
#include "app/import/IdentityNumber.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>

namespace tovren::import {

namespace {

/// A long list of column names would push the message box off the screen.
constexpr qsizetype kListedColumns = 20;
/// So many rows named in one message are enough to find the rest.
constexpr qsizetype kListedRows = 20;

/// The columns that tell a list of graduates from any other workbook.
constexpr std::array kGraduateColumns{"StudID", "CardID", "Name"};

// Collects the trimmed, non-blank texts of row 1 up to the last column that row uses; blank header
// cells are dropped, so a position in the result is not a column number.
QStringList headerTexts(const SheetData &sheet)
{
    QStringList headers;
    for (int column = 1; column <= sheet.lastColumn(1); ++column) {
        const QString text = sheet.cellText(1, column).trimmed();
        if (!text.isEmpty())
            headers << text;
    }
    return headers;
}

/// Whether the sheet heads a student number, identity number or name column, by the table's
/// own name or title or by whatever wording the office gave it (学号, 身份证号 ...).
bool namesGraduates(const SheetData &sheet, const ImportColumns &columns)
{
    const QStringList headers = headerTexts(sheet);
    // Each of the three names matches in one of three ways: its header text in any case, the
    // table's label for the field compared with case, or a column ImportColumns mapped to it. A
    // single hit for any name is enough.
    return std::any_of(kGraduateColumns.cbegin(), kGraduateColumns.cend(), [&](const char *name) {
        const QString field = QString::fromLatin1(name);
        return headers.contains(field, Qt::CaseInsensitive) ||
               headers.contains(db::InfoTable::labelFor(field)) || columns.columnOf(field) > 0;
    });
}

// Names at most kListedRows rows: 12 taken rows are simply joined with commas, while 25 give the
// first 20 numbers followed by 等 25 行.
QString rowList(const QList<int> &rows)
{
    QStringList numbers;
    for (qsizetype i = 0; i < std::min(rows.size(), kListedRows); ++i)
        numbers << QString::number(rows[i]);
    return rows.size() <= kListedRows ? numbers.join(QStringLiteral(", "))
                                      : QStringLiteral("%1 等 %2 行")
                                            .arg(numbers.join(QStringLiteral(", ")))
                                            .arg(rows.size());
}

// The same cut as rowList, for column names: 21 names give the first 20 and then 等 21 列.
QString columnList(const QStringList &columns)
{
    if (columns.size() <= kListedColumns)
        return columns.join(QStringLiteral(", "));
    return QStringLiteral("%1 等 %2 列")
        .arg(columns.mid(0, kListedColumns).join(QStringLiteral(", ")))
        .arg(columns.size());
}

} // namespace

QString ImportSummary::text() const
{
    // The added line is always present, even at zero; the other lines appear only when their count
    // or list is non-empty.
    QStringList lines{QStringLiteral("导入完成。增加新数据: %1").arg(added)};
    if (updated > 0)
        lines << QStringLiteral("更新已有记录: %1").arg(updated);
    if (skipped > 0)
        lines << QStringLiteral("跳过已有记录: %1").arg(skipped);
    if (!ignoredColumns.isEmpty())
        lines
            << QStringLiteral("以下列没有对应的字段, 没有导入: %1").arg(columnList(ignoredColumns));
    return lines.join(u'\n');
}

SpreadsheetImport::SpreadsheetImport(db::TDbQuery &query, const SheetData &sheet, QString fileName,
                                     Yield yield)
    : m_query(query)
    , m_sheet(sheet)
    , m_fileName(QFileInfo(fileName).fileName())
    , m_yield(std::move(yield))
{
    // An inactive query leaves m_columns empty, which makes run() return an empty summary without
    // writing.
    if (!m_query.isActive())
        return;
    // Any pending edit is posted before the import reads the query's fields or appends to it.
    m_query.post();
    m_columns.emplace(sheet, query);
    // Without a single known column every row would become an empty record.
    if (sheet.rowCount() > 1 && m_columns->mapped().empty())
        throw db::EDatabaseError(
            QStringLiteral("%1 的第一行没有任何列名与表中的字段相符 (%2), 没有导入任何数据")
                .arg(m_fileName, columnList(m_columns->ignored())));

    // A workbook of something else (a price list, an inventory) may still share a title such
    // as 编号 with the table; only a list that names its graduates is imported.
    if (sheet.rowCount() > 1 && !namesGraduates(sheet, *m_columns))
        throw db::EDatabaseError(
            QStringLiteral("这个工作簿里没有毕业生名单的列: %1 的第一行是 %2, 其中没有 "
                           "学生学号 (StudID)、身份证 (CardID) 或 姓名 (Name)。没有导入任何数据")
                .arg(m_fileName, columnList(headerTexts(sheet))));

    // The same table name is used by GraduateKeys, by refuseTakenKeys' SELECT and by
    // updateRecord's UPDATE.
    m_table = m_query.updateTable().isEmpty() ? QString::fromLatin1(db::InfoTable::kName)
                                              : m_query.updateTable();
    const db::TDbField *birth = m_query.findField(QStringLiteral("Birth"));
    m_birthField = birth ? birth->index() : -1;
    // Year, month and day are filled beside the sheet only when there is a Birth column. Each such
    // field that no column feeds is kept with its field index, and rowValues fills it after the
    // row's own cells.
    if (m_birthField >= 0 && m_columns->columnOf(QStringLiteral("Birth")) > 0) {
        // A list that gives the date alone still fills the certificate's year, month and day.
        for (int field = 0; field < m_query.fieldCount(); ++field) {
            BirthPart part;
            const QString name = m_query.field(field).fieldName();
            if (birthPartOf(name, &part) && m_columns->columnOf(name) == 0)
                m_birthPartsBesideSheet.emplace_back(field, part);
        }
    }
    m_studentColumn = m_columns->columnOf(QStringLiteral("StudID"));
    m_cardColumn = m_columns->columnOf(QStringLiteral("CardID"));
    // Runs after m_cardColumn is set, which it depends on; with no CardID column it returns an
    // empty list.
    m_identityProblems = findIdentityProblems();
    // Without either number column no row can match a stored graduate, so the duplicate count
    // stays zero and the stored keys are never read.
    if (m_studentColumn == 0 && m_cardColumn == 0)
        return;

    m_storedKeys = GraduateKeys::read(m_query.connection(), m_table);
    // Counting goes through a copy, so m_storedKeys holds only what the table had. A row that
    // matches an earlier sheet row also counts: two rows with the same StudID in an empty table
    // give one duplicate.
    GraduateKeys seen = m_storedKeys;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        if (seen.find(studentNumber(row), cardNumber(row)))
            ++m_duplicateRows;
        else
            seen.add(0, studentNumber(row), cardNumber(row));
    }
}

QString SpreadsheetImport::duplicateQuestion() const
{
    // The count was made in the constructor against the table as it stood then; run() reads the
    // keys again before writing.
    return QStringLiteral("%1 中有 %2 行的学生学号或身份证与已有的记录相同。\n\n"
                          "跳过: 不导入这些行\n"
                          "更新: 用这些行中不为空的单元格更新已有的记录\n"
                          "增加: 仍把它们作为新记录增加")
        .arg(m_fileName)
        .arg(m_duplicateRows);
}

QString SpreadsheetImport::identityQuestion() const
{
    return QStringLiteral("%1 中有 %2 行的身份证号不对, 或出生日期与身份证号不符:")
        .arg(m_fileName)
        .arg(m_identityProblems.size());
}

// Checks each data row's card number against whichever of the Birth, BirthYear, BirthMonth and
// BirthDay columns the sheet has; a field without a column is passed as an empty string.
QStringList SpreadsheetImport::findIdentityProblems() const
{
    if (m_cardColumn == 0)
        return {};
    const auto cell = [this](int row, const char *field) {
        const int column = m_columns->columnOf(QString::fromLatin1(field));
        return column > 0 ? m_sheet.cellText(row, column) : QString();
    };
    QStringList problems;
    for (int row = 2; row <= m_sheet.rowCount(); ++row) {
        const IdentityFields fields{cardNumber(row), cell(row, "Birth"), cell(row, "BirthYear"),
                                    cell(row, "BirthMonth"), cell(row, "BirthDay")};
        const QString problem = identityProblem(fields);
        if (problem.isEmpty())
            continue;
        const QString name = cell(row, "Name").trimmed();
        // The line gives the spreadsheet row number, the trimmed name followed by a space when
        // there is one, the trimmed card number, and the text identityProblem returned.
        problems << QStringLiteral("第 %1 行 %2%3: %4")
                        .arg(QString::number(row), name.isEmpty() ? QString() : name + u' ',
                             fields.cardId.trimmed(), problem);
    }
    return problems;
}

QString SpreadsheetImport::studentNumber(int row) const
{
    // An empty string when there is no StudID column; the cell text is not trimmed here.
    return m_studentColumn > 0 ? m_sheet.cellText(row, m_studentColumn) : QString();
}

QString SpreadsheetImport::cardNumber(int row) const
{
    // Untrimmed cell text, unlike the value rowValues writes for the same cell, which is trimmed
    // and upper-cased.
    return m_cardColumn > 0 ? m_sheet.cellText(row, m_cardColumn) : QString();
}

QString SpreadsheetImport::place(int row, int column) const
{
    // Column 0 means a field filled beside the sheet, or the post after all fields were set, so
    // only the row is named.
    return column > 0 ? QStringLiteral("第 %1 行第 %2 列").arg(row).arg(column)
                      : QStringLiteral("第 %1 行").arg(row);
}

std::vector<SpreadsheetImport::CellValue> SpreadsheetImport::rowValues(int row) const
{
    std::vector<CellValue> values;
    QString birth; // the row's Birth as far as the row has been read, left to right
    for (const ImportColumns::Mapped &entry : m_columns->mapped()) {
        QString text = m_sheet.cellText(row, entry.column);
        // An identity number is kept as the check reads it: no blanks around, a capital X.
        if (entry.column == m_cardColumn)
            text = text.trimmed().toUpper();
        BirthPart part;
        // An empty year, month or day cell is derived only from a Birth already read in this row,
        // so a Birth column further right leaves it empty. A Birth that textToDate cannot read
        // drops the cell from the list, and nothing is assigned to that field.
        if (text.isEmpty() && !birth.isEmpty() &&
            birthPartOf(m_query.field(entry.field).fieldName(), &part)) {
            const std::optional<QDate> date = textToDate(birth);
            if (!date)
                continue;
            // Month and day come padded to two digits, so a Birth of 1998-3-7 gives 03 for the
            // month and 07 for the day.
            text = birthPartText(*date, part, true);
        }
        // Taken after any derivation; a later column feeding Birth replaces it.
        if (entry.field == m_birthField)
            birth = text;
        values.push_back({entry.column, entry.field, std::move(text)});
    }
    // Parts with no column are added with column 0 after every mapped cell, and only when the
    // row's Birth reads as a date; an empty or unreadable Birth leaves those fields unset.
    if (const std::optional<QDate> date = birth.isEmpty() ? std::nullopt : textToDate(birth)) {
        for (const auto &[field, part] : m_birthPartsBesideSheet)
            values.push_back({0, field, birthPartText(*date, part, true)});
    }
    return values;
}

qlonglong SpreadsheetImport::appendRecord(int row, const std::vector<CellValue> &values)
{
    // Appends through the browse query so the grid shows the record. column follows the cell being
    // set, so an error names that cell; it returns to 0 before the post, so a refusal at post
    // names only the row.
    m_query.append();
    int column = 0;
    try {
        for (const CellValue &value : values) {
            column = value.column;
            m_query.field(value.field).setAsString(value.text);
        }
        column = 0;
        m_query.post();
    } catch (const db::EDatabaseError &error) {
        // The open append is cancelled before rethrowing; the transaction in run() undoes the rows
        // written earlier.
        m_query.cancel();
        throw db::EDatabaseError(QStringLiteral("导入 %1 时%2出错: %3\n没有导入任何数据")
                                     .arg(m_fileName, place(row, column), error.message()));
    }
    // Returns the key the post gave the record, or -1 when the query has no key field; importRows
    // adds it so later rows can match this record.
    const db::TDbField *key = m_query.findField(QString::fromLatin1(db::InfoTable::kKeyColumn));
    return key ? key->value().toLongLong() : -1;
}

void SpreadsheetImport::updateRecord(qlonglong key, int row, const std::vector<CellValue> &values)
{
    db::TDbConnection &connection = m_query.connection();
    const QString keyColumn = QString::fromLatin1(db::InfoTable::kKeyColumn);
    QStringList assignments;
    QVariantList bound;
    std::vector<int> fields;
    for (const CellValue &value : values) {
        const db::TDbField &field = m_query.field(value.field);
        // Blank cells keep what is stored, and the key is never rewritten.
        if (value.text.isEmpty() || field.fieldName().compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        QVariant converted;
        try {
            // Each text is converted for its field's type here, so a bad cell is reported with its
            // column before any SQL runs.
            converted = db::TDbField::convertText(value.text, field.dataType(), field.fieldName());
        } catch (const db::EDatabaseError &error) {
            throw db::EDatabaseError(
                QStringLiteral("导入 %1 时%2出错: %3\n没有导入任何数据")
                    .arg(m_fileName, place(row, value.column), error.message()));
        }
        // A later column feeding the same field wins, as it does in an append.
        const auto earlier = std::find(fields.begin(), fields.end(), value.field);
        if (earlier != fields.end()) {
            // fields and bound grow together, so an index into one is the same in the other. With
            // columns feeding fields 4, 7, 4, the third value replaces bound[0] and two
            // assignments remain.
            bound[earlier - fields.begin()] = converted;
            continue;
        }
        fields.push_back(value.field);
        assignments << connection.quoteIdentifier(field.fieldName()) + QStringLiteral(" = ?");
        bound << converted;
    }
    // A row with only blank cells issues no statement, though importRows still counts it as
    // updated.
    if (assignments.isEmpty())
        return;

    // Runs on the connection's database directly, past the query's snapshot, which is why run()
    // refreshes the query afterwards.
    QSqlQuery update(connection.database());
    update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(connection.quoteIdentifier(m_table),
                            assignments.join(QStringLiteral(", ")),
                            connection.quoteIdentifier(keyColumn)));
    for (const QVariant &value : std::as_const(bound))
        update.addBindValue(value);
    // The key is bound last, for the WHERE placeholder that follows every SET placeholder.
    update.addBindValue(key);
    if (!update.exec())
        throw db::EDatabaseError(
            QStringLiteral("导入 %1 时%2出错: %3\n没有导入任何数据")
                .arg(m_fileName, place(row, 0), db::sqlErrorText(update.lastError())));
}

void SpreadsheetImport::importRows(DuplicateRows duplicates, ImportSummary &summary)
{
    // Starts from the keys run() re-read. Each written row adds its key, so a later row with the
    // same number finds it: under Update, two rows for one graduate both update the same record;
    // under Add, each row is appended.
    GraduateKeys keys = m_storedKeys;
    for (int row = 2; row <= m_sheet.rowCount(); ++row) {
        const std::vector<CellValue> values = rowValues(row);
        const QString student = studentNumber(row);
        const QString card = cardNumber(row);
        const std::optional<qlonglong> stored = keys.find(student, card);
        if (stored && duplicates == DuplicateRows::Skip) {
            ++summary.skipped;
        } else if (stored && duplicates == DuplicateRows::Update) {
            updateRecord(*stored, row, values);
            ++summary.updated;
            keys.add(*stored, student, card);
        } else {
            keys.add(appendRecord(row, values), student, card);
            ++summary.added;
        }
        // Called after each row, whichever branch it took.
        if (m_yield)
            m_yield();
    }
}

void SpreadsheetImport::refuseTakenKeys(DuplicateRows duplicates) const
{
    // Only an ID column that is actually mapped can collide; otherwise the database numbers every
    // record.
    const int keyColumn = m_columns->columnOf(QString::fromLatin1(db::InfoTable::kKeyColumn));
    if (keyColumn == 0)
        return;
    // Read straight from the table, since GraduateKeys holds numbers per graduate rather than
    // every key.
    const QSet<qlonglong> stored = storedKeys();
    QSet<qlonglong> inSheet;
    QList<int> taken;
    for (int row = 2; row <= m_sheet.rowCount(); ++row) {
        // A row that only updates or skips its stored graduate adds no record.
        if (duplicates != DuplicateRows::Add &&
            m_storedKeys.find(studentNumber(row), cardNumber(row)))
            continue;
        bool isNumber = false;
        const qlonglong key = m_sheet.cellText(row, keyColumn).trimmed().toLongLong(&isNumber);
        if (!isNumber)
            continue; // an empty cell takes the next number; text fails as the row is written
        // A number repeated in the sheet names only the second and later rows: IDs 5, 5, 5 in an
        // empty table name the second and third rows.
        if (stored.contains(key) || inSheet.contains(key))
            taken << row;
        inSheet.insert(key);
    }
    if (!taken.isEmpty())
        throw db::EDatabaseError(
            QStringLiteral("%1 第 %2 行的编号 (ID) 已被数据库中的记录或前面的行占用, "
                           "没有导入任何数据。\n请删去工作簿中的编号列, 让数据库自动编号")
                .arg(m_fileName, rowList(taken)));
}

QSet<qlonglong> SpreadsheetImport::storedKeys() const
{
    // Reads every key of the table with a forward-only query, each converted to a number; a
    // failing SELECT throws with the driver's error text.
    db::TDbConnection &connection = m_query.connection();
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(connection.quoteIdentifier(QString::fromLatin1(db::InfoTable::kKeyColumn)),
                     connection.quoteIdentifier(m_table))))
        throw db::EDatabaseError(db::sqlErrorText(query.lastError()));
    QSet<qlonglong> keys;
    while (query.next())
        keys.insert(query.value(0).toLongLong());
    return keys;
}

ImportSummary SpreadsheetImport::run(DuplicateRows duplicates)
{
    ImportSummary summary;
    // m_columns is empty when the constructor met an inactive query; the query may also have
    // closed since then.
    if (!m_columns || !m_query.isActive())
        return summary;
    summary.ignoredColumns = m_columns->ignored();
    try {
        const db::ControlsSuspension detached(m_query);
        // All rows or none: a row the table refuses leaves the store as it was.
        db::WriteTransaction transaction(m_query.connection());
        // Other desks may have saved graduates since the question about duplicates.
        if (m_studentColumn > 0 || m_cardColumn > 0)
            m_storedKeys = GraduateKeys::read(m_query.connection(), m_table);
        // Checked inside the transaction and before any row is written, so a collision fails with
        // no record touched.
        refuseTakenKeys(duplicates);
        importRows(duplicates, summary);
        transaction.commit();
    } catch (...) {
        // The snapshot holds the rows appended before the failure, which the store has not.
        if (summary.added > 0 || summary.updated > 0) {
            try {
                m_query.refresh();
            } catch (const db::EDatabaseError &) {
                // The failure being reported matters more than a stale grid.
            }
        }
        // The original exception goes out unchanged, whatever the refresh did.
        throw;
    }
    // Updated rows were written past the snapshot, which reads them back here.
    if (summary.updated > 0)
        m_query.refresh();
    return summary;
}

} // namespace tovren::import
