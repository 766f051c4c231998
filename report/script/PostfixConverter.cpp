/*
 * Converts infix expression text into postfix code with an operator stack. Operands are copied as
 * text followed by a space, and operators are written as single characters, either the symbol
 * itself or a PostfixCode value. Calls and name[...] accesses are copied whole, with their inner
 * text left unconverted for the decoder to read. m_afterOperand records whether an operand came
 * last, which decides whether '+' and '-' are binary or prefix. Reading stops at the first ';'.
 */
#include "report/script/PostfixConverter.h"

#include "report/script/EvaluationError.h"
#include "report/script/ExpressionText.h"

#include <optional>

namespace tovren::script {

namespace {

// Marks a group on the stack. Its priority of 5 is above every operator's, so incoming operators
// never pop it; only ')' does.
constexpr char16_t OpeningParenthesis = u'(';

// Lower numbers bind tighter, and addOperator pops while the incoming number is greater than or
// equal to the one on top. Equal levels therefore pop, so "a-b-c" becomes "a b - c -". INT, FRAC,
// STR and ROUND bind tightest; OR and AND share level 1 with '*' and '/'.
int priority(char16_t op)
{
    switch (op) {
    case PostfixCode::GreaterOrEqual:
    case PostfixCode::LessOrEqual:
    case PostfixCode::NotEqual:
    case u'<':
    case u'=':
    case u'>':
        return 3;
    case u'+':
    case u'-':
    case PostfixCode::Negate:
    case PostfixCode::UnaryPlus:
        return 2;
    case u'*':
    case u'/':
    case PostfixCode::Or:
    case PostfixCode::And:
    case PostfixCode::Not:
    case PostfixCode::Mod:
    case PostfixCode::Div:
        return 1;
    case PostfixCode::Int:
    case PostfixCode::Frac:
    case PostfixCode::Str:
    case PostfixCode::Round:
        return 0;
    case OpeningParenthesis:
        return 5;
    default:
        return 4;
    }
}

// These operators take only a right operand; addOperator treats them as prefix only when no
// operand came just before.
bool isPrefixOperator(char16_t op)
{
    switch (op) {
    case PostfixCode::Negate:
    case PostfixCode::UnaryPlus:
    case PostfixCode::Not:
    case PostfixCode::Int:
    case PostfixCode::Frac:
    case PostfixCode::Str:
    case PostfixCode::Round:
        return true;
    default:
        return false;
    }
}

std::optional<char16_t> wordOperator(QStringView token)
{
    static constexpr struct
    {
        const char16_t *word;
        char16_t code;
    } words[] = {
        {u"INT", PostfixCode::Int}, {u"FRAC", PostfixCode::Frac}, {u"ROUND", PostfixCode::Round},
        {u"OR", PostfixCode::Or},   {u"AND", PostfixCode::And},   {u"NOT", PostfixCode::Not},
        {u"STR", PostfixCode::Str}, {u"MOD", PostfixCode::Mod},   {u"DIV", PostfixCode::Div},
    };
    // No word operator is longer than five characters. Matching is case-insensitive through
    // upperAscii, so "int" and "Int" both map to Int.
    if (token.size() > 5)
        return std::nullopt;
    const QString upper = upperAscii(token);
    for (const auto &entry : words) {
        if (upper == QStringView(entry.word))
            return entry.code;
    }
    return std::nullopt;
}

bool startsNumber(QStringView token)
{
    // A leading ',' or '.' also starts a number, so ",5" is an operand.
    return !token.isEmpty() && (token[0] == u',' || token[0] == u'.' || token[0].isDigit());
}

/// The conversion's working state: output text, operator stack, and whether the item before was
/// an operand (which decides whether "+" and "-" are binary or prefix).
class Converter
{
public:
    explicit Converter(QStringView text)
        : m_text(text)
    {
        m_output.reserve(text.size() + 8);
    }

    QString run()
    {
        while (m_position < m_text.size()) {
            const QChar c = m_text[m_position];
            // Only carriage return and space are skipped here. Other characters up to code 32 are
            // skipped by ReadToken inside readOperand.
            if (c == u'\r' || c == u' ') {
                ++m_position;
            } else if (c == u';') {
                break;
            } else if (c == u'(') {
                m_stack.append(OpeningParenthesis);
                // After '(', a '-' is read as Negate, as in "(-3)".
                m_afterOperand = false;
                ++m_position;
            } else if (c == u')') {
                closeParenthesis();
                ++m_position;
            } else if (const std::optional<char16_t> op = readSymbolOperator()) {
                addOperator(*op);
            } else {
                readOperand();
            }
        }
        // Remaining operators are written top first. An unclosed '(' is written too, and the
        // decoder then reports it as a missing ')'.
        for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
            m_output += m_stack[i];
        return m_output;
    }

private:
    void closeParenthesis()
    {
        while (!m_stack.isEmpty()) {
            const QChar top = m_stack.back();
            m_stack.chop(1);
            if (top == OpeningParenthesis)
                return;
            m_output += top;
        }
    }

