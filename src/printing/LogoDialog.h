#pragma once

// The logo form: a plain form with the image Im1 that holds the company logo for printouts
// (and serves printouts as a scratch picture), buttons "OK" and "Abbrechen". Created once at
// start and never shown by the program.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QDateTime>

// An image that takes the size of its picture.
class PictureLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PictureLabel(QWidget *parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // Loads a picture file; when it cannot be loaded the former picture stays and the
    // result is false. A file loaded before is not read again unless it changed.
    bool loadFromFile(const QString &fileName);

private:
    QImage m_picture;
    QString m_file;
    QDateTime m_fileTime;
};

class TLogoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TLogoDlg(QWidget *parent = nullptr);
    ~TLogoDlg() override;

    PictureLabel *Im1;
};

extern TLogoDlg *LogoDlg;
