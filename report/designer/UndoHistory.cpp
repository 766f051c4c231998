/*
 * Keeps bounded undo and redo deques of steps, where a step is a list of entries (object id,
 * optional snapshot, list index) plus an optional page script. record and recordPageScript push
 * onto the undo deque and set the cleared redo deque aside, so that dropNewestIfUnchanged can give
 * it back when a command changed nothing. undo and redo both go through replay: it pops a step,
 * pushes onto the other deque the reverse that reverseOf builds from the page as it is now, and
 * only then applies the step. The reverse must be built before apply, since it copies the objects
 * the step is about to change.
 */
#include "report/designer/UndoHistory.h"

#include "report/model/TqxPage.h"
#include "report/model/TqxView.h"

#include <algorithm>
#include <unordered_map>

namespace tovren::designer {

namespace {

// An object with the kNoUndoFlag bit set gets no entry in insert, delete or edit steps.
bool recorded(const model::TqxView &view)
{
    return !(view.Flags & UndoHistory::kNoUndoFlag);
}

} // namespace

void UndoHistory::push(History &history, Step step)
{
    // This bounds each deque at m_capacity: with a capacity of 100 and 100 steps held, the oldest
    // is dropped first and the size stays 100.
    if (int(history.size()) >= m_capacity)
        history.pop_front();
    history.push_back(std::move(step));
}

bool UndoHistory::record(TqxUndoKind kind, model::TqxPage &page, int pageIndex)
{
    // The redo history is emptied but kept aside. Each new record replaces what was kept, so only
    // the newest step can hand it back. It stays cleared even when this call records nothing and
    // returns false.
    m_redoBeforeNewest = std::exchange(m_redo, {});
    Step step{kind, pageIndex, {}, std::nullopt};
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        model::TqxView &view = *page.object(i);
        // A reorder step lists every object, flagged ones included, by id and place, so that apply
        // can rebuild the whole order.
        if (kind == TqxUndoKind::ukReorder) {
            // Every object's place, copies of none: the order alone is what comes back.
            step.entries.push_back({view.ObjectId, std::nullopt, i});
            continue;
        }
        if (!view.Selected || !recorded(view))
            continue;
        Entry entry{view.ObjectId, std::nullopt, i};
        // An insert step needs only ids, since undoing it deletes by id. The other kinds copy the
        // object before the command changes it.
        if (kind != TqxUndoKind::ukInsert)
            entry.copy = ObjectSnapshot::of(view);
        step.entries.push_back(std::move(entry));
    }
    if (step.entries.empty())
        return false;
    push(m_undo, std::move(step));
    return true;
}

bool UndoHistory::dropNewestIfUnchanged(model::TqxPage &page)
{
    // Only an edit step of objects qualifies; a script step or any other kind always stays.
    if (m_undo.empty() || m_undo.back().kind != TqxUndoKind::ukEdit || m_undo.back().pageScript)
        return false;
    for (const Entry &entry : m_undo.back().entries) {
        const qsizetype index = page.FindObjectById(entry.objectId);
        model::TqxView *view = index >= 0 ? page.object(index) : nullptr;
        // One missing or changed object keeps the step. If the step copied two objects and the
        // command moved one, sameAs fails and false is returned.
        if (!view || !entry.copy || !entry.copy->sameAs(ObjectSnapshot::of(*view)))
            return false;
    }
    m_undo.pop_back();
    // The step is gone, so the redo history that recording it cleared comes back.
    m_redo = std::move(m_redoBeforeNewest);
    m_redoBeforeNewest.clear();
    return true;
}

void UndoHistory::recordPageScript(const model::TqxPage &page, int pageIndex)
{
    m_redoBeforeNewest = std::exchange(m_redo, {});
    // A script step has no entries, so applying it restores only the script.
    push(m_undo, Step{TqxUndoKind::ukEdit, pageIndex, {}, page.Script});
}

void UndoHistory::forgetPage(int pageIndex)
{
    for (History *history : {&m_undo, &m_redo})
        std::erase_if(*history,
                      [pageIndex](const Step &step) { return step.pageIndex == pageIndex; });
}

