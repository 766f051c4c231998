/*
 * Paints one template page for the designer in a fixed order, each layer over the last: the
 * background and grid, the objects, then, on report pages only, the blank-form scan and the margin
 * and column frames. paint() sets the library's shared run state to design mode for its whole
 * duration, so each object's own Draw sees that mode and this page. Grid tiles are built once in
 * the constructor. The painting area decides which objects are drawn.
 */
#include "report/designer/CanvasPainter.h"

#include "report/designer/CanvasMarks.h"
#include "report/designer/FieldCaptions.h"
#include "report/model/FormImage.h"
#include "report/model/RunState.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"

#include <QPainter>

namespace tovren::designer {

namespace {

// Side of the square grid tile, in pixels. Both the 4- and the 8-pixel step divide it, so the
// tiles repeat without seams.
constexpr int kGridTilePixels = 8;
// The only grid step that is drawn as separate dots instead of as a tiled brush.
constexpr int kCoarseGridPixels = 18;
const QColor kMarginColor(128, 128, 128);

/// Objects draw in the design state; the state of whatever ran before is given back after.
class DesignDrawingState
{
public:
    explicit DesignDrawingState(model::TqxPage &page)
        : m_state(model::runState())
        , m_mode(m_state.drawingMode)
        , m_page(m_state.currentPage)
    {
        m_state.drawingMode = model::DrawingMode::Designing;
        m_state.currentPage = &page;
    }
    ~DesignDrawingState()
    {
        m_state.drawingMode = m_mode;
        m_state.currentPage = m_page;
    }
    DesignDrawingState(const DesignDrawingState &) = delete;
    DesignDrawingState &operator=(const DesignDrawingState &) = delete;

private:
    model::RunState &m_state;
    model::DrawingMode m_mode;
    model::TqxPage *m_page;
};

// Dots fall at every multiple of step within the tile. For example, step 4 gives (0,0), (4,0),
// (0,4) and (4,4), and step 8 gives only (0,0).
QImage gridTile(int step)
{
    QImage tile(kGridTilePixels, kGridTilePixels, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    for (int y = 0; y < kGridTilePixels; y += step) {
        for (int x = 0; x < kGridTilePixels; x += step)
            tile.setPixelColor(x, y, Qt::black);
    }
    return tile;
}

QColor backgroundOf(const model::TqxPage &page)
{
    // Only dialog pages take their own colour. An invalid colour falls back to white.
    if (page.PageType == model::TqxPage::ptDialog) {
        const QColor color = model::toQColor(page.Color);
        if (color.isValid())
            return color;
    }
    return Qt::white;
}

} // namespace

CanvasPainter::CanvasPainter(const CanvasMarks &marks)
    : m_marks(marks)
    , m_fineGrid(gridTile(4))
    , m_mediumGrid(gridTile(8))
{}

void CanvasPainter::paint(QPainter &painter, model::TqxPage &page, const GridOptions &grid,
                          const QRegion &area) const
{
    const DesignDrawingState designState(page);
    painter.save();
    painter.setClipRegion(area);
    paintBackground(painter, page, grid, area.boundingRect());
    paintObjects(painter, page, area);
    if (page.PageType == model::TqxPage::ptReport) {
        paintFormImage(painter, page);
        paintMarginsAndColumns(painter, page);
    }
    painter.restore();
}

void CanvasPainter::paintBackground(QPainter &painter, const model::TqxPage &page,
                                    const GridOptions &grid, const QRect &bounds) const
{
    painter.fillRect(bounds, backgroundOf(page));
    if (!grid.show)
        return;
    // For any step other than 4, 8 or 18, only the plain background is drawn.
    if (grid.stepPixels == 4 || grid.stepPixels == 8) {
        // The tile's origin is the canvas origin, so the dots sit on grid multiples.
        painter.fillRect(bounds, QBrush(grid.stepPixels == 4 ? m_fineGrid : m_mediumGrid));
        return;
    }
    if (grid.stepPixels != kCoarseGridPixels)
        return;
    QList<QPoint> dots;
    // Returns the first multiple of 18 at or after from. For example, 5 gives 5 - 5 + 18 = 18, and
    // -5 gives -5 + 5 + 0 = 0, because % keeps the sign of from.
    const auto firstMultiple = [](int from) {
        const int rest = from % kCoarseGridPixels;
        return rest == 0 ? from : from - rest + (from > 0 ? kCoarseGridPixels : 0);
    };
    for (int y = firstMultiple(bounds.top()); y <= bounds.bottom(); y += kCoarseGridPixels) {
        for (int x = firstMultiple(bounds.left()); x <= bounds.right(); x += kCoarseGridPixels)
            dots.append(QPoint(x, y));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPoints(dots.constData(), int(dots.size()));
}

void CanvasPainter::paintFormImage(QPainter &painter, const model::TqxPage &page) const
{
    if (!page.formImage)
        return;
    const QRect paper(0, 0, page.PageInfo.PaperWidthPx, page.PageInfo.PaperHeightPx);
    m_formImage.draw(painter, *page.formImage, paper);
}

void CanvasPainter::paintObjects(QPainter &painter, model::TqxPage &page, const QRegion &area) const
{
    // Objects draw in index order, so later ones cover earlier ones.
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        model::TqxView &view = *page.object(i);
        if (!view.GetClipRegion(true).intersects(area))
            continue;
        painter.save();
        auto *text = dynamic_cast<model::TqxMemoView *>(&view);
        // A caption is used only when a caption source is set and the text has exactly one line.
        const QString caption = text && m_fieldCaptions && text->Memo.size() == 1
                                    ? m_fieldCaptions->captionOf(text->Memo.constFirst())
                                    : QString();
        // One line only: a text of several lines keeps its line breaks as they are.
        if (caption.isEmpty()) {
            view.Draw(painter);
        } else {
            // Drawn with the caption as its text; what the template stores is put back.
            const QStringList stored = std::exchange(text->Memo, QStringList{caption});
            view.Draw(painter);
            text->Memo = stored;
        }
        // The marks are drawn after the restore, so an object's own pen, brush or clip cannot
        // change them.
        painter.restore();
        if (!view.Script.isEmpty())
            painter.drawImage(view.Left + 1, view.Top + 1, m_marks.scriptMark());
        if (text && !text->HighlightCondition.isEmpty())
            painter.drawImage(view.Left + 1, view.Top + 10, m_marks.highlightMark());
    }
}

void CanvasPainter::paintMarginsAndColumns(QPainter &painter, model::TqxPage &page) const
{
    const int left = page.LeftEdge();
    const int top = page.TopEdge();
    const int right = page.RightEdge();
    const int bottom = page.BottomEdge();
    painter.setBrush(Qt::NoBrush);
    if (page.UseMargins) {
        painter.setPen(QPen(kMarginColor, 0));
        // A pen of width 0 outlines w + 1 pixels. Subtracting 1 makes the frame end on the last
        // pixel inside right and bottom.
        painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    }
    if (page.ColCount < 2)
        return;
    // The page's column width follows its margins; it is stored so the page reports it.
    page.ColWidth = (right - left - (page.ColCount - 1) * page.ColGap) / page.ColCount;
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    const int pageHeight = page.PageInfo.PaperHeightPx;
    for (int c = 0, x = left; c < page.ColCount; ++c, x += page.ColWidth + page.ColGap)
        painter.drawRect(x, -1, page.ColWidth, pageHeight + 1);
}

} // namespace tovren::designer
