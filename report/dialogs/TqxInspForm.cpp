/*
 * Shows an object's properties as rows, each with a name cell and a value cell split at
 * m_splitPos. A RowsPanel inside a scroll area paints the rows, and one QLineEdit plus two tool
 * buttons are moved by placeEditingControls to lie over the selected row. The owner refills m_rows
 * with ClearList and AddRow, then calls ListFilled to lay the rows out and select the remembered
 * property again. Edits return through CommitText, which runs PropertyChangedHook with m_applying
 * set, so SelectRow calls made by the owner during the hook are ignored; the same row is then
 * selected again. The flags m_refilling and m_suppressed stop row painting, and m_suppressed also
 * hides the editing controls and blocks every commit.
 */
#include "report/dialogs/TqxInspForm.h"

#include "report/dialogs/InspectorWords.h"
#include "report/dialogs/RollUpCaption.h"
#include "report/dialogs/TColorSelector.h"
#include "report/dialogs/TqxPopupListBox.h"
#include "report/platform/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyleHints>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovren::dialogs {

namespace {

constexpr int kCaptionString = 53059;
// Wide enough for the longest values a new page shows, such as a paper with its size in mm.
constexpr int kInitialWidthPixels = 245;
constexpr int kInitialHeightPixels = 320;
// Minimum height of the object box's drop-down view.
constexpr int kObjectBoxItemPixels = 15;
// How far either side of m_splitPos the mouse counts as on the divider; the bounds are strict, so
// with the divider at 75 only x from 74 to 76 grabs it.
constexpr int kSplitGrabPixels = 2;
// Space left of a property name and between it and the divider.
constexpr int kNameLeftPixels = 5;
constexpr int kNameRightPixels = 4;
// Extra width added to the widest drop-down entry.
constexpr int kListPaddingPixels = 8;
// Added to the drop-down's width when it has more than kMaxDropDownLines entries and so must
// scroll.
constexpr int kScrollBarPixels = 16;
const QColor kValueColour(0x00, 0x00, 0x80); // navy

// Wall-clock milliseconds, used to time a second click on the edit box against the double-click
// interval.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// ---- the object box: closed, it names the shown object's class too

class TqxInspForm::ObjectBox : public QComboBox
{
public:
    explicit ObjectBox(TqxInspForm &form)
        : QComboBox(&form)
        , m_form(form)
    {
        setObjectName(QStringLiteral("CB1"));
    }

    // The list is refilled just before it opens, so it names the objects ObjectListHook reports
    // now and not those of an earlier fill.
    void showPopup() override
    {
        m_form.refillObjectBox();
        QComboBox::showPopup();
    }

protected:
    // Draws the closed box itself so that its label can read the current text, then ": ", then
    // shownKind(). The kind is added only when both the current text and m_shownClass are
    // non-empty; otherwise the box shows the plain text.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (!currentText().isEmpty() && !m_form.m_shownClass.isEmpty())
            option.currentText = currentText() + QStringLiteral(": ") + m_form.shownKind();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    TqxInspForm &m_form;
};

// ---- the rows

class TqxInspForm::RowsPanel : public QWidget
{
public:
    // Mouse tracking lets mouseMoveEvent run with no button pressed, so the cursor can change over
    // the divider. The panel is opaque because paintEvent fills its whole rect itself.
    explicit RowsPanel(TqxInspForm &form)
        : m_form(form)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *) override { m_splitDragging = false; }
    // The edit box and buttons are placed against the panel's width, so they must be placed again
    // on every resize.
    void resizeEvent(QResizeEvent *) override { m_form.placeEditingControls(); }

private:
    bool onDivider(int x) const
    {
        return x > m_form.m_splitPos - kSplitGrabPixels && x < m_form.m_splitPos + kSplitGrabPixels;
    }
    void paintRow(QPainter &painter, int index, bool selected) const;

    TqxInspForm &m_form;
    bool m_splitDragging = false;
};

// While refilling or suppressed, only the background is painted. The selected row is painted last
// because its sunken frame draws at y-2 and y-1, over the bottom line of the row above it.
void TqxInspForm::RowsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_form.m_refilling || m_form.m_suppressed)
        return;
    for (int i = 0; i < m_form.rowCount(); ++i) {
        if (i != m_form.m_selectedRow)
            paintRow(painter, i, false);
    }
    if (m_form.m_selectedRow >= 0 && m_form.m_selectedRow < m_form.rowCount())
        paintRow(painter, m_form.m_selectedRow, true);
}

