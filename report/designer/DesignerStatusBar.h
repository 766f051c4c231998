#pragma once

#include "report/designer/StatusBarContent.h"

#include <QTimer>
#include <QWidget>

namespace tovren::designer {

/// The designer's status bar: the unit on the left, the position and size of the selection
/// (or the rectangle being dragged, or the mouse) in the middle, the selected object's name and
/// text on the right. A double-click on the unit asks for the next unit.
class DesignerStatusBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kUnitPanelWidth = 75;
    static constexpr int kMessageMs = 4000;

    /// Where the parts of the bar lie. The position and size readouts each have room for the
    /// longest one in any unit, so changing the unit moves nothing and cuts nothing off.
    struct Layout
    {
        QRect unitPanel;
        QRect positionPanel;
        QRect positionText;
        QPoint sizeIcon;
        QRect sizeText;
        QRect scaleText;
        QRect textPanel;
    };

    explicit DesignerStatusBar(QWidget *parent = nullptr);

    void setContent(const StatusBarContent &content);
    const StatusBarContent &content() const { return m_content; }
    /// Shows @p text in place of the object's text for @p timeoutMs, as after a save.
    void showMessage(const QString &text, int timeoutMs = kMessageMs);
    /// The message shown now; empty once it has gone.
    const QString &message() const { return m_message; }

    Layout layout() const;
    QSize sizeHint() const override;

signals:
    void unitsPanelDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    StatusBarContent m_content;
    QString m_message;
    QTimer m_messageTimer;
};

} // namespace tovren::designer
