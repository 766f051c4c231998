#include "report/engine/TextOverflowCheck.h"

#include "report/engine/TqxEMFPages.h"
#include "report/model/RunState.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxMemoView.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <cmath>
#include <optional>

namespace tovren::engine {

namespace {

// Half a pixel of slack: advances are fractional, and a line that measures a hair wider than
// its box still prints whole.
constexpr double kWidthSlackPx = 0.5;

QString joinedText(const model::TqxMemoView &memo)
{
    QString text = memo.Memo.join(QString());
    text.remove(QChar(1)); // end-of-paragraph marks
    return text;
}

/// Lays every text object of a page out at scale 1, as the drawing does, and compares the
/// lines with the box; measures every text that widens with its value against its neighbours,
/// the printable area and the sheet.
///
/// Most objects of a form are the same on every page (labels, a school's name, a date), and an
/// object made from the same record bytes lays out the same way, so each distinct record is laid
/// out once.
class OverflowFinder
{
public:
    OverflowFinder(TqxEMFPages &pages, std::vector<TextOverflow> &found)
        : m_pages(pages)
        , m_found(found)
    {}

    void checkPage(qsizetype index)
    {
        ++m_pageNumber;
        m_pages.VisitPageRecords(index, [&](PreparedRecord &record) { inspect(record); });
        if (!m_widened.empty())
            judgeWidened(index);
    }

private:
    // Values seen on one page only (names, numbers) fill the memory and are forgotten with it
    // now and then; what repeats is laid out again once each time.
    static constexpr qsizetype kMaxRememberedRecords = 4096;
    /// Objects on one line share more of their height than a frame's width.
    static constexpr int kSameLinePx = 2;

    /// What the check knows of one text record.
    struct Seen
    {
        std::optional<TextOverflow::Cut> cut; ///< how a text of fixed size is cut
        QString reason;                       ///< why a picture or code cannot print
        QString value;                        ///< ... and what it was to show
        bool widened = false; ///< a text taking the width of its value grew out of its box
        QRect box;            ///< where the template put a widened text, design pixels ...
        int textLeft = 0;     ///< ... where its value begins ...
        int textRight = 0;    ///< ... and ends
        QString name;         ///< a widened text's name and value, to report
        QString text;
    };

    void inspect(PreparedRecord &record)
    {
        // Only texts are cut; an add-in may be one. Pictures and add-ins may not print at all.
        if (record.kind() != model::okText && record.kind() != model::okAddIn &&
            record.kind() != model::okPicture)
            return;
        const QByteArrayView bytes = record.bytes();
        auto known = m_seen.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (known == m_seen.constEnd()) {
            if (m_seen.size() >= kMaxRememberedRecords)
                m_seen.clear();
            known = m_seen.insert(bytes.toByteArray(), examine(record.object()));
        }
        if (!known->reason.isEmpty()) {
            m_found.push_back({m_pageNumber,
                               record.object().Name,
                               known->value,
                               TextOverflow::Cut::Unprintable,
                               {},
                               {},
                               known->reason});
        } else if (known->cut) {
            const auto &memo = static_cast<const model::TqxMemoView &>(record.object());
            m_found.push_back({m_pageNumber, memo.Name, joinedText(memo), *known->cut, {}, {}, {}});
        }
        if (known->widened)
            m_widened.push_back(*known);
    }

