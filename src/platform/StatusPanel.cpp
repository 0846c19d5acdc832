/*
 * Draws one line of text, with an optional icon before it, in a frame that can shrink. The setters
 * store their value and ask for a repaint. Painting and the tooltip both go through shownText(),
 * so the tooltip is refreshed when the text or the width changes.
 */
#include "StatusPanel.h"

#include <QPainter>

namespace {
constexpr int Padding = 3;
}

StatusPanel::StatusPanel(int usualWidth, QWidget *parent) : QFrame(parent), m_usualWidth(usualWidth)
{
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StatusPanel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // With a usual width of 0 the size hint follows the text, so the layout must ask again.
    updateGeometry();
    updateToolTip();
    update();
}

void StatusPanel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void StatusPanel::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void StatusPanel::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    emit clicked();
}

QString StatusPanel::shownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideRight, contentsRect().width() - 2 * Padding);
}

QSize StatusPanel::sizeHint() const
{
    // One pixel more than the text's advance: eliding measures in fractions of a pixel.
    const int textWidth = fontMetrics().horizontalAdvance(m_text) + 1 + 2 * Padding + 2 * frameWidth();
    // With a frame width of 1, a text 50 wide asks for 59; frame and padding take 8, leaving 51.
    return {m_usualWidth > 0 ? m_usualWidth : textWidth, fontMetrics().height() + 2 * frameWidth() + 2};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * Padding + 2 * frameWidth(),
            sizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    QRect text = contentsRect().adjusted(Padding, 0, -Padding, 0);
    if (!m_icon.isNull()) {
        const int side = text.height();
        m_icon.paint(&p, QRect(text.left(), text.top(), side, side));
        // With a content height of 20, the text starts at 3 + 20 + 3 = 26.
        text.setLeft(text.left() + side + Padding);
    }
    p.drawText(text, int(m_alignment), shownText());
}

void StatusPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateToolTip();
}

void StatusPanel::updateToolTip()
{
    setToolTip(shownText() == m_text ? QString() : m_text);
}
