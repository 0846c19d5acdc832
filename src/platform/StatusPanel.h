#pragma once

#include <QFrame>
#include <QIcon>

// A panel of a status bar: it asks for its usual width, gives way when the window is
// narrower, and then shortens its text with "…" instead of running into its neighbour.
// The full text stays in the tooltip.
class StatusPanel : public QFrame
{
    Q_OBJECT
public:
    // usualWidth 0: as wide as the text.
    explicit StatusPanel(int usualWidth, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    // An image drawn before the text; a null icon shows none.
    void setIcon(const QIcon &icon);
    bool hasIcon() const { return !m_icon.isNull(); }
    // The text as it is drawn at the panel's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();

    int m_usualWidth;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QIcon m_icon;
};
