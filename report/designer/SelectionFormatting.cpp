/*
 * Reads the tool bars' formatting state from a page's selection and applies tool bar commands to
 * that selection. FormattingState::of scans the page for selected objects. Each setter runs its
 * change through forEachObject, which visits selected, modifiable, non-band objects in page order,
 * or through forEachText, which narrows that set to text objects. Most setters also write the
 * value into the LastUsedFormat shared by reference with the caller. The parsers are static, so
 * callers can reject typed text before anything changes.
 */
#include "report/designer/SelectionFormatting.h"

#include "report/designer/ObjectRestrictions.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"

#include <cmath>

namespace tovren::designer {

namespace {

using model::TqxMemoView;
using model::TqxView;

// The four frame-line bits 8, 4, 2 and 1 together.
constexpr quint16 kAllFrameLines = 15;
// Largest point size parseFontSize accepts.
constexpr int kLargestFontPoints = 1638;

// Packs QFont's italic, bold, underline and strike-out into the model's style code.
int fontStyleCode(const QFont &font)
{
    return (font.italic() ? model::fsItalic : 0) | (font.bold() ? model::fsBold : 0) |
           (font.underline() ? model::fsUnderline : 0) |
           (font.strikeOut() ? model::fsStrikeOut : 0);
}

// Sets all four attributes from the code, so any bit missing from the code turns that attribute
// off.
void applyFontStyleCode(QFont &font, int code)
{
    font.setItalic(code & model::fsItalic);
    font.setBold(code & model::fsBold);
    font.setUnderline(code & model::fsUnderline);
    font.setStrikeOut(code & model::fsStrikeOut);
}

} // namespace

std::optional<FormattingState> FormattingState::of(const model::TqxPage &page)
{
    // single ends as the last selected object in page order. It is read only when exactly one
    // object is selected.
    const TqxView *single = nullptr;
    int selected = 0;
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        if (page.object(i)->Selected) {
            single = page.object(i);
            ++selected;
        }
    }
    if (selected == 0)
        return std::nullopt;
    FormattingState state;
    // Several objects, or a single band, give the default, neutral state.
    if (selected > 1 || single->ObjectKind == model::okBand)
        return state;
    state.frameTop = single->FrameTyp & model::qxftTop;
    state.frameLeft = single->FrameTyp & model::qxftLeft;
    state.frameBottom = single->FrameTyp & model::qxftBottom;
    state.frameRight = single->FrameTyp & model::qxftRight;
    // Two significant digits: 1.5 gives "1.5" and 3.0 gives "3".
    state.frameWidthText = QString::number(single->FrameWidth, 'g', 2);
    state.fillColor = single->FillColor;
    state.frameColor = single->FrameColor;
    if (single->ObjectKind == model::okText) {
        const auto &text = static_cast<const TqxMemoView &>(*single);
        state.fontColor = text.FontColor;
        state.fontName = text.Font.family();
        state.fontSizeText = QString::number(text.Font.pointSize());
        state.bold = text.Font.bold();
        state.italic = text.Font.italic();
        state.underline = text.Font.underline();
        state.shrinkToFit = text.flag(TqxMemoView::kShrinkToFitFlag);
        state.horizontalAlignment = text.Alignment & TqxMemoView::kHorizontalMask;
        state.rotated = text.Alignment & TqxMemoView::kTurned;
        // The setter stores the vertical value shifted left by three (centre 1 as 8); this shifts
        // it back.
        state.verticalAlignment = (text.Alignment & TqxMemoView::kVerticalMask) >> 3;
    }
    return state;
}

template<typename Change>
void SelectionFormatting::forEachObject(Change change)
{
    for (qsizetype i = 0; i < m_page.objectCount(); ++i) {
        TqxView &view = *m_page.object(i);
        // Locked objects and bands are passed over silently, so a command on such a selection
        // changes nothing.
        if (view.Selected && !(view.Restrictions & rsNoModify) && view.ObjectKind != model::okBand)
            change(view);
    }
}

template<typename Change>
void SelectionFormatting::forEachText(Change change)
{
    forEachObject([&](TqxView &view) {
        if (view.ObjectKind == model::okText)
            change(static_cast<TqxMemoView &>(view));
    });
}

void SelectionFormatting::setFrameLine(quint16 bit, bool on)
{
    forEachObject([&](TqxView &view) {
        // Only the given bit changes; the object's other frame bits stay.
        view.FrameTyp = on ? (view.FrameTyp | bit) : (view.FrameTyp & ~bit);
    });
}

void SelectionFormatting::setAllFrameLines(bool on)
{
    // Bits above the four lines mean something else and stay as they are.
    forEachObject([&](TqxView &view) {
        view.FrameTyp = on ? (view.FrameTyp | kAllFrameLines) : (view.FrameTyp & 0xFFF0);
    });
    // The last-used frame type is set even when no object was changed.
    m_lastUsed.frameType = on ? kAllFrameLines : 0;
}

void SelectionFormatting::setFrameStyle(int style)
{
    forEachObject([&](TqxView &view) { view.FrameStyle = quint16(style); });
}

void SelectionFormatting::setFillColor(model::ColorRef color)
{
    forEachObject([&](TqxView &view) { view.FillColor = color; });
    m_lastUsed.fillColor = color;
}

void SelectionFormatting::setFrameColor(model::ColorRef color)
{
    forEachObject([&](TqxView &view) { view.FrameColor = color; });
    m_lastUsed.frameColor = color;
}

