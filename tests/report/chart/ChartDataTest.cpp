/*
 * Tests the chart's data path from printed text to plotted points. ParseChartNumber reads one
 * number out of a printed text, using the group and decimal marks it is given. GroupTopValues
 * keeps the largest entries of a legend line and a value line, then sums the rest under an others
 * label or drops them. planChart pairs the collected lines with the settings to make series of
 * points, and gives no plan when the counts do not match. markText words a point's mark.
 */
#include "report/chart/ChartPlan.h"
#include "report/chart/ChartStyle.h"
#include "report/chart/ChartText.h"

#include <gtest/gtest.h>

namespace tovren::chart {
namespace {

const NumberSeparators kPointDecimals{QStringLiteral(","), QStringLiteral(".")};
const NumberSeparators kCommaDecimals{QStringLiteral("."), QStringLiteral(",")};

TEST(ChartNumbers, ReadTheNumberInAPrintedTextAndZeroWhereThereIsNone)
{
    // The label, the unit and the spaces around the number are skipped, and the comma is read as
    // grouping.
    EXPECT_DOUBLE_EQ(ParseChartNumber(QStringLiteral(" 合计: 1,234.50元 "), kPointDecimals),
                     1234.5);
    EXPECT_DOUBLE_EQ(ParseChartNumber(QStringLiteral("差额 -12"), kPointDecimals), -12);
    EXPECT_DOUBLE_EQ(ParseChartNumber(QStringLiteral("1.234,5 元"), kCommaDecimals), 1234.5);
    // Empty or blank text, words, a lone sign and misplaced separators ("1-2", "3.4.5") all read
    // as 0, never as part of a number.
    for (const char *noNumber : {"", "   ", "合格", "-", "1-2", "3.4.5"})
        EXPECT_DOUBLE_EQ(ParseChartNumber(QString::fromUtf8(noNumber), kPointDecimals), 0)
            << noNumber;
}

TEST(ChartTopValues, KeepTheLargestFirstAndSumOrDropTheRest)
{
    // Both lines are semicolon lists with a trailing separator, and entries pair by position: A
    // with 5, B with 1, and so on.
    const ChartLines lines{QStringLiteral("A;B;C;D;"), QStringLiteral("5;1;9;3;")};
    // With a top count of 2, C (9) and A (5) stay, largest first, and B and D are summed under the
    // label: 1 + 3 = 4.
    const ChartLines withOthers = GroupTopValues(lines, 2, QStringLiteral("其它"), kPointDecimals);
    EXPECT_EQ(withOthers.legend, QStringLiteral("C;A;其它;"));
    EXPECT_EQ(withOthers.values, QStringLiteral("9;5;4;"));
    // An empty others label drops the remaining entries instead of summing them.
    const ChartLines dropped = GroupTopValues(lines, 2, QString(), kPointDecimals);
    EXPECT_EQ(dropped.legend, QStringLiteral("C;A;"));
    EXPECT_EQ(dropped.values, QStringLiteral("9;5;"));
}

TEST(ChartTopValues, KeepIdenticalEntriesOrderNegativesByValueAndTakeNoMoreThanThereIs)
{
    const ChartLines lines{QStringLiteral("甲;乙;丙;丙;"), QStringLiteral("-5;-20;3;3;")};
    // Equal entries both stay. With a count of 3 the kept entries are 丙, 丙 and 甲 (3, 3, -5), and
    // only 乙 is grouped, so the others value is -20.
    const ChartLines top = GroupTopValues(lines, 3, QStringLiteral("其它"), kPointDecimals);
    EXPECT_EQ(top.legend, QStringLiteral("丙;丙;甲;其它;"));
    EXPECT_EQ(top.values, QStringLiteral("3;3;-5;-20;"));

    // A count above the number of entries keeps all four, sorted by value, with no others entry
    // added.
    const ChartLines all = GroupTopValues(lines, 10, QString(), kPointDecimals);
    EXPECT_EQ(all.legend, QStringLiteral("丙;丙;甲;乙;"));
    EXPECT_EQ(all.values, QStringLiteral("3;3;-5;-20;"));
}

TEST(ChartPlans, ASingleSeriesPairsLabelsWithValuesOrDrawsNothingWhenTheCountsDiffer)
{
    ChartSettingsRecord bars;
    bars.seriesKind = quint8(SeriesKind::Bar);
    const auto plan = planChart({"A;B;C", "1;2;3"}, bars, {}, kPointDecimals);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->series.size(), 1u);
    const auto &points = plan->series.front().points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].label, QStringLiteral("A"));
    EXPECT_EQ(points[2].label, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(points[2].value, 3);

    // Two labels for three values, no value line, or an empty legend line each give no plan.
    EXPECT_FALSE(planChart({"A;B", "1;2;3"}, bars, {}, kPointDecimals));
    EXPECT_FALSE(planChart({"A;B;C"}, bars, {}, kPointDecimals));
    EXPECT_FALSE(planChart({"", "1;2;3"}, bars, {}, kPointDecimals));
}

