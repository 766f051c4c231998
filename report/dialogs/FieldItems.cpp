/*
 * Fills a list with a source's fields, showing each by its title and name. The raw field name is
 * stored in each item's UserRole, so fieldNameOf can recover it whatever the displayed text.
 */
#include "report/dialogs/FieldItems.h"

#include "report/engine/DataSourceListing.h"

#include <QIcon>
#include <QListWidget>

namespace tovren::dialogs {

void addFieldItems(QListWidget &list, const engine::TqxReport &report, const QString &source,
                   const QStringList &fields, const QIcon &icon)
{
    const engine::DataSourceListing listing(report);
    for (const QString &field : fields) {
        const QString title = listing.FieldTitle(source, field);
        auto *item = new QListWidgetItem(
            icon, title.isEmpty() ? field : QStringLiteral("%1  %2").arg(title, field), &list);
        item->setData(Qt::UserRole, field);
    }
}

QString fieldNameOf(const QListWidgetItem &item)
{
    const QVariant name = item.data(Qt::UserRole);
    // Items that carry no stored name fall back to their displayed text.
    return name.isValid() ? name.toString() : item.text();
}

} // namespace tovren::dialogs
