/*
 * Implements the designer's dialog service with modal Qt windows. Most methods build their form
 * over owner(), which is the active modal widget or else the given parent. They fill the form from
 * the caller's values and run it with exec(). Changes come back only when the result is Accepted,
 * as a return value, an optional or a write through a reference. The printer, dialog provider and
 * settings store are borrowed. The object keeps one text editor between calls, and a picker memory
 * that the expression builder, field picker and dictionary editor share.
 */
#include "report/designer/WidgetDesignerDialogs.h"

#include "report/designer/DesignerActions.h"
#include "report/designer/DesignerSettings.h"
#include "report/designer/TqxReportDesigner.h"
#include "report/dialogs/BandSourceChoice.h"
#include "report/dialogs/BarcodeEditor.h"
#include "report/dialogs/ChartEditor.h"
#include "report/dialogs/CrossBandSources.h"
#include "report/dialogs/DesignerOptionValues.h"
#include "report/dialogs/InsertFieldsChoice.h"
#include "report/dialogs/PageOptions.h"
#include "report/dialogs/PasswordConfirmation.h"
#include "report/dialogs/PictureEdit.h"
#include "report/dialogs/ReportCatalogue.h"
#include "report/dialogs/ReportOptions.h"
#include "report/dialogs/TqxAboutForm.h"
#include "report/dialogs/TqxAttrEditorForm.h"
#include "report/dialogs/TqxBandEditorForm.h"
#include "report/dialogs/TqxBandTypesForm.h"
#include "report/dialogs/TqxDesOptionsForm.h"
#include "report/dialogs/TqxDictForm.h"
#include "report/dialogs/TqxDocOptForm.h"
#include "report/dialogs/TqxEditorForm.h"
#include "report/dialogs/TqxExprForm.h"
#include "report/dialogs/TqxFmtForm.h"
#include "report/dialogs/TqxFontDialog.h"
#include "report/dialogs/TqxGEditorForm.h"
#include "report/dialogs/TqxGroupEditorForm.h"
#include "report/dialogs/TqxHilightForm.h"
#include "report/dialogs/TqxInsertFieldsForm.h"
#include "report/dialogs/TqxPasswForm.h"
#include "report/dialogs/TqxPgoptForm.h"
#include "report/dialogs/TqxRestrictionsForm.h"
#include "report/dialogs/TqxTemplForm.h"
#include "report/dialogs/TqxTemplNewForm.h"
#include "report/dialogs/TqxVBandEditorForm.h"
#include "report/engine/TqxReport.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>

