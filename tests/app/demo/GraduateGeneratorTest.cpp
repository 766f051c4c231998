/*
 * Checks the demo record generator: its ID-card check digit against two known numbers, and that
 * two generators given the same seed and variety produce the same rows. Each row must also agree
 * with itself across the card number, the birth fields and sex, and must pass the import's own
 * identity check. Cells are looked up by header name through columnNames(), so every row must have
 * exactly as many cells as that list.
 */
#include "app/demo/GraduateGenerator.h"

#include "app/import/IdentityNumber.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

using tovren::demo::GraduateGenerator;

TEST(GraduateGenerator, IdentityCheckDigitFollowsTheNationalRule)
{
    // Published example numbers with their check digits.
    EXPECT_EQ(GraduateGenerator::identityCheckDigit(u"11010519491231002"), u'X');
    EXPECT_EQ(GraduateGenerator::identityCheckDigit(u"44052418800101001"), u'4');
}

TEST(GraduateGenerator, RecordsAreConsistentAndRepeatable)
{
    const QStringList columns = GraduateGenerator::columnNames();
    // Finds a cell by its header name; indexOf returns -1 for a name not in columnNames(), so
    // every name used below must appear in that list.
    const auto at = [&](const QStringList &row, const char *name) {
        return row.at(columns.indexOf(QLatin1String(name)));
    };
    for (const auto variety :
         {GraduateGenerator::Variety::Demonstration, GraduateGenerator::Variety::Province}) {
        GraduateGenerator first(99, variety);
        GraduateGenerator again(99, variety);
        QSet<QString> names;
        QSet<QString> addresses;
        for (int i = 0; i < 500; ++i) {
            const QStringList row = first.next();
            ASSERT_EQ(row.size(), columns.size());
            // Two generators built with seed 99 and the same variety must agree row for row, so
            // the output depends only on the seed and the variety.
            EXPECT_EQ(row, again.next());

            const QString card = at(row, "CardID");
            ASSERT_EQ(card.size(), 18);
            EXPECT_EQ(card.back(),
                      GraduateGenerator::identityCheckDigit(QStringView(card).left(17)));
            // Demo stores must pass the check the import and the grid make.
            EXPECT_EQ(tovren::import::identityProblem({card, at(row, "Birth"), at(row, "BirthYear"),
                                                       at(row, "BirthMonth"), at(row, "BirthDay")}),
                      QString())
                << card.toStdString();
            const QDate birth = QDate::fromString(at(row, "Birth"), u"yyyy-MM-dd");
            ASSERT_TRUE(birth.isValid());
            // Characters 7 to 14 of the card (mid(6, 8)) carry the birth date as yyyyMMdd, so a
            // birth of 1990-03-07 must appear there as 19900307.
            EXPECT_EQ(card.mid(6, 8), birth.toString(u"yyyyMMdd"));
            EXPECT_EQ(at(row, "BirthYear").toInt(), birth.year());
            EXPECT_EQ(at(row, "BirthMonth"), birth.toString(u"MM"));
            EXPECT_EQ(at(row, "BirthDay"), birth.toString(u"dd"));
            const bool male = at(row, "Sex") == u"男";
            // The 17th character is odd for a man and even for a woman, and it must agree with the
            // Sex column.
            EXPECT_EQ(card[16].digitValue() % 2 == 1, male);
            EXPECT_GE(at(row, "Name").size(), 2);
            EXPECT_LT(at(row, "StartYear").toInt(), at(row, "EndYear").toInt());
            EXPECT_FALSE(at(row, "SchoolName").isEmpty());
            EXPECT_TRUE(at(row, "HuJi").startsWith(at(row, "Province")))
                << at(row, "HuJi").toStdString();
            names << at(row, "Name");
            addresses << at(row, "SchoolAddress");
        }
        // A province's store hardly repeats a name or an address; the demonstration keeps a dozen.
        if (variety == GraduateGenerator::Variety::Province) {
            EXPECT_GT(names.size(), 400);
            EXPECT_GT(addresses.size(), 490);
        } else {
            EXPECT_LE(addresses.size(), 12);
        }
    }
    // Different seeds with the default variety must already differ in their first row.
    EXPECT_NE(GraduateGenerator(1).next(), GraduateGenerator(2).next());
}
