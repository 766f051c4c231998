/*
 * Runs whole report builds on the shared build fixture and checks the pages, messages and template
 * state they leave behind. The first fixture adds a certificate page whose master-data band starts
 * a new page per record, so the count of output pages follows the count of records read. The tests
 * vary data, scripts and options to reach two-pass totals, evaluation and compile errors, a data
 * source that cannot open, and StopReport. The template tests save, load, patch and cut template
 * bytes. They check what reading keeps, what it reports, and that script changes made during a
 * build do not reach the stored template.
 */
#include "BuildFixture.h"
#include "report/engine/BuildRunState.h"
#include "report/model/PictureGraphic.h"
#include "report/model/RecordStream.h"
#include "tests/support/ScriptedDialogs.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tovren;
using model::TqxBandView;

namespace {

class BuildRunTest : public test::BuildTest
{
protected:
    // The fixture is built with 4, and the certificate build yields four pages, one per record.
    BuildRunTest()
        : BuildTest(4)
    {}

    /// One A5 landscape page per record, as the certificate prints.
    model::TqxPage &addCertificatePage()
    {
        model::TqxPage &page = *report.Pages().page(report.Pages().Add());
        page.ChangePaper(model::SheetRequest{11, 2100, 1480, -1, true});
        TqxBandView &data = addBand(page, model::btMasterData, 20, 500, QStringLiteral("主项数据1"),
                                    QStringLiteral("qxDBDataSet1"));
        // kFormNewPageFlag makes each record of the band begin a new output page.
        data.Flags |= TqxBandView::kFormNewPageFlag;
        addText(page, 120, 100, QStringLiteral("[Aqy.\"N\"]"), QStringLiteral("StudID"));
        // The band is object 0, and the two texts become objects 1 and 2; the second wraps the
        // field in Chinese text.
        addText(page, 300, 200, QStringLiteral("第[Aqy.\"N\"]号"), QStringLiteral("Number"));
        return page;
    }
};

TEST_F(BuildRunTest, CertificateGivesOnePagePerRecordWithTheTextsInPlace)
{
    addCertificatePage();
    std::vector<int> begun;
    // OnBeginPage receives the 0-based index of each output page as that page begins.
    report.OnBeginPage = [&begun](int index) { begun.push_back(index); };

    ASSERT_TRUE(report.BuildPages()) << report.lastMessage().toStdString();
    ASSERT_EQ(report.EMFPages().Count(), 4);
    EXPECT_EQ(begun, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pageTexts(i),
                  (QStringList{QString::number(i + 1), QStringLiteral("第%1号").arg(i + 1)}));
        model::TqxPage &out = report.EMFPages().Unpack(i);
        // Left stays 120, while Top is the object's top less the band's top: 100 - 20 = 80 and 200
        // - 20 = 180.
        EXPECT_EQ(out.object(0)->Left, 120);
        // The band prints at the top of the printable area, its objects where they sit in it.
        EXPECT_EQ(out.object(0)->Top, 80);
        EXPECT_EQ(out.object(1)->Top, 180);
        EXPECT_EQ(report.EMFPages().Page(i).orientation, 1);
    }

    // Limiting the range to a count of 2 records makes the rebuild give only two pages in place of
    // the earlier four.
    dataSet->setRangeEnd(engine::reCount);
    dataSet->setRangeEndCount(2);
    ASSERT_TRUE(report.BuildPages());
    EXPECT_EQ(report.EMFPages().Count(), 2) << "the record-count box limits the pages";
}

