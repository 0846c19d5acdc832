#pragma once

#include <QWidget>

class QLabel;

// The start window: reads the start-up configuration when it is created and shows the
// numbered progress of the start.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TSplash(QWidget *parent = nullptr);

    // Database designation, line 1 of the configuration.
    QString DBBez;

    void setTitel(const QString &text);
    QString titel() const;

signals:
    void titelChanged(const QString &text);

private:
    void FormCreate();
    void TitelChange();

    QLabel *Image2;
    QLabel *Titel;
    QLabel *m_titelShadow;
};
