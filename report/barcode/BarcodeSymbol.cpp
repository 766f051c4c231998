/*
 * Turns content and settings into a BarcodeSymbol through zint and paints it. encode first checks
 * the content itself, so the reason can name the fault, and only then calls zint, translating
 * zint's error codes into Chinese reasons. QR and Data Matrix codes are read from zint's module
 * matrix; the other kinds come from its vector output. Either way the result is rectangles and
 * texts measured in modules. moduleToFit and barHeightFor size the symbol to a box, and paint
 * scales these module units to millimetres on a QPainter. measure runs the same path without
 * building the shapes.
 */
#include "report/barcode/BarcodeSymbol.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace tovren::barcode {

namespace {

// Every bar height given or worked out is held between these two, in modules.
constexpr double kMinBarHeight = 5;
constexpr double kMaxBarHeight = 2000;
// zint measures vectors in half modules at scale 1; at this scale one unit is one module.
constexpr float kModuleScale = 0.5f;
constexpr int kEciUtf8 = 26;
constexpr int kZintWhite = 8;
// zint takes a QR mask of its user's choice counted from 1, in the second byte of option 3.
constexpr int kQrFirstMask = 1 << 8;

// Lets a unique_ptr free a zint symbol with ZBarcode_Delete on every return path of encode.
struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolHolder = std::unique_ptr<zint_symbol, SymbolDeleter>;

int zintSymbology(Symbology symbology)
{
    switch (symbology) {
    case Symbology::QrCode:
        return BARCODE_QRCODE;
    case Symbology::DataMatrix:
        return BARCODE_DATAMATRIX;
    case Symbology::Pdf417:
        return BARCODE_PDF417;
    case Symbology::Code128:
        return BARCODE_CODE128;
    case Symbology::Ean13:
        return BARCODE_EANX;
    case Symbology::Code39:
        return BARCODE_CODE39;
    }
    return BARCODE_QRCODE;
}

/// The most bytes each kind holds at its largest size.
int byteCapacity(const BarcodeSettings &settings)
{
    switch (settings.symbology) {
    case Symbology::QrCode: {
        // Indexed by error level, so level M (1) gives 2331.
        constexpr int kQrBytes[kErrorLevelCount] = {2953, 2331, 1663, 1273};
        return kQrBytes[std::clamp(int(settings.errorLevel), 0, kErrorLevelCount - 1)];
    }
    case Symbology::DataMatrix:
        return 1556;
    case Symbology::Pdf417:
        return 1108;
    case Symbology::Code128:
        return 256;
    case Symbology::Ean13:
        return 13;
    case Symbology::Code39:
        return 85;
    }
    return 0;
}

// "ecH".mid(2) gives "H", so a QR code at level H reads as the QR caption with level H.
QString kindWithLevel(const BarcodeSettings &settings)
{
    if (settings.symbology == Symbology::QrCode)
        return QStringLiteral("QR 码 (纠错级别 %1)")
            .arg(errorLevelNames().at(int(settings.errorLevel)).mid(2));
    return symbologyCaption(settings.symbology);
}

QString tooLong(const BarcodeSettings &settings, qsizetype bytes)
{
    return QStringLiteral("内容太长, %1 最多能放 %2 字节, 这里有 %3 字节")
        .arg(kindWithLevel(settings))
        .arg(byteCapacity(settings))
        .arg(bytes);
}

// Digits at even positions weigh 1 and at odd positions 3. For 690123456789 the sum is 128, so the
// check digit is (10 - 8) % 10 = 2, giving 6901234567892.
int ean13CheckDigit(QStringView twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits[i].digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

bool isCode39Character(QChar c)
{
    static const QString kSigns = QStringLiteral(" -.$/+%");
    // Lower-case letters pass this check through toUpper.
    return (c >= u'0' && c <= u'9') || (c.toUpper() >= u'A' && c.toUpper() <= u'Z') ||
           kSigns.contains(c);
}

/// Why @p content cannot be in the kind, judged before encoding so the reason names the fault.
QString contentFault(const QString &content, const BarcodeSettings &settings, qsizetype bytes)
{
    if (content.isEmpty())
        return QStringLiteral("内容为空");
    // The fourfold capacity only rejects content far too large before zint runs. A Code 39 content
    // of 86 to 340 bytes still goes to zint, whose TOO_LONG answer gives the same reason.
    if (bytes > BarcodeSymbol::kMaxContentBytes || bytes > byteCapacity(settings) * 4)
        return tooLong(settings, bytes);
    switch (settings.symbology) {
    case Symbology::Ean13: {
        if (!std::all_of(content.begin(), content.end(),
                         [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return QStringLiteral("EAN-13 条码只能放数字");
        if (content.size() != 12 && content.size() != 13)
            return QStringLiteral("EAN-13 条码要 12 位或 13 位数字, 这里有 %1 位")
                .arg(content.size());
        if (content.size() == 13) {
            const int expected = ean13CheckDigit(content);
            if (content.at(12).digitValue() != expected)
                return QStringLiteral("EAN-13 的校验位不对, 最后一位应为 %1").arg(expected);
        }
        break;
    }
    case Symbology::Code39:
        if (!std::all_of(content.begin(), content.end(), isCode39Character))
            return QStringLiteral("Code 39 条码只能放数字, 英文字母, 空格和 - . $ / + %");
        break;
    case Symbology::Code128:
        // Any character up to U+00FF passes; anything above it, such as Chinese, is refused here.
        if (std::any_of(content.begin(), content.end(), [](QChar c) { return c.unicode() > 0xFF; }))
            return QStringLiteral("Code 128 条码只能放英文字母, 数字和符号, 不能放汉字");
        break;
    default:
        break;
    }
    return {};
}

// Only error codes at or above ZINT_ERROR reach this function; codes without their own reason are
// reported with their number.
QString zintFault(int code, const BarcodeSettings &settings, qsizetype bytes)
{
    switch (code) {
    case ZINT_ERROR_TOO_LONG:
        return tooLong(settings, bytes);
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("内容中有%1不能放的字符").arg(symbologyCaption(settings.symbology));
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("%1的校验位不对").arg(symbologyCaption(settings.symbology));
    default:
        return QStringLiteral("%1无法编码这段内容 (错误 %2)")
            .arg(symbologyCaption(settings.symbology))
            .arg(code);
    }
}

/// The codes drawn from their module matrix rather than zint's vector output: a cell is a
/// square module, and the vector step costs half as much again as the encoding.
bool isMatrix(Symbology symbology)
{
    return symbology == Symbology::QrCode || symbology == Symbology::DataMatrix;
}

/// The quiet zone zint puts around a matrix code, in modules on each side.
int matrixQuietZone(Symbology symbology)
{
    return symbology == Symbology::QrCode ? 4 : 1;
}

bool moduleIsSet(const zint_symbol &symbol, int row, int column)
{
    // zint packs each row eight modules to a byte, low bit first: column 10 is bit 2 of byte 1.
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

/// The dark modules of an encoded matrix code as few rectangles: each horizontal run is one,
/// and a run under one of the same span lengthens that one.
BarcodeShapes matrixShapes(const zint_symbol &symbol, int quiet, bool shapesWanted)
{
    BarcodeShapes shapes;
    // The size counts the quiet zone on both sides, so a 21-module QR code measures 29 by 29.
    shapes.size = QSizeF(symbol.width + 2 * quiet, symbol.rows + 2 * quiet);
    if (!shapesWanted)
        return shapes;
    // The bar each run of the row above belongs to, by the column the run starts at.
    std::vector<int> above(symbol.width, -1);
    std::vector<int> here(symbol.width, -1);
    for (int row = 0; row < symbol.rows; ++row) {
        std::fill(here.begin(), here.end(), -1);
        for (int column = 0; column < symbol.width;) {
            if (!moduleIsSet(symbol, row, column)) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < symbol.width && moduleIsSet(symbol, row, end))
                ++end;
            // above is indexed by the column a run starts at. A run starting at column 2 and three
            // modules wide extends the bar started there in the row above only if that bar is also
            // three wide; a wider or narrower run starts a new bar.
            const int bar = above[column];
            if (bar >= 0 && shapes.bars[bar].width() == end - column) {
                shapes.bars[bar].setHeight(shapes.bars[bar].height() + 1);
                here[column] = bar;
            } else {
                here[column] = int(shapes.bars.size());
                shapes.bars.emplace_back(quiet + column, quiet + row, end - column, 1);
            }
            column = end;
        }
        // After the swap, here holds the old row's entries, which the fill at the top of the next
        // row clears.
        std::swap(above, here);
    }
    return shapes;
}

BarcodeShapes shapesOf(const zint_vector &vector)
{
    BarcodeShapes shapes;
    shapes.size = QSizeF(vector.width, vector.height);
    for (const zint_vector_rect *rect = vector.rectangles; rect; rect = rect->next) {
        // Only dark rectangles become bars; the white ones are skipped.
        if (rect->colour != kZintWhite)
            shapes.bars.emplace_back(rect->x, rect->y, rect->width, rect->height);
    }
    for (const zint_vector_string *string = vector.strings; string; string = string->next) {
        shapes.texts.push_back(
            {QPointF(string->x, string->y), string->fsize, string->width, string->halign,
             QString::fromUtf8(reinterpret_cast<const char *>(string->text), string->length)});
    }
    return shapes;
}

} // namespace

BarcodeSymbol BarcodeSymbol::encode(const QString &content, const BarcodeSettings &settings,
                                    double barHeight)
{
    return encode(content, settings, barHeight, true);
}

BarcodeSymbol BarcodeSymbol::measure(const QString &content, const BarcodeSettings &settings)
{
    return encode(content, settings, 50, false);
}

BarcodeSymbol BarcodeSymbol::encode(const QString &content, const BarcodeSettings &given,
                                    double barHeight, bool shapesWanted)
{
    BarcodeSettings settings = given;
    settings.clamp();
    BarcodeSymbol result;
    result.m_linear = settings.isLinear();
    // A NaN or infinite height becomes the smallest allowed height.
    result.m_barHeight = std::isfinite(barHeight)
                             ? std::clamp(barHeight, kMinBarHeight, kMaxBarHeight)
                             : kMinBarHeight;
    const QByteArray utf8 = content.toUtf8();
    // The content is checked before zint is created, so empty or far too long content costs no
    // encoding.
    result.m_error = contentFault(content, settings, utf8.size());
    if (!result.m_error.isEmpty())
        return result;

    const SymbolHolder symbol(ZBarcode_Create());
    if (!symbol) {
        result.m_error = QStringLiteral("内存不足, 无法生成条码");
        return result;
    }
    symbol->symbology = zintSymbology(settings.symbology);
    symbol->input_mode = UNICODE_MODE;
    symbol->output_options = BARCODE_QUIET_ZONES;
    symbol->scale = kModuleScale;
    symbol->show_hrt = settings.isLinear() && settings.showText ? 1 : 0;
    if (settings.isLinear())
        symbol->height = float(result.m_barHeight);
    if (settings.symbology == Symbology::QrCode) {
        // zint counts QR error levels from 1, so L becomes 1 and H becomes 4.
        symbol->option_1 = int(settings.errorLevel) + 1;
        // The version, and with it the size, is chosen before the mask, which costs nine
        // tenths of the encoding: a code only measured takes the first one.
        if (!shapesWanted)
            symbol->option_3 = kQrFirstMask;
    }
    // Square Data Matrix symbols suit the square boxes codes are placed in.
    if (settings.symbology == Symbology::DataMatrix)
        symbol->option_3 = DM_SQUARE;
    // Readers take bytes without an ECI as Latin-1 (or guess); UTF-8 is announced, so Chinese
    // reads back as it was written.
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    // The ECI is set only for two-dimensional codes holding non-ASCII bytes; linear codes and
    // plain ASCII content are encoded without it.
    if (!settings.isLinear() && !ascii)
        symbol->eci = kEciUtf8;
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (encoded >= ZINT_ERROR) {
        result.m_error = zintFault(encoded, settings, utf8.size());
        return result;
    }
    if (isMatrix(settings.symbology)) {
        result.m_shapes = matrixShapes(*symbol, matrixQuietZone(settings.symbology), shapesWanted);
    } else {
        const int drawn = ZBarcode_Buffer_Vector(symbol.get(), 0);
        if (drawn >= ZINT_ERROR || !symbol->vector) {
            result.m_error = zintFault(drawn, settings, utf8.size());
            return result;
        }
        result.m_shapes = shapesOf(*symbol->vector);
    }
    // An empty size, or no bars when shapes were asked for, is reported as an encoding problem
    // rather than giving a blank code.
    if (result.m_shapes.size.isEmpty() || (shapesWanted && result.m_shapes.bars.empty()))
        result.m_error = zintFault(ZINT_ERROR_ENCODING_PROBLEM, settings, utf8.size());
    return result;
}

BarcodeSymbol BarcodeSymbol::encodeToFit(const QString &content, const BarcodeSettings &settings,
                                         const QSizeF &box)
{
    // The first pass is only needed to learn the module width and the height the bars do not fill;
    // the second pass encodes at the bar height that fills the box.
    BarcodeSymbol symbol = encode(content, settings);
    const double module = symbol.moduleToFit(box);
    if (!symbol.isValid() || !symbol.isLinear() || !(module > 0))
        return symbol;
    return encode(content, settings, symbol.barHeightFor(box.height() / module));
}

double BarcodeSymbol::barHeightFor(double boxHeight) const
{
    // extra is the height the bars do not fill, such as quiet zones and text. With a size of 62
    // modules and a bar height of 50, extra is 12, and a box 30 modules high gives bars 18 tall.
    const double extra = m_shapes.size.height() - m_barHeight;
    const double height = boxHeight - extra;
    return std::isfinite(height) ? std::clamp(height, kMinBarHeight, kMaxBarHeight) : kMinBarHeight;
}

double BarcodeSymbol::moduleToFit(const QSizeF &box) const
{
    if (!isValid() || m_shapes.size.isEmpty() || box.isEmpty())
        return 0;
    const double across = box.width() / m_shapes.size.width();
    // A linear code is laid out to its box's height by its bar height; only the width counts.
    if (m_linear)
        return across;
    // A 40 by 30 mm box and a 29-module QR code give min(1.379, 1.034), so modules of about 1.03
    // mm.
    return std::min(across, box.height() / m_shapes.size.height());
}

void BarcodeSymbol::paint(QPainter &painter, const QRectF &box, double module) const
{
    if (!isValid() || !(module > 0) || !std::isfinite(module))
        return;
    // The symbol is centred in the box at the given module width, whatever room is left over.
    const QPointF origin(box.center().x() - m_shapes.size.width() * module / 2,
                         box.center().y() - m_shapes.size.height() * module / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // In modules and in one call, which a PDF writes as small whole numbers under one fill.
    painter.translate(origin);
    painter.scale(module, module);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Antialiasing is off, so the bars' edges are not blurred into grey.
    painter.drawRects(m_shapes.bars.data(), int(m_shapes.bars.size()));
    painter.restore();
    painter.save();
    painter.setPen(Qt::black);
    for (const BarcodeShapes::Text &text : m_shapes.texts) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(std::max(1, int(std::lround(text.size * module))));
        QFontMetricsF metrics(font, painter.device());
        double width = metrics.horizontalAdvance(text.text);
        const double room = text.width * module;
        if (room > 0 && width > room) {
            // The font is scaled down to fit: a text 30 wide with 24 of room at 10 pixels drops to
            // 8, and the width is measured again so the alignment below uses the real width.
            font.setPixelSize(std::max(1, int(font.pixelSize() * room / width)));
            metrics = QFontMetricsF(font, painter.device());
            width = metrics.horizontalAdvance(text.text);
        }
        const QPointF anchor(origin.x() + text.anchor.x() * module,
                             origin.y() + text.anchor.y() * module);
        // Alignment 1 puts the text's left edge at the anchor and 2 its right edge; any other
        // value centres it.
        const double left = text.alignment == 1   ? anchor.x()
                            : text.alignment == 2 ? anchor.x() - width
                                                  : anchor.x() - width / 2;
        painter.setFont(font);
        painter.drawText(QPointF(left, anchor.y()), text.text);
    }
    painter.restore();
}

QString sampleContent(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
        // Its last digit matches ean13CheckDigit, so the sample passes contentFault.
        return QStringLiteral("6901234567892");
    case Symbology::Code39:
    case Symbology::Code128:
        return QStringLiteral("TOVREN-2024");
    default:
        return QStringLiteral("示例 Tovren 2024");
    }
}

} // namespace tovren::barcode
