/*
 * Measures text for layout with Qt font metrics, caching per font and resolution. entryFor finds
 * or makes the entry for a font at a device's logical resolution, or at none for screen
 * measurements; width, deviceAdvance, widthBound and the ascent calls all go through it, then use
 * the entry's width hash, its per-character advance table or its metrics. wrapped keeps whole
 * wrapped paragraphs under caller-made keys, which fontSerial helps build. With caching off,
 * width, deviceAdvance and wrapped measure or wrap afresh on each call.
 */
#include "report/model/TextMeasurer.h"

#include "report/model/TqxGlobals.h"
#include "report/model/Units.h"

#include <cmath>
#include <limits>

namespace tovren::model {

int layoutPixelHeight(const QFont &font, double scale)
{
    // A font set in pixels is converted back to points at 96 dots per inch, so a 16 px font counts
    // as 12 points.
    const Points size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96;
    if (scale == 1.0)
        return -fontPixelHeightFromPoints(size);
    // Scaled sizes truncate: 12 points at scale 1.5 gives 16 x 1.5 = 24, and 10 points at scale
    // 0.5 gives 13.33 x 0.5 = 6.
    return static_cast<int>(size * 96.0 / 72.0 * scale);
}

QFont layoutFont(const QFont &font, double scale)
{
    QFont layout = TqxGlobals::instance().boldFaces.resolve(font);
    // At least one pixel, since a tiny point size at a small scale can truncate to zero.
    layout.setPixelSize(qMax(1, layoutPixelHeight(font, scale)));
    layout.setHintingPreference(QFont::PreferVerticalHinting);
    // Letter spacing and kerning are switched off so measured widths carry no such adjustments;
    // width() adds the object's character spacing separately.
    layout.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    layout.setKerning(false);
    return layout;
}

TextMeasurer::FontEntry &TextMeasurer::entryFor(const QFont &font, const QPaintDevice *device)
{
    // Without a device the resolution is recorded as 0, which marks the screen entry and selects
    // the larger width cache.
    const int dotsPerInchX = device ? device->logicalDpiX() : 0;
    const int dotsPerInchY = device ? device->logicalDpiY() : 0;
    // A report uses a handful of fonts, so comparing them beats hashing QFont::key(), which
    // formats the whole font description as text on every call.
    for (FontEntry &entry : m_fonts) {
        if (entry.dotsPerInchX == dotsPerInchX && entry.dotsPerInchY == dotsPerInchY &&
            entry.font == font)
            return entry;
    }
    // At 64 fonts every entry is dropped at once, invalidating references returned earlier;
    // serials keep counting up, so a font that returns gets a new serial and old cache keys never
    // match it.
    if (m_fonts.size() >= kMaxCachedFonts)
        m_fonts.clear();
    m_fonts.push_back(FontEntry{font,
                                dotsPerInchX,
                                dotsPerInchY,
                                ++m_lastFontSerial,
                                device ? QFontMetricsF(font, device) : QFontMetricsF(font),
                                {}});
    return m_fonts.back();
}

double TextMeasurer::cachedAdvance(FontEntry &entry, const QString &text)
{
    const auto found = entry.widths.constFind(text);
    if (found != entry.widths.constEnd())
        return *found;
    // Printing measures each value once or twice, and keeping tens of thousands of names would
    // only cost memory: device fonts keep what repeats, the labels and common values.
    const qsizetype limit = entry.dotsPerInchX == 0 ? kMaxCachedWidths : kMaxCachedDeviceWidths;
    // A full width table is emptied rather than trimmed: at 50000 screen widths or 2000 device
    // widths per font.
    if (entry.widths.size() >= limit)
        entry.widths.clear();
    // Only misses are counted, so measurements() shows how often Qt was actually asked.
    ++m_measurements;
    const double measured = entry.metrics.horizontalAdvance(text);
    entry.widths.insert(text, measured);
    return measured;
}

LayoutPixelsF TextMeasurer::width(const QFont &font, int charSpacingPx, const QString &text)
{
    // Spacing is added once per UTF-16 code unit: 3 px over a five-character text adds 15.
    const LayoutPixelsF spacing = double(charSpacingPx) * text.size();
    if (!m_caching) {
        ++m_measurements;
        return QFontMetricsF(font).horizontalAdvance(text) + spacing;
    }
    return cachedAdvance(entryFor(font), text) + spacing;
}

LayoutPixelsF TextMeasurer::widthBound(const QFont &font, int charSpacingPx, QStringView text)
{
    // Kerning and ligatures narrow a shaped run; the slack covers the rare pair set wider.
    constexpr double kShapingSlack = 1.01;
    constexpr double kRoundingSlackPx = 0.5;
    FontEntry &entry = entryFor(font);
    // The character table covers all 65536 code units and is allocated on the first bound asked
    // for this font, with -1 marking unmeasured slots.
    if (entry.characterAdvances.empty())
        entry.characterAdvances.assign(0x10000, -1.0f);
    double sum = 0;
    for (const QChar c : text) {
        // Surrogate halves and control characters make the bound infinite, so a caller comparing
        // it with a box width always falls back to a real measurement.
        if (c.isSurrogate() || c.unicode() < 0x20)
            return std::numeric_limits<double>::infinity();
        float &advance = entry.characterAdvances[c.unicode()];
        if (advance < 0)
            advance = float(entry.metrics.horizontalAdvance(c));
        sum += advance;
    }
    // Advances summing to 100 with no spacing give 100 x 1.01 + 0.5 = 101.5.
    return sum * kShapingSlack + kRoundingSlackPx + double(charSpacingPx) * text.size();
}

double TextMeasurer::deviceAdvance(const QFont &font, const QPaintDevice &device,
                                   const QString &text)
{
    if (!m_caching) {
        ++m_measurements;
        return QFontMetricsF(font, &device).horizontalAdvance(text);
    }
    return cachedAdvance(entryFor(font, &device), text);
}

QStringList TextMeasurer::wrapped(const QString &key, const std::function<QStringList()> &wrap)
{
    // With caching off the wrap function runs on every call and nothing is stored.
    if (!m_caching)
        return wrap();
    const auto found = m_wraps.constFind(key);
    if (found != m_wraps.constEnd())
        return *found;
    // Like the width tables, the wrap cache is emptied whole once it holds 5000 paragraphs.
    if (m_wraps.size() >= kMaxCachedWraps)
        m_wraps.clear();
    return *m_wraps.insert(key, wrap());
}

LayoutPixelsF TextMeasurer::ascent(const QFont &font)
{
    // Uses the screen entry even with caching off, since entryFor makes entries whatever the
    // caching setting.
    return entryFor(font).metrics.ascent();
}

void TextMeasurer::setCaching(bool on)
{
    m_caching = on;
    // Switching either way empties the font and wrap caches; the measurement count is kept.
    clear();
}

void TextMeasurer::clear()
{
    m_fonts.clear();
    m_wraps.clear();
}

} // namespace tovren::model