TEST_F(BuildRunTest, TwoPassReportKnowsItsPageCountAndSinglePassDoesNot)
{
    model::TqxPage &page = addCertificatePage();
    addText(page, 0, 400, QStringLiteral("[PAGE#]/[TOTALPAGES]"), QStringLiteral("Pages"));
    std::vector<int> progress;
    report.OnProgress = [&progress](int n) { progress.push_back(n); };

    ASSERT_TRUE(report.BuildPages());
    // In a single pass TOTALPAGES is not known yet and prints as 0, so the last page reads "4/0".
    EXPECT_EQ(pageTexts(3).value(2), "4/0");

    // With TwoPass on, every page prints the total of 4.
    report.TwoPass = true;
    ASSERT_TRUE(report.BuildPages()) << report.lastMessage().toStdString();
    ASSERT_EQ(report.EMFPages().Count(), 4);
    EXPECT_EQ(pageTexts(0).value(2), "1/4");
    EXPECT_EQ(pageTexts(3).value(2), "4/4");
    EXPECT_TRUE(report.TwoPass) << "the option is back as it was";
    EXPECT_FALSE(progress.empty());
}

TEST_F(BuildRunTest, EvaluationErrorComposesOneMessageAndDiscardsThePages)
{
    addCertificatePage();
    model::TqxPage &page = *report.Pages().page(0);
    addText(page, 0, 300, QStringLiteral("[Nowhere]"), QStringLiteral("Broken"));
    QStringList shown;
    // Recorder logs each error as caption|text instead of showing it. The report holds its
    // address, and the recorder lives until the end of the test.
    struct Recorder : engine::TqxReportMessages
    {
        QStringList *log;
        void showError(const QString &caption, const QString &text) override
        {
            *log << caption + u'|' + text;
        }
    } recorder;
    recorder.log = &shown;
    report.setMessages(&recorder);

    EXPECT_FALSE(report.BuildPages());
    ASSERT_EQ(shown.size(), 1);
    // The message parts are joined with '\r': the caption 错误, then the error, a blank line, the
    // report name, the expression and the object name.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("错误|计算时发生错误\r\r报表: qxReport1\r")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\r[Nowhere]\r对象: Broken\r")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("符号没定义")));
    // An evaluation error leaves no pages and sets StopRequested.
    EXPECT_EQ(report.EMFPages().Count(), 0);
    EXPECT_TRUE(report.StopRequested);
}

TEST_F(BuildRunTest, DataSourceThatCannotOpenEndsTheBuildWithItsName)
{
    addCertificatePage();
    // Without a dataset the source cannot open. lastMessage starts with the open-failure text and
    // names qxDBDataSet1, and no pages are kept.
    dataSet->setDataSet(nullptr);
    EXPECT_FALSE(report.BuildPages());
    EXPECT_TRUE(report.lastMessage().startsWith(QStringLiteral("无法打开数据集 ")))
        << report.lastMessage().toStdString();
    EXPECT_TRUE(report.lastMessage().contains(QStringLiteral("qxDBDataSet1")));
    EXPECT_EQ(report.EMFPages().Count(), 0);
}

TEST_F(BuildRunTest, StopReportEndsTheRecordLoopAndKeepsThePagesBuilt)
{
    model::TqxPage &page = addCertificatePage();
    // object(0) is the band, so the script runs for each record, and StopReport is reached when N
    // is 2.
    page.object(0)->Script = QStringList{"if [Aqy.\"N\"] = 2 then StopReport"};
    // A stop returns false but leaves lastMessage empty, which sets it apart from an error.
    EXPECT_FALSE(report.BuildPages()) << report.lastMessage().toStdString();
    EXPECT_TRUE(report.lastMessage().isEmpty());
    ASSERT_GE(report.EMFPages().Count(), 2);
    QStringList printed;
    for (qsizetype i = 0; i < report.EMFPages().Count(); ++i)
        printed += pageTexts(i);
    // At least two pages exist, but only record 1's texts were printed.
    EXPECT_EQ(printed, (QStringList{"1", "第1号"})) << "record 2 is never output";
}