    std::optional<char16_t> readSymbolOperator()
    {
        const char16_t c = m_text[m_position].unicode();
        const char16_t next =
            m_position + 1 < m_text.size() ? m_text[m_position + 1].unicode() : u'\0';
        switch (c) {
        case u'<':
            // "<>", "<=" and ">=" each consume two characters and become one code. A lone '<' or
            // '>' falls through to the single-character case.
            if (next == u'>' || next == u'=') {
                m_position += 2;
                return next == u'>' ? PostfixCode::NotEqual : PostfixCode::LessOrEqual;
            }
            break;
        case u'>':
            if (next == u'=') {
                m_position += 2;
                return PostfixCode::GreaterOrEqual;
            }
            break;
        case u'*':
        case u'+':
        case u'-':
        case u'/':
        case u'=':
            break;
        // Returns without moving the position, so run passes the character to readOperand.
        default:
            return std::nullopt;
        }
        ++m_position;
        return c;
    }

    void addOperator(char16_t op)
    {
        // With no operand just before, as in "-x" or "2*-x", '-' and '+' become the unary codes.
        if (!m_afterOperand) {
            if (op == u'-')
                op = PostfixCode::Negate;
            else if (op == u'+')
                op = PostfixCode::UnaryPlus;
        }
        // A prefix operator has no left operand yet, so nothing on the stack can be complete:
        // popping here would apply an operator before its right operand exists ("2 * -3").
        const bool prefix = !m_afterOperand && isPrefixOperator(op);
        while (!prefix && !m_stack.isEmpty() &&
               priority(op) >= priority(m_stack.back().unicode())) {
            m_output += m_stack.back();
            m_stack.chop(1);
        }
        m_stack.append(QChar(op));
        m_afterOperand = false;
    }

    void readOperand()
    {
        const qsizetype start = m_position;
        const QChar first = m_text[m_position];
        if (first == u'\'') {
            readQuotedString();
            writeOperand(start);
            return;
        }
        if (first == u'[') {
            skipBracket();
            writeOperand(start);
            return;
        }
        QStringView token;
        qsizetype tokenStart = start;
        if (first == u'%') {
            // A format prefix such as "%d" belongs to the operand whatever its second character.
            m_position = std::min(start + 2, m_text.size());
            readTokenBody(m_text, m_position);
            token = m_text.sliced(start, m_position - start);
        } else {
            token = ReadToken(m_text, m_position);
            // ReadToken may have skipped leading whitespace, so the operand's start is recomputed
            // from the token's length.
            tokenStart = m_position - token.size();
            if (token.isEmpty())
                return; // only characters up to code 32 were left
        }
        if (startsNumber(token)) {
            writeOperand(tokenStart);
            return;
        }
        // Word operators such as NOT, MOD or ROUND are recognised only after the whole token is
        // read. They go through addOperator, so "NOT x" and "a MOD b" are handled like symbols.
        if (const std::optional<char16_t> op = wordOperator(token)) {
            addOperator(*op);
            return;
        }
        // A name directly followed by '[' is copied together with its bracket as a single operand.
        if (m_position < m_text.size() && m_text[m_position] == u'[')
            skipBracket();
        else if (m_position < m_text.size() && m_text[m_position] == u'(') {
            // The whole call, from name to closing parenthesis, is copied unchanged, and its
            // argument texts are converted later by the decoder.
            const CallArguments call = SplitArguments(m_text, m_position);
            m_position = call.closingParenthesis + 1;
            m_output += m_text.sliced(tokenStart, m_position - tokenStart);
            m_afterOperand = true;
            return;
        }
        writeOperand(tokenStart);
    }

    void readQuotedString()
    {
        ++m_position;
        while (m_position < m_text.size()) {
            if (m_text[m_position] == u'\'') {
                // A doubled quote inside the text is an escaped quote and does not end the string.
                if (m_position + 1 < m_text.size() && m_text[m_position + 1] == u'\'') {
                    m_position += 2;
                    continue;
                }
                ++m_position;
                return;
            }
            ++m_position;
        }
        throw EvaluationError(QStringLiteral("文本缺少结尾的单引号 \"'\""));
    }

    void skipBracket()
    {
        const BracketSpan span = FindClosingBracket(m_text, m_position);
        if (!span.closed)
            throw EvaluationError(QStringLiteral("缺少右方括号 \"]\""));
        m_position = span.end + 1;
    }

    void writeOperand(qsizetype start)
    {
        m_output += m_text.sliced(start, m_position - start);
        // The space separates consecutive operands, which would otherwise merge into one token in
        // the postfix code.
        m_output += u' ';
        m_afterOperand = true;
    }

    QStringView m_text;
    qsizetype m_position = 0;
    QString m_output;
    QString m_stack;
    bool m_afterOperand = false;
};

} // namespace

QString convertToPostfix(QStringView expression)
{
    return Converter(expression).run();
}

} // namespace tovren::script
