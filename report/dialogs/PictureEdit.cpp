/*
 * Copies a picture view's graphic, its four fit flags and its photo file name into a PictureEdit,
 * and writes them back. applyTo changes only those four flag bits and leaves the view's other
 * Flags bits as they were.
 */
#include "report/dialogs/PictureEdit.h"

#include "report/model/TqxPictureView.h"

namespace tovren::dialogs {

namespace {

constexpr quint16 kStretchedFlag = model::TqxView::kStretchedFlag;

quint16 withFlag(quint16 flags, quint16 flag, bool on)
{
    // Sets or clears the bits of flag; e.g. flags 0x0005 with flag 0x0004 turned off gives 0x0001.
    return on ? quint16(flags | flag) : quint16(flags & ~flag);
}

} // namespace

PictureEdit PictureEdit::of(const model::TqxPictureView &view)
{
    PictureEdit edit;
    edit.picture = view.Picture;
    edit.stretched = view.Flags & kStretchedFlag;
    edit.center = view.Flags & model::TqxPictureView::kCenterFlag;
    edit.keepAspect = view.Flags & model::TqxPictureView::kKeepAspectFlag;
    edit.crop = view.Flags & model::TqxPictureView::kCropFlag;
    edit.photoFile = view.photoFileName();
    return edit;
}

void PictureEdit::applyTo(model::TqxPictureView &view) const
{
    view.Picture = picture;
    quint16 flags = withFlag(view.Flags, kStretchedFlag, stretched);
    flags = withFlag(flags, model::TqxPictureView::kCenterFlag, center);
    flags = withFlag(flags, model::TqxPictureView::kKeepAspectFlag, keepAspect);
    view.Flags = withFlag(flags, model::TqxPictureView::kCropFlag, crop);
    // The name is trimmed, so stray blanks are not stored, and a blank text stores an empty name.
    view.setPhotoFileName(photoFile.trimmed());
}

} // namespace tovren::dialogs
