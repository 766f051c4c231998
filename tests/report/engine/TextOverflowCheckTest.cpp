#include "report/engine/TextOverflowCheck.h"

#include "report/engine/TqxEMFPages.h"
#include "report/model/RunState.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace tovren;
using engine::TextOverflow;

namespace {

constexpr int kGapPx = 2;
constexpr int kLineBoxPx = 24; // one 14-point line

QFont certificateFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(14);
    return font;
}

/// Width of @p text as a text object lays it out.
double layoutWidth(const QString &text)
{
    return model::TqxGlobals::instance().textMeasurer.width(model::layoutFont(certificateFont()), 0,
                                                            text);
}

/// How each text put on a page in a box of the given size comes out of the check, by name.
class CheckedPage
{
public:
    CheckedPage()
        : m_templatePage(nullptr, model::SheetRequest{})
    {
        m_pages.Add(m_templatePage);
    }

    void add(const QString &name, const QString &text, int widthPx, int heightPx, bool wrap,
             double frameWidthPx = 1, bool shrink = false, int boldPoints = 0)
    {
        model::TqxMemoView memo;
        memo.setFlag(model::TqxMemoView::kShrinkToFitFlag, shrink);
        memo.Name = name;
        memo.Font = certificateFont();
        if (boldPoints > 0) {
            memo.Font.setPointSize(boldPoints);
            memo.Font.setBold(true);
        }
        memo.GapX = kGapPx;
        memo.Left = 10;
        memo.Top = 10 + 40 * m_added++;
        memo.Width = widthPx;
        memo.Height = heightPx;
        memo.FrameWidth = frameWidthPx;
        memo.setFlag(model::TqxMemoView::kWordWrapFlag, wrap);
        memo.ExpandedText = QStringList{text};
        m_pages.appendObject(0, memo);
    }

    /// A text that takes the width of its value, its box @p left .. @p left + @p widthPx.
    void addWidening(const QString &name, const QString &text, int left, int top, int widthPx,
                     bool rightAligned = false)
    {
        model::TqxMemoView memo;
        memo.Name = name;
        memo.Font = certificateFont();
        memo.GapX = kGapPx;
        memo.Left = left;
        memo.Top = top;
        memo.Width = widthPx;
        memo.Height = kLineBoxPx;
        memo.FrameWidth = 0;
        memo.setFlag(model::TqxMemoView::kAutoWidthFlag, true);
        if (rightAligned)
            memo.Alignment = model::TqxMemoView::kAlignRight;
        memo.ExpandedText = QStringList{text};
        m_pages.appendObject(0, memo);
    }

    /// Where a widening text put at @p left ends its value @p text.
    static int grownEnd(const QString &text, int left)
    {
        return left + int(std::ceil(layoutWidth(text))) + kGapPx + 1 - 1;
    }

    model::TqxPageMetrics &sheet() { return m_pages.Page(0).metrics; }

    /// "name:cut" for every text found cut, in page order.
    QStringList cuts()
    {
        static const QHash<TextOverflow::Cut, QChar> kCodes{
            {TextOverflow::Cut::Height, u'H'},
            {TextOverflow::Cut::Width, u'W'},
            {TextOverflow::Cut::PastNeighbour, u'N'},
            {TextOverflow::Cut::PastPrintable, u'P'},
            {TextOverflow::Cut::PastSheet, u'S'}};
        QStringList found;
        for (const TextOverflow &overflow : engine::findTextOverflows(m_pages))
            found << overflow.objectName + u':' + kCodes.value(overflow.cut);
        return found;
    }

private:
    model::TqxPage m_templatePage;
    engine::TqxEMFPages m_pages;
    int m_added = 0;
};

} // namespace