TEST(ChartPlans, MarksShowValuesAsTheReportPrintedThem)
{
    ChartSettingsRecord bars;
    bars.seriesKind = quint8(SeriesKind::Bar);
    // With comma decimals, "12.345,50" is valued at 12345.5, but the mark repeats the printed text
    // instead of reformatting it.
    const auto plan = planChart({"1986;1990", "1986; 12.345,50"}, bars, {}, kCommaDecimals);
    ASSERT_TRUE(plan);
    const auto &points = plan->series.front().points;
    EXPECT_EQ(markText(MarkStyle::Value, points[0], 1), QStringLiteral("1986"));
    EXPECT_EQ(markText(MarkStyle::LabelValue, points[1], 1), QStringLiteral("1990 12.345,50"));
    EXPECT_DOUBLE_EQ(points[1].value, 12345.5);
    // A value the chart sums itself has no printed form to follow.
    EXPECT_EQ(markText(MarkStyle::Value, ChartPoint{1986, {}, {}}, 1), QStringLiteral("1,986"));
}

TEST(ChartPlans, TopCountGroupsOnlyWhenFewerThanTheItems)
{
    ChartSettingsRecord settings;
    // A top count equal to the item count (4) leaves the points ungrouped in their original order;
    // a count of 2 sorts them and adds the others point (9, 5, 4).
    settings.topCount = 4;
    const auto whole =
        planChart({"A;B;C;D;", "5;1;9;3;"}, settings, QStringLiteral("其它"), kPointDecimals);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->pointCount(), 4);
    EXPECT_EQ(whole->series.front().points[0].label, QStringLiteral("A"));

    settings.topCount = 2;
    const auto grouped =
        planChart({"A;B;C;D;", "5;1;9;3;"}, settings, QStringLiteral("其它"), kPointDecimals);
    ASSERT_TRUE(grouped);
    ASSERT_EQ(grouped->pointCount(), 3);
    EXPECT_EQ(grouped->series.front().points[2].label, QStringLiteral("其它"));
    EXPECT_DOUBLE_EQ(grouped->series.front().points[2].value, 4);
}

TEST(ChartPlans, SeveralSeriesTakeOneValueLinePerLegendItem)
{
    ChartSettingsRecord settings;
    // With several series, the first line names each series and every further line holds one
    // series' values. Two names therefore need exactly two value lines; fewer or more give no
    // plan.
    settings.singleSeries = false;
    settings.topCount = 1; // applies to a single series only
    const auto plan = planChart({"S1;S2;", "1;2;", "3;4;"}, settings, {}, kPointDecimals);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->series.size(), 2u);
    EXPECT_EQ(plan->series[1].title, QStringLiteral("S2"));
    ASSERT_EQ(plan->series[1].points.size(), 2u);
    EXPECT_DOUBLE_EQ(plan->series[1].points[0].value, 3);
    EXPECT_DOUBLE_EQ(plan->series[1].points[1].value, 4);

    EXPECT_FALSE(planChart({"S1;S2;", "1;2;"}, settings, {}, kPointDecimals));
    EXPECT_FALSE(planChart({"S1;S2;", "1;2;", "3;4;", "5;"}, settings, {}, kPointDecimals));
}

} // namespace
} // namespace tovren::chart
