/*
 * Asks for login name and password, or for a password change, and puts the user it finds into the
 * global variables. PasswortLesen is the way in: it picks the user without a dialog where the
 * settings allow it, runs the modal dialog otherwise, and then builds the status text from
 * AktBenId. In the dialog a text change decides again which buttons are enabled, and a click on
 * BtnUebernehmen leads to anmelden or kennwortAendern, depending on m_changeMode. Success sets the
 * globals before accept closes the dialog; done stores the typed name that the next dialog reads
 * back.
 */
#include "PassWortDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "MessBenText.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "TextFile.h"
#include "VarGlobal.h"
#include "VisualStyle.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace {

constexpr int DialogWidth = 400;
constexpr int HeaderHeight = 72;
constexpr int LabelLeft = 20;
constexpr int EditLeft = 170;
constexpr int EditWidth = 210;
constexpr int EditHeight = 24;
constexpr int FirstEditTop = 88;
constexpr int EditGap = 8;
constexpr int ButtonWidth = 116;
constexpr int ButtonHeight = 26;
constexpr int ButtonGap = 6;

QLineEdit *passwordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Enter acts on its release in the edits (below), not through a default button.
    b->setAutoDefault(false);
    return b;
}

// An unset or empty USER gives "Unknown", which PasswortLesen then looks up like any other name.
QString systemUserName()
{
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

void letMessagesRunAndResetCursor()
{
    // Override cursors form a stack and one restore takes off one entry, so the loop runs until
    // none is left.
    QCoreApplication::processEvents();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

TPassWortDlg::TPassWortDlg(Db &db, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_check(db)
{
    setObjectName(QStringLiteral("PassWortDlg"));
    setWindowTitle(QStringLiteral(" Anmelden ....."));

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("PHeader"));
    header->setGeometry(0, 0, DialogWidth, HeaderHeight);
    // A plain child widget does not paint its own background, so the white set in the palette
    // would not show without this.
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, Qt::white);
    header->setPalette(headerPalette);
    Image1 = new QLabel(header);
    Image1->setGeometry(16, 12, 48, 48);
    LProdukt = new QLabel(header);
    LProdukt->setGeometry(80, 8, DialogWidth - 90, HeaderHeight - 16);

    LLogin = new QLabel(QStringLiteral("Benutzername:"), this);
    LPasswort = new QLabel(QStringLiteral("Kennwort:"), this);
    LPasswortNeu = new QLabel(QStringLiteral("Neues Kennwort:"), this);
    LBestaetigen = new QLabel(QStringLiteral("Kennwort bestätigen:"), this);
    EdLogin = new QLineEdit(this);
    EdPasswort = passwordEdit(this);
    EdPasswortneu = passwordEdit(this);
    EdBestaetigen = passwordEdit(this);
    EdLogin->setObjectName(QStringLiteral("EdLogin"));
    EdPasswort->setObjectName(QStringLiteral("EdPasswort"));
    EdPasswortneu->setObjectName(QStringLiteral("EdPasswortneu"));
    EdBestaetigen->setObjectName(QStringLiteral("EdBestaetigen"));
    const QList<QPair<QLabel *, QLineEdit *>> rows = {
        {LLogin, EdLogin}, {LPasswort, EdPasswort}, {LPasswortNeu, EdPasswortneu}, {LBestaetigen, EdBestaetigen}};
    for (int i = 0; i < rows.size(); ++i) {
        // With 24 for the edit and 8 for the gap the rows start at 88, 120, 152 and 184.
        const int top = FirstEditTop + i * (EditHeight + EditGap);
        rows[i].second->setGeometry(EditLeft, top, EditWidth, EditHeight);
        rows[i].first->setGeometry(LabelLeft, top, EditLeft - LabelLeft - 4, EditHeight);
        rows[i].first->setBuddy(rows[i].second);
        rows[i].second->installEventFilter(this);
        // updateButtons uses the buttons, which are created further down. No text may be set in
        // the edits before that, which is why the saved name is read in FormCreate.
        connect(rows[i].second, &QLineEdit::textChanged, this, &TPassWortDlg::updateButtons);
    }
    // The two rows for the new password have their places from the start and are merely hidden, so
    // layoutUpTo can measure them before they are shown.
    LPasswortNeu->hide();
    EdPasswortneu->hide();
    LBestaetigen->hide();
    EdBestaetigen->hide();

    BtnUebernehmen = button(QStringLiteral("&Uebernehmen"), this);
    BtnAendern = button(QStringLiteral("&Kennwort ändern"), this);
    BtnAbbrechen = button(QStringLiteral("&Abbrechen"), this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnAendern->setObjectName(QStringLiteral("BtnAendern"));
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TPassWortDlg::BtnUebernehmenClick);
    connect(BtnAendern, &QPushButton::clicked, this, &TPassWortDlg::BtnAendernClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

QString TPassWortDlg::loginSavPath()
{
    return PfadAppData + QStringLiteral("/Login.Sav");
}

// Runs at the end of the constructor, because it measures the edits and places the buttons. The
// size has to be fixed before the dialog is moved, as the position is worked out from it.
void TPassWortDlg::FormCreate()
{
    TFmBldDlg::InitFormFont(this);
    LProdukt->setText(ProduktName.isEmpty() ? QStringLiteral("Vexa Professional") : ProduktName);
    QFont produktFont = LProdukt->font();
    produktFont.setPointSize(25);
    LProdukt->setFont(produktFont);
    QPalette produktPalette = LProdukt->palette();
    produktPalette.setColor(QPalette::WindowText, QColor(0x8D, 0xA4, 0xBE)); // 12493965, a grey-blue
    LProdukt->setPalette(produktPalette);

    layoutUpTo(EdPasswort);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen->geometry();
    // Centred across the screen, with the middle of the dialog at 40 % of the height. On a 1920 x
    // 1080 screen at the origin a dialog of 400 x 210 goes to x = 760 and y = 432 - 105 = 327.
    move(s.x() + (s.width() - width()) / 2, s.y() + int(s.height() * 0.4) - height() / 2);

    // -1 stands for nobody logged in. If the dialog is cancelled the value stays, and
    // PasswortLesen reports the user as unknown.
    AktBenId = -1;
    AktSegId = -1;
    readLoginSav();
    Image1->setPixmap(applicationIcon().pixmap(48, 48));
    updateButtons();
}

// The dialog shows the edits down to lastEdit, the buttons below them.
void TPassWortDlg::layoutUpTo(QLineEdit *lastEdit)
{
    // The gap is taken from the first two rows: 120 - 88 - 24 = 8.
    const int gap = EdPasswort->y() - EdLogin->y() - EdLogin->height();
    // Down to EdPasswort this gives 120 + 24 + 26 + 40 = 210, down to EdBestaetigen 184 + 24 + 26
    // + 40 = 274. Of the five gaps three lie above the buttons and two below.
    const int h = lastEdit->y() + lastEdit->height() + ButtonHeight + 5 * gap;
    setFixedSize(DialogWidth, h);
    const int top = h - ButtonHeight - 2 * gap;
    // The buttons are placed from the right edge of the edits, 380. Three of 116 with two gaps of
    // 6 reach back to 20, the left edge of the labels.
    const int right = EditLeft + EditWidth;
    BtnAbbrechen->setGeometry(right - ButtonWidth, top, ButtonWidth, ButtonHeight);
    BtnAendern->setGeometry(right - 2 * ButtonWidth - ButtonGap, top, ButtonWidth, ButtonHeight);
    BtnUebernehmen->setGeometry(right - 3 * ButtonWidth - 2 * ButtonGap, top, ButtonWidth, ButtonHeight);
}

void TPassWortDlg::readLoginSav()
{
    // One line: the name typed last.
    const std::optional<QStringList> lines = TextFile::readLines(loginSavPath(), {.maxLineLength = 4096, .maxLines = 1});
    // Without a readable file the name field stays empty and an empty file is put in place. If
    // that fails too, the login goes on without it.
    if (!lines) {
        QFile empty(loginSavPath());
        if (empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
            empty.close();
        return;
    }
    if (!lines->isEmpty())
        EdLogin->setText(lines->first());
}

// With a name already filled in from the last run the user can type the password at once;
// otherwise the name comes first.
void TPassWortDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (EdLogin->text().isEmpty() ? EdLogin : EdPasswort)->setFocus();
}

// Makes Enter in the four edits work like a click on BtnUebernehmen. The press is only noted and
// goes on to normal handling; the release does the work.
bool TPassWortDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A released Enter acts only where it was pressed: the release of the Enter that closed a
    // message box reaches the field the box gave the focus to, and would bring the box back.
    const bool enter = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (enter && qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            m_enterPressed = true;
        } else if (std::exchange(m_enterPressed, false) && BtnUebernehmen->isEnabled()) {
            // click() runs the handler before it returns, message boxes included. The note of the
            // press is already cleared by then, so an Enter used in such a box cannot count a
            // second time.
            BtnUebernehmen->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs after a change of text in one of the edits. In change mode BtnAendern is hidden, so its
// state is no longer kept up.
void TPassWortDlg::updateButtons()
{
    if (m_changeMode) {
        BtnUebernehmen->setEnabled(LoginCheck::canSaveChange(EdLogin->text(), EdPasswort->text(),
                                                             EdPasswortneu->text(), EdBestaetigen->text()));
        return;
    }
    BtnUebernehmen->setEnabled(LoginCheck::canLogin(EdLogin->text(), EdPasswort->text()));
    BtnAendern->setEnabled(LoginCheck::canChange(EdLogin->text(), EdPasswort->text()));
}

// Switches the open dialog to the password change. There is no way back within the same dialog:
// m_changeMode is not reset, and a login without change needs a new dialog.
void TPassWortDlg::BtnAendernClick()
{
    m_changeMode = true;
    layoutUpTo(EdBestaetigen);
    LPasswort->setText(QStringLiteral("Altes Kennwort:"));
    LPasswortNeu->show();
    EdPasswortneu->show();
    LBestaetigen->show();
    EdBestaetigen->show();
    BtnAendern->hide();
    // The new fields are still empty at this point. Typing in them runs updateButtons, which
    // enables the button once the input is complete.
    BtnUebernehmen->setEnabled(false);
    EdPasswortneu->setFocus();
}

void TPassWortDlg::BtnUebernehmenClick()
{
    BtnUebernehmen->setFocus();
    // A database error during login or change ends in a message here, and the dialog stays open
    // for another try.
    try {
        if (m_changeMode)
            kennwortAendern();
        else
            anmelden();
    } catch (const DbError &e) {
        showMessage(e.message(), MsgType::Error, MsgButton::Ok);
    }
}

void TPassWortDlg::anmelden()
{
    const std::optional<BenRecord> user = m_check.login(EdLogin->text(), EdPasswort->text());
    if (!user) {
        showMessage(MessBenText(10), MsgType::Error, MsgButton::Ok);
        // The name is kept and the password has to be typed again. Clearing the field also runs
        // updateButtons through textChanged.
        EdPasswort->clear();
        EdPasswort->setFocus();
        return;
    }
    // The globals must be set before accept, since PasswortLesen reads AktBenId as soon as exec
    // returns.
    AktBenId = user->benId;
    AktSegId = user->segId;
    LoginPerNr = user->perNr;
    AktPerNr = LoginPerNr;
    accept();
}

void TPassWortDlg::kennwortAendern()
{
    // Filled by changePassword and read only in the Changed case; the other cases leave the
    // globals as they are and the dialog open.
    BenRecord user;
    switch (m_check.changePassword(EdLogin->text(), EdPasswort->text(), EdPasswortneu->text(),
                                   EdBestaetigen->text(), &user)) {
    case LoginCheck::Change::WrongOldPassword:
        showMessage(MessBenText(13), MsgType::Error, MsgButton::Ok);
        EdPasswort->setFocus();
        return;
    case LoginCheck::Change::ConfirmationDiffers:
        showMessage(MessBenText(14), MsgType::Error, MsgButton::Ok);
        EdBestaetigen->setFocus();
        return;
    case LoginCheck::Change::SaveFailed:
        showMessage(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        return;
    // A successful change is a login as well, so the same globals are set as in anmelden and the
    // user is not asked again.
    case LoginCheck::Change::Changed:
        AktBenId = user.benId;
        AktSegId = user.segId;
        LoginPerNr = user.perNr;
        AktPerNr = LoginPerNr;
        showMessage(MessBenText(15), MsgType::Information, MsgButton::Ok);
        accept();
        return;
    }
}

// QDialog sends accept, reject and the window's close button through here, so the typed name is
// kept after a cancelled login too. The file is rewritten as one line; if it cannot be opened, the
// dialog still closes.
void TPassWortDlg::done(int result)
{
    QFile file(loginSavPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(EdLogin->text().toUtf8() + '\n');
    QDialog::done(result);
}

QString PasswortLesen(Db &db, QWidget *parent, bool *reloginEnabled)
{
    LoginCheck check(db);
    bool loggedIn = false;
    if (!LoginModus) {
        AktBenId = 1;
        AktSegId = 1;
        AktPerNr = QStringLiteral("999");
        loggedIn = true;
    } else if (SystemLogin) {
        // A system user name that is not found leaves loggedIn false, and the dialog below takes
        // over.
        if (const std::optional<BenRecord> user = check.byName(systemUserName())) {
            if (reloginEnabled)
                *reloginEnabled = false;
            AktBenId = user->benId;
            AktSegId = user->segId;
            AktPerNr = user->perNr;
            loggedIn = true;
        }
    }
    if (!loggedIn) {
        if (reloginEnabled)
            *reloginEnabled = true;
        AktModul = 1;
        TPassWortDlg dlg(db, parent);
        // The result of exec is not needed: after a cancelled login AktBenId is -1, after a
        // successful one it is the user's id.
        dlg.exec();
    }

    // Cleared first, so that after a new login that fails the name of the former user does not
    // remain.
    AktBenName.clear();
    QString status = QStringLiteral("Benutzer : Unbekannt");
    if (AktBenId > 0) {
        // The paths above set only ids and the personnel number, so the name is looked up here for
        // all of them in one place.
        if (const std::optional<BenRecord> user = check.byId(AktBenId)) {
            AktBenName = user->name;
            if (!LoginModus) {
                const std::optional<DbRow> par19 =
                    db.row(QStringLiteral("select Sys_ParWert from SysDaten where Sys_Id = ?"), {19});
                // An empty parameter is one not set: the user's own name stands then.
                if (par19 && !par19->at(0).toString().isEmpty())
                    AktBenName = par19->at(0).toString();
            }
            status = QStringLiteral("Benutzer : ") + AktBenName;
        }
    }
    letMessagesRunAndResetCursor();
    return status;
}