std::optional<double> SelectionFormatting::parseFrameWidth(const QString &text)
{
    QString normalised = text.trimmed();
    // A comma is accepted as decimal separator: "1,5" reads as 1.5.
    normalised.replace(u',', u'.');
    bool ok = false;
    const double width = normalised.toDouble(&ok);
    // Rejects text that is no number, infinite or NaN values, zero, negatives and anything above
    // 1000.
    if (!ok || !std::isfinite(width) || width <= 0 || width > 1000)
        return std::nullopt;
    return width;
}

std::optional<int> SelectionFormatting::parseFontSize(const QString &text)
{
    bool ok = false;
    // Whole numbers only: "12.5" fails toInt.
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > kLargestFontPoints)
        return std::nullopt;
    return size;
}

bool SelectionFormatting::setFrameWidth(const QString &text)
{
    const std::optional<double> width = parseFrameWidth(text);
    if (!width)
        return false;
    forEachObject([&](TqxView &view) {
        // The last-used width goes to lineWidth for lines and to frameWidth for other objects.
        // Either is set only when some object was actually changed.
        view.FrameWidth = model::DesignPixelsF(*width);
        if (view.ObjectKind == model::okLine)
            m_lastUsed.lineWidth = model::DesignPixelsF(*width);
        else
            m_lastUsed.frameWidth = model::DesignPixelsF(*width);
    });
    return true;
}

void SelectionFormatting::setFontName(const QString &family)
{
    forEachText([&](TqxMemoView &text) { text.Font.setFamily(family); });
    // Recorded as last used even when no text object was selected.
    m_lastUsed.fontName = family;
}

bool SelectionFormatting::setFontSize(const QString &text)
{
    const std::optional<int> size = parseFontSize(text);
    if (!size)
        return false;
    forEachText([&](TqxMemoView &memo) { memo.Font.setPointSize(*size); });
    m_lastUsed.fontSizePoints = *size;
    return true;
}

void SelectionFormatting::setFontStyleBit(int bit, bool on)
{
    forEachText([&](TqxMemoView &text) {
        // Each object's current style is read again, so only the one bit changes. The last-used
        // style ends as the full code of the last text changed.
        int code = fontStyleCode(text.Font);
        code = on ? (code | bit) : (code & ~bit);
        applyFontStyleCode(text.Font, code);
        m_lastUsed.fontStyle = code;
    });
}

void SelectionFormatting::setHorizontalAlignment(int alignment)
{
    forEachText([&](TqxMemoView &text) {
        // alignment & 3 keeps the value in 0–3, and only the horizontal bits are replaced. The
        // last-used alignment copies the whole field of the last text changed.
        text.Alignment = (text.Alignment & ~TqxMemoView::kHorizontalMask) | (alignment & 3);
        m_lastUsed.alignment = text.Alignment;
    });
}

void SelectionFormatting::setRotated(bool rotated)
{
    forEachText([&](TqxMemoView &text) {
        text.Alignment = rotated ? (text.Alignment | TqxMemoView::kTurned)
                                 : (text.Alignment & ~TqxMemoView::kTurned);
        m_lastUsed.alignment = text.Alignment;
    });
}

void SelectionFormatting::setShrinkToFit(bool on)
{
    forEachText([&](TqxMemoView &text) {
        // Texts with auto width are left alone, and the last-used format is not touched.
        if (!text.flag(TqxMemoView::kAutoWidthFlag))
            text.setFlag(TqxMemoView::kShrinkToFitFlag, on);
    });
}

void SelectionFormatting::setVerticalAlignment(int alignment)
{
    forEachText([&](TqxMemoView &text) {
        // Centre (1) is stored as 8 in the vertical bits; the other bits stay.
        text.Alignment = (text.Alignment & ~TqxMemoView::kVerticalMask) | ((alignment & 3) << 3);
        m_lastUsed.alignment = text.Alignment;
    });
}

void SelectionFormatting::applyFontChanges(const QFont &before, model::ColorRef colourBefore,
                                           const QFont &after, model::ColorRef colourAfter)
{
    forEachText([&](TqxMemoView &text) {
        // Each attribute is compared between the dialog's before and after values, so one the
        // clerk did not touch keeps each object's own value, even when the objects differ.
        if (after.family() != before.family())
            text.Font.setFamily(after.family());
        // A point size of 0 or less is not applied; QFont reports -1 for fonts sized in pixels.
        if (after.pointSize() != before.pointSize() && after.pointSize() > 0)
            text.Font.setPointSize(after.pointSize());
        // A changed style replaces all four style attributes of each object with the dialog's.
        if (fontStyleCode(after) != fontStyleCode(before))
            applyFontStyleCode(text.Font, fontStyleCode(after));
        if (colourAfter != colourBefore)
            text.FontColor = colourAfter;
    });
    // Only name and size become last used here; style and colour do not.
    if (after.family() != before.family())
        m_lastUsed.fontName = after.family();
    if (after.pointSize() != before.pointSize() && after.pointSize() > 0)
        m_lastUsed.fontSizePoints = after.pointSize();
}

void SelectionFormatting::setFontColor(model::ColorRef color)
{
    forEachText([&](TqxMemoView &text) { text.FontColor = color; });
    m_lastUsed.fontColor = color;
}

} // namespace tovren::designer
