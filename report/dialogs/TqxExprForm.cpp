/*
 * Builds an expression in a modal dialog, either typed into a memo or put together from buttons
 * that insert at the cursor. The field, variable and function buttons each open a picker modally.
 * Field and variable pickers share the catalogue and the picker memory with this form. A function
 * that takes arguments opens an argument form. That form can start a nested expression builder for
 * each argument through a callback, and a cancelled nested builder returns nothing. The caller
 * sets the initial text with setExpression and reads the result after OK.
 */
#include "report/dialogs/TqxExprForm.h"

#include "report/dialogs/ExpressionNames.h"
#include "report/dialogs/ExpressionPickers.h"
#include "report/dialogs/ReportCatalogue.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace tovren::dialogs {

TqxExprForm::TqxExprForm(const ReportCatalogue &catalogue, PickerMemory &memory, QWidget *parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_memory(memory)
    , m_memo(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("表达式编辑器"));
    resize(420, 300);
    m_memo->setObjectName(QStringLiteral("ExprMemo"));
    m_memo->installEventFilter(this);

    auto *expressionGroup = new QGroupBox(QStringLiteral("表达式"), this);
    auto *expressionLayout = new QVBoxLayout(expressionGroup);
    expressionLayout->addWidget(m_memo);

    auto *insertGroup = new QGroupBox(QStringLiteral("插入"), this);
    auto *insertLayout = new QGridLayout(insertGroup);
    // The lambda captures locals by reference and is used only while the constructor runs.
    const auto addPicker = [&](const char *name, const QString &caption, int row,
                               void (TqxExprForm::*command)()) {
        auto *button = new QPushButton(caption, insertGroup);
        button->setObjectName(QString::fromLatin1(name));
        // Keeps the buttons from becoming the dialog's default button when they take focus.
        button->setAutoDefault(false);
        insertLayout->addWidget(button, row, 0, 1, 2);
        connect(button, &QPushButton::clicked, this, command);
    };
    addPicker("InsDBBtn", QStringLiteral("字段(&D)..."), 0, &TqxExprForm::chooseField);
    addPicker("InsVarBtn", QStringLiteral("变量(&V)..."), 1, &TqxExprForm::chooseVariable);
    addPicker("InsFuncBtn", QStringLiteral("函数(&F)..."), 2, &TqxExprForm::chooseFunction);
    // The logical operators are named in words; what they insert is the script's keyword.
    const struct
    {
        const char *caption;
        const char *inserted;
        const char *hint;
    } operators[] = {
        {"+", "+", nullptr},
        {"-", "-", nullptr},
        {"*", "*", nullptr},
        {"/", "/", nullptr},
        {"=", "=", nullptr},
        {"<>", "<>", nullptr},
        {">", ">", nullptr},
        {"<", "<", nullptr},
        {">=", ">=", nullptr},
        {"<=", "<=", nullptr},
        {"与", "And", "两边都成立"},
        {"或", "Or", "任一边成立"},
        {"非", "Not", "后面的条件不成立"},
    };
    auto *operatorGrid = new QGridLayout;
    operatorGrid->setSpacing(2);
    // The grid has five columns, so the 13 operators fill three rows; the last one, i = 12, lands
    // at row 2, column 2.
    for (int i = 0; i < int(std::size(operators)); ++i) {
        auto *button = new QPushButton(QString::fromUtf8(operators[i].caption), insertGroup);
        button->setObjectName(QStringLiteral("qxSpeedButton%1").arg(i + 1));
        button->setAutoDefault(false);
        button->setFixedWidth(36);
        if (operators[i].hint)
            button->setToolTip(QString::fromUtf8(operators[i].hint));
        operatorGrid->addWidget(button, i / 5, i % 5);
        connect(button, &QPushButton::clicked, this,
                [this, inserted = QString::fromLatin1(operators[i].inserted)] {
                    insertOperator(inserted);
                });
    }
    insertLayout->addLayout(operatorGrid, 3, 0, 1, 2);
    // The empty stretch row below the buttons pushes them to the top of the group.
    insertLayout->setRowStretch(4, 1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(expressionGroup, 1);
    top->addWidget(insertGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    m_memo->setFocus();
}

QString TqxExprForm::expression() const
{
    return m_memo->toPlainText();
}

void TqxExprForm::setExpression(const QString &text)
{
    m_memo->setPlainText(text);
    // The cursor starts at the end, so new insertions append to the given text.
    m_memo->moveCursor(QTextCursor::End);
}

bool TqxExprForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TqxExprForm::insertText(const QString &text)
{
    // Inserting through the text cursor replaces any selection.
    m_memo->textCursor().insertText(text);
    m_memo->setFocus();
}

void TqxExprForm::insertOperator(const QString &keyword)
{
    // The trailing space separates the operator from whatever is inserted next.
    insertText(keyword + u' ');
}

void TqxExprForm::insertField(const QString &chosenField)
{
    if (!chosenField.isEmpty())
        insertText(ExpressionNames::bracketIfNeeded(chosenField));
}

void TqxExprForm::insertVariable(const QString &chosenVariable)
{
    if (!chosenVariable.isEmpty())
        insertText(ExpressionNames::bracketIfNeeded(chosenVariable));
}

void TqxExprForm::insertFunctionName(const QString &name)
{
    if (!name.isEmpty())
        insertText(ExpressionNames::bracketIfNeeded(name));
}

void TqxExprForm::insertCall(const QString &callText)
{
    insertText(callText);
}

void TqxExprForm::chooseField()
{
    TqxFieldsForm picker(m_catalogue, m_memory, this);
    if (picker.exec() == QDialog::Accepted)
        insertField(picker.chosenField());
}

void TqxExprForm::chooseVariable()
{
    TqxVarForm picker(m_catalogue, m_memory, this);
    if (picker.exec() == QDialog::Accepted)
        insertVariable(picker.chosenVariable());
}

void TqxExprForm::chooseFunction()
{
    TqxFuncForm picker(m_catalogue, this);
    // An accepted picker with no function selected counts as a cancel.
    if (picker.exec() != QDialog::Accepted || picker.selectedFunction().isEmpty())
        return;
    const QString name = picker.selectedFunction();
    // A function whose signature takes no arguments goes in as its bare name, with no argument
    // form.
    if (ExpressionNames::argumentCount(picker.signature()) == 0) {
        insertFunctionName(name);
        return;
    }
    // A nested builder shares the catalogue and picker memory, so an argument can be composed the
    // same way as the whole expression.
    const auto nested = [this](const QString &text) -> std::optional<QString> {
        TqxExprForm builder(m_catalogue, m_memory, this);
        builder.setExpression(text);
        if (builder.exec() != QDialog::Accepted)
            return std::nullopt;
        return builder.expression();
    };
    TqxFuncArgForm arguments(name, picker.signature(), picker.description(), nested, this);
    if (arguments.exec() == QDialog::Accepted)
        insertCall(arguments.callText());
}

} // namespace tovren::dialogs