    static Seen examine(model::TqxView &view)
    {
        Seen seen;
        if (view.Visible) {
            seen.reason = view.unprintableReason();
            if (!seen.reason.isEmpty()) {
                seen.value = view.unprintableValue();
                return seen;
            }
        }
        auto *memo = dynamic_cast<model::TqxMemoView *>(&view);
        if (!memo || !memo->Visible || memo->turned() || memo->Memo.isEmpty())
            return seen;
        if (!memo->flag(model::TqxMemoView::kAutoWidthFlag)) {
            if (!fitsOnOneLine(*memo))
                seen.cut = layOut(*memo);
            else if (!oneLineFitsHeight(*memo))
                seen.cut = TextOverflow::Cut::Height;
            return seen;
        }
        // Drawn as the text draws itself: the right edge stays put for right alignment, the
        // left one otherwise.
        const QRect box(memo->Left, memo->Top, memo->Width, memo->Height);
        if (boundedWidth(*memo) <= box.width())
            return seen;
        const int needed = memo->CalcTextWidth();
        if (needed <= box.width())
            return seen;
        const bool fromRight = memo->Alignment & model::TqxMemoView::kAlignRight;
        const int left = fromRight ? box.right() + 1 - needed : box.left();
        seen.widened = true;
        seen.box = box;
        seen.textLeft = left + memo->GapX;
        seen.textRight = left + needed - memo->GapX - 1;
        seen.name = memo->Name;
        seen.text = joinedText(*memo);
        return seen;
    }

    /// Judges the page's widened texts against the sheet, the printer and the objects beside
    /// them, which are read only for such pages: most values fit their boxes.
    void judgeWidened(qsizetype index)
    {
        const model::TqxPageMetrics &sheet = m_pages.Page(index).metrics;
        std::vector<QRect> standing;
        bool standingRead = false;
        for (const Seen &text : m_widened) {
            std::optional<TextOverflow::Cut> cut = outsideTheSheet(text, sheet);
            if (!cut) {
                if (!standingRead) {
                    standing = standingObjects(index);
                    standingRead = true;
                }
                if (overlapsNeighbour(text, standing))
                    cut = TextOverflow::Cut::PastNeighbour;
            }
            if (cut)
                m_found.push_back({m_pageNumber, text.name, text.text, *cut, {}, {}});
        }
        m_widened.clear();
    }

    static std::optional<TextOverflow::Cut> outsideTheSheet(const Seen &text,
                                                            const model::TqxPageMetrics &sheet)
    {
        if (text.textLeft < 0 || (sheet.PaperWidthPx > 0 && text.textRight > sheet.PaperWidthPx))
            return TextOverflow::Cut::PastSheet;
        if (sheet.PrintWidthPx > 0 &&
            (text.textLeft < sheet.OffsetX || text.textRight > sheet.OffsetX + sheet.PrintWidthPx))
            return TextOverflow::Cut::PastPrintable;
        return std::nullopt;
    }

    /// The boxes of the objects printed on page @p index.
    std::vector<QRect> standingObjects(qsizetype index)
    {
        std::vector<QRect> boxes;
        m_pages.VisitPageRecords(index, [&](PreparedRecord &record) {
            const quint8 kind = record.kind();
            if (kind != model::okText && kind != model::okAddIn && kind != model::okPicture &&
                kind != model::okLine)
                return;
            const model::TqxView &view = record.object();
            if (view.Visible)
                boxes.emplace_back(view.Left, view.Top, view.Width, view.Height);
        });
        return boxes;
    }

    /// Whether the grown value runs over an object of its line; a box designed over another
    /// is the designer's choice, so only growth counts.
    static bool overlapsNeighbour(const Seen &text, const std::vector<QRect> &standing)
    {
        for (const QRect &other : standing) {
            const int shared =
                std::min(text.box.bottom(), other.bottom()) - std::max(text.box.top(), other.top());
            if (other == text.box || shared <= kSameLinePx)
                continue;
            const bool overRight = other.left() > text.box.left() &&
                                   other.left() < text.textRight &&
                                   text.textRight > text.box.right();
            const bool overLeft = other.right() < text.box.right() &&
                                  other.right() > text.textLeft && text.textLeft < text.box.left();
            if (overRight || overLeft)
                return true;
        }
        return false;
    }

