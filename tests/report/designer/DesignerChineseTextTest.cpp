// What the designer shows a clerk is Chinese: every command in its menus and tool bars, the
// status bar, the inspector's names and values for each kind of object, and its dialogs. Only
// names of formats, faces and keys, and the objects' own names, may stay Latin.
#include "report/chart/ChartRegistration.h"
#include "report/designer/DesignerInspector.h"
#include "report/designer/DesignerStatusBar.h"
#include "report/designer/WidgetDesignerDialogs.h"
#include "report/dialogs/BandSourceChoice.h"
#include "report/dialogs/TqxInspForm.h"
#include "report/engine/DataSourceListing.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxGlobals.h"
#include "report/model/TqxMemoView.h"
#include "report/output/TqxPrinter.h"
#include "tests/report/designer/DesignerFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace tovren::test {
namespace {

/// Latin words a clerk meets as they are: formats, faces, keys and the programs' own names.
bool allowedWord(const QString &word)
{
    // Exact match, case included, so "pdf" or "Pdf" counts as foreign.
    static const QStringList allowed = {
        u"PDF"_qs,   u"XML"_qs, u"SQL"_qs,    u"ID"_qs,      u"BMP"_qs,  u"JPEG"_qs,
        u"JPG"_qs,   u"PNG"_qs, u"ICO"_qs,    u"WMF"_qs,     u"QXF"_qs,  u"Arial"_qs,
        u"Times"_qs, u"New"_qs, u"Roman"_qs,  u"Courier"_qs, u"Ctrl"_qs, u"Shift"_qs,
        u"Alt"_qs,   u"Del"_qs, u"Tovren"_qs, u"Quorix"_qs,
    };
    return allowed.contains(word);
}

/// The Latin words of @p text a clerk should not meet. Object names the designer makes
/// (Memo1, Band1, Page1), hexadecimal colours, accelerators ("(&S)", "(S)" where a tip drops
/// the "&"), addresses, a font sample's letters (AaBbCc), and the bracketed expressions and file
/// endings of an example the clerk types are no words.
QStringList foreignWords(QString text)
{
    // Removed before counting: numbered object names, $ followed by six hex digits, accelerators
    // such as (&S), (S) or &S, e-mail-like and http(s) text, runs of three or more capital-small
    // pairs such as AaBbCc, anything in square brackets, and .jpg, .png or .bmp endings.
    static const QRegularExpression marks(
        uR"(\b(Memo|Picture|Band|Chart|Line|SubReport|Page)\d+\b|\$[0-9A-F]{6}\b|\(&?\w\)|&\w)"
        uR"(|\S+@\S+|https?://\S+|\b([A-Z][a-z]){3,}\b|\[[^\]]*\]|\.(jpg|png|bmp)\b)"_qs);
    static const QRegularExpression tags(u"<[^>]*>"_qs);
    static const QRegularExpression latin(u"[A-Za-z]+"_qs);
    // Tags go first so markup like <b> is not read as words. Example: "保存(&S) Memo1 <b>PDF</b>"
    // leaves "保存  PDF", whose only Latin word PDF is allowed, so nothing is found.
    text.remove(tags).remove(marks);
    QStringList found;
    // Each run of ASCII letters is one word; anything else splits runs, so "A4纸" yields "A".
    for (auto match = latin.globalMatch(text); match.hasNext();) {
        const QString word = match.next().captured();
        if (!allowedWord(word))
            found.append(word);
    }
    return found;
}

class DesignerChineseTextTest : public DesignerTest
{
protected:
    DesignerChineseTextTest()
    {
        // Page 0 is cleared and refilled with one text, picture, band and chart object, the kinds
        // the inspector is checked for.
        chart::registerChartObject();
        printer.initialize(nullptr);
        model::TqxPage &page = *report.Pages().page(0);
        page.Clear();
        model::ObjectRegistry &registry = model::TqxGlobals::instance().objects;
        auto text = registry.CreateObjectByKind(model::okText);
        text->Memo = {QStringLiteral("校长签名")};
        // The memo's own text is Chinese, so its value adds no Latin words to the inspector.
        add(std::move(text), "Memo1", 40, 200);
        add(registry.CreateObjectByKind(model::okPicture), "Picture1", 300, 200);
        auto band = std::make_unique<model::TqxBandView>();
        band->setBandType(model::btMasterData);
        add(std::move(band), "Band1", 0, 400);
        add(std::make_unique<chart::TqxChartView>(), "Chart1", 40, 500);
    }

