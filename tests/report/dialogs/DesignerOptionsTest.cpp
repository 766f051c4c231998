/*
 * Tests for the designer options dialog, built over a settings file in a temporary directory and a
 * ScriptedDialogs object that records the messages the form shows. The first test checks that
 * editor font settings reach the store only on an accepted OK with a usable size. The second
 * checks that values passed to setValues come back from values, apart from what the caption click
 * toggles. Each test gets a new fixture, so the text font name and size written in SetUp are the
 * only settings present at the start.
 */
#include "report/dialogs/TqxDesOptionsForm.h"
#include "report/platform/SettingsStore.h"
#include "tests/support/ScriptedDialogs.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tovren::dialogs {
namespace {

class DesignerOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the text font is seeded, so the form must show stored values; the script font keys
        // start unset.
        settings.writeString(EditorFonts::section(), "TextFontName", QString::fromUtf8("宋体"));
        settings.writeString(EditorFonts::section(), "TextFontSize", "12");
    }
    QString stored(const char *name) const
    {
        // "<absent>" comes back for a key that was never written, which lets the tests tell an
        // unwritten setting from any written value.
        return settings.readString(EditorFonts::section(), QLatin1String(name), "<absent>");
    }
    // Uses EXPECT instead of ASSERT because gtest's ASSERT macros work only in functions returning
    // void; a missing widget is reported and null is returned.
    template<typename T>
    T *child(const TqxDesOptionsForm &form, const char *name) const
    {
        T *widget = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // dir is declared before settings, so it is constructed first and its path exists when the
    // store is built.
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.filePath("settings.ini"), "Tovren"};
    test::ScriptedDialogs dialogs;
};

TEST_F(DesignerOptionsTest, EditorFontsAreWrittenOnOkOnly)
{
    {
        TqxDesOptionsForm form(settings, dialogs);
        // The object's own font is in use: the fixed font shows, disabled.
        EXPECT_TRUE(child<QRadioButton>(form, "ERB1")->isChecked());
        auto *textName = child<QFontComboBox>(form, "TextFontNameCB");
        EXPECT_FALSE(textName->isEnabled());
        EXPECT_EQ(textName->currentText(), QString::fromUtf8("宋体"));
        EXPECT_EQ(child<QComboBox>(form, "TextFontSizeCB")->currentText(), "12");
        EXPECT_TRUE(child<QFontComboBox>(form, "ScriptFontNameCB")->isEnabled());
        child<QRadioButton>(form, "ERB2")->setChecked(true);
        EXPECT_TRUE(textName->isEnabled());
        child<QComboBox>(form, "ScriptFontSizeCB")->setEditText("14");
        // Rejected inside its own scope so the form is destroyed before the store is checked;
        // neither the radio change nor the typed size may be written.
        form.reject();
    }
    EXPECT_EQ(stored("ScriptFontSize"), "<absent>");
    EXPECT_EQ(stored("UseDefaultFont"), "<absent>");

    TqxDesOptionsForm form(settings, dialogs);
    auto *scriptSize = child<QComboBox>(form, "ScriptFontSizeCB");
    auto *sample = child<QLabel>(form, "SampleScriptPanel");
    scriptSize->setEditText("14");
    EXPECT_EQ(sample->font().pointSize(), 14);
    // An unparsable size raises one message and the sample label keeps the last good size, 14.
    scriptSize->setEditText("14x");
    EXPECT_EQ(sample->font().pointSize(), 14) << "the sample keeps its size";
    ASSERT_EQ(dialogs.messages.size(), 1);
    // accept is refused while the bad size is in the box, leaving the dialog's default Rejected
    // result and writing nothing.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected) << "OK waits for a usable size";
    EXPECT_EQ(stored("ScriptFontSize"), "<absent>");

    scriptSize->setEditText("9");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored("TextFontName"), QString::fromUtf8("宋体"));
    EXPECT_EQ(stored("TextFontSize"), "12");
    EXPECT_EQ(stored("ScriptFontName"), "Courier New") << "unchanged values are written too";
    EXPECT_EQ(stored("ScriptFontSize"), "9");
    // UseDefaultFont is written true because ERB1 stayed checked in this second form.
    EXPECT_TRUE(settings.readBool(EditorFonts::section(), "UseDefaultFont", false));
}

TEST_F(DesignerOptionsTest, TheDesignersValuesComeBackAsShown)
{
    DesignerOptionValues values;
    values.gridShow = false;
    values.disableUndo = true;
    values.gridSizePixels = 18;
    values.liveRepaint = false;
    values.units = DesignerOptionValues::kUnitsInches;
    values.colouredButtons = false;
    values.pagePosition = DesignerOptionValues::kPageRight;
    values.localizedPropertyNames = false; // on unless the clerk turns it off

    TqxDesOptionsForm form(settings, dialogs);
    form.setValues(values);
    EXPECT_TRUE(child<QRadioButton>(form, "RB11")->isChecked());
    // Label1 was set false through liveRepaint above; clicking the caption flips its box, so
    // values reports true.
    QTest::mouseClick(child<QLabel>(form, "Label1"), Qt::LeftButton);
    const DesignerOptionValues shown = form.values();
    EXPECT_TRUE(shown.liveRepaint) << "the caption toggles its box";
    EXPECT_FALSE(shown.gridShow);
    // gridAlign was not set in values above, yet it is expected to come back true.
    EXPECT_TRUE(shown.gridAlign);
    EXPECT_TRUE(shown.disableUndo);
    EXPECT_EQ(shown.gridSizePixels, 18);
    EXPECT_EQ(shown.units, DesignerOptionValues::kUnitsInches);
    EXPECT_FALSE(shown.colouredButtons);
    EXPECT_EQ(shown.pagePosition, DesignerOptionValues::kPageRight);
    EXPECT_FALSE(shown.localizedPropertyNames);
}

} // namespace
} // namespace tovren::dialogs
