/*
 * Exercises the template gallery and the two template dialogs against real files in a temporary
 * folder. The fixture creates a shipped folder and a user folder, and gives the report one page so
 * saved templates have content. Each call to gallery() builds a fresh TemplateGallery over both
 * folders. The gallery tests check which files are listed and in what order. The dialog tests
 * drive TqxTemplForm and TqxTemplNewForm through their named child widgets, and count the messages
 * the scripted dialog provider receives instead of showing them.
 */
#include "report/dialogs/TemplateGallery.h"

#include "report/dialogs/TqxTemplForm.h"
#include "report/dialogs/TqxTemplNewForm.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/TqxReport.h"
#include "report/platform/DataFolders.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovren::dialogs {
namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only returns from the helper; the failure is still recorded
    // against the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class TemplateGalleryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath("shipped") && QDir(root.path()).mkpath("user"));
        report.Pages().Add();
    }
    QString shipped(const QString &name) const { return root.filePath("shipped/" + name); }
    QString user(const QString &name) const { return root.filePath("user/" + name); }
    TemplateGallery gallery() const { return {root.filePath("shipped"), root.filePath("user")}; }
    void saveTemplate(const QString &path, const QString &description)
    {
        ASSERT_TRUE(report.SaveTemplateWithDescription(path, {description}, {}));
    }

    QTemporaryDir root;
    engine::TqxComponentRegistry registry;
    // registry is declared before report, so it is constructed first and destroyed after the
    // report that is given it at construction.
    engine::TqxReport report{QStringLiteral("qxReport1"), nullptr, registry};
    test::ScriptedDialogs dialogs;
};

TEST_F(TemplateGalleryTest, ListsTemplateFilesByCaptionWithTheUsersOwnWinning)
{
    saveTemplate(shipped("b.qxt"), "b");
    saveTemplate(shipped("a.qxt"), "a");
    saveTemplate(shipped(QString::fromUtf8("班级名册.qxt")), "roster");
    saveTemplate(user(QString::fromUtf8("班级名册.qxt")), "my roster");
    saveTemplate(user("C.QXT"), "c");
    saveTemplate(shipped(QString::fromUtf8("阿.qxt")), "a");
    writeFile(shipped("notes.txt"), "not a template");
    // A folder named x.qxt must not be listed as a template.
    ASSERT_TRUE(QDir(root.path()).mkpath("shipped/x.qxt"));

    const QList<GalleryEntry> entries = gallery().entries();
    QStringList captions;
    for (const GalleryEntry &entry : entries)
        captions << entry.caption;
    // Chinese order: Chinese captions by their reading (a before ban, though 阿 comes after
    // 班 in Unicode), then Latin ones.
    EXPECT_EQ(captions,
              QStringList({QString::fromUtf8("阿"), QString::fromUtf8("班级名册"), "a", "b", "C"}));
    // Six template files give five entries. The user's 班级名册.qxt replaces the shipped file of the
    // same name, the upper-case C.QXT is accepted, and notes.txt and the x.qxt folder are skipped.
    ASSERT_EQ(entries.size(), 5);
    // The 班级名册 entry points into the user folder, not the shipped one.
    EXPECT_EQ(entries[1].filePath, user(QString::fromUtf8("班级名册.qxt")));
    EXPECT_EQ(entries[2].filePath, shipped("a.qxt"));
    EXPECT_EQ(gallery().userFolder(), root.filePath("user"));
    // An empty shipped path plus a missing user folder gives an empty list rather than an error.
    EXPECT_TRUE(TemplateGallery(QString(), root.filePath("missing")).entries().isEmpty());
}