    void add(std::unique_ptr<model::TqxView> view, const char *name, int left, int top)
    {
        model::TqxPage &page = *report.Pages().page(0);
        view->Name = QString::fromLatin1(name);
        // Ids count up from 1 with the page size; the page was just cleared, so the four objects
        // get 1 to 4.
        view->ObjectId = int(page.objectCount()) + 1;
        view->SetBounds(left, top, 200, 60);
        page.addObject(std::move(view));
    }

    /// Notes @p text, shown at @p where, when it has a word the clerk should not meet.
    void check(const QString &where, const QString &text)
    {
        const QStringList words = foreignWords(text);
        // Offenders are collected rather than asserted, so one run lists every offending text.
        if (!words.isEmpty())
            offenders.append(where + u": \""_qs + text + u"\" ("_qs + words.join(u", "_qs) + u')');
    }
    void checkAction(const QString &where, const QAction &action)
    {
        // Text, tool tip and icon text are checked separately, since Qt derives the last two from
        // the text unless they are set, and either may be set on its own.
        check(where + u" / "_qs + action.objectName(), action.text());
        check(where + u" / "_qs + action.objectName() + u" tip"_qs, action.toolTip());
        check(where + u" / "_qs + action.objectName() + u" icon text"_qs, action.iconText());
    }
    void checkMenu(const QMenu &menu)
    {
        check(u"menu "_qs + menu.objectName(), menu.title());
        for (const QAction *action : menu.actions())
            checkAction(u"menu "_qs + menu.title(), *action);
    }
    void checkWidgetTexts(const QString &where, const QWidget &widget)
    {
        check(where + u" title"_qs, widget.windowTitle());
        // findChildren is recursive, so nested widgets are reached. Besides every widget's tool
        // tip, only labels, buttons, group boxes and tab bars add shown text.
        for (const QWidget *child : widget.findChildren<QWidget *>()) {
            const QString name = where + u" / "_qs + child->objectName();
            check(name + u" tip"_qs, child->toolTip());
            if (const auto *label = qobject_cast<const QLabel *>(child))
                check(name, label->text());
            if (const auto *button = qobject_cast<const QAbstractButton *>(child))
                check(name, button->text());
            if (const auto *group = qobject_cast<const QGroupBox *>(child))
                check(name, group->title());
            if (const auto *tabs = qobject_cast<const QTabBar *>(child)) {
                for (int i = 0; i < tabs->count(); ++i)
                    check(name, tabs->tabText(i));
            }
        }
    }

    /// Runs @p open, which opens one modal dialog, and checks that dialog's texts before it is
    /// cancelled.
    void checkDialog(const char *what, const std::function<void()> &open)
    {
        // open() does not return until the modal dialog closes. The timer fires every 5 ms inside
        // that modal loop, finds the dialog, checks it once and rejects it, which lets open()
        // return.
        bool opened = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The flag makes later ticks ignore any further modal dialog before open() returns.
            if (!dialog || opened)
                return;
            opened = true;
            checkWidgetTexts(u"dialog "_qs + QString::fromLatin1(what), *dialog);
            dialog->reject();
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(opened) << what << " opened no dialog";
    }

    /// The inspector's object line, names, values and drop-down entries for what is selected.
    void checkInspector(const QString &what)
    {
        const dialogs::TqxInspForm &inspector = window->inspector().window();
        check(what + u" object line"_qs,
              inspector.shownObjectName() + QStringLiteral(": ") + inspector.shownKind());
        // More than three rows are required, so an inspector that shows nothing cannot pass for
        // lack of texts.
        ASSERT_GT(inspector.rowCount(), 3) << what.toStdString();
        for (int i = 0; i < inspector.rowCount(); ++i) {
            const dialogs::InspectorRow &row = inspector.row(i);
            check(what + u" name of "_qs + row.name, inspector.rowLabel(i));
            // row.name is the internal property name used in the report; rowLabel is what the
            // clerk reads.
            check(what + u" value of "_qs + row.name, row.valueText);
            // The page's paper list names the printer's papers as the printer does.
            if (row.name != u"Size"_qs)
                check(what + u" list of "_qs + row.name, row.dropDownEntries().join(u" | "_qs));
        }
    }

    // A null name leaves nothing selected, which is the page case of the test.
    void select(const char *name)
    {
        window->canvas().deselectAll();
        if (name) {
            window->canvas().stateMachine().selection().add(
                *report.Pages().page(0)->FindObjectByName(QString::fromLatin1(name)));
        }
        // The selection is changed on the state machine directly, without mouse input, so the form
        // is refreshed by hand.
        window->RefreshAfterChange();
    }

