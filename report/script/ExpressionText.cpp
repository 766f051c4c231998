/*
 * Lexical helpers shared by the postfix converter and the decoder. They find where tokens end,
 * keep double-quoted runs inside a token, locate matching square brackets, split call arguments at
 * top-level commas and uppercase ASCII. ReadToken and readTokenBody move the caller's position
 * forward through a reference. FindClosingBracket and SplitArguments instead take a start index
 * and return what they found.
 */
#include "report/script/ExpressionText.h"

#include "report/script/EvaluationError.h"

namespace tovren::script {

// Any character not listed, including ',' and '.', stays inside a token. That is why "1,5" or
// "1.5" reads as a single token.
bool isTokenDelimiter(QChar c)
{
    switch (c.unicode()) {
    case '\r':
    case ' ':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
    case '[':
        return true;
    default:
        return false;
    }
}

QStringView ReadToken(QStringView text, qsizetype &position)
{
    // Skips every character with a code up to 32, which covers spaces, tabs and control
    // characters. readTokenBody itself skips none, so it returns an empty token when it starts on
    // a delimiter.
    while (position < text.size() && text[position].unicode() <= 32)
        ++position;
    return readTokenBody(text, position);
}

QStringView readTokenBody(QStringView text, qsizetype &position)
{
    const qsizetype length = text.size();
    const qsizetype start = position;
    bool insideQuotes = false;
    while (position < length) {
        const QChar c = text[position];
        // While inside double quotes, delimiters do not end the token, so a"b c"d is read as one
        // token.
        if (c == u'"')
            insideQuotes = !insideQuotes;
        else if (!insideQuotes && isTokenDelimiter(c))
            break;
        ++position;
    }
    return text.sliced(start, position - start);
}

// Single and double quotes each stop bracket counting until the same quote closes, and the other
// kind of quote is ordinary text inside them. Depth tracks nesting from the first '[', so
// "[a[b]c]" yields the inner text "a[b]c".
BracketSpan FindClosingBracket(QStringView text, qsizetype position)
{
    BracketSpan span;
    bool insideSingle = false;
    bool insideDouble = false;
    int depth = 0;
    for (qsizetype i = std::max<qsizetype>(position, 0); i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' && !insideDouble) {
            insideSingle = !insideSingle;
        } else if (c == u'"' && !insideSingle) {
            insideDouble = !insideDouble;
        } else if (insideSingle || insideDouble) {
            continue;
        } else if (c == u'[') {
            if (depth++ == 0)
                span.start = i;
        } else if (c == u']' && depth > 0) {
            if (--depth == 0) {
                span.end = i;
                span.closed = true;
                span.inner = text.sliced(span.start + 1, i - span.start - 1);
                return span;
            }
        }
    }
    // When the text ends while a bracket is still open, end becomes the last character and closed
    // stays false, so callers must check closed. If no '[' was found, the span is returned as it
    // was constructed.
    if (span.start >= 0) {
        span.end = text.size() - 1;
        span.inner = text.sliced(span.start + 1, std::max<qsizetype>(span.end - span.start - 1, 0));
    }
    return span;
}

// openParenthesis must index the '(' itself, because the loop starts there so that depth becomes
// 1. Commas split only at depth 1 and outside single quotes, so "f(a,(b,c))" gives the two texts
// "a" and "(b,c)". The texts are stored untrimmed.
CallArguments SplitArguments(QStringView text, qsizetype openParenthesis)
{
    CallArguments arguments;
    int depth = 0;
    bool insideQuotes = false;
    qsizetype argumentStart = openParenthesis + 1;
    const auto addArgument = [&](qsizetype end) {
        if (arguments.count == CallArguments::maximumCount)
            throw EvaluationError(QStringLiteral("参数太多: 函数最多有 3 个参数"));
        arguments.texts[arguments.count++] =
            text.sliced(argumentStart, end - argumentStart).toString();
    };
    for (qsizetype i = openParenthesis; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'') {
            insideQuotes = !insideQuotes;
        } else if (insideQuotes) {
            continue;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0) {
                // "f()" has no arguments; "f(,x)" has an empty first one.
                if (arguments.count > 0 ||
                    !text.sliced(argumentStart, i - argumentStart).trimmed().isEmpty())
                    addArgument(i);
                arguments.closingParenthesis = i;
                return arguments;
            }
        } else if (c == u',' && depth == 1) {
            addArgument(i);
            argumentStart = i + 1;
        }
    }
    // The text ended before depth returned to zero.
    throw EvaluationError(QStringLiteral("缺少右括号 \")\""));
}

// Only a–z are changed, so the result does not depend on locale and non-ASCII letters keep their
// case.
QString upperAscii(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return result;
}

} // namespace tovren::script
