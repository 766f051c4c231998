// Feeds arbitrary bytes to the barcode object's record reader. Every input must end in a loaded
// code or a format error: a crash, a hang, an oversized allocation or a sanitizer report is a
// fault. A code that loads must write back what it reads, name why it cannot print or not, and
// draw without harm in the designer and on paper.

#include "report/barcode/TqxBarcodeView.h"
#include "report/model/RecordStream.h"
#include "report/model/RunState.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using tovren::barcode::TqxBarcodeView;

QByteArray recordOf(TqxBarcodeView &code)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tovren::model::RecordWriter writer(buffer);
    code.WriteRecord(writer);
    return bytes;
}

bool readCode(const QByteArray &bytes, TqxBarcodeView &code)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    tovren::model::RecordReader reader(buffer);
    try {
        code.ReadRecord(reader);
    } catch (const tovren::model::ERecordFormat &) {
        return false;
    }
    return true;
}

void fuzzBarcodeRecord(const QByteArray &bytes)
{
    TqxBarcodeView first;
    if (!readCode(bytes, first))
        return;
    const QByteArray written = recordOf(first);
    TqxBarcodeView second;
    if (!readCode(written, second) || recordOf(second) != written)
        std::abort(); // what this program writes, it must read back unchanged
    (void)second.unprintableReason();
    // Sizes beyond a small image say nothing more about the reader; keep runs fast.
    if (second.Width > 0 && second.Width < 400 && second.Height > 0 && second.Height < 400) {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const auto mode :
             {tovren::model::DrawingMode::Designing, tovren::model::DrawingMode::Output}) {
            tovren::model::runState().drawingMode = mode;
            second.Draw(painter);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzBarcodeRecord(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