    output::TqxPrinter printer;
    std::unique_ptr<designer::TqxDesignerForm> window;
    QStringList offenders;
};

TEST_F(DesignerChineseTextTest, EveryTextTheDesignerShowsIsChinese)
{
    window = openDesigner();
    window->show();
    check(u"window title"_qs, window->windowTitle());
    for (const QMenu *menu : window->findChildren<QMenu *>())
        checkMenu(*menu);
    for (const QToolBar *bar : window->findChildren<QToolBar *>()) {
        check(u"tool bar "_qs + bar->objectName(), bar->windowTitle());
        for (const QAction *action : bar->actions())
            checkAction(u"tool bar "_qs + bar->windowTitle(), *action);
        for (const QWidget *child : bar->findChildren<QWidget *>())
            check(u"tool bar "_qs + bar->windowTitle() + u" / "_qs + child->objectName() +
                      u" tip"_qs,
                  child->toolTip());
    }
    for (const QTabBar *tabs : window->findChildren<QTabBar *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            check(u"page tab"_qs, tabs->tabText(i));
    }

    // The trailing null stands for the page itself, so each unit checks four objects and the page.
    const char *const objects[] = {"Memo1", "Picture1", "Band1", "Chart1", nullptr};
    int inspected = 0;
    for (const designer::DesignUnit unit :
         {designer::DesignUnit::Pixels, designer::DesignUnit::Millimetres,
          designer::DesignUnit::Inches}) {
        window->setUnits(unit);
        for (const char *object : objects) {
            const QString what = object ? QString::fromLatin1(object) : u"page"_qs;
            select(object);
            const designer::StatusBarContent status = window->statusPanel().content();
            for (const QString &text :
                 {status.unitName, status.position, status.size, status.scale, status.objectText})
                check(what + u" status bar"_qs, text);
            checkInspector(what);
            ++inspected;
            for (const QAction *action : window->canvasMenu().actions())
                checkAction(what + u" context menu"_qs, *action);
        }
    }
    // 3 units times 5 selections gives 15.
    EXPECT_EQ(inspected, 15);

    // The designer's own dialogs that open without a file, each cancelled at once.
    designer::WidgetDesignerDialogs shown(printer, dialogs, &settings, window.get());
    model::TqxPage &page = *report.Pages().page(0);
    auto &text = static_cast<model::TqxMemoView &>(*page.FindObjectByName(u"Memo1"_qs));
    auto &chart = static_cast<chart::TqxChartView &>(*page.FindObjectByName(u"Chart1"_qs));
    designer::DesignerSettings options = window->settings();
    // Locals for the dialogs that take values by reference; options is a copy of the window's
    // settings.
    bool unlimitedHeight = false;
    checkDialog("options", [&] { shown.editDesignerOptions(options); });
    checkDialog("page setup", [&] { shown.editPageOptions(page, unlimitedHeight); });
    checkDialog("report options", [&] { shown.editReportOptions(report); });
    checkDialog("band types", [&] { shown.chooseBandType(page, false); });
    checkDialog("about", [&] { shown.showAbout(); });
    checkDialog("font", [&] { shown.chooseFont(text.Font, model::clBlack); });
    checkDialog("new template", [&] { shown.describeGalleryTemplate(); });
    checkDialog("band source", [&] {
        dialogs::BandSourceChoice choice;
        choice.entries = {u"[无]"_qs, u"虚拟数据集"_qs};
        shown.editBandSource(choice);
    });
    checkDialog("group", [&] { shown.editGroupCondition({}); });
    checkDialog("picture", [&] {
        dialogs::PictureEdit edit;
        shown.editPicture(edit);
    });
    checkDialog("insert fields", [&] {
        const engine::DataSourceListing listing(report);
        shown.chooseFieldsToInsert(listing);
    });
    checkDialog("chart", [&] { shown.editChart(chart, [] {}); });
    checkDialog("text editor", [&] { shown.editText(text, {}); });
    checkDialog("expression", [&] { shown.buildExpression(report, {}); });
    checkDialog("data field", [&] { shown.chooseDataField(report); });
    checkDialog("dictionary", [&] { shown.editDictionary(report); });
    checkDialog("display format", [&] { shown.editDisplayFormat({}); });
    checkDialog("highlight", [&] { shown.editHighlight({}); });
    checkDialog("tag", [&] { shown.editTag({}); });
    checkDialog("restrictions", [&] { shown.editRestrictions(0); });
    // Message boxes are taken from the scripted provider's record after all dialogs have run,
    // caption and text together.
    for (const ScriptedDialogs::Message &message : dialogs.messages)
        check(u"message"_qs, message.caption + u' ' + message.text);

    // Every offender is printed on its own line in one failure.
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

} // namespace
} // namespace tovren::test
