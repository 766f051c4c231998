#pragma once

#include "report/pdf/PdfFontSet.h"
#include "report/pdf/PdfImageSet.h"
#include "report/pdf/PdfObjectWriter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace tovren::pdf {

/// What is left to write of a PDF document once its last page is drawn: the fonts subset and
/// embedded, the shared resources, the page tree, the catalogue and the cross-reference table.
///
/// It holds no painter or font-engine state, only the document's own objects, so it may be
/// written on another thread while the next document is drawn.
struct PdfDocumentEnd
{
    /// The last page's content, when its stream is compressed and written with the rest.
    struct LastPage
    {
        QByteArray content;
        QSizeF sizePoints;
    };

    std::unique_ptr<PdfObjectWriter> writer;
    std::unique_ptr<PdfFontSet> fonts;
    std::unique_ptr<PdfImageSet> images;
    QList<int> fontsUsed; // sorted font indexes
    QMap<QByteArray, int> alphaStates;
    QList<int> pageObjects;
    int pagesObject = 0;
    int resourcesObject = 0;
    QString title;
    QString creator;
    std::optional<LastPage> lastPage;

    /// Writes the rest of the document; why it could not be written, or empty.
    QString write();
};

/// Writes a page's content stream and its page object, which takes the shared resources;
/// returns the page object's number.
int writePdfPage(PdfObjectWriter &writer, int pagesObject, int resourcesObject,
                 QByteArrayView content, QSizeF sizePoints);

} // namespace tovren::pdf
