// The barcode object on its own: what it stores, why content makes no code, and what it draws.

#include "report/barcode/TqxBarcodeView.h"

#include "report/barcode/BarcodeRegistration.h"
#include "report/model/RecordStream.h"
#include "report/model/RunState.h"
#include "report/model/TemplateStream.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tovren::barcode {

namespace {

QByteArray recordOf(TqxBarcodeView &code)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    model::RecordWriter writer(buffer);
    code.WriteRecord(writer);
    return bytes;
}

std::unique_ptr<TqxBarcodeView> codeFromRecord(const QByteArray &record)
{
    QBuffer buffer;
    buffer.setData(record);
    buffer.open(QIODevice::ReadOnly);
    model::RecordReader reader(buffer);
    auto code = std::make_unique<TqxBarcodeView>();
    code->ReadRecord(reader);
    return code;
}

/// @p code's record with its settings part replaced by @p settings behind a length of
/// @p statedLength bytes.
QByteArray withSettingsPart(TqxBarcodeView &code, const QByteArray &settings, qint32 statedLength)
{
    const QByteArray stored = code.Settings.toBytes();
    QByteArray record = recordOf(code);
    record.chop(4 + stored.size());
    QBuffer tail;
    tail.open(QIODevice::WriteOnly);
    model::RecordWriter writer(tail);
    writer.writeInt(statedLength);
    writer.writeBytes(settings);
    return record + tail.data();
}

QString reasonFor(Symbology symbology, const QString &content, ErrorLevel level = ErrorLevel::M)
{
    BarcodeSettings settings;
    settings.symbology = symbology;
    settings.errorLevel = level;
    return BarcodeSymbol::encode(content, settings).error();
}

/// The code drawn on a white image as printing (or, with @p designing, the designer) draws it.
QImage drawn(TqxBarcodeView &code, bool designing = false)
{
    model::runState().drawingMode =
        designing ? model::DrawingMode::Designing : model::DrawingMode::Output;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    code.Draw(painter);
    painter.end();
    model::runState().drawingMode = model::DrawingMode::Designing;
    return image;
}

/// Pixels that are not white inside @p box shrunk by @p inset, or outside it when @p outside.
qsizetype marked(const QImage &image, const QRect &box, int inset, bool outside = false)
{
    const QRect inner = box.adjusted(inset, inset, -inset, -inset);
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inner.contains(x, y) != outside)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

TEST(BarcodeRecords, ATemplateKeepsEveryChoiceAndADamagedRecordLoadsInRange)
{
    registerBarcodeObject();
    model::TqxPages pages;
    model::TemplateSettings templateSettings;
    model::ReportInfo info;
    model::TemplateStream stream(pages, templateSettings, info);
    // Written twice, the stream would stamp two different times should a second pass between.
    const auto fixedClock = [] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); };
    stream.setClock(fixedClock);
    model::TqxPage &page = *pages.page(pages.Add());
    auto made = std::make_unique<TqxBarcodeView>();
    made->Name = QStringLiteral("Barcode1");
    made->SetBounds(10, 20, 300, 120);
    made->Memo = {QStringLiteral("学号 [Aqy.\"StudID\"]"), QStringLiteral("第二行")};
    made->Settings = {Symbology::Pdf417, ErrorLevel::H, false, SizeMode::ModuleWidth, 420};
    page.addObject(std::move(made));
    const QByteArray written = stream.toBytes();

    model::TqxPages readPages;
    model::TemplateStream reader(readPages, templateSettings, info);
    reader.setClock(fixedClock);
    ASSERT_EQ(reader.read(written), model::TemplateReadResult::Loaded);
    ASSERT_EQ(readPages.page(0)->objectCount(), 1);
    auto *read = dynamic_cast<TqxBarcodeView *>(readPages.page(0)->object(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Settings, (BarcodeSettings{Symbology::Pdf417, ErrorLevel::H, false,
                                               SizeMode::ModuleWidth, 420}));
    EXPECT_EQ(read->content(), QStringLiteral("学号 [Aqy.\"StudID\"]\n第二行"));
    EXPECT_EQ(reader.toBytes(), written);

    // Values no version wrote come back as valid ones; a later version's extra bytes are skipped.
    TqxBarcodeView code;
    code.SetBounds(0, 0, 100, 100);
    QByteArray wild = BarcodeSettings().toBytes();
    wild[1] = char(200);                                   // kind
    wild[2] = char(77);                                    // error level
    wild[3] = char(0xFF);                                  // every flag
    wild.replace(4, 4, QByteArray("\x00\x00\x00\x80", 4)); // the smallest module width
    wild.append("later", 5);
    const auto damaged = codeFromRecord(withSettingsPart(code, wild, qint32(wild.size())));
    EXPECT_EQ(damaged->Settings,
              (BarcodeSettings{Symbology::QrCode, ErrorLevel::M, true, SizeMode::ModuleWidth,
                               BarcodeSettings::kMinModuleMicrons}));
    const auto empty = codeFromRecord(withSettingsPart(code, {}, 0));
    EXPECT_EQ(empty->Settings, BarcodeSettings());
    for (const qint32 length : {-1, 100, std::numeric_limits<qint32>::max()}) {
        EXPECT_THROW(codeFromRecord(withSettingsPart(code, wild, length)), model::ERecordFormat)
            << length;
    }

    // Scripts are held in range the same way.
    code.SetPropertyValue(QStringLiteral("ModuleWidth"),
                          script::Variant(std::numeric_limits<double>::quiet_NaN()));
    code.SetPropertyValue(QStringLiteral("Symbology"), script::Variant(99));
    code.SetPropertyValue(QStringLiteral("ErrorLevel"), script::Variant(-3));
    code.SetPropertyValue(QStringLiteral("ModuleWidth"), script::Variant(1e300));
    EXPECT_EQ(code.Settings.symbology, Symbology::Code39);
    EXPECT_EQ(code.Settings.errorLevel, ErrorLevel::L);
    EXPECT_EQ(code.Settings.moduleMicrons, BarcodeSettings::kMaxModuleMicrons);
}