// The reverse describes the page as it is now, just before the step is applied. An insert reverses
// into a delete that holds fresh copies, so a redo can rebuild the objects. A delete reverses into
// an insert by ids. An edit copies the current state, and a reorder records the current order.
UndoHistory::Step UndoHistory::reverseOf(const Step &step, model::TqxPage &page)
{
    Step reverse{step.kind, step.pageIndex, {}, std::nullopt};
    switch (step.kind) {
    case TqxUndoKind::ukInsert:
        reverse.kind = TqxUndoKind::ukDelete;
        for (const Entry &entry : step.entries) {
            const qsizetype index = page.FindObjectById(entry.objectId);
            if (index >= 0)
                reverse.entries.push_back(
                    {entry.objectId, ObjectSnapshot::of(*page.object(index)), index});
        }
        break;
    case TqxUndoKind::ukDelete:
        reverse.kind = TqxUndoKind::ukInsert;
        for (const Entry &entry : step.entries)
            reverse.entries.push_back({entry.objectId, std::nullopt, entry.listIndex});
        break;
    case TqxUndoKind::ukEdit:
        if (step.pageScript)
            reverse.pageScript = page.Script;
        for (const Entry &entry : step.entries) {
            const qsizetype index = page.FindObjectById(entry.objectId);
            if (index >= 0)
                reverse.entries.push_back(
                    {entry.objectId, ObjectSnapshot::of(*page.object(index)), index});
        }
        break;
    case TqxUndoKind::ukReorder:
        for (qsizetype i = 0; i < page.objectCount(); ++i)
            reverse.entries.push_back({page.object(i)->ObjectId, std::nullopt, i});
        break;
    }
    return reverse;
}

void UndoHistory::apply(const Step &step, model::TqxPage &page)
{
    switch (step.kind) {
    case TqxUndoKind::ukInsert:
        for (const Entry &entry : step.entries)
            page.Delete(page.FindObjectById(entry.objectId));
        break;
    // Entries were recorded in ascending list order. Objects at 2 and 5 of seven leave five
    // behind; inserting at 2 gives six and inserting at 5 gives seven, and each object is back at
    // its old place.
    case TqxUndoKind::ukDelete:
        // Entries stand in list order, so each goes back in front of those after it.
        for (const Entry &entry : step.entries)
            page.insertObject(entry.listIndex, entry.copy->rebuild());
        break;
    case TqxUndoKind::ukEdit:
        if (step.pageScript)
            page.Script = *step.pageScript;
        for (const Entry &entry : step.entries) {
            if (model::TqxView *view = page.object(page.FindObjectById(entry.objectId)))
                entry.copy->restoreInto(*view);
        }
        break;
    case TqxUndoKind::ukReorder: {
        // The recorded order comes back; an object the step does not know (one added without
        // being recorded) keeps its present place, so nothing is lost or doubled.
        std::unordered_map<qint32, qsizetype> wanted;
        for (const Entry &entry : step.entries)
            wanted.emplace(entry.objectId, entry.listIndex);
        std::vector<std::pair<qsizetype, std::unique_ptr<model::TqxView>>> known;
        std::vector<std::pair<qsizetype, std::unique_ptr<model::TqxView>>> unknown;
        // Every object is taken from the front, and i is its position before the rebuild. For
        // [A,B,X] with A wanted at 1, B at 0 and X unknown, the known pair sorts to B,A, and X
        // goes back at 2, giving [B,A,X].
        for (qsizetype i = 0; page.objectCount() > 0; ++i) {
            std::unique_ptr<model::TqxView> view = page.takeObject(0);
            const auto found = wanted.find(view->ObjectId);
            if (found != wanted.end())
                known.emplace_back(found->second, std::move(view));
            else
                unknown.emplace_back(i, std::move(view));
        }
        // stable_sort keeps objects with equal wanted indices in the order they were taken out.
        std::stable_sort(known.begin(), known.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &[index, view] : known)
            page.addObject(std::move(view));
        for (auto &[index, view] : unknown)
            page.insertObject(index, std::move(view));
        break;
    }
    }
}

bool UndoHistory::replay(History &from, History &to, model::TqxPage &page, int pageIndex)
{
    // A newest step from another page blocks undo and redo here until that page is shown, and
    // nothing changes.
    if (from.empty() || from.back().pageIndex != pageIndex)
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    push(to, reverseOf(step, page));
    apply(step, page);
    m_lastRestored.clear();
    // Only undone edits and deletes leave objects present to reselect. An insert takes objects
    // away and a reorder only moves them, so the list stays empty for both.
    if (step.kind == TqxUndoKind::ukEdit || step.kind == TqxUndoKind::ukDelete) {
        for (const Entry &entry : step.entries)
            m_lastRestored.append(entry.objectId);
    }
    return true;
}

bool UndoHistory::undo(model::TqxPage &page, int pageIndex)
{
    return replay(m_undo, m_redo, page, pageIndex);
}

bool UndoHistory::redo(model::TqxPage &page, int pageIndex)
{
    return replay(m_redo, m_undo, page, pageIndex);
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

qsizetype UndoHistory::snapshotBytes() const
{
    // Both histories are summed. A script counts two bytes per UTF-16 character, and each entry
    // counts sizeof(Entry) plus its snapshot's byteSize.
    qsizetype bytes = 0;
    for (const History *history : {&m_undo, &m_redo}) {
        for (const Step &step : *history) {
            if (step.pageScript) {
                for (const QString &line : *step.pageScript)
                    bytes += line.size() * qsizetype(sizeof(QChar));
            }
            for (const Entry &entry : step.entries)
                bytes += sizeof(Entry) + (entry.copy ? entry.copy->byteSize() : 0);
        }
    }
    return bytes;
}

} // namespace tovren::designer
