#pragma once

#include <QFileInfo>
#include <QIdentityProxyModel>

class QDateTime;
class QFileDialog;

namespace tovren::app {

/// Shows the size, type and date columns of the toolkit's file dialog as a Chinese desktop does
/// ("12 KB", "DB 文件", "2026-12-09 18:46"), where the toolkit's own columns say "MiB", the
/// English type name and the English month whatever the program's language.
class FileDialogColumns : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override;

    static QString sizeText(qint64 bytes);
    static QString typeText(const QFileInfo &file);
    static QString dateText(const QDateTime &time);

    /// Widens the detail columns of @p dialog, which already shows these columns, so a whole
    /// date, type and size fit, and the dialog so the names keep their room beside them.
    static void fitColumns(QFileDialog &dialog);
};

} // namespace tovren::app
