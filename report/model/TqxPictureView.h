#pragma once

#include "report/model/PictureGraphic.h"
#include "report/model/TqxView.h"

namespace tovren::model {

struct PhotoRequest;

/// Shows a bitmap, metafile, icon or JPEG image, stored in the template or loaded from a blob
/// field named by the first line of Memo. A metafile is kept and written back as it was read,
/// but only its place is drawn: a frame with crossed diagonals.
///
/// A picture taken per record (a graduate's photo) names its file in the second line of Memo,
/// with bracketed expressions expanded for each record as a text's are ("照片/[Aqy."StudID"].jpg");
/// a relative name lies under RunState::pictureFolder and may not lead out of it. The file is
/// used when it reads, else the blob field's picture when there is one, else nothing prints.
///
/// A prepared page does not hold the photos of a file: its record keeps the template record's
/// layout with no graphic and four lines of Memo - the data field, the name as expanded, the
/// absolute file (empty when refused) and the file's size and time when it was found readable
/// - and drawing reads the file, scaled once to the box at the output's resolution through
/// photoCache(). So 10,000 certificates keep a few bytes per photo until they print. A photo
/// taken from the blob field is embedded as before. A prepared-report file saved from such
/// pages therefore refers to the photo files rather than holding them.
class TqxPictureView : public TqxView
{
public:
    static constexpr quint16 kCenterFlag = 2;
    static constexpr quint16 kKeepAspectFlag = 4;
    /// Fills the box at one scale, cutting what overflows equally from both sides (passport
    /// photos); it wins over stretching and keeping the aspect.
    static constexpr quint16 kCropFlag = 8;

    TqxPictureView();

    void SetPropertyValue(const QString &name, const script::Variant &value) override;
    script::Variant GetPropertyValue(const QString &name) override;
    script::Variant CallMethod(const QString &name, const script::Variant &p1,
                               const script::Variant &p2, const script::Variant &p3) override;
    void RegisterProperties() override;
    void LoadFromBlob(const std::optional<QByteArray> &blob) override;
    void Draw(QPainter &painter) override;
    void ReadRecord(RecordReader &reader) override;
    void WriteRecord(RecordWriter &writer) override;
    void PrintToStream(RecordWriter &writer, const TqxBandView *printingBand = nullptr) override;
    QString className() const override { return QStringLiteral("TqxPictureView"); }
    QString unprintableReason() override;
    QString unprintableValue() override;

    /// Where the graphic goes inside DrawRect; valid between BeginDraw() and EndDraw().
    QRect targetRect() const;

    /// The per-record file name with its brackets, the second line of Memo; empty for none.
    QString photoFileName() const { return Memo.value(1); }
    void setPhotoFileName(const QString &name);
    /// A picture of a prepared page that reads its photo from a file when drawn.
    bool isPhotoReference() const;
    /// For a photo reference: starts reading the photo at the size drawing with the current
    /// Transform will ask for, so the drawing finds it ready.
    void prefetchPhoto();

    PictureGraphic Picture;
    quint8 BlobType = btBMP;

private:
    void drawUndrawnPlaceholder(QPainter &painter) const;
    void drawDesignNote(QPainter &painter, const QString &text) const;
    void drawPhoto(QPainter &painter);
    /// The photo request for the current drawing; valid between BeginDraw() and EndDraw().
    PhotoRequest photoRequest() const;
    /// Read from a prepared record that refers to a photo file.
    bool m_photoReference = false;
    void setFlag(quint16 flag, bool on) { Flags = on ? (Flags | flag) : (Flags & ~flag); }
};

} // namespace tovren::model
