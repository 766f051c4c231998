/*
 * Checks the binary record layer. written() captures what a RecordWriter puts into an in-memory
 * buffer. readBack() feeds bytes to a view's ReadRecord through a RecordReader of a chosen stream
 * version and requires every byte to be consumed. The primitive tests pin the exact byte layout of
 * texts, text lists and booleans, compare the page writer with the device writer, and cover
 * zero-terminated texts in old versions and errors on short streams. The view tests write a band,
 * line, sub-report, memo or picture, read it into a fresh view and compare fields, and several
 * rewrite the copy to show the bytes come back unchanged.
 */
#include "report/model/RecordStream.h"

#include "report/model/TqxBandView.h"
#include "report/model/TqxLineView.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPictureView.h"
#include "report/model/TqxSubReportView.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace tovren::model {
namespace {

// Runs the given writes against a RecordWriter on a write-only in-memory buffer and returns
// exactly the bytes produced, so tests can compare layouts literally.
QByteArray written(const std::function<void(RecordWriter &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RecordWriter writer(buffer);
    write(writer);
    return buffer.data();
}

// Reads one whole record into view under the given stream version; the final check fails if
// ReadRecord stops short of the end or runs past it, so every test that uses it also proves the
// record's length is read back exactly.
template<typename View>
void readBack(View &view, const QByteArray &bytes, int version = kCurrentStreamVersion)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, version);
    view.ReadRecord(reader);
    EXPECT_EQ(reader.pos(), bytes.size());
}

TEST(RecordPrimitives, StringsAndListsUseTheStoredLayout)
{
    // A text is a 16-bit little-endian length word (2 here), then its bytes, then a zero byte:
    // five bytes for "ab".
    EXPECT_EQ(written([](RecordWriter &w) { w.writeStr("ab"); }), QByteArray("\x02\x00"
                                                                             "ab\x00",
                                                                             5));
    // An empty list is a zero count word followed by a single zero byte.
    EXPECT_EQ(written([](RecordWriter &w) { w.writeStrList({}); }), QByteArray("\x00\x00\x00", 3));
    // A list is a count word, then each item as a length word and its bytes, with items separated
    // by a carriage return (0x0d) and the last one closed by a zero byte: 2, then 1 and "a", CR,
    // then 2 and "bc", then NUL, which gives 11 bytes.
    EXPECT_EQ(written([](RecordWriter &w) {
                  w.writeStrList({"a", "bc"});
              }),
              QByteArray("\x02\x00\x01\x00"
                         "a\x0d\x02\x00"
                         "bc\x00",
                         11));
    // True is stored as a 16-bit word with all bits set.
    EXPECT_EQ(written([](RecordWriter &w) { w.writeBool16(true); }), QByteArray("\xff\xff", 2));
    // Chinese text is stored in the 8-bit code page: two bytes per character.
    EXPECT_EQ(written([](RecordWriter &w) { w.writeStr(QString::fromUtf8("页头")); }).size(),
              2 + 4 + 1);
}

// A page writer gathers bytes in itself and encodes texts straight into them; what reaches the
// page must be what a device writer writes, whatever the mix of lengths and characters.
TEST(RecordPrimitives, PageWriterWritesTheBytesADeviceWriterWrites)
{
    // Mixes rare CJK characters, a character outside the basic plane and an unpaired surrogate, so
    // both writers must agree on how characters that are multi-unit or cannot be encoded come out.
    const QString rare = QString::fromUtf8("王喆堃 李䶮 𠮷 ") + QChar(0xD842); // a lone surrogate
    const QString longAscii(1500, u'x');
    // 800 Chinese characters, so the 8-bit encoding is much longer than the text's length in
    // characters.
    const QString longChinese = QString::fromUtf8("长沙").repeated(400);
    const QString overlong(70000, u'y'); // cut to the longest length a word holds
    // Forty records of mixed texts, lists and words; every tenth record uses the long Chinese text
    // and round 33 adds the overlong one, so the page grows by many different amounts.
    const auto write = [&](RecordWriter &w) {
        for (int round = 0; round < 40; ++round) {
            w.beginObjectRecord(0);
            w.writeInt(round);
            w.writeStr(QStringLiteral("Memo%1").arg(round));
            w.writeStrList({rare, QString(), longAscii, QString::fromUtf8("页头")});
            w.writeWord(7);
            w.writeStr(round % 10 == 0 ? longChinese : rare);
            if (round == 33)
                w.writeStr(overlong);
        }
    };
    // The page already holds one byte before any record, so record starts are offsets into the
    // whole page and not into the written part.
    QByteArray page("\x19");
    std::vector<quint32> starts;
    qint64 recordsEnd = -1;
    {
        // The writer lives in this block, so the comparisons below see the page only after the
        // writer is destroyed.
        RecordWriter writer(page, &starts, &recordsEnd);
        write(writer);
    }
    const QByteArray plain = written(write);
    // Apart from the leading byte, the page must match the device writer's output byte for byte.
    EXPECT_EQ(page.sliced(1), plain);
    // recordsEnd reports where the written records end, which here is the end of the page.
    EXPECT_EQ(recordsEnd, page.size());
    ASSERT_EQ(starts.size(), 40u);
    // There is one start per beginObjectRecord, and the first is at offset 1, right after the byte
    // already on the page.
    EXPECT_EQ(starts.front(), 1u);
    // The last recorded start points at a zero byte inside the page.
    EXPECT_EQ(page.at(starts.back()), 0);
}

