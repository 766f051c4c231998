/*
 * Builds a font dialog with a face column (line edit over a list), a style list, a size column
 * (line edit over a list), underline and strike-out boxes and a sample label. Each list and its
 * edit follow each other: picking a row writes its text into the edit, and typing into the edit
 * selects the row that matches, ignoring case, without rewriting what was typed. Any change to the
 * edits, the style row or the effect boxes rebuilds the sample from selectedFont(). OK closes the
 * dialog only when the face is not blank and the size lies within the limits.
 */
#include "report/dialogs/TqxFontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovren::dialogs {

namespace {

// Size limits shared by the size validator, the clamp in selectedFont() and the check before OK.
constexpr int kMinimumPoints = 1;
constexpr int kMaximumPoints = 1638;
// Sizes offered in the list; a typed size outside them stays in the edit with no row selected.
const int kListedSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Order matches the rows of the style list, so a row number is a Style value and the reverse.
enum Style { Regular, Italic, Bold, BoldItalic };

int styleOf(const QFont &font)
{
    // Italic adds 1 and bold adds 2, so a bold italic font gives 2 + 1 = 3, which is BoldItalic.
    return (font.bold() ? Bold : Regular) + (font.italic() ? Italic : Regular);
}

/// Selects the list's row whose text is @p text, ignoring case, without moving the edit.
void selectMatching(QListWidget &list, const QString &text)
{
    // Without the blocker, selecting the row would emit currentTextChanged and write the row's
    // text back over the edit while the person types, for example turning "arial" into "Arial".
    const QSignalBlocker blocker(list);
    const QList<QListWidgetItem *> found = list.findItems(text, Qt::MatchFixedString);
    // No match clears the current row, so the list never points at a face other than the one
    // typed.
    list.setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (!found.isEmpty())
        list.scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
}

} // namespace

// These names always head the face list, in this order, whether or not they are installed.
QStringList templateFontFamilies()
{
    return {QStringLiteral("宋体"),
            QStringLiteral("黑体"),
            QStringLiteral("楷体"),
            QStringLiteral("仿宋"),
            QStringLiteral("微软雅黑"),
            QStringLiteral("Arial"),
            QStringLiteral("Times New Roman"),
            QStringLiteral("Courier New")};
}

