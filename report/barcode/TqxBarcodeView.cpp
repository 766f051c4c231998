/*
 * Implements the barcode report object: its script properties map onto BarcodeSettings fields, its
 * Memo lines become the content of the code, and its box is measured in millimetres from design
 * pixels. Drawing asks the shared layout cache for a layout of that content and box, then paints
 * the symbol or, in the designer, the reason it fails. Printing expands bracketed expressions into
 * ExpandedText and writes the prepared object. The settings follow the base view's fields in the
 * record as a length and a byte block, so ReadRecord and WriteRecord must keep that order.
 */
#include "report/barcode/TqxBarcodeView.h"

#include "report/barcode/BarcodeLayoutCache.h"
#include "report/model/BracketExpansion.h"
#include "report/model/DisplayFormat.h"
#include "report/model/ListMethods.h"
#include "report/model/ObjectRecord.h"
#include "report/model/RecordStream.h"
#include "report/model/RunState.h"
#include "report/model/Units.h"

#include <QPainter>
#include <QTextOption>
#include <cmath>

namespace tovren::barcode {

using script::Variant;

namespace {

constexpr double kMmPerInch = 25.4;
// More settings than this is no record this program wrote.
constexpr qint32 kMaxSettingsBytes = 1024;

// True only while the designer draws; Draw uses it to show a sample or a failure reason that
// printing never shows.
bool designing()
{
    return model::runState().drawingMode == model::DrawingMode::Designing;
}

} // namespace

TqxBarcodeView::TqxBarcodeView()
{
    ObjectKind = model::okAddIn;
    BaseName = QStringLiteral("Barcode");
}

void TqxBarcodeView::RegisterProperties()
{
    TqxView::RegisterProperties();
    addProperty(QStringLiteral("Barcode"), model::pkHasEditor | model::pkSingleSelection);
    addEnumProperty(QStringLiteral("Symbology"), symbologyNames().join(u';'));
    addEnumProperty(QStringLiteral("ErrorLevel"), errorLevelNames().join(u';'));
    addProperty(QStringLiteral("ShowText"), model::pkBoolean);
    addProperty(QStringLiteral("FitToBox"), model::pkBoolean);
    addProperty(QStringLiteral("ModuleWidth"), model::pkFraction);
}

void TqxBarcodeView::SetPropertyValue(const QString &name, const Variant &value)
{
    const QString upper = name.toUpper();
    // Values out of range (a script's or a damaged file's) are held to the nearest valid one.
    const auto code = [&](int count) {
        // Holds the script's integer to 0..count-1 before the cast to the enum. With count 5, a
        // value of 9 becomes 4 and -3 becomes 0.
        return quint8(std::clamp<qint64>(value.toInt64(), 0, count - 1));
    };
    if (upper == u"SYMBOLOGY") {
        Settings.symbology = Symbology(code(kSymbologyCount));
    } else if (upper == u"ERRORLEVEL") {
        Settings.errorLevel = ErrorLevel(code(kErrorLevelCount));
    } else if (upper == u"SHOWTEXT") {
        Settings.showText = value.toBool();
    } else if (upper == u"FITTOBOX") {
        Settings.sizeMode = value.toBool() ? SizeMode::FitToBox : SizeMode::ModuleWidth;
    } else if (upper == u"MODULEWIDTH") {
        // The property is in millimetres but kept in microns, and the cast truncates: 0.3333 mm
        // becomes 333. A NaN or infinite value leaves the old width. The value is bounded to
        // 0..1e6 so the qint32 cast cannot overflow, and Settings.clamp() then runs over the whole
        // settings.
        const double mm = value.toDouble();
        if (std::isfinite(mm))
            Settings.moduleMicrons = qint32(std::clamp(mm * 1000, 0.0, 1e6));
        Settings.clamp();
    } else {
        TqxView::SetPropertyValue(name, value);
    }
}

Variant TqxBarcodeView::GetPropertyValue(const QString &name)
{
    const QString upper = name.toUpper();
    // Values come back in the units SetPropertyValue takes: enums as their index, and the module
    // width in millimetres through moduleMm().
    if (upper == u"SYMBOLOGY")
        return Variant(int(Settings.symbology));
    if (upper == u"ERRORLEVEL")
        return Variant(int(Settings.errorLevel));
    if (upper == u"SHOWTEXT")
        return Variant(Settings.showText);
    if (upper == u"FITTOBOX")
        return Variant(Settings.sizeMode == SizeMode::FitToBox);
    if (upper == u"MODULEWIDTH")
        return Variant(Settings.moduleMm());
    return TqxView::GetPropertyValue(name);
}

QString TqxBarcodeView::content() const
{
    // Trailing line feeds are dropped so an empty last Memo line adds nothing to the code: {"123",
    // ""} joins to "123\n" and becomes "123". Empty lines between others stay.
    QString text = Memo.join(u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QSizeF TqxBarcodeView::boxMm() const
{
    // Width and Height are design pixels, so a width of kDesignPixelsPerInch pixels is 25.4 mm. A
    // negative size counts as 0.
    const double mmPerPixel = kMmPerInch / model::kDesignPixelsPerInch;
    return QSizeF(std::max(0, Width) * mmPerPixel, std::max(0, Height) * mmPerPixel);
}

std::shared_ptr<const BarcodeLayout> TqxBarcodeView::layOut(const QString &text, const QSizeF &box)
{
    // Goes through the shared layout cache rather than encoding here, so repeated draws of the
    // same text, settings and box can reuse its work.
    return barcodeLayouts().layout(text, Settings, box);
}

void TqxBarcodeView::prepareAhead()
{
    // PrintToStream never writes an invisible object to the prepared page, so its code is not
    // encoded ahead.
    if (Visible)
        barcodeLayouts().prefetch(content(), Settings, boxMm());
}

QString TqxBarcodeView::unprintableReason()
{
    // Whether it prints does not depend on how it is painted: measuring the code is enough.
    return layOutBarcode(content(), Settings, boxMm(), false).reason;
}

void TqxBarcodeView::Draw(QPainter &painter)
{
    AlignInBand();
    QString text = content();
    const QSizeF box = boxMm();
    std::shared_ptr<const BarcodeLayout> layout = layOut(text, box);
    // Content still made of expressions is no fault in the designer: a sample shows the kind.
    if (designing() && !layout->reason.isEmpty() && text.contains(u'[')) {
        text = sampleContent(Settings.symbology);
        layout = layOut(text, box);
    }
    BeginDraw(painter);
    PaintBackground(painter);
    if (!model::runState().suppressDrawing) {
        const QRectF target(Left, Top, Width, Height);
        // The clip keeps bars and reason text inside the object's rectangle. save and restore drop
        // the clip again before the frame is painted.
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        if (layout->reason.isEmpty() && layout->symbol) {
            // The layout's module is in millimetres; scaling by target units per box millimetre
            // gives device units. A 50 mm box drawn 200 units wide gives 4 units per mm, so a 0.33
            // mm module paints 1.32 units wide. A zero-width box gives 0.
            const double pixelsPerMm = box.width() > 0 ? target.width() / box.width() : 0;
            layout->symbol->paint(painter, target, layout->moduleMm * pixelsPerMm);
        } else if (designing()) {
            painter.fillRect(target, QColor(0xF0, 0xF0, 0xF0));
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(11);
            painter.setFont(font);
            painter.setPen(QColor(0xB0, 0x20, 0x20));
            QTextOption option(Qt::AlignCenter);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.drawText(target.adjusted(2, 2, -2, -2), layout->reason, option);
        }
        painter.restore();
    }
    PaintFrame(painter);
    EndDraw();
}

void TqxBarcodeView::PrintToStream(model::RecordWriter &writer,
                                   const model::TqxBandView *printingBand)
{
    Q_UNUSED(printingBand);
    AlignInBand();
    model::RunState &state = model::runState();
    // The object's own script runs before anything else, so it can change Memo before the lines
    // are expanded.
    if (state.runObjectScript && !Script.isEmpty())
        state.runObjectScript(*this);
    // ExpandedText is set to the raw Memo before beforePrint so the handler sees the unexpanded
    // lines. Any change it makes is then detected by the comparison below, and bracket expansion
    // is skipped.
    ExpandedText = Memo;
    if (state.beforePrint) {
        const QStringList before = ExpandedText;
        state.beforePrint(*this);
        // A handler that sets the content has said what prints.
        if (ExpandedText != before) {
            if (Visible)
                model::writePreparedObject(writer, *this);
            return;
        }
    }
    // The run's expressionText hook resolves each bracket when it is set. Otherwise the bracket is
    // split into an expression and a display format, with the object's DisplayFormat and
    // CustomFormat passed in, then evaluated and formatted here.
    const auto valueText = [this](const QString &bracket) {
        if (const auto &resolve = model::runState().expressionText)
            return resolve(bracket);
        const model::BracketFormat format =
            model::splitBracketFormat(bracket, DisplayFormat, CustomFormat);
        return model::FormatDisplayValue(model::evaluateExpression(format.expression), format.code,
                                         format.custom);
    };
    QStringList expanded;
    // Each Memo line is expanded on its own, and ExpandedText is replaced only once every line is
    // done.
    for (const QString &line : std::as_const(Memo))
        expanded << model::ExpandBrackets(line, valueText);
    ExpandedText = expanded;
    if (Visible)
        model::writePreparedObject(writer, *this);
}

void TqxBarcodeView::ReadRecord(model::RecordReader &reader)
{
    TqxView::ReadRecord(reader);
    // A negative length, one over kMaxSettingsBytes, or one longer than what remains in the reader
    // raises ERecordFormat before any bytes are read. A damaged length therefore cannot ask for a
    // huge read.
    const qint32 size = reader.readInt();
    if (size < 0 || size > kMaxSettingsBytes || size > reader.size() - reader.pos())
        throw model::ERecordFormat("条码设置的长度超出了记录中剩余的数据");
    Settings = BarcodeSettings::fromBytes(reader.readBytes(size));
}

void TqxBarcodeView::WriteRecord(model::RecordWriter &writer)
{
    TqxView::WriteRecord(writer);
    // The length and bytes follow the base record, in the order ReadRecord reads them.
    const QByteArray settings = Settings.toBytes();
    writer.writeInt(qint32(settings.size()));
    writer.writeBytes(settings);
}

void TqxBarcodeView::AddXmlAttributes(model::XmlAttributes &attributes) const
{
    // symbologyNames() and errorLevelNames() are indexed by enum value, the same lists
    // RegisterProperties joins with ';'. The XML names therefore match the property's choices.
    attributes.append({QStringLiteral("Symbology"), symbologyNames().at(int(Settings.symbology))});
    attributes.append(
        {QStringLiteral("ErrorLevel"), errorLevelNames().at(int(Settings.errorLevel))});
    attributes.append({QStringLiteral("ShowText"),
                       Settings.showText ? QStringLiteral("True") : QStringLiteral("False")});
    attributes.append({QStringLiteral("FitToBox"), Settings.sizeMode == SizeMode::FitToBox
                                                       ? QStringLiteral("True")
                                                       : QStringLiteral("False")});
    attributes.append({QStringLiteral("ModuleWidth"), QString::number(Settings.moduleMm())});
}

} // namespace tovren::barcode
