// "报表设计" from the main window: what the clerk changes in the designer is what prints.
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/demo/DemoDataWriter.h"
#include "app/ui/MainWindow.h"
#include "report/designer/FieldCaptions.h"
#include "report/designer/TqxDesignerForm.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/engine/TqxReport.h"
#include "report/model/TqxMemoView.h"
#include "report/preview/TqxPreviewForm.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tovren;

namespace {

// Left of the Memo3 name field on the built-in certificate; each drag's offset is checked against
// this base.
constexpr int kNameFieldLeft = 112;

class DesignCommandTest : public ::testing::Test
{
protected:
    // Each test gets a fresh store in its own temporary folder with three demo graduates, so the
    // tests expect three built certificates.
    void SetUp() override
    {
        connection = std::make_unique<db::TDbConnection>(
            db::ConnectionSpec::parse(dir.filePath(QStringLiteral("store.db"))));
        demo::writeDemoGraduates(*connection, 3, 5);
        window = std::make_unique<app::TForm1>(*connection, dialogs);
        window->show();
        // Waiting for exposure lets the clicks and canvas events that follow reach visible
        // widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    /// Drags the object called @p name on the designer's canvas by @p dx pixels.
    static void dragObject(designer::TqxDesignerForm &designer, const char *name, int dx)
    {
        designer::TqxDesignerPage &canvas = designer.canvas();
        const model::TqxView &view = *designer.DesignedPage->FindObjectByName(name);
        // The press lands 5 pixels inside the object's top-left corner, so it falls on the object.
        const QPoint from(view.Left + 5, view.Top + 5);
        const auto move = [&](QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(&canvas, &event);
        };
        // A hover with no buttons comes first, then a press, a move with the left button held, and
        // a release at the target. The moves are sent as events carrying the held buttons.
        move(from, Qt::NoButton);
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
        move(from + QPoint(dx, 0), Qt::LeftButton);
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    }

    /// The Left of the name field on each built certificate.
    QList<int> builtNameLefts()
    {
        QList<int> lefts;
        // The opener runs in place of showing a preview and reads Memo3's Left from every built
        // page while the pages exist.
        window->setPreviewOpener([&](preview::TqxPreviewForm &) {
            engine::TqxEMFPages &pages = window->certificateReport().EMFPages();
            for (qsizetype p = 0; p < pages.Count(); ++p) {
                model::TqxPage &page = pages.Unpack(p);
                for (qsizetype i = 0; i < page.objectCount(); ++i) {
                    // Only Memo3 is collected, one entry per page. A page without it adds nothing,
                    // so an empty list means no page had the name field.
                    if (page.object(i)->Name == u"Memo3")
                        lefts << page.object(i)->Left;
                }
            }
        });
        window->SpinEdit1->setValue(0);
        QTest::mouseClick(window->Button4, Qt::LeftButton);
        return lefts;
    }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<db::TDbConnection> connection;
    std::unique_ptr<app::TForm1> window;
};

// Drags Memo3 by 18 and answers the closing question three ways. Discarding leaves prints and the
// status line unchanged and writes no file. Using the change for this run moves every built name
// field by 18 without saving. Reopening and closing untouched asks again and keeps the run-only
// change.
TEST_F(DesignCommandTest, UnsavedChangesPrintOnlyWhenTheClerkChoosesThemForThisRun)
{
    ASSERT_EQ(builtNameLefts(), (QList<int>{kNameFieldLeft, kNameFieldLeft, kNameFieldLeft}));
    bool wholeReport = false;
    bool drag = true;
    int closingAnswer = 0;
    // The runner records WholeReport, drags if asked, scripts the answer to the closing question
    // and closes through ExitB.
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        wholeReport = designer.WholeReport;
        designer.show();
        designer.setGridAligned(false); // 18 pixels exactly, not the nearest grid step
        if (drag)
            dragObject(designer, "Memo3", 18);
        // Queued before ExitB so that the question ExitB raises takes this choice.
        dialogs.choices = {closingAnswer};
        designer.action(QStringLiteral("ExitB"))->trigger();
        return designer.modalResult();
    });

