/*
 * Shows the active printer's paper, custom size and orientation and, when a settings store is
 * given, its per-printer calibration, and writes them when the dialog is accepted. The constructor
 * builds the widgets from the printer layer's current sheet. paperChosen enables the size boxes
 * only for the custom paper. done stores the calibration first and requests the sheet only if the
 * store accepted it. The dialog keeps a reference to the printer layer and a copy of the
 * calibration access, whose pointers it does not own.
 */
#include "report/dialogs/PrinterPropertiesDialog.h"

#include "report/dialogs/DialogWidgets.h"
#include "report/output/PaperTable.h"
#include "report/output/PrinterCalibration.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/StringTable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace tovren::dialogs {

namespace {

// Custom sheets from 1 cm up to 3 m. The printer layer counts tenths of a millimetre; the
// clerk reads and types millimetres, to the tenth.
constexpr double kSmallestSheetMm = 10;
constexpr double kLargestSheetMm = 3000;

// A millimetre box with one decimal for a sheet side, started from a size in tenths of a
// millimetre.
QDoubleSpinBox *sheetSizeBox(const char *name, int tenthsMm)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setDecimals(1);
    box->setSingleStep(1);
    box->setRange(kSmallestSheetMm, kLargestSheetMm);
    box->setSuffix(QStringLiteral(" 毫米"));
    // Example: 2100 tenths shows as 210.0 mm; a stored size outside 10 to 3000 mm is clamped so
    // the box starts inside its range.
    box->setValue(std::clamp(tenthsMm / 10.0, kSmallestSheetMm, kLargestSheetMm));
    return box;
}

// The boxes take more than the accepted range, so a value out of it is refused with a message
// that names the field instead of being clipped without a word.
constexpr double kTypableOffsetMm = 99.99;
constexpr double kTypableScaleMinPercent = 50;
constexpr double kTypableScaleMaxPercent = 200;

// A two-decimal box with a step of 0.1. Its range is the wider typable one; the narrower accepted
// range is enforced only when the values are stored.
QDoubleSpinBox *calibrationBox(const char *name, double minimum, double maximum, double value,
                               const QString &suffix)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setRange(minimum, maximum);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

} // namespace

// This access has no store, so no calibration group is built and storeCalibration accepts at once.
PrinterPropertiesDialog::PrinterPropertiesDialog(output::TqxPrinter &printerLayer, QWidget *parent)
    : PrinterPropertiesDialog(printerLayer, PrinterCalibrationAccess{}, parent)
{}

PrinterPropertiesDialog::PrinterPropertiesDialog(output::TqxPrinter &printerLayer,
                                                 const PrinterCalibrationAccess &calibration,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_layer(printerLayer)
    , m_calibration(calibration)
    , m_printerName(m_layer.printerNames().value(m_layer.activeIndex()))
{
    setWindowTitle(QStringLiteral("属性 - ") + m_printerName);

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("PaperCB"));
    m_paper->addItems(m_layer.paperTitles());
    // The sheet in force, in the orientation of the page; a custom size is edited that way.
    const bool landscape = m_layer.landscape();
    // Both boxes are created before the combo box is connected, since paperChosen enables and
    // disables them.
    m_width = sheetSizeBox("WidthE", m_layer.sheetWidth());
    m_height = sheetSizeBox("HeightE", m_layer.sheetHeight());
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PrinterPropertiesDialog::paperChosen);
    // Setting the index emits the signal only when the index changes; addItems has already made 0
    // current, so the explicit call below covers paper index 0.
    m_paper->setCurrentIndex(int(m_layer.IndexOfPaper(m_layer.paperCode())));
    paperChosen(m_paper->currentIndex());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("纸张(&Z):"), m_paper);
    form->addRow(QStringLiteral("宽度(&W):"), m_width);
    form->addRow(QStringLiteral("高度(&H):"), m_height);

    auto *orientation = new QGroupBox(QStringLiteral("方向"));
    m_portrait = new QRadioButton(QStringLiteral("纵向(&O)"));
    m_portrait->setObjectName(QStringLiteral("PortraitRB"));
    m_landscape = new QRadioButton(QStringLiteral("横向(&L)"));
    m_landscape->setObjectName(QStringLiteral("LandscapeRB"));
    (landscape ? m_landscape : m_portrait)->setChecked(true);
    auto *orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    // Without a store the offset and scale boxes stay null; storeCalibration returns before it
    // reads them.
    if (m_calibration.store)
        layout->addWidget(buildCalibrationGroup());
    const OkCancelButtons buttons = addOkCancelButtons(*this, *layout);
    buttons.ok->setObjectName(QStringLiteral("OkBtn"));
    buttons.cancel->setObjectName(QStringLiteral("CancelBtn"));
}

