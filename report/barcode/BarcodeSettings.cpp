/*
 * Stores the barcode options as a versioned record of eight little-endian bytes and reads them
 * back, clamping whatever values arrive. The same module also keeps the names and captions the
 * inspector shows for each symbology and error level.
 */
#include "report/barcode/BarcodeSettings.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

namespace tovren::barcode {

namespace {

// The settings part is versioned by its first byte; a later version may append fields, which
// an earlier reader leaves alone.
constexpr quint8 kSettingsVersion = 1;
constexpr quint8 kShowTextBit = 1;
constexpr quint8 kModuleWidthBit = 2;

} // namespace

bool BarcodeSettings::isLinear() const
{
    return symbology == Symbology::Code128 || symbology == Symbology::Ean13 ||
           symbology == Symbology::Code39;
}

void BarcodeSettings::clamp()
{
    // Values from a record or a script are cast straight to the enums, so any number outside the
    // enum's range falls back to a default here.
    if (quint8(symbology) >= kSymbologyCount)
        symbology = Symbology::QrCode;
    if (quint8(errorLevel) >= kErrorLevelCount)
        errorLevel = ErrorLevel::M;
    if (sizeMode != SizeMode::FitToBox && sizeMode != SizeMode::ModuleWidth)
        sizeMode = SizeMode::FitToBox;
    moduleMicrons = std::clamp(moduleMicrons, kMinModuleMicrons, kMaxModuleMicrons);
}

QByteArray BarcodeSettings::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    quint8 flags = 0;
    if (showText)
        flags |= kShowTextBit;
    if (sizeMode == SizeMode::ModuleWidth)
        flags |= kModuleWidthBit;
    // The record is version, symbology, level and flags, one byte each, then the module width as a
    // 32-bit integer. showText and the size mode are packed as bits of the flags byte.
    out << kSettingsVersion << quint8(symbology) << quint8(errorLevel) << flags << moduleMicrons;
    return bytes;
}

BarcodeSettings BarcodeSettings::fromBytes(const QByteArray &bytes)
{
    BarcodeSettings settings;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint8 version = 0, symbology = 0, level = 0, flags = 0;
    qint32 microns = settings.moduleMicrons;
    in >> version >> symbology >> level >> flags >> microns;
    // A short record leaves the stream at ReadPastEnd, so the defaults are returned whole rather
    // than half read. Bytes after the module width are never read.
    if (in.status() != QDataStream::Ok || version == 0)
        return settings;
    // Raw bytes are cast without checks; clamp() below corrects them, so symbology 9 becomes
    // QrCode and a width of 20 microns becomes 100.
    settings.symbology = Symbology(symbology);
    settings.errorLevel = ErrorLevel(level);
    settings.showText = flags & kShowTextBit;
    settings.sizeMode = (flags & kModuleWidthBit) ? SizeMode::ModuleWidth : SizeMode::FitToBox;
    settings.moduleMicrons = microns;
    settings.clamp();
    return settings;
}

// The list index is the enum value, and kindWithLevel in BarcodeSymbol.cpp indexes errorLevelNames
// that way.
QStringList symbologyNames()
{
    return {QStringLiteral("bcQRCode"), QStringLiteral("bcDataMatrix"),
            QStringLiteral("bcPDF417"), QStringLiteral("bcCode128"),
            QStringLiteral("bcEAN13"),  QStringLiteral("bcCode39")};
}

QStringList errorLevelNames()
{
    return {QStringLiteral("ecL"), QStringLiteral("ecM"), QStringLiteral("ecQ"),
            QStringLiteral("ecH")};
}

QString symbologyCaption(Symbology symbology)
{
    switch (symbology) {
    case Symbology::QrCode:
        return QStringLiteral("QR 码");
    case Symbology::DataMatrix:
        return QStringLiteral("Data Matrix 码");
    case Symbology::Pdf417:
        return QStringLiteral("PDF417 码");
    case Symbology::Code128:
        return QStringLiteral("Code 128 条码");
    case Symbology::Ean13:
        return QStringLiteral("EAN-13 条码");
    case Symbology::Code39:
        return QStringLiteral("Code 39 条码");
    }
    // Reached only for a value outside the enum; the caller gets an empty caption.
    return {};
}

QString errorLevelCaption(ErrorLevel level)
{
    switch (level) {
    case ErrorLevel::L:
        return QStringLiteral("L (约 7%)");
    case ErrorLevel::M:
        return QStringLiteral("M (约 15%)");
    case ErrorLevel::Q:
        return QStringLiteral("Q (约 25%)");
    case ErrorLevel::H:
        return QStringLiteral("H (约 30%)");
    }
    return {};
}

} // namespace tovren::barcode
