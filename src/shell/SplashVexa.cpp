/*
 * Builds the fixed-size start window, centres it on the primary screen and, still inside the
 * constructor, loads the start-up configuration into DBBez and the globals PfadDB, CfgZeile3 and
 * PcRemote. CfgDatei must therefore be set before a TSplash is created. After that the window only
 * shows progress: setTitel() writes the text to the label and its shadow, then emits titelChanged.
 */
#include "SplashVexa.h"

#include "Messages.h"
#include "StartConfig.h"
#include "VarGlobal.h"
#include "VisualStyle.h"

#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TSplash::TSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(529, 368);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFA));
    setPalette(pal);

    auto *frame = new QFrame(this);
    frame->setGeometry(0, 0, 529, 368);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #3D6FA5; }"));

    auto *name = new QLabel(QStringLiteral("Vexa"), this);
    name->setGeometry(96, 60, 400, 70);
    name->setStyleSheet(QStringLiteral("color: #3D6FA5; font-size: 48px; font-weight: bold;"));
    auto *edition = new QLabel(QStringLiteral("Professional XE11"), this);
    edition->setGeometry(96, 130, 420, 44);
    edition->setStyleSheet(QStringLiteral("color: #1E2A38; font-size: 30px;"));

    Image2 = new QLabel(this);
    Image2->setGeometry(40, 72, 32, 32);

    auto *line = new QFrame(this);
    line->setGeometry(40, 250, 449, 2);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #3D6FA5;"));

    // Created before Titel and placed 2 pixels right of and below it, so that it is painted
    // underneath as a shadow.
    m_titelShadow = new QLabel(this);
    m_titelShadow->setGeometry(42, 272, 460, 30);
    m_titelShadow->setStyleSheet(QStringLiteral("color: #C5D0DC; font-size: 15px;"));
    Titel = new QLabel(this);
    Titel->setGeometry(40, 270, 460, 30);
    Titel->setStyleSheet(QStringLiteral("color: #1E2A38; font-size: 15px;"));

    // On a 1920x1080 screen at the origin this is (959,539) minus (264,183), which puts the
    // window's corner at (695,356).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    FormCreate();
}

void TSplash::FormCreate()
{
    Image2->setPixmap(applicationIcon().pixmap(32, 32));
    DBBez.clear();
    PfadDB.clear();
    PcRemote = false;

    const StartConfig cfg = readStartConfig(QDir::currentPath(), CfgDatei);
    DBBez = cfg.DBBez;
    PfadDB = cfg.PfadDB;
    CfgZeile3 = cfg.CfgZeile3;
    PcRemote = cfg.PcRemote;

    // Only an empty designation is reported here; an empty PfadDB is left for the program start to
    // check.
    if (DBBez.isEmpty())
        showMessage(keinDatenbankpfadText(CfgDatei, cfg.damage), MsgType::Error, MsgButton::Ok);
}

void TSplash::setTitel(const QString &text)
{
    Titel->setText(text);
    TitelChange();
    emit titelChanged(text);
}

QString TSplash::titel() const
{
    return Titel->text();
}

void TSplash::TitelChange()
{
    m_titelShadow->setText(Titel->text());
}
