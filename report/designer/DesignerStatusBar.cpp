/*
 * Paints a status bar with three sunken panels: the unit name, the position and size readouts with
 * a scale, and the object's text. layout computes every rectangle from the font and the fixed unit
 * panel width; both sizeHint and paintEvent call it, so size and painting agree. setContent
 * replaces what is shown. showMessage lays a temporary text over the object's text until a
 * single-shot timer clears it. A double-click inside the unit panel emits unitsPanelDoubleClicked.
 */
#include "report/designer/DesignerStatusBar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace tovren::designer {

namespace {

constexpr int kIconSize = 16;
constexpr int kGap = 6;
/// The farthest a readout reaches: a page three sheets of large paper tall, and a frame dragged
/// from beyond the page's top left corner.
constexpr model::DesignPixels kFarthestReadout = -9999;

// Measures the same far readout in each of the three units and keeps the widest. The result is the
// width of both readout columns, so they do not move when the unit changes.
int readoutWidth(const QFontMetrics &metrics)
{
    int widest = 0;
    for (const DesignUnit unit :
         {DesignUnit::Pixels, DesignUnit::Millimetres, DesignUnit::Inches}) {
        widest = std::max(widest, metrics.horizontalAdvance(
                                      formatPair(kFarthestReadout, kFarthestReadout, unit)));
    }
    return widest;
}

void drawPanel(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    // Mid on the top and left, Light on the bottom and right, which makes the panel look sunken.
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

/// A cross-hair: the position of what the panel describes.
void drawPositionIcon(QPainter &painter, QPoint at)
{
    painter.save();
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.drawRect(at.x() + 3, at.y() + 3, 9, 9);
    painter.drawLine(at.x() + 7, at.y(), at.x() + 7, at.y() + 15);
    painter.drawLine(at.x(), at.y() + 7, at.x() + 15, at.y() + 7);
    painter.restore();
}

/// Two nested frames with a corner arrow: the size of what the panel describes.
void drawSizeIcon(QPainter &painter, QPoint at)
{
    painter.save();
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.drawRect(at.x() + 1, at.y() + 1, 7, 7);
    painter.setPen(QPen(QColor(40, 40, 140), 1, Qt::DashLine));
    painter.drawRect(at.x() + 1, at.y() + 1, 13, 13);
    painter.restore();
}

} // namespace

DesignerStatusBar::DesignerStatusBar(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // Single-shot: restarting it with a new message resets the countdown. On timeout the message
    // is cleared and the object's text returns.
    m_messageTimer.setSingleShot(true);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] {
        m_message.clear();
        update();
    });
}

void DesignerStatusBar::showMessage(const QString &text, int timeoutMs)
{
    m_message = text;
    m_messageTimer.start(timeoutMs);
    update();
}

DesignerStatusBar::Layout DesignerStatusBar::layout() const
{
    const QFontMetrics metrics = fontMetrics();
    const int readout = readoutWidth(metrics);
    // One pixel is held back at the top, bottom and right so the panels' edge lines fall inside
    // the widget.
    const QRect area = rect().adjusted(0, 1, -1, -1);
    const auto column = [&](int left, int width) {
        return QRect(left, area.top(), width, area.height());
    };
    Layout parts;
    // Trace with a readout width of 80: the unit panel is 73 wide; the position text runs from 95
    // to 174; the size icon sits at x 180; the size text runs from 198 to 277; the scale starts at
    // 283.
    parts.unitPanel = column(area.left(), kUnitPanelWidth - 2);
    const int panelLeft = kUnitPanelWidth;
    parts.positionText = column(panelLeft + 2 + kIconSize + 2, readout);
    parts.sizeIcon =
        QPoint(parts.positionText.right() + kGap, area.top() + (area.height() - kIconSize) / 2);
    parts.sizeText = column(parts.sizeIcon.x() + kIconSize + 2, readout);
    parts.scaleText = column(parts.sizeText.right() + kGap,
                             metrics.horizontalAdvance(QStringLiteral("% 1000,1000")));
    // The position panel spans from the unit panel's edge to 4 pixels past the scale, so it
    // encloses both readouts and the scale.
    parts.positionPanel = column(panelLeft, parts.scaleText.right() + 4 - panelLeft);
    const int textLeft = parts.positionPanel.right() + 3;
    parts.textPanel = column(textLeft, area.right() - textLeft);
    return parts;
}

QSize DesignerStatusBar::sizeHint() const
{
    // The hint leaves 200 pixels for the object's text and 8 pixels of height around one line.
    return {layout().textPanel.left() + 200, fontMetrics().height() + 8};
}

void DesignerStatusBar::setContent(const StatusBarContent &content)
{
    m_content = content;
    update();
}

void DesignerStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Layout parts = layout();
    for (const QRect &panel : {parts.unitPanel, parts.positionPanel, parts.textPanel})
        drawPanel(painter, panel, palette());

    painter.setPen(palette().color(QPalette::WindowText));
    const int textFlags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    painter.drawText(parts.unitPanel.adjusted(4, 0, -2, 0), textFlags, m_content.unitName);

    drawPositionIcon(painter, {parts.positionPanel.left() + 2, parts.sizeIcon.y()});
    painter.drawText(parts.positionText, textFlags, m_content.position);
    // Without a selection, neither the size icon nor the size readout is drawn.
    if (m_content.showsSelectionIcon) {
        drawSizeIcon(painter, parts.sizeIcon);
        painter.drawText(parts.sizeText, textFlags, m_content.size);
    }
    painter.drawText(parts.scaleText, textFlags, m_content.scale);
    // While a message is set, it replaces the object's text. Either one is elided at the right to
    // fit the panel.
    const QString &text = m_message.isEmpty() ? m_content.objectText : m_message;
    const QRect textArea = parts.textPanel.adjusted(4, 0, -2, 0);
    painter.drawText(textArea, textFlags,
                     fontMetrics().elidedText(text, Qt::ElideRight, textArea.width()));
}

void DesignerStatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The toolkit delivers a double-click in place of its second press, so where it falls is
    // where the clicks fell.
    if (event->position().x() < kUnitPanelWidth)
        emit unitsPanelDoubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace tovren::designer
