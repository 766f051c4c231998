/*
 * Computes how far to move a pasted group onto a page. shift measures the group's stored top-left
 * and its footprint bounds. It then picks one of three targets: a selected band's top, the place
 * the group was copied from, or the visible corner of the canvas below any band titles.
 * clearOfCopies steps the chosen offset along the grid past equal objects already on the page.
 * Corner positions are snapped upward to the grid step fixed at construction.
 */
#include "report/designer/PastePlacement.h"

#include "report/model/BandType.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxPage.h"

#include <algorithm>

namespace tovren::designer {

namespace {

// Enough steps for any pile of copies a clerk makes; beyond it copies may land on each other.
constexpr int kMostSteps = 200;

/// The part of the page an object takes: a band reaches across the whole page however it is
/// stored, so only its other extent counts.
QRect footprint(const model::TqxView &view)
{
    // Cross bands count only their horizontal span at top 0; other bands count only their vertical
    // span at left 0. Either way the footprint is one pixel thick.
    if (view.ObjectKind == model::okBand) {
        const int type = static_cast<const model::TqxBandView &>(view).bandType();
        return model::isCrossBand(type) ? QRect(view.Left, 0, view.Width, 1)
                                        : QRect(0, view.Top, 1, view.Height);
    }
    // A zero width or height is widened to 1, so a line still has an extent for the bounds and
    // page checks.
    return QRect(view.Left, view.Top, std::max(1, view.Width), std::max(1, view.Height));
}

QRect boundsOf(const std::vector<const model::TqxView *> &group)
{
    // A default QRect is null, which marks that no footprint has been added yet.
    QRect bounds;
    for (const model::TqxView *view : group)
        bounds = bounds.isNull() ? footprint(*view) : bounds.united(footprint(*view));
    return bounds;
}

} // namespace

// A grid of 0 or less becomes a step of 1, so snapUp never divides by zero.
PastePlacement::PastePlacement(const model::TqxPage &page, QPoint canvasOffset, int gridSizePixels)
    : m_page(page)
    , m_canvasOffset(canvasOffset)
    , m_step(std::max(1, gridSizePixels))
{}

int PastePlacement::snapUp(int value) const
{
    // Rounds up to the next multiple of the step, negatives included. With step 8: 13 gives 16, 16
    // stays 16, and -13 gives -8.
    const int below = value >= 0 ? value / m_step : -((-value + m_step - 1) / m_step);
    return below * m_step == value ? value : (below + 1) * m_step;
}

QPoint PastePlacement::shift(const std::vector<const model::TqxView *> &group,
                             const model::TqxView *selectedBand) const
{
    if (group.empty())
        return {};
    // Objects may lie anywhere a template allows, far beyond 32767 pixels.
    int minLeft = group.front()->Left;
    int minTop = group.front()->Top;
    for (const model::TqxView *view : group) {
        minLeft = std::min(minLeft, view->Left);
        minTop = std::min(minTop, view->Top);
    }
    const QRect bounds = boundsOf(group);
    const model::TqxView &first = *group.front();

    if (selectedBand) {
        // With a band selected, the group keeps its left when its bounds lie on the paper or the
        // paper width is unknown. Otherwise it starts at the snapped visible left edge. Its top
        // always goes to the band's top.
        const bool leftFits = bounds.left() >= 0 && (m_page.PageInfo.PaperWidthPx <= 0 ||
                                                     bounds.right() < m_page.PageInfo.PaperWidthPx);
        const int left = leftFits ? minLeft : snapUp(std::max(0, -m_canvasOffset.x()));
        return clearOfCopies(first, QPoint(left - minLeft, selectedBand->Top - minTop));
    }
    // First try the copied place, stepped past copies; it is kept only if the whole group then
    // lies on the paper.
    const QPoint inPlace = clearOfCopies(first, QPoint());
    if (fitsOnPage(bounds.translated(inPlace)))
        return inPlace;
    // Otherwise the group, moved to the origin, goes to the visible corner, and the shift is that
    // corner minus the group's old top-left.
    const QPoint corner = visibleCorner(bounds.translated(-bounds.topLeft()));
    return clearOfCopies(first, corner - bounds.topLeft());
}

QPoint PastePlacement::clearOfCopies(const model::TqxView &first, QPoint shift) const
{
    // A spot is taken when an object of the first object's kind has exactly the position and size
    // the first object would have there. With step 8 and copies already at +0 and +8, the shift
    // ends at (16,16).
    const auto taken = [&](QPoint at) {
        for (qsizetype i = 0; i < m_page.objectCount(); ++i) {
            const model::TqxView &view = *m_page.object(i);
            if (view.ObjectKind == first.ObjectKind && view.Left == first.Left + at.x() &&
                view.Top == first.Top + at.y() && view.Width == first.Width &&
                view.Height == first.Height)
                return true;
        }
        return false;
    };
    // After kMostSteps steps the shift is returned even when still taken.
    for (int steps = 0; steps < kMostSteps && taken(shift); ++steps)
        shift += QPoint(m_step, m_step);
    return shift;
}

bool PastePlacement::fitsOnPage(const QRect &bounds) const
{
    // Zero or unknown paper size gives an empty page, which fits nothing, so such groups go to the
    // visible corner.
    const QRect page(0, 0, m_page.PageInfo.PaperWidthPx, m_page.PageInfo.PaperHeightPx);
    return !page.isEmpty() && page.contains(bounds);
}

QPoint PastePlacement::visibleCorner(const QRect &bounds) const
{
    // Offsets are negative when scrolled. With offset (-130, -45) and step 8, the group starts at
    // (136, 48).
    QRect placed = bounds.translated(snapUp(std::max(0, -m_canvasOffset.x())),
                                     snapUp(std::max(0, -m_canvasOffset.y())));
    // Only the group's top edge is kept off the titles; what lies lower is the clerk's to move.
    for (int pass = 0; pass <= m_page.objectCount(); ++pass) {
        bool moved = false;
        for (qsizetype i = 0; i < m_page.objectCount(); ++i) {
            const auto *band = dynamic_cast<const model::TqxBandView *>(m_page.object(i));
            if (!band)
                continue;
            const QRect title = band->titleArea();
            // Only a top strip as tall as the shorter of group and title is tested. On overlap,
            // the group moves to the snapped line below that title. Passes repeat while anything
            // moved, since a move can land on another title, up to objectCount + 1 passes.
            const int edge = std::min(placed.height(), title.height());
            if (QRect(placed.left(), placed.top(), placed.width(), edge).intersects(title)) {
                placed.moveTop(snapUp(title.top() + title.height()));
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return placed.topLeft();
}

} // namespace tovren::designer
