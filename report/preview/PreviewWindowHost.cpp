/*
 * Opens preview windows for a report and gives each one the host's shared settings, page editor,
 * calibration page printer and per-record export. showPreview chooses a modal or a modeless window
 * from report.ModalPreview. An installed opener is called instead of exec or show, so a caller can
 * take over how the window is shown.
 */
#include "report/preview/PreviewWindowHost.h"

#include "report/engine/TqxReport.h"
#include "report/output/PrintDevice.h"
#include "report/preview/PrintDestination.h"
#include "report/preview/TqxPreviewForm.h"

namespace tovren::preview {

PreviewWindowHost::PreviewWindowHost(output::TqxPrinter &printerLayer,
                                     platform::DialogProvider &dialogs, QWidget *parent)
    : m_printerLayer(printerLayer)
    , m_dialogs(dialogs)
    , m_parent(parent)
{}

void PreviewWindowHost::prepare(TqxPreviewForm &window, const engine::TqxReport &report,
                                const QString &caption) const
{
    window.setWindowTitle(caption);
    window.setSettingsStore(m_settings);
    window.setPageEditor(m_pageEditor);
    window.setCalibrationPagePrinter(m_calibrationPagePrinter);
    window.setRecordFilesExport(m_recordFiles);
    // The destination is copied into the factory together with the document name read now, so each
    // print made from this window opens a device titled for this report.
    const PrintDestination destination(m_printerLayer, m_dialogs);
    window.setPrintDeviceFactory(
        [destination, title = report.documentName()] { return destination.open(title); });
}

void PreviewWindowHost::showPreview(engine::TqxReport &report, const QString &caption)
{
    if (report.ModalPreview) {
        // This window lives on the stack and is destroyed as soon as exec or the opener returns.
        TqxPreviewForm window(report, m_printerLayer, m_dialogs, m_parent);
        prepare(window, report, caption);
        if (m_opener)
            m_opener(window);
        else
            window.exec();
        return;
    }
    // A modeless window outlives this call; it goes when it is closed or with its parent.
    auto *window = new TqxPreviewForm(report, m_printerLayer, m_dialogs, m_parent);
    // Qt deletes the window when it is closed; nothing here keeps the pointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    prepare(*window, report, caption);
    if (m_opener)
        m_opener(*window);
    else
        window->show();
}

} // namespace tovren::preview
