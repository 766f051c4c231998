/*
 * Builds the main window's widgets by hand at fixed pixel positions: a top panel of SQL, printing
 * and database controls, the query grid, a bottom bar with the navigator and a find box, and the
 * status bar. Each create function keeps its widgets in TForm1 members and connects their signals
 * to the window's slots. The print-scope row shows its record boxes only for one choice, and
 * printScope reads that choice back from the combo box's item data. resizeEvent keeps the SQL box
 * and its check box tied to the right edge once the panel exists. fitColumns sizes grid columns
 * only while the query is active and has fields.
 */
#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"
#include "app/ui/DbGridModel.h"
#include "app/ui/DbNavigator.h"
#include "app/ui/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <climits>

namespace tovren::app {

namespace {

// Fixed height of the top panel; its lowest controls start at y 94 to 99, so moving a row down
// means raising this too.
constexpr int kPanelHeight = 121;
// Height given to the navigator in the bottom bar, whose layout fits its other widgets beside it.
constexpr int kNavigatorHeight = 37;
// The SQL box and its check box follow the window's right edge at their designed distances.
constexpr int kSqlBoxLeft = 104;
// Matches the 113 px width CheckBox1 gets in createPanel; resizeEvent puts the box's left edge at
// the window width minus this and the right margin.
constexpr int kResultSetBoxWidth = 113;
constexpr int kResultSetBoxRightMargin = 49;
// Space kept between the right end of the SQL box and the check box's left edge.
constexpr int kResultSetBoxGap = 7;
// Upper limit in pixels that fitColumns allows a column after sizing it to its contents.
constexpr int kWidestFittedColumnPx = 320;

// Moves and sizes a widget in its parent's coordinates; a height of zero or less means the
// widget's own size-hint height. Returning the widget lets creation, placement and member
// assignment sit in one expression.
template<typename Widget>
Widget *place(Widget *widget, int left, int top, int width, int height = -1)
{
    widget->move(left, top);
    widget->resize(width, height > 0 ? height : widget->sizeHint().height());
    return widget;
}

} // namespace

// The panel has no layout, so every child is placed by absolute coordinates and only resizeEvent
// moves anything later.
QWidget *TForm1::createPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(kPanelHeight);

    Button1 = place(new QPushButton(QStringLiteral("执行SQL"), panel), 16, 16, 75, 25);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Starts with InfoTable's browse statement read as Latin-1; the 537 px width here and
    // CheckBox1's x of 648 only hold until the first resize, when resizeEvent recomputes both.
    Edit1 = place(new QLineEdit(QString::fromLatin1(db::InfoTable::kBrowseSql), panel), 104, 16,
                  537, 21);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = place(new QCheckBox(QStringLiteral("返回结果集"), panel), 648, 21, 113, 17);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    Label1 = place(new QLabel(QStringLiteral("打印多少个记录:"), panel), 8, 53, 97, 13);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEdit1 = place(new QSpinBox(panel), 106, 48, 81, 22);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The box has no bounds at all: negative numbers are allowed and mean "keep the last range".
    SpinEdit1->setRange(INT_MIN, INT_MAX);
    // The record count a print uses when the scope is the first records.
    SpinEdit1->setValue(5);

    Button4 = place(new QPushButton(QStringLiteral("预览 && 打印"), panel), 208, 48, 100, 25);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = place(new QPushButton(QStringLiteral("报表设计"), panel), 328, 48, 100, 25);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button6 =
        place(new QPushButton(QStringLiteral("从Excel模板导入数据"), panel), 448, 48, 120, 25);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button5->setToolTip(QStringLiteral("在设计器中修改证书模板, 例如让字段对准预印的表格"));
    // Placed after creation because its width is at least 90 px but grows to the text's size hint
    // when that is wider.
    PhotoButton = new QPushButton(QStringLiteral("导入照片..."), panel);
    PhotoButton->setObjectName(QStringLiteral("PhotoButton"));
    PhotoButton->setToolTip(QStringLiteral("把以学号或身份证号命名的照片文件存入数据库"));
    place(PhotoButton, 698, 48, std::max(90, PhotoButton->sizeHint().width()), 25);

