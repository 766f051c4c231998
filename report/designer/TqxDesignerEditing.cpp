// The designer's edits of the selected objects: clipboard, order, alignment and formatting.
#include "report/designer/ArrangeCommands.h"
#include "report/designer/DesignerActions.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/ObjectClipboard.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/TqxDesignerForm.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/engine/TqxReport.h"
#include "report/model/RunState.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPages.h"
#include "report/platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolBar>

namespace tovren::designer {

namespace {

/// The text tool bar's highlight button.
constexpr int kHighlightTag = 59;

} // namespace

// ---- editing

void TqxDesignerForm::selectAll()
{
    // The canvas changes the selection directly, so selectionChanged must follow for the form to
    // react.
    canvas().selectAll();
    selectionChanged();
}

void TqxDesignerForm::deleteSelection()
{
    canvas().deleteSelection();
}

void TqxDesignerForm::editSelection()
{
    // Nothing opens when single() gives null.
    if (model::TqxView *view = canvas().selection().single())
        openObjectEditor(*view, false);
}

void TqxDesignerForm::afterObjectsChanged()
{
    // Shared tail of edits: the canvas refreshes first, then the selection-driven update runs.
    canvas().refreshAfterChange();
    selectionChanged();
}

void TqxDesignerForm::undo()
{
    // Returns without marking anything when there is no page or the history has nothing to undo;
    // the current page index goes in too.
    if (!DesignedPage || !m_undo.undo(*DesignedPage, m_currentPage))
        return;
    selectRestoredObjects();
    MarkModified(true);
    afterObjectsChanged();
}

void TqxDesignerForm::redo()
{
    if (!DesignedPage || !m_undo.redo(*DesignedPage, m_currentPage))
        return;
    selectRestoredObjects();
    MarkModified(true);
    afterObjectsChanged();
}

void TqxDesignerForm::selectRestoredObjects()
{
    // What was given back stays selected, so the clerk sees it and can go on with it.
    canvas().deselectAll();
    // Ids no longer found on the page (index below 0) are skipped.
    for (const qint32 id : m_undo.lastRestoredIds()) {
        const qsizetype index = DesignedPage->FindObjectById(id);
        if (index >= 0)
            canvas().stateMachine().selection().add(*DesignedPage->object(index));
    }
}

void TqxDesignerForm::copySelection()
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // The internal clipboard is replaced first, then the desktop clipboard receives the MIME data.
    // QClipboard takes ownership of the QMimeData object.
    m_clipboard->copySelection(*DesignedPage);
    QGuiApplication::clipboard()->setMimeData(m_clipboard->toMimeData(*DesignedPage));
    // refreshCommands follows because the clipboard's contents have changed.
    refreshCommands();
}

void TqxDesignerForm::cutSelection()
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // The step is recorded before copying and deleting, while the objects are still on the page.
    recordStep(TqxUndoKind::ukDelete);
    copySelection();
    // m_stepRecorded is true while the canvas deletes, so the deletion runs with the step above
    // already marked as recorded. The rollback puts the earlier value back when the scope ends.
    const QScopedValueRollback<bool> recorded(m_stepRecorded, true);
    canvas().deleteSelection();
    // The focus object is cleared, since it may have been one of the deleted objects.
    canvas().stateMachine().selection().setFocusObject(nullptr);
    selectionChanged();
}

void TqxDesignerForm::paste()
{
    if (!DesignedPage)
        return;
    // The internal contents are the default source.
    QList<QByteArray> streams = m_clipboard->streams();
    // Objects copied in another running copy of the program arrive through the desktop.
    if (const QMimeData *desktop = QGuiApplication::clipboard()->mimeData()) {
        QString problem;
        const std::optional<QList<QByteArray>> offered =
            ObjectClipboard::fromMimeData(*desktop, &problem);
        // A damaged offer of ours stops the paste with an error, even when the internal clipboard
        // holds objects.
        if (!problem.isEmpty()) {
            showError(problem);
            return;
        }
        // No offer of ours (nullopt with no problem) keeps the internal streams; a readable offer
        // replaces them.
        if (offered)
            streams = *offered;
    }
    if (streams.isEmpty())
        return;
    const ClipboardPaste::Result result = ClipboardPaste::paste(
        streams, m_report.Pages(), *DesignedPage, canvas().pos(), m_settings.gridSize);
    // A problem means nothing joined the page, so no step is recorded.
    if (!result.problem.isEmpty()) {
        showError(result.problem);
        return;
    }
    canvas().stateMachine().selection().setFocusObject(nullptr);
    // Unlike the other edits here, the step is recorded after the objects have joined the page.
    recordStep(TqxUndoKind::ukInsert);
    // pageListChanged runs because the paste was handed the report's whole page list.
    pageListChanged();
    afterObjectsChanged();
}

