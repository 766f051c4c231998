#pragma once

#include "report/engine/TqxExportFilter.h"

#include <memory>

namespace tovren::engine {

class ExportFinisher;

/// Writes prepared pages to a PDF file, one PDF page per prepared page at that page's paper
/// size, with the fonts the objects use embedded.
///
/// The file appears under its name only when the whole document is written; a failure
/// raises EReportError and leaves any earlier file of that name as it was.
class PdfExportFilter : public TqxExportFilter
{
public:
    /// Device resolution of the PDF drawing, in dots per inch.
    explicit PdfExportFilter(int resolutionDpi = 300);
    ~PdfExportFilter() override;

    /// For callers that write into a folder of their own and move the finished files into
    /// place themselves: each file is then written directly, without a temporary copy and a
    /// sync to disk of its own. A failed export still removes what it wrote.
    void setWritesInPlace(bool inPlace) { m_writesInPlace = inPlace; }
    /// Leaves each document's last steps (fonts, page tree, closing the file) to @p finisher,
    /// which must outlive the export; a problem there is reported by the finisher, not by
    /// endDocument. Null finishes every document in place.
    void setFinisher(ExportFinisher *finisher) { m_finisher = finisher; }
    /// With one thread, everything is drawn, compressed and written on the calling thread;
    /// from two on, a long document is compressed and written on a second. The file is the
    /// same byte for byte.
    void setThreads(int threads) { m_threads = threads; }

    void beginDocument() override;
    void beginPage(const TqxPreparedPage &page) override;
    void exportObject(model::TqxView &view) override;
    void lookAhead(model::TqxView &view) override;
    void endPage() override;
    void endDocument() override;

private:
    class Document;
    void placeForDrawing(model::TqxView &view) const;

    int m_resolutionDpi;
    bool m_writesInPlace = false;
    int m_threads = 2;
    ExportFinisher *m_finisher = nullptr;
    std::unique_ptr<Document> m_document;
    bool m_firstPage = true;
};

} // namespace tovren::engine
