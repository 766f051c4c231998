#pragma once

#include "report/barcode/BarcodeLayout.h"
#include "report/barcode/BarcodeSettings.h"
#include "report/model/TqxView.h"

#include <memory>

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

    /// The code of @p text laid out for painting in a box of @p boxMm millimetres.
    std::shared_ptr<const BarcodeLayout> layOut(const QString &text, const QSizeF &boxMm);
    /// Has the code encoded on a worker, for a drawing to come.
    void prepareAhead() override;

    BarcodeSettings Settings;

    /// The object's size in millimetres.
    QSizeF boxMm() const;

private:
};

} // namespace tovren::barcode
