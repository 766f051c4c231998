// The designer window's parts: its bars, menus, tool windows and the commands they run.
#include "report/designer/DesignerActions.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/FieldListWindow.h"
#include "report/designer/FormattingToolBars.h"
#include "report/designer/InsertFieldsCommand.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/PageScrollBox.h"
#include "report/designer/PageTabBar.h"
#include "report/designer/ToolBarPlacement.h"
#include "report/designer/ToolWindowStack.h"
#include "report/designer/TqxDesignerForm.h"
#include "report/designer/TqxDesignerPage.h"
#include "report/dialogs/DialogPictures.h"
#include "report/dialogs/InsertFieldsChoice.h"
#include "report/dialogs/TqxInsFieldsForm.h"
#include "report/dialogs/TqxInspForm.h"
#include "report/engine/DataSourceListing.h"
#include "report/engine/TqxReport.h"
#include "report/model/RunState.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxPages.h"
#include "report/platform/SettingsStore.h"
#include "report/platform/StringTable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovren::designer {

// Runs its steps in an order the later ones rely on. The menu bar comes first, so the actions that
// action() looks up by name already exist when the bars are filled. buildToolBarsMenu and
// buildFieldTools find bars by object name, so they follow the bar builders. buildFieldTools also
// puts its button on the Panel6 bar that buildFormattingBars made.
void TqxDesignerForm::buildWindow()
{
    m_actions->buildMenuBar(*menuBar());
    buildStandardBar();
    buildFormattingBars();
    buildObjectsBar();
    buildToolBarsMenu();
    buildFieldTools();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new PageTabBar(central);
    m_tabs->setObjectName(QStringLiteral("Tab1"));
    m_scrollBox = new PageScrollBox(*this, central);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    // The form's eventFilter sees the scroll box viewport's events before the viewport itself
    // handles them.
    m_scrollBox->viewport()->installEventFilter(this);
    m_statusBar = new DesignerStatusBar(central);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_tabs);
    // Stretch factor 1 gives the scroll box all spare height, while the tab bar and status bar
    // keep their natural height.
    layout->addWidget(m_scrollBox, 1);
    layout->addWidget(m_statusBar);
    setCentralWidget(central);
    // canvas() reaches the canvas through m_scrollBox, so this has to come after the scroll box is
    // created.
    canvas().setObjectName(QStringLiteral("PageCanvas"));

    m_canvasMenu = new QMenu(this);
    m_canvasMenu->setObjectName(QStringLiteral("Popup1"));
    m_tabMenu = new QMenu(this);
    m_tabMenu->setObjectName(QStringLiteral("Popup2"));
    // addActions adds the same QAction objects that the action set holds, so a tab menu entry
    // shares its enabled state and connected command with its menu bar twin.
    m_tabMenu->addActions(m_actions->tabMenuActions());
    resize(1000, 720);
}

// Every bar made here is appended to m_bars. toolBar() and toolBars() search only that list, with
// the object name as the key, so a bar added any other way is invisible to them.
QToolBar *TqxDesignerForm::addBar(const QString &name, const QString &caption, Qt::ToolBarArea area,
                                  Qt::ToolBarAreas allowed)
{
    auto *bar = new QToolBar(caption, this);
    bar->setObjectName(name);
    bar->setAllowedAreas(allowed);
    bar->setIconSize(QSize(16, 16));
    addToolBar(area, bar);
    m_bars.append(bar);
    return bar;
}

void TqxDesignerForm::buildStandardBar()
{
    QToolBar *bar = addBar(QStringLiteral("Panel2"), QStringLiteral("标准"), Qt::TopToolBarArea,
                           Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // A null entry in the list becomes a separator; any other entry is looked up by object name
    // through action().
    const auto add = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (!name)
                bar->addSeparator();
            else
                bar->addAction(action(QString::fromLatin1(name)));
        }
    };
    // The list order is the button order on the bar, and each nullptr starts a new group.
    add({"FileBtn1", "FileBtn2", "FileBtn3", "FileBtn4", nullptr,   "CutB", "CopyB",
         "PstB",     nullptr,    "UndoB",    "RedoB",    nullptr,   "ZB1",  "ZB2",
         "SelAllB",  nullptr,    "PgB1",     "PgB2",     "PgB3",    "PgB4", nullptr,
         "GB1",      "GB2",      "GB3",      nullptr,    "HelpBtn", "ExitB"});
    // widgetForAction returns the button the bar made for ExitB; if the cast yields null, the
    // style is left as it was.
    if (auto *exitButton = qobject_cast<QToolButton *>(bar->widgetForAction(action("ExitB"))))
        exitButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The break makes the top-area bars added later start on a new row below this one.
    addToolBarBreak(Qt::TopToolBarArea);
}

