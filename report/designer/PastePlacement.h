#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace tovren::model {
class TqxPage;
class TqxView;
} // namespace tovren::model

namespace tovren::designer {

/// Where pasted objects go on a page. The group keeps its shape and goes where it was copied
/// from, a grid step right and down for every copy already there, so pasting beside the
/// originals and pasting again each step clear of the last. A group that would leave the page
/// goes to the top left of the visible part of the page instead, below the band titles there.
/// With a band selected, the group goes onto that band's top.
class PastePlacement
{
public:
    /// @p canvasOffset is the canvas's position in its scroll box (negative when scrolled).
    PastePlacement(const model::TqxPage &page, QPoint canvasOffset, int gridSizePixels);

    /// How far to move @p group, objects not yet on the page, to their place.
    QPoint shift(const std::vector<const model::TqxView *> &group,
                 const model::TqxView *selectedBand) const;

private:
    /// Steps @p shift by the grid while a copy of @p first would land on an equal object.
    QPoint clearOfCopies(const model::TqxView &first, QPoint shift) const;
    bool fitsOnPage(const QRect &bounds) const;
    /// The top left of the visible page, moved below the band titles that @p bounds there
    /// would cover.
    QPoint visibleCorner(const QRect &bounds) const;
    int snapUp(int value) const;

    const model::TqxPage &m_page;
    QPoint m_canvasOffset;
    int m_step;
};

} // namespace tovren::designer
