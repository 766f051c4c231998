/*
 * Builds the barcode editor: controls for symbology, error level, content, text under the bars and
 * size, plus a live sample, all fed from one BarcodeFormValues. showValues() writes a value set
 * into the controls and keeps it in m_shown. Every connected control change calls refresh(), which
 * reads the controls back through values(), greys the controls that do not apply, updates the note
 * and repaints BarcodeSample. values() starts from m_shown, so any field without a control passes
 * through unchanged. done() holds the dialog open while module-width mode has a width that
 * moduleMicrons() rejects.
 */
#include "report/dialogs/TqxBarcodeForm.h"

#include "report/dialogs/DialogWidgets.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace tovren::dialogs {

/// Paints the sample code as large as its area allows.
class BarcodeSample : public QWidget
{
public:
    // A minimum of 280 by 160 pixels stops the layout from squeezing the sample, even though its
    // group box takes the stretch.
    BarcodeSample()
    {
        setObjectName(QStringLiteral("Sample"));
        setMinimumSize(280, 160);
    }
    // Keeps its own copy of the values and schedules a repaint; the drawing happens in
    // paintEvent().
    void show(const BarcodeFormValues &values)
    {
        m_values = values;
        update();
    }

protected:
    // Paints a white background, then the symbol inside an 8-pixel margin on every side.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
        // A linear code is shown in a box of its usual proportions, not stretched to the area.
        QRectF box = area;
        // Example: a 316 by 216 widget gives a 300 by 200 area. A linear code gets a box 300 wide
        // and min(200, 300 × 0.45 = 135) = 135 high, centred vertically. A 2D code keeps the whole
        // area.
        if (m_values.settings.isLinear())
            box.setHeight(std::min(area.height(), area.width() * 0.45));
        box.moveCenter(area.center());
        // The symbol is built for the box size, and paint() is given the module size that fits
        // that symbol into the same box.
        const barcode::BarcodeSymbol symbol = m_values.sample(box.size());
        symbol.paint(painter, box, symbol.moduleToFit(box.size()));
    }

private:
    // The last values passed to show(); default-constructed until the first call.
    BarcodeFormValues m_values;
};

