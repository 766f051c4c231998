/*
 * Shows a report object's text and its script in a modal editor and writes them back only when the
 * user confirms. The editor has a toolbar, a text pane and a script pane, split vertically.
 * ShowEditor drives a fixed cycle: load fills the panes from the view and restores the saved
 * window layout, exec runs the dialog, store copies the panes back on accept, and saveState
 * persists the layout. Accepting compiles any non-trivial script first. On errors, the dialog
 * moves to the first error and asks whether to keep it anyway. The Highlighting kind uses a
 * TSyntaxMemo for the script; the Plain kind uses a plain editor with an error label below it.
 */
#include "report/dialogs/TqxEditorForm.h"

#include "report/dialogs/DesignerOptionValues.h"
#include "report/dialogs/FormPlacement.h"
#include "report/dialogs/ScriptEditRules.h"
#include "report/dialogs/TSyntaxMemo.h"
#include "report/model/TqxControl.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxMemoView.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/SettingsStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovren::dialogs {

namespace {

constexpr int kToolBarHeight = 33;
// Bit flags tested against view.Restrictions; each one makes one pane read-only.
constexpr quint16 kNoEditMemo = 1;
constexpr quint16 kNoEditScript = 2;
// Settings key for the splitter position. The stored value counts the toolbar height, so it
// measures from the dialog's top edge.
const QLatin1String kSplitterPos("SplitterPos");

bool hasTextPane(const model::TqxView &view)
{
    // Objects for which this returns false are edited through their script alone, and the text
    // pane stays hidden.
    return view.ObjectKind != model::okBand && !dynamic_cast<const model::TqxControl *>(&view);
}

// Only the error list matters here; the compiled code is discarded, and an empty list means the
// script compiled.
QStringList compileErrors(const QStringList &script)
{
    QStringList code;
    QStringList errors;
    model::TqxGlobals::instance().interpreter->CompileScript(script, code, errors);
    return errors;
}

// Splits on the newline that separates the pane's blocks, so an empty pane yields one empty line,
// not an empty list.
QStringList linesOf(const QPlainTextEdit &pane)
{
    return pane.toPlainText().split(u'\n');
}

} // namespace

