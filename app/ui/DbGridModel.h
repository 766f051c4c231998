#pragma once

#include <QAbstractTableModel>
#include <functional>

namespace tovren::db {
class TDbQuery;
}

namespace tovren::app {

/// Presents the browse query to a table view: one row per snapshot row, column titles from the
/// fields' display labels. Edits made in the view go into the query's edit buffer of that row;
/// the query writes them to the table when the record is posted.
class DbGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DbGridModel(db::TDbQuery &query, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    /// Decides whether the clerk's @p text may go into the cell at @p index now; an edit it
    /// refuses leaves the record as it was.
    using EditCheck = std::function<bool(const QModelIndex &index, const QString &text)>;
    void setEditCheck(EditCheck check) { m_editCheck = std::move(check); }
    /// Puts @p text into the cell without the check, for an edit the clerk has confirmed.
    bool setConfirmedData(const QModelIndex &index, const QString &text);

    /// Why @p text in the cell at @p index would give the record an identity number that cannot
    /// be right, or a birth date the number contradicts; empty when it would not. A birth date
    /// edit that leaves the record with the problem it had already, or that stands beside a
    /// number wrong in itself, is not one.
    QString identityProblem(const QModelIndex &index, const QString &text) const;

Q_SIGNALS:
    /// An edit could not be stored; the text is the database's message.
    void editFailed(const QString &message);
    /// The clerk typed a new value into @p column of the current record's edit buffer.
    void cellEdited(int column);

private:
    bool store(const QModelIndex &index, const QString &text);

    db::TDbQuery &m_query;
    EditCheck m_editCheck;
};

} // namespace tovren::app