TEST(TextOverflowCheck, ValuesAtTheEdgeOfTheirBoxAreCutAsTheyWouldBeDrawn)
{
    // Single-line values are judged from their width alone; that must agree with the layout
    // on both sides of the edge, with and without wrapping, and lines broken by the value
    // itself are never taken for one line.
    const QString name = QStringLiteral("欧阳明轩");
    const int fitting = static_cast<int>(std::ceil(layoutWidth(name))) + 2 * kGapPx;
    const int tooNarrow = static_cast<int>(std::floor(layoutWidth(name))) - 1 + 2 * kGapPx;
    CheckedPage page;
    page.add(QStringLiteral("fits"), name, fitting, kLineBoxPx, false);
    page.add(QStringLiteral("fitsWrapped"), name, fitting, kLineBoxPx, true);
    page.add(QStringLiteral("wide"), name, tooNarrow, kLineBoxPx, false);
    page.add(QStringLiteral("wrapsPastTheBox"), name, tooNarrow, kLineBoxPx, true);
    page.add(QStringLiteral("wrapsInTheBox"), name, tooNarrow, 3 * kLineBoxPx, true);
    page.add(QStringLiteral("brokenByTheValue"), QStringLiteral("欧阳\r\n明轩"), fitting,
             kLineBoxPx, true);
    page.add(QStringLiteral("brokenInTheBox"), QStringLiteral("欧阳\r\n明轩"), fitting,
             3 * kLineBoxPx, true);
    // A thick frame takes half its width from each side of the text.
    page.add(QStringLiteral("framed"), name, fitting, kLineBoxPx, true, 4);
    // The same value seen again on the page is judged as before.
    page.add(QStringLiteral("wideAgain"), name, tooNarrow, kLineBoxPx, false);
    EXPECT_EQ(page.cuts(),
              (QStringList{QStringLiteral("wide:W"), QStringLiteral("wrapsPastTheBox:H"),
                           QStringLiteral("brokenByTheValue:H"), QStringLiteral("framed:H"),
                           QStringLiteral("wideAgain:W")}));
}

TEST(TextOverflowCheck, AOneLineValueInTypeTallerThanItsBoxIsCutWhereItsInkPassesTheBox)
{
    CheckedPage page;
    const QString name = QStringLiteral("唐艳");
    page.add(QStringLiteral("fits"), name, 200, kLineBoxPx, false);
    page.add(QStringLiteral("tall"), name, 200, kLineBoxPx, false, 1, false, 24);
    page.add(QStringLiteral("tallInATallBox"), name, 200, 3 * kLineBoxPx, false, 1, false, 24);
    page.add(QStringLiteral("boldInItsBox"), name, 200, kLineBoxPx, false, 1, false, 16);
    EXPECT_EQ(page.cuts(), QStringList{QStringLiteral("tall:H")})
        << "24-point type in a 24-pixel box loses the bottom of every character";
}

TEST(TextOverflowCheck, WideningValuesAreCheckedAgainstTheirNeighboursThePrinterAndTheSheet)
{
    // A sheet 600 pixels wide whose printer prints from 10 to 590.
    CheckedPage page;
    page.sheet().PaperWidthPx = 600;
    page.sheet().OffsetX = 10;
    page.sheet().PrintWidthPx = 580;
    const QString address = QStringLiteral("湖北省武汉市武昌区中山路三百七十八号");
    const int addressEnd = CheckedPage::grownEnd(address, 0);

    // Grown short of the next object of its line, and past it; one a line lower is not in
    // the way.
    page.addWidening(QStringLiteral("shortOfNeighbour"), address, 20, 10, 80);
    page.addWidening(QStringLiteral("farRight"), QStringLiteral("甲"), 20 + addressEnd + 5, 12, 30);
    page.addWidening(QStringLiteral("overNeighbour"), address, 20, 50, 80);
    page.addWidening(QStringLiteral("rightOfIt"), QStringLiteral("乙"), 20 + addressEnd - 5, 52,
                     30);
    page.addWidening(QStringLiteral("belowIsFree"), address, 20, 90, 80);
    page.addWidening(QStringLiteral("lineBelow"), QStringLiteral("丙"), 150, 90 + kLineBoxPx - 1,
                     30);
    // Right aligned, it grows to the left, over what stands there.
    page.addWidening(QStringLiteral("grownLeft"), address, 590 - 80, 130, 80, true);
    page.addWidening(QStringLiteral("leftOfIt"), QStringLiteral("丁"), 300, 130, 30);
    // Past the printable area, and past the sheet.
    page.addWidening(QStringLiteral("pastPrinter"), address, 595 - addressEnd, 170, 80);
    page.addWidening(QStringLiteral("pastSheet"), address, 605 - addressEnd, 210, 80);
    EXPECT_EQ(page.cuts(),
              (QStringList{QStringLiteral("overNeighbour:N"), QStringLiteral("grownLeft:N"),
                           QStringLiteral("pastPrinter:P"), QStringLiteral("pastSheet:S")}));
}

