/*
 * Shows a frameless tool window with a report's data sources above the fields of the selected
 * source, in a vertical splitter under a caption that rolls the window up. Dragging a field hands
 * over its reference as text, built by fieldReference() from the selected source and field. The
 * selected source is written back into the caller's lastSource string, so a refill or a new window
 * opens on it again. When a settings store is given, the window's placement and the splitter
 * position are restored from it on construction and saved to it on hide. HeightChangedHook runs
 * after a roll-up toggle, after Unroll() and after a resize by hand.
 */
#include "report/dialogs/TqxInsFieldsForm.h"

#include "report/dialogs/DialogPictures.h"
#include "report/dialogs/FieldItems.h"
#include "report/dialogs/FormPlacement.h"
#include "report/dialogs/RollUpCaption.h"
#include "report/engine/DataSourceListing.h"
#include "report/engine/TqxReport.h"
#include "report/platform/SettingsStore.h"
#include "report/platform/StringTable.h"

#include <QListWidget>
#include <QMimeData>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QSplitter>
#include <QVBoxLayout>

namespace tovren::dialogs {

namespace {

constexpr int kDefaultDataSetListHeight = 120;
constexpr int kDefaultWindowHeight = 300;

/// The field list: a drag carries the reference of the selected field as text, which the
/// page canvas turns into a text object.
class FieldDragList : public QListWidget
{
public:
    // The reference is asked for when a drag starts, not when the list is filled.
    FieldDragList(std::function<QString()> reference)
        : m_reference(std::move(reference))
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    // The dragged items are ignored; the text is whatever the callback returns, and empty when no
    // field is selected.
    QMimeData *mimeData(const QList<QListWidgetItem *> &) const override
    {
        auto *data = new QMimeData;
        data->setText(m_reference());
        return data;
    }

private:
    std::function<QString()> m_reference;
};

} // namespace

// For example source "Aqy" and field "StudID" give Aqy."StudID".
QString TqxInsFieldsForm::fieldReference(const QString &source, const QString &field)
{
    return source + QStringLiteral(".\"") + field + u'"';
}

TqxInsFieldsForm::TqxInsFieldsForm(const engine::TqxReport &report, QString &lastSource,
                                   platform::SettingsStore *settings, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_report(report)
    , m_lastSource(lastSource)
    , m_settings(settings)
    , m_caption(new RollUpCaption(*this))
    , m_splitter(new QSplitter(Qt::Vertical))
    , m_dataSets(new QListWidget)
    , m_fields(new FieldDragList([this] { return CurrentFieldRef(); }))
{
    setWindowTitle(platform::LoadLibraryString(53450));
    setObjectName(className());
    m_dataSets->setObjectName(QStringLiteral("DatasetsLB"));
    m_fields->setObjectName(QStringLiteral("FieldsLB"));
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setHandleWidth(2);
    m_splitter->addWidget(m_dataSets);
    m_splitter->addWidget(m_fields);
    m_splitter->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_splitter, 1);
    auto *grip = new QSizeGrip(this);
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    m_caption->setBody({m_splitter, grip});
    connect(m_caption, &RollUpCaption::heightToggled, this, [this] {
        if (HeightChangedHook)
            HeightChangedHook();
    });

    // The defaults come first so a restored placement can override them.
    resize(180, kDefaultWindowHeight);
    int dataSetsHeight = kDefaultDataSetListHeight;
    if (m_settings) {
        FormPlacement::restore(*this, *m_settings, className(), false);
        dataSetsHeight = m_settings->readInteger(QStringLiteral("Form\\") + className(),
                                                 QStringLiteral("SplitterPos"), dataSetsHeight);
    }
    // A window left rolled up comes back rolled up, and unrolls to the usual height.
    const bool leftRolledUp = height() < RollUpCaption::kRolledUpBelowPixels;
    // A window saved rolled up would otherwise unroll to its tiny saved height; it unrolls to 300
    // instead.
    m_caption->setExpandedHeightPixels(leftRolledUp ? kDefaultWindowHeight : height());
    // The fields pane gets the rest, for example 300 − 120 = 180; a saved position of 400 leaves
    // it 1.
    m_splitter->setSizes(
        {dataSetsHeight, qMax(1, m_caption->expandedHeightPixels() - dataSetsHeight)});
    if (leftRolledUp)
        m_caption->rollUp();

    connect(m_dataSets, &QListWidget::currentRowChanged, this, &TqxInsFieldsForm::fillFields);
    RefreshFieldList();
}

void TqxInsFieldsForm::RefreshFieldList()
{
    // Remembered before the list is cleared, so a refill stays on the same source.
    if (QListWidgetItem *selected = m_dataSets->currentItem())
        m_lastSource = selected->text();
    // Blocked so clearing and refilling do not call fillFields() per row; it runs once at the end.
    const QSignalBlocker blocker(m_dataSets);
    m_dataSets->clear();
    const QStringList names = engine::DataSourceListing(m_report).SourceNames();
    for (const QString &name : names)
        new QListWidgetItem(dataSetIcon(), name, m_dataSets);
    const qsizetype last = names.indexOf(m_lastSource);
    // A remembered source that is gone selects the first row; with no sources no row is selected
    // and the field list stays empty.
    if (!names.isEmpty())
        m_dataSets->setCurrentRow(last < 0 ? 0 : int(last));
    fillFields();
}

void TqxInsFieldsForm::fillFields()
{
    m_fields->clear();
    const QListWidgetItem *source = m_dataSets->currentItem();
    if (!source)
        return;
    // Listed by the title the clerk knows, with the name the expression uses beside it.
    addFieldItems(*m_fields, m_report, source->text(),
                  engine::DataSourceListing(m_report).FieldNames(source->text()), fieldIcon());
}

QString TqxInsFieldsForm::CurrentFieldRef()
{
    const QListWidgetItem *source = m_dataSets->currentItem();
    if (!source)
        return {};
    // Reading the reference also records the source as the last one used.
    m_lastSource = source->text();
    const QListWidgetItem *field = m_fields->currentItem();
    return field ? fieldReference(source->text(), fieldNameOf(*field)) : QString();
}

void TqxInsFieldsForm::Unroll()
{
    if (!m_caption->isRolledUp())
        return;
    m_caption->unroll();
    if (HeightChangedHook)
        HeightChangedHook();
}

bool TqxInsFieldsForm::isRolledUp() const
{
    return m_caption->isRolledUp();
}

void TqxInsFieldsForm::toggleRollUp()
{
    m_caption->toggle();
}

int TqxInsFieldsForm::expandedHeightPixels() const
{
    return m_caption->expandedHeightPixels();
}

void TqxInsFieldsForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rolling up and down tells the owner by itself; here the clerk dragged the size grip.
    const bool byHand = isVisible() && !m_caption->isRolledUp() && event->oldSize().height() >= 0 &&
                        event->oldSize().height() != event->size().height() &&
                        event->oldSize().height() >= RollUpCaption::kRolledUpBelowPixels;
    if (byHand && HeightChangedHook)
        HeightChangedHook();
}

void TqxInsFieldsForm::savePlacement() const
{
    if (!m_settings)
        return;
    FormPlacement::save(*this, *m_settings, className());
    // Saves the height of the upper pane, the data set list.
    m_settings->writeInteger(QStringLiteral("Form\\") + className(), QStringLiteral("SplitterPos"),
                             m_splitter->sizes().value(0));
}

void TqxInsFieldsForm::hideEvent(QHideEvent *event)
{
    // Called only to record the selected source in lastSource before the window goes away.
    CurrentFieldRef();
    savePlacement();
    QWidget::hideEvent(event);
    // Emitted after saving, so a listener sees the stored placement.
    emit hidden();
}

} // namespace tovren::dialogs