// Three of the four bars go to the top area, and their order of creation is their order along the
// row that follows the break. Panel6 stays empty here and gets its first button in
// buildFieldTools. FormattingToolBars fills the text, frame and alignment bars, and each of its
// signals is relayed to an apply method of the form.
void TqxDesignerForm::buildFormattingBars()
{
    QToolBar *text = addBar(QStringLiteral("Panel3"), QStringLiteral("文本"), Qt::TopToolBarArea,
                            Qt::TopToolBarArea | Qt::BottomToolBarArea);
    QToolBar *frame = addBar(QStringLiteral("Panel1"), QStringLiteral("矩形"), Qt::TopToolBarArea,
                             Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addBar(QStringLiteral("Panel6"), QStringLiteral("工具"), Qt::TopToolBarArea,
           Qt::AllToolBarAreas);
    QToolBar *alignment = addBar(QStringLiteral("Panel5"), QStringLiteral("对齐方式"),
                                 Qt::RightToolBarArea, Qt::AllToolBarAreas);
    m_formatting = new FormattingToolBars(*text, *frame, *alignment, *this, m_services.recentFonts);
    connect(m_formatting, &FormattingToolBars::colourChosen, this, &TqxDesignerForm::applyColour);
    connect(m_formatting, &FormattingToolBars::fontDialogWanted, this,
            &TqxDesignerForm::openFontDialog);
    connect(m_formatting, &FormattingToolBars::commandChosen, this,
            &TqxDesignerForm::applyFormatting);
    connect(m_formatting, &FormattingToolBars::fontNameChosen, this,
            &TqxDesignerForm::applyFontName);
    connect(m_formatting, &FormattingToolBars::fontSizeChosen, this,
            &TqxDesignerForm::applyFontSize);
    connect(m_formatting, &FormattingToolBars::frameWidthChosen, this,
            &TqxDesignerForm::applyFrameWidth);
    connect(m_formatting, &FormattingToolBars::alignmentChosen, this,
            &TqxDesignerForm::alignSelection);
}

void TqxDesignerForm::buildObjectsBar()
{
    QToolBar *bar = addBar(QStringLiteral("Panel4"), QStringLiteral("对象"), Qt::LeftToolBarArea,
                           Qt::AllToolBarAreas);
    // The group is exclusive, so checking one object tool unchecks the previous one.
    m_objectTools = new QActionGroup(this);
    m_objectTools->setExclusive(true);
    const auto addTool = [&](const QString &name, const QString &hint, int tag, const QIcon &icon) {
        auto *tool = new QAction(icon, hint, m_objectTools);
        tool->setObjectName(name);
        tool->setCheckable(true);
        // The tag goes into the action's data, so a handler of the group's triggered signal can
        // tell the tools apart without reading names.
        tool->setData(tag);
        tool->setToolTip(hint);
        bar->addAction(tool);
        return tool;
    };
    const struct
    {
        const char *name;
        const char *hint;
        int tag;
    } tools[] = {
        {"OB1", "选择对象", ObjectTool::kSelect},      {"OB2", "插入矩形对象", ObjectTool::kText},
        {"OB3", "插入栏", ObjectTool::kBand},          {"OB4", "插入图片", ObjectTool::kPicture},
        {"OB5", "插入子报表", ObjectTool::kSubReport}, {"OB6", "画线", ObjectTool::kLine},
    };
    for (const auto &tool : tools) {
        const QString name = QString::fromLatin1(tool.name);
        addTool(name, QString::fromUtf8(tool.hint), tool.tag, DesignerActions::icon(name));
    }
    // Every add-in kind the library knows gets a button of its own.
    const auto &addIns = model::TqxGlobals::instance().objects.addIns();
    // Add-in i gets the name AddIn<i> and the tag kFirstAddIn + i, so the tags of the add-ins
    // follow each other in registration order. A hint that parses as an integer is a string id:
    // "1234" becomes LoadLibraryString(1234). Any other hint is shown as it is.
    for (size_t i = 0; i < addIns.size(); ++i) {
        QString hint = addIns[i].buttonHint;
        bool isNumber = false;
        const int stringId = hint.toInt(&isNumber);
        if (isNumber)
            hint = platform::LoadLibraryString(stringId);
        const QIcon icon(QPixmap::fromImage(addIns[i].buttonBitmap));
        addTool(QStringLiteral("AddIn%1").arg(i), hint, ObjectTool::kFirstAddIn + int(i), icon);
    }
    // The select tool starts checked. setChecked does not emit triggered, and the connection is
    // made only afterwards, so chooseTool does not run here.
    action(QStringLiteral("OB1"))->setChecked(true);
    connect(m_objectTools, &QActionGroup::triggered, this, &TqxDesignerForm::chooseTool);
}

// Each entry pairs a menu toggle with the bar it shows or hides. The toggles' check marks are only
// brought up to date when the menu is about to show, because a bar can also be hidden by other
// means.
void TqxDesignerForm::buildToolBarsMenu()
{
    QMenu *menu = m_actions->toolBarsMenu();
    const struct
    {
        const char *name;
        const char *caption;
        const char *bar;
    } entries[] = {
        {"Pan2", "标准(&S)", "Panel2"},       {"Pan3", "文本(&T)", "Panel3"},
        {"Pan1", "矩形(&R)", "Panel1"},       {"Pan4", "对象(&O)", "Panel4"},
        {"Pan6", "对齐工具栏(&A)", "Panel5"}, {"Pan7", "工具箱(&l)", "Panel6"},
    };
    for (const auto &entry : entries) {
        QToolBar *bar = toolBar(QString::fromLatin1(entry.bar));
        auto *toggle = menu->addAction(QString::fromUtf8(entry.caption));
        toggle->setObjectName(QString::fromLatin1(entry.name));
        toggle->setCheckable(true);
        connect(toggle, &QAction::toggled, bar,
                [bar](bool visible) { ToolBarPlacement::ShowBar(*bar, visible); });
    }
    auto *inspectorToggle = menu->addAction(QStringLiteral("对象查看器(&I)"));
    inspectorToggle->setObjectName(QStringLiteral("Pan5"));
    inspectorToggle->setCheckable(true);
    connect(inspectorToggle, &QAction::toggled, this,
            [this](bool visible) { m_inspector->setVisible(visible); });
    // The check marks follow the bars, however they were shown or hidden.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, inspectorToggle] {
        {
            // The blocker keeps setChecked from emitting toggled, which would otherwise set the
            // inspector's visibility again while the marks are only being synced.
            const QSignalBlocker blocker(inspectorToggle);
            inspectorToggle->setChecked(m_inspector->isVisible());
        }
        for (QAction *toggle : menu->actions()) {
            if (toggle == inspectorToggle)
                continue;
            // Most names map by suffix: Pan2 becomes Panel + "2". Pan6 and Pan7 break that
            // pattern, since they toggle Panel5 and Panel6, so they are matched first. A toggle
            // with no matching bar, such as Pan8 (which maps to Panel8), is skipped by the null
            // check below.
            const QString barName = toggle->objectName() == u"Pan6" ? QStringLiteral("Panel5")
                                    : toggle->objectName() == u"Pan7"
                                        ? QStringLiteral("Panel6")
                                        : QStringLiteral("Panel") + toggle->objectName().mid(3);
            if (QToolBar *bar = toolBar(barName)) {
                const QSignalBlocker blocker(toggle);
                toggle->setChecked(ToolBarPlacement::BarVisible(*bar));
            }
        }
    });
}

