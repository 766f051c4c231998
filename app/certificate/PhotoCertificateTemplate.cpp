/*
 * Extends the built-in certificate with a photo box and a QR code, and draws a small preview of
 * it. buildPhotoCertificateTemplate lays out the plain certificate and adds both objects to its
 * one page. The stream and the thumbnail are both made from that layout, so a change to the
 * certificate's fields shows in each. Sizes are given in millimetres and rounded to design pixels
 * at 96 per inch.
 */
#include "app/certificate/PhotoCertificateTemplate.h"

#include "app/certificate/CertificateTemplate.h"
#include "report/barcode/TqxBarcodeView.h"
#include "report/model/ColorRef.h"
#include "report/model/ReportInfo.h"
#include "report/model/TemplatePageList.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"
#include "report/model/TqxPictureView.h"

#include <QPainter>
#include <cmath>

namespace tovren::app {

using namespace model;

namespace {

// 96 design pixels per 25.4 mm inch, about 3.78 per millimetre.
constexpr double kDesignPixelsPerMm = 96 / 25.4;

DesignPixels mm(double millimetres)
{
    // Rounds to the nearest design pixel; for example, 26 mm is 98.27 and becomes 98, and 32 mm is
    // 120.94 and becomes 121.
    return DesignPixels(std::lround(millimetres * kDesignPixelsPerMm));
}

/// The photo box: 26 x 32 mm, left-aligned with the student number below it.
std::unique_ptr<TqxView> makePhotoBox()
{
    // The static_cast is unchecked, so it relies on okPicture making a TqxPictureView.
    std::unique_ptr<TqxView> view = TqxGlobals::instance().objects.CreateObjectByKind(okPicture);
    auto &picture = static_cast<TqxPictureView &>(*view);
    picture.Name = QStringLiteral("Picture1");
    // The stored photo is the fallback when no file of the graduate lies beside the store.
    picture.Memo = QStringList{QStringLiteral("[Aqy.\"Photo\"]"), photoCertificateFileName()};
    picture.BlobType = btJPG;
    picture.Flags = TqxPictureView::kStretchedFlag | TqxPictureView::kCropFlag;
    picture.SetBounds(mm(32.8), mm(11.6), mm(26), mm(32));
    picture.FrameTyp = 0; // the sheet has its own frame
    picture.FrameWidth = 1;
    picture.FrameColor = clBlack;
    picture.FillColor = kNoColor;
    return view;
}

/// The verification code: a 22 mm QR code in the top right corner, free of the grades.
std::unique_ptr<TqxView> makeCode()
{
    // An add-in is chosen by class name as well as kind. The name given here is TqxBarcodeView's
    // own, which the cast below relies on.
    std::unique_ptr<TqxView> view = TqxGlobals::instance().objects.CreateObjectByKind(
        okAddIn, QString::fromLatin1(barcode::TqxBarcodeView::kClassName));
    auto &code = static_cast<barcode::TqxBarcodeView &>(*view);
    code.Name = QStringLiteral("Barcode1");
    code.Memo = QStringList{photoCertificateCodeContent()};
    code.Settings.symbology = barcode::Symbology::QrCode;
    code.Settings.errorLevel = barcode::ErrorLevel::M;
    code.Settings.sizeMode = barcode::SizeMode::FitToBox;
    code.SetBounds(mm(169), mm(6.4), mm(22), mm(22));
    code.FrameTyp = 0;
    code.FillColor = kNoColor;
    return view;
}

} // namespace

QImage photoCertificateThumbnail()
{
    TqxPages pages;
    TemplateSettings settings;
    ReportInfo info;
    buildPhotoCertificateTemplate(pages, settings, info);
    // A5 landscape, 210 x 148 mm, at a fifth of the design pixels.
    constexpr double kScale = 0.2;
    // 210 mm is 794 design pixels and 148 mm is 559; at 0.2 and truncated by int(), the image is
    // 158 x 111 pixels.
    QImage thumbnail(int(mm(210) * kScale), int(mm(148) * kScale), QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    painter.setPen(QColor(128, 128, 128));
    // Shrinking the rectangle by one keeps the right and bottom border lines inside the image.
    painter.drawRect(thumbnail.rect().adjusted(0, 0, -1, -1));
    const TqxPage &page = *pages.page(0);
    // Every object is scaled by the same factor. The band is neither picture, add-in nor text, so
    // it is not drawn.
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        const TqxView &view = *page.object(i);
        const QRectF box(view.Left * kScale, view.Top * kScale, view.Width * kScale,
                         view.Height * kScale);
        if (view.ObjectKind == okPicture) {
            painter.fillRect(box, QColor(160, 190, 220));
        } else if (view.ObjectKind == okAddIn) {
            // A few modules of a code, enough to be read as one at this size.
            const double module = box.width() / 7;
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 7; ++column)
                    if ((row * 3 + column * 5 + row * column) % 3 == 0 || row == 0 || column == 0)
                        painter.fillRect(QRectF(box.left() + column * module,
                                                box.top() + row * module, module, module),
                                         Qt::black);
        } else if (view.ObjectKind == okText) {
            // A text becomes a bar 2 pixels high across 70 percent of its width, centred
            // vertically in its box.
            painter.fillRect(QRectF(box.left(), box.center().y() - 1, box.width() * 0.7, 2),
                             QColor(150, 150, 150));
        }
    }
    return thumbnail;
}

QString photoCertificateFileName()
{
    // The field reference in the name is filled per record, so each graduate's photo is named by
    // student number under 照片.
    return QStringLiteral("照片/[Aqy.\"StudID\"].jpg");
}

QString photoCertificateCodeContent()
{
    // One line of label and field-reference pairs, separated by semicolons; the references are
    // filled per record.
    return QStringLiteral("学号:[Aqy.\"StudID\"];姓名:[Aqy.\"Name\"];身份证号:[Aqy.\"CardID\"];"
                          "学校:[Aqy.\"SchoolName\"];毕业:[Aqy.\"EndYear\"]年[Aqy.\"EndMonth\"]月");
}

void buildPhotoCertificateTemplate(TqxPages &pages, TemplateSettings &settings, ReportInfo &info)
{
    // The plain certificate's settings, information and fields come first. The two new objects are
    // added after them, so they take the ids after the band and the 35 fields.
    buildCertificateTemplate(pages, settings, info);
    TqxPage &page = *pages.page(0);
    page.addObject(makePhotoBox());
    page.addObject(makeCode());
}

QByteArray buildPhotoCertificateStream()
{
    return templateStreamOf(&buildPhotoCertificateTemplate);
}

} // namespace tovren::app