TqxTextEditorBase::TqxTextEditorBase(ScriptPaneKind kind, const TextEditorServices &services,
                                     QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_services(services)
{
    setWindowTitle(QStringLiteral("文本编辑器"));
    // The default splitter position is half of this 450-pixel height, i.e. 225, and it holds until
    // load reads a saved one.
    resize(432, 450);
    m_splitterPos = height() / 2;
    buildWindow();
}

QToolButton *TqxTextEditorBase::addButton(const QString &name, const QString &caption,
                                          const QString &hint, const QString &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Buttons without an icon show only their caption.
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

void TqxTextEditorBase::buildWindow()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(kToolBarHeight);
    auto *bar = new QHBoxLayout(panel);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    QToolButton *insExpr = addButton(QStringLiteral("InsExprBtn"), QStringLiteral("表达式"),
                                     QStringLiteral("插入表达式"), {});
    QToolButton *insDb = addButton(QStringLiteral("InsDBBtn"), QStringLiteral("字段"),
                                   QStringLiteral("插入数据字段"),
                                   QStringLiteral(":/designer/icons/InsertFields.svg"));
    QToolButton *cut =
        addButton(QStringLiteral("CutBtn"), QStringLiteral("剪切"), QStringLiteral("剪切"),
                  QStringLiteral(":/designer/icons/CutB.svg"));
    QToolButton *copy =
        addButton(QStringLiteral("CopyBtn"), QStringLiteral("复制"), QStringLiteral("复制"),
                  QStringLiteral(":/designer/icons/CopyB.svg"));
    QToolButton *paste =
        addButton(QStringLiteral("PasteBtn"), QStringLiteral("粘贴"), QStringLiteral("粘贴"),
                  QStringLiteral(":/designer/icons/PstB.svg"));
    m_wordWrapBtn = addButton(QStringLiteral("WordWrapBtn"), QStringLiteral("折行"),
                              QStringLiteral("自动折行"), {});
    m_wordWrapBtn->setCheckable(true);
    m_scriptBtn = addButton(QStringLiteral("ScriptBtn"), QStringLiteral("脚本"),
                            QStringLiteral("显示/隐藏脚本"), {});
    m_scriptBtn->setCheckable(true);
    m_scriptBtn->setChecked(true);
    QToolButton *cancel =
        addButton(QStringLiteral("CancelBtn"), QStringLiteral("取消"), QStringLiteral("取消"), {});
    QToolButton *ok =
        addButton(QStringLiteral("OkBtn"), QStringLiteral("确认"), QStringLiteral("确认"), {});
    // Cancel and OK sit after the stretch, so they are pushed to the right end of the toolbar.
    for (QToolButton *button : {insExpr, insDb, cut, copy, paste, m_wordWrapBtn, m_scriptBtn})
        bar->addWidget(button);
    bar->addStretch();
    bar->addWidget(cancel);
    bar->addWidget(ok);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("M1"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_scriptPanel = new QWidget(this);
    m_scriptPanel->setObjectName(QStringLiteral("ScriptPanel"));
    auto *scriptLayout = new QVBoxLayout(m_scriptPanel);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->setSpacing(0);
    // Only one of m_syntaxMemo and m_errorLine is ever created, so the code further on tests them
    // for null to tell the two kinds apart.
    if (m_kind == ScriptPaneKind::Highlighting) {
        m_syntaxMemo = new TSyntaxMemo(m_scriptPanel);
        m_script = m_syntaxMemo;
    } else {
        m_script = new QPlainTextEdit(m_scriptPanel);
        m_script->setObjectName(QStringLiteral("M2"));
        m_script->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_errorLine = new QLabel(m_scriptPanel);
        m_errorLine->setObjectName(QStringLiteral("ErrorPanel"));
        m_errorLine->setFrameShape(QFrame::Box);
        m_errorLine->setAutoFillBackground(true);
        m_errorLine->setBackgroundRole(QPalette::Base);
        m_errorLine->hide();
    }
    scriptLayout->addWidget(m_script);
    if (m_errorLine)
        scriptLayout->addWidget(m_errorLine);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setHandleWidth(2);
    // Neither pane can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_text);
    m_splitter->addWidget(m_scriptPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(m_splitter, 1);

    // m_focused records the pane that cut, copy, paste and the insert buttons act on. The event
    // filters keep it updated as focus moves between the two panes.
    m_focused = m_text;
    for (QPlainTextEdit *pane : {m_text, m_script})
        pane->installEventFilter(this);

    connect(insExpr, &QToolButton::clicked, this, &TqxTextEditorBase::insertExpression);
    connect(insDb, &QToolButton::clicked, this, &TqxTextEditorBase::insertDatabaseField);
    connect(cut, &QToolButton::clicked, this, [this] { m_focused->cut(); });
    connect(copy, &QToolButton::clicked, this, [this] { m_focused->copy(); });
    connect(paste, &QToolButton::clicked, this, [this] { m_focused->paste(); });
    // Wrapping applies to the text pane only; the script pane stays unwrapped.
    connect(m_wordWrapBtn, &QToolButton::toggled, this, [this](bool on) {
        m_text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(m_scriptBtn, &QToolButton::clicked, this, [this](bool down) {
        // Bands and dialog controls have nothing but their script to show.
        if (!m_hasTextPane) {
            m_scriptBtn->setChecked(true);
            return;
        }
        setScriptVisible(down);
    });
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(ok, &QToolButton::clicked, this, &TqxTextEditorBase::tryAccept);
}

bool TqxTextEditorBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text || watched == m_script) {
        auto *pane = static_cast<QPlainTextEdit *>(watched);
        if (event->type() == QEvent::FocusIn)
            m_focused = pane;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Ignoring the keypad flag lets the keypad's Enter count the same as Return for
            // Ctrl+Enter.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            // Any keystroke in either pane clears a previously shown compile error.
            if (m_errorLine)
                m_errorLine->hide();
            if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
                insertDatabaseField();
                // Returning true consumes the key, so the pane never receives Insert, Ctrl+Enter
                // or Escape.
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                modifiers == Qt::ControlModifier) {
                tryAccept();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TqxTextEditorBase::scriptShown() const
{
    // isVisibleTo gives the panel's own visibility state even while the dialog itself is hidden.
    return m_scriptPanel->isVisibleTo(this);
}

void TqxTextEditorBase::setScriptVisible(bool visible)
{
    m_scriptPanel->setVisible(visible);
    m_scriptBtn->setChecked(visible);
    // The splitter position is converted back from dialog coordinates by subtracting the toolbar.
    // With the default of 225 and a 417-pixel splitter, the text pane gets clamp(192, 40, 377) =
    // 192 and the script pane 225. Each pane keeps at least 40 pixels.
    if (visible && m_hasTextPane) {
        const int available = m_splitter->height() > 0 ? m_splitter->height() : height();
        const int textHeight = std::clamp(m_splitterPos - kToolBarHeight, 40, available - 40);
        m_splitter->setSizes({textHeight, available - textHeight});
    }
}

void TqxTextEditorBase::applyFonts(const model::TqxView &view)
{
    // Without a settings store, the built-in font defaults apply.
    const EditorFonts fonts =
        m_services.settings ? EditorFonts::load(*m_services.settings) : EditorFonts();
    QFont textFont(fonts.textFontName, fonts.textPointSize());
    // For a memo view with the default-font option set, the text pane uses the memo's own font
    // family at 10 points instead of the configured one.
    if (const auto *memo = dynamic_cast<const model::TqxMemoView *>(&view);
        memo && fonts.useDefaultFont)
        textFont = QFont(memo->Font.family(), 10);
    m_text->setFont(textFont);
    QFont scriptFont(fonts.scriptFontName, fonts.scriptPointSize());
    // The extra families act as fallbacks, and the TypeWriter hint still asks for a fixed-pitch
    // font if none of them is installed.
    scriptFont.setFamilies(
        {fonts.scriptFontName, QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    scriptFont.setStyleHint(QFont::TypeWriter);
    m_script->setFont(scriptFont);
}

void TqxTextEditorBase::load(model::TqxView &view)
{
    if (m_services.settings) {
        // Placement is restored before the splitter position is read, and the position read keeps
        // its current value when nothing is stored.
        FormPlacement::restore(*this, *m_services.settings, metaObject()->className(), false);
        m_splitterPos =
            m_services.settings->readInteger(EditorFonts::section(), kSplitterPos, m_splitterPos);
    }
    m_view = &view;
    m_hasTextPane = dialogs::hasTextPane(view);
    if (m_errorLine)
        m_errorLine->hide();
    if (m_syntaxMemo)
        m_syntaxMemo->setErrorText({});
    // The wrap mode is reapplied because store switches it off, and the button's state survives
    // between calls.
    m_text->setLineWrapMode(m_wordWrapBtn->isChecked() ? QPlainTextEdit::WidgetWidth
                                                       : QPlainTextEdit::NoWrap);

    m_text->setPlainText(view.Memo.join(u'\n'));
    // An empty script opens as the skeleton. store clears a script that is still trivial, so an
    // untouched skeleton is never written back.
    const QStringList script = view.Script.isEmpty() ? ScriptSkeleton::lines() : view.Script;
    if (m_syntaxMemo)
        m_syntaxMemo->setLines(script);
    else
        m_script->setPlainText(script.join(u'\n'));
    applyFonts(view);

    m_text->setReadOnly(view.Restrictions & kNoEditMemo);
    m_script->setReadOnly(view.Restrictions & kNoEditScript);

    m_text->setVisible(m_hasTextPane);
    // m_scriptShown carries the show/hide choice over from the previous session. Without a text
    // pane the script is always shown.
    setScriptVisible(m_hasTextPane ? m_scriptShown : true);

    m_focused = m_hasTextPane ? m_text : m_script;
    m_text->moveCursor(QTextCursor::Start);
    m_text->ensureCursorVisible();
    m_focused->setFocus();
}

int TqxTextEditorBase::ShowEditor(model::TqxView &view)
{
    load(view);
    // The layout is saved after both accept and cancel, but the view changes only on accept.
    const int result = exec();
    if (result == QDialog::Accepted)
        store();
    saveState();
    return result;
}

bool TqxTextEditorBase::isTrivialScript() const
{
    // The highlighted pane is judged on its whole text, the plain pane on its lines.
    if (m_kind == ScriptPaneKind::Highlighting)
        return ScriptSkeleton::isTrivialHighlighted(m_script->toPlainText());
    return ScriptSkeleton::isTrivialPlain(linesOf(*m_script));
}

void TqxTextEditorBase::showScriptError(const QStringList &errors)
{
    // Only the first error positions the cursor. Its line and column are 1-based.
    const ScriptErrorPosition at = ScriptErrorPosition::parse(errors.value(0));
    m_script->setFocus();
    m_focused = m_script;
    if (m_syntaxMemo) {
        m_syntaxMemo->setCaret(at.line, at.column);
        m_syntaxMemo->setErrorText(errors.value(0));
        return;
    }
    const QTextBlock block = m_script->document()->findBlockByNumber(std::max(0, at.line - 1));
    QTextCursor cursor = m_script->textCursor();
    // A block's length includes its trailing separator, so the clamp keeps the cursor inside the
    // line. Column 50 on a 10-character line gives clamp(49, 0, 10) = 10, the line's end.
    cursor.setPosition(block.position() + std::clamp(at.column - 1, 0, block.length() - 1));
    m_script->setTextCursor(cursor);
    m_script->ensureCursorVisible();
    // The plain editor's label lists every error, not just the first.
    m_errorLine->setText(u' ' + errors.join(u' '));
    m_errorLine->show();
}

void TqxTextEditorBase::tryAccept()
{
    // A script still equal to the skeleton is not compiled and always passes.
    const QStringList errors =
        isTrivialScript() ? QStringList() : compileErrors(linesOf(*m_script));
    if (errors.isEmpty()) {
        accept();
        return;
    }
    showScriptError(errors);
    // Without a dialog provider the error stays on screen and the dialog remains open.
    if (!m_services.dialogs)
        return;
    const ScriptErrorPosition at = ScriptErrorPosition::parse(errors.value(0));
    const QString question =
        QStringLiteral("脚本第 %1 行第 %2 列有错误：\n%3\n\n仍然保存这个脚本吗？")
            .arg(at.line)
            .arg(at.column)
            .arg(at.message);
    const int answer = m_services.dialogs->messageBox(
        question, QStringLiteral("文本编辑器"), platform::mb_YesNo | platform::mb_IconWarning);
    // Answering Yes accepts the script despite its errors; any other answer leaves the dialog open
    // at the error.
    if (answer == platform::mrYes)
        accept();
}

void TqxTextEditorBase::store()
{
    if (!m_view)
        return;
    // The undo step is prepared before the view is changed, so it can capture the state prior to
    // editing.
    if (m_services.prepareUndoStep)
        m_services.prepareUndoStep();
    // Only real line breaks belong to the text, never the wrapping on screen.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Views without a text pane keep their Memo untouched.
    if (m_hasTextPane)
        m_view->Memo = linesOf(*m_text);
    if (isTrivialScript())
        m_view->Script.clear();
    else
        m_view->Script = m_syntaxMemo ? m_syntaxMemo->lines() : linesOf(*m_script);
}

void TqxTextEditorBase::saveState()
{
    // The splitter size is taken only while the script is shown, since the sizes mean nothing with
    // the panel hidden. Adding the toolbar height returns it to the coordinates that
    // setScriptVisible expects: 192 becomes 225.
    if (m_hasTextPane) {
        m_scriptShown = m_scriptBtn->isChecked();
        if (m_scriptShown)
            m_splitterPos = kToolBarHeight + m_splitter->sizes().value(0);
    }
    if (!m_services.settings)
        return;
    m_services.settings->writeInteger(EditorFonts::section(), kSplitterPos, m_splitterPos);
    FormPlacement::save(*this, *m_services.settings, metaObject()->className());
}

void TqxTextEditorBase::insertIntoFocused(const QString &text)
{
    // Empty results, which the pickers give when cancelled, and read-only panes leave the text
    // unchanged.
    if (text.isEmpty() || m_focused->isReadOnly())
        return;
    m_focused->insertPlainText(text);
    m_focused->setFocus();
}

void TqxTextEditorBase::insertExpression()
{
    if (m_services.pickExpression)
        insertIntoFocused(m_services.pickExpression());
}

void TqxTextEditorBase::insertDatabaseField()
{
    if (m_services.pickDatabaseField)
        insertIntoFocused(m_services.pickDatabaseField());
}

TqxEditorForm::TqxEditorForm(const TextEditorServices &services, QWidget *parent)
    : TqxTextEditorBase(ScriptPaneKind::Highlighting, services, parent)
{}

TSyntaxMemo *TqxEditorForm::syntaxMemo() const
{
    // The cast relies on the Highlighting kind, for which buildWindow makes the script pane a
    // TSyntaxMemo.
    return static_cast<TSyntaxMemo *>(scriptPane());
}

TqxEditorForm1::TqxEditorForm1(const TextEditorServices &services, QWidget *parent)
    : TqxTextEditorBase(ScriptPaneKind::Plain, services, parent)
{}

} // namespace tovren::dialogs