// The field list toggle writes its state into m_settings and shows the window. The window's own
// shownChanged drives the check mark back with signals blocked, so there is no loop into setShown.
// Only a whole report goes on to get the insert tool and an enabled toolbox menu.
void TqxDesignerForm::buildFieldTools()
{
    m_fieldList = new FieldListWindow(m_report, m_services.settings, this);
    auto *fieldListToggle = m_actions->toolBarsMenu()->addAction(QStringLiteral("插入数据字段"));
    fieldListToggle->setObjectName(QStringLiteral("Pan8"));
    fieldListToggle->setCheckable(true);
    connect(fieldListToggle, &QAction::toggled, this, [this](bool shown) {
        m_settings.fieldListVisible = shown;
        m_fieldList->setShown(shown);
    });
    connect(this, &TqxDesignerForm::dictionaryChanged, m_fieldList, &FieldListWindow::refresh);
    // The window also closes by itself; the check mark follows it.
    connect(m_fieldList, &FieldListWindow::shownChanged, fieldListToggle,
            [fieldListToggle](bool shown) {
                const QSignalBlocker blocker(fieldListToggle);
                fieldListToggle->setChecked(shown);
            });
    if (!WholeReport)
        return;
    // The first of the extra tools, before any the library registers.
    auto *insertTool = new QAction(dialogs::fieldIcon(), QStringLiteral("插入数据库字段"), this);
    insertTool->setObjectName(QStringLiteral("InsertFieldsTool"));
    insertTool->setData(36);
    connect(insertTool, &QAction::triggered, this, &TqxDesignerForm::insertFields);
    QToolBar *extras = toolBar(QStringLiteral("Panel6"));
    // value(0) gives nullptr on an empty bar, and insertAction then appends, so the insert tool
    // ends up first whether or not the bar already has buttons.
    extras->insertAction(extras->actions().value(0), insertTool);
    m_actions->toolboxMenu()->addAction(insertTool);
    m_actions->toolboxMenu()->setEnabled(true);
}

