// Codes as the printed page gets them: measured for the check before printing, drawn from their
// module matrix, and laid out ahead of time on workers through the shared cache.

#include "report/barcode/BarcodeLayoutCache.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace tovren::barcode {

namespace {

BarcodeSettings settingsOf(Symbology symbology, ErrorLevel level = ErrorLevel::M)
{
    BarcodeSettings settings;
    settings.symbology = symbology;
    settings.errorLevel = level;
    return settings;
}

bool hasBar(const BarcodeSymbol &symbol, const QRectF &bar)
{
    const std::vector<QRectF> &bars = symbol.shapes().bars;
    return std::find(bars.begin(), bars.end(), bar) != bars.end();
}

} // namespace

TEST(BarcodeMeasure, MeasuringGivesTheSizeAndReasonOfTheCodeAsEncodedAndMatrixCodesKeepTheirForm)
{
    // Around the capacities of the first QR versions at each level, and past the largest.
    const QStringList contents = {
        QStringLiteral("1"), QString(14, u'x'),
        QString(17, u'x'),   QString(26, u'x'),
        QString(32, u'x'),   QStringLiteral("学号:200400001;姓名:宋刚;毕业:2004年07月"),
        QString(2400, u'x')};
    for (const Symbology kind :
         {Symbology::QrCode, Symbology::DataMatrix, Symbology::Pdf417, Symbology::Code128}) {
        for (const ErrorLevel level : {ErrorLevel::L, ErrorLevel::H}) {
            for (const QString &content : contents) {
                const BarcodeSymbol measured =
                    BarcodeSymbol::measure(content, settingsOf(kind, level));
                const BarcodeSymbol encoded =
                    BarcodeSymbol::encode(content, settingsOf(kind, level));
                EXPECT_EQ(measured.error(), encoded.error())
                    << int(kind) << ' ' << int(level) << ' ' << content.size();
                EXPECT_EQ(measured.shapes().size, encoded.shapes().size)
                    << int(kind) << ' ' << int(level) << ' ' << content.size();
            }
        }
    }
    EXPECT_FALSE(
        BarcodeSymbol::measure(QString(2400, u'x'), settingsOf(Symbology::QrCode, ErrorLevel::H))
            .isValid());

    // A version 1 QR code is 21 modules with 4 of quiet zone each side; its top left finder
    // starts with a run of 7 dark modules.
    const BarcodeSymbol qr =
        BarcodeSymbol::encode(QStringLiteral("1"), settingsOf(Symbology::QrCode));
    EXPECT_EQ(qr.shapes().size, QSizeF(29, 29));
    EXPECT_TRUE(hasBar(qr, QRectF(4, 4, 7, 1)));
    EXPECT_TRUE(hasBar(qr, QRectF(18, 4, 7, 1)));
    // The smallest Data Matrix is 10 modules with 1 of quiet zone; its bottom row is dark.
    const BarcodeSymbol matrix =
        BarcodeSymbol::encode(QStringLiteral("1"), settingsOf(Symbology::DataMatrix));
    EXPECT_EQ(matrix.shapes().size, QSizeF(12, 12));
    EXPECT_TRUE(hasBar(matrix, QRectF(1, 10, 10, 1)));
}

TEST(BarcodeLayoutCache, EveryRequestGetsTheLayoutOfItsOwnContentSettingsAndBox)
{
    struct Request
    {
        QString content;
        BarcodeSettings settings;
        QSizeF box;
    };
    std::vector<Request> requests;
    const QSizeF box(40, 40);
    // Requests that differ in one thing only, each of which changes what prints.
    for (int i = 0; i < int(BarcodeLayoutCache::kKept) * 2; ++i) {
        const QString content = QStringLiteral("学号:2004%1").arg(i, 5, 10, QChar(u'0'));
        requests.push_back({content, settingsOf(Symbology::QrCode), box});
        if (i % 8 == 0) {
            requests.push_back({content, settingsOf(Symbology::QrCode, ErrorLevel::H), box});
            requests.push_back({content, settingsOf(Symbology::DataMatrix), box});
            requests.push_back({content, settingsOf(Symbology::QrCode), QSizeF(25, 40)});
            requests.push_back({content, settingsOf(Symbology::QrCode), QSizeF(3, 3)});
            BarcodeSettings fixed = settingsOf(Symbology::QrCode);
            fixed.sizeMode = SizeMode::ModuleWidth;
            requests.push_back({content, fixed, box});
            requests.push_back({QStringLiteral("ID-%1").arg(i), settingsOf(Symbology::Code128),
                                QSizeF(60, 20 + i % 5)});
        }
    }
    BarcodeLayoutCache cache;
    // Far more foreseen than kept: the oldest are dropped, some while still waiting.
    for (const Request &request : requests)
        cache.prefetch(request.content, request.settings, request.box);
    for (const Request &request : requests) {
        const std::shared_ptr<const BarcodeLayout> cached =
            cache.layout(request.content, request.settings, request.box);
        const BarcodeLayout made =
            layOutBarcode(request.content, request.settings, request.box, true);
        const std::string what = request.content.toStdString() + " kind " +
                                 std::to_string(int(request.settings.symbology)) + " box " +
                                 std::to_string(request.box.width());
        ASSERT_NE(cached, nullptr) << what;
        EXPECT_EQ(cached->reason, made.reason) << what;
        EXPECT_EQ(cached->moduleMm, made.moduleMm) << what;
        ASSERT_EQ(cached->symbol == nullptr, made.symbol == nullptr) << what;
        if (made.symbol) {
            EXPECT_EQ(cached->symbol->shapes().size, made.symbol->shapes().size) << what;
            EXPECT_TRUE(cached->symbol->shapes().bars == made.symbol->shapes().bars) << what;
            EXPECT_EQ(cached->symbol->shapes().texts.size(), made.symbol->shapes().texts.size())
                << what;
        }
    }
    // The same request again is the kept layout, not a new one.
    const Request &last = requests.back();
    EXPECT_EQ(cache.layout(last.content, last.settings, last.box),
              cache.layout(last.content, last.settings, last.box));
}

} // namespace tovren::barcode
