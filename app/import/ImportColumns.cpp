#include "app/import/ImportColumns.h"

#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"

#include <set>

namespace tovren::import {

namespace {

/// Headers offices write for a field instead of its grid title. Only wording that cannot mean
/// another column belongs here: a key column matched wrongly would merge different graduates.
struct HeaderAlias
{
    const char *field;
    const char *header;
};

constexpr HeaderAlias kHeaderAliases[]{
    {"StudID", "学号"},         {"CardID", "身份证号"},     {"CardID", "身份证号码"},
    {"CardID", "公民身份号码"}, {"CardID", "身份证件号码"}, {"CardID", "身份证件号"},
    {"Name", "学生姓名"},       {"Birth", "生日"},          {"Birth", "出生年月日"},
    {"HuJi", "户籍所在地"},     {"HuJi", "户口所在地"},     {"Province", "省"},
    {"City", "县市"},           {"City", "市/县"},          {"StartYear", "入学年份"},
    {"StartMonth", "入学月份"}, {"EndYear", "毕业年份"},    {"EndMonth", "毕业月份"},
    {"Other", "其他"},          {"SchoolName", "学校"},     {"SchoolName", "毕业学校"},
    {"SchoolAddress", "校址"},
};

/// Headers are often spaced out to line up under each other ("姓　名"); spaces of any width
/// inside a Chinese header carry no meaning.
QString withoutSpaces(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            compact.append(c);
    }
    return compact;
}

int fieldForHeader(const QString &header, const db::TDbQuery &query)
{
    const QString compact = withoutSpaces(header);
    int byName = -1;
    int byTitle = -1;
    int byAlias = -1;
    for (int field = 0; field < query.fieldCount(); ++field) {
        const QString &name = query.field(field).fieldName();
        if (header.compare(name, Qt::CaseInsensitive) == 0) {
            byName = field;
            continue;
        }
        const QString title = db::InfoTable::labelFor(name);
        if (!title.isEmpty() && compact == title) {
            byTitle = field;
            continue;
        }
        for (const HeaderAlias &alias : kHeaderAliases) {
            if (name == QLatin1String(alias.field) && compact == QString::fromUtf8(alias.header))
                byAlias = field;
        }
    }
    if (byName >= 0)
        return byName;
    return byTitle >= 0 ? byTitle : byAlias;
}

} // namespace

ImportColumns::ImportColumns(const SheetData &sheet, const db::TDbQuery &query)
    : m_query(query)
{
    // Columns with a blank header can still hold data further down; they are ignored too and
    // the person should hear of them.
    std::set<int> used;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        for (const int column : sheet.usedColumns(row))
            used.insert(column);
    }
    for (const int column : used) {
        const QString header = sheet.cellText(1, column).trimmed();
        const int field = header.isEmpty() ? -1 : fieldForHeader(header, query);
        if (field >= 0)
            m_mapped.push_back({column, field});
        else
            m_ignored << (header.isEmpty() ? QStringLiteral("第 %1 列").arg(column) : header);
    }
}

int ImportColumns::columnOf(const QString &fieldName) const
{
    int column = 0;
    for (const Mapped &entry : m_mapped) {
        if (m_query.field(entry.field).fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            column = entry.column;
    }
    return column;
}

} // namespace tovren::import
