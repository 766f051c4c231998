// The barcode editor tells the clerk before OK what the paper would show, and opening and closing
// it on a code changes nothing the clerk did not change.
#include "report/barcode/TqxBarcodeView.h"
#include "report/dialogs/BarcodeFormValues.h"
#include "report/dialogs/TqxBarcodeForm.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

namespace tovren::dialogs {

namespace {

BarcodeFormValues valuesOf(barcode::Symbology kind, const QString &content, int sidePx)
{
    barcode::TqxBarcodeView code;
    code.Settings.symbology = kind;
    code.Settings.showText = true;
    code.Memo = QStringList{content};
    code.SetBounds(0, 0, sidePx, sidePx);
    return BarcodeFormValues::fromBarcode(code);
}

} // namespace

TEST(BarcodeEditor, ANoteNamesACodeLargerThanItsBoxAndOkWithoutChangesKeepsEveryChoice)
{
    // 87 px is 23 mm: a nine-digit Code 128 of 1.5 mm modules needs far more.
    BarcodeFormValues values =
        valuesOf(barcode::Symbology::Code128, QStringLiteral("200400001"), 87);
    values.settings.sizeMode = barcode::SizeMode::ModuleWidth;
    values.moduleWidthText = QStringLiteral("1.5");
    EXPECT_TRUE(values.sampleNote().contains(QStringLiteral("框只有")))
        << values.sampleNote().toStdString();
    values.moduleWidthText = QStringLiteral("0.15");
    EXPECT_EQ(values.sampleNote(), QString());

    // A QR code shows no text: the box is unticked and grey, yet the code's choice survives OK
    // and comes back when the kind turns linear.
    test::ScriptedDialogs dialogs;
    const BarcodeFormValues opened =
        valuesOf(barcode::Symbology::QrCode, QStringLiteral("学号:200400001"), 87);
    TqxBarcodeForm form(opened, dialogs, BarcodeEditorServices{});
    auto *showText = form.findChild<QCheckBox *>(QStringLiteral("ShowText"));
    ASSERT_NE(showText, nullptr);
    EXPECT_FALSE(showText->isEnabled());
    EXPECT_FALSE(showText->isChecked());
    EXPECT_EQ(form.values().settings, opened.settings);
    auto *kinds = form.findChild<QComboBox *>(QStringLiteral("Symbology"));
    ASSERT_NE(kinds, nullptr);
    kinds->setCurrentIndex(int(barcode::Symbology::Code128));
    EXPECT_TRUE(showText->isEnabled());
    EXPECT_TRUE(showText->isChecked());
}

} // namespace tovren::dialogs
