// Where dialogs and windows open: in front of the window they come from, and whole on screen.
#include "app/ui/QtDialogProvider.h"
#include "report/dialogs/FormPlacement.h"
#include "report/platform/SettingsStore.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tovren;

namespace {

// The designer is a child of the main window, and the provider's parent is set to the main window,
// so the question only lands on the designer if the provider picks the modal window that is active
// when it asks.
TEST(DialogPlacement, AQuestionAskedFromAModalWindowOpensOverThatWindowNotTheMainOne)
{
    QWidget mainWindow;
    mainWindow.show();
    app::QtDialogProvider dialogs;
    dialogs.setParentWindow(&mainWindow);
    QDialog designer(&mainWindow);
    QWidget *questionParent = nullptr;
    // The outer timer fires once designer.exec() is running. The inner timer is queued before
    // messageBox starts its own modal loop, so it fires while the question is the active modal
    // widget. It records the box's parent and rejects it so messageBox returns, and then accepting
    // the designer ends exec.
    QTimer::singleShot(0, &designer, [&] {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "the question did not open";
            questionParent = box->parentWidget();
            box->reject();
        });
        dialogs.messageBox(QStringLiteral("保存变动?"), QStringLiteral("确认"), platform::mb_YesNo);
        designer.accept();
    });
    designer.exec();
    EXPECT_EQ(questionParent, &designer);
}

TEST(DialogPlacement, AWindowLeftOffScreenOrLargerThanItComesBackWhole)
{
    // The temporary folder keeps the settings file away from any real settings and removes it when
    // the test ends.
    QTemporaryDir dir;
    platform::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")),
                                  QStringLiteral("Tovren"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // The window starts 500 px past the right and bottom edges of the available area and is 300 px
    // wider than it, so restore has to both move it and shrink it, while the 200 px height fits
    // and must survive.
    window.setGeometry(available.right() + 500, available.bottom() + 500, available.width() + 300,
                       200);
    dialogs::FormPlacement::save(window, store, QStringLiteral("TestForm"));

    QWidget restored;
    dialogs::FormPlacement::restore(restored, store, QStringLiteral("TestForm"), false);
    EXPECT_TRUE(available.contains(restored.geometry()))
        << restored.geometry().x() << "," << restored.geometry().y() << " "
        << restored.geometry().width() << "x" << restored.geometry().height();
    EXPECT_EQ(restored.height(), 200) << "a height that fits is kept";
}

} // namespace
