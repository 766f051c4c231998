/*
 * Copies a page's selected objects as snapshot streams and carries them to and from the desktop
 * clipboard under a private MIME type, with a plain-text copy of their memos. It also pastes the
 * streams back onto a page. paste() first reads every stream into a new object. It then clears the
 * selection, drops objects the page may hold only once, and finds one shift for the kept group
 * through PastePlacement. Finally it renames clashing names, adds the objects as selected and
 * reorders the page so bands come first.
 */
#include "report/designer/ObjectClipboard.h"

#include "report/designer/ObjectOrder.h"
#include "report/designer/ObjectRestrictions.h"
#include "report/designer/ObjectSnapshot.h"
#include "report/designer/PastePlacement.h"
#include "report/model/BandType.h"
#include "report/model/ObjectRegistry.h"
#include "report/model/RecordStream.h"
#include "report/model/TqxBandView.h"
#include "report/model/TqxPages.h"
#include "report/script/Variant.h"

#include <QBuffer>
#include <QDataStream>
#include <QMimeData>
#include <QSet>

namespace tovren::designer {

const QString ObjectClipboard::kMimeType = QStringLiteral("application/x-tovren-report-objects");

namespace {

// The desktop clipboard's form: a format number, the count, then each stream with its length.
constexpr quint32 kMimeFormat = 1;
// This cap rejects an implausible count read from the clipboard before any stream is read.
constexpr qint32 kMostObjects = 100000;

bool onlyOnceOnPageClashes(const model::TqxPage &page, const ObjectSnapshot &snapshot,
                           const model::TqxView &made)
{
    // There is a clash when the page already holds an object of the same kind and class whose
    // flags include kOnePerPageFlag.
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        const model::TqxView &view = *page.object(i);
        if (view.ObjectKind == snapshot.kind() && view.className() == made.className() &&
            (view.Flags & kOnePerPageFlag))
            return true;
    }
    return false;
}

bool bandTypeTaken(const model::TqxPage &page, int bandType)
{
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        const model::TqxView &view = *page.object(i);
        if (view.ObjectKind == model::okBand &&
            static_cast<const model::TqxBandView &>(view).bandType() == bandType)
            return true;
    }
    return false;
}

} // namespace

bool bandTypeIsOncePerPage(int bandType)
{
    return !model::bandTypeMayRepeat(bandType);
}

void ObjectClipboard::copySelection(const model::TqxPage &page)
{
    // Each copy replaces the previous one, in page order.
    m_streams.clear();
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        model::TqxView &view = *page.object(i);
        if (view.Selected)
            m_streams.append(ObjectSnapshot::of(view).clipboardStream());
    }
}

QMimeData *ObjectClipboard::toMimeData(const model::TqxPage &page) const
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // QDataStream writes each QByteArray with its length, which is what fromMimeData reads back.
    out << kMimeFormat << qint32(m_streams.size());
    for (const QByteArray &stream : m_streams)
        out << stream;
    QStringList texts;
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        const model::TqxView &view = *page.object(i);
        // Each selected object with a memo adds its lines joined by newlines, and objects are
        // separated by newlines too.
        if (view.Selected && !view.Memo.isEmpty())
            texts.append(view.Memo.join(u'\n'));
    }
    auto *data = new QMimeData;
    data->setData(kMimeType, payload);
    if (!texts.isEmpty())
        data->setText(texts.join(u'\n'));
    return data;
}

std::optional<QList<QByteArray>> ObjectClipboard::fromMimeData(const QMimeData &data,
                                                               QString *problem)
{
    // Data without the private format is not treated as damage: there is no result and no problem
    // text.
    if (!data.hasFormat(kMimeType))
        return std::nullopt;
    const QByteArray payload = data.data(kMimeType);
    QDataStream in(payload);
    quint32 format = 0;
    qint32 count = 0;
    in >> format >> count;
    QList<QByteArray> streams;
    // Reading stops at the first failure. A wrong format number, or a count outside 0 to 100000,
    // is reported as damaged.
    bool sound = in.status() == QDataStream::Ok && format == kMimeFormat && count >= 0 &&
                 count <= kMostObjects;
    for (qint32 i = 0; sound && i < count; ++i) {
        QByteArray stream;
        in >> stream;
        sound = in.status() == QDataStream::Ok;
        streams.append(stream);
    }
    if (!sound) {
        if (problem)
            *problem = QStringLiteral("剪贴板中的报表对象已损坏, 无法粘贴。");
        return std::nullopt;
    }
    return streams;
}