    /// Whether the text is one line no wider than its box: it is then laid out as that one
    /// line, wrapped or not, and nothing of it is cut. Most values are, and skip the layout.
    static bool fitsOnOneLine(const model::TqxMemoView &memo)
    {
        if (memo.Memo.size() != 1)
            return false;
        const QString &line = memo.Memo.front();
        // Line breaks and the marks of wrapped text are left to the layout.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; }))
            return false;
        const int available = memo.Width - 2 * memo.unitScaleGapX();
        model::TextMeasurer &measurer = model::TqxGlobals::instance().textMeasurer;
        const QFont font = model::layoutFont(memo.Font);
        return measurer.widthBound(font, memo.CharSpacing, line) <= available ||
               measurer.width(font, memo.CharSpacing, line) <= available;
    }

    /// A width the text of a widening object does not exceed, as CalcTextWidth() counts it,
    /// found without laying the text out (see TextMeasurer::widthBound).
    static double boundedWidth(const model::TqxMemoView &memo)
    {
        model::TextMeasurer &measurer = model::TqxGlobals::instance().textMeasurer;
        const QFont font = model::layoutFont(memo.Font);
        double widest = 0;
        for (const QString &line : memo.Memo)
            widest = std::max(widest, measurer.widthBound(font, memo.CharSpacing, line));
        return std::ceil(widest) + memo.FrameWidth + 2 * memo.GapX + 1;
    }

    /// Whether a one-line value keeps all its ink inside its box. Several lines must each fit
    /// with their whole step; a single line always prints, and loses what lies below the box's
    /// clip, as a large type in a low box does.
    static bool oneLineFitsHeight(model::TqxMemoView &memo)
    {
        const int lineStep = memo.LineSpacing + model::layoutPixelHeight(memo.Font);
        const int clipHeight = memo.Height - 1;
        if (memo.GapY + lineStep <= clipHeight)
            return true;
        // Lines set lower than the top move with a taller box: those are left as they were.
        if (memo.Alignment & model::TqxMemoView::kVerticalMask)
            return true;
        return !inkBelow(memo, clipHeight, lineStep);
    }