// Row k covers y from k*line to k*line+line-1. The divider is a dark line at split-1 next to a
// light one at split.
void TqxInspForm::RowsPanel::paintRow(QPainter &painter, int index, bool selected) const
{
    const int line = m_form.m_lineHeight;
    const int split = m_form.m_splitPos;
    const int y = index * line;
    const int right = width() - 1;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (!selected) {
        painter.setPen(shadow);
        painter.drawLine(0, y + line - 1, right, y + line - 1);
        painter.drawLine(split - 1, y, split - 1, y + line - 1);
        painter.setPen(light);
        painter.drawLine(split, y, split, y + line - 1);
    } else {
        // Drawn sunken, the edit box sits in the hollow.
        painter.setPen(shadow);
        painter.drawLine(0, y - 2, right, y - 2);
        painter.drawLine(split - 1, y, split - 1, y + line - 1);
        painter.setPen(Qt::black);
        painter.drawLine(0, y - 1, right, y - 1);
        painter.drawLine(0, y - 1, 0, y + line - 1);
        painter.setPen(light);
        painter.drawLine(1, y + line - 1, right, y + line - 1);
        painter.drawLine(split, y, split, y + line - 1);
        painter.drawLine(split + 1, y, split + 1, y + line - 1);
    }
    // The name cell runs from kNameLeftPixels to split-kNameRightPixels; with the split at 75 that
    // is x 5 and width 66. The width is clamped at zero so a very narrow column cannot make it
    // negative.
    const QRect nameCell(kNameLeftPixels, y + 1,
                         std::max(0, split - kNameRightPixels - kNameLeftPixels), line - 2);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(nameCell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_form.rowLabel(index));
    // The selected row's value is not drawn, because the edit box lies over it and shows the same
    // text.
    if (!selected) {
        painter.setPen(kValueColour);
        const QRect valueCell(split + 2, y + 1, std::max(0, width() - split - 4), line - 2);
        painter.drawText(valueCell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_form.m_rows[size_t(index)].valueText);
    }
}

// A press on the divider starts a drag; any other press selects the row under the mouse. With
// 16-pixel rows, y 40 gives row 2, and a row past the last is clamped by SelectRow. The press time
// is stored so eventFilter can treat a quick second click on the edit box as a double click.
void TqxInspForm::RowsPanel::mousePressEvent(QMouseEvent *event)
{
    if (m_form.m_suppressed || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (onDivider(at.x())) {
        m_splitDragging = true;
        return;
    }
    m_form.SelectRow(at.y() / m_form.m_lineHeight);
    m_form.m_edit->setFocus();
    m_form.m_lastRowClickMs = nowMs();
}

void TqxInspForm::RowsPanel::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_splitDragging) {
        // Positions at or left of kMinSplitPixels are ignored. m_splitDragged stops layOutRows
        // from widening the column again after the clerk has set it.
        if (x > kMinSplitPixels) {
            m_form.setSplitPos(x);
            m_form.m_splitDragged = true;
        }
        return;
    }
    setCursor(onDivider(x) ? Qt::SplitHCursor : Qt::ArrowCursor);
}

// ---- the window

