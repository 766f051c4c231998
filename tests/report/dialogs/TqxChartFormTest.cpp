/*
 * Drives the chart options dialog through its named child widgets. SetUp gives the chart pie
 * series, percent labels, visible axes, a top count of 4, and legend and "others" texts, then
 * builds the form from that chart, so each test starts with those values in the controls. Values
 * reach the chart only through applyToChart, which the tests call after pressing OK.
 */
#include "report/dialogs/TqxChartForm.h"

#include "report/chart/TqxChartView.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tovren::dialogs {
namespace {

class ChartForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.ChartSettings.seriesKind = quint8(chart::SeriesKind::Pie);
        chart.ChartSettings.markStyle = quint8(chart::MarkStyle::LabelPercent);
        chart.ChartSettings.axesVisible = true;
        chart.ChartSettings.topCount = 4;
        chart.LegendSource = QStringLiteral("学校");
        chart.OthersLabel = QStringLiteral("其它");
        form = std::make_unique<TqxChartForm>(chart, dialogs);
    }
    template<typename T>
    T *child(const char *name) const
    {
        // findChild searches the whole widget tree by object name. A missing widget is reported
        // with its name, and null is returned.
        T *widget = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // mouseClick sends a real press and release, so the button's click handling runs as it would
    // for a user.
    void pressOk() { QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton); }

    chart::TqxChartView chart;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TqxChartForm> form;
};

TEST_F(ChartForm, ShowsTheChartsOptionsInItsControls)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("图表对象"));
    // With the pie settings from SetUp, SB6 is checked and SB1 is not, and topCount 4 shows as the
    // text "4".
    EXPECT_TRUE(child<QAbstractButton>("SB6")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>("SB1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("RB4")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CB4")->isChecked());
    EXPECT_EQ(child<QLineEdit>("E1")->text(), QStringLiteral("学校"));
    EXPECT_EQ(child<QLineEdit>("E3")->text(), QStringLiteral("4"));
    EXPECT_EQ(child<QLineEdit>("E4")->text(), QStringLiteral("其它"));
}

TEST_F(ChartForm, TheSourcesArePickedFromThePagesTextObjects)
{
    // Each pair is an object name and its text; the menu shows them as the name, two spaces, then
    // the text.
    form->offerSourceObjects({{QStringLiteral("Memo3"), QStringLiteral("[Aqy.\"Name\"]")},
                              {QStringLiteral("Memo9"), QStringLiteral("[Aqy.\"BirthYear\"]")}});
    QMenu *menu = child<QToolButton>("PickValue")->menu();
    ASSERT_NE(menu, nullptr);
    // The menu is filled when aboutToShow fires, so the test emits it by hand before counting the
    // actions.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Memo9  [Aqy.\"BirthYear\"]"));
    menu->actions()[1]->trigger();
    // Picking an entry writes the object name, not its text, and only into E2.
    EXPECT_EQ(child<QLineEdit>("E2")->text(), QStringLiteral("Memo9"));
    EXPECT_EQ(child<QLineEdit>("E1")->text(), QStringLiteral("学校")) << "the other box keeps its";
    ASSERT_NE(child<QLineEdit>("E1")->completer(), nullptr) << "a typed name is completed";
}

TEST_F(ChartForm, RefusesATopCountThatIsNoNumberBeforeAnythingIsWritten)
{
    form->show();
    child<QAbstractButton>("SB4")->click();
    child<QLineEdit>("E2")->setText(QStringLiteral("人数"));
    // "十" is not read as a number.
    child<QLineEdit>("E3")->setText(QStringLiteral("十"));
    pressOk();

    EXPECT_TRUE(form->isVisible()) << "the dialog stays open";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("错误"));
    // The form switches to tab 1, where the bad value sits, and applyToChart refuses, leaving
    // seriesKind and ValueSource unchanged.
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 1);
    EXPECT_FALSE(form->applyToChart());
    EXPECT_EQ(chart.ChartSettings.seriesKind, quint8(chart::SeriesKind::Pie));
    EXPECT_TRUE(chart.ValueSource.isEmpty());

    // Surrounding spaces are accepted, so " 2 " becomes 2.
    child<QLineEdit>("E3")->setText(QStringLiteral(" 2 "));
    pressOk();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_TRUE(form->applyToChart());
    // The earlier click on SB4 now shows up as a Bar series, and the others label is kept.
    EXPECT_EQ(chart.ChartSettings.seriesKind, quint8(chart::SeriesKind::Bar));
    EXPECT_EQ(chart.ChartSettings.topCount, 2);
    EXPECT_EQ(chart.ValueSource, QStringLiteral("人数"));
    EXPECT_EQ(chart.OthersLabel, QStringLiteral("其它"));
}

} // namespace
} // namespace tovren::dialogs
