/*
 * Turns a text object's lines into measured, wrapped, aligned and painted text, and writes
 * prepared copies into a record stream. The object's lines live in Memo, and ExpandedText carries
 * each stage: bracket-expanded text, then wrapped lines from m_wrapped, then the part of a split
 * still to print. The Highlight and UnitScale guards change the font, colours or zoom only for
 * their scope. CalcHeight is the measuring pass, and PrintToStream uses OutputStage to decide
 * whether the script and expansion must run again. Draw wraps Memo, fits it, lays its lines into
 * m_placedLines and paints them.
 */
#include "report/model/TqxMemoView.h"

#include "report/model/BracketExpansion.h"
#include "report/model/DisplayFormat.h"
#include "report/model/LineWrapper.h"
#include "report/model/ListMethods.h"
#include "report/model/ObjectRecord.h"
#include "report/model/RecordStream.h"
#include "report/model/RunState.h"
#include "report/model/StyleConstants.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxGlobals.h"
#include "report/platform/TextCodec.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tovren::model {

using script::Variant;

namespace {

// Extra pixels given to an auto-width box in wrapValue before it wraps at output, on top of the
// width that Draw measured with CalcTextWidth.
constexpr DesignPixels kAutoWidthWrapSlack = 100;
// A line holding only the paragraph mark. PrintToStream appends it to a split part that has no
// mark, so the part counts as pre-wrapped; wrapValue drops it again when it comes last.
const QString kMarkOnlyLine = QString(kEndOfParagraph);

// Ordinary spaces and no-break spaces (U+00A0) both count as blanks, and justification widens
// both.
bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0xA0);
}

// The line is taken by value, so removing the marks leaves the caller's string untouched.
QString withoutMarks(QString line)
{
    return line.remove(kEndOfParagraph);
}

// A mark anywhere means the lines were wrapped before, as on a prepared page.
bool containsMark(const QStringList &lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString &line) { return line.contains(kEndOfParagraph); });
}

TextMeasurer &measurer()
{
    // All measuring goes through the one shared measurer in the globals.
    return TqxGlobals::instance().textMeasurer;
}

/// Sets an object's transform to scale 1 for the lifetime of the guard, keeping its offsets,
/// because line breaks must not depend on the zoom of a preview.
class UnitScale
{
public:
    explicit UnitScale(TqxView &view)
        : m_view(view)
        , m_saved(view.Transform)
    {
        m_view.Transform.scaleX = 1.0;
        m_view.Transform.scaleY = 1.0;
    }
    // Restores the whole saved transform, so any offset change made inside the guard is undone
    // too.
    ~UnitScale() { m_view.Transform = m_saved; }
    UnitScale(const UnitScale &) = delete;
    UnitScale &operator=(const UnitScale &) = delete;

private:
    TqxView &m_view;
    DrawTransform m_saved;
};

} // namespace

/// Applies the highlight while its condition holds and undoes it on every way out.
class TqxMemoView::Highlight
{
public:
    // The original font and colours are copied before any change, so the destructor restores them
    // even when the condition is false or throws.
    explicit Highlight(TqxMemoView &memo)
        : m_memo(memo)
        , m_font(memo.Font)
        , m_fontColor(memo.FontColor)
        , m_fillColor(memo.FillColor)
    {
        if (memo.HighlightCondition.isEmpty())
            return;
        try {
            // Any non-zero result, negative included, turns the highlight on; "0" or a false value
            // leaves the memo as it is.
            if (evaluateExpression(memo.HighlightCondition).toDouble() == 0)
                return;
        } catch (const std::exception &) {
            return; // a broken condition means no highlight, never a failed report
        }
        SetFontProperty(memo.Font, memo.FontColor, QStringLiteral("FONT.STYLE"),
                        Variant(int(memo.HighlightFontStyle)));
        memo.FontColor = memo.HighlightFontColor;
        memo.FillColor = memo.HighlightFillColor;
    }
    ~Highlight()
    {
        m_memo.Font = m_font;
        m_memo.FontColor = m_fontColor;
        m_memo.FillColor = m_fillColor;
    }
    Highlight(const Highlight &) = delete;
    Highlight &operator=(const Highlight &) = delete;

private:
    TqxMemoView &m_memo;
    QFont m_font;
    ColorRef m_fontColor;
    ColorRef m_fillColor;
};

