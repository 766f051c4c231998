#pragma once

#include <QApplication>

namespace tovren::app {

/// Shows the hourglass for the lifetime of the guard, restoring the cursor on every path.
class HourglassCursor
{
public:
    HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};

} // namespace tovren::app
