/*
 * A dialog that shows the report's built pages and runs every preview command. The constructor
 * builds the zoom menu and toolbar, then a PreviewPageView with a PreviewPanner for mouse input.
 * resetView and layOutPages keep m_currentPage, m_scale and m_zoomMode in step with the view, and
 * run again after anything that rebuilds, reloads or edits pages. Commands that print, save, load
 * or rebuild call releaseAllPages on the view first. The search keeps its state in m_search and
 * m_lastHit; while a hit is kept, layOutPages scrolls to it instead of to the current page.
 */
#include "report/preview/TqxPreviewForm.h"

#include "report/dialogs/TqxPrintForm.h"
#include "report/engine/TqxExportFilter.h"
#include "report/engine/TqxReport.h"
#include "report/output/PrintJob.h"
#include "report/output/PrinterCalibration.h"
#include "report/output/PrinterPrintDevice.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/MessageBox.h"
#include "report/platform/StringTable.h"
#include "report/preview/EmfPagesPrintSource.h"
#include "report/preview/PreviewPageView.h"
#include "report/preview/PreviewPagesFile.h"
#include "report/preview/PreviewPanner.h"
#include "report/preview/PreviewWindowPlacement.h"
#include "report/preview/PreviewZoomMemory.h"
#include "report/preview/PrintProgress.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace tovren::preview {

namespace {

constexpr int kPreviewCaption = 55207;
constexpr int kErrorCaption = 55206;
constexpr int kGap = 10;

// Loading reads only prepared-report files, so the open dialog offers this one type.
const QString kReportFileFilter = QStringLiteral("预备报表文件 (*.qxp)");

struct ZoomChoice
{
    const char *text;
    ZoomMode mode;
    double factor;
};

// Fixed entries use their percentage as action data (0.75 gives 75) and fit modes use int(mode);
// layOutPages builds the same key to tick the matching entry.
const ZoomChoice kZoomChoices[] = {
    {"200%", ZoomMode::Fixed, 2.0},       {"150%", ZoomMode::Fixed, 1.5},
    {"100%", ZoomMode::Fixed, 1.0},       {"75%", ZoomMode::Fixed, 0.75},
    {"50%", ZoomMode::Fixed, 0.5},        {"25%", ZoomMode::Fixed, 0.25},
    {"10%", ZoomMode::Fixed, 0.1},        {"页宽(&P)", ZoomMode::PageWidth, 0},
    {"全页(&W)", ZoomMode::WholePage, 0}, {"双页(&T)", ZoomMode::TwoPages, 0},
};

QToolButton *makeButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // The window takes every key itself; no button may take the focus or a key press.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TqxPreviewForm::TqxPreviewForm(engine::TqxReport &report, output::TqxPrinter &printerLayer,
                               platform::DialogProvider &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_printerLayer(printerLayer)
    , m_dialogs(dialogs)
    , m_pageCommands(report, dialogs)
{
    const QString caption = platform::LoadLibraryString(kPreviewCaption);
    setWindowTitle(report.Title.isEmpty() ? caption
                                          : caption + QStringLiteral(" - ") + report.Title);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenu();
    buildToolBar();
    // The view draws straight from the report's EMFPages, so any change to those pages must be
    // followed by resetView or layOutPages.
    m_view = new PreviewPageView(m_report.EMFPages(), this);
    layout->addWidget(m_view, 1);
    m_panner = new PreviewPanner(*m_view);
    m_panner->setPressHandler([this](const QPoint &point) { return pressPage(point); });
    if (m_report.OnMouseOverObject) {
        m_panner->setHoverHandler([this](const QPoint &point) {
            const int index = m_view->pageAt(point);
            if (index < 0)
                return Qt::ArrowCursor;
            const QRect r = m_view->pageLayout().pageRects[index];
            // Viewport point to page pixels: add the scroll offset, subtract the page's top-left
            // corner and divide by the scale; e.g. at scale 0.5, a point 100 px right of the
            // page's left edge is page x 200.
            const QPoint content = point + m_view->scrollPosition() - r.topLeft();
            const QPoint pagePoint(int(std::lround(content.x() / m_scale)),
                                   int(std::lround(content.y() / m_scale)));
            model::TqxView *object = m_report.EMFPages().HitTest(index, pagePoint);
            // The report's handler may change the cursor; it starts as the arrow, so a value left
            // untouched means the default.
            int cursor = Qt::ArrowCursor;
            if (object)
                m_report.OnMouseOverObject(*object, cursor);
            return static_cast<Qt::CursorShape>(cursor);
        });
    }
    connect(m_panner, &PreviewPanner::doubleClicked, this, &TqxPreviewForm::doubleClickPage);
    connect(m_panner, &PreviewPanner::contextMenuRequested, this, &TqxPreviewForm::showContextMenu);
    // A resize lays the pages out again, so page-width, whole-page and two-page modes work out
    // their scale anew.
    connect(m_view, &PreviewPageView::viewportResized, this, &TqxPreviewForm::layOutPages);
    // Scrolling by hand moves the current page, except while goToPage or showHit scroll, which
    // turn m_followScroll off.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TqxPreviewForm::followScroll);
    resize(800, 600);
    // applyButtonSet may write the report's initial zoom into PreviewZoomMemory, which resetView
    // then reads, so it has to run first.
    applyButtonSet();
    resetView(true);
}

TqxPreviewForm::~TqxPreviewForm()
{
    m_view->releaseAllPages();
}

void TqxPreviewForm::buildMenu()
{
    m_zoomMenu = new QMenu(this);
    auto *group = new QActionGroup(m_zoomMenu);
    for (const ZoomChoice &choice : kZoomChoices) {
        const ZoomMode mode = choice.mode;
        const double factor = choice.factor;
        QAction *item = m_zoomMenu->addAction(QString::fromUtf8(choice.text), this,
                                              [this, mode, factor] { chooseZoom(mode, factor); });
        item->setCheckable(true);
        item->setActionGroup(group);
        item->setData(mode == ZoomMode::Fixed ? int(std::lround(factor * 100)) : int(mode));
    }
    // The separator and the page commands are kept in m_pageCommandItems; the zoom button hides
    // them all and the context menu shows them only when m_pageCommands is available.
    m_pageCommandItems << m_zoomMenu->addSeparator();
    m_pageCommandItems << m_zoomMenu->addAction(QStringLiteral("编辑页"), this,
                                                &TqxPreviewForm::editPage);
    m_pageCommandItems << m_zoomMenu->addAction(QStringLiteral("增加页"), this,
                                                &TqxPreviewForm::insertPage);
    m_deleteItem =
        m_zoomMenu->addAction(QStringLiteral("删除页"), this, &TqxPreviewForm::deletePage);
    m_pageCommandItems << m_deleteItem;
}

void TqxPreviewForm::buildToolBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("TPanel"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);