TqxMemoView::TqxMemoView()
{
    // New memos stretch and wrap words, using 10 pt Arial and the global default charset.
    ObjectKind = okText;
    BaseName = QStringLiteral("Memo");
    Flags = kStretchedFlag | kWordWrapFlag;
    Font = QFont(QStringLiteral("Arial"));
    Font.setPointSizeF(10);
    FontCharset = static_cast<quint8>(TqxGlobals::instance().defaultCharset);
}

bool TqxMemoView::designing() const
{
    return runState().drawingMode == DrawingMode::Designing;
}

// ---- named properties ---------------------------------------------------------------------

namespace {

struct FlagName
{
    const char16_t *name;
    quint16 bit;
};

// The names are already upper-case, so they compare directly with upper-cased property names.
constexpr FlagName kFlagNames[] = {
    {u"WORDWRAP", TqxMemoView::kWordWrapFlag},       {u"WORDBREAK", TqxMemoView::kWordBreakFlag},
    {u"AUTOWIDTH", TqxMemoView::kAutoWidthFlag},     {u"TEXTONLY", TqxMemoView::kTextOnlyFlag},
    {u"SUPPRESS", TqxMemoView::kSuppressFlag},       {u"HIDEZEROS", TqxMemoView::kHideZerosFlag},
    {u"UNDERLINES", TqxMemoView::kUnderlinesFlag},   {u"RTLREADING", TqxMemoView::kRTLReadingFlag},
    {u"SHRINKTOFIT", TqxMemoView::kShrinkToFitFlag},
};

const FlagName *findFlag(const QString &upper)
{
    for (const FlagName &flag : kFlagNames)
        if (upper == QStringView(flag.name))
            return &flag;
    return nullptr;
}

} // namespace

// SetFontProperty takes the name first and returns true when it handled it. MinFontSize is stored
// in half points, rounded and held to 1–255, so 7.3 becomes 15 and 0 becomes 1.
void TqxMemoView::SetPropertyValue(const QString &name, const Variant &value)
{
    const QString upper = name.toUpper();
    if (SetFontProperty(Font, FontColor, upper, value))
        return;
    if (const FlagName *flagName = findFlag(upper))
        setFlag(flagName->bit, value.toBool());
    else if (upper == u"ALIGNMENT")
        Alignment = static_cast<qint32>(value.toInt64());
    else if (upper == u"LINESPACING")
        LineSpacing = static_cast<qint32>(value.toInt64());
    else if (upper == u"CHARSPACING")
        CharSpacing = static_cast<qint32>(value.toInt64());
    else if (upper == u"MINFONTSIZE")
        MinimumFontHalfPoints = quint8(std::clamp(std::round(value.toDouble() * 2), 1.0, 255.0));
    else
        TqxView::SetPropertyValue(name, value);
}

Variant TqxMemoView::GetPropertyValue(const QString &name)
{
    const QString upper = name.toUpper();
    // Every name with the FONT. prefix goes to the font accessor.
    if (upper.startsWith(u"FONT."))
        return GetFontProperty(Font, FontColor, upper);
    if (const FlagName *flagName = findFlag(upper))
        return Variant(flag(flagName->bit));
    if (upper == u"ALIGNMENT")
        return Variant(Alignment);
    if (upper == u"LINESPACING")
        return Variant(LineSpacing);
    if (upper == u"CHARSPACING")
        return Variant(CharSpacing);
    if (upper == u"MINFONTSIZE")
        return Variant(minimumFontPoints());
    // Counts source lines in Memo, not wrapped lines.
    if (upper == u"LINES.COUNT")
        return Variant(static_cast<int>(Memo.size()));
    return TqxView::GetPropertyValue(name);
}

Variant TqxMemoView::CallMethod(const QString &name, const Variant &p1, const Variant &p2,
                                const Variant &p3)
{
    // Matched only in upper case. The method names then go to Memo's list methods under the prefix
    // LINES, and an empty answer from them passes the call on to the base class.
    if (name == u"CALCHEIGHT")
        return Variant(CalcHeight());
    const Variant lines = CallListMethod(Memo, name, p1, p2, p3, QStringLiteral("LINES"));
    if (!lines.isEmpty())
        return lines;
    return TqxView::CallMethod(name, p1, p2, p3);
}

