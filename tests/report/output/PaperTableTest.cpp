#include "report/output/PaperTable.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tovren::output {
namespace {

TEST(PaperTable, SixtySevenRowsNamedFromTheStringTable)
{
    const auto &table = PaperTable();
    ASSERT_EQ(table.size(), 67u);
    EXPECT_EQ(table[0].code, 1);
    EXPECT_EQ(table[0].name, QString::fromUtf8("美国信纸 (216 × 279 毫米)"));
    EXPECT_EQ(table[8].code, 9);
    EXPECT_EQ(table[8].name, QString::fromUtf8("A4 (210 × 297 毫米)"));
    EXPECT_EQ(table[47].code, 50);
    EXPECT_EQ(table[65].name, QString::fromUtf8("加大横放 A3 (322 × 445 毫米)"));
    EXPECT_EQ(table[66].code, 256);
    EXPECT_EQ(table[66].name, QString::fromUtf8("自定义"));

    // Every name states the size of its own row in millimetres, and in Chinese: a name string
    // out of step with the sizes would have the clerk pick one paper and print on another.
    const QRegularExpression sized(QStringLiteral("^[^a-z]+ \\((\\d+) × (\\d+) 毫米\\)$"));
    for (size_t row = 0; row + 1 < table.size(); ++row) {
        const QRegularExpressionMatch match = sized.match(table[row].name);
        ASSERT_TRUE(match.hasMatch()) << table[row].name.toStdString();
        EXPECT_EQ(match.captured(1).toInt(), (table[row].width + 5) / 10)
            << table[row].name.toStdString();
        EXPECT_EQ(match.captured(2).toInt(), (table[row].height + 5) / 10)
            << table[row].name.toStdString();
    }
}

TEST(PaperTable, APrintersPaperIsNamedFromTheTableOrWithItsSize)
{
    EXPECT_EQ(paperTitle(9, QStringLiteral("A4"), 2100, 2970), findPaper(9)->name);
    EXPECT_EQ(paperTitle(70, QStringLiteral("A6"), 1050, 1480),
              QString::fromUtf8("A6 (105 × 148 毫米)"));
}

TEST(PaperTable, LookupByCode)
{
    ASSERT_NE(findPaper(9), nullptr);
    EXPECT_EQ(findPaper(9)->width, 2100);
    EXPECT_EQ(findPaper(9)->height, 2970);
    EXPECT_EQ(findPaper(4)->width, 4318); // Ledger is stored landscape
    EXPECT_EQ(findPaper(68)->height, 4450);
    EXPECT_EQ(findPaper(256)->width, 0);
    EXPECT_EQ(findPaper(48), nullptr);
    EXPECT_EQ(findPaper(49), nullptr);
    EXPECT_EQ(findPaper(0), nullptr);
    EXPECT_EQ(findPaper(69), nullptr);
}

} // namespace
} // namespace tovren::output
