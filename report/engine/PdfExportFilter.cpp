#include "report/engine/PdfExportFilter.h"

#include "report/engine/EngineErrors.h"
#include "report/engine/ExportFinisher.h"
#include "report/engine/TqxEMFPages.h"
#include "report/model/PhotoCache.h"
#include "report/model/RunState.h"
#include "report/model/TqxPictureView.h"
#include "report/pdf/PdfDocumentEnd.h"
#include "report/pdf/PdfPaintDevice.h"
#include "report/platform/FileProblems.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

namespace tovren::engine {

namespace {

constexpr double kDesignPixelsPerInch = 91.6256157635468;
// Photos print well at this JPEG quality; 10,000 of them at 300 dpi stay within a few hundred
// megabytes.
constexpr int kPhotoJpegQuality = 90;

// Paper sizes are kept in tenths of a millimetre.
pdf::PointsSizeF paperOf(const TqxPreparedPage &page)
{
    constexpr double kPointsPerTenthMm = 72.0 / 254.0;
    return pdf::PointsSizeF(page.paperWidth * kPointsPerTenthMm,
                            page.paperHeight * kPointsPerTenthMm);
}

QString cannotWrite(const QString &fileName, const QString &problem)
{
    return QStringLiteral("无法写入文件 %1").arg(fileName) +
           (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem);
}

} // namespace

/// One PDF file being written: the file, the device drawing into it and the painter.
///
/// The file gets its name only once the whole document is written; a document given up, or
/// one that fails, leaves no file behind (and any earlier file of the name as it was).
class PdfExportFilter::Document
{
public:
    Document(const QString &fileName, bool inPlace, int resolutionDpi)
        : m_fileName(fileName)
    {
        QFileDevice *file = nullptr;
        if (inPlace) {
            m_plainFile = std::make_unique<QFile>(fileName);
            file = m_plainFile.get();
        } else {
            m_file = std::make_unique<QSaveFile>(fileName);
            file = m_file.get();
        }
        if (!file->open(QIODevice::WriteOnly)) {
            const QString problem = platform::writeProblem(fileName);
            m_file.reset();
            m_plainFile.reset();
            throw EReportError(QStringLiteral("无法创建文件 %1").arg(fileName) +
                               (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem));
        }
        m_device = std::make_unique<pdf::PdfPaintDevice>(*file, resolutionDpi);
    }

    ~Document()
    {
        if (m_painter.isActive()) {
            // Given up: nothing more needs writing.
            m_device->setEndsLater(true);
            m_painter.end();
        }
        discard();
    }

    pdf::PdfPaintDevice &device() { return *m_device; }
    QPainter &painter() { return m_painter; }
    const QString &fileName() const { return m_fileName; }

    /// Ends the painter and writes the rest here; why the file could not be written, or empty.
    QString finish()
    {
        const bool drawn = m_painter.end();
        const QString problem = m_device->errorString();
        m_device.reset();
        return close(drawn, problem);
    }

    /// Ends the painter here and gives the rest of @p document as a task for another thread.
    /// Throws EReportError when the pages themselves could not be written.
    static ExportFinisher::Task finishLater(std::unique_ptr<Document> document)
    {
        document->m_device->setEndsLater(true);
        if (!document->m_painter.end())
            throw EReportError(
                cannotWrite(document->m_fileName, document->m_device->errorString()));
        std::shared_ptr<pdf::PdfDocumentEnd> rest = document->m_device->takeDocumentEnd();
        document->m_device.reset();
        std::shared_ptr<Document> shared = std::move(document);
        return [shared, rest]() mutable {
            const QString problem = rest->write();
            rest.reset(); // the writer lets go of the file before it is closed
            return shared->close(problem.isEmpty(), problem);
        };
    }

private:
    /// Names the file when @p written, removes it otherwise; the message for a failure.
    QString close(bool written, const QString &problem)
    {
        bool kept = false;
        if (written && m_plainFile) {
            m_plainFile->close();
            kept = m_plainFile->error() == QFileDevice::NoError;
        } else if (written && m_file) {
            kept = m_file->commit();
        }
        if (kept) {
            m_plainFile.reset();
            m_file.reset();
            return {};
        }
        discard();
        return cannotWrite(m_fileName, problem);
    }

    void discard()
    {
        if (m_file)
            m_file->cancelWriting();
        m_file.reset();
        if (m_plainFile) {
            m_plainFile->close();
            m_plainFile->remove();
            m_plainFile.reset();
        }
    }

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QFile> m_plainFile;
    std::unique_ptr<pdf::PdfPaintDevice> m_device;
    QPainter m_painter; // last: ends before the device and the file go
};

PdfExportFilter::PdfExportFilter(int resolutionDpi)
    : m_resolutionDpi(resolutionDpi)
{}

PdfExportFilter::~PdfExportFilter()
{
    model::runState().photoJpegQuality = 0;
}

void PdfExportFilter::beginDocument()
{
    m_document.reset();
    m_document = std::make_unique<Document>(FileName, m_writesInPlace, m_resolutionDpi);
    pdf::PdfPaintDevice &device = m_document->device();
    device.setJpegSource([](const QImage &image) { return model::photoCache().jpegOf(image); });
    model::runState().photoJpegQuality = kPhotoJpegQuality;
    device.setCreator(QStringLiteral("Tovren"));
    device.setWritesOnSecondThread(m_threads > 1);
    m_firstPage = true;
}

void PdfExportFilter::beginPage(const TqxPreparedPage &page)
{
    pdf::PdfPaintDevice &device = m_document->device();
    device.setPageLayout(paperOf(page));
    if (m_firstPage) {
        if (!m_document->painter().begin(&device))
            throw EReportError(cannotWrite(FileName, device.errorString()));
        m_firstPage = false;
    } else if (!device.newPage()) {
        throw EReportError(cannotWrite(FileName, device.errorString()));
    }
}

void PdfExportFilter::placeForDrawing(model::TqxView &view) const
{
    const double scale = m_resolutionDpi / kDesignPixelsPerInch;
    view.Transform = model::DrawTransform{scale, scale, 0, 0};
    view.DrawingToPrinter = true;
}

void PdfExportFilter::lookAhead(model::TqxView &view)
{
    placeForDrawing(view);
    if (auto *photo = dynamic_cast<model::TqxPictureView *>(&view))
        photo->prefetchPhoto();
    else
        view.prepareAhead();
}

void PdfExportFilter::exportObject(model::TqxView &view)
{
    placeForDrawing(view);
    QPainter &painter = m_document->painter();
    painter.save();
    view.Draw(painter);
    painter.restore();
}

void PdfExportFilter::endPage() {}

void PdfExportFilter::endDocument()
{
    if (m_firstPage) {
        // A document without pages is still a valid, empty PDF.
        m_document->painter().begin(&m_document->device());
    }
    model::runState().photoJpegQuality = 0;
    std::unique_ptr<Document> document = std::move(m_document);
    if (m_finisher) {
        m_finisher->post(Document::finishLater(std::move(document)));
        return;
    }
    const QString problem = document->finish();
    if (!problem.isEmpty())
        throw EReportError(problem);
}

} // namespace tovren::engine