void TqxMemoView::RegisterProperties()
{
    TqxView::RegisterProperties();
    // The font sub-properties and Lines.Count carry no kind bits.
    for (const char *font : {"Font.Name", "Font.Size", "Font.Style", "Font.Color"})
        addProperty(QString::fromLatin1(font), 0);
    addProperty(QStringLiteral("Font"), pkHasEditor);
    addProperty(QStringLiteral("Alignment"), 0);
    addProperty(QStringLiteral("DisplayFormat"), pkHasEditor);
    addProperty(QStringLiteral("Highlight"), pkHasEditor);
    for (const char *spacing : {"LineSpacing", "CharSpacing"})
        addProperty(QString::fromLatin1(spacing), pkInteger);
    // The gaps are lengths like the frame width, shown in the designer's unit.
    for (const char *gap : {"GapX", "GapY"})
        addProperty(QString::fromLatin1(gap), pkInteger | pkSize);
    for (const char *flag :
         {"Stretched", "WordWrap", "WordBreak", "AutoWidth", "TextOnly", "Suppress", "HideZeros"})
        addProperty(QString::fromLatin1(flag), pkBoolean);
    addProperty(QStringLiteral("Lines.Count"), 0);
    addProperty(QStringLiteral("Underlines"), pkBoolean);
    addProperty(QStringLiteral("RTLReading"), pkBoolean);
    addProperty(QStringLiteral("ShrinkToFit"), pkBoolean);
    addProperty(QStringLiteral("MinFontSize"), pkFraction);
}

void TqxMemoView::LoadFromBlob(const std::optional<QByteArray> &blob)
{
    // The blob is decoded as 8-bit text and split into lines. A missing blob leaves ExpandedText
    // empty, and Memo is not touched.
    ExpandedText = blob ? splitLines(platform::decode8Bit(*blob)) : QStringList();
}

// ---- text substitution ----------------------------------------------------------------------

QString TqxMemoView::bracketText(const QString &bracket) const
{
    // A run-state resolver answers the whole bracket, and format splitting and HideZeros are then
    // skipped.
    if (const auto &resolve = runState().expressionText)
        return resolve(bracket);
    const BracketFormat format = splitBracketFormat(bracket, DisplayFormat, CustomFormat);
    Variant value = evaluateExpression(format.expression);
    const bool numeric = value.isNumber() || value.type() == script::VariantType::Boolean;
    // With HideZeros, a number or boolean whose value is 0 prints as nothing.
    if (flag(kHideZerosFlag) && numeric && value.toDouble() == 0)
        return {};
    return FormatDisplayValue(value, format.code, format.custom);
}

const BracketedText &TqxMemoView::bracketedLine(qsizetype index)
{
    // The cache runs parallel to Memo and is resized whenever the line count differs; new slots
    // hold an empty source, so their lines are parsed when first asked for.
    if (m_bracketedLines.size() != static_cast<std::size_t>(Memo.size()))
        m_bracketedLines.resize(Memo.size(), {QString(), BracketedText(QString())});
    auto &[source, split] = m_bracketedLines[index];
    // A line shared with the one split is that line: holding it keeps its text from changing.
    if (!source.isSharedWith(Memo.at(index))) {
        source = Memo.at(index);
        split = BracketedText(source);
    }
    return split;
}

void TqxMemoView::ExpandText()
{
    QStringList expanded;
    const auto valueText = [this](const QString &bracket) { return bracketText(bracket); };
    for (qsizetype i = 0; i < Memo.size(); ++i) {
        const QString &line = Memo.at(i);
        // An empty line stays one empty line and is never expanded.
        if (line.isEmpty()) {
            expanded << QString();
            continue;
        }
        // TextOnly copies the line without bracket expansion. A value that holds line breaks
        // becomes several lines, and an expansion with no lines still takes one line, so each
        // source line yields at least one.
        const QString text = flag(kTextOnlyFlag) ? line : bracketedLine(i).expand(valueText);
        const QStringList lines = splitLines(text);
        if (lines.isEmpty())
            expanded << QString();
        else
            expanded << lines;
    }
    ExpandedText = expanded;
}

void TqxMemoView::runObjectScript()
{
    if (const auto &run = runState().runObjectScript)
        run(*this);
}

void TqxMemoView::prepareOutputText()
{
    ExpandedText = Memo;
    // The before-print hook may set ExpandedText itself. If the hook changes it, that text is kept
    // without expansion; if not, the brackets are expanded.
    if (const auto &beforePrint = runState().beforePrint) {
        const QStringList before = ExpandedText;
        beforePrint(*this);
        if (ExpandedText != before)
            return;
    }
    ExpandText();
}

// ---- measuring ------------------------------------------------------------------------------