    closingAnswer = 1; // 不保存, 放弃这些修改
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    EXPECT_TRUE(wholeReport);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].answers.size(), 3) << "save, discard, or use for this run";
    EXPECT_EQ(builtNameLefts(), (QList<int>{kNameFieldLeft, kNameFieldLeft, kNameFieldLeft}))
        << "declining to save discards the change";
    EXPECT_EQ(window->templateText(), QStringLiteral("证书模板: 内置"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("证书.qxf"))));

    closingAnswer = 2; // 不保存, 但本次运行中打印时使用修改后的模板
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    EXPECT_EQ(builtNameLefts(),
              (QList<int>{kNameFieldLeft + 18, kNameFieldLeft + 18, kNameFieldLeft + 18}));
    EXPECT_TRUE(window->templateText().endsWith(QStringLiteral("没有保存的修改 (只用于本次运行)")))
        << window->templateText().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("证书.qxf"))));

    // Opened again and closed untouched, the changes are still unsaved and still asked about.
    drag = false;
    // Cleared so the count below holds only the question from this opening.
    dialogs.messages.clear();
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 1) << "closing asks again about the unsaved changes";
    EXPECT_TRUE(window->templateText().endsWith(QStringLiteral("没有保存的修改 (只用于本次运行)")))
        << window->templateText().toStdString();
    EXPECT_EQ(builtNameLefts(),
              (QList<int>{kNameFieldLeft + 18, kNameFieldLeft + 18, kNameFieldLeft + 18}));
}

// New followed by Exit leaves an unnamed report. Closing the question without a choice keeps the
// built-in certificate. Choosing index 1 makes the blank report this run's certificate, which then
// builds no name fields.
TEST_F(DesignCommandTest, AReportMadeWithNewBecomesTheCertificateOnlyWhenTheClerkSaysSo)
{
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        designer.show();
        designer.action(QStringLiteral("FileBtn1"))->trigger(); // 新建报表
        designer.action(QStringLiteral("ExitB"))->trigger();
        return designer.modalResult();
    });
    QTest::mouseClick(window->Button5, Qt::LeftButton); // the question is closed unanswered
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("未命名的报表")));
    EXPECT_EQ(window->templateText(), QStringLiteral("证书模板: 内置"));
    EXPECT_EQ(builtNameLefts(), (QList<int>{kNameFieldLeft, kNameFieldLeft, kNameFieldLeft}))
        << "the certificate still prints";

    dialogs.choices = {1}; // 本次运行中使用 未命名的报表
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    EXPECT_EQ(window->templateText(), QStringLiteral("证书模板: 未命名的报表 (只用于本次运行)"));
    EXPECT_TRUE(builtNameLefts().isEmpty()) << "the blank report is printed as chosen";
}

// Saving on close writes 证书.qxf into the store's folder and names it in the status line. Restore
// asks first and changes nothing on No. On Yes it moves the file to .bak and switches back to the
// built-in template at once.
TEST_F(DesignCommandTest, TheStatusLineNamesTheTemplateInUseAndTheBuiltInOneIsRestoredOnRequest)
{
    const QString saved = dir.filePath(QStringLiteral("证书.qxf"));
    EXPECT_EQ(window->templateText(), QStringLiteral("证书模板: 内置"));
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        designer.show();
        designer.setGridAligned(false);
        dragObject(designer, "Memo3", 18);
        dialogs.choices = {0}; // save the certificate on closing
        designer.action(QStringLiteral("ExitB"))->trigger();
        return designer.modalResult();
    });
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(window->templateText(), QStringLiteral("证书模板: 保存的 证书.qxf"));

    dialogs.messages.clear();
    // mrNo answers the restore confirmation, so the saved template stays and still prints with the
    // 18-pixel shift.
    dialogs.answers = {platform::mrNo};
    QTest::mouseClick(window->RestoreTemplateButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1) << "the clerk is asked first";
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(builtNameLefts(),
              (QList<int>{kNameFieldLeft + 18, kNameFieldLeft + 18, kNameFieldLeft + 18}));

    dialogs.answers = {platform::mrYes};
    QTest::mouseClick(window->RestoreTemplateButton, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_TRUE(QFile::exists(saved + QStringLiteral(".bak"))) << "the clerk's work is kept";
    EXPECT_EQ(window->templateText(), QStringLiteral("证书模板: 内置"));
    EXPECT_EQ(builtNameLefts(), (QList<int>{kNameFieldLeft, kNameFieldLeft, kNameFieldLeft}))
        << "the next print uses the built-in certificate at once";
}