// The field list window is passed as a function rather than a pointer, so the stack fetches it
// each time it asks. Both the inspector and the field list call the same hook when their height
// changes, and the hook tells the stack to lay the windows out again.
void TqxDesignerForm::stackToolWindows()
{
    dialogs::TqxInspForm &inspector = m_inspector->window();
    auto *stack = new ToolWindowStack(
        *m_scrollBox, inspector, [&inspector] { return inspector.isRolledUp(); },
        [this]() -> QWidget * { return m_fieldList->window(); }, this);
    const auto heightChanged = [stack] { stack->heightChanged(); };
    inspector.HeightChangedHook = heightChanged;
    m_fieldList->setHeightChangedHook(heightChanged);
}

// Acts only on report pages. A cancelled dialog (nullopt) or a run that inserts nothing returns
// before any undo step is recorded, so an empty insertion leaves the history untouched. Clearing
// the focus object comes before recordStep and afterObjectsChanged.
void TqxDesignerForm::insertFields()
{
    if (!DesignedPage || DesignedPage->PageType != model::TqxPage::ptReport)
        return;
    const std::optional<dialogs::InsertFieldsChoice> choice =
        m_services.designerDialogs->chooseFieldsToInsert(engine::DataSourceListing(m_report));
    if (!choice)
        return;
    InsertFieldsCommand command(m_report, m_currentPage, model::TqxGlobals::instance().objects,
                                m_lastFormat, m_settings.gridSize);
    if (command.run(*choice).isEmpty())
        return;
    canvas().stateMachine().selection().setFocusObject(nullptr);
    recordStep(TqxUndoKind::ukInsert);
    afterObjectsChanged();
}