namespace tovren::designer {

namespace {

// Copies the designer settings into the options form's values. liveRepaint is true only when
// selection is exactly 1. The two button flags are inverted, so grayButtons true shows as
// colouredButtons false.
dialogs::DesignerOptionValues valuesOf(const DesignerSettings &settings)
{
    dialogs::DesignerOptionValues values;
    values.gridShow = settings.gridShow;
    values.gridAlign = settings.gridAlign;
    values.disableUndo = settings.disableUndo;
    values.syntaxHighlight = settings.syntaxHighlight;
    values.gridSizePixels = settings.gridSize;
    values.liveRepaint = settings.selection == 1;
    values.units = int(settings.units);
    values.colouredButtons = !settings.grayButtons;
    values.editAfterInsert = settings.editAfterInsert;
    values.bandTitles = settings.bandTitles;
    values.pagePosition = int(settings.pagePosition);
    values.localizedPropertyNames = settings.localizedPropNames;
    return values;
}

// The reverse of valuesOf, run only after OK. Some fields do not come back as they were: the grid
// size goes through normalisedGridSize, and selection collapses to 1 or 0, so a stored selection
// of 2 returns as 0. The page position maps 3 to Left, 4 to Right and every other value to Centre.
void applyValues(const dialogs::DesignerOptionValues &values, DesignerSettings &settings)
{
    settings.gridShow = values.gridShow;
    settings.gridAlign = values.gridAlign;
    settings.disableUndo = values.disableUndo;
    settings.syntaxHighlight = values.syntaxHighlight;
    settings.gridSize = normalisedGridSize(values.gridSizePixels);
    settings.selection = values.liveRepaint ? 1 : 0;
    settings.units = designUnitFromStored(values.units);
    settings.grayButtons = !values.colouredButtons;
    settings.editAfterInsert = values.editAfterInsert;
    settings.bandTitles = values.bandTitles;
    settings.pagePosition = values.pagePosition == 3   ? PagePosition::Left
                            : values.pagePosition == 4 ? PagePosition::Right
                                                       : PagePosition::Centre;
    settings.localizedPropNames = values.localizedPropertyNames;
}

/// The expression builder of the open designer; nothing when it was cancelled or is missing.
std::optional<QString> builtExpression(const QString &text)
{
    // Goes through the designer that is currently active, not through this object. With no active
    // designer the text is empty and the result is nullopt.
    TqxReportDesigner *designer = TqxReportDesigner::active();
    const QString built = designer ? designer->PickExpression(text) : QString();
    // An expression that builds to an empty string cannot be told apart from a cancel.
    return built.isEmpty() ? std::nullopt : std::optional<QString>(built);
}

} // namespace

WidgetDesignerDialogs::WidgetDesignerDialogs(output::TqxPrinter &printer,
                                             platform::DialogProvider &dialogs,
                                             platform::SettingsStore *settings, QWidget *parent)
    : m_printer(printer)
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_parent(parent)
{}

// Only the text editor is owned here. The QPointer becomes null if the editor's Qt parent has
// already deleted it, and deleting null does nothing.
WidgetDesignerDialogs::~WidgetDesignerDialogs()
{
    delete m_textEditor.data();
}

// When no modal widget is active and the parent has been destroyed, the QPointer gives null and
// the dialog opens without a parent.
QWidget *WidgetDesignerDialogs::owner() const
{
    // The designer is modal over the main window; its dialogs belong in front of it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

// The same paper and bin code lists are used to fill the form and to apply its result, so the
// form's choices map back to the codes they came from.
bool WidgetDesignerDialogs::editPageOptions(model::TqxPage &page, bool &unlimitedHeight)
{
    const QList<int> &papers = m_printer.paperCodeList();
    const QList<int> &bins = m_printer.binCodes();
    dialogs::TqxPgoptForm dialog(m_printer, m_dialogs, owner());
    dialog.setOptions(dialogs::PageOptions::fromPage(page, unlimitedHeight, papers, bins));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const dialogs::PageOptions chosen = dialog.options();
    // OK can still end in false when the chosen options do not apply to the page. In that case
    // unlimitedHeight keeps its old value.
    if (!chosen.applyTo(page, papers, bins))
        return false;
    unlimitedHeight = chosen.unlimitedHeight;
    return true;
}

// A store named after the application is built on every call. The form uses it only when no
// settings store was given.
bool WidgetDesignerDialogs::editDesignerOptions(DesignerSettings &settings)
{
    platform::SettingsStore fallback(QCoreApplication::applicationName());
    dialogs::TqxDesOptionsForm dialog(m_settings ? *m_settings : fallback, m_dialogs, owner());
    dialog.setValues(valuesOf(settings));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applyValues(dialog.values(), settings);
    return true;
}

// The password prompter is built only after OK, so any password question follows the options
// dialog. applyTo's result is not checked: OK always returns true.
bool WidgetDesignerDialogs::editReportOptions(engine::TqxReport &report)
{
    dialogs::TqxDocOptForm dialog(m_printer.printerNames(), m_printer.activeIndex(), owner());
    dialog.setOptions(dialogs::ReportOptions::fromReport(report));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const dialogs::PasswordConfirmation password(dialogs::TqxPasswForm::prompter(owner()));
    dialog.options().applyTo(report, password);
    return true;
}

std::optional<int> WidgetDesignerDialogs::chooseBandType(const model::TqxPage &page,
                                                         bool subReportPage)
{
    dialogs::TqxBandTypesForm dialog(page, owner());
    dialog.setSubreportPage(subReportPage);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenBandType();
}

// Pressing OK with no template file chosen counts as a cancel.
std::optional<QString> WidgetDesignerDialogs::chooseGalleryTemplate(engine::TqxReport &report)
{
    dialogs::TqxTemplForm dialog(report, m_dialogs, dialogs::TemplateGallery(), owner());
    if (dialog.exec() != QDialog::Accepted || dialog.templateFileName().isEmpty())
        return std::nullopt;
    return dialog.templateFileName();
}

// The description and picture come from the form only after OK.
std::optional<DesignerDialogs::GalleryDescription> WidgetDesignerDialogs::describeGalleryTemplate()
{
    dialogs::TqxTemplNewForm dialog(m_dialogs, owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return GalleryDescription{dialog.description(), dialog.picture()};
}

void WidgetDesignerDialogs::showAbout()
{
    dialogs::TqxAboutForm dialog(QCoreApplication::applicationVersion(), owner());
    dialog.exec();
}

std::optional<DesignerDialogs::ChosenFont> WidgetDesignerDialogs::chooseFont(const QFont &font,
                                                                             model::ColorRef colour)
{
    dialogs::TqxFontDialog dialog(font, owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The toolkit's font dialog has no colour; the font colour button sets it.
    return ChosenFont{dialog.selectedFont(), colour};
}

// The chart helper runs beforeChange and the edit itself, with this object's dialog provider and
// owner.
bool WidgetDesignerDialogs::editChart(chart::TqxChartView &chart,
                                      const std::function<void()> &beforeChange)
{
    return dialogs::editChartObject(chart, m_dialogs, beforeChange, owner());
}

// Only the two pickers from TextEditing are passed on. The undo callback becomes the helper's
// beforeChange, and syntaxHighlight is not used here.
bool WidgetDesignerDialogs::editBarcode(barcode::TqxBarcodeView &code,
                                        const TextEditing &editing)
{
    dialogs::BarcodeEditorServices services;
    services.pickDatabaseField = editing.pickDatabaseField;
    services.pickExpression = editing.pickExpression;
    return dialogs::editBarcodeObject(code, m_dialogs, services, editing.prepareUndoStep, owner());
}

// One editor instance is reused so it keeps its layout between edits. For example, the first call
// with highlighting makes a TqxEditorForm. A later call without highlighting finds the kind
// differs, deletes that editor (the QPointer goes null) and makes a TqxEditorForm1. A call with
// the same setting reuses the editor, whose Qt parent stays the owner from when it was created.
bool WidgetDesignerDialogs::editText(model::TqxView &view, const TextEditing &editing)
{
    dialogs::TextEditorServices services;
    services.dialogs = &m_dialogs;
    services.settings = m_settings;
    services.pickExpression = editing.pickExpression;
    services.pickDatabaseField = editing.pickDatabaseField;
    services.prepareUndoStep = editing.prepareUndoStep;
    if (m_textEditor && m_textEditorHighlights != editing.syntaxHighlight)
        delete m_textEditor.data();
    if (!m_textEditor) {
        m_textEditorHighlights = editing.syntaxHighlight;
        if (editing.syntaxHighlight)
            m_textEditor = new dialogs::TqxEditorForm(services, owner());
        else
            m_textEditor = new dialogs::TqxEditorForm1(services, owner());
    }
    // The callbacks in TextEditing can differ from call to call, so services are set again on
    // every call, including on an editor that was reused.
    m_textEditor->setServices(services);
    return m_textEditor->ShowEditor(view) == QDialog::Accepted;
}

std::optional<QString> WidgetDesignerDialogs::buildExpression(engine::TqxReport &report,
                                                              const QString &text)
{
    // The catalogue is built again from the report on each call. m_pickerMemory is the part that
    // carries over between the builder, the field picker and the dictionary editor.
    const dialogs::ReportCatalogue catalogue(report);
    dialogs::TqxExprForm builder(catalogue, m_pickerMemory, owner());
    builder.setExpression(text);
    if (builder.exec() != QDialog::Accepted)
        return std::nullopt;
    return builder.expression();
}

std::optional<QString> WidgetDesignerDialogs::chooseDataField(engine::TqxReport &report)
{
    const dialogs::ReportCatalogue catalogue(report);
    dialogs::TqxFieldsForm picker(catalogue, m_pickerMemory, owner());
    // Pressing OK with no field chosen counts as a cancel.
    if (picker.exec() != QDialog::Accepted || picker.chosenField().isEmpty())
        return std::nullopt;
    return picker.chosenField();
}

// The editor works on the report directly. Only the dialog's result is returned, so the caller
// cannot tell from here what changed.
bool WidgetDesignerDialogs::editDictionary(engine::TqxReport &report)
{
    const dialogs::ReportCatalogue catalogue(report);
    dialogs::TqxDictForm editor(report, catalogue, m_pickerMemory, &m_dialogs, owner());
    return editor.exec() == QDialog::Accepted;
}

std::optional<DesignerDialogs::DisplayFormat>
WidgetDesignerDialogs::editDisplayFormat(const DisplayFormat &format)
{
    // The code and custom format travel as a pair and come back as a new DisplayFormat only on OK.
    dialogs::TqxFmtForm dialog(owner());
    dialog.setFormat(format.code, format.customFormat);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return DisplayFormat{dialog.displayFormat(), dialog.customFormat()};
}

std::optional<dialogs::HighlightValues>
WidgetDesignerDialogs::editHighlight(const dialogs::HighlightValues &highlight)
{
    // The colour buttons show the colours as the text tool bar's font and fill buttons do.
    const auto glyphTemplate = [](const char *button) {
        // Each button name is looked up as a designer action icon and drawn at 16 by 16 pixels.
        return DesignerActions::icon(QString::fromLatin1(button)).pixmap(16, 16).toImage();
    };
    dialogs::TqxHilightForm dialog(glyphTemplate("ClB2"), glyphTemplate("ClB1"), owner());
    dialog.setValues(highlight);
    // A cancelled or empty build gives the form nullopt, as builtExpression does.
    dialog.setExpressionBuilder([](const QString &text) { return builtExpression(text); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

std::optional<QString> WidgetDesignerDialogs::editTag(const QString &tag)
{
    dialogs::TqxAttrEditorForm dialog(owner());
    dialog.setTag(tag);
    // The builder always starts from empty text, not from the current tag.
    dialog.setExpressionBuilder([] { return builtExpression(QString()); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.tag();
}

std::optional<quint16> WidgetDesignerDialogs::editRestrictions(quint16 restrictions)
{
    // The restriction bits go in and out unchanged as a quint16, and only on OK.
    dialogs::TqxRestrictionsForm dialog(owner());
    dialog.setRestrictions(restrictions);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.restrictions();
}

// Gives callers the abstract DesignerDialogs. The arguments keep the constructor's borrowing
// rules.
std::unique_ptr<DesignerDialogs> makeWidgetDesignerDialogs(output::TqxPrinter &printer,
                                                           platform::DialogProvider &dialogs,
                                                           platform::SettingsStore *settings,
                                                           QWidget *parent)
{
    return std::make_unique<WidgetDesignerDialogs>(printer, dialogs, settings, parent);
}

bool WidgetDesignerDialogs::editBandSource(dialogs::BandSourceChoice &choice)
{
    dialogs::TqxBandEditorForm dialog(choice, owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // choice is overwritten only on OK, with the form's own copy.
    choice = dialog.choice();
    return true;
}

bool WidgetDesignerDialogs::editCrossBandSources(dialogs::CrossBandSources &sources,
                                                 const QStringList &reportSources,
                                                 const engine::TqxDataDictionary &dictionary)
{
    // The form edits a copy, so a cancel leaves the caller's sources exactly as they were.
    dialogs::CrossBandSources edited = sources;
    dialogs::TqxVBandEditorForm dialog(edited, reportSources, dictionary, owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    sources = edited;
    return true;
}

std::optional<QString> WidgetDesignerDialogs::editGroupCondition(const QString &condition)
{
    // The designer's expression builder, when it has one; otherwise the condition is typed.
    const auto pickExpression = [](const QString &text) {
        // Unlike builtExpression, an empty result is passed to the form as an empty string rather
        // than nullopt.
        TqxReportDesigner *designer = TqxReportDesigner::active();
        return designer ? designer->PickExpression(text) : QString();
    };
    dialogs::TqxGroupEditorForm dialog(condition, pickExpression, owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.condition();
}

bool WidgetDesignerDialogs::editPicture(dialogs::PictureEdit &edit)
{
    dialogs::TqxGEditorForm dialog(edit, m_dialogs, owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's edit is replaced only on OK.
    edit = dialog.edit();
    return true;
}

std::optional<dialogs::InsertFieldsChoice>
WidgetDesignerDialogs::chooseFieldsToInsert(const engine::DataSourceListing &listing)
{
    // The form reads the data source listing, and its choice is returned only on OK.
    dialogs::TqxInsertFieldsForm dialog(listing, owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace tovren::designer