TEST_F(BuildRunTest, ScriptThatDoesNotCompileStopsTheBuildWithTheCompilerLine)
{
    model::TqxPage &page = addCertificatePage();
    // "then" is missing, so the script does not compile. No pages are kept, and the message names
    // the band and the compiler's line.
    page.object(0)->Script = QStringList{"if 1 > 0 StopReport"};
    EXPECT_FALSE(report.BuildPages());
    EXPECT_TRUE(report.lastMessage().contains(QStringLiteral("对象: 主项数据1")));
    EXPECT_TRUE(report.lastMessage().contains(QStringLiteral("第 1 行")))
        << report.lastMessage().toStdString();
    EXPECT_EQ(report.EMFPages().Count(), 0);
}

TEST_F(BuildRunTest, OpenDesignerWithoutDesignerCancelsAndGivesAnEmptyReportAPage)
{
    // With no designer, OpenDesigner returns 2, and the empty report gets one page, the name
    // "Untitled" and generatorVersion 88.
    EXPECT_EQ(report.OpenDesigner(), 2);
    EXPECT_EQ(report.Pages().Count(), 1);
    EXPECT_EQ(report.FileName, "Untitled");
    EXPECT_EQ(report.Info.generatorVersion, 88);
}

TEST_F(BuildRunTest, FindObjectSearchesThePagesIgnoringCase)
{
    addCertificatePage();
    // object(0) is the band, so "studid" matches the StudID text at object(1) despite the
    // different case.
    EXPECT_EQ(report.FindObject(QStringLiteral("studid")), report.Pages().page(0)->object(1));
    EXPECT_EQ(report.FindObject(QStringLiteral("none")), nullptr);
}

} // namespace

