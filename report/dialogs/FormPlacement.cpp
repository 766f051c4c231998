/*
 * Saves and restores a window's geometry and maximised state in the settings store, under a
 * section for each class. save writes the maximised flag and the normal geometry. restore applies
 * a stored position and size only when both stored dimensions are positive, then pulls the window
 * onto a screen, then sets the maximised state. isStored checks the stored width alone.
 */
#include "report/dialogs/FormPlacement.h"

#include "report/platform/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tovren::dialogs {

bool FormPlacement::isStored(const platform::SettingsStore &store, const QString &className)
{
    return store.readInteger(platform::SettingsStore::formSection(className),
                             QStringLiteral("Width"), 0) > 0;
}

void FormPlacement::keepOnScreen(QWidget &window)
{
    // A window left on a screen that is gone, or larger than this one, is brought back whole.
    const QRect frame = window.geometry();
    // The screen is chosen by the window's centre; a centre outside every screen falls back to the
    // primary screen.
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The size is capped to the screen first, then the right and bottom edges are pulled in, then
    // the left and top. A 1200-wide window at x=1500 on a 1920-wide screen at 0 has its right edge
    // at 2699, so it moves until its right edge is at 1919, leaving x at 720.
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    if (fitted != frame)
        window.setGeometry(fitted);
}

void FormPlacement::restore(QWidget &window, const platform::SettingsStore &store,
                            const QString &className, bool maximisedByDefault)
{
    const QString form = platform::SettingsStore::formSection(className);
    const int width = store.readInteger(form, QStringLiteral("Width"), 0);
    const int height = store.readInteger(form, QStringLiteral("Height"), 0);
    if (width > 0 && height > 0) {
        // A missing stored position keeps the window's current x or y.
        window.setGeometry(store.readInteger(form, QStringLiteral("XPosition"), window.x()),
                           store.readInteger(form, QStringLiteral("YPosition"), window.y()), width,
                           height);
    }
    // Runs even when nothing was stored, so a default placement is also pulled onto a screen.
    keepOnScreen(window);
    // When no flag was stored, @p maximisedByDefault decides.
    if (store.readBool(form, QStringLiteral("Maximized"), maximisedByDefault))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    else
        window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
}

void FormPlacement::save(const QWidget &window, platform::SettingsStore &store,
                         const QString &className)
{
    const QString form = platform::SettingsStore::formSection(className);
    const bool maximised = window.isMaximized();
    store.writeBool(form, QStringLiteral("Maximized"), maximised);
    // The normal geometry is what a later restore should come back to, not the maximised one.
    const QRect normal = maximised ? window.normalGeometry() : window.geometry();
    // An invalid geometry, such as an empty one, writes no position or size; the maximised flag is
    // still written.
    if (normal.isValid()) {
        store.writeInteger(form, QStringLiteral("XPosition"), normal.x());
        store.writeInteger(form, QStringLiteral("YPosition"), normal.y());
        store.writeInteger(form, QStringLiteral("Width"), normal.width());
        store.writeInteger(form, QStringLiteral("Height"), normal.height());
    }
    // Flushed at once so the placement survives even if the settings are not synced later.
    store.sync();
}

} // namespace tovren::dialogs