TEST(RecordPrimitives, OldVersionsReadZeroTerminatedTexts)
{
    QBuffer buffer;
    buffer.setData(QByteArray("name\0one\rtwo\0", 13));
    buffer.open(QIODevice::ReadOnly);
    // Under version 21 a text has no length word and runs to the zero byte, and a list's items are
    // split on carriage returns up to the zero byte.
    RecordReader reader(buffer, 21);
    EXPECT_EQ(reader.readStr(), "name");
    EXPECT_EQ(reader.readStrList(), QStringList({"one", "two"}));
}

TEST(RecordPrimitives, ShortStreamsRaiseAFormatError)
{
    QBuffer buffer;
    // The length word claims five bytes but only two follow, so readStr must throw instead of
    // returning a partial text.
    buffer.setData(QByteArray("\x05\x00"
                              "ab",
                              4));
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer);
    EXPECT_THROW(reader.readStr(), ERecordFormat);
}

TEST(ViewRecord, BandRoundTripKeepsEveryStoredField)
{
    TqxBandView band;
    band.Name = QString::fromUtf8("主项数据1");
    band.setBandType(btMasterData);
    band.SetBounds(0, 120, 700, 48);
    band.CustomFormat = "qxDBDataSet1";
    band.Script = QStringList{"if x then", "  y := 1;"};
    band.Columns = 2;
    band.Master = "Band3";
    band.Tag = "[Page#]";
    band.Restrictions = 8;
    // Writing stamps the record version onto the band, which is checked below as 2.1.
    const QByteArray bytes = written([&](RecordWriter &w) { band.WriteRecord(w); });
    EXPECT_EQ(band.RecordVersionMajor, 2);
    EXPECT_EQ(band.RecordVersionMinor, 1);

    TqxBandView copy;
    readBack(copy, bytes);
    EXPECT_EQ(copy.Name, band.Name);
    EXPECT_EQ(copy.bandType(), btMasterData);
    EXPECT_EQ(copy.Top, 120);
    EXPECT_EQ(copy.Height, 48);
    EXPECT_EQ(copy.CustomFormat, "qxDBDataSet1");
    EXPECT_EQ(copy.Script, band.Script);
    EXPECT_EQ(copy.Columns, 2);
    EXPECT_EQ(copy.Master, "Band3");
    EXPECT_EQ(copy.Tag, "[Page#]");
    EXPECT_EQ(copy.Restrictions, 8);
    // Flags is compared as a whole, so every bit the band holds on write must survive the read.
    EXPECT_EQ(copy.Flags, band.Flags);
    // Rewriting the copy must reproduce the original bytes, so no stored field is lost or changed
    // on the way.
    EXPECT_EQ(written([&](RecordWriter &w) { copy.WriteRecord(w); }), bytes);
}

TEST(ViewRecord, FractionalFrameWidthsAreStoredInThousandths)
{
    TqxLineView line;
    line.FrameWidth = 2.5f;
    line.BandAlign = baRight;
    // 2.5 is not a whole number, so it goes through the thousandths form, 2500.
    const QByteArray bytes = written([&](RecordWriter &w) { line.WriteRecord(w); });
    TqxLineView copy;
    readBack(copy, bytes);
    EXPECT_FLOAT_EQ(copy.FrameWidth, 2.5f);
    EXPECT_EQ(copy.BandAlign, baRight);

    // A whole width must come back exactly, not as a rounded fraction.
    line.FrameWidth = 3;
    TqxLineView whole;
    readBack(whole, written([&](RecordWriter &w) { line.WriteRecord(w); }));
    EXPECT_FLOAT_EQ(whole.FrameWidth, 3.0f);

    // Whole widths above ten pixels share the stored range of thousandths: 1000 px must not come
    // back as 1 px, nor a hair-thin width as several pixels.
    for (const float width : {1000.0f, 11.0f, 0.004f}) {
        // Each width must come back within 0.005 of the value set; the message names the width
        // that failed.
        line.FrameWidth = width;
        TqxLineView copy;
        readBack(copy, written([&](RecordWriter &w) { line.WriteRecord(w); }));
        EXPECT_NEAR(copy.FrameWidth, width, 0.005f) << width;
    }
}