namespace {

/// The size a shrinking text of @p text in a box of the given size is drawn at.
double shrunkPoints(const QString &text, int widthPx, int heightPx, bool wrap)
{
    model::TqxMemoView memo;
    memo.Font = certificateFont();
    memo.GapX = kGapPx;
    memo.SetBounds(0, 0, widthPx, heightPx);
    memo.setFlag(model::TqxMemoView::kWordWrapFlag, wrap);
    memo.setFlag(model::TqxMemoView::kShrinkToFitFlag, true);
    memo.Memo = QStringList{text};
    QImage canvas(400, 400, QImage::Format_RGB32);
    QPainter painter(&canvas);
    memo.Draw(painter);
    return memo.Font.pointSizeF();
}

double widthAt(const QString &text, double points)
{
    QFont font = certificateFont();
    font.setPointSizeF(points);
    return model::TqxGlobals::instance().textMeasurer.width(model::layoutFont(font), 0, text);
}

} // namespace

TEST(TextOverflowCheck, ShrinkToFitDrawsTheLargestHalfPointThatFitsAndIsCutOnlyBelowTheMinimum)
{
    model::runState().reset();
    model::runState().drawingMode = model::DrawingMode::Output;
    // One line, Chinese and Latin: the size drawn fits the box and half a point more would not.
    for (const QString &value : {QStringLiteral("湖北省武汉市武昌区中山路三百七十八号"),
                                 QStringLiteral("Wuchang District, 378 Zhongshan Road")}) {
        SCOPED_TRACE(value.toStdString());
        const int box = 200;
        const double points = shrunkPoints(value, box, kLineBoxPx, false);
        EXPECT_LT(points, 14);
        EXPECT_LE(widthAt(value, points), box - 2 * kGapPx + 0.5);
        EXPECT_GT(widthAt(value, points + 0.5), box - 2 * kGapPx + 0.5);
        EXPECT_EQ(points * 2, std::round(points * 2)) << "sizes go in half points";
    }
    // A value that fits keeps its size; a wrapped one shrinks until its lines fit the height.
    EXPECT_EQ(shrunkPoints(QStringLiteral("唐艳"), 200, kLineBoxPx, false), 14);
    const QString address = QStringLiteral("湖北省武汉市武昌区中山路三百七十八号第一中学东校区");
    const double wrapped = shrunkPoints(address, 200, 2 * kLineBoxPx, true);
    EXPECT_LT(wrapped, 14);
    EXPECT_GT(wrapped, shrunkPoints(address, 200, kLineBoxPx, false))
        << "two lines hold more than one at the same size";
    // A box with no height (a damaged or squashed template) holds nothing: the minimum is drawn.
    for (const bool wrap : {false, true})
        EXPECT_EQ(shrunkPoints(address, 200, 0, wrap), 6) << "wrap " << wrap;

    // The check counts a shrinking value as cut only when even the minimum does not fit it.
    const QString shorter = QStringLiteral("湖北省武汉市武昌区中山路三百七十八号");
    CheckedPage page;
    page.add(QStringLiteral("shrinks"), shorter, 200, kLineBoxPx, false, 1, true);
    page.add(QStringLiteral("fixed"), shorter, 200, kLineBoxPx, false, 1, false);
    page.add(QStringLiteral("tooLongEvenSmall"), address + address + address, 200, kLineBoxPx,
             false, 1, true);
    EXPECT_EQ(page.cuts(),
              (QStringList{QStringLiteral("fixed:W"), QStringLiteral("tooLongEvenSmall:W")}));
    model::runState().reset();
}
