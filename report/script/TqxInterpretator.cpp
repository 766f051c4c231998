/*
 * Runs compiled scripts, evaluating each expression with m_parser, whose name and function
 * callbacks are routed to GetVariable and CallFunction. CompileScript delegates to ScriptCompiler,
 * and ExecuteScript wraps the code in a CompiledScript and steps through its lines.
 */
#include "report/script/TqxInterpretator.h"

#include "report/script/EvaluationError.h"
#include "report/script/ScriptCompiler.h"
#include "report/script/VariantArithmetic.h"

namespace tovren::script {

TqxInterpretator::TqxInterpretator()
{
    m_parser.setGetValueCallback([this](const QString &name) { return GetVariable(name); });
    m_parser.setFunctionCallback(
        [this](const QString &name, const QString &p1, const QString &p2, const QString &p3) {
            return CallFunction(name, p1, p2, p3);
        });
}

// In this default, no variable has a value, assignments are dropped and every function yields an
// empty Variant.
Variant TqxInterpretator::GetVariable(const QString &)
{
    return {};
}

void TqxInterpretator::SetVariable(const QString &, const Variant &) {}

Variant TqxInterpretator::CallFunction(const QString &, const QString &, const QString &,
                                       const QString &)
{
    return {};
}

void TqxInterpretator::CompileScript(const QStringList &source, QStringList &code,
                                     QStringList &errors)
{
    ScriptCompiler::Result result = ScriptCompiler(source).compile();
    // The code is handed over even when compilation failed, and errors holds at most one message.
    code = std::move(result.code);
    errors.clear();
    if (!result.error.isEmpty())
        errors << result.error;
}

ScriptOutcome TqxInterpretator::ExecuteScript(const QStringList &code)
{
    return execute(CompiledScript(code));
}

ScriptOutcome TqxInterpretator::execute(const CompiledScript &script)
{
    using Kind = CompiledScript::Line::Kind;
    const std::vector<CompiledScript::Line> &lines = script.lines();
    const qsizetype lineCount = static_cast<qsizetype>(lines.size());
    qsizetype position = 0;
    ScriptRunBudget budget(m_limits);
    // Running off either end of the code, as a jump past the last line does, finishes the script
    // normally.
    while (position >= 0 && position < lineCount) {
        if (m_stopRequested && m_stopRequested())
            return ScriptOutcome::Stopped;
        // Each line, jumps included, takes one step of the budget built from m_limits before it
        // runs.
        budget.step();
        const CompiledScript::Line &line = lines[position];
        switch (line.kind) {
        case Kind::ConditionalJump:
            // As in the compiled form, the jump is taken when the condition equals 0; otherwise
            // the next line runs.
            position = equalsZero(m_parser.evaluate(line.expression)) ? line.target : position + 1;
            break;
        case Kind::Jump:
            position = line.target;
            break;
        case Kind::Evaluate:
            m_parser.evaluate(line.expression);
            ++position;
            break;
        case Kind::Exit:
            return ScriptOutcome::Exited;
        case Kind::Assign:
            SetVariable(line.name, m_parser.evaluate(line.expression));
            ++position;
            break;
        case Kind::Malformed:
            // Reports the line by its index counted from 0, together with that line's code text.
            throw EvaluationError(QStringLiteral("第 %1 行编译代码无效: \"%2\"")
                                      .arg(position)
                                      .arg(script.code().value(position)));
        }
    }
    return ScriptOutcome::Finished;
}

} // namespace tovren::script