    m_zoomButton =
        makeButton(bar, QStringLiteral("ZoomBtn"), QStringLiteral("100%"), QStringLiteral("放缩"));
    m_zoomButton->setMinimumWidth(53);
    connect(m_zoomButton, &QToolButton::clicked, this, [this] {
        for (QAction *item : m_pageCommandItems)
            item->setVisible(false);
        m_zoomMenu->popup(m_zoomButton->mapToGlobal(QPoint(0, m_zoomButton->height())));
    });
    row->addWidget(m_zoomButton);

    // The slots return whether the command ran, which matters to callers of the keys; a clicked
    // connection ignores the value.
    const struct
    {
        const char *name;
        const char *text;
        const char *hint;
        bool (TqxPreviewForm::*slot)();
    } commands[] = {
        {"LoadBtn", "打开", "打开报表", &TqxPreviewForm::loadPages},
        {"SaveBtn", "保存", "保存报表", &TqxPreviewForm::savePages},
        {"PrintBtn", "打印", "打印报表", &TqxPreviewForm::printPages},
        {"PageSetupBtn", "页面设置", "", &TqxPreviewForm::pageSetup},
        {"FindBtn", "查找", "查找文本", &TqxPreviewForm::findText},
    };
    for (const auto &command : commands) {
        QToolButton *button =
            makeButton(bar, QString::fromLatin1(command.name), QString::fromUtf8(command.text),
                       QString::fromUtf8(command.hint));
        connect(button, &QToolButton::clicked, this, command.slot);
        row->addWidget(button);
    }