    // Sits between Button6, which ends at x 568, and PhotoButton at x 698: 20 px and 10 px apart.
    StoreButton = place(new QPushButton(QStringLiteral("选择数据库"), panel), 588, 48, 100, 25);
    StoreButton->setObjectName(QStringLiteral("StoreButton"));
    StoreButton->setToolTip(QStringLiteral("换用另一个数据库, 以后启动时也用它"));
    // The menu is parented to the button, so it is deleted with it; each action runs its slot on
    // the window.
    auto *storeMenu = new QMenu(StoreButton);
    storeMenu->addAction(QStringLiteral("打开数据库文件..."), this, &TForm1::chooseStoreFile);
    storeMenu->addAction(QStringLiteral("连接数据库服务器..."), this, &TForm1::chooseStoreServer);
    StoreButton->setMenu(storeMenu);

    CheckBox2 = place(new QCheckBox(QStringLiteral("显示中文字段名"), panel), 8, 99, 225, 17);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // The print-scope row is placed inside the panel at (248, 94), to the right of CheckBox2.
    createPrintScopeRow(panel);

    Button2 = place(new QPushButton(QStringLiteral("填充空白字段"), panel), 688, 88, 89, 25);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = place(new QPushButton(QStringLiteral("测试"), panel), 688, 72, 75, 25);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Both buttons are built and connected below, but stay hidden and disabled, so neither can be
    // clicked from the window.
    for (QPushButton *hidden : {Button2, Button3}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }

    // Button1 and the Enter key in the SQL box run the same Button1Click slot.
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::Button1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(PhotoButton, &QPushButton::clicked, this, &TForm1::importPhotos);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    return panel;
}

// Builds the row of the scope label, the scope combo box and the first and last record boxes, and
// returns it already placed in the panel.
QWidget *TForm1::createPrintScopeRow(QWidget *panel)
{
    auto *row = new QWidget(panel);
    row->setObjectName(QStringLiteral("PrintScopeRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("打印范围:"), row));
    PrintScopeBox = new QComboBox(row);
    PrintScopeBox->setObjectName(QStringLiteral("PrintScopeBox"));
    // Each item carries its PrintScope value as int data, and printScope casts currentData back,
    // so the item order can change without changing what each item means.
    PrintScopeBox->addItem(QStringLiteral("按上面的数目"), int(PrintScope::FirstRecords));
    PrintScopeBox->addItem(QStringLiteral("当前记录"), int(PrintScope::CurrentRecord));
    PrintScopeBox->addItem(QStringLiteral("指定的记录"), int(PrintScope::RecordSpan));
    layout->addWidget(PrintScopeBox);

    m_spanControls = new QWidget(row);
    auto *span = new QHBoxLayout(m_spanControls);
    span->setContentsMargins(0, 0, 0, 0);
    span->setSpacing(4);
    SpanFirstBox = new QSpinBox(m_spanControls);
    SpanFirstBox->setObjectName(QStringLiteral("SpanFirstBox"));
    SpanLastBox = new QSpinBox(m_spanControls);
    SpanLastBox->setObjectName(QStringLiteral("SpanLastBox"));
    // Record numbers count from one here, as printCertificates also does when it passes recNo() +
    // 1; the minimum width fits seven digits plus 24 px for the arrows.
    for (QSpinBox *box : {SpanFirstBox, SpanLastBox}) {
        box->setRange(1, INT_MAX);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 24);
    }
    span->addWidget(new QLabel(QStringLiteral("从第"), m_spanControls));
    span->addWidget(SpanFirstBox);
    span->addWidget(new QLabel(QStringLiteral("条到第"), m_spanControls));
    span->addWidget(SpanLastBox);
    span->addWidget(new QLabel(QStringLiteral("条"), m_spanControls));
    layout->addWidget(m_spanControls);
    row->move(248, 94);
    // The row sits outside any layout: it takes its width from its shown parts, so it is
    // measured again whenever the record controls come or go, and the window's minimum width
    // is taken with them shown.
    row->adjustSize();
    m_printScopeRowRight = row->geometry().right();
    // Hidden to match the combo box's first item, FirstRecords, with which the window starts.
    m_spanControls->setVisible(false);
    row->adjustSize();
    // On each choice the record boxes show only for RecordSpan and the count box works only for
    // FirstRecords, the one scope that reads it; the row pointer stays valid because the panel
    // owns the row.
    connect(PrintScopeBox, &QComboBox::currentIndexChanged, this, [this, row] {
        m_spanControls->setVisible(printScope() == PrintScope::RecordSpan);
        SpinEdit1->setEnabled(printScope() == PrintScope::FirstRecords);
        row->adjustSize();
    });
    return row;
}

// Creates the grid over the query Aqy and returns it for the window to place; the grid is kept in
// DBGrid1 for fitColumns and the print code.
QTableView *TForm1::createGrid()
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model reads the query Aqy and is parented to the grid, so it is deleted with it.
    m_gridModel = new DbGridModel(*Aqy, DBGrid1);
    DBGrid1->setModel(m_gridModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed row heights let a table of a hundred thousand rows scroll without measuring rows.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 6 px.
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(18);
    DBGrid1->horizontalHeader()->setDefaultSectionSize(90);
    // A click on a column title sorts by it, a second click the other way round.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    // Index -1 means no column shows a sort arrow until a title is clicked.
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    return DBGrid1;
}

// The navigator gets stretch factor 1, so it takes all width the find box leaves over.
QWidget *TForm1::createBottomBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(6);
    DBNavigator1 = new DbNavigator(*Aqy, m_dialogs, bar);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setFixedHeight(kNavigatorHeight);
    // Record conflicts the navigator meets on saving are passed on to settleConflict.
    DBNavigator1->setConflictHandler(
        [this](const db::ERecordConflict &conflict) { settleConflict(conflict); });
    layout->addWidget(DBNavigator1, 1);
    layout->addWidget(new QLabel(QStringLiteral("查找:"), bar));
    FindEdit = new QLineEdit(bar);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("姓名、学号或身份证号"));
    FindEdit->setToolTip(QStringLiteral("输入姓名或号码, 按回车键转到下一个相符的记录"));
    // The find box never gets narrower than its own placeholder text plus 24 px.
    FindEdit->setMinimumWidth(
        FindEdit->fontMetrics().horizontalAdvance(QStringLiteral("姓名、学号或身份证号")) + 24);
    connect(FindEdit, &QLineEdit::returnPressed, this, &TForm1::findRecord);
    layout->addWidget(FindEdit);
    return bar;
}

