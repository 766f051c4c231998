#include "report/dialogs/InspectorWords.h"

#include "report/platform/StringTable.h"

#include <QList>

namespace tovren::dialogs {

namespace {

constexpr int kFirstPropertyString = 58001;
constexpr int kFirstValueString = 58200;
constexpr int kFirstKindString = 58300;

struct Pair
{
    QString name;
    QString word;
};

/// The "name=word" pairs from @p firstId on, until the first missing number. An empty word or
/// a pair without "=" names nothing.
QList<Pair> loadPairs(int firstId)
{
    QList<Pair> pairs;
    for (int id = firstId;; ++id) {
        const QString pair = platform::LoadLibraryString(id);
        if (pair.isEmpty())
            break;
        const qsizetype equals = pair.indexOf(u'=');
        if (equals > 0 && equals < pair.size() - 1)
            pairs.append({pair.left(equals), pair.mid(equals + 1)});
    }
    return pairs;
}

/// Words by upper-case name.
QHash<QString, QString> wordsByName(const QList<Pair> &pairs)
{
    QHash<QString, QString> words;
    for (const Pair &pair : pairs)
        words.insert(pair.name.toUpper(), pair.word);
    return words;
}

QString lookUp(const QHash<QString, QString> &table, const QString &name)
{
    const auto found = table.constFind(name.toUpper());
    return found == table.constEnd() ? name : *found;
}

} // namespace

InspectorWords::InspectorWords()
    : m_properties(wordsByName(loadPairs(kFirstPropertyString)))
    , m_kinds(wordsByName(loadPairs(kFirstKindString)))
{
    const QList<Pair> values = loadPairs(kFirstValueString);
    m_values = wordsByName(values);
    // A word read back gives the name as the table spells it, which is what gets written.
    for (const Pair &value : values)
        m_valueNames.insert(value.word.toUpper(), value.name);
}

const InspectorWords &InspectorWords::instance()
{
    static const InspectorWords words;
    return words;
}

QString InspectorWords::propertyName(const QString &name) const
{
    return lookUp(m_properties, name);
}

QString InspectorWords::valueWord(const QString &name) const
{
    return lookUp(m_values, name);
}

QString InspectorWords::valueName(const QString &text) const
{
    const auto found = m_valueNames.constFind(text.trimmed().toUpper());
    return found == m_valueNames.constEnd() ? text : *found;
}

QString InspectorWords::objectKind(const QString &className) const
{
    return lookUp(m_kinds, className);
}

} // namespace tovren::dialogs