    const struct
    {
        const char *text;
        void (TqxPreviewForm::*slot)();
    } navigation[] = {{"|<", &TqxPreviewForm::firstPage},
                      {"<", &TqxPreviewForm::priorPage},
                      {">", &TqxPreviewForm::nextPage},
                      {">|", &TqxPreviewForm::lastPage}};
    for (const auto &step : navigation) {
        auto *button = makeButton(bar, QString(), QString::fromLatin1(step.text), QString());
        connect(button, &QToolButton::clicked, this, step.slot);
        row->addWidget(button);
    }
    // A typed page number and Enter go straight to that page of a long batch.
    m_pageEdit = new QLineEdit(bar);
    m_pageEdit->setObjectName(QStringLiteral("PageEdit"));
    // Wide enough for eight digits plus a little padding.
    m_pageEdit->setFixedWidth(m_pageEdit->fontMetrics().horizontalAdvance(u'0') * 8 + 10);
    // The validator keeps out 0 and signs, so toInt gives either a page number of at least 1 or 0
    // for an empty box.
    m_pageEdit->setValidator(new QIntValidator(1, INT_MAX, m_pageEdit));
    m_pageEdit->setToolTip(QStringLiteral("输入页号, 按回车键转到该页"));
    // Only a click gives it the keys; the window's own page keys must keep working.
    m_pageEdit->setFocusPolicy(Qt::ClickFocus);
    connect(m_pageEdit, &QLineEdit::returnPressed, this, [this] {
        const int typed = m_pageEdit->text().toInt();
        // Focus goes back to the window before the jump, because updatePageLabel leaves the box
        // alone while it has focus.
        setFocus();
        // An empty box gives 0 and the page stays; e.g. 999 typed on a 40-page report goes to page
        // 40. With no pages, goToPage returns without moving.
        if (typed >= 1)
            goToPage(std::min(typed, pageCount()));
        // A number past the last page went to the last; the box shows where it went.
        m_pageEdit->setText(QString::number(m_currentPage));
    });
    row->addWidget(m_pageEdit);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setMinimumWidth(77);
    row->addWidget(m_pageLabel);
    addFormImageToggle(*row, *bar);
    row->addStretch(1);

    auto *exit = makeButton(bar, QStringLiteral("ExitBtn"), QStringLiteral("关闭"),
                            QStringLiteral("关闭预览"));
    connect(exit, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(exit);
    static_cast<QVBoxLayout *>(QDialog::layout())->addWidget(bar);
}

void TqxPreviewForm::addFormImageToggle(QHBoxLayout &row, QWidget &bar)
{
    m_formImageButton =
        makeButton(&bar, QStringLiteral("FormImageBtn"), QStringLiteral("显示表格底图"),
                   QStringLiteral("在页面下显示表格底图（底图不打印）"));
    m_formImageButton->setCheckable(true);
    connect(m_formImageButton, &QToolButton::toggled, this,
            [this](bool show) { m_view->setShowFormImages(show); });
    row.addWidget(m_formImageButton);
}

void TqxPreviewForm::applyButtonSet()
{
    const engine::TqxPreviewButtons set = m_report.PreviewButtons;
    const struct
    {
        const char *name;
        int button;
    } shown[] = {{"ZoomBtn", engine::pbZoom}, {"LoadBtn", engine::pbLoad},
                 {"SaveBtn", engine::pbSave}, {"PrintBtn", engine::pbPrint},
                 {"FindBtn", engine::pbFind}, {"PageSetupBtn", engine::pbPageSetup},
                 {"ExitBtn", engine::pbExit}};
    for (const auto &entry : shown) {
        // Buttons are found by object name, so these names must match the ones given in
        // buildToolBar.
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(entry.name)))
            button->setVisible((set & entry.button) != 0);
    }
    // Printing and page setup need at least one listed printer; Ctrl+P checks this same enabled
    // state.
    const bool printerListed = !m_printerLayer.printerNames().isEmpty();
    findChild<QToolButton *>(QStringLiteral("PrintBtn"))->setEnabled(printerListed);
    findChild<QToolButton *>(QStringLiteral("PageSetupBtn"))->setEnabled(printerListed);

    // The report's initial zoom is written into the remembered mode that resetView reads;
    // pzDefault keeps whatever mode was remembered last.
    switch (m_report.InitialZoom) {
    case engine::pzPageWidth:
        PreviewZoomMemory::last().mode = ZoomMode::PageWidth;
        break;
    case engine::pzOnePage:
        PreviewZoomMemory::last().mode = ZoomMode::WholePage;
        break;
    case engine::pzTwoPages:
        PreviewZoomMemory::last().mode = ZoomMode::TwoPages;
        break;
    case engine::pzDefault:
        break;
    }
}

void TqxPreviewForm::setPageEditor(PreviewPageEditor *editor)
{
    m_pageCommands.setEditor(editor);
}

int TqxPreviewForm::pageCount() const
{
    return static_cast<int>(m_report.EMFPages().Count());
}

QString TqxPreviewForm::pageLabelText() const
{
    return m_pageLabel->text();
}

QList<QRect> TqxPreviewForm::pageRects() const
{
    return m_view->pageLayout().pageRects;
}