TqxInspForm::TqxInspForm(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_colorDialog([this](model::ColorRef start) { return chooseColorInDialog(start, this); })
    , m_caption(new RollUpCaption(*this))
    , m_objectBox(new ObjectBox(*this))
    , m_box(new QScrollArea(this))
    , m_panel(new RowsPanel(*this))
    , m_edit(new QLineEdit(m_panel))
    , m_editButton(new QToolButton(m_panel))
    , m_comboButton(new QToolButton(m_panel))
    , m_popup(new TqxPopupListBox(this))
{
    setObjectName(QStringLiteral("TqxInspForm"));
    setWindowTitle(platform::LoadLibraryString(kCaptionString));
    // The row height is the font height plus 3, so a 13-pixel font gives 16-pixel rows. It drives
    // the row layout, click hit tests and the scroll step.
    m_lineHeight = fontMetrics().height() + 3;

    m_objectBox->view()->setMinimumHeight(kObjectBoxItemPixels);
    // A negative index is ignored. Focus goes back to the edit box after a choice.
    connect(m_objectBox, &QComboBox::activated, this, [this](int index) {
        if (ObjectChosenHook && index >= 0)
            ObjectChosenHook(m_objectBox->itemText(index));
        m_edit->setFocus();
    });

    m_box->setObjectName(QStringLiteral("Box"));
    // With horizontal scrolling off and the widget resizable, the panel always takes the
    // viewport's width, and the value column and buttons are placed against that width. Vertical
    // scrolling comes from the panel's minimum height, which layOutRows sets.
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setWidgetResizable(true);
    m_box->setFrameShape(QFrame::StyledPanel);
    m_box->setWidget(m_panel);
    // One scroll step moves exactly one row.
    m_box->verticalScrollBar()->setSingleStep(m_lineHeight);

    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setFrame(false);
    // Sends the edit box's keys and clicks to eventFilter.
    m_edit->installEventFilter(this);
    m_editButton->setObjectName(QStringLiteral("EditBtn"));
    m_editButton->setText(QStringLiteral("..."));
    m_comboButton->setObjectName(QStringLiteral("ComboBtn"));
    m_comboButton->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_editButton, m_comboButton}) {
        // The buttons take no focus, so clicking them leaves the focus in the edit box.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
    }
    // The edit box stays hidden until placeEditingControls finds a selected row.
    m_edit->hide();
    connect(m_editButton, &QToolButton::clicked, this, &TqxInspForm::runEditor);
    connect(m_comboButton, &QToolButton::clicked, this, &TqxInspForm::toggleDropDown);
    connect(m_popup, &TqxPopupListBox::entryChosen, this, &TqxInspForm::chooseDropDownEntry);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_objectBox);
    layout->addWidget(m_box, 1);
    auto *grip = new QSizeGrip(this);
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);

    // The size is set before setExpandedHeightPixels, so the caption records 320 as the height to
    // unroll to.
    resize(kInitialWidthPixels, kInitialHeightPixels);
    m_caption->setBody({m_objectBox, m_box, grip});
    m_caption->setExpandedHeightPixels(height());
    // The drop-down list is hidden before the window rolls up, so it is not left open.
    connect(m_caption, &RollUpCaption::aboutToRollUp, m_popup, &QWidget::hide);
    // Unrolling runs ListFilled again to lay out and reselect the rows. The edit text is then
    // marked unmodified, so the refill is not taken for typing.
    connect(m_caption, &RollUpCaption::unrolled, this, [this] {
        ListFilled();
        m_edit->selectAll();
        m_edit->setModified(false);
    });
    connect(m_caption, &RollUpCaption::heightToggled, this, [this] {
        if (HeightChangedHook)
            HeightChangedHook();
    });
}

TqxInspForm::~TqxInspForm() = default;

QComboBox *TqxInspForm::objectBox() const
{
    return m_objectBox;
}

// at() throws on an index out of range.
QString TqxInspForm::rowLabel(int index) const
{
    const QString &name = m_rows.at(size_t(index)).name;
    return m_localizedNames ? InspectorWords::instance().propertyName(name) : name;
}

QString TqxInspForm::shownKind() const
{
    return m_localizedNames ? InspectorWords::instance().objectKind(m_shownClass) : m_shownClass;
}

// Only labels and the object box are repainted. Each row keeps the localized flag it was added
// with, so values change language only when the list is refilled.
void TqxInspForm::setLocalizedNames(bool localized)
{
    m_localizedNames = localized;
    m_objectBox->update();
    m_panel->update();
}

void TqxInspForm::ClearList()
{
    m_rows.clear();
}

// The row takes the form's current localized flag, and its value text is rewritten by
// InspectorValue::shownText before it is stored.
void TqxInspForm::AddRow(InspectorRow row)
{
    row.localized = m_localizedNames;
    row.valueText = InspectorValue::shownText(row, row.valueText);
    m_rows.push_back(std::move(row));
}

// An index out of range gives nothing, the same as a value that does not convert.
std::optional<script::Variant> TqxInspForm::RowValue(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return InspectorValue::read(m_rows[size_t(row)]);
}

