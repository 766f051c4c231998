/*
 * Builds the check and command items of the context menu for the current selection. menuOwner
 * picks one object: its kind decides which items appear, and its flags decide the check marks. The
 * add*Items helpers append items in menu order. They mostly use flagToggle, which sets a flag
 * across the selection, or ownFlagToggle, which changes the owner alone. Each item's run closure
 * holds references to the selection or the owner, so items must run while those still exist. A
 * selection item acts on whatever is selected at the moment it runs, not when the menu was built.
 */
#include "report/designer/ObjectMenuItems.h"

#include "report/designer/CanvasSelection.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPictureView.h"
#include "report/platform/StringTable.h"

namespace tovren::designer {

namespace {

using model::TqxView;
using platform::LoadLibraryString;

// Kinds match by ObjectKind. Add-ins all share the one kind okAddIn, so two add-ins must also have
// the same class name to count as the same kind.
bool sameKind(const TqxView &a, const TqxView &b)
{
    return a.ObjectKind == b.ObjectKind &&
           (a.ObjectKind != model::okAddIn || a.className() == b.className());
}

/// The object whose items the menu shows, or null.
TqxView *menuOwner(const CanvasSelection &selection)
{
    const std::vector<TqxView *> selected = selection.objects();
    if (selected.empty())
        return nullptr;
    if (selected.size() == 1)
        return selected.front();
    // With several objects selected, the owner is the last-selected object, looked up on the page
    // by its index. There is no owner when there is no page, when that object is a band, or when
    // any selected object differs from it in kind.
    model::TqxPage *page = selection.page();
    TqxView *last = page ? page->object(selection.lastSelectedIndex()) : nullptr;
    if (!last || last->ObjectKind == model::okBand)
        return nullptr;
    for (const TqxView *view : selected) {
        if (!sameKind(*view, *last))
            return nullptr;
    }
    return last;
}

// A value-initialised item, returned wherever a separator is wanted.
ObjectMenuItem separator()
{
    return {};
}

/// A check item showing @p owner's flag that sets the new state on every selected object
/// that may be modified.
ObjectMenuItem flagToggle(const CanvasSelection &selection, const TqxView &owner, int captionId,
                          quint16 flag)
{
    ObjectMenuItem item;
    item.kind = ObjectMenuItem::Kind::Check;
    item.caption = LoadLibraryString(captionId);
    // The mark shows only the owner's flag. The click sets every selected object to the opposite
    // of the owner's state rather than flipping each one. For example, with the owner on and
    // another object off, both end off.
    item.checked = owner.Flags & flag;
    const bool on = !item.checked;
    // The selection is captured by reference and read only when the item runs; objects restricted
    // with rsNoModify are passed over.
    item.run = [&selection, flag, on] {
        for (TqxView *view : selection.objects()) {
            if (!(view->Restrictions & rsNoModify))
                view->Flags = on ? (view->Flags | flag) : (view->Flags & ~flag);
        }
    };
    return item;
}

/// A check item for a band option that belongs to the band itself, not to the selection.
ObjectMenuItem ownFlagToggle(TqxView &owner, int captionId, quint16 flag)
{
    ObjectMenuItem item;
    item.kind = ObjectMenuItem::Kind::Check;
    item.caption = LoadLibraryString(captionId);
    item.checked = owner.Flags & flag;
    // A locked owner disables the item instead of letting the click do nothing.
    item.enabled = !(owner.Restrictions & rsNoModify);
    const bool on = !item.checked;
    item.run = [&owner, flag, on] {
        owner.Flags = on ? (owner.Flags | flag) : (owner.Flags & ~flag);
    };
    return item;
}

// What every ordinary object gets: a separator, then the stretched flag.
void addViewItems(std::vector<ObjectMenuItem> &items, const CanvasSelection &selection,
                  const TqxView &owner)
{
    items.push_back(separator());
    items.push_back(flagToggle(selection, owner, 55190, TqxView::kStretchedFlag));
}

void addTextItems(std::vector<ObjectMenuItem> &items, const CanvasSelection &selection,
                  const TqxView &owner, const ObjectMenuItems::Dialogs &dialogs)
{
    using model::TqxMemoView;
    // Builds a command item. An empty run function, for example a Dialogs member left unset,
    // leaves the item disabled.
    const auto command = [](int captionId, std::function<void()> run) {
        ObjectMenuItem item;
        item.kind = ObjectMenuItem::Kind::Command;
        item.caption = LoadLibraryString(captionId);
        item.enabled = bool(run);
        item.run = std::move(run);
        return item;
    };
    // The format dialog, then the font dialog. Both are marked as opening a dialog.
    for (auto [captionId, opener] :
         {std::pair{55191, dialogs.openFormat}, std::pair{55334, dialogs.openFont}}) {
        ObjectMenuItem item = command(captionId, opener);
        item.opensDialog = true;
        items.push_back(item);
    }
    // Empties both text and script of each selected object whose contents may be edited.
    items.push_back(command(55347, [&selection] {
        for (TqxView *view : selection.objects()) {
            if (!(view->Restrictions & rsNoEditContents)) {
                view->Memo.clear();
                view->Script.clear();
            }
        }
    }));
    addViewItems(items, selection, owner);
    items.push_back(flagToggle(selection, owner, 55192, TqxMemoView::kWordWrapFlag));
    // The word-break item appears only when its caption string exists, and is usable only while
    // the owner wraps words.
    if (!LoadLibraryString(55193).isEmpty()) {
        ObjectMenuItem wordBreak = flagToggle(selection, owner, 55193, TqxMemoView::kWordBreakFlag);
        wordBreak.enabled = owner.Flags & TqxMemoView::kWordWrapFlag;
        items.push_back(wordBreak);
    }
    items.push_back(flagToggle(selection, owner, 55335, TqxMemoView::kAutoWidthFlag));
    items.push_back(flagToggle(selection, owner, 55433, TqxMemoView::kTextOnlyFlag));
    items.push_back(flagToggle(selection, owner, 55434, TqxMemoView::kSuppressFlag));
    items.push_back(flagToggle(selection, owner, 55438, TqxMemoView::kHideZerosFlag));
    items.push_back(flagToggle(selection, owner, 55441, TqxMemoView::kUnderlinesFlag));
    // A text as wide as its value never needs shrinking.
    ObjectMenuItem shrink = flagToggle(selection, owner, 55443, TqxMemoView::kShrinkToFitFlag);
    shrink.enabled = !(owner.Flags & TqxMemoView::kAutoWidthFlag);
    items.push_back(shrink);
}

void addBandItems(std::vector<ObjectMenuItem> &items, const CanvasSelection &selection,
                  TqxView &owner)
{
    using model::BandOption;
    using model::TqxBandView;
    const int type = static_cast<const TqxBandView &>(owner).bandType();
    // Only band owners reach here, so the cast holds. A page footer gets nothing but a separator.
    if (type == model::btPageFooter) {
        items.push_back(separator());
        return;
    }
    // These band types skip the separator and stretched item; every other type gets them.
    switch (type) {
    case model::btOverlay:
    case model::btColumnHeader:
    case model::btColumnFooter:
    case model::btCrossData:
    case model::btCrossFooter:
    case model::btNone:
        break;
    default:
        addViewItems(items, selection, owner);
        break;
    }
    // Options in menu order. wholeSelection entries act on every selected object; the rest act on
    // the owner alone.
    const struct
    {
        BandOption option;
        int captionId;
        quint16 flag;
        bool wholeSelection;
    } options[] = {
        {BandOption::FormNewPage, 55194, TqxBandView::kFormNewPageFlag, true},
        {BandOption::PrintIfSubsetEmpty, 55195, TqxBandView::kPrintIfSubsetEmptyFlag, true},
        {BandOption::Breaked, 55196, TqxBandView::kBreakedFlag, true},
        {BandOption::OnFirstPage, 55231, TqxBandView::kOnFirstPageFlag, false},
        {BandOption::OnLastPage, 55232, TqxBandView::kOnLastPageFlag, false},
        {BandOption::RepeatHeader, 55233, TqxBandView::kRepeatHeaderFlag, false},
    };
    for (const auto &entry : options) {
        // Options the band's type does not offer are left out of the menu.
        if (!model::bandTypeOffers(type, entry.option))
            continue;
        items.push_back(entry.wholeSelection
                            ? flagToggle(selection, owner, entry.captionId, entry.flag)
                            : ownFlagToggle(owner, entry.captionId, entry.flag));
    }
    // Print-child-if-invisible is changed on the owner alone, never across the selection.
    if (type != model::btPageFooter)
        items.push_back(ownFlagToggle(owner, 55440, TqxBandView::kPrintChildIfInvisibleFlag));
}

void addPictureItems(std::vector<ObjectMenuItem> &items, const CanvasSelection &selection,
                     const TqxView &owner)
{
    using model::TqxPictureView;
    addViewItems(items, selection, owner);
    items.push_back(flagToggle(selection, owner, 55197, TqxPictureView::kCenterFlag));
    ObjectMenuItem keepAspect =
        flagToggle(selection, owner, 55198, TqxPictureView::kKeepAspectFlag);
    // Usable only while the owner is stretched.
    keepAspect.enabled = owner.stretched();
    items.push_back(keepAspect);
    items.push_back(flagToggle(selection, owner, 55444, TqxPictureView::kCropFlag));
}

} // namespace

std::vector<ObjectMenuItem> ObjectMenuItems::forSelection(const CanvasSelection &selection,
                                                          const Dialogs &dialogs)
{
    std::vector<ObjectMenuItem> items;
    // No owner (empty selection, mixed kinds, or several objects with a band last) yields an empty
    // list.
    TqxView *owner = menuOwner(selection);
    if (!owner)
        return items;
    switch (owner->ObjectKind) {
    case model::okText:
        addTextItems(items, selection, *owner, dialogs);
        break;
    case model::okBand:
        addBandItems(items, selection, *owner);
        break;
    case model::okPicture:
        addPictureItems(items, selection, *owner);
        break;
    case model::okAddIn:
        // Add-ins get no items, not even the separator and stretched flag that other kinds without
        // a case of their own receive.
        break; // add-in objects bring no items of their own
    default:
        addViewItems(items, selection, *owner);
        break;
    }
    return items;
}

} // namespace tovren::designer
