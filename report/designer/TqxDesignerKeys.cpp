// The designer's tools, keys and mouse, and the window's life from showing to closing.
#include "report/designer/DesignerActions.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/FieldListWindow.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/RecoveryCopy.h"
#include "report/designer/TqxDesignerForm.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/dialogs/DialogPictures.h"
#include "report/dialogs/FormPlacement.h"
#include "report/dialogs/TqxInsFieldsForm.h"
#include "report/dialogs/TqxInspForm.h"
#include "report/engine/TqxReport.h"
#include "report/model/RunState.h"
#include "report/model/TqxPages.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/SettingsStore.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

namespace tovren::designer {

namespace {

constexpr int kWheelStepPixels = 8;
/// How long the desktop takes to maximise and stack a window it was asked to show.
constexpr int kWindowSettleMs = 300;
constexpr int kPageScrollPixels = 200;

/// A box on one of the designer's tool bars that takes typing, or its line edit.
bool isToolBarEdit(const QObject *object)
{
    // The box itself has the focus and hands its keys to its line edit.
    const auto *combo = qobject_cast<const QComboBox *>(object);
    if (!qobject_cast<const QLineEdit *>(object) && !(combo && combo->isEditable()))
        return false;
    for (const QObject *up = object->parent(); up; up = up->parent()) {
        if (qobject_cast<const QToolBar *>(up))
            return true;
    }
    return false;
}

/// Keys typed into these belong to them, not to the designer's keyboard table.
bool isTextInput(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
        qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    return combo && combo->isEditable();
}

bool isInside(const QObject *object, const QWidget *window)
{
    for (const QObject *up = object; up; up = up->parent()) {
        if (up == window)
            return true;
    }
    return false;
}

} // namespace

// ---- tools

void TqxDesignerForm::chooseTool(QAction *toolAction)
{
    m_tool = ObjectTool{DesignerActions::tagOf(toolAction)};
    // Shift on the button keeps the tool armed for more than one insertion.
    m_stickyTool =
        !m_tool.isSelect() && (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    canvas().toolChanged();
    updateStatusBar();
}

// ---- keys, mouse and the window's life

bool TqxDesignerForm::handleDesignerKey(QKeyEvent *key, const QWidget *receiver)
{
    // An open list or menu takes its own keys: Down moves in it, Escape closes it.
    if (QApplication::activePopupWidget())
        return false;
    const QWidget *target = receiver ? receiver : QApplication::focusWidget();
    const int code = key->key();
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // A key the focused box passed on to its parents is still the box's.
    const bool inText = isTextInput(target) || isTextInput(QApplication::focusWidget());
    const bool anySelected = !canvas().selection().isEmpty();
    switch (code) {
    case Qt::Key_Escape:
        if (canvas().stateMachine().isMouseDown())
            return false;
        pressSelectTool();
        canvas().ResetMouseState();
        canvas().deselectAll();
        canvas().toolChanged();
        selectionChanged();
        return true;
    case Qt::Key_Delete:
        if (modifiers == Qt::ShiftModifier && !inText && action("N11")->isEnabled()) {
            cutSelection();
            return true;
        }
        if (modifiers != Qt::NoModifier || inText || !anySelected)
            return false;
        deleteSelection();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QComboBox *sizeBox = m_formatting->fontSizeBox();
        const QComboBox *widthBox = m_formatting->frameWidthBox();
        if (target && (target == sizeBox || target == sizeBox->lineEdit() || target == widthBox ||
                       target == widthBox->lineEdit())) {
            if (target == sizeBox || target == sizeBox->lineEdit())
                applyFontSize(m_formatting->fontSizeBox()->currentText());
            else
                applyFrameWidth(m_formatting->frameWidthBox()->currentText());
            return true;
        }
        if (inText || !canvas().selection().single())
            return false;
        openObjectEditor(*canvas().selection().single(), modifiers & Qt::ControlModifier);
        return true;
    }
    case Qt::Key_F11:
        m_inspector->showAndUnroll();
        return true;
    case Qt::Key_G:
        if (modifiers != Qt::ControlModifier)
            return false;
        setGridShown(!m_settings.gridShow);
        return true;
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier && WholeReport && DesignedPage &&
            DesignedPage->PageType == model::TqxPage::ptReport) {
            m_actions->toolBarsMenu()
                ->findChild<QAction *>(QStringLiteral("Pan8"))
                ->setChecked(true);
            m_fieldList->setShown(true);
            return true;
        }
        if (modifiers == Qt::ControlModifier && action("N12")->isEnabled()) {
            copySelection();
            return true;
        }
        if (modifiers == Qt::ShiftModifier && action("N13")->isEnabled()) {
            paste();
            return true;
        }
        return false;
    case Qt::Key_F:
    case Qt::Key_D:
        if (modifiers != Qt::ControlModifier || !anySelected)
            return false;
        applyFormatting(code == Qt::Key_F ? 20 : 21);
        return true;
    case Qt::Key_B:
    case Qt::Key_I:
    case Qt::Key_U: {
        if (modifiers != Qt::ControlModifier || !canvas().selection().single())
            return false;
        const char *button = code == Qt::Key_B ? "FnB1" : code == Qt::Key_I ? "FnB2" : "FnB3";
        QAction *toggle = m_formatting->action(QString::fromLatin1(button));
        toggle->setChecked(!toggle->isChecked());
        applyFormatting(code == Qt::Key_B ? 9 : code == Qt::Key_I ? 10 : 18);
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (inText)
            return false;
        QScrollBar *bar = m_scrollBox->verticalScrollBar();
        bar->setValue(bar->value() +
                      (code == Qt::Key_PageUp ? -kPageScrollPixels : kPageScrollPixels));
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (inText || !anySelected)
            return false;
        QApplication::sendEvent(&canvas(), key);
        return true;
    default:
        if (code >= Qt::Key_1 && code <= Qt::Key_9 && modifiers == Qt::ControlModifier &&
            anySelected) {
            const QString width = QString::number(code - Qt::Key_0);
            m_formatting->frameWidthBox()->setEditText(width);
            applyFrameWidth(width);
            return true;
        }
        return false;
    }
}

bool TqxDesignerForm::eventFilter(QObject *watched, QEvent *event)
{
    // A modal window is kept over its own floating windows by some desktops, and a click raises
    // it: they are brought back over it.
    if ((watched == this && event->type() == QEvent::WindowActivate) ||
        (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
         static_cast<QWidget *>(watched)->window() == this))
        QTimer::singleShot(0, this, &TqxDesignerForm::raiseToolWindows);
    if (event->type() == QEvent::Wheel && watched == m_scrollBox->viewport()) {
        // A notch scrolls the page by a fixed small step, whatever the desktop's setting.
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int notches = wheel->angleDelta().y() / 120;
        QScrollBar *bar = m_scrollBox->verticalScrollBar();
        bar->setValue(bar->value() - notches * kWheelStepPixels);
        return true;
    }
    if (m_contextHelpArmed && event->type() == QEvent::MouseButtonPress) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && (isInside(target, this) || isInside(target, m_pageWindow))) {
            finishContextHelp(target);
            return true;
        }
    }
    const bool ours = isInside(watched, this) || (m_pageWindow && isInside(watched, m_pageWindow));
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && ours &&
        isToolBarEdit(watched)) {
        // Undo and redo in a tool bar's box are the designer's, not the box's own: the press
        // comes here instead of going to a shortcut.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool undoKey = key->matches(QKeySequence::Undo);
        if (undoKey || key->matches(QKeySequence::Redo)) {
            if (event->type() == QEvent::KeyPress) {
                if (undoKey)
                    undo();
                else
                    redo();
            }
            event->accept();
            return true;
        }
    }
    // An open list or menu takes its keys, also the press that follows the shortcut check by
    // which it closed itself.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (QApplication::activePopupWidget())
            m_keyForPopup = static_cast<QKeyEvent *>(event)->key();
    }
    if (event->type() == QEvent::KeyRelease)
        m_keyForPopup.reset();
    if (event->type() == QEvent::KeyPress &&
        m_keyForPopup == static_cast<QKeyEvent *>(event)->key())
        return TqxReportDesigner::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && ours && watched != &canvas() &&
        !isInside(watched, &m_inspector->window())) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleDesignerKey(key, qobject_cast<QWidget *>(watched)))
            return true;
    }
    return TqxReportDesigner::eventFilter(watched, event);
}

