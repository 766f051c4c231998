/*
 * Compiles script source into the line code described in the class header in two passes. The first
 * is a recursive-descent pass that checks syntax and records PendingLine entries through addLine;
 * the second, finishCode, resolves labels and converts each expression to postfix. Statement
 * methods read keywords from m_text at m_position. Forward jumps are added with target 0 and
 * patched once the line after their body is known. Expressions are only checked for extent here
 * and keep their raw text, and syntax errors are thrown as a Failure holding a text offset, which
 * compile turns into a line-and-column message.
 */
#include "report/script/ScriptCompiler.h"

#include "report/script/EvaluationError.h"
#include "report/script/ExpressionText.h"
#include "report/script/PostfixConverter.h"

namespace tovren::script {

namespace {

// Codes that open condition, jump and call lines; a line starting with any other character is an
// assignment led by its target name.
constexpr char16_t ConditionalJumpCode = 1;
constexpr char16_t JumpCode = 2;
constexpr char16_t CallCode = 3;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Characters that continue a word, so that "ORDER" is not the operator OR followed by "DER".
bool isWordCharacter(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_';
}

// Splits a line index into a low and a high 8-bit character, low first; for example 300 gives the
// characters 44 and 1.
QString encodeTarget(int target)
{
    return QString(QChar(char16_t(target & 0xFF))) + QChar(char16_t((target >> 8) & 0xFF));
}

const QString needSemicolonOrEnd = QStringLiteral("这里需要 \";\" 或 \"end\"");

} // namespace

ScriptCompiler::ScriptCompiler(const QStringList &source)
    : m_source(source)
    , m_text(m_source.text())
{}

// Compiles the one top-level statement, then builds the code. On a Failure the code is still
// built, non-strictly, so it holds the lines converted before the first conversion fault.
ScriptCompiler::Result ScriptCompiler::compile()
{
    Result result;
    skipBlanks();
    if (atEnd())
        return result; // an empty script compiles to nothing
    try {
        compileStatement(0);
        // A final ";" or "." after the script's statement is harmless; anything else would be
        // silently left out, so it is reported.
        skipBlanks();
        while (!atEnd() && (m_text[m_position] == u';' || m_text[m_position] == u'.')) {
            ++m_position;
            skipBlanks();
        }
        if (!atEnd())
            fail(QStringLiteral("多条语句需要用 \"begin\" 和 \"end\" 括起来"));
        result.code = finishCode(true);
    } catch (const Failure &failure) {
        // Failure positions are offsets into m_text; the source maps them back to a line and a
        // column of the text as written.
        const ScriptSource::LineColumn at = m_source.lineColumnOf(failure.position);
        result.error =
            QStringLiteral("第 %1 行第 %2 列: %3").arg(at.line).arg(at.column).arg(failure.text);
        result.code = finishCode(false);
    }
    return result;
}

// Reading

void ScriptCompiler::skipBlanks()
{
    // Every code unit up to 32 counts as blank, so tabs, line breaks and other control characters
    // all separate words alike.
    while (m_position < m_text.size() && m_text[m_position].unicode() <= 32)
        ++m_position;
}

bool ScriptCompiler::atEnd()
{
    return m_position >= m_text.size();
}

// Skips blanks first, so on a match m_position stands on the keyword and callers may simply add
// its length. Case is ignored, and a following word character rejects the match, so "ENDING" is
// not END.
bool ScriptCompiler::atKeyword(QStringView keyword)
{
    skipBlanks();
    const qsizetype end = m_position + keyword.size();
    if (end > m_text.size())
        return false;
    if (m_text.sliced(m_position, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
        return false;
    return end == m_text.size() || !isWordCharacter(m_text[end]);
}

bool ScriptCompiler::atWordOperator(QStringView word)
{
    return atKeyword(word);
}

void ScriptCompiler::expectKeyword(QStringView keyword, const QString &message)
{
    if (!atKeyword(keyword))
        fail(message);
    m_position += keyword.size();
}

// Skipping blanks first puts the reported position on the next word rather than on the blank
// before it.
void ScriptCompiler::fail(const QString &text)
{
    skipBlanks();
    fail(m_position, text);
}

void ScriptCompiler::fail(qsizetype position, const QString &text)
{
    throw Failure{position, text};
}

bool ScriptCompiler::isIdentifierStart(qsizetype position) const
{
    return position < m_text.size() && isAsciiLetter(m_text[position]);
}

// Dots continue an identifier, so a dotted name such as a.b is read as a single name.
qsizetype ScriptCompiler::identifierEnd(qsizetype position) const
{
    while (position < m_text.size() &&
           (isWordCharacter(m_text[position]) || m_text[position] == u'.'))
        ++position;
    return position;
}

// Statements

void ScriptCompiler::compileStatement(int nesting)
{
    // Checked first so that deeply nested begin, if or loop statements fail before recursion can
    // exhaust the stack.
    if (nesting > maximumNesting)
        fail(QStringLiteral("语句嵌套太深"));
    skipBlanks();
    // Anything that can only follow a statement ends an empty one, so "begin end", "begin ; end"
    // and "then else" are all accepted.
    if (atEnd() || m_text[m_position] == u';' || atKeyword(u"END") || atKeyword(u"ELSE") ||
        atKeyword(u"UNTIL"))
        return; // the empty statement
    // Keywords are tested before labels and labels before identifiers, so "if" is never a name and
    // "10:" never an expression; anything else, such as a parenthesis or a number, becomes an
    // expression statement.
    if (atKeyword(u"BEGIN"))
        compileCompound(nesting);
    else if (atKeyword(u"IF"))
        compileIf(nesting);
    else if (atKeyword(u"REPEAT"))
        compileRepeat(nesting);
    else if (atKeyword(u"WHILE"))
        compileWhile(nesting);
    else if (atKeyword(u"FOR"))
        compileFor(nesting);
    else if (atKeyword(u"GOTO"))
        compileGoto();
    else if (tryCompileLabel(nesting))
        return;
    else if (isIdentifierStart(m_position))
        compileDesignatorStatement();
    else
        compileExpressionStatement();
}

void ScriptCompiler::compileCompound(int nesting)
{
    // m_position already stands on BEGIN because atKeyword skipped the blanks; the other keyword
    // skips in this file rely on the same.
    m_position += 5; // BEGIN
    while (true) {
        compileStatement(nesting + 1);
        skipBlanks();
        // ";" separates statements rather than ending them, so a ";" just before END compiles one
        // more, empty, statement.
        if (!atEnd() && m_text[m_position] == u';') {
            ++m_position;
            continue;
        }
        if (atKeyword(u"END")) {
            m_position += 3;
            return;
        }
        fail(needSemicolonOrEnd);
    }
}

// Emits a condition line that jumps when the condition equals 0, then the then-part, and with ELSE
// a jump over the else-part. For "if c then s1 else s2" the condition's target is the first line
// of s2, and the jump's target is the line after s2.
void ScriptCompiler::compileIf(int nesting)
{
    m_position += 2; // IF
    skipBlanks();
    const qsizetype conditionAt = m_position;
    const QString condition = readExpression(nesting + 1);
    const int conditional = addLine({LineKind::Condition, condition, {}, 0, conditionAt});
    expectKeyword(u"THEN", QStringLiteral("这里需要 \"then\""));
    compileStatement(nesting + 1);
    if (atKeyword(u"ELSE")) {
        m_position += 4;
        // The jump is added before the condition is patched, so the condition's target lands after
        // it, on the else-part.
        const int jump = addLine({LineKind::Jump, {}, {}, 0, m_position});
        m_lines[conditional].target = nextLine();
        compileStatement(nesting + 1);
        m_lines[jump].target = nextLine();
    } else {
        m_lines[conditional].target = nextLine();
    }
}

// No jump is needed here. The closing condition line jumps back to loopStart while the condition
// equals 0 and falls through once it holds.
void ScriptCompiler::compileRepeat(int nesting)
{
    m_position += 6; // REPEAT
    const int loopStart = nextLine();
    while (true) {
        compileStatement(nesting + 1);
        skipBlanks();
        if (!atEnd() && m_text[m_position] == u';') {
            ++m_position;
            continue;
        }
        if (atKeyword(u"UNTIL")) {
            m_position += 5;
            break;
        }
        fail(QStringLiteral("这里需要 \";\" 或 \"until\""));
    }
    skipBlanks();
    const qsizetype conditionAt = m_position;
    const QString condition = readExpression(nesting + 1);
    addLine({LineKind::Condition, condition, {}, loopStart, conditionAt});
}

// The body is followed by a jump back to the condition line. That line's own target is patched to
// the line after the jump, so the loop ends once the condition equals 0.
void ScriptCompiler::compileWhile(int nesting)
{
    m_position += 5; // WHILE
    skipBlanks();
    const qsizetype conditionAt = m_position;
    const QString condition = readExpression(nesting + 1);
    const int conditional = addLine({LineKind::Condition, condition, {}, 0, conditionAt});
    expectKeyword(u"DO", QStringLiteral("这里需要 \"do\""));
    compileStatement(nesting + 1);
    addLine({LineKind::Jump, {}, {}, conditional, m_position});
    m_lines[conditional].target = nextLine();
}

// Emits counter := start, a condition line testing counter<=(limit), the body, counter :=
// counter+1, and a jump back to the condition. The limit is part of the condition line, so it is
// evaluated again on every pass.
void ScriptCompiler::compileFor(int nesting)
{
    m_position += 3; // FOR
    skipBlanks();
    if (!isIdentifierStart(m_position))
        fail(QStringLiteral("这里需要 \":=\""));
    const Designator counter = readDesignator(nesting + 1);
    skipBlanks();
    if (!m_text.sliced(m_position).startsWith(u":="))
        fail(QStringLiteral("这里需要 \":=\""));
    m_position += 2;
    skipBlanks();
    const qsizetype startAt = m_position;
    addAssignment(counter, readExpression(nesting + 1), startAt);
    expectKeyword(u"TO", QStringLiteral("这里需要 \"to\""));
    skipBlanks();
    const qsizetype limitAt = m_position;
    const QString limit = readExpression(nesting + 1);
    // The limit is bracketed so that a limit holding a comparison still compares with the whole.
    const int conditional = addLine(
        {LineKind::Condition, counter.text + QStringLiteral("<=(") + limit + u')', {}, 0, limitAt});
    expectKeyword(u"DO", QStringLiteral("这里需要 \"do\""));
    compileStatement(nesting + 1);
    // The increment reuses the limit's position, so a fault in it is reported at the limit.
    addAssignment(counter, counter.text + QStringLiteral("+1"), limitAt);
    addLine({LineKind::Jump, {}, {}, conditional, m_position});
    m_lines[conditional].target = nextLine();
}

// Only a run of digits is a label, and "goto 1a" fails because a word character follows the
// digits. The label is looked up only in finishCode, so a goto may jump forward.
void ScriptCompiler::compileGoto()
{
    m_position += 4; // GOTO
    skipBlanks();
    const qsizetype start = m_position;
    while (m_position < m_text.size() && isAsciiDigit(m_text[m_position]))
        ++m_position;
    if (m_position == start || (m_position < m_text.size() && isWordCharacter(m_text[m_position])))
        fail(start, QStringLiteral("\"goto\" 后面需要一个数字标签"));
    addLine({LineKind::Goto, m_text.sliced(start, m_position - start).toString(), {}, 0, start});
}

// A label is digits followed by ":" but not by ":=", so "10:" opens a labelled statement while
// "10:=" is left to the expression check. The label is stored with its colon and maps to the next
// line's index, the first line of the statement it labels.
bool ScriptCompiler::tryCompileLabel(int nesting)
{
    qsizetype end = m_position;
    while (end < m_text.size() && isAsciiDigit(m_text[end]))
        ++end;
    if (end == m_position || end >= m_text.size() || m_text[end] != u':' ||
        (end + 1 < m_text.size() && m_text[end + 1] == u'='))
        return false;
    const QString label = m_text.sliced(m_position, end + 1 - m_position).toString();
    m_labels.try_emplace(label, nextLine()); // the first definition wins
    m_position = end + 1;
    compileStatement(nesting + 1);
    return true;
}

// A name directly followed by "(" is a call and is handled as an expression. Otherwise the
// designator is either assigned with ":=" or, when a statement end follows, called with the single
// argument 0.
void ScriptCompiler::compileDesignatorStatement()
{
    const qsizetype start = m_position;
    const qsizetype nameEnd = identifierEnd(start);
    if (nameEnd < m_text.size() && m_text[nameEnd] == u'(') {
        compileExpressionStatement(); // a call with arguments
        return;
    }
    const Designator target = readDesignator(1);
    skipBlanks();
    if (m_text.sliced(m_position).startsWith(u":=")) {
        m_position += 2;
        skipBlanks();
        const qsizetype valueAt = m_position;
        addAssignment(target, readExpression(1), valueAt);
        return;
    }
    if (atEnd() || m_text[m_position] == u';' || atKeyword(u"END") || atKeyword(u"ELSE") ||
        atKeyword(u"UNTIL")) {
        // For example, a bare "Reset" becomes a call line for "Reset(0)".
        addLine({LineKind::Call, target.text + QStringLiteral("(0)"), {}, 0, start});
        return;
    }
    fail(QStringLiteral("这里需要 \":=\""));
}

void ScriptCompiler::compileExpressionStatement()
{
    const qsizetype start = m_position;
    addLine({LineKind::Call, readExpression(1), {}, 0, start});
}

// Reads a name and an optional "[index]", where the index is checked as an expression and kept
// trimmed. For "a[i+1]" the name is "a", the index "i+1" and the text "a[i+1]".
ScriptCompiler::Designator ScriptCompiler::readDesignator(int nesting)
{
    Designator designator;
    const qsizetype start = m_position;
    m_position = identifierEnd(start);
    designator.name = m_text.sliced(start, m_position - start).toString();
    if (m_position < m_text.size() && m_text[m_position] == u'[') {
        ++m_position;
        const qsizetype indexAt = m_position;
        checkExpression(nesting + 1);
        skipBlanks();
        if (atEnd() || m_text[m_position] != u']')
            fail(QStringLiteral("这里需要 \"]\""));
        designator.index = m_text.sliced(indexAt, m_position - indexAt).trimmed().toString();
        ++m_position;
    }
    designator.text = m_text.sliced(start, m_position - start).toString();
    return designator;
}

// An indexed target cannot be a plain assignment line, so it becomes a SETARRAY call with name,
// index and value; "a[i] := 5" gives "SETARRAY(a, i, 5)".
void ScriptCompiler::addAssignment(const Designator &target, const QString &value,
                                   qsizetype position)
{
    if (target.index.isEmpty()) {
        addLine({LineKind::Assignment, value, target.text, 0, position});
        return;
    }
    addLine({LineKind::Call,
             QStringLiteral("SETARRAY(%1, %2, %3)").arg(target.name, target.index, value),
             {},
             0,
             position});
}

// Expressions

QString ScriptCompiler::readExpression(int nesting)
{
    // Returns the trimmed source text the check consumed; conversion to postfix waits for
    // finishCode.
    skipBlanks();
    const qsizetype start = m_position;
    checkExpression(nesting);
    return m_text.sliced(start, m_position - start).trimmed().toString();
}

// At most one comparison joins two simple expressions. Two-character operators are tried first so
// that ">=" is not read as ">" followed by a factor starting with "=".
void ScriptCompiler::checkExpression(int nesting)
{
    if (nesting > maximumNesting)
        fail(QStringLiteral("表达式嵌套太深"));
    checkSimpleExpression(nesting);
    skipBlanks();
    const QStringView rest = m_text.sliced(m_position);
    if (rest.startsWith(u">=") || rest.startsWith(u"<=") || rest.startsWith(u"<>")) {
        m_position += 2;
        checkSimpleExpression(nesting);
    } else if (rest.startsWith(u'<') || rest.startsWith(u'=') || rest.startsWith(u'>')) {
        m_position += 1;
        checkSimpleExpression(nesting);
    }
}

// The adding operators "+", "-" and the word OR bind more loosely than the multiplying ones that
// checkTerm reads.
void ScriptCompiler::checkSimpleExpression(int nesting)
{
    checkTerm(nesting);
    while (true) {
        skipBlanks();
        if (!atEnd() && (m_text[m_position] == u'+' || m_text[m_position] == u'-'))
            m_position += 1;
        else if (atWordOperator(u"OR"))
            m_position += 2;
        else
            return;
        checkTerm(nesting);
    }
}

void ScriptCompiler::checkTerm(int nesting)
{
    checkFactor(nesting);
    while (true) {
        skipBlanks();
        if (!atEnd() && (m_text[m_position] == u'*' || m_text[m_position] == u'/'))
            m_position += 1;
        else if (atWordOperator(u"AND") || atWordOperator(u"MOD") || atWordOperator(u"DIV"))
            m_position += 3;
        else
            return;
        checkFactor(nesting);
    }
}

void ScriptCompiler::checkFactor(int nesting)
{
    static const QString needExpression = QStringLiteral("这里需要一个表达式");
    skipBlanks();
    qsizetype expected = m_position; // just after what came before, where the value belongs
    // Stepping back over blanks and line breaks places the report on the previous word's line
    // rather than at the keyword that follows.
    while (expected > 0 && m_text[expected - 1].unicode() <= 32)
        --expected;
    if (atEnd())
        fail(needExpression);
    // "x :=" before "end" lacks its value; taking the word for a name would report the end
    // instead, a line later.
    for (const QStringView word : {u"BEGIN", u"END", u"ELSE", u"UNTIL", u"THEN", u"DO", u"TO"}) {
        if (atKeyword(word))
            fail(expected, needExpression);
    }
    const QChar c = m_text[m_position];
    if (c == u'(') {
        ++m_position;
        checkExpression(nesting + 1);
        skipBlanks();
        if (atEnd() || m_text[m_position] != u')')
            fail(QStringLiteral("这里需要 \")\""));
        ++m_position;
    } else if (c == u'[') {
        // A bracketed name is taken whole, up to its matching bracket; an unclosed one is reported
        // at the end of the text.
        const BracketSpan span = FindClosingBracket(m_text, m_position);
        if (!span.closed)
            fail(m_text.size(), QStringLiteral("这里需要 \"]\""));
        m_position = span.end + 1;
    } else if (c == u'+' || c == u'-') {
        ++m_position;
        checkExpression(nesting + 1);
    } else if (atWordOperator(u"NOT")) {
        m_position += 3;
        checkExpression(nesting + 1);
    } else if (c == u'\'') {
        checkString();
    } else if (isAsciiDigit(c)) {
        while (m_position < m_text.size() && isAsciiDigit(m_text[m_position]))
            ++m_position;
        // A dot starts a fraction only when a digit follows it, so in "1." the dot is left unread.
        if (m_position + 1 < m_text.size() && m_text[m_position] == u'.' &&
            isAsciiDigit(m_text[m_position + 1])) {
            ++m_position;
            while (m_position < m_text.size() && isAsciiDigit(m_text[m_position]))
                ++m_position;
        }
    } else if (isIdentifierStart(m_position) && !atWordOperator(u"AND") && !atWordOperator(u"OR") &&
               !atWordOperator(u"MOD") && !atWordOperator(u"DIV")) {
        // Reached only when the word is no operator, so "a and and b" fails at the second AND. A
        // name followed by "(" is a call whose arguments are comma-separated expressions, and
        // "f()" takes none.
        const qsizetype nameEnd = identifierEnd(m_position);
        if (nameEnd < m_text.size() && m_text[nameEnd] == u'(') {
            m_position = nameEnd + 1;
            skipBlanks();
            if (!atEnd() && m_text[m_position] == u')') {
                ++m_position;
                return;
            }
            while (true) {
                checkExpression(nesting + 1);
                skipBlanks();
                if (!atEnd() && m_text[m_position] == u',') {
                    ++m_position;
                    continue;
                }
                if (!atEnd() && m_text[m_position] == u')') {
                    ++m_position;
                    return;
                }
                fail(QStringLiteral("这里需要 \",\" 或 \")\""));
            }
        }
        readDesignator(nesting);
    } else {
        fail(needExpression);
    }
}

// A doubled quote stands for one quote inside the text: the first quote closes, the second is
// stepped over, and scanning goes on. Reaching the end or a carriage return fails.
void ScriptCompiler::checkString()
{
    ++m_position; // the opening quote
    while (true) {
        if (atEnd() || m_text[m_position] == u'\r')
            fail(m_position, QStringLiteral("这里需要结束文本的 \"'\""));
        if (m_text[m_position] == u'\'') {
            ++m_position;
            if (atEnd() || m_text[m_position] != u'\'')
                return;
        }
        ++m_position;
    }
}

// Code

int ScriptCompiler::addLine(PendingLine line)
{
    // Checked before adding, so no more than maximumCodeLines lines are ever recorded.
    if (nextLine() >= maximumCodeLines)
        fail(QStringLiteral("脚本太长"));
    m_lines.push_back(std::move(line));
    return nextLine() - 1;
}

QString ScriptCompiler::lineText(const PendingLine &line) const
{
    switch (line.kind) {
    case LineKind::Condition:
        return QChar(ConditionalJumpCode) + encodeTarget(line.target) + convertToPostfix(line.text);
    case LineKind::Jump:
        return QChar(JumpCode) + encodeTarget(line.target);
    case LineKind::Goto: {
        // Labels were stored with their colon, so one is appended to the goto's digits before the
        // lookup. An undefined label fails at the goto's position.
        const auto label = m_labels.find(line.text + u':');
        if (label == m_labels.end())
            throw Failure{line.position, QStringLiteral("标签 \"%1\" 没有定义").arg(line.text)};
        return QChar(JumpCode) + encodeTarget(label->second);
    }
    case LineKind::Call:
        return QChar(CallCode) + convertToPostfix(line.text);
    case LineKind::Assignment:
        return line.name + u' ' + convertToPostfix(line.text);
    }
    return {};
}

// Runs only after all lines exist, so forward gotos and patched targets are known. An error from
// convertToPostfix becomes a Failure at the line's position; when not strict, the lines converted
// so far are returned.
QStringList ScriptCompiler::finishCode(bool strict)
{
    QStringList code;
    code.reserve(static_cast<qsizetype>(m_lines.size()));
    for (const PendingLine &line : m_lines) {
        try {
            code << lineText(line);
        } catch (const EvaluationError &conversionError) {
            if (strict)
                throw Failure{line.position, conversionError.message()};
            return code;
        } catch (const Failure &) {
            if (strict)
                throw;
            return code;
        }
    }
    return code;
}

} // namespace tovren::script
