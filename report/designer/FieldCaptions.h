#pragma once

#include <QHash>
#include <QString>

namespace tovren::engine {
class TqxReport;
}

namespace tovren::designer {

/// The titles the report's fields are known by, for showing a text that prints one field as
/// "[姓名]" on the canvas instead of its expression [Aqy."Name"], whose tail is all that fits.
///
/// It reads the record sets of the report's owner when made and keeps only the titles.
class FieldCaptions
{
public:
    FieldCaptions() = default;
    explicit FieldCaptions(const engine::TqxReport &report);

    /// The line with every reference to a field that has a title shown as the title
    /// ("毕业证书 [姓名]"); an empty text when it refers to no such field.
    QString captionOf(const QString &line) const;
    bool isEmpty() const { return m_byQualifiedField.isEmpty(); }

private:
    /// Lower-case "data set.field" and "field" to the field's title.
    QHash<QString, QString> m_byQualifiedField;
    QHash<QString, QString> m_byField;
};

} // namespace tovren::designer
