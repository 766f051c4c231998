/*
 * Runs the report designer window: it builds the window and its tool windows, keeps the modified
 * flag, undo steps and recovery timer in step, and shows one page of the report at a time on a
 * shared canvas. Changes reach the report through recordStep or editSelection, which record an
 * undo step on the current page and then mark the report modified. The page shown lives in three
 * places at once (DesignedPage, the run state's current page and the canvas), so releasePage must
 * clear all three before a page is freed, and showPage sets all three again. A dialog page is
 * shown in its own window, and other pages inside the scroll box.
 */
#include "report/designer/TqxDesignerForm.h"

#include "report/barcode/TqxBarcodeView.h"
#include "report/chart/TqxChartView.h"
#include "report/designer/DesignerActions.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/FormImageCommand.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/ObjectClipboard.h"
#include "report/designer/ObjectEditors.h"
#include "report/designer/ObjectMenuItems.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/PageListCommands.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/PageTabBar.h"
#include "report/designer/RecoveryCopy.h"
#include "report/designer/StatusBarContent.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/designer/TqxPageForm.h"
#include "report/engine/TqxReport.h"
#include "report/model/RunState.h"
#include "report/model/TqxPages.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QToolBar>

namespace tovren::designer {

namespace {

const QString kFormClass = QString::fromLatin1(DesignerSettings::kFormClass);

} // namespace

TqxDesignerForm::TqxDesignerForm(engine::TqxReport &report, bool wholeReport,
                                 const Services &services, QWidget *parent)
    : TqxReportDesigner(wholeReport, parent)
    , m_report(report)
    , m_services(services)
    , m_document(report, wholeReport)
    , m_actions(new DesignerActions(this))
{
    // Both dialog services are used without null checks all through the designer, so they are
    // required.
    Q_ASSERT(m_services.dialogs && m_services.designerDialogs);
    // Uses the clipboard the services share if one is given, and otherwise one owned by this form
    // and freed with it.
    if (!m_services.clipboard)
        m_ownClipboard = std::make_unique<ObjectClipboard>();
    m_clipboard = m_services.clipboard ? m_services.clipboard : m_ownClipboard.get();
    setObjectName(kFormClass);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(DesignerActions::icon(QStringLiteral("Designer")));
    // Without a settings store the form keeps its default DesignerSettings.
    if (m_services.settings)
        m_settings = DesignerSettings::load(*m_services.settings, WholeReport);
    // Recovery copies are kept only when the whole report is designed and a folder is given; every
    // later recovery call checks m_recovery first.
    if (WholeReport && !m_services.recoveryFolder.isEmpty())
        m_recovery = std::make_unique<RecoveryCopy>(m_services.recoveryFolder);
    m_recoveryTimer.setInterval(kRecoveryIntervalMs);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &TqxDesignerForm::writeRecoveryCopy);
    // The inspector is built after buildWindow, and loadSettings runs later still, because it
    // places the inspector and the tool bars that buildWindow makes.
    buildWindow();
    m_inspector = new DesignerInspector(*this, *m_services.dialogs, *m_services.designerDialogs);
    stackToolWindows();
    connectCommands();
    applyMode();

    // What the window shows when it opens.
    // Changes kept unsaved from an earlier opening are still unsaved: saving stays possible and
    // closing asks again.
    MarkModified(WholeReport && m_report.Modified);
    // The form starts with DesignChanged cleared; editSelection uses this flag and puts it back
    // when an edit turns out to change nothing.
    m_report.DesignChanged = false;
    model::runState().drawingMode = model::DrawingMode::Designing;
    // New texts are in Arial, which the font rules give a face of the same measure wherever it
    // is not installed under its own name; the first installed family would be a stranger.
    m_lastFormat.fontName = QStringLiteral("Arial");
    m_lastFormat.fontSizePoints = 10;
    loadSettings();
    showPage(0);
    updateCaption();
}