void TqxPreviewForm::resetView(bool toFirstPage)
{
    // Scale and mode come from the last zoom remembered; layOutPages may replace the scale for the
    // fit modes.
    m_scale = PreviewZoomMemory::last().scale;
    m_zoomMode = PreviewZoomMemory::last().mode;
    if (toFirstPage) {
        m_currentPage = 1;
        m_view->setScrollPosition(QPoint(0, 0));
    }
    // Keeps the page in range after pages were removed or replaced; e.g. page 12 of a report now 8
    // pages long becomes 8, and an empty report still gives 1.
    m_currentPage = std::clamp(m_currentPage, 1, std::max(1, pageCount()));
    // A hit from an earlier search may point at a page that no longer holds the text.
    m_lastHit.reset();
    m_view->clearHighlight();
    updatePageLabel();
    layOutPages();
    m_view->releaseAllPages();
    // The last remaining page cannot be deleted.
    m_deleteItem->setEnabled(pageCount() > 1);
    m_formImageButton->setVisible(m_view->hasFormImages());
    m_view->viewport()->update();
}

void TqxPreviewForm::firstPage()
{
    goToPage(1);
}

void TqxPreviewForm::priorPage()
{
    goToPage(m_currentPage - 1);
}

void TqxPreviewForm::nextPage()
{
    goToPage(m_currentPage + 1);
}

void TqxPreviewForm::lastPage()
{
    goToPage(pageCount());
}

void TqxPreviewForm::goToPage(int pageNumber)
{
    if (pageCount() == 0)
        return;
    // Numbers out of range are clamped, so "prior" on page 1 and "next" on the last page stay
    // where they are.
    m_currentPage = std::clamp(pageNumber, 1, pageCount());
    updatePageLabel();
    // Without this, the scroll would reach followScroll, which could set a different page current
    // when several pages fit in the view and the target is not the one at the top.
    const QScopedValueRollback noFollow(m_followScroll, false);
    m_view->scrollToPage(m_currentPage - 1);
}

void TqxPreviewForm::followScroll()
{
    if (!m_followScroll || pageCount() == 0)
        return;
    const int index = m_view->pageAtTop();
    // A negative index leaves the current page as it is.
    if (index >= 0 && index + 1 != m_currentPage) {
        m_currentPage = index + 1;
        updatePageLabel();
    }
}

void TqxPreviewForm::chooseZoom(ZoomMode mode, double factor)
{
    if (mode == ZoomMode::Fixed)
        setZoomFactor(factor);
    else
        setZoomMode(mode);
}

void TqxPreviewForm::setZoomMode(ZoomMode mode)
{
    if (pageCount() == 0)
        return;
    m_zoomMode = mode;
    // The page width changes with the zoom, so the horizontal scroll is reset to the left edge.
    m_view->horizontalScrollBar()->setValue(0);
    m_view->releaseAllPages();
    layOutPages();
    // Remembered after layOutPages, so the stored scale is the one a fit mode worked out.
    PreviewZoomMemory::last() = {m_scale, m_zoomMode};
}

void TqxPreviewForm::setZoomFactor(double factor)
{
    // Written as !(factor > 0) so that NaN is rejected as well as zero and negative factors.
    if (!(factor > 0) || pageCount() == 0)
        return;
    m_scale = factor;
    setZoomMode(ZoomMode::Fixed);
}

void TqxPreviewForm::layOutPages()
{
    // With no view yet nothing happens; with no pages the view gets an empty layout.
    if (!m_view || pageCount() == 0) {
        if (m_view)
            m_view->setPagePlaces({});
        return;
    }
    engine::TqxEMFPages &pages = m_report.EMFPages();
    QList<QSize> sizes;
    sizes.reserve(pages.Count());
    for (qsizetype i = 0; i < pages.Count(); ++i) {
        const model::TqxPageMetrics &metrics = pages.Page(i).metrics;
        sizes.append(QSize(metrics.PaperWidthPx, metrics.PaperHeightPx));
    }
    // PreviewLayout places the pages around the current page; in fit modes the scale it returns
    // replaces m_scale.
    const PreviewLayout::Result placed = PreviewLayout::layOut(
        sizes, m_currentPage - 1, m_view->viewport()->size(), m_zoomMode, m_scale);
    m_scale = placed.scale;
    // E.g. a page-width scale of 0.873 shows as 87%.
    m_zoomButton->setText(QString::number(std::lround(m_scale * 100)) + u'%');
    const int checked =
        m_zoomMode == ZoomMode::Fixed ? int(std::lround(m_scale * 100)) : int(m_zoomMode);
    for (QAction *item : m_zoomMenu->actions()) {
        if (item->isCheckable())
            item->setChecked(item->data().toInt() == checked);
    }
    m_view->setPagePlaces(placed);
    // After any new layout, a kept search hit is brought into view again; otherwise the current
    // page is.
    if (m_lastHit)
        showHit();
    else
        goToPage(m_currentPage);
}

