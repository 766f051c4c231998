#pragma once

#include <QHash>
#include <QString>

namespace tovren::dialogs {

/// The clerk's words for what the object inspector knows by programming names: property
/// names, the values of booleans, enumerations and colours, and object kinds.
///
/// The words are "name=word" pairs of the string table. Only the display uses them; templates
/// and scripts keep the names, so a word is always read back to its name, and a name without
/// a word shows as it is.
class InspectorWords
{
public:
    static const InspectorWords &instance();

    /// The property's localized name, or the name itself when it has none.
    QString propertyName(const QString &name) const;
    /// The word for a value name ("True", "baNone", "clRed"), or the name itself.
    QString valueWord(const QString &name) const;
    /// The value name @p text stands for when it is a word (in any case); @p text otherwise.
    QString valueName(const QString &text) const;
    /// What kind of object @p className is, in words, or the class name itself.
    QString objectKind(const QString &className) const;

private:
    InspectorWords();

    QHash<QString, QString> m_properties;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_valueNames;
    QHash<QString, QString> m_kinds;
};

} // namespace tovren::dialogs
