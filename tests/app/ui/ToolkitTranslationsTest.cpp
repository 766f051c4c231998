/*
 * Checks that the toolkit's own widgets read as on a Chinese desktop. With the toolkit's Chinese
 * translations installed, the buttons of a non-native save dialog turn Chinese. FileDialogColumns,
 * a proxy over QFileSystemModel, gives sizes, types and dates in its own wording, and fitColumns
 * widens a QFileDialog's detail columns to hold them. The tests create real files in temporary
 * folders and wait for the file model's background listing before reading any cell.
 */
#include "app/ui/ToolkitTranslations.h"

#include "app/ui/FileDialogColumns.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tovren;

namespace {

// A single Han character anywhere in the text is enough.
bool isChinese(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("\\p{Han}")));
}

TEST(ToolkitTranslations, TheFileChooserOfSaveAndPrintToFileSpeaksChinese)
{
    // Without the installed translation file, nothing can turn the buttons Chinese, so the test is
    // skipped rather than failed.
    const QString installed =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFile::exists(installed))
        GTEST_SKIP() << "the toolkit's Chinese translations are not installed";

    // The caller owns the returned translator. It is removed and deleted at the end so later tests
    // in the process see untranslated text.
    QTranslator *translator = app::installToolkitTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    {
        QFileDialog chooser;
        // Only the toolkit's own dialog has child widgets to find. A native dialog would have
        // none.
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        const auto *buttons = chooser.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        for (const QAbstractButton *button : buttons->buttons())
            EXPECT_TRUE(isChinese(button->text())) << button->text().toStdString();
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace

TEST(FileDialogColumns, SizesTypesAndDatesReadAsOnAChineseDesktop)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("名单.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 3 MiB plus 400 KiB is 3,555,328 bytes, or 3.39 MiB, so "3.4 MB" shows that sizes count in
    // 1024s and round to one decimal.
    file.write(QByteArray(3 * 1024 * 1024 + 400 * 1024, 'x'));
    file.close();
    QDir(dir.path()).mkdir(QStringLiteral("旧数据"));

    QFileSystemModel files;
    const QModelIndex root = files.setRootPath(dir.path());
    app::FileDialogColumns columns;
    columns.setSourceModel(&files);
    // QFileSystemModel lists the folder on a background thread; the file and the folder must both
    // be there before any cell is read.
    QTRY_COMPARE_WITH_TIMEOUT(files.rowCount(root), 2, 5000);
    const auto shown = [&](const QString &name, int column) {
        // Cells are looked up in the source model by path and column, then mapped through the
        // proxy: column 1 is size, 2 type and 3 date.
        const QModelIndex source = files.index(dir.filePath(name), column);
        return columns.mapFromSource(source).data().toString();
    };
    EXPECT_EQ(shown(QStringLiteral("名单.csv"), 1), QStringLiteral("3.4 MB"));
    EXPECT_EQ(shown(QStringLiteral("名单.csv"), 2), QStringLiteral("CSV 文件"));
    EXPECT_EQ(shown(QStringLiteral("名单.csv"), 3),
              QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(shown(QStringLiteral("旧数据"), 1), QString());
    EXPECT_EQ(shown(QStringLiteral("旧数据"), 2), QStringLiteral("文件夹"));
    // Below a kilobyte the size is given in whole bytes.
    EXPECT_EQ(app::FileDialogColumns::sizeText(512), QStringLiteral("512 字节"));
}

TEST(FileDialogColumns, TheDetailColumnsOfTheToolkitsDialogHoldTheirWholeTexts)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("名单.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(900 * 1024, 'x'));
    file.close();

    QFileDialog chooser(nullptr, QString(), dir.path());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setViewMode(QFileDialog::Detail);
    // The chooser is the proxy's parent and deletes it.
    chooser.setProxyModel(new app::FileDialogColumns(&chooser));
    auto *details = chooser.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // As cramped as the widths an earlier dialog may leave in the toolkit's settings.
    for (int column = 1; column <= 3; ++column)
        details->header()->resizeSection(column, 30);
    // Called before the listing arrives; the widths checked below are taken once the file row is
    // shown.
    app::FileDialogColumns::fitColumns(chooser);
    chooser.show();
    QTRY_COMPARE_WITH_TIMEOUT(details->model()->rowCount(details->rootIndex()), 1, 5000);
    const QHeaderView *header = details->header();
    for (int column = 1; column <= 3; ++column) {
        const QModelIndex cell = details->model()->index(0, column, details->rootIndex());
        // Every detail column must be at least as wide as its cell's own size hint.
        EXPECT_GE(header->sectionSize(column), details->sizeHintForIndex(cell).width())
            << cell.data().toString().toStdString();
    }
    const QFontMetrics metrics(details->font());
    const int columns = header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3);
    // The three detail columns together must still leave the name column more than 20 average
    // characters of width.
    EXPECT_GT(details->viewport()->width() - columns, 20 * metrics.averageCharWidth())
        << "the names keep room beside the columns";
}