// The controls are created, then laid out, and showValues() runs before any change signal is
// connected. Filling the controls at startup therefore causes one refresh() only, the one
// showValues() makes itself.
TqxBarcodeForm::TqxBarcodeForm(const BarcodeFormValues &values, platform::DialogProvider &dialogs,
                               const BarcodeEditorServices &services, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_services(services)
{
    setWindowTitle(QStringLiteral("条码对象"));
    m_symbology = named<QComboBox>("Symbology");
    // One item per symbology in enum order, so a combo index converts straight to
    // barcode::Symbology in values(); the error level combo below is built the same way.
    for (int kind = 0; kind < barcode::kSymbologyCount; ++kind)
        m_symbology->addItem(barcode::symbologyCaption(barcode::Symbology(kind)));
    m_errorLevel = named<QComboBox>("ErrorLevel");
    for (int level = 0; level < barcode::kErrorLevelCount; ++level)
        m_errorLevel->addItem(barcode::errorLevelCaption(barcode::ErrorLevel(level)));
    m_content = named<QPlainTextEdit>("Content");
    m_content->setTabChangesFocus(true);
    // Fixed at four text lines plus 12 pixels of frame. For example, a line spacing of 16 pixels
    // gives 16 × 4 + 12 = 76 pixels.
    m_content->setFixedHeight(m_content->fontMetrics().lineSpacing() * 4 + 12);
    auto *field = named<QPushButton>("InsertField", QStringLiteral("插入字段(&F)..."));
    auto *expression = named<QPushButton>("InsertExpression", QStringLiteral("插入表达式(&E)..."));
    // A picker button is enabled only when the caller supplied that callback; its click handler
    // calls the callback without checking it.
    field->setEnabled(bool(m_services.pickDatabaseField));
    expression->setEnabled(bool(m_services.pickExpression));
    m_showText = named<QCheckBox>("ShowText", QStringLiteral("在条下显示文字(&T)"));
    m_fitToBox = named<QRadioButton>("FitToBox", QStringLiteral("适应框的大小(&B)"));
    m_moduleWidth = named<QRadioButton>("ByModule", QStringLiteral("模块宽度(&W):"));
    m_moduleMm = named<QLineEdit>("ModuleMm");
    m_moduleMm->setMaximumWidth(70);
    m_sample = new BarcodeSample;
    m_note = named<QLabel>("Note");
    m_note->setWordWrap(true);
    m_note->setMinimumHeight(m_note->fontMetrics().lineSpacing() * 2);

    auto *grid = new QGridLayout;
    grid->addWidget(buddyLabel(QStringLiteral("码制(&K):"), m_symbology, "Label1"), 0, 0);
    grid->addWidget(m_symbology, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("纠错级别(&L):"), m_errorLevel, "Label2"), 1, 0);
    grid->addWidget(m_errorLevel, 1, 1);
    grid->addWidget(buddyLabel(QStringLiteral("内容(&C):"), m_content, "Label3"), 2, 0,
                    Qt::AlignTop);
    grid->addWidget(m_content, 2, 1);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(field);
    pickers->addWidget(expression);
    pickers->addStretch();
    grid->addLayout(pickers, 3, 1);
    grid->addWidget(m_showText, 4, 1);

    auto *size = named<QGroupBox>("SizeBox", QStringLiteral("大小"));
    auto *sizeRow = new QHBoxLayout(size);
    sizeRow->addWidget(m_fitToBox);
    sizeRow->addSpacing(16);
    sizeRow->addWidget(m_moduleWidth);
    sizeRow->addWidget(m_moduleMm);
    sizeRow->addWidget(named<QLabel>("Label4", QStringLiteral("毫米")));
    sizeRow->addStretch();

    auto *sampleBox = named<QGroupBox>("SampleBox", QStringLiteral("示例"));
    auto *sampleColumn = new QVBoxLayout(sampleBox);
    sampleColumn->addWidget(m_sample, 1);
    sampleColumn->addWidget(m_note);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(size);
    layout->addWidget(sampleBox, 1);
    const OkCancelButtons buttons = addOkCancelButtons(*this, *layout);
    buttons.ok->setObjectName(QStringLiteral("Button1"));
    buttons.cancel->setObjectName(QStringLiteral("Button2"));

    showValues(values);
    // The module-width radio needs no connection of its own: it sits beside fit-to-box in the same
    // group box, so the two toggle together and the fit-to-box signal covers both.
    const auto changed = [this] { refresh(); };
    connect(m_symbology, &QComboBox::currentIndexChanged, this, changed);
    connect(m_errorLevel, &QComboBox::currentIndexChanged, this, changed);
    connect(m_content, &QPlainTextEdit::textChanged, this, changed);
    connect(m_showText, &QCheckBox::toggled, this, changed);
    connect(m_fitToBox, &QRadioButton::toggled, this, changed);
    connect(m_moduleMm, &QLineEdit::textChanged, this, changed);
    // A cancelled pick returns empty text, and insertText() then inserts nothing.
    connect(field, &QPushButton::clicked, this,
            [this] { insertText(m_services.pickDatabaseField()); });
    connect(expression, &QPushButton::clicked, this,
            [this] { insertText(m_services.pickExpression()); });
    // Takes the size hint, grown to at least 480 by 520 pixels.
    resize(sizeHint().expandedTo(QSize(480, 520)));
}

TqxBarcodeForm::~TqxBarcodeForm() = default;

// Inserts at the content box's caret and gives the box focus back, so typing can go on after a
// field or expression is picked.
void TqxBarcodeForm::insertText(const QString &text)
{
    if (text.isEmpty())
        return;
    m_content->insertPlainText(text);
    m_content->setFocus();
}