namespace {

class TemplateFileTest : public test::BuildTest
{
};

TEST_F(TemplateFileTest, ScriptChangesDuringTheBuildAreUndoneAfterwards)
{
    model::TqxPage &page = addPage();
    addBand(page, model::btMasterData, 0, 30, QStringLiteral("Data"),
            QStringLiteral("qxDBDataSet1"));
    addText(page, 0, 0, QStringLiteral("old"), QStringLiteral("Target"));
    // The script runs on the band. The output page shows "new", but after the build the template
    // object still holds "old".
    page.object(0)->Script = QStringList{"Target.Memo := 'new'"};
    ASSERT_TRUE(report.BuildPages()) << report.lastMessage().toStdString();
    EXPECT_EQ(pageTexts(0).value(0), "new");
    EXPECT_EQ(report.FindObject(QStringLiteral("Target"))->Memo, QStringList{"old"});
}

TEST_F(TemplateFileTest, SavedTemplateLoadsBackAndUnsupportedVersionKeepsThePages)
{
    model::TqxPage &page = addPage();
    addBand(page, model::btMasterData, 0, 30, QStringLiteral("Data"),
            QStringLiteral("qxDBDataSet1"));
    addText(page, 0, 0, QStringLiteral("[Aqy.\"N\"]"), QStringLiteral("Target"));
    report.TwoPass = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.qxf"));
    // TwoPass is set before saving so the load can be checked to restore it.
    ASSERT_TRUE(report.SaveTemplate(path));

    engine::TqxReport other(QStringLiteral("other"), &form, registry, &paper);
    // Loading a file that does not exist returns false.
    EXPECT_FALSE(other.LoadTemplate(dir.filePath(QStringLiteral("missing.qxf"))));
    ASSERT_TRUE(other.LoadTemplate(path));
    EXPECT_EQ(other.FileName, path);
    EXPECT_TRUE(other.TwoPass);
    ASSERT_NE(other.FindObject(QStringLiteral("target")), nullptr);
    other.ShowProgress = false;
    ASSERT_TRUE(other.BuildPages()) << other.lastMessage().toStdString();
    EXPECT_EQ(other.EMFPages().Count(), 1);

    QByteArray future = other.templateBytes();
    // Overwriting the first byte makes ReadTemplate return Unsupported, and the pages loaded
    // earlier stay.
    future[0] = 26;
    QBuffer buffer(&future);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(other.ReadTemplate(buffer), model::TemplateReadResult::Unsupported);
    EXPECT_NE(other.FindObject(QStringLiteral("target")), nullptr);

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // An empty buffer gives Empty and also keeps the pages.
    EXPECT_EQ(other.ReadTemplate(empty), model::TemplateReadResult::Empty);
    EXPECT_NE(other.FindObject(QStringLiteral("target")), nullptr);
}

/// @p bytes, a template the report wrote, with a record of the add-in class @p className on
/// page 1 placed before the end marker.
QByteArray withAddInRecord(const QByteArray &bytes, const model::ReportInfo &info,
                           const QByteArray &className)
{
    // The info block is written on its own only to learn its size. It sits at the end of the
    // template, right after the byte at endMarker, which must be 252.
    QBuffer infoBlock;
    infoBlock.open(QIODevice::WriteOnly);
    model::RecordWriter infoWriter(infoBlock);
    info.write(infoWriter);
    // Example: for 1000 template bytes and a 40-byte info block, endMarker is 1000 - 40 - 1 = 959.
    const qsizetype endMarker = bytes.size() - infoBlock.size() - 1;
    EXPECT_EQ(static_cast<quint8>(bytes.at(endMarker)), 252);

    QBuffer record;
    record.open(QIODevice::WriteOnly);
    model::RecordWriter writer(record);
    writer.writeByte(10);
    writer.writeStr(QString::fromLatin1(className));
    writer.writeByte(0);
    // The int written next is a placeholder, patched once the length of the whole record is known.
    const qint64 endPosition = record.pos();
    writer.writeInt(0);
    writer.writeBytes("chart data");
    // The patched value is the absolute offset where the record ends in the new bytes: the record
    // is inserted at endMarker, so it ends at endMarker + record.size().
    writer.patchInt(endPosition, static_cast<qint32>(endMarker + record.size()));
    // The record goes before the end marker, so the marker and info block stay at the tail and the
    // helper can be applied again to its own output.
    return bytes.left(endMarker) + record.data() + bytes.mid(endMarker);
}

TEST_F(TemplateFileTest, MissingAddInClassesAreNamedAndOutliveTheBuild)
{
    model::TqxPage &page = addPage();
    addBand(page, model::btMasterData, 0, 30, QStringLiteral("Data"),
            QStringLiteral("qxDBDataSet1"));
    addText(page, 0, 0, QStringLiteral("old"), QStringLiteral("Target"));
    // The script changes the template, so the build reads its copy of the template back.
    page.object(1)->Script = QStringList{"Target.Memo := 'new'"};
    const QByteArray clean = report.templateBytes();
    QByteArray withCharts = withAddInRecord(clean, report.Info, "TqxChart");
    withCharts = withAddInRecord(withCharts, report.Info, "TqxChart");
    // The file gets two TqxChart records and one class name that holds a control byte.
    withCharts = withAddInRecord(withCharts, report.Info, "TqxGauge\x07");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("charts.qxf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(withCharts);
    }
    test::ScriptedDialogs dialogs;
    report.setDialogs(&dialogs);
    ASSERT_TRUE(report.LoadTemplate(path));
    // The two TqxChart records are named once, in order of first appearance, and loading still
    // succeeds.
    EXPECT_EQ(report.missingClasses(), QStringList({"TqxChart", "TqxGauge\x07"}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString message = dialogs.messages.at(0).text;
    // There is one message: the composed missing-class text, then '\r' and the file path.
    EXPECT_EQ(message, model::missingClassesText(report.missingClasses()) +
                           QStringLiteral("\r文件: ") + path);
    EXPECT_TRUE(message.contains(QStringLiteral("未接入的组件"))) << message.toStdString();
    // The control byte appears as the four characters "\x07", not as the raw byte.
    EXPECT_TRUE(message.contains(QStringLiteral("TqxGauge\\x07"))) << "no raw control bytes";
    EXPECT_NE(report.FindObject(QStringLiteral("Target")), nullptr) << "the rest is read";

    ASSERT_TRUE(report.BuildPages()) << report.lastMessage().toStdString();
    // The missing-class list is the same after the build.
    EXPECT_EQ(report.missingClasses(), QStringList({"TqxChart", "TqxGauge\x07"}));

    QBuffer buffer;
    buffer.setData(clean);
    buffer.open(QIODevice::ReadOnly);
    // Reading the clean bytes, which have no add-in records, empties the list.
    EXPECT_EQ(report.ReadTemplate(buffer), model::TemplateReadResult::Loaded);
    EXPECT_TRUE(report.missingClasses().isEmpty());

    // A damaged file is named in the message, and the reader says in Chinese what it met.
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Only the first half of the bytes is written, so the file ends partway through its records.
    cut.write(clean.left(clean.size() / 2));
    cut.close();
    dialogs.messages.clear();
    // LoadTemplate still returns true. The single message is the unsupported-format text plus the
    // path, and templateReadFailure holds the reader's own text with no Latin letters.
    ASSERT_TRUE(report.LoadTemplate(path));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.at(0).text, QStringLiteral("不支持的QXF格式\r文件: ") + path);
    EXPECT_FALSE(report.templateReadFailure().isEmpty());
    EXPECT_FALSE(
        report.templateReadFailure().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << report.templateReadFailure().toStdString();
    // dialogs is a local of this test while report belongs to the fixture, so the pointer is
    // cleared before dialogs is destroyed.
    report.setDialogs(nullptr);
}

} // namespace

namespace {

TEST_F(TemplateFileTest, ReportFormDataCarriesTheTemplateOnlyWhenStoredInTheForm)
{
    model::TqxPage &page = addPage();
    addText(page, 0, 0, QStringLiteral("kept"), QStringLiteral("Kept"));
    // With StoreInDFM off, the form data is just these four bytes.
    EXPECT_EQ(report.reportFormData(), QByteArray("\x19\0\0\0", 4));

    report.StoreInDFM = true;
    const QByteArray formData = report.reportFormData();
    engine::TqxReport other(QStringLiteral("other"), &form, registry, &paper);
    other.readReportFormData(formData);
    // The reading report ignores the data while its own StoreInDFM is off.
    EXPECT_EQ(other.FindObject(QStringLiteral("Kept")), nullptr) << "StoreInDFM off: ignored";
    other.StoreInDFM = true;
    other.readReportFormData(formData);
    ASSERT_NE(other.FindObject(QStringLiteral("Kept")), nullptr);

    // Six bytes make a cut stream: the pages read earlier stay, and lastMessage is set.
    other.readReportFormData(formData.left(6));
    EXPECT_NE(other.FindObject(QStringLiteral("Kept")), nullptr) << "damaged data changes nothing";
    EXPECT_FALSE(other.lastMessage().isEmpty());
}

} // namespace

namespace {

TEST_F(TemplateFileTest, GalleryFileGivesItsDescriptionOrItsTemplate)
{
    model::TqxPage &page = addPage();
    addText(page, 0, 0, QStringLiteral("gallery"), QStringLiteral("FromGallery"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.qxt"));
    model::PictureGraphic none;
    ASSERT_TRUE(report.SaveTemplateWithDescription(path, {"Line one", "Line two"}, none));

    engine::TqxReport other(QStringLiteral("other"), &form, registry, &paper);
    QStringList description;
    model::PictureGraphic picture;
    // With false, only the description and the picture are read. The saved empty picture reads
    // back empty, and the other report stays without pages.
    ASSERT_TRUE(other.LoadTemplateWithDescription(path, description, picture, false));
    EXPECT_EQ(description, (QStringList{"Line one", "Line two"}));
    EXPECT_TRUE(picture.isEmpty());
    EXPECT_EQ(other.Pages().Count(), 0) << "the template stays as it was";

    // With true, the template itself is loaded as well.
    ASSERT_TRUE(other.LoadTemplateWithDescription(path, description, picture, true));
    ASSERT_NE(other.FindObject(QStringLiteral("FromGallery")), nullptr);
}

} // namespace