QWidget *PrinterPropertiesDialog::buildCalibrationGroup()
{
    // The boxes start from the values stored under this printer's name.
    const output::PrinterCalibration stored =
        output::PrinterCalibrations(*m_calibration.store).read(m_printerName);
    const QString mm = QStringLiteral(" 毫米");
    m_offsetXMm =
        calibrationBox("OffsetXE", -kTypableOffsetMm, kTypableOffsetMm, stored.offsetXMm, mm);
    m_offsetYMm =
        calibrationBox("OffsetYE", -kTypableOffsetMm, kTypableOffsetMm, stored.offsetYMm, mm);
    m_scalePercent = calibrationBox("ScaleE", kTypableScaleMinPercent, kTypableScaleMaxPercent,
                                    stored.scalePercent, QStringLiteral(" %"));

    auto *group = new QGroupBox(QStringLiteral("校准"));
    group->setObjectName(QStringLiteral("CalibrationGroup"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("水平偏移(&X):"), m_offsetXMm);
    form->addRow(QStringLiteral("垂直偏移(&Y):"), m_offsetYMm);
    form->addRow(QStringLiteral("缩放(&S):"), m_scalePercent);
    auto *hint = new QLabel(QStringLiteral("正数向右、向下移动打印内容 (-20 到 20 毫米),\n"
                                           "缩放 90% 到 110%。只用于这台打印机, 不改模板。"));
    hint->setObjectName(QStringLiteral("CalibrationHint"));
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(form);
    layout->addWidget(hint);
    if (m_calibration.printCalibrationPage) {
        auto *print = new QPushButton(QStringLiteral("打印校准页(&P)"));
        print->setObjectName(QStringLiteral("CalibrationPageBtn"));
        print->setToolTip(QStringLiteral("打印毫米网格和证书模板每个字段的框 (不加校准), "
                                         "放在空白证书上对照, 读出偏移"));
        // The button is not auto-default, so Enter in a box triggers the dialog's default button
        // instead of printing.
        print->setAutoDefault(false);
        // The lambda calls through the dialog's own copy of the access, which lives as long as the
        // dialog.
        connect(print, &QPushButton::clicked, this,
                [this] { m_calibration.printCalibrationPage(); });
        auto *row = new QHBoxLayout;
        row->addWidget(print);
        row->addStretch(1);
        layout->addLayout(row);
    }
    return group;
}

bool PrinterPropertiesDialog::storeCalibration()
{
    if (!m_calibration.store)
        return true;
    output::PrinterCalibration typed;
    typed.offsetXMm = m_offsetXMm->value();
    typed.offsetYMm = m_offsetYMm->value();
    typed.scalePercent = m_scalePercent->value();
    // write returns an empty text when it accepts the values, and otherwise the reason it refused
    // them.
    const QString refused =
        output::PrinterCalibrations(*m_calibration.store).write(m_printerName, typed);
    if (refused.isEmpty())
        return true;
    // Without a dialog provider the refusal is not shown, but the result is still false and the
    // dialog stays open.
    if (m_calibration.dialogs)
        m_calibration.dialogs->messageBox(QStringLiteral("校准没有保存: %1。").arg(refused),
                                          windowTitle(), platform::mb_Ok | platform::mb_IconError);
    return false;
}

PrinterPropertiesDialog::~PrinterPropertiesDialog() = default;

int PrinterPropertiesDialog::chosenPaperCode() const
{
    // An index beyond the code list, or -1, counts as the custom paper, so the size boxes stay
    // editable.
    return m_layer.paperCodeList().value(m_paper->currentIndex(), output::kCustomPaperCode);
}

void PrinterPropertiesDialog::paperChosen(int)
{
    // Only a custom sheet has a size of its own; listed papers have theirs.
    const bool custom = chosenPaperCode() == output::kCustomPaperCode;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
}

void PrinterPropertiesDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // The calibration is stored before the sheet is requested, so a refused calibration also
        // leaves the printer's sheet unchanged.
        if (!storeCalibration())
            return; // stays open on the values the clerk typed
        // Millimetres go back to tenths, rounded: 210.0 becomes 2100. The printer's current bin is
        // kept.
        m_layer.RequestSheet(chosenPaperCode(), int(std::lround(m_width->value() * 10)),
                             int(std::lround(m_height->value() * 10)), m_layer.binCode(),
                             m_landscape->isChecked(), true);
    }
    QDialog::done(result);
}

} // namespace tovren::dialogs
