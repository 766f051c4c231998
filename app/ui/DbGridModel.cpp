/*
 * Exposes the browse query as a flat Qt table model. Rows and columns come from the query's record
 * and field counts, and cells come from its cell accessors. Query signals are mapped to model
 * notifications: resets, row changes, single-row inserts and removals. Current-record and state
 * changes refresh the vertical header marks. An edit passes an optional check, then store moves
 * the query to the row, enters edit state and sets the field. identityProblem previews whether an
 * edit to the card number or the birth fields would leave the record inconsistent.
 */
#include "app/ui/DbGridModel.h"

#include "app/db/DatabaseError.h"
#include "app/db/DbQuery.h"
#include "app/import/IdentityNumber.h"

#include <algorithm>
#include <array>

namespace tovren::app {

DbGridModel::DbGridModel(db::TDbQuery &query, QObject *parent)
    : QAbstractTableModel(parent)
    , m_query(query)
{
    connect(&m_query, &db::TDbQuery::resultReset, this, [this] {
        beginResetModel();
        // An empty begin/end pair makes views discard everything and re-read the counts and cells.
        endResetModel();
    });
    connect(&m_query, &db::TDbQuery::rowChanged, this, [this](qsizetype row) {
        // A negative row means no record, so nothing is announced.
        if (row >= 0)
            Q_EMIT dataChanged(index(int(row), 0), index(int(row), columnCount() - 1));
    });
    connect(&m_query, &db::TDbQuery::rowInserted, this, [this](qsizetype row) {
        beginInsertRows({}, int(row), int(row));
        endInsertRows();
    });
    connect(&m_query, &db::TDbQuery::rowRemoved, this, [this](qsizetype row) {
        beginRemoveRows({}, int(row), int(row));
        endRemoveRows();
    });
    // The row header marks the current record and its editing state.
    const auto refreshMarks = [this] {
        // The whole header is announced, since the marked row can move to any row.
        if (rowCount() > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    };
    connect(&m_query, &db::TDbQuery::currentChanged, this, refreshMarks);
    connect(&m_query, &db::TDbQuery::stateChanged, this, refreshMarks);
}

int DbGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_query.recordCount());
}

int DbGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_query.fieldCount();
}

QVariant DbGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Blob cells show a placeholder, empty when null, and never their bytes.
    if (m_query.field(index.column()).isBlob())
        return m_query.cellValue(index.row(), index.column()).isNull() ? QString()
                                                                       : QStringLiteral("(BLOB)");
    return m_query.cellText(index.row(), index.column());
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_query.fieldCount() ? m_query.field(section).displayLabel() : QVariant();
    // Only the current row gets a mark: ✎ in edit, * in insert and ▶ in any other state.
    if (section == m_query.recNo()) {
        switch (m_query.state()) {
        case db::DataSetState::Edit:
            return QStringLiteral("✎");
        case db::DataSetState::Insert:
            return QStringLiteral("*");
        default:
            return QStringLiteral("▶");
        }
    }
    return QString();
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Cells are editable only while the query allows changes, and blob columns never are.
    if (index.isValid() && m_query.canModify() && !m_query.field(index.column()).isBlob())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DbGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Unchanged text on the current row is accepted without the check or an edit, so just leaving
    // a cell does not put the record into edit state.
    if (m_query.cellText(index.row(), index.column()) == text && m_query.recNo() == index.row())
        return true;
    // When the check refuses, false is returned and the query is left untouched.
    if (m_editCheck && !m_editCheck(index, text))
        return false;
    return store(index, text);
}

bool DbGridModel::setConfirmedData(const QModelIndex &index, const QString &text)
{
    // The check is skipped, but invalid indices and rows past the end are still rejected.
    return index.isValid() && index.row() < rowCount() && store(index, text);
}

bool DbGridModel::store(const QModelIndex &index, const QString &text)
{
    try {
        // The move comes first because edit and field() act on the current record.
        if (m_query.recNo() != index.row())
            m_query.moveTo(index.row());
        m_query.edit();
        m_query.field(index.column()).setAsString(text);
        Q_EMIT cellEdited(index.column());
        return true;
    } catch (const db::EDatabaseError &error) {
        Q_EMIT editFailed(error.message());
        return false;
    }
}

QString DbGridModel::identityProblem(const QModelIndex &index, const QString &text) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The order matters: position 0 is the card number, and the lambda below fills IdentityFields
    // in this order.
    static constexpr std::array kFields{"CardID", "Birth", "BirthYear", "BirthMonth", "BirthDay"};
    const QString edited = m_query.field(index.column()).fieldName();
    const auto editedField = std::find_if(kFields.cbegin(), kFields.cend(), [&](const char *name) {
        return edited.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    });
    // Edits to other columns never raise a problem.
    if (editedField == kFields.cend())
        return {};
    const auto fields = [&](bool withEdit) {
        std::array<QString, kFields.size()> values;
        for (size_t i = 0; i < kFields.size(); ++i) {
            // Fields absent from the query stay empty.
            const db::TDbField *field = m_query.findField(QString::fromLatin1(kFields[i]));
            if (field)
                values[i] = m_query.cellText(index.row(), field->index());
        }
        if (withEdit)
            values[size_t(editedField - kFields.cbegin())] = text;
        return import::IdentityFields{values[0], values[1], values[2], values[3], values[4]};
    };
    // The problem is judged with the typed text in place of the edited field.
    const QString after = import::identityProblem(fields(true));
    if (after.isEmpty())
        return {};
    // A date typed beside a number that is wrong anyway is not what the number is checked for.
    const bool editsNumber = editedField == kFields.cbegin();
    // For a date edit, the number itself must be valid; otherwise the problem is not the date's.
    if (!editsNumber && !import::checkIdentityNumber(fields(true).cardId).valid())
        return {};
    // A date edit is blamed only if it changes the problem. For example, if the card number
    // already disagreed with the old birth date and still disagrees in the same way, both texts
    // are equal and the result is empty.
    return editsNumber || after != import::identityProblem(fields(false)) ? after : QString();
}

} // namespace tovren::app