void TqxMemoView::WrapText()
{
    QStringList &wrapList = TqxGlobals::instance().wrapList;
    // Wrapping builds its lines in the shared global list and copies them into m_wrapped at the
    // end.
    wrapList.clear();
    const QFont font = layoutFont(Font);
    LineHeight = LineSpacing + layoutPixelHeight(Font);
    const bool vertical = turned();
    // For turned text the lines run along the height, so the height inside its gaps limits them.
    const int available = vertical ? Height - 2 * GapY : Width - 2 * GapX;
    const LineWrapper wrapper(measurer(), {font, CharSpacing, available, flag(kWordBreakFlag)});

    // At design time a single line that starts with '[' and is wider than the box stays unbroken,
    // matching placeHorizontalLines, which shows it from its start.
    const bool designOverflow =
        !vertical && designing() && ExpandedText.size() == 1 &&
        ExpandedText.first().startsWith(u'[') &&
        measurer().width(font, CharSpacing, ExpandedText.first()) > available;
    if (designOverflow) {
        wrapList << ExpandedText.first();
    } else {
        for (const QString &line : std::as_const(ExpandedText)) {
            // Pre-wrapped lines are kept as they are. Without word wrap, each horizontal line gets
            // a paragraph mark so that justification leaves it unstretched.
            if (PreWrapped)
                wrapList << line;
            else if (flag(kWordWrapFlag))
                wrapList << wrapper.wrapLine(line);
            else
                wrapList << (vertical ? line : line + kEndOfParagraph);
        }
    }
    const DesignPixels gap = vertical ? GapX : GapY;
    // Turned lines stack along x, so GapX pads them. Example: 3 lines of 14 with a gap of 2 give
    // 46.
    TextHeight = static_cast<DesignPixels>(wrapList.size()) * LineHeight + 2 * gap;
    m_wrapped = wrapList;
}

DesignPixels TqxMemoView::CalcHeight()
{
    // The object script may hide the memo, and a hidden memo takes no height.
    OutputStage = HeightCalculated;
    AlignInBand();
    runObjectScript();
    if (!Visible)
        return 0;
    prepareOutputText();
    // The highlight applies while measuring, since its font style can change line breaks and
    // height.
    const Highlight highlight(*this);
    DesignPixels result = 0;
    {
        const UnitScale unitScale(*this);
        QPainter canvas(&measurer().canvas());
        BeginDraw(canvas);
        if (!ExpandedText.isEmpty()) {
            // Text loaded from a prepared page is already wrapped; wrapping it again would
            // move its line breaks.
            PreWrapped = containsMark(ExpandedText);
            WrapText();
            // The wrapped lines replace ExpandedText, so later output uses the same breaks as this
            // measurement.
            ExpandedText = m_wrapped;
            result = TextHeight;
            // With Suppress, text equal to what was printed last takes no height.
            if (flag(kSuppressFlag) && joinLines(ExpandedText) == LastPrintedText)
                result = 0;
        }
        EndDraw();
    }
    return result;
}

DesignPixels TqxMemoView::MinimumHeight()
{
    LineHeight = LineSpacing + layoutPixelHeight(Font);
    // One line plus the frame on both sides and both gaps. Example: frame 1, spacing 2, font 12,
    // GapY 2 gives 2 + 14 + 4 = 20.
    return roundHalfEven(2 * FrameWidth) + LineHeight + 2 * GapY;
}

DesignPixels TqxMemoView::RemainderHeight()
{
    LineHeight = LineSpacing + layoutPixelHeight(Font);
    const DesignPixels frame = roundHalfEven(2 * FrameWidth);
    // A line spacing that cancels the font height leaves no lines to count.
    const DesignPixels partial = LineHeight > 0 ? (Height - frame - 2 * GapY) % LineHeight : 0;
    // The frame, the gaps and the strip left below the last whole line. Example: Height 50, frame
    // 2, GapY 2, LineHeight 14 gives 44 % 14 = 2, so 8.
    return 2 * GapY + frame + partial;
}

DesignPixels TqxMemoView::CalcTextWidth()
{
    const QFont font = layoutFont(Font);
    LayoutPixelsF widest = 0;
    for (const QString &line : std::as_const(Memo))
        widest = std::max(widest, measurer().width(font, CharSpacing, withoutMarks(line)));
    // Measures Memo's source lines without marks. Example: widest 120.3, frame 1, GapX 2 gives 121
    // + 1 + 4 + 1 = 127.
    return roundHalfEven(std::ceil(widest) + FrameWidth + 2 * GapX + 1);
}

