/*
 * Reads and writes the data dictionary's three lists: variables, field aliases and report-source
 * aliases. The current block is a marker word of -2 followed by each list as a count and
 * name/value string pairs. A marker of -1 reads the same way but also prunes empty aliases. Any
 * other word means the older typed form, which is read after rewinding. Variable names are then
 * switched to the current leading-space marking when needed, and files put a version byte in front
 * and save through QSaveFile.
 */
#include "report/engine/EngineErrors.h"
#include "report/engine/TqxDataDictionary.h"
#include "report/model/RecordStream.h"
#include "report/platform/StoreFiles.h"
#include "report/platform/TextCodec.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace tovren::engine {

using script::Variant;

namespace {

// Markers are stored as a 16-bit word and compared as signed values after reading.
constexpr qint16 markerWithPruning = -1;
constexpr qint16 currentMarker = -2;

enum OldDefinitionKind : quint8 { OldDataField = 1, OldSystemOrExpression = 2 };

void writeList(model::RecordWriter &writer, const script::TqxVariables &list)
{
    // Values are always written as strings, whatever their type.
    writer.writeInt(static_cast<qint32>(list.count()));
    for (qsizetype i = 0; i < list.count(); ++i) {
        writer.writeStr(list.nameAt(i));
        writer.writeStr(list.valueAt(i).toString());
    }
}

void readList(model::RecordReader &reader, script::TqxVariables &list)
{
    const qint32 count = reader.readInt();
    // A negative count is treated as a damaged block, which LoadFile reports as a corrupt file.
    if (count < 0)
        throw model::ERecordFormat("数据字典中的条目数为负数");
    for (qint32 i = 0; i < count; ++i) {
        const QString name = reader.readStr();
        list.setValue(name, Variant(reader.readStr()));
    }
}

QString readShortString(model::RecordReader &reader)
{
    // One length byte, so at most 255 bytes, decoded as 8-bit text.
    const quint8 length = reader.readByte();
    return platform::decode8Bit(reader.readBytes(length));
}

QString oldSystemVariable(qint32 number)
{
    static const QStringList names{
        QStringLiteral("PAGE#"),      QString(),
        QStringLiteral("DATE"),       QStringLiteral("TIME"),
        QStringLiteral("LINE#"),      QStringLiteral("LINETHROUGH#"),
        QStringLiteral("COLUMN#"),    QStringLiteral("CURRENT#"),
        QStringLiteral("TOTALPAGES"), QStringLiteral("REPORTCOMMENT"),
        QStringLiteral("REPORTNAME"), QStringLiteral("REPORTAUTOR"),
        QStringLiteral("VMAJOR"),     QStringLiteral("VMINOR"),
        QStringLiteral("VRELEASE"),   QStringLiteral("VBUILD"),
        QStringLiteral("REPORTDATE"), QStringLiteral("REPORTLASTCHANGE"),
    };
    // Numbers outside 0 to 17, and number 1 itself, give an empty name, since QStringList::value
    // returns an empty string out of range.
    return names.value(number);
}

/// The form written before the lists were stored as named values: typed definitions, then the
/// display order as a list of lines.
void readOldForm(model::RecordReader &reader, script::TqxVariables &variables)
{
    const qint32 count = reader.readInt();
    if (count < 0)
        throw model::ERecordFormat("数据字典中的定义数为负数");
    QHash<QString, QString> definitions;
    for (qint32 i = 0; i < count; ++i) {
        const quint8 kind = reader.readByte();
        const qint32 number = reader.readInt();
        const QString source = readShortString(reader);
        const QString field = readShortString(reader);
        const QString name = readShortString(reader);
        QString value;
        // A data field becomes Source."Field". Kind 2 with number 1 keeps the field text as an
        // expression, and other numbers give the system variable. Any other kind gets an empty
        // value.
        if (kind == OldDataField)
            value = source + QStringLiteral(".\"") + field + u'"';
        else if (kind == OldSystemOrExpression)
            value = number == 1 ? field : oldSystemVariable(number);
        // Keyed with a leading space to match the variable lines of the order list read next.
        definitions.insert(QStringLiteral(" ") + name, value);
    }
    for (const QString &line : reader.readStrList()) {
        // Bare non-empty lines are categories and get an empty value; the rest take their
        // definition, which is empty when none was read.
        if (!line.isEmpty() && !line.startsWith(u' '))
            variables.setValue(line, Variant(QString()));
        else
            variables.setValue(line, Variant(definitions.value(line)));
    }
}

/// Older lists marked variables with the leading space and left categories bare.
void toggleOldMarking(script::TqxVariables &variables)
{
    if (variables.count() == 0)
        return;
    const QString first = variables.nameAt(0);
    // Only the first name decides. If it is empty or already starts with a space, the list is left
    // alone. Otherwise every name flips, so "Totals" becomes " Totals" and " Sum" becomes "Sum".
    if (first.isEmpty() || first.startsWith(u' '))
        return;
    script::TqxVariables toggled;
    for (qsizetype i = 0; i < variables.count(); ++i) {
        const QString name = variables.nameAt(i);
        toggled.setValue(name.startsWith(u' ') ? name.mid(1) : QStringLiteral(" ") + name,
                         variables.valueAt(i));
    }
    variables = toggled;
}

void removeEmptyAliases(script::TqxVariables &list, const DataFieldResolver *existingFields)
{
    // Walking backwards keeps removeAt from shifting entries not yet visited.
    for (qsizetype i = list.count() - 1; i >= 0; --i) {
        if (!list.valueAt(i).toString().isEmpty())
            continue;
        // An empty alias survives only when the resolver finds its field.
        if (existingFields && existingFields->resolveField(list.nameAt(i)))
            continue;
        list.removeAt(i);
    }
}

} // namespace

