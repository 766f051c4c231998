/*
 * Draws a calibration sheet onto the report's prepared pages. makeCalibrationPage clears them and
 * adds one page with the paper of the first template page. It then appends a millimetre grid,
 * centimetre numbers, a red outline and label for each non-band object of that page, and a header
 * with CalibrationNote::text(). Positions are design pixels converted from millimetres through
 * fromMm, while paper sizes come in tenths of a millimetre. A field's label comes from the column
 * its text references, looked up through InfoTable::labelFor.
 */
#include "app/certificate/CalibrationPage.h"

#include "app/db/InfoTable.h"
#include "report/engine/TqxEMFPages.h"
#include "report/engine/TqxReport.h"
#include "report/model/StyleConstants.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxLineView.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"
#include "report/model/Units.h"

#include <QRegularExpression>

namespace tovren::app {

namespace {

// Paper sizes are in tenths of a millimetre; for example, a paperWidth of 2100 gives 210 mm of
// grid.
constexpr int kTenthsMmPerMm = 10;
const model::ColorRef kGridGrey = 0x00C0C0C0;
const model::ColorRef kFieldRed = 0x000000FF;

model::DesignPixels fromMm(int mm)
{
    // Goes through tenths of a millimetre, the unit designPixelsFromTenthsMm takes, so 10 mm is
    // passed as 100.
    return model::designPixelsFromTenthsMm(mm * kTenthsMmPerMm);
}

// Weight and colour follow the millimetre mark. Every tenth mm (0, 10, 20) is black at width 1,
// every other fifth is grey at 0.6, and the rest are grey at 0.2. For example, mm 15 gives 0.6 and
// mm 17 gives 0.2. A zero width or height in the rectangle makes the line vertical or horizontal.
void addLine(engine::TqxEMFPages &pages, qsizetype index, QRect designPixels, int mm)
{
    model::TqxLineView line;
    line.SetBounds(designPixels.left(), designPixels.top(), designPixels.width(),
                   designPixels.height());
    line.applyOrientation();
    line.FrameColor = mm % 10 == 0 ? model::clBlack : kGridGrey;
    line.FrameWidth = mm % 10 == 0 ? 1.0 : mm % 5 == 0 ? 0.6 : 0.2;
    pages.appendObject(index, line);
}

// Every label is a fixed 120 x 14 design-pixel box. ExpandedText is copied from Memo directly,
// since the page is made without a build.
void addLabel(engine::TqxEMFPages &pages, qsizetype index, QPoint designPixels, const QString &text,
              model::ColorRef colour, double points)
{
    model::TqxMemoView label;
    label.Memo = QStringList{text};
    label.ExpandedText = label.Memo;
    label.Font = QFont(QStringLiteral("Arial"));
    label.Font.setPointSizeF(points);
    label.FontColor = colour;
    label.Flags = 0;
    label.SetBounds(designPixels.x(), designPixels.y(), 120, 14);
    pages.appendObject(index, label);
}

/// "学生学号 Memo1" for a text that prints a field of the table, else the object's name.
QString fieldLabel(const model::TqxView &field)
{
    // Picks the column out of a reference such as [Aqy."StudID"]: a quoted word followed by a
    // closing bracket. With no reference, or an empty title from labelFor, the label falls back to
    // the object's name.
    static const QRegularExpression fieldReference(QStringLiteral("\"(\\w+)\"\\s*\\]"));
    if (const auto *text = dynamic_cast<const model::TqxMemoView *>(&field)) {
        const QRegularExpressionMatch match = fieldReference.match(text->Memo.join(u' '));
        const QString title =
            match.hasMatch() ? db::InfoTable::labelFor(match.captured(1)) : QString();
        if (!title.isEmpty())
            return title + u' ' + field.Name;
    }
    return field.Name;
}

} // namespace

QString CalibrationNote::text() const
{
    return QStringLiteral("打印机 %1   水平偏移 %2 毫米   垂直偏移 %3 毫米   缩放 %4%   %5")
        .arg(printerName)
        .arg(offsetXMm, 0, 'f', 2)
        .arg(offsetYMm, 0, 'f', 2)
        .arg(scalePercent, 0, 'f', 2)
        .arg(printed.toString(Qt::ISODate));
}

bool makeCalibrationPage(engine::TqxReport &report, const CalibrationNote &note)
{
    // Returns before Clear(), so the prepared pages stay untouched when there is no template page.
    if (report.Pages().Count() == 0)
        return false;
    const model::TqxPage &form = *report.Pages().page(0);
    engine::TqxEMFPages &pages = report.EMFPages();
    // Pages from an earlier build are dropped, so the calibration page is the only one, at index
    // 0.
    pages.Clear();
    pages.Add(form);
    const qsizetype index = 0;
    // Integer division drops a part millimetre; for example, 1485 tenths give 148 mm.
    const int widthMm = pages.Page(index).paperWidth / kTenthsMmPerMm;
    const int heightMm = pages.Page(index).paperHeight / kTenthsMmPerMm;

    // Both loops include the edge value, so a 210 x 148 mm sheet gets 211 vertical and 149
    // horizontal lines.
    for (int mm = 0; mm <= widthMm; ++mm)
        addLine(pages, index, QRect(fromMm(mm), 0, 0, fromMm(heightMm)), mm);
    for (int mm = 0; mm <= heightMm; ++mm)
        addLine(pages, index, QRect(0, fromMm(mm), fromMm(widthMm), 0), mm);
    // Numbers stop before the paper edge: at 210 mm the last label is 200, because 210 < 210
    // fails. Each number sits 2 design pixels right of and below its line.
    for (int cm = 1; cm * 10 < widthMm; ++cm)
        addLabel(pages, index, QPoint(fromMm(cm * 10) + 2, 2), QString::number(cm * 10),
                 model::clBlack, 6);
    for (int cm = 1; cm * 10 < heightMm; ++cm)
        addLabel(pages, index, QPoint(2, fromMm(cm * 10) + 2), QString::number(cm * 10),
                 model::clBlack, 6);

    // Bands are skipped. Every other object gets an outline at its template bounds and a small red
    // label just inside its top left corner.
    for (qsizetype i = 0; i < form.objectCount(); ++i) {
        const model::TqxView &field = *form.object(i);
        if (dynamic_cast<const model::TqxBandView *>(&field))
            continue;
        model::TqxMemoView outline;
        outline.SetBounds(field.Left, field.Top, field.Width, field.Height);
        outline.FrameTyp = model::kFrameLineMask;
        outline.FrameColor = kFieldRed;
        outline.FrameWidth = 1;
        outline.Flags = 0;
        pages.appendObject(index, outline);
        addLabel(pages, index, QPoint(field.Left + 1, field.Top + 1), fieldLabel(field), kFieldRed,
                 5);
    }
    // Between the first centimetre lines, clear of the numbers of the ruler, on white to be read.
    model::TqxMemoView header;
    header.Memo = QStringList{note.text()};
    header.ExpandedText = header.Memo;
    header.Font = QFont(QStringLiteral("Arial"));
    header.Font.setPointSizeF(8);
    // The auto width flag is set on a box that starts 40 mm wide. The white fill covers the grid
    // under the text.
    header.Flags = model::TqxMemoView::kAutoWidthFlag;
    header.FillColor = model::clWhite;
    header.SetBounds(fromMm(12), fromMm(4), fromMm(40), 16);
    pages.appendObject(index, header);
    return true;
}

} // namespace tovren::app