// The window's query starts on record 1, and the designer's preview (N39) is triggered twice.
// After each preview, the query's record number and the grid's current row must still be 1, and
// every record must have been built.
TEST_F(DesignCommandTest, TheDesignersPreviewLeavesTheGridOnTheClerksRecord)
{
    window->query().moveTo(1);
    QList<int> pagesShown;
    window->setPreviewOpener(
        [&](preview::TqxPreviewForm &preview) { pagesShown << preview.pageCount(); });
    QList<int> rowsAfterPreview;
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        designer.show();
        // A second preview starts where the first did, on the clerk's record.
        for (int i = 0; i < 2; ++i) {
            designer.action(QStringLiteral("N39"))->trigger();
            rowsAfterPreview << int(window->query().recNo())
                             << window->DBGrid1->currentIndex().row();
        }
        designer.action(QStringLiteral("ExitB"))->trigger();
        return designer.modalResult();
    });
    window->SpinEdit1->setValue(0);
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    EXPECT_EQ(pagesShown, (QList<int>{3, 3})) << "every record was built";
    // Record number and grid row after each of the two previews, in that order.
    EXPECT_EQ(rowsAfterPreview, (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(window->query().recNo(), 1);
    EXPECT_EQ(window->DBGrid1->currentIndex().row(), 1);
}

// Edits one preview page in the designer, moving its Memo3 by 36, and keeps the edit. Only that
// page changes, and the template's snapshot stays as it was.
TEST_F(DesignCommandTest, APageEditedFromThePreviewChangesThatPageAndNotTheTemplate)
{
    const QByteArray designed = window->certificateReport().templateSnapshot();
    QList<int> lefts;
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        // WholeReport is expected false here, unlike when Button5 opens the designer.
        EXPECT_FALSE(designer.WholeReport);
        designer.show();
        dragObject(designer, "Memo3", 36);
        designer.close();
        return designer.modalResult();
    });
    window->setPreviewOpener([&](preview::TqxPreviewForm &preview) {
        ASSERT_TRUE(preview.pageCommandsAvailable());
        dialogs.answers = {platform::mrYes}; // keep the edited page
        // Only index 1 of the collected lefts changes, so page 2 here is the second page.
        preview.goToPage(2);
        EXPECT_TRUE(preview.editPage());
        engine::TqxEMFPages &pages = window->certificateReport().EMFPages();
        for (qsizetype p = 0; p < pages.Count(); ++p)
            lefts << pages.Unpack(p).FindObjectByName(QStringLiteral("Memo3"))->Left;
    });
    window->SpinEdit1->setValue(0);
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    EXPECT_EQ(lefts, (QList<int>{kNameFieldLeft, kNameFieldLeft + 36, kNameFieldLeft}));
    EXPECT_EQ(window->certificateReport().templateSnapshot(), designed);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    // The last question asked is whether to keep the edited page, answered by the mrYes queued
    // above.
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("保存变动?"));
}

} // namespace

namespace {

// The program started on a file, as a double-click in the file manager starts it.
TEST_F(DesignCommandTest, AFileTheProgramIsStartedOnOpensInTheDesignerOrThePreview)
{
    // Builds the certificate once to save its pages as a .qxp, then opens that file and a saved
    // template as a start-up document. The pages go to the preview, and the template goes to the
    // designer over the whole report.
    const QString pagesFile = dir.filePath(QStringLiteral("证书.qxp"));
    window->setPreviewOpener([&](preview::TqxPreviewForm &) {
        ASSERT_TRUE(window->certificateReport().SavePagesFile(pagesFile));
    });
    window->SpinEdit1->setValue(0);
    QTest::mouseClick(window->Button4, Qt::LeftButton);
    qsizetype previewed = -1;
    window->setPreviewOpener([&](preview::TqxPreviewForm &) {
        previewed = window->certificateReport().EMFPages().Count();
    });
    window->openDocument(pagesFile);
    // All three pages reach the preview, yet afterwards the certificate report holds no built
    // pages.
    EXPECT_EQ(previewed, 3);
    EXPECT_EQ(window->certificateReport().EMFPages().Count(), 0);

    const QString templateFile = dir.filePath(QStringLiteral("证书.qxf"));
    ASSERT_TRUE(window->certificateReport().SaveTemplate(templateFile));
    int designed = 0;
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        ++designed;
        EXPECT_TRUE(designer.WholeReport);
        return designer.modalResult();
    });
    window->openDocument(templateFile);
    EXPECT_EQ(designed, 1);
    // The opened template becomes the report's file.
    EXPECT_EQ(window->certificateReport().FileName, templateFile);
}

