// A seal scanned with a transparent background prints with the form showing through, from the
// file the clerk picks to the template, the canvas and the PDF.
#include "report/model/RunState.h"
#include "report/model/TqxPictureView.h"
#include "report/pdf/PdfPaintDevice.h"
#include "tests/support/PopplerTools.h"

#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren {
namespace {

/// A 40 x 40 seal: a red square in the middle, transparent around it.
QImage seal(QImage::Format format)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(10, 10, 20, 20, Qt::red);
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(format, Qt::ThresholdDither);
    return image;
}

TEST(TransparentPicture, ASealKeepsItsTransparencyFromFileToCanvasAndPdf)
{
    model::runState().reset();
    model::runState().drawingMode = model::DrawingMode::Output;
    QTemporaryDir dir;
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_Indexed8}) {
        SCOPED_TRACE(format == QImage::Format_Indexed8 ? "palette PNG" : "RGBA PNG");
        const QString file = dir.filePath(QStringLiteral("公章.png"));
        ASSERT_TRUE(seal(format).save(file, "PNG"));
        // A PNG is kept as a bitmap, the kind every template reader knows.
        const model::PictureGraphic read = model::PictureGraphic::fromImage(QImage(file));
        ASSERT_EQ(read.kind(), model::PictureGraphic::Kind::Bitmap);

        // What the template stores and reads back keeps the alpha channel.
        model::TqxPictureView picture;
        ASSERT_TRUE(picture.Picture.load(read.kind(), read.bytes()));
        ASSERT_TRUE(picture.Picture.image().hasAlphaChannel());
        picture.SetBounds(0, 0, 40, 40);

        // On the canvas and in the preview the form shows through.
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::blue);
        {
            QPainter painter(&canvas);
            picture.Draw(painter);
        }
        EXPECT_EQ(canvas.pixelColor(3, 3), QColor(Qt::blue));
        EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::red));
        // So does the designer, which lays other objects without a fill on white.
        model::runState().drawingMode = model::DrawingMode::Designing;
        canvas.fill(Qt::blue);
        {
            QPainter painter(&canvas);
            picture.Draw(painter);
        }
        EXPECT_EQ(canvas.pixelColor(3, 3), QColor(Qt::blue)) << "a white square in the designer";
        model::runState().drawingMode = model::DrawingMode::Output;

        // In the PDF the paper stays white around the seal.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        const QString pdf = dir.filePath(QStringLiteral("公章.pdf"));
        {
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            pdf::PdfPaintDevice device(out, 72);
            device.setPageLayout(pdf::PointsSizeF(100, 100));
            QPainter painter(&device);
            painter.translate(30, 30);
            picture.Draw(painter);
        }
        const QString prefix = dir.filePath(QStringLiteral("page"));
        test::popplerOutput(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("72"),
                             QStringLiteral("-singlefile"), pdf, prefix});
        const QImage page(prefix + QStringLiteral(".ppm"));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixelColor(33, 33), QColor(Qt::white)) << "the seal prints on a square";
        EXPECT_EQ(page.pixelColor(50, 50), QColor(Qt::red));
    }
    model::runState().reset();
}

} // namespace
} // namespace tovren