TEST(BarcodeContent, ContentThatNoCodeHoldsIsNamedInChinese)
{
    EXPECT_EQ(reasonFor(Symbology::Ean13, QStringLiteral("6901234567892")), QString());
    EXPECT_EQ(reasonFor(Symbology::Ean13, QStringLiteral("690123456789")), QString())
        << "twelve digits take their check digit";
    EXPECT_EQ(reasonFor(Symbology::Ean13, QStringLiteral("6901234567890")),
              QStringLiteral("EAN-13 的校验位不对, 最后一位应为 2"));
    EXPECT_EQ(reasonFor(Symbology::Ean13, QStringLiteral("69012345678")),
              QStringLiteral("EAN-13 条码要 12 位或 13 位数字, 这里有 11 位"));
    EXPECT_EQ(reasonFor(Symbology::Ean13, QStringLiteral("69012345678X")),
              QStringLiteral("EAN-13 条码只能放数字"));
    EXPECT_TRUE(reasonFor(Symbology::Code128, QStringLiteral("学号123")).contains(u"不能放汉字"));
    EXPECT_EQ(reasonFor(Symbology::Code128, QStringLiteral("Größe 12/b")), QString());
    EXPECT_EQ(reasonFor(Symbology::Code39, QStringLiteral("abc-12 $/+%.")), QString());
    EXPECT_FALSE(reasonFor(Symbology::Code39, QStringLiteral("a_b")).isEmpty());
    for (const Symbology kind : {Symbology::QrCode, Symbology::DataMatrix, Symbology::Pdf417})
        EXPECT_EQ(reasonFor(kind, QStringLiteral("张三 学号 200400003")), QString());
    EXPECT_EQ(reasonFor(Symbology::QrCode, QString()), QStringLiteral("内容为空"));

    const QString bytes1300(1300, u'x');
    EXPECT_EQ(reasonFor(Symbology::QrCode, bytes1300, ErrorLevel::H),
              QStringLiteral("内容太长, QR 码 (纠错级别 H) 最多能放 1273 字节, 这里有 1300 字节"));
    EXPECT_EQ(reasonFor(Symbology::QrCode, bytes1300, ErrorLevel::L), QString());
    EXPECT_TRUE(reasonFor(Symbology::Code128, QString(100000, u'7')).startsWith(u"内容太长"));

    // Sizes the box cannot take are reasons too: a fixed module too wide, a box too small.
    TqxBarcodeView code;
    code.Memo = {QString(100, u'x')};
    code.SetBounds(0, 0, 100, 100); // 27.7 mm
    code.Settings.sizeMode = SizeMode::ModuleWidth;
    code.Settings.moduleMicrons = 500;
    EXPECT_EQ(code.unprintableReason(), QString());
    code.Settings.moduleMicrons = 800;
    EXPECT_TRUE(code.unprintableReason().contains(u"框只有 27.7 x 27.7 毫米"))
        << code.unprintableReason().toStdString();
    code.Settings.sizeMode = SizeMode::FitToBox;
    code.SetBounds(0, 0, 10, 10);
    EXPECT_TRUE(code.unprintableReason().startsWith(u"框太小"));
}

TEST(BarcodeDrawing, ACodeFillsItsBoxAndOneThatCannotPrintLeavesOnlyItsFrame)
{
    TqxBarcodeView code;
    code.SetBounds(50, 40, 300, 120);
    code.FrameTyp = model::qxftLeft | model::qxftTop | model::qxftRight | model::qxftBottom;
    code.Settings.symbology = Symbology::Code128;
    code.Memo = {QStringLiteral("200400003")};
    const QRect box(50, 40, 300, 120);
    const QImage good = drawn(code);
    // Bars and text cover a good part of the box (quiet zones stay white) and nothing outside.
    EXPECT_GT(marked(good, box, 3), 300 * 120 / 5);
    EXPECT_EQ(marked(good, box.adjusted(-2, -2, 2, 2), 0, true), 0);
    // Each side of the box keeps a white quiet zone of ten modules.
    for (int x = box.left() + 3; x < box.left() + 10; ++x)
        EXPECT_EQ(good.pixel(x, box.center().y()), qRgb(255, 255, 255)) << x;

    code.Memo = {QStringLiteral("学号 200400003")};
    EXPECT_EQ(marked(drawn(code), box, 3), 0) << "printed: the frame alone";
    EXPECT_GT(marked(drawn(code, true), box, 3), 300 * 120 / 2) << "designer: the reason shown";
    // Content of expressions is no fault in the designer: a sample code stands for it.
    code.Memo = {QStringLiteral("[Aqy.\"Name\"]")};
    code.Settings.symbology = Symbology::Ean13;
    EXPECT_GT(marked(drawn(code, true), box, 3), 300 * 120 / 5);
}

} // namespace tovren::barcode