// Each bad or missing file must raise exactly one non-empty message, leave the certificate's
// template as it was and never open the designer. Afterwards the certificate still builds all
// three name fields.
TEST_F(DesignCommandTest, AFileThatCannotBeOpenedIsReportedAndTheCertificateStillPrints)
{
    const QByteArray certificate = window->certificateReport().templateSnapshot();
    int designed = 0;
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        ++designed;
        return designer.modalResult();
    });
    const auto writeFile = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A template cut off in its first page record, and one from a newer program.
    const QString damaged =
        writeFile("坏.qxf", window->certificateReport().templateBytes().left(40));
    const QString newer = writeFile("新.qxf", QByteArray("\x7f\0\0\0\0", 5));
    const QString notAReport = writeFile("名单.txt", "张三");
    const QString damagedPages = writeFile("坏.qxp", QByteArray("\x19\0\0\0\x05\0\0\0", 8));

    // Two missing paths, one for each extension, join the four written files.
    for (const QString &file :
         {damaged, newer, notAReport, damagedPages, dir.filePath(QStringLiteral("没有.qxf")),
          dir.filePath(QStringLiteral("没有.qxp"))}) {
        dialogs.messages.clear();
        window->openDocument(file);
        ASSERT_EQ(dialogs.messages.size(), 1) << file.toStdString();
        EXPECT_FALSE(dialogs.messages.first().text.isEmpty());
        EXPECT_EQ(window->certificateReport().templateSnapshot(), certificate)
            << file.toStdString();
    }
    EXPECT_EQ(designed, 0);
    EXPECT_EQ(builtNameLefts(), (QList<int>{kNameFieldLeft, kNameFieldLeft, kNameFieldLeft}));
}

/// Every text's stored lines on the certificate's first page.
QStringList storedTexts(engine::TqxReport &report)
{
    // Each memo's lines are joined with '|', so every text can be compared as one string.
    QStringList texts;
    model::TqxPage &page = *report.Pages().page(0);
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        // Only memo views count; other objects on the page are skipped.
        if (const auto *text = dynamic_cast<const model::TqxMemoView *>(page.object(i)))
            texts << text->Memo.join(u'|');
    }
    return texts;
}

// FieldCaptions maps field expressions to titles. Spacing and case around Aqy and StudID are
// expected not to matter, unknown fields stay as written, and a text with no field gives an empty
// caption. Toggling FieldTitles must change the canvas and leave every stored text alone.
TEST_F(DesignCommandTest, TheCanvasShowsFieldsByTheirChineseTitlesAndTheTemplateKeepsTheExpressions)
{
    const QStringList stored = storedTexts(window->certificateReport());
    QImage withTitles;
    QImage withExpressions;
    window->setDesignerRunner([&](designer::TqxDesignerForm &designer) {
        designer.show();
        const designer::FieldCaptions captions(window->certificateReport());
        EXPECT_EQ(captions.captionOf(QStringLiteral("[Aqy.\"Name\"]")), QStringLiteral("[姓名]"));
        EXPECT_EQ(captions.captionOf(QStringLiteral("[ aqy . StudID ]")),
                  QStringLiteral("[学生学号]"));
        EXPECT_EQ(captions.captionOf(QStringLiteral("[Aqy.\"Name\"] 同学, [Aqy.\"Nope\"]")),
                  QStringLiteral("[姓名] 同学, [Aqy.\"Nope\"]"))
            << "fields within a text, and a name without a title as it is";
        EXPECT_TRUE(captions.captionOf(QStringLiteral("[Date]")).isEmpty());
        // The canvas is grabbed before and after the first toggle; the second toggle restores the
        // titles before closing.
        withTitles = designer.canvas().grab().toImage();
        designer.action(QStringLiteral("FieldTitles"))->trigger();
        withExpressions = designer.canvas().grab().toImage();
        designer.action(QStringLiteral("FieldTitles"))->trigger();
        designer.close();
        return designer.modalResult();
    });
    QTest::mouseClick(window->Button5, Qt::LeftButton);
    EXPECT_NE(withTitles, withExpressions) << "the option changes what the canvas shows";
    EXPECT_EQ(storedTexts(window->certificateReport()), stored)
        << "showing titles changes nothing in the template";
    EXPECT_TRUE(stored.join(u' ').contains(QStringLiteral("[Aqy.\"Name\"]")));
    // No question is raised on closing, since showing titles leaves nothing unsaved.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
