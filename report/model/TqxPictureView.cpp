#include "report/model/TqxPictureView.h"

#include "report/model/BracketExpansion.h"
#include "report/model/DesignFonts.h"
#include "report/model/ListMethods.h"
#include "report/model/ObjectRecord.h"
#include "report/model/PhotoCache.h"
#include "report/model/RunState.h"
#include "report/model/TqxGlobals.h"
#include "report/platform/StringTable.h"

#include <QFileInfo>
#include <QPainter>

namespace tovren::model {

using script::Variant;

namespace {

// String table id of the note the designer shows when the picture has neither a graphic nor a
// photo file.
constexpr int kEmptyPictureText = 55228;
// The lines of Memo in a prepared record that refers to a photo file.
enum PhotoLine { plDataField, plTyped, plAbsolute, plStamp, plCount };
const QColor kPlaceholderColour(0x80, 0x80, 0x80);

// Any blob type other than JPG, ICO and WMF, including btBMP, loads as a bitmap.
PictureGraphic::Kind graphicKindOfBlob(quint8 blobType)
{
    switch (blobType) {
    case btJPG:
        return PictureGraphic::Kind::Jpeg;
    case btICO:
        return PictureGraphic::Kind::Icon;
    case btWMF:
        return PictureGraphic::Kind::Metafile;
    default:
        return PictureGraphic::Kind::Bitmap;
    }
}

} // namespace

TqxPictureView::TqxPictureView()
{
    ObjectKind = okPicture;
    BaseName = QStringLiteral("Picture");
    // A new picture starts stretched and keeping its aspect, with centring and cropping off.
    Flags = kStretchedFlag | kKeepAspectFlag;
    TqxGlobals::instance().addPictureConstants();
}

void TqxPictureView::SetPropertyValue(const QString &name, const Variant &value)
{
    const QString upper = name.toUpper();
    // Property names are compared upper-cased, so any casing matches; unknown names go to TqxView.
    if (upper == u"CENTER")
        setFlag(kCenterFlag, value.toBool());
    else if (upper == u"KEEPASPECT")
        setFlag(kKeepAspectFlag, value.toBool());
    else if (upper == u"CROP")
        setFlag(kCropFlag, value.toBool());
    else if (upper == u"PHOTOFILE")
        setPhotoFileName(value.toString());
    else if (upper == u"DATAFIELD") {
        // The field keeps the photo file beside it.
        const QString photoFile = photoFileName();
        Memo = QStringList{value.toString()};
        setPhotoFileName(photoFile);
    } else if (upper == u"BLOBTYPE")
        BlobType = static_cast<quint8>(value.toInt64());
    else
        TqxView::SetPropertyValue(name, value);
}

Variant TqxPictureView::GetPropertyValue(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == u"CENTER")
        return Variant(bool(Flags & kCenterFlag));
    if (upper == u"KEEPASPECT")
        return Variant(bool(Flags & kKeepAspectFlag));
    if (upper == u"CROP")
        return Variant(bool(Flags & kCropFlag));
    if (upper == u"PHOTOFILE")
        return Variant(photoFileName());
    if (upper == u"BLOBTYPE")
        return Variant(int(BlobType));
    return TqxView::GetPropertyValue(name);
}

Variant TqxPictureView::CallMethod(const QString &name, const Variant &p1, const Variant &p2,
                                   const Variant &p3)
{
    // Unlike property names, the method name is compared as given. The argument is evaluated as an
    // expression; a result that is no existing file clears the picture rather than keeping the old
    // one.
    if (name == u"LOADFROMFILE") {
        const QString fileName = evaluateExpression(p1.toString()).toString();
        if (QFileInfo(fileName).isFile())
            Picture.loadFromFile(fileName);
        else
            Picture.clear();
        return {};
    }
    return TqxView::CallMethod(name, p1, p2, p3);
}

void TqxPictureView::RegisterProperties()
{
    TqxView::RegisterProperties();
    addProperty(QStringLiteral("Picture"), pkHasEditor);
    for (const char *flag : {"Stretched", "Center", "KeepAspect", "Crop"})
        addProperty(QString::fromLatin1(flag), pkBoolean);
    addProperty(QStringLiteral("DataField"), pkText | pkHasEditor | pkSingleSelection);
    addProperty(QStringLiteral("PhotoFile"), pkText);
    addEnumProperty(QStringLiteral("BlobType"), QStringLiteral("btBMP;btJPG;btICO;btWMF"));
}

