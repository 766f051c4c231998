/*
 * Registers a designer with the report engine that opens a TqxDesignerForm, either on a whole
 * report or on a prepared page from the preview. It bundles borrowed services into each window,
 * and a test runner can take the place of the modal run. Clipboard and recent-fonts state outlive
 * single windows. For prepared pages the report's Modified flag is saved and restored around the
 * window.
 */
#include "report/designer/WidgetDesignerHost.h"

#include "report/designer/TqxDesignerForm.h"
#include "report/dialogs/TqxFontComboBox.h"
#include "report/engine/TqxReport.h"
#include "report/platform/SettingsStore.h"

#include <QApplication>

namespace tovren::designer {

WidgetDesignerHost::WidgetDesignerHost(platform::DialogProvider &dialogs,
                                       DesignerDialogs &designerDialogs,
                                       platform::SettingsStore *settings, QWidget *parent)
    : m_dialogs(dialogs)
    , m_designerDialogs(designerDialogs)
    , m_settings(settings)
    , m_parent(parent)
{
    // The recently used fonts are kept beside the program's settings, for every program of
    // the family.
    if (m_settings)
        m_recentFonts = std::make_unique<platform::SettingsStore>(
            QString::fromLatin1(dialogs::TqxFontComboBox::kRecentFontsStoreTitle));
}

WidgetDesignerHost::~WidgetDesignerHost() = default;

TqxDesignerForm::Services WidgetDesignerHost::services(bool wholeReport)
{
    TqxDesignerForm::Services services;
    services.dialogs = &m_dialogs;
    services.designerDialogs = &m_designerDialogs;
    services.settings = m_settings;
    // A page of a preview is no document of its own: no recovery copy is kept for it.
    services.recoveryFolder = wholeReport ? m_recoveryFolder : QString();
    services.clipboard = &m_clipboard;
    services.recentFonts = m_recentFonts.get();
    // Prepared-page windows leave the close question and the preview run at their defaults.
    if (wholeReport) {
        services.unsavedChangesQuestion = m_unsavedChangesQuestion;
        services.previewRun = m_previewRun;
    }
    return services;
}

int WidgetDesignerHost::run(TqxDesignerForm &window)
{
    // A runner that is set replaces showModal completely.
    return m_runner ? m_runner(window) : window.showModal();
}

int WidgetDesignerHost::designReport(engine::TqxReport &report)
{
    TqxDesignerForm window(report, true, services(true), m_parent);
    return run(window);
}

bool WidgetDesignerHost::designPreparedPage(engine::TqxReport &report)
{

    // The preview is usually the active modal widget, so the page window opens in front of it.
    QWidget *owner =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_parent.data();
    const bool wasModified = report.Modified;
    bool changed = false;
    {
        // The window sits in its own block so it is destroyed before Modified is restored. changed
        // is read from it while it still exists.
        TqxDesignerForm window(report, false, services(false), owner);
        run(window);
        changed = window.IsModified();
    }
    // Restoring Modified keeps a page edit from marking the report itself as changed. The window's
    // run result is ignored, and only IsModified counts.
    report.Modified = wasModified;
    return changed;
}

bool WidgetDesignerHost::editPreparedPage(engine::TqxReport &report, int pageIndex)
{
    return report.EditPreparedPage(pageIndex);
}

} // namespace tovren::designer