TEST(ViewRecord, PreparedRecordsCarryTheExpandedText)
{
    TqxSubReportView view;
    view.Memo = QStringList{"[Name]"};
    view.ExpandedText = QStringList{"Zhang San"};
    view.SubReportPage = 2;
    // With RecordMode 1, the record carries ExpandedText in place of the Memo template.
    view.RecordMode = 1;
    const QByteArray bytes = written([&](RecordWriter &w) { view.WriteRecord(w); });
    TqxSubReportView copy;
    // The reader is set to the same mode before reading, and its Memo then receives the stored
    // expanded text instead of the [Name] template.
    copy.RecordMode = 1;
    readBack(copy, bytes);
    EXPECT_EQ(copy.Memo, QStringList{"Zhang San"});
    EXPECT_EQ(copy.SubReportPage, 2);
}

TEST(ViewRecord, ShrinkToFitIsKeptWhereReadersWithoutItLookNot)
{
    TqxMemoView plain;
    plain.Memo = QStringList{"[Name]"};
    const QByteArray plainBytes = written([&](RecordWriter &w) { plain.WriteRecord(w); });

    TqxMemoView shrinking;
    shrinking.Memo = plain.Memo;
    // Both options are set through the property interface and read back through flag() and
    // GetPropertyValue.
    shrinking.SetPropertyValue("ShrinkToFit", script::Variant(true));
    shrinking.SetPropertyValue("MinFontSize", script::Variant(7.5));
    const QByteArray bytes = written([&](RecordWriter &w) { shrinking.WriteRecord(w); });
    // The option lives in a flag bit and the byte beside the character set: the record keeps
    // its length and layout, so a reader that knows nothing of it reads the rest as before.
    ASSERT_EQ(bytes.size(), plainBytes.size());
    TqxMemoView copy;
    readBack(copy, bytes);
    // The flag bit survives, MinFontSize comes back as 7.5 and the character set is unchanged, so
    // the extra byte does not leak into FontCharset.
    EXPECT_TRUE(copy.flag(TqxMemoView::kShrinkToFitFlag));
    EXPECT_EQ(copy.GetPropertyValue("MinFontSize").toDouble(), 7.5);
    EXPECT_EQ(copy.FontCharset, plain.FontCharset);
    EXPECT_EQ(written([&](RecordWriter &w) { copy.WriteRecord(w); }), bytes);
    TqxMemoView plainCopy;
    readBack(plainCopy, plainBytes);
    // A record written without the option reads back the default minimum of 6.
    EXPECT_EQ(plainCopy.GetPropertyValue("MinFontSize").toDouble(), 6) << "the default minimum";
}

TEST(ViewRecord, PictureBytesRoundTripAndDamagedDataStaysReadable)
{
    // A tiny 3 by 2 image saved as BMP provides real picture bytes to load.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer out(&bmp);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "BMP");

    TqxPictureView picture;
    ASSERT_TRUE(picture.Picture.load(PictureGraphic::Kind::Bitmap, bmp));
    // BlobType is set to JPG while the data is BMP, which shows the type is stored as given and
    // not taken from the picture.
    picture.BlobType = btJPG;
    const QByteArray bytes = written([&](RecordWriter &w) { picture.WriteRecord(w); });
    TqxPictureView copy;
    readBack(copy, bytes);
    // The stored bytes come back unchanged, not re-encoded, and still decode to a 3 by 2 image.
    EXPECT_EQ(copy.Picture.bytes(), bmp);
    EXPECT_EQ(copy.Picture.image().size(), QSize(3, 2));
    EXPECT_EQ(copy.BlobType, btJPG);

    // Garbage picture bytes give an empty picture, and reading continues after them.
    QByteArray damaged = bytes;
    // Changes the record's last byte, then the first two bytes of the picture data, which end the
    // record; this breaks the BMP signature.
    damaged[damaged.size() - 1] = 'x';
    damaged.replace(damaged.size() - bmp.size(), 2, "zz");
    TqxPictureView broken;
    // readBack still requires the whole record to be consumed, so reading does not stop at the bad
    // picture.
    readBack(broken, damaged);
    EXPECT_TRUE(broken.Picture.isEmpty());

    TqxPictureView truncated;
    QBuffer buffer;
    // Dropping the last five bytes cuts the picture data short, which must raise ERecordFormat
    // instead of giving a picture.
    buffer.setData(bytes.left(bytes.size() - 5));
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer);
    EXPECT_THROW(truncated.ReadRecord(reader), ERecordFormat);
}

} // namespace
} // namespace tovren::model
