// The designer's file commands, options, help and recovery copies.
#include "report/designer/DesignerActions.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/FieldListWindow.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/GrayedIcon.h"
#include "report/designer/HelpTopics.h"
#include "report/designer/HelpWindow.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/PageListCommands.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/RecoveryCopy.h"
#include "report/designer/ToolBarPlacement.h"
#include "report/designer/TqxDesignerForm.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/dialogs/DialogPictures.h"
#include "report/dialogs/FormPlacement.h"
#include "report/dialogs/TqxInsFieldsForm.h"
#include "report/dialogs/TqxInspForm.h"
#include "report/engine/TqxReport.h"
#include "report/model/RunState.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxPages.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace tovren::designer {

namespace {

const QString kFormClass = QString::fromLatin1(DesignerSettings::kFormClass);

} // namespace

// ---- files

bool TqxDesignerForm::settleUnsavedChanges()
{
    // A part designer (WholeReport false) or an unmodified report never asks; the caller may go
    // on.
    if (!WholeReport || !m_document.isModified())
        return true;
    const int answer =
        m_services.dialogs->messageBox(m_document.saveChangesQuestion(), QStringLiteral("确认"),
                                       platform::mb_YesNoCancel | platform::mb_IconQuestion);
    if (answer == platform::mrCancel)
        return false;
    // No means go on and drop the changes. Yes goes on only if saving succeeds, so a cancelled
    // Save As dialog also stops the command that asked.
    return answer != platform::mrYes || saveReport();
}

void TqxDesignerForm::afterReportReplaced()
{
    // Undo steps and the shown page belong to the old report, so they are cleared before the first
    // page of the new one is shown.
    m_fieldList->refresh();
    clearHistories();
    releasePage();
    m_currentPage = 0;
    showPage(0);
    updateCaption();
    // Keeps N20 in step with a report that may already be marked modified, such as one just opened
    // or restored.
    action("N20")->setEnabled(m_document.isModified());
}

void TqxDesignerForm::newBlankReport()
{
    if (!settleUnsavedChanges())
        return;
    // The page is released before newBlank frees it, so the canvas never draws a deleted page.
    releasePage();
    m_document.newBlank();
    if (m_recovery)
        m_recovery->discard();
    afterReportReplaced();
}

void TqxDesignerForm::newFromTemplate()
{
    // Taking a gallery template replaces the report, so unsaved changes are settled first.
    if (!settleUnsavedChanges())
        return;
    const std::optional<QString> chosen =
        m_services.designerDialogs->chooseGalleryTemplate(m_report);
    if (!chosen)
        return;
    // Released only after a template is chosen, so cancelling the gallery leaves the page shown.
    releasePage();
    m_document.takeGalleryTemplate(*chosen);
    afterReportReplaced();
}

void TqxDesignerForm::openReport()
{
    if (!settleUnsavedChanges())
        return;
    const platform::FileChoice choice = m_services.dialogs->chooseFileToOpen(
        QStringLiteral("打开"), DesignerDocument::openFilters());
    if (choice.fileName.isEmpty())
        return;
    // The second filter opens a dictionary into the current report instead of replacing it, so the
    // page stays shown and only the modified flag changes.
    if (choice.filterIndex == 1) {
        if (m_document.openDictionary(choice.fileName))
            MarkModified(true);
        return;
    }
    releasePage();
    const bool opened = m_document.openTemplate(choice.fileName);
    // The recovery copy is dropped only when the template opened, but the designer resets its view
    // either way.
    if (opened && m_recovery)
        m_recovery->discard();
    afterReportReplaced();
}

bool TqxDesignerForm::saveReport()
{
    // An untitled report has no file to write to, so it goes through Save As.
    if (m_document.isUntitled())
        return saveReportAs();
    if (!m_document.save())
        return false;
    MarkModified(false);
    if (m_recovery)
        m_recovery->discard();
    updateCaption();
    m_statusBar->showMessage(m_document.savedMessage());
    return true;
}

bool TqxDesignerForm::saveReportAs()
{
    // Offers the current name only for a report that has been saved before.
    const QString suggested = m_document.isUntitled() ? QString() : m_document.documentName();
    const platform::FileChoice choice = m_services.dialogs->chooseFileToSave(
        QStringLiteral("保存"), DesignerDocument::saveFilters(), suggested, 0);
    if (choice.fileName.isEmpty())
        return false;
    // The chosen filter index is clamped into the four SaveKind values, so an out-of-range index
    // gives the nearest kind.
    const auto kind = DesignerDocument::SaveKind(std::clamp(choice.filterIndex, 0, 3));
    bool accepted = false;
    if (kind == DesignerDocument::SaveKind::Gallery) {
        const std::optional<DesignerDialogs::GalleryDescription> description =
            m_services.designerDialogs->describeGalleryTemplate();
        accepted =
            description && m_document.saveAsGallery(choice.fileName, description->description,
                                                    description->picture);
        // A gallery template is a copy; the report itself is still unsaved.
        return accepted;
    }
    accepted = m_document.saveAs(kind, choice.fileName);
    // The result here is always false, even when writing succeeded, so settleUnsavedChanges will
    // not replace a report saved only as a dictionary.
    if (kind == DesignerDocument::SaveKind::Dictionary)
        return false; // the dictionary alone does not save the report
    if (accepted) {
        MarkModified(false);
        if (m_recovery)
            m_recovery->discard();
        updateCaption();
        m_statusBar->showMessage(m_document.savedMessage());
    }
    return accepted;
}