TEST_F(TemplateGalleryTest, TheShippedTemplatesReadAsReports)
{
    const TemplateGallery shippedOnly(platform::DataFolders::shippedPath("gallery"), QString());
    const QList<GalleryEntry> entries = shippedOnly.entries();
    ASSERT_GE(entries.size(), 2);
    for (const GalleryEntry &entry : entries) {
        QStringList description;
        model::PictureGraphic picture;
        // With the last argument false, only the description and the picture are read.
        ASSERT_TRUE(report.LoadTemplateWithDescription(entry.filePath, description, picture, false))
            << entry.caption.toStdString() << ": " << report.lastMessage().toStdString();
        EXPECT_FALSE(description.isEmpty()) << entry.caption.toStdString();
        EXPECT_EQ(picture.kind(), model::PictureGraphic::Kind::Bitmap);
        // Pages are cleared first so the count of 1 below comes only from the second load, which
        // is asked (true) to load the template's pages.
        report.Pages().Clear();
        ASSERT_TRUE(report.LoadTemplateWithDescription(entry.filePath, description, picture, true));
        ASSERT_EQ(report.Pages().Count(), 1) << entry.caption.toStdString();
        // A4 sheets, and the photo certificate's A5 landscape one.
        EXPECT_TRUE(report.Pages().page(0)->PaperSize == 9 ||
                    report.Pages().page(0)->PaperSize == 11)
            << entry.caption.toStdString();
    }
}

TEST_F(TemplateGalleryTest, ADamagedTemplateIsExplainedAndTheChooserStaysOpen)
{
    saveTemplate(shipped("good.qxt"), QString::fromUtf8("空白页"));
    // These nine bytes do not form a template. "bad" sorts before "good", so it is row 0.
    writeFile(shipped("bad.qxt"), QByteArray("\x05\x00garbage", 9));

    TqxTemplForm form(report, dialogs, gallery());
    form.show();
    auto *list = form.findChild<QListWidget *>("LB1");
    auto *ok = form.findChild<QPushButton *>("Button1");
    auto *memo = form.findChild<QPlainTextEdit *>("Memo1");
    ASSERT_TRUE(list && ok && memo);
    ASSERT_EQ(list->count(), 2);
    // Nothing is selected yet, so OK is disabled.
    EXPECT_FALSE(ok->isEnabled());

    list->setCurrentRow(1); // good
    // processEvents lets the selection change reach the form before its controls are read.
    QApplication::processEvents();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("空白页"));

    list->setCurrentRow(0); // bad
    QApplication::processEvents();
    // Selecting the damaged file shows one message, keeps the dialog open and clears the
    // description, while OK stays enabled.
    ASSERT_EQ(dialogs.messages.size(), 1) << "explained once";
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // After the damaged read, the report's messages pointer is null again.
    EXPECT_EQ(report.messages(), nullptr) << "the report's own messages come back";

    list->clearSelection();
    EXPECT_FALSE(ok->isEnabled());
    list->setCurrentRow(1);
    // Double-clicking the good row accepts the dialog with the good file as the chosen path.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.templateFileName(), shipped("good.qxt"));
}

TEST_F(TemplateGalleryTest, OnlyABitmapIsKeptWithANewTemplate)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(root.filePath("icon.bmp")));
    ASSERT_TRUE(image.save(root.filePath("icon.png")));
    writeFile(root.filePath("broken.bmp"), "BM no bitmap");

    TqxTemplNewForm form(dialogs);
    // A PNG loads (true) but leaves the picture empty; only the BMP gives a bitmap picture.
    ASSERT_TRUE(form.loadPicture(root.filePath("icon.png")));
    EXPECT_TRUE(form.picture().isEmpty());
    ASSERT_TRUE(form.loadPicture(root.filePath("icon.bmp")));
    EXPECT_EQ(form.picture().kind(), model::PictureGraphic::Kind::Bitmap);
    // A file with a BMP name but no bitmap data fails and shows one message, and the earlier
    // bitmap stays.
    EXPECT_FALSE(form.loadPicture(root.filePath("broken.bmp")));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(form.picture().kind(), model::PictureGraphic::Kind::Bitmap) << "kept";

    // The browse button goes through the dialog provider with the bitmap filter first.
    dialogs.fileNames = {root.filePath("icon.png")};
    // The click takes its file name from dialogs.fileNames. Choosing the PNG clears the picture
    // and leaves the description empty.
    form.findChild<QPushButton *>("Button1")->click();
    EXPECT_TRUE(form.picture().isEmpty());
    EXPECT_TRUE(form.description().isEmpty());
}

} // namespace
} // namespace tovren::dialogs