void TqxPreviewForm::updatePageLabel()
{
    // The box is left alone while the user is typing in it.
    if (!m_pageEdit->hasFocus())
        m_pageEdit->setText(pageCount() == 0 ? QString() : QString::number(m_currentPage));
    m_pageLabel->setText(
        pageCount() == 0
            ? QString()
            : QStringLiteral("第 %1 页，共 %2 页").arg(m_currentPage).arg(pageCount()));
}

bool TqxPreviewForm::pressPage(const QPoint &viewportPoint)
{
    const int index = m_view->pageAt(viewportPoint);
    if (index < 0)
        return false;
    // The point is mapped to page pixels only when there is a click handler, the same way as for
    // hovering; an object that is hit takes the click and the current page stays.
    if (m_report.OnObjectClick) {
        const QRect r = m_view->pageLayout().pageRects[index];
        const QPoint content = viewportPoint + m_view->scrollPosition() - r.topLeft();
        const QPoint pagePoint(int(std::lround(content.x() / m_scale)),
                               int(std::lround(content.y() / m_scale)));
        if (model::TqxView *object = m_report.EMFPages().HitTest(index, pagePoint)) {
            m_report.OnObjectClick(*object);
            return true;
        }
    }
    // Otherwise the pressed page becomes current without scrolling.
    m_currentPage = index + 1;
    updatePageLabel();
    return false;
}

void TqxPreviewForm::doubleClickPage(const QPoint &viewportPoint)
{
    const int index = m_view->pageAt(viewportPoint);
    if (index >= 0) {
        m_currentPage = index + 1;
        updatePageLabel();
    }
    // A double click makes the page under the pointer current, then edits it when the page
    // commands are available.
    if (m_pageCommands.available())
        editPage();
}

void TqxPreviewForm::showContextMenu(const QPoint &globalPoint)
{
    if (pageCount() == 0)
        return;
    const bool commands = m_pageCommands.available();
    // Unlike the zoom button, which always hides these.
    for (QAction *item : m_pageCommandItems)
        item->setVisible(commands);
    m_zoomMenu->popup(globalPoint);
}

void TqxPreviewForm::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // QDialog::keyPressEvent is never called, so Enter triggers no default button and Esc is
    // handled here.
    event->accept();
    // With no pages, Esc is the only key that does anything.
    if (pageCount() == 0) {
        if (event->key() == Qt::Key_Escape)
            accept();
        return;
    }
    QScrollBar *vertical = m_view->verticalScrollBar();
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - PreviewPageView::kSmallStep);
        return;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + PreviewPageView::kSmallStep);
        return;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - PreviewPageView::kSmallStep);
        return;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + PreviewPageView::kSmallStep);
        return;
    case Qt::Key_PageUp:
        if (control)
            priorPage();
        else
            vertical->setValue(vertical->value() - PreviewPageView::kLargeStep);
        return;
    case Qt::Key_PageDown:
        if (control)
            nextPage();
        else
            vertical->setValue(vertical->value() + PreviewPageView::kLargeStep);
        return;
    case Qt::Key_Space:
        // Space opens the zoom menu through the zoom button's click handler.
        m_zoomButton->click();
        return;
    case Qt::Key_Escape:
        // Closing the preview is a normal end, not a cancel.
        accept();
        return;
    case Qt::Key_F3:
        // Ctrl+F3 is taken and does nothing.
        if (!control)
            findNext();
        return;
    default:
        break;
    }
    // Only Ctrl combinations are left to handle.
    if (!control)
        return;
    switch (event->key()) {
    case Qt::Key_Home:
        // Ctrl+Home scrolls to the top and lets followScroll make page 1 current; Ctrl+End goes
        // through goToPage.
        vertical->setValue(0);
        break;
    case Qt::Key_End:
        lastPage();
        break;
    case Qt::Key_O:
        loadPages();
        break;
    case Qt::Key_S:
        savePages();
        break;
    case Qt::Key_P:
        // A disabled toolbar button cannot be clicked, so the key checks the same state.
        if (findChild<QToolButton *>(QStringLiteral("PrintBtn"))->isEnabled())
            printPages();
        break;
    case Qt::Key_F:
        findText();
        break;
    case Qt::Key_E:
        if (m_pageCommands.available())
            editPage();
        break;
    default:
        break;
    }
}