void TqxDesignerForm::bringToFront()
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // The reorder step is recorded before ArrangeCommands changes the page.
    recordStep(TqxUndoKind::ukReorder);
    // No reference object is used; the canvas size is passed as in every ArrangeCommands use here.
    ArrangeCommands(*DesignedPage, nullptr, canvas().size()).bringToFront();
    afterObjectsChanged();
}

void TqxDesignerForm::sendToBack()
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    recordStep(TqxUndoKind::ukReorder);
    ArrangeCommands(*DesignedPage, nullptr, canvas().size()).sendToBack();
    afterObjectsChanged();
}

void TqxDesignerForm::fitToGrid()
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // No recordStep call precedes this; the change runs inside editSelection.
    editSelection([&] {
        ArrangeCommands(*DesignedPage, nullptr, canvas().size()).fitToGrid(m_settings.gridSize);
    });
}

void TqxDesignerForm::alignSelection(int button)
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    const CanvasSelection &selection = canvas().selection();
    // The focus object is the alignment reference; without one, the last-selected object is.
    model::TqxView *reference = selection.focusObject()
                                    ? selection.focusObject()
                                    : DesignedPage->object(selection.lastSelectedIndex());
    editSelection([&] {
        // button is cast straight to ArrangeCommands::Alignment, so the tool bar's numbers must
        // match that enum's values.
        ArrangeCommands(*DesignedPage, reference, canvas().size())
            .align(ArrangeCommands::Alignment(button));
    });
}

void TqxDesignerForm::applyFormatting(int tag)
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // The highlight button opens the inspector's highlight editor instead of changing formatting.
    if (tag == kHighlightTag) {
        m_inspector->editHighlight();
        return;
    }
    // Recording the step shows the bars for the objects as they still are, which sets the
    // toggles back: what the clerk pressed is read before.
    QHash<QString, bool> pressed;
    for (const char *name :
         {"FrB1", "FrB2", "FrB3", "FrB4", "FnB1", "FnB2", "FnB3", "FnB4", "AlB4", "AlB5", "AlB7"}) {
        const QString toggle = QString::fromLatin1(name);
        pressed.insert(toggle, m_formatting->action(toggle)->isChecked());
    }
    // Only the toggles listed above are stored; any other name passed to down reads as false.
    const auto down = [&pressed](const char *name) {
        return pressed.value(QString::fromLatin1(name));
    };
    editSelection([&] { applyFormattingCommand(tag, down); });
}

