/*
 * Implements the chart report object. Its data comes from Memo lines, or, as a hook object, from
 * the printed text of the objects named by LegendSource and ValueSource. NotifyHook appends that
 * text to Memo as ';'-terminated items while the report runs, and PrintToStream then writes the
 * object and clears what was gathered. Drawing plans the chart from Memo; without data it shows a
 * stored picture, or a sample in the designer. The record holds either the data definition or a
 * picture, depending on whether there is data or options to keep.
 */
#include "report/chart/TqxChartView.h"

#include "report/chart/ChartPlan.h"
#include "report/chart/ChartRenderer.h"
#include "report/model/RecordStream.h"
#include "report/model/RunState.h"

#include <QPainter>

namespace tovren::chart {

namespace {

enum RecordMode : quint8 { DataDefinition = 0, Picture = 1 };

bool namesSource(const QString &name, const QString &source)
{
    // An unnamed source names no object, not every object without a name.
    return !source.isEmpty() && name.compare(source, Qt::CaseInsensitive) == 0;
}

} // namespace

TqxChartView::TqxChartView()
{
    ObjectKind = model::okAddIn;
    BaseName = QStringLiteral("Chart");
    Flags |= kHookObjectFlag;
}

void TqxChartView::RegisterProperties()
{
    TqxView::RegisterProperties();
    addProperty(QStringLiteral("Chart"), model::pkHasEditor | model::pkSingleSelection);
}

bool TqxChartView::hasDataDefinition() const
{
    return !Memo.isEmpty() || !LegendSource.isEmpty() || !ValueSource.isEmpty();
}

void TqxChartView::NotifyHook(model::TqxView &printed)
{
    if (!LegendSource.isEmpty() && !ValueSource.isEmpty() && Memo.size() < 2)
        Memo = QStringList{QString(), QString()};
    qsizetype target = 0;
    if (namesSource(printed.Name, LegendSource)) {
        target = 0;
        if (!ChartSettings.singleSeries)
            ++SeriesRow;
    } else if (namesSource(printed.Name, ValueSource)) {
        target = ChartSettings.singleSeries ? 1 : SeriesRow;
    } else {
        return;
    }
    while (Memo.size() <= target)
        Memo << QString();
    // Only the first expanded line of the printed object is taken. The appended ';' ends it as an
    // item.
    if (!printed.ExpandedText.isEmpty())
        Memo[target] += printed.ExpandedText.first() + u';';
}

void TqxChartView::PrintToStream(model::RecordWriter &writer,
                                 const model::TqxBandView *printingBand)
{
    // The base printing writes the gathered data first. Clearing Memo and SeriesRow afterwards
    // starts the next printing's gathering from nothing.
    TqxView::PrintToStream(writer, printingBand);
    Memo.clear();
    SeriesRow = 0;
}

void TqxChartView::Draw(QPainter &painter)
{
    AlignInBand();
    ExpandedText = Memo;
    const QSizeF designSize(Width, Height);
    BeginDraw(painter);
    // A false result means nothing was painted, so only the plain background goes in.
    if (!RenderChart(painter, designSize))
        PaintBackground(painter);
    PaintFrame(painter);
    EndDraw();
}

QColor TqxChartView::backgroundColor() const
{
    return FillColor == model::kNoColor ? QColor(Qt::white) : model::toQColor(FillColor);
}

bool TqxChartView::RenderChart(QPainter &painter, const QSizeF &designSize)
{
    // Returns true with nothing painted, so Draw paints no background either.
    if (model::runState().suppressDrawing)
        return true;
    const QRectF target(DrawRect.left, DrawRect.top, DrawRect.right - DrawRect.left,
                        DrawRect.bottom - DrawRect.top);
    if (designSize.isEmpty() || target.isEmpty())
        return false;
    // A chart without a data definition shows its stored picture fitted into the target.
    if (!hasDataDefinition() && !StaticPicture.isEmpty())
        return StaticPicture.drawFitted(painter, target);

    const bool designing = model::runState().drawingMode == model::DrawingMode::Designing;
    std::optional<ChartPlan> plan;
    if (hasDataDefinition()) {
        plan = planChart(Memo, ChartSettings, OthersLabel);
        // Outside the designer, data that makes no plan leaves the object to paint its background
        // alone.
        if (!plan && !designing)
            return false;
    }
    // The designer has no data to chart: it shows a sample of the chart's kind and colours, so
    // a chart on the page is no empty box.
    if (!plan && designing)
        plan = planChart({QStringLiteral("一;二;三;四"), QStringLiteral("3;5;2;4")}, ChartSettings,
                         OthersLabel);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // The chart is laid out in design units and scaled onto the device rectangle. A 200×100 design
    // drawn into 400×300 scales by 2 across and 3 down.
    painter.scale(target.width() / designSize.width(), target.height() / designSize.height());
    if (plan)
        ChartRenderer(*plan, ChartSettings).paint(painter, designSize, backgroundColor());
    else
        ChartRenderer::paintBare(painter, designSize, backgroundColor());
    painter.restore();
    return true;
}

QByteArray TqxChartView::pictureToStore() const
{
    // A loaded picture is stored as its own bytes. Otherwise a picture of the bare chart at design
    // size and the current background is recorded.
    if (!StaticPicture.isEmpty())
        return StaticPicture.bytes();
    const QSizeF designSize(Width, Height);
    const QColor background = backgroundColor();
    return ChartPicture::record(designSize,
                                [&](QPainter &painter) {
                                    ChartRenderer::paintBare(painter, designSize, background);
                                })
        .bytes();
}

void TqxChartView::ReadRecord(model::RecordReader &reader)
{
    TqxView::ReadRecord(reader);
    // Cleared first, so a data record read into an object that held a picture does not keep that
    // picture.
    StaticPicture.clear();
    // One byte after the base record chooses the layout: Picture is followed by a length-checked
    // block, DataDefinition by kRecordBytes of settings and three strings.
    if (reader.readByte() == Picture) {
        const qint32 size = reader.readInt();
        if (size < 0 || size > reader.size() - reader.pos())
            throw model::ERecordFormat("图表图片的长度超出了记录中剩余的数据");
        StaticPicture.load(reader.readBytes(size));
        // A picture record stands for a chart without options: reading one into an existing
        // chart (as undo does) must not leave the options it had before.
        ChartSettings = ChartSettingsRecord();
        LegendSource.clear();
        ValueSource.clear();
        OthersLabel.clear();
        return;
    }
    ChartSettings =
        ChartSettingsRecord::fromBytes(reader.readBytes(ChartSettingsRecord::kRecordBytes));
    LegendSource = reader.readStr();
    ValueSource = reader.readStr();
    OthersLabel = reader.readStr();
}

bool TqxChartView::keepsOptionsWithoutData() const
{
    // The picture record has no room for options: options chosen before the chart has data
    // are stored in a data record without lines instead, unless a picture is to be kept.
    return StaticPicture.isEmpty() &&
           (!(ChartSettings == ChartSettingsRecord()) || !OthersLabel.isEmpty());
}

void TqxChartView::WriteRecord(model::RecordWriter &writer)
{
    TqxView::WriteRecord(writer);
    // The data definition is written whenever there is data or there are options to keep, in the
    // order ReadRecord reads it.
    if (hasDataDefinition() || keepsOptionsWithoutData()) {
        writer.writeByte(DataDefinition);
        writer.writeBytes(ChartSettings.toBytes());
        writer.writeStr(LegendSource);
        writer.writeStr(ValueSource);
        writer.writeStr(OthersLabel);
        return;
    }
    const QByteArray picture = pictureToStore();
    writer.writeByte(Picture);
    writer.writeInt(qint32(picture.size()));
    writer.writeBytes(picture);
}

} // namespace tovren::chart