void TqxDesignerForm::connectCommands()
{
    // Connects an action found by object name to a slot. The lambdas passed in take no arguments,
    // so the checked flag of triggered is dropped.
    const auto on = [this](const char *name, auto slot) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("N23", [this] { newFromTemplate(); });
    on("FileBtn1", [this] { newBlankReport(); });
    on("N19", [this] { openReport(); });
    on("N20", [this] { saveReport(); });
    on("N17", [this] { saveReportAs(); });
    on("N8", [this] { editReportOptions(); });
    on("N42", [this] { editDictionary(); });
    on("N25", [this] { editPageOptions(); });
    on("FormImageSet", [this] { chooseFormImage(); });
    on("FormImageClear", [this] { clearFormImage(); });
    on("N39", [this] { previewReport(); });
    on("N10", [this] {
        // The result is set before close(), so the event loop in showModal returns kExitResult.
        m_modalResult = kExitResult;
        close();
    });
    on("N46", [this] { undo(); });
    on("N48", [this] { redo(); });
    on("N11", [this] { cutSelection(); });
    on("N12", [this] { copySelection(); });
    on("N13", [this] { paste(); });
    on("N32", [this] { bringToFront(); });
    on("N33", [this] { sendToBack(); });
    on("GB3", [this] { fitToGrid(); });
    on("N27", [this] { deleteSelection(); });
    on("N28", [this] { selectAll(); });
    on("N36", [this] { editSelection(); });
    on("N29", [this] { addPage(); });
    on("N15", [this] { addDialogPage(); });
    on("N30", [this] { deletePage(); });
    on("N14", [this] { editDesignerOptions(); });
    on("N22", [this] { showHelpContents(); });
    on("N35", [this] { startContextHelp(); });
    on("N34", [this] { m_services.designerDialogs->showAbout(); });
    // These three are toggled actions, so their slots receive the new checked state instead of a
    // plain trigger.
    connect(action("GB1"), &QAction::toggled, this, &TqxDesignerForm::setGridShown);
    connect(action("FieldTitles"), &QAction::toggled, this, &TqxDesignerForm::setFieldTitlesShown);
    connect(action("GB2"), &QAction::toggled, this, &TqxDesignerForm::setGridAligned);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // currentChanged sends -1 when the bar has no current tab. An index equal to m_currentPage
        // is the page already shown, so neither case reloads a page.
        if (index >= 0 && index != m_currentPage)
            showPage(index);
    });
    connect(m_tabs, &PageTabBar::pageMoveRequested, this, &TqxDesignerForm::movePage);
    connect(m_tabs, &PageTabBar::menuRequested, this,
            [this](const QPoint &at) { m_tabMenu->popup(at); });
    connect(m_statusBar, &DesignerStatusBar::unitsPanelDoubleClicked, this,
            [this] { setUnits(nextDesignUnit(m_settings.units)); });
}

// OB3 and OB5 are found through the object-tools fallback in action(), so this must run after
// buildObjectsBar.
void TqxDesignerForm::applyMode()
{
    // A prepared page is edited alone: nothing that concerns files or the page list applies.
    const bool whole = WholeReport;
    for (const char *name :
         {"FileBtn1", "N23", "N19", "N39", "N29", "N30", "N25", "N15", "N42", "N8"}) {
        action(QString::fromLatin1(name))->setEnabled(whole);
    }
    action("OB3")->setEnabled(whole);
    action("OB5")->setEnabled(whole);
}

TqxDesignerPage &TqxDesignerForm::canvas() const
{
    return m_scrollBox->canvas();
}

// The action set is searched first, so a name found there wins over an object tool of the same
// name. Add-in tools are found as AddIn<i>, and an unknown name gives nullptr.
QAction *TqxDesignerForm::action(const QString &name) const
{
    if (QAction *found = m_actions->action(name))
        return found;
    if (m_objectTools) {
        for (QAction *tool : m_objectTools->actions()) {
            if (tool->objectName() == name)
                return tool;
        }
    }
    return nullptr;
}

// This is a linear search of the bars made by addBar; nullptr when no bar has that name.
QToolBar *TqxDesignerForm::toolBar(const QString &name) const
{
    for (QToolBar *bar : m_bars) {
        if (bar->objectName() == name)
            return bar;
    }
    return nullptr;
}

QList<QToolBar *> TqxDesignerForm::toolBars() const
{
    return m_bars;
}

// Blocks in a local event loop until the form emits closed. It then returns m_modalResult,
// whatever a command (such as the one bound to N10) last stored there. ApplicationModal keeps
// input away from the other windows meanwhile.
int TqxDesignerForm::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    connect(this, &TqxDesignerForm::closed, &loop, &QEventLoop::quit);
    loop.exec();
    return m_modalResult;
}

} // namespace tovren::designer