TqxDesignerForm::~TqxDesignerForm()
{
    qApp->removeEventFilter(this);
    // Settings are saved only when a store exists, because saveSettings writes to it without
    // checking.
    if (m_services.settings)
        saveSettings();
    // Hands the document name back to the report, so a later designer session or save starts from
    // it.
    if (WholeReport)
        m_report.FileName = m_document.documentName();
    // Detaches the canvas from its page before the page window, which may hold the canvas as a
    // child, is deleted.
    canvas().setPage(nullptr, -1);
    delete m_pageWindow;
}

// ---- the designer as the library sees it

bool TqxDesignerForm::IsModified() const
{
    return m_document.isModified();
}

void TqxDesignerForm::MarkModified(bool modified)
{
    m_document.markModified(modified);
    // The N20 action's enabled state follows the modified flag here and in afterReportReplaced.
    action("N20")->setEnabled(modified);
    // The first modification starts the recovery timer. Nothing here stops it, and
    // writeRecoveryCopy itself skips writing while the report is unmodified.
    if (modified && m_recovery && !m_recoveryTimer.isActive())
        m_recoveryTimer.start();
}

void TqxDesignerForm::PrepareUndoStep()
{
    recordUndoStep(UndoStepKind::Edit);
}

void TqxDesignerForm::preparePageScriptStep()
{
    // The page's script is recorded only when undo is on and a page is shown, but the report is
    // marked modified either way.
    if (!m_settings.disableUndo && DesignedPage)
        m_undo.recordPageScript(*DesignedPage, m_currentPage);
    MarkModified(true);
    refreshCommands();
}

void TqxDesignerForm::forgetPageSteps()
{
    // Drops the undo steps of the current page only; steps for other pages stay.
    m_undo.forgetPage(m_currentPage);
    refreshCommands();
}

void TqxDesignerForm::RefreshAfterChange()
{
    canvas().refreshAfterChange();
    updateStatusBar();
    m_inspector->refill();
}

void TqxDesignerForm::RepaintPage()
{
    canvas().update();
}

