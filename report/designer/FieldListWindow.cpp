/*
 * Keeps at most one field-list window (a TqxInsFieldsForm) for the designer and makes it only when
 * it is first asked for. setShown(true) builds, places and hooks up the window if there is none,
 * then shows, raises and unrolls it. setShown(false) only closes it; the window deletes itself on
 * close, so the next show builds a new one. The height hook and refresh() go to the live window
 * when there is one.
 */
#include "report/designer/FieldListWindow.h"

#include "report/dialogs/FormPlacement.h"
#include "report/dialogs/TqxInsFieldsForm.h"

namespace tovren::designer {

FieldListWindow::FieldListWindow(engine::TqxReport &report, platform::SettingsStore *settings,
                                 QWidget *designer)
    : QObject(designer)
    , m_report(report)
    , m_settings(settings)
    , m_designer(designer)
{}

FieldListWindow::~FieldListWindow()
{
    // The window is also deleted here so that it does not outlive this object; deleting a null
    // pointer does nothing.
    delete m_window.data();
}

dialogs::TqxInsFieldsForm *FieldListWindow::window() const
{
    return m_window;
}

bool FieldListWindow::isShown() const
{
    return m_window && m_window->isVisible();
}

void FieldListWindow::setShown(bool shown)
{
    if (!shown) {
        if (m_window)
            m_window->close();
        return;
    }
    if (!m_window) {
        m_window = new dialogs::TqxInsFieldsForm(m_report, m_lastSource, m_settings, m_designer);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // A window made after setHeightChangedHook still gets the stored hook;
        // setHeightChangedHook passes it on to a window that already exists.
        m_window->HeightChangedHook = m_heightChanged;
        // The first time it stands at the designer's right, below the inspector and beside the
        // page, instead of wherever the desktop puts new windows (over the page).
        if (m_designer && (!m_settings || !dialogs::FormPlacement::isStored(
                                              *m_settings, dialogs::TqxInsFieldsForm::className())))
            m_window->move(m_designer->mapToGlobal(
                QPoint(m_designer->width() - m_window->width() - 8, m_designer->height() / 2)));
        dialogs::FormPlacement::keepOnScreen(*m_window);
        // When the window hides, it is scheduled for deletion and listeners learn it is gone; the
        // check covers a window that has already been destroyed.
        connect(m_window, &dialogs::TqxInsFieldsForm::hidden, this, [this] {
            if (m_window)
                m_window->deleteLater();
            emit shownChanged(false);
        });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->Unroll();
    emit shownChanged(true);
}

void FieldListWindow::setHeightChangedHook(std::function<void()> hook)
{
    m_heightChanged = std::move(hook);
    if (m_window)
        m_window->HeightChangedHook = m_heightChanged;
}

void FieldListWindow::refresh()
{
    if (m_window)
        m_window->RefreshFieldList();
}

} // namespace tovren::designer