TqxFontDialog::TqxFontDialog(const QFont &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("字体"));
    auto *grid = new QGridLayout;

    m_familyEdit = new QLineEdit(initial.family(), this);
    m_families = new QListWidget(this);
    // Installed non-private families follow the template names, and a name already listed is not
    // added twice.
    QStringList families = templateFontFamilies();
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && !families.contains(family))
            families << family;
    m_families->addItems(families);
    auto *familyLabel = new QLabel(QStringLiteral("字体(&F):"), this);
    familyLabel->setBuddy(m_familyEdit);
    grid->addWidget(familyLabel, 0, 0);
    grid->addWidget(m_familyEdit, 1, 0);
    grid->addWidget(m_families, 2, 0);

    m_styles = new QListWidget(this);
    m_styles->addItems({QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"),
                        QStringLiteral("粗斜体")});
    m_styles->setCurrentRow(styleOf(initial));
    auto *styleLabel = new QLabel(QStringLiteral("字形(&Y):"), this);
    styleLabel->setBuddy(m_styles);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(m_styles, 2, 1);

    // pointSize() gives -1 for a font sized in pixels, so such a font opens at 10 points.
    const int points = initial.pointSize() > 0 ? initial.pointSize() : 10;
    m_sizeEdit = new QLineEdit(QString::number(points), this);
    // The validator still lets the edit be empty or hold an unfinished number, so acceptIfValid()
    // checks the size again.
    m_sizeEdit->setValidator(new QIntValidator(kMinimumPoints, kMaximumPoints, m_sizeEdit));
    m_sizes = new QListWidget(this);
    for (const int size : kListedSizes)
        m_sizes->addItem(QString::number(size));
    auto *sizeLabel = new QLabel(QStringLiteral("大小(&S):"), this);
    sizeLabel->setBuddy(m_sizeEdit);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(m_sizeEdit, 1, 2);
    grid->addWidget(m_sizes, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto *effects = new QGroupBox(QStringLiteral("效果"), this);
    m_underline = new QCheckBox(QStringLiteral("下划线(&U)"), effects);
    m_underline->setChecked(initial.underline());
    m_strikeOut = new QCheckBox(QStringLiteral("删除线(&K)"), effects);
    m_strikeOut->setChecked(initial.strikeOut());
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(m_strikeOut);

    auto *sampleBox = new QGroupBox(QStringLiteral("示例"), this);
    m_sample = new QLabel(QStringLiteral("中文示例 AaBbYyZz"), sampleBox);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(60);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TqxFontDialog::acceptIfValid);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The text is empty when selectMatching() cleared the row; it is skipped so the typed face
    // survives.
    connect(m_families, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        if (!family.isEmpty())
            m_familyEdit->setText(family);
    });
    connect(m_familyEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { selectMatching(*m_families, text); });
    connect(m_sizes, &QListWidget::currentTextChanged, this, [this](const QString &size) {
        if (!size.isEmpty())
            m_sizeEdit->setText(size);
    });
    connect(m_sizeEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { selectMatching(*m_sizes, text); });
    // textChanged fires for typing and for setText from a list, so both routes refresh the sample.
    for (QLineEdit *edit : {m_familyEdit, m_sizeEdit})
        connect(edit, &QLineEdit::textChanged, this, &TqxFontDialog::showSample);
    connect(m_styles, &QListWidget::currentRowChanged, this, &TqxFontDialog::showSample);
    for (QCheckBox *box : {m_underline, m_strikeOut})
        connect(box, &QCheckBox::toggled, this, &TqxFontDialog::showSample);

    // A face that is not listed keeps its name in the edit with no row selected.
    selectMatching(*m_families, initial.family());
    // A size of 10 selects the row "10"; a size of 13 selects none.
    selectMatching(*m_sizes, m_sizeEdit->text());
    showSample();
    m_familyEdit->setFocus();
    m_familyEdit->selectAll();
}

QFont TqxFontDialog::selectedFont() const
{
    QFont font(m_familyEdit->text().trimmed());
    // currentRow() is -1 when no style row is selected, which is read as Regular.
    const int style = m_styles->currentRow() < 0 ? Regular : m_styles->currentRow();
    font.setBold(style == Bold || style == BoldItalic);
    font.setItalic(style == Italic || style == BoldItalic);
    // An empty or non-numeric edit gives toInt() 0, clamped to 1; "2000" becomes 1638.
    font.setPointSize(qBound(kMinimumPoints, m_sizeEdit->text().toInt(), kMaximumPoints));
    font.setUnderline(m_underline->isChecked());
    font.setStrikeOut(m_strikeOut->isChecked());
    return font;
}

void TqxFontDialog::showSample()
{
    // Built from selectedFont() so the sample shows the face, style and effects that OK would
    // return.
    QFont sample = selectedFont();
    // The sample shows the face and style; a huge size would not fit the box.
    sample.setPointSize(qMin(sample.pointSize(), 28));
    m_sample->setFont(sample);
}

void TqxFontDialog::acceptIfValid()
{
    // Trimmed first, so a face of only spaces is refused as well.
    if (m_familyEdit->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("请输入或选择一种字体。"));
        m_familyEdit->setFocus();
        return;
    }
    // An empty edit gives 0 here and is refused as below the minimum.
    const int points = m_sizeEdit->text().toInt();
    if (points < kMinimumPoints || points > kMaximumPoints) {
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("字体大小要在 %1 到 %2 之间。").arg(kMinimumPoints).arg(kMaximumPoints));
        m_sizeEdit->setFocus();
        return;
    }
    accept();
}

} // namespace tovren::dialogs
