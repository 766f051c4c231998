/*
 * Builds a lookup from field references to their titles, using the record sets that are direct
 * children of the report's owner. captionOf rewrites a line of text, replacing each bracketed
 * reference that has a title with that title in brackets. Keys are lowercased, so matching ignores
 * case. A line with no titled reference gives an empty string.
 */
#include "report/designer/FieldCaptions.h"

#include "report/engine/TqxRecordSet.h"
#include "report/engine/TqxReport.h"

#include <QRegularExpression>

namespace tovren::designer {

FieldCaptions::FieldCaptions(const engine::TqxReport &report)
{
    const engine::TqxComponent *owner = report.owner();
    // A report without an owner has no record sets, so every lookup finds nothing.
    if (!owner)
        return;
    for (const engine::TqxRecordSet *set :
         owner->findChildren<engine::TqxRecordSet *>(Qt::FindDirectChildrenOnly)) {
        const QStringList fields = set->fieldNames();
        for (int i = 0; i < fields.size(); ++i) {
            const QString title = set->fieldTitle(i);
            // Fields without a title are left out, so their references stay as written.
            if (title.isEmpty())
                continue;
            const QString field = fields.at(i).toLower();
            m_byQualifiedField.insert(set->name().toLower() + u'.' + field, title);
            // For an unqualified name, the first record set in child order that titles the field
            // wins.
            if (!m_byField.contains(field))
                m_byField.insert(field, title);
        }
    }
}

QString FieldCaptions::captionOf(const QString &line) const
{
    // Both maps are filled together, so an empty qualified map means there is nothing to look up.
    if (m_byQualifiedField.isEmpty() || !line.contains(u'['))
        return {};
    // [Set."Field"], [Set.Field] or [Field], with blanks allowed around the parts, wherever
    // they stand in the line.
    static const QRegularExpression reference(
        QStringLiteral(R"(\[\s*(?:([A-Za-z_]\w*)\s*\.\s*)?("?)([^"\[\]]+)\2\s*\])"));
    QString shown;
    qsizetype copied = 0;
    bool titled = false;
    for (const QRegularExpressionMatch &match : reference.globalMatch(line)) {
        const QString field = match.captured(3).trimmed().toLower();
        const QString set = match.captured(1).toLower();
        const QString title =
            set.isEmpty() ? m_byField.value(field) : m_byQualifiedField.value(set + u'.' + field);
        if (title.isEmpty())
            continue;
        // Text between references is copied as is. For example, "Sum: [Orders.Amount]" with the
        // title "Total" becomes "Sum: [Total]"; references without a title are carried along by
        // this copy.
        shown += QStringView(line).mid(copied, match.capturedStart() - copied);
        shown += u'[' + title + u']';
        copied = match.capturedEnd();
        titled = true;
    }
    if (!titled)
        return {};
    shown += QStringView(line).mid(copied);
    return shown;
}

} // namespace tovren::designer