// Permanent widgets sit at the right end of the bar in the order added: template name, restore
// button, then database name.
QStatusBar *TForm1::createStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    m_templateLabel = new QLabel(StatusBar1);
    m_templateLabel->setObjectName(QStringLiteral("TemplateLabel"));
    StatusBar1->addPermanentWidget(m_templateLabel);
    RestoreTemplateButton = new QPushButton(QStringLiteral("恢复内置模板..."), StatusBar1);
    RestoreTemplateButton->setObjectName(QStringLiteral("RestoreTemplateButton"));
    RestoreTemplateButton->setFlat(true);
    RestoreTemplateButton->setToolTip(
        QStringLiteral("不再使用在设计器中保存的证书模板, 改用程序内置的 (保存的留作备份)"));
    connect(RestoreTemplateButton, &QPushButton::clicked, this, &TForm1::restoreBuiltInTemplate);
    StatusBar1->addPermanentWidget(RestoreTemplateButton);
    m_storeLabel = new QLabel(StatusBar1);
    m_storeLabel->setObjectName(QStringLiteral("StoreLabel"));
    StatusBar1->addPermanentWidget(m_storeLabel);
    return StatusBar1;
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    // Edit1 is still null for any resize that comes before createPanel has run, so nothing is
    // placed then.
    QWidget::resizeEvent(event);
    if (!Edit1)
        return;
    // For a 1000 px window: 1000 - 49 - 113 = 838 for the check box, and the SQL box gets 838 - 7
    // - 104 = 727 px; a 300 px window would give 27, so the 200 px floor applies.
    const int resultSetLeft = width() - kResultSetBoxRightMargin - kResultSetBoxWidth;
    CheckBox1->move(resultSetLeft, CheckBox1->y());
    Edit1->resize(std::max(200, resultSetLeft - kResultSetBoxGap - kSqlBoxLeft), Edit1->height());
}

// Sizes columns to their text, then narrows any wider than 320 px; narrower columns keep their
// fitted width.
void TForm1::fitColumns()
{
    if (!Aqy->isActive() || Aqy->fieldCount() == 0)
        return;
    // Measures the rows near the top only, so a hundred thousand rows cost nothing more.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(200);
    DBGrid1->resizeColumnsToContents();
    // Walks the query's field count, taking grid columns to be one per field.
    for (int column = 0; column < Aqy->fieldCount(); ++column) {
        if (DBGrid1->columnWidth(column) > kWidestFittedColumnPx)
            DBGrid1->setColumnWidth(column, kWidestFittedColumnPx);
    }
}

// Turns the chosen combo item's int data back into the scope it was stored from.
PrintScope TForm1::printScope() const
{
    return PrintScope(PrintScopeBox->currentData().toInt());
}

} // namespace tovren::app
