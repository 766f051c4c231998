/*
 * Small text helpers for expression builders. They bracket names that are not plain, quote field
 * references, list the system variables beside their captions, count a signature's arguments,
 * assemble call text and split a stored function description into signature and text.
 */
#include "report/dialogs/ExpressionNames.h"

#include <algorithm>

namespace tovren::dialogs::ExpressionNames {

QString bracketIfNeeded(const QString &name)
{
    // A name is plain when every character is an ASCII letter, a digit, a dot or an underscore:
    // "Sum_1" stays as it is, "Net total" becomes "[Net total]", and an empty name stays empty.
    const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        const QChar upper = c.toUpper();
        return (upper >= u'A' && upper <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
               c == u'_';
    });
    return plain ? name : u'[' + name + u']';
}

QString fieldReference(const QString &source, const QString &field)
{
    // For example, source "Orders" and field "Total" give Orders."Total".
    return source + QStringLiteral(".\"") + field + u'"';
}

const QStringList &systemVariables()
{
    // Paired by index with systemVariableCaptions(): the variable picker shows the captions and
    // maps the chosen row back to the name at that row.
    static const QStringList names{QStringLiteral("PAGE#"),        QStringLiteral("DATE"),
                                   QStringLiteral("TIME"),         QStringLiteral("LINE#"),
                                   QStringLiteral("LINETHROUGH#"), QStringLiteral("COLUMN#"),
                                   QStringLiteral("CURRENT#"),     QStringLiteral("TOTALPAGES")};
    return names;
}

const QStringList &systemVariableCaptions()
{
    static const QStringList captions{QStringLiteral("页#"),     QStringLiteral("日期"),
                                      QStringLiteral("时间"),    QStringLiteral("行#"),
                                      QStringLiteral("累计行#"), QStringLiteral("列#"),
                                      QStringLiteral("当前行#"), QStringLiteral("总页数")};
    return captions;
}

QString systemCategory()
{
    return QStringLiteral("系统变量");
}

int argumentCount(const QString &signature)
{
    if (!signature.contains(u'('))
        return 0;
    // One more than the number of commas, capped at 3. "F()" gives 1, "F(a, b)" gives 2 and "F(a,
    // b, c, d)" gives 3; a signature with no parenthesis gives 0.
    return std::min(3, 1 + int(signature.count(u',')));
}

QString callText(const QString &name, const QStringList &arguments)
{
    // The first argument always goes in, even when empty. Later empty ones are dropped, so "MAX"
    // with "a", "" and "c" gives "MAX(a, c)".
    QString call = name + u'(' + arguments.value(0);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).isEmpty())
            call += QStringLiteral(", ") + arguments.at(i);
    }
    return call + u')';
}

FunctionDescription FunctionDescription::parse(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return {text, {}};
    // Text before the first slash is the signature and up to 1000 characters after it are the
    // description; with no slash the whole text is the signature.
    return {text.left(slash), text.mid(slash + 1, 1000)};
}

} // namespace tovren::dialogs::ExpressionNames