// The panel's minimum height makes the scroll area scroll; 30 rows of 16 pixels need 480. The name
// column only widens: a widest label of 80 gives 5+80+4 = 89, which replaces a split of 75, but
// narrower labels never shrink it.
void TqxInspForm::layOutRows()
{
    m_panel->setMinimumHeight(rowCount() * m_lineHeight);
    if (m_splitDragged)
        return;
    // Unless the clerk has set the column, it widens to show every name whole.
    int widest = 0;
    for (int i = 0; i < rowCount(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(rowLabel(i)));
    const int needed = kNameLeftPixels + widest + kNameRightPixels;
    if (needed > m_splitPos) {
        m_splitPos = needed;
        placeEditingControls();
    }
}

// The selection is cleared first, so SelectRow cannot commit leftover edit text into a row of the
// new list.
void TqxInspForm::ListFilled()
{
    m_selectedRow = -1;
    {
        // m_refilling stops painting during layout and is restored when the block ends.
        const QScopedValueRollback<bool> refilling(m_refilling, true);
        layOutRows();
    }
    // If the remembered property is missing, row 0 is used. With no rows, SelectRow(0) clamps to
    // -1 and clears the selection.
    int remembered = 0;
    for (int i = 0; i < rowCount(); ++i) {
        if (m_rows[size_t(i)].name == m_rememberedProperty) {
            remembered = i;
            break;
        }
    }
    SelectRow(remembered);
    if (m_suppressed) {
        m_objectBox->setCurrentIndex(-1);
        return;
    }
    // The box is refilled only when its text differs from the shown name. findText gives -1 for an
    // empty or unlisted name, which leaves the box blank.
    if (m_objectBox->currentText() != m_shownName) {
        refillObjectBox();
        m_objectBox->setCurrentIndex(m_objectBox->findText(m_shownName));
    }
    m_objectBox->update();
    m_panel->update();
}

// Without a hook the box keeps its entries. Signals are blocked so that clearing and refilling
// emit no index changes. The earlier selection is restored by its text, or set to -1 if that text
// is gone.
void TqxInspForm::refillObjectBox()
{
    if (!ObjectListHook)
        return;
    const QString selected = m_objectBox->currentText();
    QStringList names = ObjectListHook();
    names.sort(Qt::CaseInsensitive);
    const QSignalBlocker blocker(m_objectBox);
    m_objectBox->clear();
    m_objectBox->addItems(names);
    m_objectBox->setCurrentIndex(m_objectBox->findText(selected));
}

void TqxInspForm::setShownObject(const QString &name, const QString &className)
{
    m_shownName = name;
    m_shownClass = className;
}

void TqxInspForm::setListSuppressed(bool suppressed)
{
    m_suppressed = suppressed;
    if (suppressed)
        m_popup->hide();
    placeEditingControls();
    m_panel->update();
}

// The split is kept at least kMinSplitPixels+1, which is 6. Unlike a mouse drag, this call does
// not set m_splitDragged.
void TqxInspForm::setSplitPos(int pixels)
{
    m_splitPos = std::max(pixels, kMinSplitPixels + 1);
    placeEditingControls();
    m_panel->update();
}

// Ignored while PropertyChangedHook runs, so the owner's refill cannot move the selection;
// CommitText selects the row again afterwards. Text typed for the old row is committed before the
// selection moves. Because that commit runs the owner's hook, the list may change, so the index is
// clamped a second time.
void TqxInspForm::SelectRow(int index)
{
    if (m_applying)
        return;
    index = std::min(index, rowCount() - 1);
    if (rowCount() == 0 || index < 0) {
        m_selectedRow = -1;
        placeEditingControls();
        m_panel->update();
        return;
    }
    if (m_selectedRow >= 0 && m_selectedRow < rowCount() && m_edit->isModified())
        commitFromEdit(m_edit->text());
    index = std::min(index, rowCount() - 1);
    m_selectedRow = index;
    m_popup->hide();
    const InspectorRow &row = m_rows[size_t(index)];
    m_edit->setReadOnly(row.readOnly());
    m_edit->setText(row.valueText);
    m_edit->selectAll();
    m_edit->setModified(false);
    placeEditingControls();
    const int y = index * m_lineHeight + 1;
    // Scrolls so that the row's middle, with half a row of margin on each side, is in view; this
    // brings the whole row into view.
    m_box->ensureVisible(0, y + m_lineHeight / 2, 0, m_lineHeight / 2 + 1);
    m_rememberedProperty = row.name;
    m_panel->update();
}

// The edit button takes precedence over the drop-down button when a row has both. For example,
// with a 220-pixel panel and a split at 75, the edit box starts at x 77 and is 143 wide; with a
// button it is 128 wide, and the button sits at x 206.
void TqxInspForm::placeEditingControls()
{
    const bool rows = rowCount() > 0 && m_selectedRow >= 0 && m_selectedRow < rowCount();
    m_edit->setVisible(rows && !m_suppressed);
    if (!rows) {
        m_editButton->hide();
        m_comboButton->hide();
        return;
    }
    const InspectorRow &row = m_rows[size_t(m_selectedRow)];
    const bool editor = bool(row.editor) && !m_suppressed;
    const bool dropDown = row.hasDropDown() && !m_suppressed;
    const int y = m_selectedRow * m_lineHeight + 1;
    const int panelWidth = m_panel->width();
    int editWidth = panelWidth - m_splitPos - 2;
    const QRect buttonRect(panelWidth - kButtonPixels, y, kButtonPixels, m_lineHeight - 2);
    m_editButton->setVisible(editor);
    m_comboButton->setVisible(dropDown && !editor);
    if (editor || dropDown) {
        (editor ? m_editButton : m_comboButton)->setGeometry(buttonRect);
        editWidth -= kButtonPixels + 1;
    }
    m_edit->setGeometry(m_splitPos + 2, y, std::max(0, editWidth), m_lineHeight - 2);
}

// Empty text is not stored in a row named Name, in any letter case, so the old name stays; the
// hook still runs. The same row index is selected again, or row 0 if the refilled list has become
// shorter than that index.
void TqxInspForm::CommitText(const QString &text)
{
    if (m_suppressed || m_selectedRow < 0 || m_selectedRow >= rowCount())
        return;
    const int index = m_selectedRow;
    InspectorRow &row = m_rows[size_t(index)];
    if (!(text.isEmpty() && row.name.compare(u"Name", Qt::CaseInsensitive) == 0))
        row.valueText = text;
    m_edit->setModified(false);
    {
        const QScopedValueRollback<bool> applying(m_applying, true);
        if (PropertyChangedHook)
            PropertyChangedHook(index);
    }
    SelectRow(index < rowCount() ? index : 0);
}

void TqxInspForm::commitFromEdit(const QString &text)
{
    CommitText(text);
    m_edit->setModified(false);
    // All the text is selected so that typing replaces it.
    m_edit->selectAll();
}

// Returning true stops the edit box from seeing the key. Escape restores the stored text. Up and
// Down are swallowed even at the first and last rows. Return runs the editor on a read-only row
// that has one; otherwise it commits only modified text.
bool TqxInspForm::handleEditKey(int key)
{
    if (m_suppressed || m_selectedRow < 0)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        m_edit->setText(m_rows[size_t(m_selectedRow)].valueText);
        m_edit->selectAll();
        m_edit->setModified(false);
        return true;
    case Qt::Key_Up:
        if (m_selectedRow > 0)
            SelectRow(m_selectedRow - 1);
        return true;
    case Qt::Key_Down:
        if (m_selectedRow < rowCount() - 1)
            SelectRow(m_selectedRow + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_rows[size_t(m_selectedRow)].kind & model::pkHasEditor &&
            m_rows[size_t(m_selectedRow)].readOnly()) {
            runEditor();
        } else if (m_edit->isModified()) {
            commitFromEdit(m_edit->text());
        }
        m_edit->setModified(false);
        m_edit->selectAll();
        return true;
    default:
        return false;
    }
}

