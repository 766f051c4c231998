/*
 * Builds the inspector's rows for a page or for selected objects from their registered property
 * records. Each record with a non-zero kind becomes a row with its name, display kind, choices and
 * value text, and the rows are sorted by name, ignoring case. Length properties (pkSize) are
 * converted from pixels into the designer's unit on report pages and stay in pixels otherwise. For
 * several objects, a row is kept only when every object has the property. It shows a value only
 * when all the values read the same as text.
 */
#include "report/designer/InspectorRows.h"

#include "report/designer/BandReferences.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxView.h"

#include <algorithm>

namespace tovren::designer {

using model::TqxPropRec;
using script::Variant;

namespace {

// A numeric length in a unit is divided by the pixels per unit and printed with the unit's
// decimals; for example, at 10 pixels per unit with 1 decimal, 25 prints as "2.5".
QString shownValue(const Variant &value, quint16 propertyKind, bool inUnit, DesignUnit units)
{
    if (!(propertyKind & model::pkSize) || !value.isNumber())
        return value.toString();
    if (!inUnit)
        return value.toString();
    return QString::number(value.toDouble() / pixelsFromUnit(1.0, units), 'f', unitDecimals(units));
}

dialogs::InspectorRow rowFor(const TqxPropRec &property, bool inUnit, DesignUnit units)
{
    dialogs::InspectorRow row;
    row.name = property.PropName;
    row.kind = InspectorRows::shownKind(property.PropKind, inUnit);
    // Only lengths shown in a unit get decimals.
    if (inUnit && (property.PropKind & model::pkSize))
        row.decimals = unitDecimals(units);
    row.choices = property.EnumNames;
    row.choiceValues = property.EnumCodes;
    return row;
}

void sortByName(std::vector<dialogs::InspectorRow> &rows)
{
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

void ensureProperties(model::TqxObject &object)
{
    // Properties are registered only when the list is empty, so an object keeps a list it already
    // has.
    if (object.Properties().empty())
        object.RegisterProperties();
}

} // namespace

bool InspectorRows::lengthsInUnit(const model::TqxPage &page, DesignUnit units)
{
    // The pixel unit, or any page that is not a report page, keeps lengths in pixels.
    return units != DesignUnit::Pixels && page.PageType == model::TqxPage::ptReport;
}

quint16 InspectorRows::shownKind(quint16 propertyKind, bool inUnit)
{
    if (!(propertyKind & model::pkSize))
        return propertyKind;
    // A length in a unit gains pkFraction and one in pixels gains pkInteger; other kinds pass
    // through unchanged.
    return propertyKind | (inUnit ? model::pkFraction : model::pkInteger);
}

InspectorContent InspectorRows::forPage(model::TqxPage &page, int pageIndex, DesignUnit units)
{
    // The page's list depends on its type, so it is built afresh.
    page.RegisterProperties();
    const bool inUnit = lengthsInUnit(page, units);
    InspectorContent content;
    content.shownObject = &page;
    // pageIndex counts from zero, so index 0 is shown as "Page1".
    content.shownName = QStringLiteral("Page") + QString::number(pageIndex + 1);
    content.shownClass = QStringLiteral("TqxPage");
    for (const TqxPropRec &property : page.Properties()) {
        if (property.PropKind == 0)
            continue;
        dialogs::InspectorRow row = rowFor(property, inUnit, units);
        row.valueText =
            shownValue(page.GetPropertyValue(property.PropName), property.PropKind, inUnit, units);
        content.rows.push_back(std::move(row));
    }
    sortByName(content.rows);
    return content;
}

InspectorContent InspectorRows::forObjects(const std::vector<model::TqxView *> &objects,
                                           const model::TqxPage &page, DesignUnit units)
{
    InspectorContent content;
    // An empty selection gives no rows and a null shownObject.
    if (objects.empty())
        return content;
    for (model::TqxView *view : objects)
        ensureProperties(*view);
    const bool inUnit = lengthsInUnit(page, units);
    const bool several = objects.size() > 1;
    const BandReferences bands(page, objects);
    model::TqxView &first = *objects.front();
    if (!several) {
        content.shownObject = &first;
        content.shownName = first.Name;
        content.shownClass = first.className();
    }
    for (const TqxPropRec &property : first.Properties()) {
        // Records of kind 0 are never listed, and single-object properties are dropped when
        // several objects are selected.
        if (property.PropKind == 0 || (several && (property.PropKind & model::pkSingleSelection)))
            continue;
        const bool common =
            std::all_of(objects.begin() + 1, objects.end(), [&](const model::TqxView *view) {
                return view->findProperty(property.PropName) != nullptr;
            });
        if (!common)
            continue;
        // Values are compared as text, so values that print alike count as the same.
        const QString value = first.GetPropertyValue(property.PropName).toString();
        const bool same =
            std::all_of(objects.begin() + 1, objects.end(), [&](model::TqxView *view) {
                return view->GetPropertyValue(property.PropName).toString() == value;
            });
        dialogs::InspectorRow row = rowFor(property, inUnit, units);
        if (same)
            row.valueText = shownValue(first.GetPropertyValue(property.PropName), property.PropKind,
                                       inUnit, units);
        // Band-reference rows take their choices from the page's bands; the value is shown through
        // shownText only when all the objects agree.
        if (BandReferences::isReference(property.PropName)) {
            row.choices = bands.choices(property.PropName);
            if (same)
                row.valueText = BandReferences::shownText(value);
        }
        content.rows.push_back(std::move(row));
    }
    sortByName(content.rows);
    return content;
}

} // namespace tovren::designer