int TqxMemoView::lineWidthPx(const CanvasTextFont &face, const QString &text) const
{
    // Character spacing follows the zoom, and the width is rounded up to a whole pixel.
    const int spacing = roundHalfEven(CharSpacing * Transform.scaleX);
    return static_cast<int>(std::ceil(face.widthPx(spacing, text)));
}

CanvasTextFont TqxMemoView::canvasFont(const QPainter &painter) const
{
    // On paper the font is used as it is; screens take the layout's pixel height.
    if (DrawingToPrinter && painter.device())
        return CanvasTextFont::onPrinter(Font, *painter.device());
    if (DrawingAsPrinted)
        return CanvasTextFont::asPrinted(Font, Transform.scaleY);
    return CanvasTextFont::onScreen(Font, Transform.scaleY);
}

// ---- drawing --------------------------------------------------------------------------------

void TqxMemoView::Draw(QPainter &painter)
{
    const bool output = !designing();
    // Auto-width applies only at output. Example: a right-aligned box at Left 100, Width 80,
    // needing 60 moves to Left 120.
    if (flag(kAutoWidthFlag) && !Memo.isEmpty() && output) {
        const DesignPixels needed = CalcTextWidth();
        if (turned()) {
            Height = needed;
        } else {
            if (Alignment & kAlignRight) // right or justified: the right edge stays put
                Left += Width - needed;
            Width = needed;
        }
    }
    AlignInBand();
    SplitPrinting = false;
    // Shrinking runs only for horizontal, fixed-width text at output.
    if (flag(kShrinkToFitFlag) && !flag(kAutoWidthFlag) && !turned() && output && !Memo.isEmpty())
        shrinkToFit(painter);
    wrapValue(painter);
    // The wrapped lines become the lines to lay out.
    if (!Memo.isEmpty())
        ExpandedText = m_wrapped;
    BeginDraw(painter);
    // Export mode skips the background, frame and underlines but still lays out the lines, so
    // m_placedLines stays filled.
    if (!ExportMode) {
        PaintBackground(painter);
        PaintFrame(painter);
        DrawUnderlines(painter);
    }
    if (ExpandedText.isEmpty())
        m_placedLines.clear();
    else
        DrawTextLines(painter);
    EndDraw();
}

void TqxMemoView::wrapValue(QPainter &painter)
{
    // Wraps Memo as it stands, which holds the prepared text at output.
    ExpandedText = Memo;
    if (ExpandedText.isEmpty())
        return;
    PreWrapped = containsMark(ExpandedText);
    if (ExpandedText.last() == kMarkOnlyLine)
        ExpandedText.removeLast();
    {
        // Wrapping happens at scale 1. EndDraw runs after the guard restores the zoom.
        const UnitScale unitScale(*this);
        BeginDraw(painter);
        if (flag(kAutoWidthFlag) && !designing())
            Width += kAutoWidthWrapSlack;
        WrapText();
    }
    EndDraw();
}

TqxMemoView::Fit TqxMemoView::fitAtCurrentSize(QPainter &painter)
{
    wrapValue(painter);
    // The rule the cut-off check applies: every line's whole step above the clip's bottom,
    // which is one pixel above the box's, and no line wider than the box inside its gaps.
    const int lineHeight = LineSpacing + layoutPixelHeight(Font);
    // Example: Height 41, GapY 2 and 3 lines of 14 give 44 > 40, so the text does not fit, with a
    // height ratio of 40/44 ≈ 0.91.
    const double height = GapY + double(m_wrapped.size()) * lineHeight;
    const QFont font = layoutFont(Font);
    const double available = Width - 2 * GapX + 0.5;
    double widest = 0;
    for (const QString &line : std::as_const(m_wrapped))
        widest = std::max(widest, measurer().width(font, CharSpacing, withoutMarks(line)));
    return {height <= Height - 1 && widest <= available, widest > 0 ? available / widest : 1.0,
            (Height - 1) / std::max(height, 1.0)};
}

