/*
 * Evaluates report script expressions against a browse query that the form registers under the
 * name Aqy. The tests check that FIELDISNULL reads the query's current record, and that the
 * database library files that function under its own category. SetUp fills the store, opens the
 * query ordered by ID and wraps it as a record set created with the form. It then registers the
 * form, registers the standard and database libraries in that order, and routes the parser's
 * function calls through the library registry. Each test runs once per backend, SQLite and
 * PostgreSQL.
 */
#include "app/db/DbQuery.h"
#include "app/reportbridge/DbQueryRecordSet.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/DataFieldResolver.h"
#include "report/engine/TDatabaseFunctionLibrary.h"
#include "report/script/TqxLibraryRegistry.h"
#include "report/script/TqxParser.h"
#include "report/script/TqxStdFunctionLibrary.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace tovren;
using script::Variant;

/// Both libraries registered in their order, evaluating expressions over the main window's
/// components as the application registers them: the browse query Aqy on form MainForm.
class BrowseQueryFunctions : public test::StoreTest
{
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        // If the base fixture skipped this backend, the query, libraries and callback are never
        // built and the test body does not run.
        if (IsSkipped())
            return;
        addGraduates(2);
        query = std::make_unique<db::TDbQuery>(*connection);
        // The connection quotes the identifier, so the same SQL names the ID column on both
        // backends.
        query->setSql(QStringLiteral("Select * from info order by %1")
                          .arg(connection->quoteIdentifier(QStringLiteral("ID"))));
        query->open();
        // The result is not kept; it is created with &form so that the form registered next can
        // resolve it by the name Aqy.
        new app::DbQueryRecordSet(*query, QStringLiteral("Aqy"), &form);
        registry.registerForm(form);
        libraries.registerLibrary(std::make_unique<script::TqxStdFunctionLibrary>(parser));
        libraries.registerLibrary(
            std::make_unique<engine::TDatabaseFunctionLibrary>(parser, fields));
        parser.setFunctionCallback(
            [this](const QString &name, const QString &p1, const QString &p2, const QString &p3) {
                // The value starts as the string "0", so the callback returns that unless dispatch
                // changes it.
                Variant value(QStringLiteral("0"));
                libraries.dispatch(name, p1, p2, p3, value);
                return value;
            });
    }

    Variant eval(const QString &expression) const { return parser.Evaluate(expression); }

    std::unique_ptr<db::TDbQuery> query;
    engine::TqxComponent form{QStringLiteral("MainForm")};
    engine::TqxComponentRegistry registry;
    // Declared after form and registry because its lookup is built from both, and members are
    // initialised in declaration order.
    engine::ComponentFieldResolver fields{engine::TqxComponentLookup(registry, &form)};
    script::TqxParser parser;
    script::TqxLibraryRegistry libraries;
};

// The first record's Name is nulled and posted. Both the quoted name ('Aqy."Name"') and the
// form-qualified path ('MainForm.Aqy.StudID') are expected to resolve. After next(), the second
// record's Name reads as not null, and an unknown column is expected to count as null.
TEST_P(BrowseQueryFunctions, FieldIsNullFollowsTheGridsCurrentRecord)
{
    query->first();
    query->edit();
    query->fieldByName(QStringLiteral("Name")).setValue(QVariant());
    query->post();

    EXPECT_EQ(eval(QStringLiteral("FIELDISNULL('Aqy.\"Name\"')")), Variant(true));
    EXPECT_EQ(eval(QStringLiteral("FIELDISNULL('MainForm.Aqy.StudID')")), Variant(false));
    query->next();
    EXPECT_EQ(eval(QStringLiteral("FIELDISNULL('Aqy.\"Name\"')")), Variant(false));
    EXPECT_EQ(eval(QStringLiteral("FIELDISNULL('Aqy.NoSuchColumn')")), Variant(true));
    // The database library is expected to list exactly one function under its category.
    EXPECT_EQ(libraries.descriptions().functionsOf(QStringLiteral("数据库")),
              QStringList{QStringLiteral("FIELDISNULL")});
}

TEST_P(BrowseQueryFunctions, EmptyResultCountsAsNull)
{
    // The query is closed before its SQL is replaced and reopened on no rows, so there is no
    // current record to read.
    query->close();
    query->setSql(QStringLiteral("Select * from info where 1 = 0"));
    query->open();
    // With no current record, the field is expected to count as null.
    EXPECT_EQ(eval(QStringLiteral("FIELDISNULL('Aqy.Name')")), Variant(true));
}

INSTANTIATE_TEST_SUITE_P(Backends, BrowseQueryFunctions,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::PostgreSql),
                         test::backendName);