void TqxDesignerForm::showEvent(QShowEvent *event)
{
    TqxReportDesigner::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    qApp->installEventFilter(this);
    pressSelectTool();
    canvas().PlacePage();
    if (WholeReport && m_settings.fieldListVisible)
        m_actions->toolBarsMenu()->findChild<QAction *>(QStringLiteral("Pan8"))->setChecked(true);
    const bool firstPlacement =
        !m_services.settings ||
        !dialogs::FormPlacement::isStored(*m_services.settings, QStringLiteral("TqxInspForm"));
    if (firstPlacement)
        placeInspectorBesidePage();
    m_inspector->setVisible(m_settings.inspectorVisible);
    // The desktop maximises the window and stacks it after showing it: the tool windows are
    // placed beside the page it then has and brought in front of it.
    QTimer::singleShot(kWindowSettleMs, this, [this, firstPlacement] {
        if (firstPlacement)
            placeToolWindowsBesidePage();
        raiseToolWindows();
    });
    // Asked once the window is on screen, so the question stands in front of it.
    QTimer::singleShot(0, this, &TqxDesignerForm::offerRecoveryCopy);
}

void TqxDesignerForm::raiseToolWindows()
{
    m_inspector->window().raise();
    if (QWidget *fields = m_fieldList->window())
        fields->raise();
}