ClipboardPaste::Result ClipboardPaste::paste(const QList<QByteArray> &streams,
                                             model::TqxPages &pages, model::TqxPage &page,
                                             QPoint canvasOffset, int gridSizePixels)
{
    Result result;
    // Every stream is read before the page changes, so a damaged one changes nothing.
    std::vector<std::unique_ptr<model::TqxView>> made;
    std::vector<ObjectSnapshot> snapshots;
    try {
        for (const QByteArray &stream : streams) {
            snapshots.push_back(ObjectSnapshot::fromClipboardStream(stream));
            made.push_back(snapshots.back().rebuild(false));
        }
    } catch (const model::ERecordFormat &error) {
        result.problem = QStringLiteral("剪贴板中的报表对象无法读取 (%1), 没有粘贴任何对象。")
                             .arg(QString::fromUtf8(error.what()));
        return result;
    } catch (const model::EClassNotFound &error) {
        result.problem = QStringLiteral("剪贴板中有本程序没有的对象种类, 没有粘贴任何对象:\n%1")
                             .arg(error.message());
        return result;
    }

    // The selection gives way to the pasted objects; a selected band gives them its top.
    const model::TqxView *band = nullptr;
    for (qsizetype i = 0; i < page.objectCount(); ++i) {
        model::TqxView &view = *page.object(i);
        // The first selected band is remembered for placement, and everything on the page is
        // deselected.
        if (view.Selected && view.ObjectKind == model::okBand && !band)
            band = &view;
        view.Selected = false;
    }

    // What the page may not take twice stays out before the group's place is found.
    std::vector<bool> keep(made.size(), true);
    std::vector<const model::TqxView *> group;
    QSet<int> onceBandTypes;
    for (size_t i = 0; i < made.size(); ++i) {
        // For example, two pasted bands of the same once-per-page type on a page without one: the
        // first is kept and its type recorded, and the second is dropped.
        keep[i] = !onlyOnceOnPageClashes(page, snapshots[i], *made[i]);
        if (keep[i] && made[i]->ObjectKind == model::okBand) {
            const int type = static_cast<const model::TqxBandView &>(*made[i]).bandType();
            if (bandTypeIsOncePerPage(type)) {
                keep[i] = !bandTypeTaken(page, type) && !onceBandTypes.contains(type);
                onceBandTypes.insert(type);
            }
        }
        if (keep[i])
            group.push_back(made[i].get());
    }
    // The shift is worked out from the kept objects only.
    const QPoint shift = PastePlacement(page, canvasOffset, gridSizePixels).shift(group, band);
    for (size_t i = 0; i < made.size(); ++i) {
        if (!keep[i])
            continue;
        std::unique_ptr<model::TqxView> view = std::move(made[i]);
        // A pasted object is a new object, with a name of its own in the report.
        if (pages.isObjectNameTaken(view->Name)) {
            view->MakeUniqueName(
                [&](const QString &name) { return pages.isObjectNameTaken(name); });
            view->SetPropertyValue(QStringLiteral("Name"), script::Variant(view->Name));
        }
        view->Left += shift.x();
        view->Top += shift.y();
        view->Selected = true;
        // The page takes ownership, and the pasted object's address goes into the result.
        result.pasted.push_back(&page.addObject(std::move(view)));
    }
    // Bands are moved to the front after all the objects have been added.
    putBandsFirst(page);
    return result;
}

} // namespace tovren::designer