void TqxPreviewForm::showEvent(QShowEvent *event)
{
    // Restored only for shows the program asks for (show or exec), not for those the window system
    // sends, such as restoring a minimised window.
    if (m_settings && !event->spontaneous())
        PreviewWindowPlacement::restore(*this, *m_settings);
    QDialog::showEvent(event);
}

void TqxPreviewForm::done(int result)
{
    // Every way out (the exit button, Esc, the window's close box) ends here while the window
    // still has its last geometry.
    if (m_settings && isVisible())
        PreviewWindowPlacement::save(*this, *m_settings);
    m_view->releaseAllPages();
    QDialog::done(result);
}

void TqxPreviewForm::closeEvent(QCloseEvent *event)
{
    m_view->releaseAllPages();
    QDialog::closeEvent(event);
}

void TqxPreviewForm::showError(const QString &text)
{
    m_dialogs.messageBox(text, platform::LoadLibraryString(kErrorCaption),
                         platform::mb_Ok | platform::mb_IconError);
}

void TqxPreviewForm::showReportFailure()
{
    // A report with a message sink has told the operator already, and a build stopped by the
    // operator or a vetoed export leaves no text: an empty box would explain nothing.
    if (!m_report.messages() && !m_report.lastMessage().isEmpty())
        showError(m_report.lastMessage());
}

bool TqxPreviewForm::findText()
{
    if (pageCount() == 0)
        return false;
    std::optional<PreviewSearchRequest> request;
    if (m_searchDialog) {
        // An installed search callback supplies the request in place of TqxPreviewSearchForm.
        request = m_searchDialog();
    } else {
        TqxPreviewSearchForm dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            request = dialog.request();
    }
    // A cancelled dialog gives no request, and so false.
    return request && find(*request);
}

bool TqxPreviewForm::find(const PreviewSearchRequest &request)
{
    if (pageCount() == 0)
        return false;
    m_search.setText(request.text, request.matchCase);
    // Either resumes on the current page or starts again at the first page.
    if (request.fromCurrentPage)
        m_search.continueOn(m_currentPage - 1);
    else
        m_search.restartAt(0);
    return continueSearch(request.text, false);
}

bool TqxPreviewForm::findNext()
{
    if (pageCount() == 0 || !m_search.hasText())
        return false;
    // F3 goes on from the current page, so moving to another page between searches changes where
    // the next match is looked for.
    m_search.continueOn(m_currentPage - 1);
    return continueSearch(m_searchText, true);
}

bool TqxPreviewForm::continueSearch(const QString &text, bool goingOn)
{
    // Kept so findNext can name the same text in its message.
    m_searchText = text;
    const std::optional<PreviewSearch::Hit> hit = m_search.findNext(m_report.EMFPages());
    if (!hit) {
        // A highlight left from the last match would read as this search's answer.
        m_lastHit.reset();
        m_view->clearHighlight();
        m_dialogs.messageBox((goingOn ? QStringLiteral("后面没有找到更多的 “%1”。")
                                      : QStringLiteral("没有找到 “%1”。"))
                                 .arg(text),
                             QStringLiteral("查找"),
                             platform::mb_Ok | platform::mb_IconInformation);
        return false;
    }
    m_lastHit = hit;
    // The hit's page becomes current, and showHit then scrolls to it.
    m_currentPage = hit->pageIndex + 1;
    updatePageLabel();
    showHit();
    return true;
}

void TqxPreviewForm::showHit()
{
    const QRect page = m_view->pageLayout().pageRects.value(m_lastHit->pageIndex);
    const QRect found = m_lastHit->bounds;
    // Hit bounds are in page pixels; scaling them and offsetting by the page's rect gives view
    // content coordinates, e.g. a word at (200, 400) on a page placed at (10, 10) at scale 0.5
    // lands at (110, 210).
    const QRect onScreen(page.left() + int(std::lround(found.left() * m_scale)),
                         page.top() + int(std::lround(found.top() * m_scale)),
                         int(std::lround(found.width() * m_scale)),
                         int(std::lround(found.height() * m_scale)));
    const QSize view = m_view->viewport()->size();
    // Show the page's top-left corner when the text fits in the view from there; otherwise
    // bring the text's far edge just inside the view.
    QPoint position(page.left() - kGap, page.top() - kGap);
    // E.g. view height 600 and page top 10 give y 0; with the text's bottom at 800, 800 − 0 ≥ 600,
    // so y becomes 800 + 1 + 10 − 600 = 211, leaving the text 10 px above the view's lower edge.
    if (onScreen.bottom() - position.y() >= view.height())
        position.setY(onScreen.bottom() + 1 + kGap - view.height());
    if (onScreen.right() - position.x() >= view.width())
        position.setX(onScreen.right() + 1 + kGap - view.width());
    // The scroll must not change m_currentPage, which continueSearch has already set to the hit's
    // page.
    const QScopedValueRollback noFollow(m_followScroll, false);
    m_view->setScrollPosition(position);
    m_view->setHighlight(onScreen);
}

