#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPaintDevice>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QImage;

namespace tovren::pdf {

class PdfPaintEngine;
struct PdfDocumentEnd;

/// A page size in PDF points (1/72 inch).
using PointsSizeF = QSizeF;
/// Page margins in PDF points; the painter's origin is their top-left corner.
using PointsMarginsF = QMarginsF;

/// A QPainter surface that writes a PDF file page by page.
///
/// Text is written as text in embedded subset fonts, each glyph mapped back to its characters;
/// lines, fills and pictures as PDF drawing operators. Every page has the exact size it is
/// given. Pages are written to the device as they end, so a document of any length needs the
/// memory of one page.
class PdfPaintDevice : public QPaintDevice
{
public:
    /// Writes to @p out, which must be open and outlive the device; coordinates are in dots of
    /// @p dotsPerInch.
    PdfPaintDevice(QIODevice &out, int dotsPerInch);
    ~PdfPaintDevice() override;

    void setTitle(const QString &title);
    void setCreator(const QString &creator);
    /// The size and margins of the page the painter starts next (or of the first page, before
    /// the painter begins).
    void setPageLayout(PointsSizeF size, PointsMarginsF margins = {});
    /// Ends the current page and starts one with the layout last set.
    bool newPage();

    /// Where images come with JPEG bytes of their own (photos read at their printed size): a
    /// source giving an image's JPEG bytes, or nothing, has them written as they are; every
    /// other image is written losslessly.
    using JpegSource = std::function<QByteArray(const QImage &image)>;
    void setJpegSource(JpegSource source) { m_jpegSource = std::move(source); }

    /// With @p later set, ending the painter only finishes the last page: what remains (fonts,
    /// page tree, cross-reference table) is kept for takeDocumentEnd(), to be written elsewhere,
    /// typically on another thread while the next document is drawn.
    void setEndsLater(bool later) { m_endsLater = later; }
    /// Whether a long document is compressed and written on a second thread (the default)
    /// or all on the drawing one; set before the painter begins.
    void setWritesOnSecondThread(bool secondThread) { m_writesOnSecondThread = secondThread; }
    /// The rest of the document after the painter ended, when it ends later; null otherwise.
    std::unique_ptr<PdfDocumentEnd> takeDocumentEnd();

    /// Why the document could not be written; empty while all is well.
    QString errorString() const;

    QPaintEngine *paintEngine() const override;
    int dotsPerInch() const { return m_dotsPerInch; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class PdfPaintEngine;
    QIODevice &m_out;
    int m_dotsPerInch;
    QString m_title;
    QString m_creator;
    PointsSizeF m_pageSize{595.28, 841.89};
    PointsMarginsF m_margins;
    JpegSource m_jpegSource;
    bool m_endsLater = false;
    bool m_writesOnSecondThread = true;
    std::unique_ptr<PdfDocumentEnd> m_documentEnd;
    std::unique_ptr<PdfPaintEngine> m_engine;
};

} // namespace tovren::pdf