void TqxDesignerForm::placeToolWindowsBesidePage()
{
    placeInspectorBesidePage();
    QWidget *fields = m_fieldList->window();
    if (!fields)
        return;
    const QRect inspector = m_inspector->window().frameGeometry();
    fields->move(inspector.left(), inspector.bottom() + 8);
    dialogs::FormPlacement::keepOnScreen(*fields);
}

void TqxDesignerForm::placeInspectorBesidePage()
{
    // The first time it stands at the right of the page area, beside the page rather than over
    // it; later wherever the clerk left it.
    const QWidget &area = *m_scrollBox->viewport();
    const QPoint topRight = area.mapToGlobal(QPoint(area.width(), 0));
    QWidget &inspector = m_inspector->window();
    inspector.move(topRight.x() - inspector.frameGeometry().width() - 4, topRight.y() + 4);
    dialogs::FormPlacement::keepOnScreen(inspector);
}

void TqxDesignerForm::closeEvent(QCloseEvent *event)
{
    const int result = m_modalResult;
    m_modalResult = kCloseResult;
    if (!WholeReport || !m_document.isModified()) {
        m_modalResult = result;
    } else {
        const UnsavedChanges answer = askAboutUnsavedChanges();
        if (answer == UnsavedChanges::StayOpen ||
            (answer == UnsavedChanges::Save && !saveReport())) {
            event->ignore();
            return;
        }
        if (answer == UnsavedChanges::Discard)
            m_document.discardChanges();
        m_modalResult = answer == UnsavedChanges::Save ? result : kCloseResult;
    }
    m_recoveryTimer.stop();
    if (m_recovery)
        m_recovery->discard();
    if (m_help)
        m_help->close();
    m_settings.inspectorVisible = m_inspector->isVisible();
    event->accept();
    emit closed();
}

TqxDesignerForm::UnsavedChanges TqxDesignerForm::askAboutUnsavedChanges()
{
    if (m_services.unsavedChangesQuestion)
        return m_services.unsavedChangesQuestion(m_document);
    switch (m_services.dialogs->messageBox(m_document.saveChangesQuestion(), QStringLiteral("确认"),
                                           platform::mb_YesNoCancel | platform::mb_IconQuestion)) {
    case platform::mrYes:
        return UnsavedChanges::Save;
    case platform::mrNo:
        return UnsavedChanges::KeepUnsaved;
    default:
        return UnsavedChanges::StayOpen;
    }
}

} // namespace tovren::designer
