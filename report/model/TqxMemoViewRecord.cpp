// The class part of a text object's record: font, alignment, highlight and spacing.
#include "report/model/RecordStream.h"
#include "report/model/StyleConstants.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxMemoView.h"

namespace tovren::model {

namespace {

// The word after the alignment is read at every version, but only from version 23 on is its low
// byte the charset; older records take the global default charset instead.
constexpr int kFirstVersionWithCharset = 23;
// LineSpacing and CharSpacing are read only from version 24; older records leave both fields at
// the values they already hold.
constexpr int kFirstVersionWithSpacing = 24;
// Records of exactly this version get word wrap switched on after reading, whatever their flags
// said.
constexpr int kVersionThatImpliedWordWrap = 21;

// Maps the four QFont style booleans to the fs bits the record stores; applyScriptFontStyle is the
// inverse, so a write and read keep italic, bold, underline and strike-out.
quint16 scriptFontStyle(const QFont &font)
{
    return (font.italic() ? fsItalic : 0) | (font.bold() ? fsBold : 0) |
           (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
}

void applyScriptFontStyle(QFont &font, quint16 style)
{
    font.setItalic(style & fsItalic);
    font.setBold(style & fsBold);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
}

} // namespace

// Reads in the order WriteRecord writes: base record, family, size, style, colour, alignment,
// charset word, highlight fields, then spacing.
void TqxMemoView::ReadRecord(RecordReader &reader)
{
    TqxView::ReadRecord(reader);
    const int version = reader.version();
    const QString family = reader.readStr();
    const qint32 size = reader.readInt();
    // A letter taller than several pages of paper is damage, not design.
    constexpr qint32 kMaxFontPoints = 4096;
    // A size of 0, a negative one or 5000 throws before any of this class's fields change.
    if (size <= 0 || size > kMaxFontPoints)
        throw ERecordFormat("文本对象的字号 " + std::to_string(size) + " 磅无效");
    const quint16 style = reader.readWord();
    const ColorRef color = reader.readColor();
    Alignment = reader.readInt();
    const quint16 charset = reader.readWord();

    Font.setFamily(family);
    Font.setPointSizeF(size);
    applyScriptFontStyle(Font, style);
    FontColor = color;
    FontCharset = version >= kFirstVersionWithCharset
                      ? static_cast<quint8>(charset & 0xFF)
                      : static_cast<quint8>(TqxGlobals::instance().defaultCharset);
    // The high byte is taken at every version; a word of 0x0C01 gives charset 1 and 12 half
    // points, a 6 pt minimum.
    MinimumFontHalfPoints = static_cast<quint8>(charset >> 8);
    // Highlight fields exist only when RecordMode is 0; the writer follows the same rule, so both
    // sides must see the same mode.
    if (RecordMode == 0) {
        HighlightFontStyle = reader.readWord();
        HighlightFontColor = reader.readColor();
        HighlightFillColor = reader.readColor();
        HighlightCondition = reader.readStr();
    }
    if (version >= kFirstVersionWithSpacing) {
        LineSpacing = reader.readExtent();
        CharSpacing = reader.readExtent();
    }
    if (version == kVersionThatImpliedWordWrap)
        setFlag(kWordWrapFlag, true);
}

void TqxMemoView::WriteRecord(RecordWriter &writer)
{
    TqxView::WriteRecord(writer);
    writer.writeStr(Font.family());
    // Whole points, rounded half to even: 10.5 writes 10, 11.5 writes 12.
    writer.writeInt(roundHalfEven(Font.pointSizeF()));
    writer.writeWord(scriptFontStyle(Font));
    writer.writeColor(FontColor);
    writer.writeInt(Alignment);
    // Packs the charset into the low byte and the minimum shrink size into the high byte, as
    // ReadRecord unpacks them.
    writer.writeWord(quint16(FontCharset | MinimumFontHalfPoints << 8));
    if (RecordMode == 0) {
        writer.writeWord(HighlightFontStyle);
        writer.writeColor(HighlightFontColor);
        writer.writeColor(HighlightFillColor);
        writer.writeStr(HighlightCondition);
    }
    writer.writeInt(LineSpacing);
    writer.writeInt(CharSpacing);
}

} // namespace tovren::model