bool TqxPreviewForm::savePages()
{
    if (pageCount() == 0)
        return false;
    const platform::FileChoice choice = m_dialogs.chooseFileToSave(
        QStringLiteral("保存报表"), m_exportFilters.dialogFilter(), m_report.Title, 0);
    if (choice.fileName.isEmpty())
        return false;
    // The type chosen in the dialog decides the format, whatever the typed name ends in.
    const int type = std::clamp(choice.filterIndex, 0, m_exportFilters.typeCount() - 1);
    const QString target = m_exportFilters.fileNameFor(type, choice.fileName);
    // The dialog only asked about replacing the name as typed.
    if (target != choice.fileName && QFileInfo::exists(target) &&
        m_dialogs.messageBox(
            QStringLiteral("文件 %1 已存在。\n要替换它吗?").arg(QDir::toNativeSeparators(target)),
            QStringLiteral("保存报表"),
            platform::mb_YesNo | platform::mb_IconQuestion) != platform::mrYes)
        return false;
    bool saved = false;
    // No filter means the prepared-report type.
    if (std::unique_ptr<engine::TqxExportFilter> filter = m_exportFilters.filterAt(type))
        saved = m_report.ExportPages(*filter, target);
    else
        saved = m_report.SavePagesFile(target);
    m_view->releaseAllPages();
    m_view->viewport()->update();
    // Only failures get a message; showReportFailure shows one only when the report left a text
    // and has no message sink.
    if (!saved)
        showReportFailure();
    return saved;
}

bool TqxPreviewForm::saveRecordFiles()
{
    if (pageCount() == 0 || !m_recordFiles)
        return false;
    // Kept for the session, so the next batch goes where the last one went.
    static QString lastFolder;
    // With no earlier folder, the dialog starts in the current directory.
    const QString folder =
        m_dialogs.chooseFolder(QStringLiteral("每条记录一个 PDF 文件: 选择文件夹"),
                               lastFolder.isEmpty() ? QDir::currentPath() : lastFolder);
    if (folder.isEmpty())
        return false;
    lastFolder = folder;
    m_view->releaseAllPages();
    const bool written = m_recordFiles(folder);
    m_view->viewport()->update();
    return written;
}

void TqxPreviewForm::setRecordFilesExport(RecordFilesExport exporter)
{
    m_recordFiles = std::move(exporter);
    auto *save = findChild<QToolButton *>(QStringLiteral("SaveBtn"));
    // Without an exporter, the Save button goes back to a plain button with no menu.
    if (!m_recordFiles) {
        save->setPopupMode(QToolButton::DelayedPopup);
        save->setMenu(nullptr);
        return;
    }
    // The menu is made once, as a child of the Save button, so a later call only attaches it
    // again.
    if (!m_saveMenu) {
        m_saveMenu = new QMenu(save);
        m_saveMenu->addAction(QStringLiteral("保存报表(&S)..."), this, &TqxPreviewForm::savePages);
        m_saveMenu->addAction(QStringLiteral("每条记录一个 PDF 文件(&E)..."), this,
                              &TqxPreviewForm::saveRecordFiles);
    }
    save->setMenu(m_saveMenu);
    save->setPopupMode(QToolButton::MenuButtonPopup);
    save->setToolTip(QStringLiteral("保存报表; 点箭头可每条记录保存一个 PDF 文件"));
}

bool TqxPreviewForm::loadPages()
{
    if (pageCount() == 0)
        return false;
    const QString chosen = m_dialogs.openFileName(QStringLiteral("打开报表"), kReportFileFilter);
    if (chosen.isEmpty())
        return false;
    m_view->releaseAllPages();
    // On failure, the view is only repainted; the current page and zoom are kept.
    if (!PreviewPagesFile::load(m_report, chosen)) {
        showReportFailure();
        m_view->viewport()->update();
        return false;
    }
    // A newly loaded file starts at page 1.
    resetView(true);
    return true;
}

