#pragma once

#include <QString>
#include <QStringList>

class QIcon;
class QListWidget;
class QListWidgetItem;

namespace tovren::engine {
class TqxReport;
}

namespace tovren::dialogs {

/// Lists @p fields of @p source in @p list by the title the clerk knows each field by, with the
/// name expressions use beside it ("姓名  Name"); a field without a title by its name alone.
void addFieldItems(QListWidget &list, const engine::TqxReport &report, const QString &source,
                   const QStringList &fields, const QIcon &icon);

/// The field name an item of such a list stands for.
QString fieldNameOf(const QListWidgetItem &item);

} // namespace tovren::dialogs