void TqxMemoView::shrinkToFit(QPainter &painter)
{
    // Sizes go in half points, from the designed size down to the minimum.
    const int designed = int(std::round(Font.pointSizeF() * 2));
    // The minimum never exceeds the designed size. Example: 10 pt and a 4 pt minimum give 20 and 8
    // half points.
    const int minimum = std::min(designed, int(std::round(minimumFontPoints() * 2)));
    const Fit atDesign = fitAtCurrentSize(painter);
    if (atDesign.fits)
        return;
    // A first guess from how much the value overflows: widths grow with the size, and wrapped
    // text's height with its square. The walk from it takes a step or two.
    // A box under a pixel high (or a damaged size) gives no usable ratio: start from the minimum.
    const double heightRatio =
        std::isfinite(atDesign.heightRatio) ? std::clamp(atDesign.heightRatio, 0.0, 1.0) : 0.0;
    const double widthRatio =
        std::isfinite(atDesign.widthRatio) ? std::clamp(atDesign.widthRatio, 0.0, 1.0) : 0.0;
    // Example with word wrap: a height ratio of 0.81 gives sqrt 0.9, so 20 × 0.9 = 18 half points.
    const double ratio =
        flag(kWordWrapFlag) ? std::sqrt(heightRatio) : std::min(widthRatio, heightRatio);
    const auto fitsAt = [&](int halfPoints) {
        Font.setPointSizeF(halfPoints / 2.0);
        return fitAtCurrentSize(painter).fits;
    };
    // The guess lies between the minimum and one step below the design size, which is already
    // known not to fit.
    int size = std::clamp(int(std::floor(designed * ratio)), minimum, designed - 1);
    if (fitsAt(size)) {
        // Upward, the walk keeps the largest size that fits below the designed one. Downward, it
        // stops when the next size down fits and then takes it, or it ends at the minimum even if
        // that does not fit.
        while (size + 1 < designed && fitsAt(size + 1))
            ++size;
    } else {
        while (size > minimum && !fitsAt(size - 1))
            --size;
        if (size > minimum)
            --size;
    }
    // Each probe changes Font, so the chosen size is set again after the walk.
    Font.setPointSizeF(size / 2.0);
}

