/*
 * Checks the tab-separated string table and the LoadLibraryString lookup. The first test parses a
 * table given inline. The other two use the shared built-in instance, and the last one swaps a
 * localizer function in and out. The numbered texts tested here are the ones read elsewhere
 * through LoadLibraryString.
 */
#include "report/platform/StringTable.h"

#include <gtest/gtest.h>

using tovren::platform::LoadLibraryString;
using tovren::platform::TqxLocale;

TEST(StringTable, ParsesEscapesAndSkipsMalformedLines)
{
    // Six input lines, three kept. 55000 is kept as written. 55001 has its escapes decoded, and
    // the final raw \r of the CRLF ending is dropped while the escaped \r stays. 55193 is kept
    // with empty text. The non-numeric key, the blank line and the line with no tab are skipped.
    const auto table = TqxLocale::parseTable(u"55000\t确认\n"
                                             "55001\tA\\tB\\nC\\\\D\\r\r\n"
                                             "not a number\tx\n"
                                             "55193\t\n"
                                             "\n"
                                             "55002 no tab\n");
    EXPECT_EQ(table.size(), 3);
    EXPECT_EQ(table.value(55000), QStringLiteral("确认"));
    EXPECT_EQ(table.value(55001), QStringLiteral("A\tB\nC\\D\r"));
    // An entry with empty text still counts as present, unlike a number that is missing from the
    // table.
    EXPECT_TRUE(table.contains(55193));
    EXPECT_TRUE(table.value(55193).isEmpty());
}

TEST(StringTable, BuiltInTableCoversTheLibraryTexts)
{
    const TqxLocale &locale = TqxLocale::instance();
    EXPECT_GT(locale.size(), 300);
    EXPECT_EQ(LoadLibraryString(55001), QStringLiteral("取消"));
    EXPECT_EQ(LoadLibraryString(55206), QStringLiteral("错误"));
    EXPECT_EQ(LoadLibraryString(55209), QStringLiteral("未命名"));
    EXPECT_EQ(LoadLibraryString(55190), QStringLiteral("伸展"));
    // Band titles are numbered by band type from 55077 on, all 23 of them.
    for (int type = 0; type < 23; ++type)
        EXPECT_FALSE(LoadLibraryString(55077 + type).isEmpty()) << "band type " << type;
    // The word-break menu entry is empty on purpose; unknown numbers read as empty too.
    EXPECT_TRUE(locale.contains(55193));
    // Both a present-but-empty entry and an unknown number give an empty string, so callers cannot
    // tell them apart through LoadLibraryString.
    EXPECT_TRUE(LoadLibraryString(55193).isEmpty());
    EXPECT_TRUE(LoadLibraryString(12345).isEmpty());
}

TEST(StringTable, LocalizerAnswersFirstUnlessItsAnswerIsEmpty)
{
    TqxLocale &locale = TqxLocale::instance();
    // The localizer answers only 55001. Its empty answer for every other number makes the lookup
    // fall back to the built-in table.
    locale.setLocalizer([](int id) { return id == 55001 ? QStringLiteral("Cancel") : QString(); });
    EXPECT_EQ(LoadLibraryString(55001), QStringLiteral("Cancel"));
    EXPECT_EQ(LoadLibraryString(55206), QStringLiteral("错误"));
    // An empty function removes the localizer, and 55001 reads from the table again.
    locale.setLocalizer({});
    EXPECT_EQ(LoadLibraryString(55001), QStringLiteral("取消"));
}
