// The preview shows what prints: a page drawn as the preview draws it, at the resolution of a
// rendered PDF of the same page, has its text where the PDF has it, nothing more and nothing less.
#include "report/engine/TqxEMFPages.h"
#include "report/model/RunState.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"
#include "report/pdf/PdfPaintDevice.h"
#include "tests/support/PopplerTools.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren {
namespace {

constexpr int kDotsPerInch = 150;
constexpr double kDesignPixelsPerInch = 91.6256157635468;

/// Dark pixels of @p image, as a mask.
std::vector<bool> inkOf(const QImage &image)
{
    std::vector<bool> ink(size_t(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink[size_t(y * image.width() + x)] = qGray(image.pixel(x, y)) < 96;
    return ink;
}

/// How many ink pixels of @p a have no ink of @p b within @p slack pixels.
int unmatched(const std::vector<bool> &a, const std::vector<bool> &b, int width, int height,
              int slack)
{
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!a[size_t(y * width + x)])
                continue;
            bool near = false;
            for (int dy = -slack; dy <= slack && !near; ++dy)
                for (int dx = -slack; dx <= slack && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < width && ny < height &&
                           b[size_t(ny * width + nx)];
                }
            count += !near;
        }
    }
    return count;
}

TEST(PreviewMatchesPdf, TextIsClippedAndSizedAlikeOnScreenAndOnPaper)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    model::runState().reset();
    model::TqxPage templatePage(nullptr, model::SheetRequest{});
    engine::TqxEMFPages pages;
    pages.Add(templatePage);
    model::TqxPageMetrics &sheet = pages.Page(0).metrics;
    sheet.PaperWidthPx = 500;
    sheet.PaperHeightPx = 200;
    struct Text
    {
        const char *value;
        const char *family;
        int points;
        bool bold;
        int heightPx;
    };
    const Text texts[] = {
        {"备注:唐艳", "宋体", 16, true, 24}, // a box lower than its bold type
        {"湖北省武汉市第一中学", "宋体", 14, false, 24},
        {"200400001 Wuhan", "Arial", 12, false, 20},
        {"欧阳明轩", "黑体", 18, false, 26},
    };
    int top = 10;
    for (const Text &text : texts) {
        model::TqxMemoView memo;
        memo.Font = QFont(QString::fromUtf8(text.family));
        memo.Font.setPointSize(text.points);
        memo.Font.setBold(text.bold);
        memo.GapX = 2;
        memo.GapY = 1;
        memo.SetBounds(20, top, 300, text.heightPx);
        memo.Flags = 0;
        memo.ExpandedText = QStringList{QString::fromUtf8(text.value)};
        pages.appendObject(0, memo);
        top += 40;
    }
    pages.Page(0).visible = true;
    const QSize pagePixels(qRound(500 * kDotsPerInch / kDesignPixelsPerInch),
                           qRound(200 * kDotsPerInch / kDesignPixelsPerInch));

    QImage preview(pagePixels, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        pages.Draw(0, painter, QRect(QPoint(0, 0), pagePixels), false);
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        constexpr int kPdfDotsPerInch = 600;
        pdf::PdfPaintDevice device(out, kPdfDotsPerInch);
        device.setPageLayout(
            pdf::PointsSizeF(500 * 72 / kDesignPixelsPerInch, 200 * 72 / kDesignPixelsPerInch));
        QPainter painter(&device);
        const int scale = kPdfDotsPerInch / kDotsPerInch;
        pages.Draw(
            0, painter,
            QRect(QPoint(0, 0), QSize(pagePixels.width() * scale, pagePixels.height() * scale)),
            true);
    }
    const QString prefix = dir.filePath(QStringLiteral("paper"));
    test::popplerOutput(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QString::number(kDotsPerInch),
                         QStringLiteral("-singlefile"), pdf, prefix});
    QImage paper(prefix + QStringLiteral(".ppm"));
    ASSERT_FALSE(paper.isNull());
    paper = paper.copy(QRect(QPoint(0, 0), pagePixels));

    const std::vector<bool> onScreen = inkOf(preview);
    const std::vector<bool> onPaper = inkOf(paper);
    const int inkPixels = int(std::count(onPaper.begin(), onPaper.end(), true));
    ASSERT_GT(inkPixels, 500);
    // Rasterisers differ by a pixel at the edges of strokes (about 1 % of the ink); type of
    // another size or cut by another clip differs in whole strokes (15 % here).
    const int allowed = inkPixels * 3 / 100;
    EXPECT_LE(unmatched(onPaper, onScreen, pagePixels.width(), pagePixels.height(), 2), allowed)
        << "ink on paper that the preview does not show";
    EXPECT_LE(unmatched(onScreen, onPaper, pagePixels.width(), pagePixels.height(), 2), allowed)
        << "ink in the preview that does not print";
    model::runState().reset();
}

} // namespace
} // namespace tovren
