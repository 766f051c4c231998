/*
 * Checks that photos stored by the photo import appear on certificates printed through a second
 * connection to the same store. SetUp adds three graduates and records their student and card
 * numbers in ID order. importPhoto writes one solid-colour PNG, named after a number, into a
 * temporary folder and imports it keyed by student or card number. printedPhotos builds the
 * report's pages and reads back each picture's size and centre pixel. The test imports, prints,
 * imports again and prints again, so the second print must see the newer photo.
 */
#include "app/db/DbQuery.h"
#include "app/import/PhotoImport.h"
#include "app/reportbridge/DbQueryRecordSet.h"
#include "app/reportbridge/MainFormComponents.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/engine/TqxReport.h"
#include "report/model/BandType.h"
#include "report/model/StyleConstants.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPictureView.h"
#include "report/output/TqxPrinter.h"
#include "tests/support/StoreFixture.h"

#include <QImage>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovren;
using db::PhotoTable::Key;

/// Graduates whose photos one desk imports while another prints certificates from the same store.
class StoredPhotoPrintTest : public test::StoreTest
{
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        if (IsSkipped())
            return;
        addGraduates(3);
        QSqlQuery query(connection->database());
        // Ordering by ID keeps students[i] and cards[i] aligned with the i-th record the report
        // prints.
        query.exec(QStringLiteral("SELECT \"StudID\", \"CardID\" FROM info ORDER BY \"ID\""));
        while (query.next()) {
            students << query.value(0).toString();
            cards << query.value(1).toString();
        }
        ASSERT_EQ(students.size(), 3);
    }

    void importPhoto(Key key, const QString &number, QColor colour, QSize size)
    {
        // The folder and its single PNG exist only for this call; QTemporaryDir removes them when
        // it goes out of scope, after the import has run.
        QTemporaryDir folder;
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder.filePath(number + QStringLiteral(".png"))));
        const import::PhotoImportSummary summary =
            import::PhotoImport(*connection, folder.path(), key, true).run();
        // Exactly one file is expected to land, either stored fresh or replacing an earlier photo
        // for the same key.
        ASSERT_EQ(summary.stored.size() + summary.replaced.size(), 1)
            << summary.text().toStdString();
    }

    /// The certificate's pictures, one page per record: the size and centre colour of each
    /// printed photo, an empty size where a page has none.
    std::vector<std::pair<QSize, QRgb>> printedPhotos(engine::TqxReport &report)
    {
        std::vector<std::pair<QSize, QRgb>> photos;
        // The same report is rebuilt on each call, and the test relies on this rebuild to pick up
        // a photo imported since the last one.
        EXPECT_TRUE(report.BuildPages()) << report.lastMessage().toStdString();
        for (qsizetype i = 0; i < report.EMFPages().Count(); ++i) {
            model::TqxPage &page = report.EMFPages().Unpack(i);
            for (qsizetype j = 0; j < page.objectCount(); ++j) {
                // Only picture views are counted; other objects on a page are passed over.
                if (auto *picture = dynamic_cast<model::TqxPictureView *>(page.object(j))) {
                    const QImage image = picture->Picture.image();
                    // A picture with no image contributes an empty size and colour 0, so each
                    // picture yields one entry. For example, a 60x80 red photo gives (60x80, the
                    // pixel at 30,40).
                    photos.emplace_back(image.size(),
                                        image.isNull()
                                            ? QRgb(0)
                                            : image.pixel(image.width() / 2, image.height() / 2));
                }
            }
        }
        return photos;
    }

    QStringList students;
    QStringList cards;
};

TEST_P(StoredPhotoPrintTest, AnotherDeskPrintsEachGraduatesPhotoByStudentElseCardNumber)
{
    importPhoto(Key::StudentNumber, students[0], Qt::red, {60, 80});
    // Graduate 0 gets photos under both keys, graduate 1 gets none, and graduate 2 gets one by
    // card number only; the expectations below rest on this spread.
    importPhoto(Key::CardNumber, cards[0], Qt::green, {60, 80});
    importPhoto(Key::CardNumber, cards[2], Qt::blue, {80, 60});

    // The printing desk: its own connection, the browse query and a certificate whose picture
    // shows Aqy.Photo, one page per record.
    const auto desk = openConnection();
    // A separate connection stands for the second desk, so what it prints must come from the store
    // and not from the importing connection.
    db::TDbQuery query(*desk);
    query.setSql(QStringLiteral("Select * from info order by \"ID\""));
    query.open();
    engine::TqxComponentRegistry registry;
    app::MainFormComponents components(query, registry);
    const QStringList fields = components.aqy().fieldNames();
    // The component set appends Photo as the last field, with a title, although the grid's query
    // has no such column.
    ASSERT_EQ(fields.last(), QStringLiteral("Photo"));
    EXPECT_EQ(components.aqy().fieldTitle(int(fields.size()) - 1), QStringLiteral("照片"));
    EXPECT_EQ(query.fieldIndex(u"Photo"), -1) << "the grid's query has no photo column";

    output::TqxPrinter printer;
    printer.initialize(nullptr);
    engine::TqxReport report(QStringLiteral("qxReport1"), &components.form(), registry, &printer);
    report.ShowProgress = false;
    model::TqxPage &page = *report.Pages().page(report.Pages().Add());
    page.ChangePaper(model::SheetRequest{256, 2100, 1480, -1, false});
    auto band = std::make_unique<model::TqxBandView>();
    band->setBandType(model::btMasterData);
    band->Name = QStringLiteral("Data");
    band->SetBounds(0, 0, 700, 300);
    // A new page per record gives one page, and so one picture entry, per graduate.
    band->Flags = model::TqxBandView::kFormNewPageFlag;
    band->CustomFormat = QStringLiteral("qxDBDataSet1");
    page.addObject(std::move(band));
    auto picture = std::make_unique<model::TqxPictureView>();
    picture->Name = QStringLiteral("Photo");
    picture->SetBounds(400, 20, 120, 160);
    picture->Memo = QStringList{QStringLiteral("[Aqy.Photo]")};
    picture->BlobType = model::btJPG;
    page.addObject(std::move(picture));
    // The range runs from the first to the last record, so all three graduates print.
    components.reportDataSet().setRangeBegin(engine::rbFirst);
    components.reportDataSet().setRangeEnd(engine::reLast);

    // Loose thresholds, rather than exact equality, tolerate colour changes between the imported
    // PNG and the printed image.
    const auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
    auto photos = printedPhotos(report);
    // Three entries, one per record, including graduate 1's empty picture.
    ASSERT_EQ(photos.size(), 3u);
    // Graduate 0 has both photos; the red 60x80 student-number photo is expected instead of the
    // green card one.
    EXPECT_EQ(photos[0].first, QSize(60, 80));
    EXPECT_TRUE(isRed(photos[0].second)) << "the student number's photo comes first";
    EXPECT_TRUE(photos[1].first.isEmpty()) << "a graduate without a photo prints none";
    // The 80x60 size tells graduate 2's card-number photo apart from the 60x80 ones.
    EXPECT_EQ(photos[2].first, QSize(80, 60));
    EXPECT_TRUE(isBlue(photos[2].second));

    // A photo imported between two prints is on the second.
    importPhoto(Key::StudentNumber, students[1], Qt::red, {30, 40});
    // The same report object is rebuilt; graduate 1 now has a 30x40 photo in its middle entry.
    photos = printedPhotos(report);
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[1].first, QSize(30, 40));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredPhotoPrintTest,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::PostgreSql),
                         test::backendName);
