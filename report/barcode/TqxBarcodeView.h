#pragma once

#include "report/barcode/BarcodeSettings.h"
#include "report/barcode/BarcodeSymbol.h"
#include "report/model/TqxView.h"

#include <optional>

namespace tovren::barcode {

/// A barcode or 2D code of the text in Memo, drawn as filled rectangles.
///
/// Memo may hold bracketed expressions; printing expands them for the record as a text object
/// does and writes the content into the prepared page, so preview, printer and PDF draw the same
/// code. Content the kind cannot hold prints as the frame alone and names its reason to the
/// check before printing; the designer shows the reason in the box.
class TqxBarcodeView : public model::TqxView
{
public:
    static constexpr char kClassName[] = "TqxBarcodeView";

    TqxBarcodeView();

    void SetPropertyValue(const QString &name, const script::Variant &value) override;
    script::Variant GetPropertyValue(const QString &name) override;
    void RegisterProperties() override;
    void Draw(QPainter &painter) override;
    void PrintToStream(model::RecordWriter &writer,
                       const model::TqxBandView *printingBand = nullptr) override;
    void ReadRecord(model::RecordReader &reader) override;
    void WriteRecord(model::RecordWriter &writer) override;
    void AddXmlAttributes(model::XmlAttributes &attributes) const override;
    QString className() const override { return QString::fromLatin1(kClassName); }
    QString unprintableReason() override;
    QString unprintableValue() override { return content(); }

    /// What the code holds: the Memo lines joined by line feeds (expanded once printed).
    QString content() const;

    /// The code of @p text as this object lays it out in a box of @p boxMm millimetres: its
    /// module width in millimetres, or nothing when it does not fit or encode (see reason).
    struct Layout
    {
        const BarcodeSymbol *symbol = nullptr;
        double moduleMm = 0;
        QString reason;
    };
    Layout layOut(const QString &text, const QSizeF &boxMm);

    BarcodeSettings Settings;

private:
    /// The last encoding, kept so redrawing the same code does not encode it again.
    struct Cached
    {
        QString content;
        BarcodeSettings settings;
        double barHeight = 0;
        BarcodeSymbol symbol;
    };
    const BarcodeSymbol &symbolFor(const QString &text, double barHeight);
    QSizeF boxMm() const;

    std::optional<Cached> m_cache;
};

} // namespace tovren::barcode
