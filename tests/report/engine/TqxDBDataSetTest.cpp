/*
 * Tests for TqxDBDataSet covering the errors it raises when it has no data set, how DataSet and
 * DataSource replace each other, opening, closing and events, empty ranges and moving back. Most
 * tests read rows through walkRows, which runs Prepare, then First, Next until Eof, then Release,
 * and collects the record set's row numbers.
 */
#include "report/engine/TqxDBDataSet.h"

#include "report/engine/EngineErrors.h"
#include "tests/report/engine/MemoryRecordSet.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tovren::engine;
using tovren::test::MemoryRecordSet;

namespace {

QList<int> walkRows(TqxDBDataSet &source, MemoryRecordSet &rows)
{
    QList<int> seen;
    source.Prepare();
    // The loop stops when Eof is true right after First, so an empty set gives an empty list.
    for (source.First(); !source.Eof(); source.Next())
        seen << rows.row();
    source.Release();
    return seen;
}

} // namespace

TEST(TqxDBDataSet, EveryOperationWithoutADataSetNamesTheComponent)
{
    TqxDBDataSet source(QStringLiteral("qxDBDataSet1"));
    // Only EReportError is caught here, so any other exception fails the test on its own.
    const auto expectError = [](auto operation) {
        try {
            operation();
            ADD_FAILURE() << "no error raised";
        } catch (const EReportError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("无法打开数据集 qxDBDataSet1"));
        }
    };
    expectError([&] { source.Prepare(); });
    expectError([&] { source.First(); });
    expectError([&] { source.Next(); });
    expectError([&] { source.Prior(); });
    expectError([&] { source.Eof(); });
    expectError([&] { source.Release(); });

    // A data source that has no data set gives the same error on Prepare as having neither.
    TqxDataSource emptyLink(QStringLiteral("DataSource1"));
    source.setDataSource(&emptyLink);
    expectError([&] { source.Prepare(); });
}

TEST(TqxDBDataSet, DataSetAndDataSourceReplaceEachOther)
{
    MemoryRecordSet direct(2, QStringLiteral("Direct"));
    MemoryRecordSet linked(3, QStringLiteral("Linked"));
    TqxDataSource link(QStringLiteral("DataSource1"));
    link.setDataSet(&linked);

    TqxDBDataSet source;
    source.setDataSet(&direct);
    // Setting DataSource clears DataSet, so rows come only from the linked set, numbered 1 to 3.
    source.setDataSource(&link);
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_EQ(source.effectiveDataSet(), &linked);
    EXPECT_EQ(walkRows(source, linked), (QList<int>{1, 2, 3}));

    source.setDataSource(nullptr);
    EXPECT_EQ(source.dataSource(), nullptr);
    source.setDataSet(&direct);
    source.setDataSource(nullptr);
    EXPECT_EQ(source.dataSet(), &direct) << "clearing DataSource leaves DataSet alone";
}

TEST(TqxDBDataSet, ADestroyedDataSetIsReportedInsteadOfReached)
{
    TqxDBDataSet source(QStringLiteral("qxDBDataSet1"));
    {
        MemoryRecordSet rows(3);
        // The record set is destroyed when this block ends, while the source still refers to it.
        source.setDataSet(&rows);
    }
    EXPECT_THROW(source.Prepare(), EReportError);
}

TEST(TqxDBDataSet, OpensAndClosesTheDataSetAsConfiguredAndFiresItsEvents)
{
    MemoryRecordSet rows(2);
    TqxDBDataSet source;
    source.setDataSet(&rows);
    QStringList events;
    source.setOnOpen([&](TqxDataset &) { events << QStringLiteral("open"); });
    source.setOnClose([&](TqxDataset &) { events << QStringLiteral("close"); });

    walkRows(source, rows);
    EXPECT_EQ(events, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    EXPECT_EQ(rows.openCalls, 1);
    EXPECT_EQ(rows.closeCalls, 0) << "CloseDataSource is off by default";
    EXPECT_TRUE(rows.isActive());

    source.setCloseDataSource(true);
    // With opening off, the second walk leaves openCalls at 1, and with closing on the set ends
    // inactive.
    source.setOpenDataSource(false);
    walkRows(source, rows);
    EXPECT_EQ(rows.openCalls, 1);
    EXPECT_FALSE(rows.isActive());
}

TEST(TqxDBDataSet, CurrentRangesOnAnEmptyDataSetYieldNothing)
{
    MemoryRecordSet rows(0);
    TqxDBDataSet source;
    source.setDataSet(&rows);
    source.setRangeBegin(rbCurrent);
    source.setRangeEnd(reCurrent);
    EXPECT_TRUE(walkRows(source, rows).isEmpty());
}

TEST(TqxDBDataSet, PriorMovesTheDataSetBackWithTheCounter)
{
    MemoryRecordSet rows(5);
    TqxDBDataSet source;
    source.setDataSet(&rows);
    // Trace: First gives row 1 and recordNo 0, each Next adds one to both, giving row 3 and
    // recordNo 2, and Prior goes back to row 2 and recordNo 1.
    source.Prepare();
    source.First();
    source.Next();
    source.Next();
    source.Prior();
    EXPECT_EQ(rows.row(), 2);
    EXPECT_EQ(source.recordNo(), 1);
    source.Release();
}
