/*
 * Finishes a PDF file once all pages are drawn. writePdfPage writes a page's content stream and
 * page object, which refer by number to the shared page tree and resources objects.
 * PdfDocumentEnd::write writes the held last page and the fonts, then those two shared objects,
 * then the catalog and the info dictionary, and closes the writer. It returns the first problem
 * met, or an empty string.
 */
#include "report/pdf/PdfDocumentEnd.h"

#include <cmath>

namespace tovren::pdf {

using syntax::appendName;

int writePdfPage(PdfObjectWriter &writer, int pagesObject, int resourcesObject,
                 QByteArrayView content, QSizeF sizePoints)
{
    // The content stream is written first so that the page object can name it by number.
    const int contents = writer.reserveObject();
    writer.writeStream(contents, {}, content);
    const int page = writer.reserveObject();
    QByteArray body =
        "<</Type/Page/Parent " + QByteArray::number(pagesObject) + " 0 R/MediaBox[0 0 ";
    // Hundredths of a point, as viewers show sizes: an A4 sheet reads 595.28 x 841.89.
    syntax::appendNumber(body, std::round(sizePoints.width() * 100) / 100);
    syntax::appendNumber(body, std::round(sizePoints.height() * 100) / 100);
    body += "]/Resources " + QByteArray::number(resourcesObject) + " 0 R/Contents " +
            QByteArray::number(contents) + " 0 R>>";
    writer.writeObject(page, body);
    return page;
}

QString PdfDocumentEnd::write()
{
    // A page still held back is written here, so it ends up last in the page list.
    if (lastPage) {
        pageObjects.append(writePdfPage(*writer, pagesObject, resourcesObject, lastPage->content,
                                        lastPage->sizePoints));
        lastPage.reset();
    }
    QString problem;
    // A font failure is recorded, but the file is still completed.
    if (!fonts->writeFonts())
        problem = fonts->error();

    QByteArray resources = "<</ProcSet[/PDF/Text/ImageB/ImageC]";
    if (!fontsUsed.isEmpty()) {
        resources += "/Font<<";
        for (const int index : std::as_const(fontsUsed)) {
            appendName(resources, "/F", index);
            resources += ' ' + QByteArray::number(fonts->objectNumber(index)) + " 0 R";
        }
        resources += ">>";
    }
    if (!images->objects().isEmpty()) {
        resources += "/XObject<<";
        // Each image is named by its position in images->objects(), so page content must refer to
        // images by that same position.
        for (qsizetype i = 0; i < images->objects().size(); ++i) {
            appendName(resources, "/Im", int(i));
            resources += ' ' + QByteArray::number(images->objects()[i]) + " 0 R";
        }
        resources += ">>";
    }
    if (!alphaStates.isEmpty()) {
        resources += "/ExtGState<<";
        // Each map key is a graphics-state dictionary body written inline; its value is the number
        // in that state's name.
        for (auto state = alphaStates.cbegin(); state != alphaStates.cend(); ++state) {
            appendName(resources, "/GS", state.value());
            resources += "<<" + state.key() + ">>";
        }
        resources += ">>";
    }
    resources += ">>";
    writer->writeObject(resourcesObject, resources);

    QByteArray pages = "<</Type/Pages/Kids[";
    for (const int page : std::as_const(pageObjects))
        pages += QByteArray::number(page) + " 0 R ";
    // Every page is a direct kid of the one pages object, so Count is simply the number of pages.
    pages += "]/Count " + QByteArray::number(pageObjects.size()) + ">>";
    writer->writeObject(pagesObject, pages);

    const int catalog = writer->reserveObject();
    writer->writeObject(catalog,
                        "<</Type/Catalog/Pages " + QByteArray::number(pagesObject) + " 0 R>>");
    const int info = writer->reserveObject();
    QByteArray infoBody = "<</Producer " + syntax::textString(QStringLiteral("Tovren"));
    if (!title.isEmpty())
        infoBody += "/Title " + syntax::textString(title);
    if (!creator.isEmpty())
        infoBody += "/Creator " + syntax::textString(creator);
    infoBody += ">>";
    writer->writeObject(info, infoBody);
    writer->finish(catalog, info);
    // A write failure is reported only when the fonts left no message of their own.
    if (!writer->ok() && problem.isEmpty())
        problem = QStringLiteral("无法写入 PDF 文件");
    return problem;
}

} // namespace tovren::pdf