bool TqxPreviewForm::printPages()
{
    if (pageCount() == 0)
        return false;
    if (m_report.BuildCancelled()) {
        // E.g. a build cancelled at 12 of an expected 40 pages asks about 12 of 40; when the
        // expected count is not larger than the pages present, the wording without a total is
        // used.
        const QString question =
            m_report.ExpectedPageCount > pageCount()
                ? QStringLiteral(
                      "生成已被取消, 这里只有 %1 页, 而不是全部 %2 页。\n仍要打印这些页吗?")
                      .arg(pageCount())
                      .arg(m_report.ExpectedPageCount)
                : QStringLiteral("生成已被取消, 这里只有 %1 页, 不是全部的页。\n仍要打印这些页吗?")
                      .arg(pageCount());
        if (m_dialogs.messageBox(question, QStringLiteral("确认"),
                                 platform::mb_YesNo | platform::mb_IconQuestion) != platform::mrYes)
            return false;
    }
    dialogs::TqxPrintForm dialog(m_printerLayer, m_dialogs, this);
    dialog.setCopies(m_report.DefaultCopies);
    dialog.setCollate(m_report.DefaultCollate);
    dialog.setCurrentPage(m_currentPage);
    dialog.setPageCount(pageCount());
    dialog.setCalibrationAccess({m_settings, &m_dialogs, m_calibrationPagePrinter});
    if (dialog.exec() != QDialog::Accepted)
        return false;

    std::unique_ptr<output::PrintDevice> device;
    // An installed device factory takes precedence. Otherwise a high-resolution QPrinter is kept
    // in m_printer, so it outlives the device that refers to it, and it is given the active
    // printer's name unless the virtual printer is active.
    if (m_deviceFactory) {
        device = m_deviceFactory();
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!m_printerLayer.isVirtualActive())
            m_printer->setPrinterName(
                m_printerLayer.printerNames().value(m_printerLayer.activeIndex()));
        device = std::make_unique<output::PrinterPrintDevice>(*m_printer);
    }
    // A null device from the factory ends the print with false and no message.
    if (!device)
        return false;
    m_view->releaseAllPages();
    EmfPagesPrintSource source(m_report.EMFPages());
    output::PrintJob job(m_printerLayer, source, *device);
    // The printer's calibration moves what it prints; the pages themselves stay as designed.
    if (m_settings)
        job.setCalibration(
            output::PrinterCalibrations(*m_settings)
                .read(m_printerLayer.printerNames().value(m_printerLayer.activeIndex())));
    output::PrintJob::Outcome outcome = output::PrintJob::Outcome::Failed;
    {
        const PrintProgress progress(m_report); // down again before any message
        outcome = job.run(dialog.printParameters(), m_report.documentName(), progress.hooks());
    }
    // After printing, the view stays on the current page rather than going back to page 1.
    resetView(false);
    if (outcome == output::PrintJob::Outcome::Failed)
        showError(job.errorString());
    // Only Finished counts as printed; any outcome other than Failed returns false without a
    // message.
    return outcome == output::PrintJob::Outcome::Finished;
}

bool TqxPreviewForm::pageSetup()
{
    if (pageCount() == 0)
        return false;
    const PageSetupChoice initial = PreviewPageSetup::initialChoice(m_report.EMFPages());
    const std::optional<PageSetupChoice> choice =
        m_pageSetupDialog ? m_pageSetupDialog(initial)
                          : PreviewPageSetup::askWithDialog(initial, m_view);
    if (!choice)
        return false;
    PreviewPageSetup::apply(m_report, *choice);
    m_view->releaseAllPages();
    // The new setup changes the layout, so every page is built again and the view goes back to
    // page 1.
    const bool built = m_report.BuildPages();
    resetView(true);
    if (!built)
        showReportFailure();
    return built;
}

bool TqxPreviewForm::editPage()
{
    if (!m_pageCommands.editPage(m_currentPage - 1))
        return false;
    // Editing and inserting keep the current page, which resetView clamps; deleting goes back to
    // page 1.
    resetView(false);
    return true;
}

bool TqxPreviewForm::insertPage()
{
    if (!m_pageCommands.insertPage(m_currentPage - 1))
        return false;
    resetView(false);
    return true;
}

bool TqxPreviewForm::deletePage()
{
    if (!m_pageCommands.deletePage(m_currentPage - 1))
        return false;
    resetView(true);
    return true;
}

} // namespace tovren::preview
