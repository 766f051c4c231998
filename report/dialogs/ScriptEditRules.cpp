/*
 * Text rules for the script editor: reading the position out of a compiler error, recognising the
 * empty script skeleton, and working out indentation for Enter, Tab, Backspace and block indent.
 * None of them keeps state; columns are 1-based and only space characters count as indentation.
 */
#include "report/dialogs/ScriptEditRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace tovren::dialogs {

ScriptErrorPosition ScriptErrorPosition::parse(const QString &errorText)
{
    static const QRegularExpression where(QStringLiteral("^第 (\\d+) 行(?:第 (\\d+) 列)?: ?"));
    ScriptErrorPosition position;
    const QRegularExpressionMatch match = where.match(errorText);
    if (!match.hasMatch()) {
        position.message = errorText;
        return position;
    }
    position.line = match.captured(1).toInt();
    // A missing column capture converts to 0 and is then shown as column 1.
    const int column = match.captured(2).toInt();
    position.column = column > 0 ? column : 1;
    position.message = errorText.mid(match.capturedEnd());
    return position;
}

namespace ScriptSkeleton {

QStringList lines()
{
    return {QStringLiteral("begin"), QStringLiteral("  "), QStringLiteral("end")};
}

bool isTrivialHighlighted(const QString &text)
{
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : text) {
        // Code points up to 32 (spaces, tabs, line breaks and other controls) are dropped, so
        // "begin\n  \nend" becomes "beginend".
        if (c.unicode() > 32)
            visible.append(c);
    }
    return visible.isEmpty() || visible.compare(u"beginend", Qt::CaseInsensitive) == 0;
}

bool isTrivialPlain(const QStringList &lines)
{
    // The trimmed lines are compared case-sensitively, unlike in the highlighting rule.
    return lines.size() == 3 && lines.at(0).trimmed() == u"begin" &&
           lines.at(1).trimmed().isEmpty() && lines.at(2).trimmed() == u"end";
}

} // namespace ScriptSkeleton

namespace SmartIndent {

int indentationOf(const QString &line)
{
    int blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
        ++blanks;
    return blanks;
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

int enterIndent(const QString &rowBefore, int caretColumn)
{
    // Example: after a blank row, with the caret at column 5, the new row starts with 4 blanks.
    return isBlank(rowBefore) ? std::max(0, caretColumn - 1) : indentationOf(rowBefore);
}

int tabWidth(const QStringList &rowsAbove, int caretColumn)
{
    for (auto row = rowsAbove.crbegin(); row != rowsAbove.crend(); ++row) {
        // A row shorter than caretColumn has no character under the caret and is skipped.
        if (row->size() < caretColumn)
            continue;
        int at = caretColumn - 1;
        // From inside a word, the rest of the word is passed first, then the blanks after it.
        // Example: row above "  if x then" and caret column 3 give 3, landing on "x".
        if (row->at(at) != u' ') {
            while (at < row->size() && row->at(at) != u' ')
                ++at;
        }
        while (at < row->size() && row->at(at) == u' ')
            ++at;
        return at - (caretColumn - 1);
    }
    return 0;
}

int backspaceColumn(const QStringList &rowsAbove, int caretColumn)
{
    for (auto row = rowsAbove.crbegin(); row != rowsAbove.crend(); ++row) {
        if (isBlank(*row))
            continue;
        const int indent = indentationOf(*row);
        // Example: rows "begin" and "  if x then" with the caret at column 3: for the nearer row 2
        // + 1 is not below 3, so "begin" gives column 1.
        if (indent + 1 < caretColumn)
            return indent + 1;
    }
    return std::max(1, caretColumn - 1);
}

QStringList indented(const QStringList &rows)
{
    QStringList result;
    result.reserve(rows.size());
    for (const QString &row : rows)
        result.append(QStringLiteral("  ") + row);
    return result;
}

QStringList unindented(const QStringList &rows)
{
    // Starting at 2 caps the removal at two blanks; if one row is indented by 1, every row loses
    // just 1.
    int smallest = 2;
    for (const QString &row : rows) {
        if (!isBlank(row))
            smallest = std::min(smallest, indentationOf(row));
    }
    QStringList result;
    result.reserve(rows.size());
    for (const QString &row : rows)
        result.append(isBlank(row) ? row : row.mid(smallest));
    return result;
}

} // namespace SmartIndent

} // namespace tovren::dialogs