void TqxDataDictionary::WriteToStream(model::RecordWriter &writer) const
{
    // Always the current marker, so a block this writes never asks for pruning when read back.
    writer.writeWord(static_cast<quint16>(currentMarker));
    writeList(writer, VariableList);
    writeList(writer, AliasList);
    writeList(writer, SourceAliasList);
}

void TqxDataDictionary::ReadFromStream(model::RecordReader &reader,
                                       const DataFieldResolver *existingFields)
{
    // Read into fresh lists so that a damaged block leaves the dictionary untouched.
    script::TqxVariables variables;
    script::TqxVariables aliases;
    script::TqxVariables sourceAliases;
    const auto marker = static_cast<qint16>(reader.readWord());
    if (marker == markerWithPruning || marker == currentMarker) {
        readList(reader, variables);
        readList(reader, aliases);
        readList(reader, sourceAliases);
    } else {
        // The older form has no marker; stepping back two bytes lets its count be read from them.
        reader.seek(reader.pos() - 2);
        readOldForm(reader, variables);
    }
    toggleOldMarking(variables);
    if (marker == markerWithPruning) {
        // Without the fields at hand only the report-source aliases can be judged.
        if (existingFields)
            removeEmptyAliases(aliases, existingFields);
        removeEmptyAliases(sourceAliases, nullptr);
    }
    // Assigned only after every read has succeeded; HiddenSources and the cache are reset on each
    // load.
    VariableList = variables;
    AliasList = aliases;
    SourceAliasList = sourceAliases;
    HiddenSources.clear();
    ClearCache();
}

void TqxDataDictionary::LoadFile(const QString &fileName, const DataFieldResolver *existingFields)
{
    if (const QString refusal = platform::storeFileRefusal(fileName); !refusal.isEmpty())
        throw EReportError(QStringLiteral("无法打开数据字典文件 %1: %2").arg(fileName, refusal));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("无法打开数据字典文件 ") + fileName);
    try {
        model::RecordReader reader(file);
        reader.readByte(); // the version byte; the block carries its own marker
        ReadFromStream(reader, existingFields);
    } catch (const model::ERecordFormat &) {
        throw EReportError(QStringLiteral("数据字典文件已损坏: ") + fileName);
    }
}

void TqxDataDictionary::SaveFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(QStringLiteral("无法写入数据字典文件 ") + fileName);
    model::RecordWriter writer(file);
    // Version byte first, which LoadFile reads and skips.
    writer.writeByte(fileVersion);
    WriteToStream(writer);
    if (!file.commit())
        throw EReportError(QStringLiteral("无法写入数据字典文件 ") + fileName);
}

} // namespace tovren::engine
