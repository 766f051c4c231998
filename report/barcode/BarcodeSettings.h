#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tovren::barcode {

/// The kinds of code the barcode object draws. The numbers are stored in templates.
enum class Symbology : quint8 {
    QrCode = 0,
    DataMatrix = 1,
    Pdf417 = 2,
    Code128 = 3,
    Ean13 = 4,
    Code39 = 5,
};
inline constexpr int kSymbologyCount = 6;

/// QR Code error correction: how much of the symbol may be lost and still read (7 to 30 %).
enum class ErrorLevel : quint8 { L = 0, M = 1, Q = 2, H = 3 };
inline constexpr int kErrorLevelCount = 4;

/// How the code is sized in its box.
enum class SizeMode : quint8 {
    FitToBox = 0,    ///< as large as the box allows, quiet zone included
    ModuleWidth = 1, ///< each narrowest bar or cell ModuleMicrons wide, centred in the box
};

/// The options of one barcode object. Every value is kept in range: whatever a record holds,
/// an object built from it encodes with valid options.
struct BarcodeSettings
{
    static constexpr qint32 kMinModuleMicrons = 100;
    static constexpr qint32 kMaxModuleMicrons = 5000;

    Symbology symbology = Symbology::QrCode;
    ErrorLevel errorLevel = ErrorLevel::M;
    bool showText = true;
    SizeMode sizeMode = SizeMode::FitToBox;
    qint32 moduleMicrons = 330;

    bool isLinear() const;
    double moduleMm() const { return moduleMicrons / 1000.0; }

    /// The settings as stored after the common view record, and back. Reading never fails on
    /// values: unknown kinds fall back to the defaults, sizes are held in range; bytes a later
    /// version added are skipped.
    QByteArray toBytes() const;
    static BarcodeSettings fromBytes(const QByteArray &bytes);

    /// Holds every field in range (for values set one by one, as scripts and the inspector do).
    void clamp();

    bool operator==(const BarcodeSettings &) const = default;
};

/// The names the inspector and scripts use for the kinds and levels ("bcQRCode", "ecH").
QStringList symbologyNames();
QStringList errorLevelNames();
/// The kind as the clerk reads it: "QR 码", "EAN-13".
QString symbologyCaption(Symbology symbology);
QString errorLevelCaption(ErrorLevel level);

} // namespace tovren::barcode