void TqxPictureView::LoadFromBlob(const std::optional<QByteArray> &blob)
{
    // No blob at all clears the picture; a present blob, even an empty one, goes to load with the
    // kind BlobType names.
    if (!blob) {
        Picture.clear();
        return;
    }
    Picture.load(graphicKindOfBlob(BlobType), *blob);
}

QRect TqxPictureView::targetRect() const
{
    return photoPlacement(Picture.image().size(),
                          PhotoFit{DrawRect.toQRect(), QSize(Width, Height), Flags,
                                   Transform.scaleX, Transform.scaleY});
}

void TqxPictureView::setPhotoFileName(const QString &name)
{
    if (name.isEmpty()) {
        if (Memo.size() > 1)
            Memo = Memo.mid(0, 1);
        return;
    }
    while (Memo.size() < 2)
        Memo.append(QString());
    Memo[1] = name;
}

// All three must hold: read as a reference, no graphic, and exactly four Memo lines; a template
// picture naming a photo has two lines and fails.
bool TqxPictureView::isPhotoReference() const
{
    return m_photoReference && Picture.kind() == PictureGraphic::Kind::None &&
           Memo.size() == plCount;
}

void TqxPictureView::PrintToStream(RecordWriter &writer, const TqxBandView *printingBand)
{
    const QString fileName = photoFileName();
    if (fileName.isEmpty()) {
        TqxView::PrintToStream(writer, printingBand);
        return;
    }
    // The hook and the script see the template's lines in ExpandedText.
    ExpandedText = Memo;
    RunState &state = runState();
    // Loads the data field's picture, the stand-in when the file does not read.
    if (state.beforePrint)
        state.beforePrint(*this);
    if (state.runObjectScript && !Script.isEmpty())
        state.runObjectScript(*this);
    // The object script may have hidden the object; then nothing is written.
    if (!Visible)
        return;
    const auto valueText = [&state](const QString &bracket) {
        return state.expressionText ? state.expressionText(bracket)
                                    : evaluateExpression(bracket).toString();
    };
    // Brackets in the name are expanded with the report's expression text when installed, else the
    // evaluator, and the result is resolved against the picture folder.
    const PhotoPath path =
        resolvePhotoPath(ExpandBrackets(fileName, valueText), state.pictureFolder);
    // The file counts as readable only when the expanded name is not blank and examining the
    // absolute file finds no problem.
    const bool reads =
        !path.typed.trimmed().isEmpty() && examinePhotoFile(path.absolute) == PhotoProblem::None;
    const bool standIn = !reads && !Memo.value(plDataField).isEmpty() && !Picture.isEmpty();
    if (standIn) {
        ExpandedText = Memo.mid(0, 1);
        writePreparedObject(writer, *this);
        return;
    }
    // The stamp stays empty when the file did not read, so unprintableReason examines the file
    // again later.
    ExpandedText = QStringList{Memo.value(plDataField), path.typed, path.absolute,
                               reads ? photoStamp(path.absolute) : QString()};
    // The graphic is swapped out so the reference record carries none, then swapped back so the
    // template keeps it for the next record.
    PictureGraphic kept;
    std::swap(kept, Picture);
    writePreparedObject(writer, *this);
    std::swap(kept, Picture);
}

QString TqxPictureView::unprintableReason()
{
    if (!isPhotoReference())
        return {};
    // A blank expanded name is reported as a missing file.
    if (Memo.at(plTyped).trimmed().isEmpty())
        return photoProblemText(PhotoProblem::Missing);
    const QString &file = Memo.at(plAbsolute);
    // Found readable when the page was built and unchanged since: its header was read then.
    if (!Memo.at(plStamp).isEmpty() && photoStamp(file) == Memo.at(plStamp))
        return {};
    return photoProblemText(examinePhotoFile(file));
}

QString TqxPictureView::unprintableValue()
{
    return isPhotoReference() ? Memo.at(plTyped) : QString();
}