// An editor row opens its editor. A colour row opens the dialog at the current colour, or black
// when the text does not read as a colour; cancelling leaves the row unchanged. Boolean and
// enumeration rows step to their next value, but an enumeration with no choices does nothing.
// Every other kind ignores the double click.
void TqxInspForm::doubleClickValue()
{
    if (m_suppressed || m_selectedRow < 0 || m_selectedRow >= rowCount())
        return;
    const InspectorRow &row = m_rows[size_t(m_selectedRow)];
    if (row.kind & model::pkHasEditor) {
        runEditor();
        return;
    }
    QString next;
    if (row.kind & model::pkColor) {
        const std::optional<model::ColorRef> current = InspectorValue::readColour(row.valueText);
        const std::optional<model::ColorRef> chosen =
            m_colorDialog ? m_colorDialog(current.value_or(model::clBlack)) : std::nullopt;
        if (!chosen)
            return;
        next = InspectorValue::colourText(*chosen, row.localized);
    } else if (row.kind & (model::pkBoolean | model::pkEnumeration)) {
        if ((row.kind & model::pkEnumeration) && row.choices.isEmpty())
            return;
        next = InspectorValue::steppedText(row);
    } else {
        return;
    }
    m_edit->setText(next);
    commitFromEdit(next);
}