void TqxDesignerForm::FocusObjectByName(const QString &name)
{
    model::TqxPage *page = DesignedPage;
    model::TqxView *view = page ? page->FindObjectByName(name) : nullptr;
    if (view) {
        canvas().deselectAll();
        canvas().stateMachine().selection().selectOnly(*view);
        canvas().refreshAfterChange();
        selectionChanged();
        return;
    }
    // A name that matches no object may name a page: "Page3" or "page3" gives 3 and shows index 2.
    // "Page0", numbers past the page count and a non-number after the prefix do nothing.
    if (name.startsWith(QStringLiteral("Page"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int number = name.mid(4).toInt(&ok);
        if (ok && number >= 1 && number <= m_report.Pages().Count())
            showPage(number - 1);
    }
}

QString TqxDesignerForm::PickDatabaseField(const QString &)
{
    const std::optional<QString> field = m_services.designerDialogs->chooseDataField(m_report);
    // Wraps the chosen field in brackets, so "Total" comes back as "[Total]". A cancelled choice
    // gives an empty string.
    return field ? u'[' + *field + u']' : QString();
}

QString TqxDesignerForm::PickExpression(const QString &text)
{
    const std::optional<QString> built =
        m_services.designerDialogs->buildExpression(m_report, text);
    // A cancelled expression dialog gives an empty string, just as PickDatabaseField does.
    return built ? bracketedExpression(*built) : QString();
}

void TqxDesignerForm::editDictionary()
{
    // Outside whole-report designing the dictionary is never edited.
    if (!WholeReport || !m_services.designerDialogs->editDictionary(m_report))
        return;
    MarkModified(true);
    emit dictionaryChanged();
}

// ---- the canvas's host

std::optional<int> TqxDesignerForm::chooseBandType(bool pageIsSubReportTarget)
{
    if (!DesignedPage)
        return std::nullopt;
    return m_services.designerDialogs->chooseBandType(*DesignedPage, pageIsSubReportTarget);
}

void TqxDesignerForm::pressSelectTool()
{
    action("OB1")->setChecked(true);
    // A default ObjectTool is the select tool, which updateStatusBar tests with isSelect.
    m_tool = ObjectTool{};
    m_stickyTool = false;
}

void TqxDesignerForm::recordUndoStep(UndoStepKind kind)
{
    // With m_stepRecorded set, a Delete request is dropped; Insert and Edit are always recorded.
    if (m_stepRecorded && kind == UndoStepKind::Delete)
        return; // the command that deletes has recorded its step already
    switch (kind) {
    case UndoStepKind::Insert:
        recordStep(TqxUndoKind::ukInsert);
        break;
    case UndoStepKind::Delete:
        recordStep(TqxUndoKind::ukDelete);
        break;
    case UndoStepKind::Edit:
        recordStep(TqxUndoKind::ukEdit);
        break;
    }
}

bool TqxDesignerForm::recordStep(TqxUndoKind kind)
{
    // Every recorded change marks the report, even with undo switched off.
    const bool recorded = !m_settings.disableUndo && DesignedPage &&
                          m_undo.record(kind, *DesignedPage, m_currentPage);
    MarkModified(true);
    refreshCommands();
    return recorded;
}

void TqxDesignerForm::editSelection(const std::function<void()> &change)
{
    const bool wasModified = m_document.isModified();
    const bool wasDesignChanged = m_report.DesignChanged;
    const bool recorded = recordStep(TqxUndoKind::ukEdit);
    change();
    // If the change left the page as it was, the step just recorded is dropped and the modified
    // and DesignChanged flags go back to their earlier values. A command that does nothing
    // therefore leaves no undo entry and no unsaved state. With undo off nothing is recorded, so
    // the report stays marked modified.
    if (recorded && m_undo.dropNewestIfUnchanged(*DesignedPage)) {
        MarkModified(wasModified);
        m_report.DesignChanged = wasDesignChanged;
        refreshCommands();
        selectionChanged();
        return;
    }
    afterObjectsChanged();
}

void TqxDesignerForm::clearHistories()
{
    m_undo.clear();
    refreshCommands();
}

void TqxDesignerForm::selectionChanged()
{
    refreshCommands();
    updateStatusBar();
    if (m_inspector)
        m_inspector->refill();
}

void TqxDesignerForm::selectionGeometryChanged()
{
    updateStatusBar();
    m_inspector->refill();
}

void TqxDesignerForm::showTrackingRect(const std::optional<TrackingRect> &rect)
{
    m_tracking = rect;
    updateStatusBar();
}

void TqxDesignerForm::openObjectEditor(model::TqxView &view, bool textEditor)
{
    // Charts and barcodes have their own editors and are checked before the text test. A text
    // object, or any object when textEditor is set, goes to the text editor.
    if (auto *chart = dynamic_cast<chart::TqxChartView *>(&view)) {
        editChart(*chart);
        return;
    }
    if (auto *code = dynamic_cast<barcode::TqxBarcodeView *>(&view)) {
        editBarcode(*code);
        return;
    }
    if (textEditor || view.ObjectKind == model::okText) {
        editObjectText(view);
        return;
    }
    if (!DesignedPage)
        return;
    // The general editors record an edit step through the callback, and they are given that
    // callback only here and not for a new insertion.
    ObjectEditors editors(*m_services.designerDialogs, m_report,
                          [this] { recordStep(TqxUndoKind::ukEdit); });
    if (editors.open(view, *DesignedPage) == ObjectEditors::Outcome::Changed) {
        RefreshAfterChange();
        return;
    }
}

bool TqxDesignerForm::editInsertedObject(model::TqxView &view)
{
    // No edit step: the insertion's step, recorded after, holds what the editor gave.
    return DesignedPage && ObjectEditors(*m_services.designerDialogs, m_report, nullptr)
                                   .open(view, *DesignedPage) != ObjectEditors::Outcome::Cancelled;
}

void TqxDesignerForm::editChart(chart::TqxChartView &chart)
{
    if (!m_services.designerDialogs->editChart(chart, [this] { PrepareUndoStep(); }))
        return;
    MarkModified(true);
    RefreshAfterChange();
}

void TqxDesignerForm::editBarcode(barcode::TqxBarcodeView &code)
{
    DesignerDialogs::TextEditing editing;
    editing.pickExpression = [this] { return PickExpression({}); };
    editing.pickDatabaseField = [this] { return PickDatabaseField({}); };
    editing.prepareUndoStep = [this] { PrepareUndoStep(); };
    if (!m_services.designerDialogs->editBarcode(code, editing))
        return;
    MarkModified(true);
    RefreshAfterChange();
}

void TqxDesignerForm::editObjectText(model::TqxView &view)
{
    DesignerDialogs::TextEditing editing;
    editing.syntaxHighlight = m_settings.syntaxHighlight;
    editing.pickExpression = [this] { return PickExpression({}); };
    editing.pickDatabaseField = [this] { return PickDatabaseField({}); };
    editing.prepareUndoStep = [this] { PrepareUndoStep(); };
    if (m_services.designerDialogs->editText(view, editing))
        RefreshAfterChange();
}

void TqxDesignerForm::openContextMenu(const QPoint &globalPosition)
{
    canvasMenu().popup(globalPosition);
}

QMenu &TqxDesignerForm::canvasMenu()
{
    // The menu is rebuilt on every opening, so its object items always match the current
    // selection.
    m_canvasMenu->clear();
    m_canvasMenu->addActions(m_actions->canvasMenuActions());
    m_canvasMenu->addSeparator();
    m_canvasMenu->addAction(action("N6"));
    ObjectMenuItems::Dialogs dialogs;
    dialogs.openFont = [this] { openFontDialog(); };
    dialogs.openFormat = [this] { m_inspector->editDisplayFormat(); };
    const std::vector<ObjectMenuItem> items =
        ObjectMenuItems::forSelection(canvas().selection(), dialogs);
    for (const ObjectMenuItem &item : items) {
        if (item.kind == ObjectMenuItem::Kind::Separator) {
            m_canvasMenu->addSeparator();
            continue;
        }
        QAction *entry = m_canvasMenu->addAction(item.caption);
        entry->setEnabled(item.enabled);
        entry->setCheckable(item.kind == ObjectMenuItem::Kind::Check);
        entry->setChecked(item.checked);
        connect(entry, &QAction::triggered, this,
                [this, run = item.run, opensDialog = item.opensDialog] {
                    // Items that open a dialog run as they are and then refresh the page. Other
                    // items go through editSelection, which records an undo step and drops it
                    // again if nothing changed.
                    if (opensDialog) {
                        run();
                        RefreshAfterChange();
                    } else {
                        editSelection(run);
                    }
                });
    }
    return *m_canvasMenu;
}

// ---- enabling and the status bar

int TqxDesignerForm::selectionKind() const
{
    // Packs the selection into bits: 1 one band, 2 one text, 4 one other object, 8 several
    // objects, plus 16 when the designer clipboard holds objects. For example, one text object
    // with a full clipboard gives 2|16 = 18.
    const CanvasSelection &selection = canvas().selection();
    const int clipboard = m_clipboard->isEmpty() ? 0 : 16;
    const int count = selection.count();
    if (count == 0)
        return clipboard;
    if (count > 1)
        return 8 | clipboard;
    const model::TqxView &view = *selection.single();
    if (view.ObjectKind == model::okBand)
        return 1 | clipboard;
    return (view.ObjectKind == model::okText ? 2 : 4) | clipboard;
}

void TqxDesignerForm::refreshCommands()
{
    // The mask drops the clipboard bit, so 18 becomes 2 and kind 0 means nothing is selected.
    const int kind = selectionKind() & 15;
    const bool anything = kind != 0;
    const bool reportPage = DesignedPage && DesignedPage->PageType == model::TqxPage::ptReport;
    for (const char *name : {"N27", "N11", "N12", "N32", "N33", "GB3"})
        action(QString::fromLatin1(name))->setEnabled(anything);
    const QMimeData *desktop = QGuiApplication::clipboard()->mimeData();
    // Pasting is possible from the designer's own clipboard or from the system clipboard when it
    // carries the object format.
    action("N13")->setEnabled(!m_clipboard->isEmpty() ||
                              (desktop && desktop->hasFormat(ObjectClipboard::kMimeType)));
    // N36 needs exactly one object, whatever its kind; several selected objects (kind 8) disable
    // it.
    action("N36")->setEnabled(kind == 1 || kind == 2 || kind == 4);
    // A scan belongs to a template page; a prepared page never carries one.
    const bool templatePage = reportPage && WholeReport;
    action("FormImageSet")->setEnabled(templatePage);
    action("FormImageClear")->setEnabled(templatePage && DesignedPage->formImage);
    // A step is undone only on its own page, so the commands say so on the others.
    action("N46")->setEnabled(m_undo.canUndoOn(m_currentPage));
    action("N48")->setEnabled(m_undo.canRedoOn(m_currentPage));
    // Formatting needs a text, another single object or several objects on a report page. The
    // second flag is for text or several objects, and the third for any selection.
    m_formatting->enable((kind == 2 || kind == 4 || kind == 8) && reportPage,
                         kind == 2 || kind == 8, anything);
    if (DesignedPage) {
        if (const std::optional<FormattingState> state = FormattingState::of(*DesignedPage))
            m_formatting->show(*state);
    }
}

void TqxDesignerForm::updateStatusBar()
{
    StatusBarContent::Input input;
    input.selection = &canvas().selection();
    input.groupBox = &canvas().stateMachine().groupBox();
    input.units = m_settings.units;
    input.insertionToolArmed = !m_tool.isSelect();
    // The tracking rect is either a point (the mouse position) or an area being tracked, and each
    // fills a different status-bar field.
    if (m_tracking && m_tracking->isPoint()) {
        // A point is where the mouse is; it is worth showing only when nothing else is.
        if (input.selection->isEmpty() && !input.insertionToolArmed)
            input.mouse = m_tracking->topLeft();
    } else if (m_tracking) {
        input.tracking = m_tracking;
    }
    m_statusBar->setContent(StatusBarContent::compute(input));
}

void TqxDesignerForm::updateCaption()
{
    setWindowTitle(m_document.windowCaption());
}

// ---- pages

void TqxDesignerForm::rebuildTabs()
{
    m_tabs->setCaptions(PageListCommands(m_report.Pages()).tabCaptions(), m_currentPage);
}

void TqxDesignerForm::releasePage()
{
    // Called before the page goes away, so nothing reads it in between.
    canvas().setPage(nullptr, -1);
    // All three references must be cleared together, so that neither the canvas nor the run state
    // keeps the freed page.
    DesignedPage = nullptr;
    model::runState().currentPage = nullptr;
}

void TqxDesignerForm::showPage(int index)
{
    model::TqxPages &pages = m_report.Pages();
    // With no pages nothing changes, and the old page stays current.
    if (pages.Count() == 0)
        return;
    // Clamps the index into range: index 5 with three pages shows index 2, and a negative index
    // shows index 0.
    m_currentPage = std::clamp(index, 0, int(pages.Count()) - 1);
    DesignedPage = pages.page(m_currentPage);
    model::runState().currentPage = DesignedPage;
    presentPage(*DesignedPage);
    // Each page shown starts scrolled to its top-left corner.
    m_scrollBox->horizontalScrollBar()->setValue(0);
    m_scrollBox->verticalScrollBar()->setValue(0);
    // The report's data may have changed since the last page was shown.
    m_fieldCaptions = FieldCaptions(m_report);
    // Passes the newly built captions to the canvas, or none, following the setting.
    setFieldTitlesShown(m_settings.fieldTitles);
    canvas().setPage(&pages, m_currentPage);
    rebuildTabs();
    // A tracking rect from the page before would be wrong here.
    m_tracking.reset();
    selectionChanged();
}

void TqxDesignerForm::presentPage(model::TqxPage &page)
{
    const bool dialogPage = page.PageType == model::TqxPage::ptDialog;
    // On a dialog page the canvas is reparented into its own page window, and on the next
    // non-dialog page it is moved back into the scroll box before that window is deleted.
    if (dialogPage && !m_pageWindow) {
        m_pageWindow = new TqxPageForm(this);
        m_pageWindow->setObjectName(QStringLiteral("PageWindow"));
        m_pageWindow->setWindowIcon(windowIcon());
        m_pageWindow->setKeyHandler([this](QKeyEvent *key) { return handleDesignerKey(key); });
        canvas().setParent(m_pageWindow);
        canvas().setAutoFillBackground(true);
        canvas().show();
    } else if (!dialogPage && m_pageWindow) {
        canvas().setParent(m_scrollBox->widget());
        canvas().show();
        delete m_pageWindow;
    }
    if (!m_pageWindow)
        return;
    // The hook is cleared first, so that setGeometry below is not taken for a user move that marks
    // the report modified.
    m_pageWindow->setMoveHook(nullptr);
    m_pageWindow->setGeometry(page.Left, page.Top, page.Width, page.Height);
    m_pageWindow->setWindowTitle(page.Caption);
    QPalette palette = canvas().palette();
    palette.setColor(QPalette::Window, model::toQColor(page.Color));
    canvas().setPalette(palette);
    m_pageWindow->show();
    // Moving or sizing the window moves or sizes the dialog the page becomes.
    m_pageWindow->setMoveHook([this, &page](const QRect &bounds) {
        // Bounds equal to the page's own leave the report unmodified.
        if (QRect(page.Left, page.Top, page.Width, page.Height) == bounds)
            return;
        page.Left = bounds.x();
        page.Top = bounds.y();
        page.Width = bounds.width();
        page.Height = bounds.height();
        canvas().PlacePage();
        MarkModified(true);
    });
}

void TqxDesignerForm::addPage()
{
    canvas().deselectAll();
    PageListCommands commands(m_report.Pages());
    // The new page is added first so the options dialog can edit it in place. If the dialog is
    // cancelled the page is deleted again and the page shown before is shown once more.
    const qsizetype added = commands.addPage();
    bool unlimitedHeight = m_settings.unlimitedHeight;
    if (m_services.designerDialogs->editPageOptions(*m_report.Pages().page(added),
                                                    unlimitedHeight)) {
        // The unlimited-height choice is kept in the settings only when the dialog is accepted.
        m_settings.unlimitedHeight = unlimitedHeight;
        MarkModified(true);
        showPage(int(added));
    } else {
        m_report.Pages().Delete(added);
        showPage(m_currentPage);
    }
}

void TqxDesignerForm::addDialogPage()
{
    const qsizetype added = PageListCommands(m_report.Pages()).addDialogPage();
    MarkModified(true);
    showPage(int(added));
}

void TqxDesignerForm::deletePage()
{
    // The last remaining page is never deleted.
    if (m_report.Pages().Count() <= 1)
        return;
    if (m_services.dialogs->messageBox(QStringLiteral("删除该页吗?"), QStringLiteral("确认"),
                                       platform::mb_YesNo | platform::mb_IconQuestion) !=
        platform::mrYes)
        return;
    MarkModified(true);
    // The canvas lets go of the page before it is deleted, and histories are cleared because undo
    // steps refer to pages by index.
    releasePage();
    PageListCommands(m_report.Pages()).deletePage(m_currentPage);
    clearHistories();
    m_currentPage = 0;
    showPage(0);
}

void TqxDesignerForm::movePage(int from, int to)
{
    if (!PageListCommands(m_report.Pages()).movePage(from, to))
        return;
    // Moving shifts page indices, so every undo step is dropped.
    clearHistories();
    MarkModified(true);
    // The moved page stays on show, now under its new tab.
    showPage(to);
}

void TqxDesignerForm::editPageOptions()
{
    if (!DesignedPage)
        return;
    bool unlimitedHeight = m_settings.unlimitedHeight;
    if (!m_services.designerDialogs->editPageOptions(*DesignedPage, unlimitedHeight))
        return;
    m_settings.unlimitedHeight = unlimitedHeight;
    MarkModified(true);
    showPage(m_currentPage);
}

void TqxDesignerForm::chooseFormImage()
{
    // formImageChanged runs only when the command reports that the image was set or cleared.
    if (DesignedPage && FormImageCommand(*m_services.dialogs).choose(*DesignedPage))
        formImageChanged();
}

void TqxDesignerForm::clearFormImage()
{
    if (DesignedPage && FormImageCommand(*m_services.dialogs).clear(*DesignedPage))
        formImageChanged();
}

void TqxDesignerForm::formImageChanged()
{
    MarkModified(true);
    refreshCommands();
    RepaintPage();
}

} // namespace tovren::designer