void TqxDesignerForm::previewReport()
{
    // Handles pending events before the canvas is emptied for the build.
    QCoreApplication::processEvents();
    const bool modalPreview = m_report.ModalPreview;
    // Preview is forced modal for this run; the guard below puts the caller's setting back.
    m_report.ModalPreview = true;
    canvas().deselectAll();
    canvas().setPage(nullptr, -1);
    canvas().setDrawingDisabled(true);
    // The canvas gives up its page, drawing stops and the inspector is silenced while the report
    // builds from the same pages.
    DesignedPage = nullptr;
    m_inspector->setSuppressed(true);
    // A build reads the template back when it ends, so the canvas takes its page afresh after.
    const auto restore = qScopeGuard([this, modalPreview] {
        m_report.ModalPreview = modalPreview;
        // Prepared pages from the preview are thrown away once it ends.
        m_report.EMFPages().Clear();
        model::runState().drawingMode = model::DrawingMode::Designing;
        canvas().setDrawingDisabled(false);
        m_inspector->setSuppressed(false);
        showPage(m_currentPage);
        activateWindow();
        QApplication::restoreOverrideCursor();
    });
    engine::TqxPreviewOutcome outcome = engine::TqxPreviewOutcome::NoPages;
    const auto buildAndShow = [&] { outcome = m_report.BuildAndPreview(); };
    // A host may wrap the build, for example to run it inside its own loop; without one it runs
    // directly.
    if (m_services.previewRun)
        m_services.previewRun(buildAndShow);
    else
        buildAndShow();
    if (outcome == engine::TqxPreviewOutcome::NoPreviewWindow)
        showError(QStringLiteral("没有可用的预览窗口"));
}

// ---- options

void TqxDesignerForm::setUnits(DesignUnit units)
{
    m_settings.units = units;
    updateStatusBar();
    m_inspector->refill();
}

void TqxDesignerForm::setGridShown(bool shown)
{
    m_settings.gridShow = shown;
    // Blocking the action's signals stops checking it from calling back into code connected to its
    // toggle while the setting is already applied.
    const QSignalBlocker blocker(action("GB1"));
    action("GB1")->setChecked(shown);
    canvas().update();
}

void TqxDesignerForm::setFieldTitlesShown(bool shown)
{
    m_settings.fieldTitles = shown;
    const QSignalBlocker blocker(action("FieldTitles"));
    action("FieldTitles")->setChecked(shown);
    canvas().setFieldCaptions(shown ? &m_fieldCaptions : nullptr);
}

void TqxDesignerForm::setGridAligned(bool aligned)
{
    m_settings.gridAlign = aligned;
    const QSignalBlocker blocker(action("GB2"));
    action("GB2")->setChecked(aligned);
}

void TqxDesignerForm::editDesignerOptions()
{
    // Edits a copy, so a cancelled dialog leaves every setting as it was.
    DesignerSettings edited = m_settings;
    if (!m_services.designerDialogs->editDesignerOptions(edited))
        return;
    // Compared before the copy is taken over, since afterwards both sides would be equal.
    const bool lookChanged = edited.grayButtons != m_settings.grayButtons;
    m_settings = edited;
    model::TqxGlobals::instance().showBandTitles = m_settings.bandTitles;
    setGridShown(m_settings.gridShow);
    setGridAligned(m_settings.gridAlign);
    if (lookChanged)
        applyButtonLook();
    showPage(m_currentPage);
    m_inspector->refill();
}

void TqxDesignerForm::editReportOptions()
{
    if (m_services.designerDialogs->editReportOptions(m_report))
        MarkModified(true);
    showPage(m_currentPage);
}

void TqxDesignerForm::applyButtonLook()
{
    for (QToolBar *bar : m_bars) {
        for (QAction *button : bar->actions()) {
            // The colour icon is kept in a property the first time through, so switching gray on
            // and off always starts from the colour icon and never grays a grayed one.
            const QIcon colour = button->property("colourIcon").isValid()
                                     ? button->property("colourIcon").value<QIcon>()
                                     : button->icon();
            button->setProperty("colourIcon", colour);
            button->setIcon(m_settings.grayButtons ? grayedUntilHovered(colour) : colour);
        }
    }
}

