/*
 * Holds one picture in a label inside a scrolling dialog. File loads pass through setPicture,
 * which forgets the remembered file, so loadFromFile must record path and time after that call.
 */
#include "LogoDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TLogoDlg *LogoDlg = nullptr;

PictureLabel::PictureLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureLabel::setPicture(const QImage &picture)
{
    m_picture = picture;
    // A picture set directly belongs to no file; otherwise loading the former file again would
    // wrongly count as already done.
    m_file.clear();
    setPixmap(QPixmap::fromImage(picture));
    // The scroll area leaves its widget's size alone by default, so the label must grow itself.
    resize(picture.size());
}

bool PictureLabel::loadFromFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    if (m_file == info.absoluteFilePath() && m_fileTime == info.lastModified() && !m_picture.isNull())
        return true;
    QImageReader reader(fileName);
    // Applies the orientation stored in the image's metadata, such as EXIF.
    reader.setAutoTransform(true);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    setPicture(loaded);
    m_file = info.absoluteFilePath();
    m_fileTime = info.lastModified();
    return true;
}

TLogoDlg::TLogoDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogoDlg"));
    setWindowTitle(QStringLiteral("Logo"));
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    Im1 = new PictureLabel;
    Im1->setObjectName(QStringLiteral("Im1"));
    scroll->setWidget(Im1);
    layout->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TLogoDlg::~TLogoDlg()
{
    // Destroying some other instance must leave the global pointer as it is.
    if (LogoDlg == this)
        LogoDlg = nullptr;
}