// m_shown is set first because each setter below can fire refresh(), and refresh() reads
// everything through values(), which starts from m_shown.
void TqxBarcodeForm::showValues(const BarcodeFormValues &values)
{
    m_shown = values;
    m_symbology->setCurrentIndex(int(values.settings.symbology));
    m_errorLevel->setCurrentIndex(int(values.settings.errorLevel));
    m_content->setPlainText(values.content);
    m_showText->setEnabled(true); // refresh() greys and unticks it again for a 2D code
    m_showText->setChecked(values.settings.showText);
    // Resets the remembered choice too, so that refresh() restores this value if the code later
    // becomes linear.
    m_showTextWanted = values.settings.showText;
    // Any size mode other than FitToBox is shown as module width.
    const bool fit = values.settings.sizeMode == barcode::SizeMode::FitToBox;
    m_fitToBox->setChecked(fit);
    m_moduleWidth->setChecked(!fit);
    m_moduleMm->setText(values.moduleWidthText);
    refresh();
}

// Copies m_shown, then overwrites each field that has a control. A combo index of -1 (no current
// item) is clamped to 0, the first enum value. While the text box is disabled for a 2D code, the
// remembered linear choice is returned instead of the forced untick.
BarcodeFormValues TqxBarcodeForm::values() const
{
    BarcodeFormValues values = m_shown;
    values.settings.symbology = barcode::Symbology(std::max(0, m_symbology->currentIndex()));
    values.settings.errorLevel = barcode::ErrorLevel(std::max(0, m_errorLevel->currentIndex()));
    values.settings.showText = m_showText->isEnabled() ? m_showText->isChecked() : m_showTextWanted;
    values.settings.sizeMode =
        m_fitToBox->isChecked() ? barcode::SizeMode::FitToBox : barcode::SizeMode::ModuleWidth;
    values.content = m_content->toPlainText();
    values.moduleWidthText = m_moduleMm->text();
    return values;
}

void TqxBarcodeForm::refresh()
{
    const BarcodeFormValues now = values();
    // Error level applies only to QR codes. The combo is greyed for other kinds but keeps its
    // index, which values() still returns.
    m_errorLevel->setEnabled(now.settings.symbology == barcode::Symbology::QrCode);
    // A 2D code has no text under it: the box shows it unticked rather than ticked and grey.
    const bool linear = now.settings.isLinear();
    // Acts only when the kind crosses between linear and 2D, found by comparing with the box's
    // enabled state. The signal blocker stops setChecked() from re-entering refresh() through
    // toggled. Example: a ticked linear code switched to a 2D kind remembers true, then unticks
    // and greys the box; switching back ticks it again.
    if (linear != m_showText->isEnabled()) {
        const QSignalBlocker quiet(m_showText);
        if (linear) {
            m_showText->setChecked(m_showTextWanted);
        } else {
            m_showTextWanted = m_showText->isChecked();
            m_showText->setChecked(false);
        }
        m_showText->setEnabled(linear);
    }
    m_moduleMm->setEnabled(now.settings.sizeMode == barcode::SizeMode::ModuleWidth);
    m_sample->show(now);
    // The sample's own note gives way to the range message when module-width mode holds a width
    // for which moduleMicrons() tests false.
    QString note = now.sampleNote();
    if (now.settings.sizeMode == barcode::SizeMode::ModuleWidth && !now.moduleMicrons())
        note = QStringLiteral("模块宽度要填 0.1 到 5 之间的毫米数");
    m_note->setText(note);
}

// Only acceptance is checked; any other result closes at once. On a bad width it shows the error,
// selects the width text for retyping and returns without calling QDialog::done(), so the dialog
// stays open.
void TqxBarcodeForm::done(int result)
{
    const BarcodeFormValues now = values();
    if (result == QDialog::Accepted && now.settings.sizeMode == barcode::SizeMode::ModuleWidth &&
        !now.moduleMicrons()) {
        m_dialogs.messageBox(QStringLiteral("模块宽度要填 0.1 到 5 之间的毫米数, 例如 0.33。"),
                             errorCaption(), platform::mb_Ok | platform::mb_IconError);
        m_moduleMm->setFocus();
        m_moduleMm->selectAll();
        return;
    }
    QDialog::done(result);
}

} // namespace tovren::dialogs