void TqxDesignerForm::loadSettings()
{
    model::TqxGlobals::instance().showBandTitles = m_settings.bandTitles;
    setGridShown(m_settings.gridShow);
    setGridAligned(m_settings.gridAlign);
    // Buttons start in colour, so the look is applied only when gray is wanted.
    if (m_settings.grayButtons)
        applyButtonLook();
    if (!m_services.settings)
        return;
    ToolBarPlacement::LoadBarPositions(*this, m_bars, *m_services.settings, kFormClass);
    // The extra tools bar has a button only for tools the library registers.
    if (QToolBar *extras = toolBar(QStringLiteral("Panel6"));
        extras && extras->actions().size() < 2)
        extras->hide();
    m_inspector->loadPlacement(*m_services.settings, m_settings.inspectorSplitPixels,
                               m_settings.inspectorVisible);
    // A page and its tool windows need the room: the designer first opens maximised.
    dialogs::FormPlacement::restore(*this, *m_services.settings, kFormClass, true);
}

void TqxDesignerForm::saveSettings()
{
    // Needs a settings store; the destructor calls this only when one is set.
    m_settings.inspectorSplitPixels = m_inspector->window().splitPos();
    m_settings.save(*m_services.settings, WholeReport);
    ToolBarPlacement::SaveBarPositions(*this, m_bars, *m_services.settings, kFormClass);
    m_inspector->savePlacement(*m_services.settings);
    // The field list goes with the designer, shown: where the clerk left it is kept here.
    if (const dialogs::TqxInsFieldsForm *fields = m_fieldList->window())
        fields->savePlacement();
    dialogs::FormPlacement::save(*this, *m_services.settings, kFormClass);
}

// ---- help

void TqxDesignerForm::showHelpContents()
{
    // One help window is made and reused, centred on the designer and kept on screen. It deletes
    // itself on close.
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
        m_help->move(geometry().center() - m_help->rect().center());
        dialogs::FormPlacement::keepOnScreen(*m_help);
    }
    m_help->showContents();
}

void TqxDesignerForm::startContextHelp()
{
    // Arms context help and sets the cursor; finishContextHelp disarms it and restores the cursor,
    // so each start needs exactly one finish.
    m_contextHelpArmed = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void TqxDesignerForm::finishContextHelp(QWidget *target)
{
    m_contextHelpArmed = false;
    QApplication::restoreOverrideCursor();
    auto *button = qobject_cast<QToolButton *>(target);
    QAction *pressed = button ? button->defaultAction() : nullptr;
    // Clicking the help button again ends context help without showing a topic.
    if (pressed == action("HelpBtn"))
        return;
    // The topic is chosen in order: an object tool, then a tagged action, then a tagged widget.
    // Topic 0 is the fallback.
    int topic = HelpTopics::topicForControl(0);
    if (pressed && m_objectTools && m_objectTools->actions().contains(pressed))
        topic = HelpTopics::topicForObjectTool(DesignerActions::tagOf(pressed));
    else if (pressed && DesignerActions::tagOf(pressed) >= 0)
        topic = HelpTopics::topicForControl(DesignerActions::tagOf(pressed));
    else if (target && target->property("tag").isValid())
        topic = HelpTopics::topicForControl(target->property("tag").toInt());
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->showTopic(topic);
}

// ---- recovery copies

void TqxDesignerForm::writeRecoveryCopy()
{
    // Runs from the timer and writes nothing while the report is unmodified.
    if (!m_recovery || !m_document.isModified())
        return;
    m_recovery->write(m_report.templateSnapshot(), m_document.documentName());
}

void TqxDesignerForm::offerRecoveryCopy()
{
    if (!m_recovery)
        return;
    const std::optional<RecoveryCopy::Found> found = m_recovery->findAbandoned();
    if (!found)
        return;
    // A missing name and the untitled name are both shown as the untitled caption.
    const QString name =
        found->documentName.isEmpty() || found->documentName == DesignerDocument::kUntitled
            ? QStringLiteral("未命名")
            : found->documentName;
    const int answer = m_services.dialogs->messageBox(
        QStringLiteral("设计器上次没有正常关闭。找到了报表 \"%1\" 未保存的修改 (%2)。\n"
                       "要恢复这些修改吗? 选 \"否\" 将丢弃它们。")
            .arg(name, found->savedAt.toString(QStringLiteral("yyyy/M/d HH:mm"))),
        QStringLiteral("恢复"), platform::mb_YesNo | platform::mb_IconQuestion);
    // Any answer but Yes deletes the copy for good.
    if (answer != platform::mrYes) {
        RecoveryCopy::remove(*found);
        return;
    }
    QBuffer buffer;
    buffer.setData(found->templateBytes);
    buffer.open(QIODevice::ReadOnly);
    releasePage();
    m_report.ClearReport();
    m_report.ReadTemplate(buffer);
    // A copy with no pages still leaves one page to design.
    if (m_report.Pages().Count() == 0)
        PageListCommands(m_report.Pages()).addPage();
    m_document.setDocumentName(found->documentName.isEmpty() ? DesignerDocument::kUntitled
                                                             : found->documentName);
    RecoveryCopy::remove(*found);
    afterReportReplaced();
    // The restored changes were never saved, so the report stays modified until saved.
    MarkModified(true);
}

void TqxDesignerForm::showError(const QString &text)
{
    m_services.dialogs->messageBox(text, QStringLiteral("错误"), platform::mb_IconError);
}

} // namespace tovren::designer
