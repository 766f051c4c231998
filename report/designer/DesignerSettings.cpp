/*
 * Reads and writes the designer's options through a SettingsStore: the form's own section, the
 * inspector's section and, in whole-report mode, the field list's section. load clamps stored
 * values into the ranges the designer uses: grid steps, selection mode, page position and a
 * minimum split width. Anything missing takes the default passed to each read. canvasOptions then
 * hands the canvas the subset it obeys.
 */
#include "report/designer/DesignerSettings.h"

#include "report/platform/SettingsStore.h"

#include <algorithm>

namespace tovren::designer {

namespace {

// Section names for the inspector's split and visibility and for the field list's visibility.
const QString kInspectorClass = QStringLiteral("TqxInspForm");
const QString kFieldListClass = QStringLiteral("TqxInsFieldsForm");

PagePosition pagePositionFromStored(int stored)
{
    // A stored 3 or 4 gives Left or Right. Anything else, including the 5 that load passes as the
    // default when nothing is stored, gives Centre.
    switch (stored) {
    case 3:
        return PagePosition::Left;
    case 4:
        return PagePosition::Right;
    default:
        return PagePosition::Centre;
    }
}

} // namespace

int normalisedGridSize(int stored)
{
    // For example, a stored 0 or 4 gives 4, a stored 8 gives 8, and a stored 12 or 18 gives 18.
    if (stored == 0 || stored == 4)
        return 4;
    return stored == 8 ? 8 : 18;
}

DesignerSettings DesignerSettings::load(const platform::SettingsStore &store, bool wholeReport)
{
    using platform::SettingsStore;
    const QString form = SettingsStore::formSection(QString::fromLatin1(kFormClass));
    DesignerSettings settings;
    settings.gridSize = normalisedGridSize(store.readInteger(form, QStringLiteral("GridSize"), 4));
    settings.gridAlign = store.readBool(form, QStringLiteral("GridAlign"), true);
    settings.gridShow = store.readBool(form, QStringLiteral("GridShow"), true);
    settings.units = designUnitFromStored(store.readInteger(form, QStringLiteral("Units"), 0));
    settings.grayButtons = store.readBool(form, QStringLiteral("GrayButtons"), false);
    settings.editAfterInsert = store.readBool(form, QStringLiteral("EditAfterInsert"), true);
    // Any stored value other than 0 gives 1, so only an explicit 0 turns off repainting while
    // dragging.
    settings.selection = store.readInteger(form, QStringLiteral("Selection"), 1) == 0 ? 0 : 1;
    settings.pagePosition =
        pagePositionFromStored(store.readInteger(form, QStringLiteral("PagePosition"), 5));
    settings.bandTitles = store.readBool(form, QStringLiteral("BandTitles"), true);
    settings.fieldTitles = store.readBool(form, QStringLiteral("FieldTitles"), true);
    // Earlier versions wrote the English default on every close; only a clerk's own choice of
    // English names, marked beside it, is honoured.
    settings.localizedPropNames =
        !store.readBool(form, QStringLiteral("EnglishPropNamesChosen"), false) ||
        store.readBool(form, QStringLiteral("LocalizedPropNames"), true);
    settings.unlimitedHeight = store.readBool(form, QStringLiteral("UnlimitedHeight"), false);
    settings.disableUndo = store.readBool(form, QStringLiteral("DisableUndo"), false);
    settings.syntaxHighlight = store.readBool(form, QStringLiteral("SyntaxHighlight"), true);

    const QString inspector = SettingsStore::formSection(kInspectorClass);
    // The split never drops below 20 pixels; a stored 5 becomes 20, so the name column stays
    // visible.
    settings.inspectorSplitPixels =
        std::max(20, store.readInteger(inspector, QStringLiteral("SplitPos"),
                                       DesignerSettings::kDefaultInspectorSplitPixels));
    settings.inspectorVisible = store.readBool(inspector, QStringLiteral("isVisible"), true);
    // Outside whole-report mode, fieldListVisible keeps its default of true.
    if (wholeReport) {
        settings.fieldListVisible = store.readBool(SettingsStore::formSection(kFieldListClass),
                                                   QStringLiteral("isVisible"), true);
    }
    return settings;
}

void DesignerSettings::save(platform::SettingsStore &store, bool wholeReport) const
{
    using platform::SettingsStore;
    const QString form = SettingsStore::formSection(QString::fromLatin1(kFormClass));
    store.writeInteger(form, QStringLiteral("GridSize"), gridSize);
    store.writeBool(form, QStringLiteral("GridAlign"), gridAlign);
    store.writeBool(form, QStringLiteral("GridShow"), gridShow);
    store.writeInteger(form, QStringLiteral("Units"), int(units));
    store.writeBool(form, QStringLiteral("GrayButtons"), grayButtons);
    store.writeBool(form, QStringLiteral("EditAfterInsert"), editAfterInsert);
    store.writeInteger(form, QStringLiteral("Selection"), selection);
    store.writeInteger(form, QStringLiteral("PagePosition"), int(pagePosition));
    store.writeBool(form, QStringLiteral("BandTitles"), bandTitles);
    store.writeBool(form, QStringLiteral("FieldTitles"), fieldTitles);
    store.writeBool(form, QStringLiteral("LocalizedPropNames"), localizedPropNames);
    // Written beside LocalizedPropNames so load can tell a real choice. Choosing English writes
    // chosen=true, localized=false, and load honours it. A store with LocalizedPropNames false but
    // no chosen flag still reads as localized.
    store.writeBool(form, QStringLiteral("EnglishPropNamesChosen"), !localizedPropNames);
    store.writeBool(form, QStringLiteral("UnlimitedHeight"), unlimitedHeight);
    store.writeBool(form, QStringLiteral("DisableUndo"), disableUndo);
    store.writeBool(form, QStringLiteral("SyntaxHighlight"), syntaxHighlight);
    const QString inspector = SettingsStore::formSection(kInspectorClass);
    store.writeInteger(inspector, QStringLiteral("SplitPos"), inspectorSplitPixels);
    store.writeBool(inspector, QStringLiteral("isVisible"), inspectorVisible);
    if (wholeReport) {
        store.writeBool(SettingsStore::formSection(kFieldListClass), QStringLiteral("isVisible"),
                        fieldListVisible);
    }
}

CanvasOptions DesignerSettings::canvasOptions() const
{
    CanvasOptions options;
    options.grid = GridOptions{gridSize, gridShow, gridAlign};
    // Only the value 1 repaints objects while dragging; 0 draws outlines.
    options.repaintWhileDragging = selection == 1;
    options.editAfterInsert = editAfterInsert;
    options.pagePosition = pagePosition;
    options.unlimitedHeight = unlimitedHeight;
    return options;
}

} // namespace tovren::designer