void TqxInspForm::runEditor()
{
    if (m_suppressed || m_selectedRow < 0 || m_selectedRow >= rowCount())
        return;
    // The editor may refill the list, so the hook is copied before it runs.
    const std::function<void()> editor = m_rows[size_t(m_selectedRow)].editor;
    if (editor)
        editor();
    m_edit->selectAll();
}

// A second call closes the list. m_refilling is set for the whole call, and changeEvent skips
// committing while it is set. Width is the widest entry plus 8, plus 16 when more than 8 entries
// exist; 12 entries with 15-pixel items show 8 lines, 8*16+2 = 130 pixels high.
void TqxInspForm::toggleDropDown()
{
    const QScopedValueRollback<bool> refilling(m_refilling, true);
    if (m_popup->isVisible()) {
        m_popup->hide();
        m_edit->setFocus();
        return;
    }
    if (m_selectedRow < 0 || m_selectedRow >= rowCount())
        return;
    const InspectorRow &row = m_rows[size_t(m_selectedRow)];
    const QStringList entries = row.dropDownEntries();
    if (entries.isEmpty())
        return;
    m_popup->setEntries(entries, row.valueText);
    int width = m_popup->widestEntryPixels() + kListPaddingPixels;
    int lines = int(entries.size());
    if (lines > kMaxDropDownLines) {
        width += kScrollBarPixels;
        lines = kMaxDropDownLines;
    }
    const int height = lines * (m_popup->itemHeightPixels() + 1) + 2;
    const int column = m_panel->width() - m_splitPos;
    int x = 0;
    // A list narrower than the value column is aligned to the column and widened to it. A wider
    // list is aligned to the panel's right edge instead. In both cases it opens below the edit
    // box, and it is not placed left of the screen.
    if (width < column) {
        x = m_splitPos + 1;
        width = column + 1;
    } else {
        x = m_panel->width() - width + 2;
    }
    QPoint topLeft = m_panel->mapToGlobal(QPoint(x, m_edit->geometry().bottom() + 1));
    if (const QScreen *screen = this->screen())
        topLeft.setX(std::max(topLeft.x(), screen->geometry().left()));
    m_popup->popUp(QRect(topLeft, QSize(width, height)));
}

// An index with no item is ignored.
void TqxInspForm::chooseDropDownEntry(int entry)
{
    QListWidgetItem *item = m_popup->listBox()->item(entry);
    if (!item)
        return;
    m_edit->setText(item->text());
    m_edit->setFocus();
    commitFromEdit(item->text());
}

bool TqxInspForm::isRolledUp() const
{
    // The window counts as rolled up only while it is visible.
    return m_caption->isRolledUp() && isVisible();
}

void TqxInspForm::toggleRollUp()
{
    m_caption->toggle();
}

void TqxInspForm::ShowAndUnroll()
{
    show();
    raise();
    // HeightChangedHook runs only when the height actually changed.
    if (m_caption->isRolledUp()) {
        m_caption->unroll();
        if (HeightChangedHook)
            HeightChangedHook();
    }
}

bool TqxInspForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleEditKey(static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    case QEvent::MouseButtonPress:
        // The first click selected the row and moved the edit box under the mouse; a second
        // one soon after is a double click on the value.
        if (m_lastRowClickMs >= 0 &&
            nowMs() - m_lastRowClickMs <
                QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
            // The time is cleared, so a third quick click does not count as a double click again.
            m_lastRowClickMs = -1;
            doubleClickValue();
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        doubleClickValue();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// An activation change repaints the caption. When the window becomes active, the focus goes to the
// edit box. When it is left, nothing is committed while refilling or while the drop-down is open,
// since the list holds the focus then.
void TqxInspForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    m_caption->update();
    if (isActiveWindow()) {
        if (m_edit->isEnabled() && m_edit->isVisible())
            m_edit->setFocus();
        return;
    }
    if (m_refilling || m_popup->isVisible())
        return;
    // Leaving the window commits typed text; choices and editors commit on their own.
    if (m_selectedRow >= 0 && m_selectedRow < rowCount() && m_edit->isModified()) {
        const InspectorRow &row = m_rows[size_t(m_selectedRow)];
        if (!row.hasDropDown() && !(row.kind & model::pkHasEditor))
            commitFromEdit(m_edit->text());
    }
}

} // namespace tovren::dialogs
