/*
 * Turns a band's type and option bits into named script properties and draws the band as a hatched
 * strip on the design canvas. The type sits in the low bits of FrameTyp and the print options in
 * Flags. RegisterProperties asks bandTypeOffers for each option of that type, so setBandType must
 * rebuild the list after changing it. Draw first stretches the band across the current page and
 * then paints between BeginDraw and EndDraw. drawTitle and GetClipRegion share the tab geometry
 * from titleTabRect, and both switch on the global showBandTitles setting.
 */
#include "report/model/TqxBandView.h"

#include "report/model/DesignFonts.h"
#include "report/model/RunState.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxPage.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cstdlib>

namespace tovren::model {

using script::Variant;

namespace {

// Depth of the title tab: its height above a horizontal band, or its width left of a cross band;
// titleArea uses it for the inside title too.
constexpr DevicePixels kTitleTabDepth = 18;

// Links a script property name to its bit in Flags and to the band option that decides whether a
// band type offers it.
struct FlagProperty
{
    const char *name;
    quint16 flag;
    BandOption option;
};

// The table's order is the order RegisterProperties adds these properties. PrintChildIfInvisible
// is keyed on the ChildBand option, so it appears wherever a child band can be named.
constexpr std::array<FlagProperty, 7> kFlagProperties = {{
    {"FormNewPage", TqxBandView::kFormNewPageFlag, BandOption::FormNewPage},
    {"PrintIfSubsetEmpty", TqxBandView::kPrintIfSubsetEmptyFlag, BandOption::PrintIfSubsetEmpty},
    {"Breaked", TqxBandView::kBreakedFlag, BandOption::Breaked},
    {"OnFirstPage", TqxBandView::kOnFirstPageFlag, BandOption::OnFirstPage},
    {"OnLastPage", TqxBandView::kOnLastPageFlag, BandOption::OnLastPage},
    {"RepeatHeader", TqxBandView::kRepeatHeaderFlag, BandOption::RepeatHeader},
    {"PrintChildIfInvisible", TqxBandView::kPrintChildIfInvisibleFlag, BandOption::ChildBand},
}};

// The caller must pass an upper-cased name, because each entry is upper-cased before comparing;
// "BREAKED" matches "Breaked". Null lets callers fall through to their other names.
const FlagProperty *flagPropertyNamed(const QString &upperName)
{
    for (const auto &property : kFlagProperties) {
        if (upperName == QString::fromLatin1(property.name).toUpper())
            return &property;
    }
    return nullptr;
}

// Sets the band to cover the whole page along one axis. Example: start 0, length 757, page 758
// differ by 1, so 757 is kept; start 5 becomes 0 and length 758.
void spanPage(DesignPixels &start, DesignPixels &length, DesignPixels pageLength)
{
    // The page's length in pixels is rounded from the printer's paper size, and printers round
    // the same paper a pixel apart (A5 is 757 or 758 wide). A band that spans the page within
    // that pixel keeps what is stored, so a template shown and saved untouched stays as it was.
    if (start == 0 && std::abs(length - pageLength) <= 1)
        return;
    start = 0;
    length = pageLength;
}

} // namespace

TqxBandView::TqxBandView()
{
    // New bands print on both the first and the last page and start as report titles.
    ObjectKind = okBand;
    BaseName = QStringLiteral("Band");
    DisplayFormat = 0;
    Flags = kOnFirstPageFlag | kOnLastPageFlag;
    FrameTyp = btReportTitle;
}

void TqxBandView::setBandType(int type)
{
    // Only the low 7 type bits are replaced, so 0x85 set to type 3 becomes 0x83. The property list
    // is then rebuilt for the new type.
    FrameTyp = static_cast<quint16>((FrameTyp & ~kBandTypeMask) | (type & kBandTypeMask));
    RegisterProperties();
}

QString TqxBandView::title() const
{
    return TqxGlobals::instance().bandTitle(bandType());
}

// Names match in any case: flags first, then the band's own fields, with numbers narrowed to 32
// bits. Condition is stored in CustomFormat, and anything else goes to the base class with its
// original spelling.
void TqxBandView::SetPropertyValue(const QString &name, const Variant &value)
{
    const QString upper = name.toUpper();
    if (const FlagProperty *flag = flagPropertyNamed(upper))
        setFlag(flag->flag, value.toBool());
    else if (upper == u"CHILDBAND")
        ChildBand = value.toString();
    else if (upper == u"MASTER")
        Master = value.toString();
    else if (upper == u"CONDITION")
        CustomFormat = value.toString();
    else if (upper == u"COLUMNS")
        Columns = static_cast<qint32>(value.toInt64());
    else if (upper == u"COLUMNGAP")
        ColumnGap = static_cast<qint32>(value.toInt64());
    else if (upper == u"COLUMNWIDTH")
        ColumnWidth = static_cast<qint32>(value.toInt64());
    else if (upper == u"NEWCOLUMNAFTER")
        NewColumnAfter = static_cast<qint32>(value.toInt64());
    else
        TqxView::SetPropertyValue(name, value);
}

Variant TqxBandView::GetPropertyValue(const QString &name)
{
    const QString upper = name.toUpper();
    if (const FlagProperty *flag = flagPropertyNamed(upper))
        return Variant(bool(Flags & flag->flag));
    if (upper == u"CHILDBAND")
        return Variant(ChildBand);
    if (upper == u"MASTER")
        return Variant(Master);
    if (upper == u"CONDITION")
        return Variant(CustomFormat);
    if (upper == u"COLUMNS")
        return Variant(Columns);
    if (upper == u"COLUMNGAP")
        return Variant(ColumnGap);
    if (upper == u"COLUMNWIDTH")
        return Variant(ColumnWidth);
    if (upper == u"NEWCOLUMNAFTER")
        return Variant(NewColumnAfter);
    // Only a running band has a data source to ask; the engine answers EOF there.
    if (upper == u"EOF")
        return {};
    return TqxView::GetPropertyValue(name);
}

void TqxBandView::RegisterProperties()
{
    TqxView::RegisterProperties();
    removeProperty(QStringLiteral("Memo"));
    addProperty(QStringLiteral("OnBeforePrint"), pkHasEditor | pkSingleSelection);
    const int type = bandType();
    // The name lists of child bands and masters come from the designer's page.
    if (bandTypeOffers(type, BandOption::ChildBand)) {
        addProperty(QStringLiteral("ChildBand"), pkEnumeration);
        addProperty(QStringLiteral("PrintChildIfInvisible"), pkBoolean);
    }
    if (bandTypeOffers(type, BandOption::Stretched))
        addProperty(QStringLiteral("Stretched"), pkBoolean);
    for (const auto &flag : kFlagProperties) {
        if (flag.flag != kPrintChildIfInvisibleFlag && bandTypeOffers(type, flag.option))
            addProperty(QString::fromLatin1(flag.name), pkBoolean);
    }
    if (bandTypeOffers(type, BandOption::DataSource))
        addProperty(QStringLiteral("DataSource"), pkHasEditor);
    if (bandTypeOffers(type, BandOption::Columns)) {
        addProperty(QStringLiteral("Columns"), pkInteger);
        addProperty(QStringLiteral("ColumnWidth"), pkSize);
        addProperty(QStringLiteral("ColumnGap"), pkSize);
    }
    if (bandTypeOffers(type, BandOption::Condition)) {
        addProperty(QStringLiteral("Condition"), pkText);
        addProperty(QStringLiteral("Master"), pkEnumeration);
    }
    addProperty(QStringLiteral("EOF"), 0);
}

DesignPixels TqxBandView::BandTitleWidth() const
{
    const QFontMetrics metrics(designLabelFont());
    const int width = metrics.horizontalAdvance(title());
    // The threshold joins the two cases without a jump: 91 gives 100 and 92 gives 100.
    return width < 92 ? 100 : width + 8;
}

QRect TqxBandView::titleTabRect() const
{
    const DesignPixels w = BandTitleWidth();
    // A cross band's tab stands left of the band and runs down its side; any other band's tab sits
    // above it.
    if (isCrossBand(bandType()))
        return QRect(Left - kTitleTabDepth, Top, kTitleTabDepth, w);
    return QRect(Left, Top - kTitleTabDepth, w, kTitleTabDepth);
}

QRect TqxBandView::titleArea() const
{
    if (TqxGlobals::instance().showBandTitles)
        return titleTabRect();
    const DesignPixels w = BandTitleWidth();
    // With tabs off, the same-sized area lies inside the band at its top-left corner.
    if (isCrossBand(bandType()))
        return QRect(Left, Top, kTitleTabDepth, w);
    return QRect(Left, Top, w, kTitleTabDepth);
}

void TqxBandView::Draw(QPainter &painter)
{
    // The stretch runs before AlignInBand and BeginDraw so that DrawRect already holds the
    // page-wide extent; cross bands span the paper's height, others its width.
    FrameWidth = 1;
    if (const TqxPage *page = runState().currentPage) {
        if (isCrossBand(bandType()))
            spanPage(Top, Height, page->PageInfo.PaperHeightPx);
        else
            spanPage(Left, Width, page->PageInfo.PaperWidthPx);
    }
    AlignInBand();
    BeginDraw(painter);
    painter.save();
    painter.fillRect(DrawRect.toQRect(), QBrush(TqxGlobals::instance().hatchImage()));
    painter.setPen(QPen(toQColor(clBtnFace), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Left, Top, Width, Height);
    if (Columns > 1) {
        const DesignPixels pageLeft =
            runState().currentPage ? runState().currentPage->LeftEdge() : 0;
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        for (int c = 0; c < Columns; ++c) {
            // Column guides start at the page's left edge, not the band's. Example: page edge 30,
            // width 200, gap 20 puts columns at 30, 250 and 470.
            const DesignPixels left = pageLeft + c * (ColumnWidth + ColumnGap);
            painter.drawRect(left, Top, ColumnWidth, Height);
        }
    }
    drawTitle(painter);
    painter.restore();
    EndDraw();
}

void TqxBandView::drawTitle(QPainter &painter) const
{
    painter.setFont(designLabelFont());
    const bool cross = isCrossBand(bandType());
    const QString text = title();
    const int textWidth = QFontMetrics(painter.font()).horizontalAdvance(text);
    // Rotating by -90 about (x, y) makes the text run upward from that point; the ascent puts the
    // baseline inside the turned line.
    auto writeTurned = [&](int x, int y) {
        painter.save();
        painter.translate(x, y);
        painter.rotate(-90);
        painter.drawText(0, painter.fontMetrics().ascent(), text);
        painter.restore();
    };
    painter.setPen(Qt::black);
    // With tabs off, the title is written inside the band, turned for cross bands.
    if (!TqxGlobals::instance().showBandTitles) {
        if (cross)
            writeTurned(Left + 2, Top + 94);
        else
            painter.drawText(Left + 4, Top + 2 + painter.fontMetrics().ascent(), text);
        return;
    }
    const QRect tab = titleTabRect();
    const DesignPixels w = BandTitleWidth();
    painter.fillRect(tab, toQColor(clBtnFace));
    if (cross) {
        // A shadow line and a black line close the tab's far end; for cross bands a highlight line
        // runs along the tab's outer edge.
        painter.fillRect(QRect(tab.left(), Top + w - 2, kTitleTabDepth, 1), toQColor(clBtnShadow));
        painter.fillRect(QRect(tab.left(), Top + w - 1, kTitleTabDepth, 1), Qt::black);
        painter.fillRect(QRect(tab.left(), Top, 1, w), toQColor(clBtnHighlight));
        painter.setPen(Qt::black);
        // The baseline starts textWidth below Top + 4, so the upward text ends 4 pixels below the
        // band's top.
        writeTurned(Left - 15, Top + 4 + textWidth);
    } else {
        painter.fillRect(QRect(Left + w - 2, tab.top(), 1, kTitleTabDepth), toQColor(clBtnShadow));
        painter.fillRect(QRect(Left + w - 1, tab.top(), 1, kTitleTabDepth), Qt::black);
        painter.setPen(Qt::black);
        painter.drawText(Left + 4, Top - 17 + painter.fontMetrics().ascent(), text);
    }
}

// With tabs on, the region is the band plus one pixel for its outline on the right and bottom,
// grown by 10 on each side when extended, joined with the tab that lies outside the band.
QRegion TqxBandView::GetClipRegion(bool extended) const
{
    if (!TqxGlobals::instance().showBandTitles)
        return TqxView::GetClipRegion(extended);
    QRect band(Left, Top, Width + 1, Height + 1);
    if (extended)
        band.adjust(-10, -10, 10, 10);
    return QRegion(band).united(titleTabRect());
}

} // namespace tovren::model