void TqxMemoView::DrawUnderlines(QPainter &painter)
{
    if (!flag(kUnderlinesFlag) || runState().suppressDrawing)
        return;
    const double sy = Transform.scaleY;
    const int pixelHeight = layoutPixelHeight(Font, sy);
    // A rule goes under each line slot, drawn in the frame's colour and width; a step of zero or
    // less would divide by zero, so nothing is drawn then.
    const int step = roundHalfEven(LineSpacing * sy) + pixelHeight;
    if (step <= 0)
        return;
    painter.save();
    painter.setPen(
        QPen(toQColor(FrameColor), roundHalfEven(FrameWidth), Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < Height / step; ++i) {
        const int y = Top + GapY + step * i + roundHalfEven(2 * sy) + pixelHeight;
        painter.drawLine(Left, y, Left + Width - 1, y);
    }
    painter.restore();
}

QRect TqxMemoView::textClip() const
{
    // Keeps one pixel off the left and bottom and two off the right.
    return CanvasRect{DrawRect.left + 1, DrawRect.top, DrawRect.right - 2, DrawRect.bottom - 1}
        .toQRect();
}

void TqxMemoView::DrawTextLines(QPainter &painter)
{
    const CanvasTextFont face = canvasFont(painter);
    // Layout always runs, so LinesDrawn and the placed lines exist even when nothing is painted.
    LayoutTextLines(face);
    if (!ExportMode && !runState().suppressDrawing)
        paintPlacedLines(painter, textClip(), face);
}

void TqxMemoView::LayoutTextLines(const CanvasTextFont &face)
{
    const double sx = Transform.scaleX;
    const double sy = Transform.scaleY;
    const QRect clip = textClip();
    m_placedLines.clear();
    // TextHeight is scaled to the zoom, because the rectangle it is compared with is in device
    // pixels.
    TextHeight = roundHalfEven(TextHeight * sy);

    const qint32 savedAlignment = Alignment;
    const DevicePixels savedLeft = Left;
    const DevicePixels savedTop = Top;
    const qint32 vertical = Alignment & kVerticalMask;
    // Vertical alignment moves Left or Top for the layout alone and clears the vertical bits; all
    // three are restored at the end. Example: rect height 100, TextHeight 46, middle alignment
    // adds 27 to Top.
    if (vertical) {
        Alignment &= ~kVerticalMask;
        const int rectWidth = DrawRect.right - DrawRect.left;
        const int rectHeight = DrawRect.bottom - DrawRect.top;
        if (turned()) {
            if (vertical == kAlignMiddle)
                Left += (rectWidth - TextHeight) / 2;
            else if (vertical == kAlignBottom)
                Left = DrawRect.right - TextHeight;
        } else if (!SplitPrinting) {
            if (vertical == kAlignMiddle)
                Top += (rectHeight - TextHeight) / 2;
            else if (vertical == kAlignBottom)
                Top = DrawRect.bottom - TextHeight - 1;
        }
    }

    const int pixelHeight = layoutPixelHeight(Font, sy);
    if (turned())
        placeTurnedLines(roundHalfEven(LineSpacing * sx) + pixelHeight, face);
    else
        placeHorizontalLines(clip, roundHalfEven(LineSpacing * sy) + pixelHeight, face);

    Alignment = savedAlignment;
    Left = savedLeft;
    Top = savedTop;
}

void TqxMemoView::placeHorizontalLines(const QRect &clip, int step, const CanvasTextFont &face)
{
    const int rectWidth = DrawRect.right - DrawRect.left;
    const qint32 horizontal = Alignment & kHorizontalMask;
    const bool designOverflow = designing() && ExpandedText.size() == 1 &&
                                ExpandedText.first().startsWith(u'[') &&
                                lineWidthPx(face, ExpandedText.first()) > clip.width();
    const int clipBottom = clip.bottom() + 1;
    int y = Top + GapY;
    LinesDrawn = 0;
    for (const QString &line : std::as_const(ExpandedText)) {
        // In split printing, layout stops at the first line whose full step would pass the clip's
        // bottom; LinesDrawn then tells PrintToStream how many lines fit.
        if (SplitPrinting && clipBottom < y + step)
            break;
        const bool endsParagraph = line.contains(kEndOfParagraph);
        PlacedTextLine placed;
        placed.text = withoutMarks(line);
        // Only a line not set from the left needs its width, and measuring means shaping.
        const int textWidth = horizontal == kAlignLeft ? 0 : lineWidthPx(face, placed.text);
        int x = Left + GapX;
        // A field's expression too long for its box shows from its start, so fields can be
        // told apart on the canvas.
        if (designOverflow)
            x = Left + GapX;
        else if (horizontal == kAlignRight)
            x = Left + rectWidth - GapX - textWidth - 1;
        else if (horizontal == kAlignCenter)
            x = Left + GapX + (rectWidth - 2 * GapX - textWidth) / 2;
        // A line that ends a paragraph is never stretched. Example: 100 wide, GapX 2, 80-pixel
        // text and 4 blanks give 4 extra pixels per blank.
        if (horizontal == kAlignJustify && !designOverflow && !endsParagraph) {
            const auto blanks = std::count_if(placed.text.begin(), placed.text.end(), isBlank);
            const int extra = rectWidth - 2 * GapX - textWidth;
            if (blanks > 0 && extra > 0)
                placed.blankExtraPx = double(extra) / double(blanks);
        }
        placed.origin = QPointF(x, y);
        m_placedLines.push_back(placed);
        ++LinesDrawn;
        y += step;
    }
    const quint16 frame = FrameTyp;
    const auto count = m_placedLines.size();
    // With several lines, only the first keeps the top edge and only the last keeps the bottom
    // edge; a single line keeps the whole frame.
    for (std::size_t i = 0; i < count && count > 1; ++i) {
        quint16 bits = frame;
        if (i != count - 1)
            bits &= ~qxftBottom;
        if (i != 0)
            bits &= ~qxftTop;
        m_placedLines[i].frameBits = bits;
    }
    if (count == 1)
        m_placedLines.front().frameBits = frame;
}

void TqxMemoView::placeTurnedLines(int step, const CanvasTextFont &face)
{
    const int rectHeight = DrawRect.bottom - DrawRect.top;
    const qint32 horizontal = Alignment & kHorizontalMask;
    int x = Left + GapX;
    LinesDrawn = 0;
    for (const QString &line : std::as_const(ExpandedText)) {
        const bool endsParagraph = line.contains(kEndOfParagraph);
        PlacedTextLine placed;
        placed.turned = true;
        placed.frameBits = FrameTyp;
        placed.text = withoutMarks(line);
        const int textWidth = lineWidthPx(face, placed.text);
        // Turned text runs upward from its origin: left and justified lines start at the bottom
        // gap, while right-aligned lines end at Top + GapY.
        int y = DrawRect.bottom - GapY;
        if (horizontal == kAlignRight) {
            y = Top + GapY + textWidth;
        } else if (horizontal == kAlignCenter) {
            y = DrawRect.bottom - GapY - (rectHeight - 2 * GapY - textWidth) / 2 - 1;
        } else if (horizontal == kAlignJustify) {
            y = rectHeight + Top - GapY;
            const auto blanks = std::count_if(placed.text.begin(), placed.text.end(), isBlank);
            const int extra = rectHeight - 2 * GapY - textWidth;
            if (!endsParagraph && blanks > 0 && extra > 0)
                placed.blankExtraPx = double(extra) / double(blanks);
        }
        // Turned lines step across the box along x, and their layout never stops early for split
        // printing.
        placed.origin = QPointF(x, y);
        m_placedLines.push_back(placed);
        ++LinesDrawn;
        x += step;
    }
}

void TqxMemoView::paintPlacedLines(QPainter &painter, const QRect &clip,
                                   const CanvasTextFont &face) const
{
    const int spacing = roundHalfEven(CharSpacing * Transform.scaleX);
    const double ascent = face.ascentPx();

    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setPen(toQColor(FontColor));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setLayoutDirection(flag(kRTLReadingFlag) ? Qt::RightToLeft : Qt::LeftToRight);
    for (const PlacedTextLine &line : m_placedLines) {
        painter.save();
        painter.translate(line.origin);
        if (line.turned)
            painter.rotate(-90);
        // Without extra blank width, the line is drawn in one call.
        if (line.blankExtraPx <= 0) {
            face.drawText(painter, 0, ascent, line.text, spacing);
        } else {
            // Justification widens the blanks only; the words keep their own spacing.
            double x = 0;
            qsizetype wordStart = 0;
            // Each piece is a word with its trailing blank, and every blank piece adds the extra
            // width after it. Example: "a b" with 3 extra draws "a " at 0 and "b" at its width +
            // 3.
            for (qsizetype i = 0; i <= line.text.size(); ++i) {
                if (i < line.text.size() && !isBlank(line.text[i]))
                    continue;
                const qsizetype end = i < line.text.size() ? i + 1 : i;
                const QString piece = line.text.mid(wordStart, end - wordStart);
                face.drawText(painter, x, ascent, piece, spacing);
                x += face.widthPx(spacing, piece);
                if (i < line.text.size())
                    x += line.blankExtraPx;
                wordStart = end;
            }
        }
        painter.restore();
    }
    painter.restore();
}

// ---- printing into prepared pages -----------------------------------------------------------

void TqxMemoView::PrintToStream(RecordWriter &writer, const TqxBandView *printingBand)
{
    AlignInBand();
    // SplitPrinting makes the layout stop at the clip. Only a normal output prepares its text
    // here; other stages keep the text from CalcHeight.
    SplitPrinting = true;
    if (OutputStage == NormalOutput) {
        runObjectScript();
        prepareOutputText();
    }
    if (Visible) {
        const Highlight highlight(*this);
        QStringList fullList;
        // A split lays its lines on the measurer canvas, writes the ones that fit and keeps the
        // rest in ExpandedText for the next part.
        if (OutputStage == SplitOutput) {
            QPainter canvas(&measurer().canvas());
            BeginDraw(canvas);
            LayoutTextLines(CanvasTextFont::onScreen(Font, Transform.scaleY));
            fullList = ExpandedText;
            ExpandedText = fullList.mid(0, LinesDrawn);
            // The mark makes the written part load as pre-wrapped, so wrapValue does not break it
            // again.
            if (!containsMark(ExpandedText))
                ExpandedText << kMarkOnlyLine;
            EndDraw();
        }
        const QString savedTag = Tag;
        // Tag brackets expand with DisplayFormat set to 0, and the format is restored at once.
        if (Tag.contains(u'[')) {
            const qint32 savedFormat = DisplayFormat;
            DisplayFormat = 0;
            Tag = ExpandBrackets(Tag, [this](const QString &b) { return bracketText(b); });
            DisplayFormat = savedFormat;
        }
        const quint8 savedBandAlign = BandAlign;
        // Bottom and top band alignment place the object against the printing band's edges.
        if (printingBand && BandAlign == baBottom)
            Top = printingBand->Top + printingBand->Height - Height;
        else if (printingBand && BandAlign == baTop)
            Top = printingBand->Top;
        if (BandAlign == baWidth)
            BandAlign = baNone; // the band engine has already decided the width
        const QString text = joinLines(ExpandedText);
        // With Suppress, repeated text is not written, and only text that is written becomes the
        // new last text.
        if (!(flag(kSuppressFlag) && text == LastPrintedText)) {
            writePreparedObject(writer, *this);
            if (flag(kSuppressFlag))
                LastPrintedText = text;
        }
        if (OutputStage == SplitOutput)
            ExpandedText = fullList.mid(LinesDrawn);
        Tag = savedTag;
        BandAlign = savedBandAlign;
    }
    // Each call ends in the normal stage, whatever stage it started in.
    OutputStage = NormalOutput;
}

} // namespace tovren::model