PhotoRequest TqxPictureView::photoRequest() const
{
    return PhotoRequest{Memo.at(plAbsolute),
                        PhotoFit{DrawRect.toQRect(), QSize(Width, Height), Flags, Transform.scaleX,
                                 Transform.scaleY},
                        runState().photoJpegQuality};
}

void TqxPictureView::prefetchPhoto()
{
    // Nothing is fetched for a template picture, a refused file (empty absolute path) or a hidden
    // object.
    if (!isPhotoReference() || Memo.at(plAbsolute).isEmpty() || !Visible)
        return;
    // A painter with no device; BeginDraw still sets up the rectangle and transform that
    // photoRequest reads.
    QPainter idle;
    BeginDraw(idle);
    photoCache().prefetch(photoRequest());
    EndDraw();
}

void TqxPictureView::drawPhoto(QPainter &painter)
{
    if (Memo.at(plAbsolute).isEmpty())
        return;
    const ScaledPhoto photo = photoCache().photo(photoRequest());
    if (photo.image.isNull())
        return;
    // A photo already at the target size is drawn unscaled at its corner; otherwise it is scaled
    // into the target.
    if (photo.image.size() == photo.target.size()) {
        painter.drawImage(photo.target.topLeft(), photo.image);
        return;
    }
    painter.drawImage(photo.target, photo.image);
}

void TqxPictureView::drawDesignNote(QPainter &painter, const QString &text) const
{
    painter.save();
    painter.setClipRect(DrawRect.toQRect());
    painter.setPen(Qt::black);
    painter.setFont(designLabelFont());
    painter.drawText(QRect(Left + 20, Top + 3, Width - 20, Height - 3),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
    painter.restore();
}

void TqxPictureView::drawUndrawnPlaceholder(QPainter &painter) const
{
    // A metafile cannot be drawn here; marking its place keeps a printed page from hiding
    // that something belongs there.
    const QRect area = DrawRect.toQRect();
    painter.save();
    painter.setClipRect(area);
    painter.setPen(QPen(kPlaceholderColour, 0));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom so the whole outline stays inside the clip.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
    if (runState().drawingMode == DrawingMode::Designing) {
        painter.setPen(Qt::black);
        painter.setFont(designLabelFont());
        painter.drawText(area.adjusted(3, 3, -3, -3),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("图元文件"));
    }
    painter.restore();
}

void TqxPictureView::Draw(QPainter &painter)
{
    AlignInBand();
    BeginDraw(painter);
    // The designer lays objects without a fill on white; a picture with transparency shows
    // what lies under it there too, as it prints.
    if (FillColor != kNoColor || !Picture.image().hasAlphaChannel())
        PaintBackground(painter);
    const bool designing = runState().drawingMode == DrawingMode::Designing;
    // When drawing is suppressed, the background and frame are still painted, but no graphic.
    if (runState().suppressDrawing) {
        // Measured only.
    } else if (!Picture.isEmpty()) {
        painter.save();
        // The crop clip intersects any clip already set, and painter.restore removes it again.
        if (Flags & kCropFlag)
            painter.setClipRect(DrawRect.toQRect(), Qt::IntersectClip);
        // A JPEG (a stored photo) goes into a PDF as the bytes it came as, not ten times their
        // size unpacked.
        if (runState().photoJpegQuality > 0 && Picture.kind() == PictureGraphic::Kind::Jpeg &&
            isPlainJpeg(Picture.bytes(), Picture.image().size()))
            photoCache().lendJpeg(Picture.image(), Picture.bytes());
        painter.drawImage(targetRect(), Picture.image());
        painter.restore();
    } else if (Picture.isKeptUndrawn()) {
        drawUndrawnPlaceholder(painter);
    } else if (!designing && isPhotoReference()) {
        drawPhoto(painter);
    } else if (Picture.kind() == PictureGraphic::Kind::None && designing) {
        const QString fileName = photoFileName();
        drawDesignNote(painter, fileName.isEmpty() ? platform::LoadLibraryString(kEmptyPictureText)
                                                   : QStringLiteral("按记录取照片:\n") + fileName);
    }
    PaintFrame(painter);
    EndDraw();
}

} // namespace tovren::model