void TqxDesignerForm::applyFormattingCommand(int tag, const std::function<bool(const char *)> &down)
{
    // A fresh SelectionFormatting for each command, working on the page and the shared last-used
    // format.
    SelectionFormatting formatting(*DesignedPage, m_lastFormat);
    switch (tag) {
    case 1:
        // Frame-line buttons 1 to 4: the toggle's new state decides whether the line goes on or
        // off.
        formatting.setFrameLine(model::qxftTop, down("FrB1"));
        break;
    case 2:
        formatting.setFrameLine(model::qxftLeft, down("FrB2"));
        break;
    case 3:
        formatting.setFrameLine(model::qxftBottom, down("FrB3"));
        break;
    case 4:
        formatting.setFrameLine(model::qxftRight, down("FrB4"));
        break;
    case 9:
        formatting.setFontStyleBit(model::fsBold, down("FnB1"));
        break;
    case 10:
        formatting.setFontStyleBit(model::fsItalic, down("FnB2"));
        break;
    case 18:
        formatting.setFontStyleBit(model::fsUnderline, down("FnB3"));
        break;
    case 11:
    case 12:
    case 13:
        // Tags 11, 12 and 13 give alignments 0, 1 and 2 (left, right, centre); tag 22 gives 3,
        // width.
        formatting.setHorizontalAlignment(tag - 11);
        break;
    case 22:
        formatting.setHorizontalAlignment(3);
        break;
    case 14:
        formatting.setRotated(down("AlB4"));
        break;
    case FormattingToolBars::kShrinkToFitTag:
        formatting.setShrinkToFit(down("FnB4"));
        break;
    case 15:
        // AlB5 wins over AlB7; with neither down, the text goes to the top.
        formatting.setVerticalAlignment(down("AlB5") ? 1 : down("AlB7") ? 2 : 0);
        break;
    case 20:
        formatting.setAllFrameLines(true);
        break;
    case 21:
        formatting.setAllFrameLines(false);
        break;
    default:
        // Tags 25 to 30 choose frame styles 0 to 5; any other tag changes nothing.
        if (tag >= 25 && tag <= 30)
            formatting.setFrameStyle(tag - 25);
        break;
    }
}

void TqxDesignerForm::applyFontName(const QString &family)
{
    // An empty family is ignored.
    if (!DesignedPage || canvas().selection().isEmpty() || family.isEmpty())
        return;
    editSelection([&] { SelectionFormatting(*DesignedPage, m_lastFormat).setFontName(family); });
}

void TqxDesignerForm::applyFontSize(const QString &text)
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // Checked here, before editSelection, so a rejected value records nothing and changes nothing;
    // setFontSize parses the text again.
    if (!SelectionFormatting::parseFontSize(text)) {
        showError(
            QStringLiteral("\"%1\" 不是有效的字体大小, 请输入 1 到 1638 之间的整数。").arg(text));
        refreshCommands();
        return;
    }
    editSelection([&] { SelectionFormatting(*DesignedPage, m_lastFormat).setFontSize(text); });
}

void TqxDesignerForm::applyFrameWidth(const QString &text)
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    // Same early check as for the font size: "1,5" passes, while "0" or "abc" stops here with an
    // error.
    if (!SelectionFormatting::parseFrameWidth(text)) {
        showError(QStringLiteral("\"%1\" 不是有效的框线宽, 请输入一个正数, 例如 1,5。").arg(text));
        refreshCommands();
        return;
    }
    editSelection([&] { SelectionFormatting(*DesignedPage, m_lastFormat).setFrameWidth(text); });
}

void TqxDesignerForm::applyColour(int tag, model::ColorRef colour)
{
    if (!DesignedPage || canvas().selection().isEmpty())
        return;
    editSelection([&] {
        SelectionFormatting formatting(*DesignedPage, m_lastFormat);
        // Tag 5 sets the fill colour and 19 the frame colour; any other tag sets the font colour.
        if (tag == 5)
            formatting.setFillColor(colour);
        else if (tag == 19)
            formatting.setFrameColor(colour);
        else
            formatting.setFontColor(colour);
    });
}

void TqxDesignerForm::openFontDialog()
{
    if (!DesignedPage)
        return;
    // The dialog starts from the last-selected object, which must still be selected, be a text and
    // allow its contents to be edited.
    model::TqxView *reference = DesignedPage->object(canvas().selection().lastSelectedIndex());
    if (!reference || !reference->Selected || reference->ObjectKind != model::okText ||
        (reference->Restrictions & rsNoEditContents))
        return;
    const auto &text = static_cast<const model::TqxMemoView &>(*reference);
    std::optional<DesignerDialogs::ChosenFont> chosen =
        m_services.designerDialogs->chooseFont(text.Font, text.FontColor);
    // When no font is chosen, nothing changes.
    if (!chosen)
        return;
    // The reference's font and colour before the dialog are the baseline against which
    // applyFontChanges finds what was changed.
    const QFont before = text.Font;
    const model::ColorRef beforeColour = text.FontColor;
    editSelection([&] {
        SelectionFormatting(*DesignedPage, m_lastFormat)
            .applyFontChanges(before, beforeColour, chosen->font, chosen->colour);
    });
}

} // namespace tovren::designer