    /// Whether @p memo, drawn in a box tall enough for its text, has ink below its own box,
    /// whose last row is @p clipHeight pixels from its top: ink there is lost on paper.
    static bool inkBelow(model::TqxMemoView &memo, int clipHeight, int lineStep)
    {
        const int tallHeight = memo.GapY + 2 * lineStep + clipHeight;
        QImage image(memo.Width + 2, tallHeight + 2, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        {
            const QScopedValueRollback height(memo.Height, tallHeight);
            const QScopedValueRollback frame(memo.FrameTyp, quint16(model::qxftNone));
            const QScopedValueRollback fill(memo.FillColor, model::kNoColor);
            // Painted with the type as it prints, which is a little smaller than the layout's.
            const QScopedValueRollback asPrinted(memo.DrawingAsPrinted, true);
            // The check lays texts out without painting; this one is painted.
            const QScopedValueRollback painting(model::runState().suppressDrawing, false);
            QPainter painter(&image);
            painter.translate(-memo.Left, -memo.Top);
            memo.Transform = model::DrawTransform{};
            memo.DrawingToPrinter = false;
            memo.Draw(painter);
        }
        // Laid out at 96 dpi the type reaches a little lower than on paper, where a line that
        // passes its box by an eighth of its height or less still prints whole.
        const int slackRows = lineStep / 8;
        for (int y = clipHeight + 1 + slackRows; y < image.height(); ++y) {
            const uchar *row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                if (row[x] < 128) // the edge of a stroke is no lost ink
                    return true;
        }
        return false;
    }

    static std::optional<TextOverflow::Cut> layOut(model::TqxMemoView &memo)
    {
        QPainter canvas(&model::TqxGlobals::instance().textMeasurer.canvas());
        memo.Transform = model::DrawTransform{};
        memo.DrawingToPrinter = false;
        memo.Draw(canvas);
        return cutOfLaidOut(memo);
    }

    static std::optional<TextOverflow::Cut> cutOfLaidOut(const model::TqxMemoView &memo)
    {
        const std::vector<model::PlacedTextLine> &lines = memo.placedLines();
        if (lines.empty())
            return std::nullopt;
        const int lineHeight = memo.LineSpacing + model::layoutPixelHeight(memo.Font);
        // The split rule of the builder: a line fits when its whole step lies above the clip's
        // bottom, which is one pixel above the box's.
        const double clipBottom = memo.Top + memo.Height - 1;
        int fitting = 0;
        for (const model::PlacedTextLine &line : lines) {
            if (line.origin.y() + lineHeight > clipBottom)
                break;
            ++fitting;
        }
        if (lines.size() > std::max<std::size_t>(1, fitting))
            return TextOverflow::Cut::Height;
        const QFont font = model::layoutFont(memo.Font);
        const double available = memo.Width - 2 * memo.GapX;
        model::TextMeasurer &measurer = model::TqxGlobals::instance().textMeasurer;
        for (const model::PlacedTextLine &line : lines) {
            if (measurer.width(font, memo.CharSpacing, line.text) > available + kWidthSlackPx)
                return TextOverflow::Cut::Width;
        }
        return std::nullopt;
    }

    TqxEMFPages &m_pages;
    std::vector<TextOverflow> &m_found;
    QHash<QByteArray, Seen> m_seen;
    std::vector<Seen> m_widened;
    int m_pageNumber = 0;
};

QString cutText(TextOverflow::Cut cut)
{
    switch (cut) {
    case TextOverflow::Cut::Height:
        return QStringLiteral("超出了框的高度 (折行后放不下), 印出来会被截断");
    case TextOverflow::Cut::Width:
        break;
    case TextOverflow::Cut::PastNeighbour:
        return QStringLiteral("伸长后压住了同一行旁边的内容, 印出来会重叠");
    case TextOverflow::Cut::PastPrintable:
        return QStringLiteral("伸长后超出了打印机能印到的范围, 印出来会被截断");
    case TextOverflow::Cut::PastSheet:
        return QStringLiteral("伸长后超出了纸张的边缘, 印出来会被截断");
    case TextOverflow::Cut::Unprintable:
        break;
    }
    return QStringLiteral("超出了框的宽度, 印出来会被截断");
}

} // namespace

std::vector<TextOverflow> findTextOverflows(TqxEMFPages &pages)
{
    model::RunState &run = model::runState();
    const model::DrawingMode savedMode = run.drawingMode;
    const bool savedSuppress = run.suppressDrawing;
    const auto restore = qScopeGuard([&] {
        run.drawingMode = savedMode;
        run.suppressDrawing = savedSuppress;
    });
    run.drawingMode = model::DrawingMode::Output;
    run.suppressDrawing = true; // lay out, paint nothing

    std::vector<TextOverflow> found;
    OverflowFinder finder(pages, found);
    for (qsizetype i = 0; i < pages.Count(); ++i)
        finder.checkPage(i);
    return found;
}

QStringList describeTextOverflows(const std::vector<TextOverflow> &overflows)
{
    QStringList lines;
    for (const TextOverflow &overflow : overflows) {
        const QString what = overflow.cut == TextOverflow::Cut::Unprintable
                                 ? QStringLiteral("%1, 印不出来").arg(overflow.reason)
                                 : cutText(overflow.cut);
        const QString where =
            overflow.record.isEmpty()
                ? QStringLiteral("第 %1 页 %2").arg(overflow.pageNumber).arg(overflow.objectName)
            : overflow.field.isEmpty()
                ? QStringLiteral("%1, %2").arg(overflow.record, overflow.objectName)
                : QStringLiteral("%1, %2 (%3)")
                      .arg(overflow.record, overflow.field, overflow.objectName);
        lines << QStringLiteral("%1: \"%2\" %3").arg(where, overflow.text, what);
    }
    return lines;
}

} // namespace tovren::engine
