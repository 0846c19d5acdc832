/*
 * Lays out a message box from its public fields, shows it modally and hands back the button
 * pressed. The presenter fills the fields, calls InitForm and then exec; a click stores the answer
 * before it ends the modal loop, so a box closed in another way keeps Cancel. InitForm works in a
 * fixed order: buttons, text width, wrapping, scrolling, button row, box size and last the
 * position, since each step uses the result of those before it.
 */
#include "HelpDialog.h"

#include "FmBldDialog.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {

// A button the box can offer. Its place in the table, not the order of the flags, decides where it
// stands in the row.
struct Slot
{
    MsgButton button;
    const char *caption;
};

// Slot i stands first at left 90 * i - 80; the gaps of the final row come from there.
constexpr Slot Slots[] = {
    {MsgButton::Ok, "Ok"},          {MsgButton::Yes, "Ja"},          {MsgButton::No, "Nein"},
    {MsgButton::Cancel, "Abbrechen"}, {MsgButton::Abort, "Abbrechen"}, {MsgButton::Retry, "Wiederholen"},
    {MsgButton::Ignore, "Ignorieren"}, {MsgButton::Help, "Hilfe"},   {MsgButton::All, "Alle"},
};
// Holds for a text that ends above the row; InitForm adds the growth of a taller one. The box
// height of 135 leaves 40 below the buttons: 135 - 70 - 25.
constexpr int ButtonTop = 70;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int TextLeft = 72;
constexpr int BoxHeight = 135;
// Space kept between the text and the button row.
constexpr int TextGap = 8;

// The tallest the text may stand before it scrolls, so that the buttons stay on the screen.
int tallestText()
{
    // Without a screen a height of 768 is assumed, which gives 768 - 135 - 120 = 513 for the text.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 768;
    return std::max(40, screenHeight - BoxHeight - 120);
}

QIcon typeIcon(MsgType type)
{
    QStyle *style = QApplication::style();
    switch (type) {
    case MsgType::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MsgType::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MsgType::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    // Both types share the question icon; a value outside the enumeration ends in the empty icon
    // below.
    case MsgType::Confirmation:
    case MsgType::Custom: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
    return {};
}

QString typeCaption(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QStringLiteral(" Warnung");
    case MsgType::Error: return QStringLiteral(" Fehler");
    case MsgType::Information: return QStringLiteral(" Information");
    case MsgType::Confirmation: return QStringLiteral(" Bestätigen....");
    case MsgType::Custom: return QStringLiteral(" Kundenspezifisch");
    }
    return {};
}

} // namespace

THelpForm::THelpForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("HelpForm"));
    Im1 = new QLabel(this);
    Im1->setGeometry(20, 16, 34, 34);
    LText = new QLabel(this);
    // Messages carry names and server texts such as "<Pumpe>"; none of them is markup.
    LText->setTextFormat(Qt::PlainText);
    LText->move(TextLeft, 16);
    // Comes after both labels are made, because the font routine reaches only the widgets that
    // exist when it runs.
    FormCreate();
}

void THelpForm::FormCreate()
{
    TFmBldDlg::InitFormFont(this);
}

// Call it once per box: the buttons are appended to m_buttons, so another call would add a second
// set.
void THelpForm::InitForm()
{
    // The system breaks lines with CR; Qt's label breaks them at LF only.
    LText->setText(QString(Msg).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
    // Gives the label its unwrapped size, on which the width calculation below rests.
    LText->adjustSize();
    Im1->setPixmap(typeIcon(DlgType).pixmap(32, 32));
    setWindowTitle(typeCaption(DlgType));

    for (int i = 0; i < int(std::size(Slots)); ++i) {
        const Slot &slot = Slots[i];
        if (!Buttons.testFlag(slot.button))
            continue;
        auto *b = new QPushButton(QString::fromUtf8(slot.caption), this);
        // A provisional place: the table's first button gets x = 10, the second 100. InitForm
        // reads only the distance of the first two from it and then sets the row anew.
        b->setGeometry(90 * (i + 1) - 80, ButtonTop, ButtonWidth, ButtonHeight);
        connect(b, &QPushButton::clicked, this, [this, button = slot.button] {
            // Help leaves the box open and the answer unchanged.
            if (button == MsgButton::Help)
                return;
            m_answer = button;
            done(modalResult(button));
        });
        m_buttons << b;
    }

    // One button gives 150 and so the minimum of 280; three give 350.
    int width = std::max(100 * int(m_buttons.size()) + 50, 280);
    const int textNeeds = LText->width() + TextLeft + 20;
    if (textNeeds > width) {
        width = textNeeds;
        if (width > 600) {
            LText->setWordWrap(true);
            // At the full width of 600 the text gets 580 - 72 = 508, which keeps 20 free at the
            // right. It also moves up from 16 to 8.
            const int wrapWidth = 580 - TextLeft;
            LText->setGeometry(TextLeft, 8, wrapWidth, std::max(40, LText->heightForWidth(wrapWidth)));
            width = 600;
        }
    }
    // Must follow the wrapping, which settles the height that fitText tests. The result 0 leaves
    // the width as it is.
    width = std::max(width, fitText());
    // A text taller than the room above the buttons moves them, and the box grows with it.
    const int grow = std::max(0, textArea()->geometry().bottom() + 1 + TextGap - ButtonTop);
    // A text from y = 8 with a height of 100 ends at 108; 108 + 8 - 70 gives a growth of 46, so
    // the buttons stand at 116 and the box is 181 high.
    const int buttonTop = ButtonTop + grow;

    if (!m_buttons.isEmpty()) {
        const QFontMetrics fm(font());
        int common = m_buttons.first()->width();
        for (QPushButton *b : std::as_const(m_buttons))
            common = std::max(common, fm.horizontalAdvance(b->text()) + 16);
        // The distance of the first two buttons serves for the whole row: Yes and No give 100 -
        // 10... measured from their own slots, 190 - 100 - 75 = 15.
        const int gap = m_buttons.size() > 1
                            ? m_buttons[1]->x() - m_buttons[0]->x() - m_buttons[0]->width()
                            : 0;
        const int count = int(m_buttons.size());
        const int row = common * count + (count - 1) * gap;
        int left = (width - row) / 2;
        // With Ok and Cancel the gap is 280 - 10 - 75 = 195 and the row 345, if no caption needs
        // more than 75. In a box of 280 left becomes -32, so the box widens to 280 + 64 + 16 = 360
        // and the row starts at 8.
        if (left < 0) {
            width += 2 * -left + 16;
            left = 8;
        }
        for (QPushButton *b : std::as_const(m_buttons)) {
            b->setGeometry(left, buttonTop, common, ButtonHeight);
            left += common + gap;
        }
    }
    // The size must be set before place, which centres by width() and height().
    setFixedSize(width, BoxHeight + grow);
    place();
}

int THelpForm::fitText()
{
    if (LText->height() <= tallestText())
        return 0;
    // Too tall for the screen: the text scrolls in its place, the box keeps its buttons.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read before setWidget, which makes the label a child of the scroll area and so changes what
    // its geometry refers to.
    const QRect place = LText->geometry();
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    m_scroll->setGeometry(place.left(), place.top(), place.width() + bar, tallestText());
    m_scroll->setWidget(LText);
    return m_scroll->geometry().right() + 1 + 20;
}

QWidget *THelpForm::textArea() const
{
    return m_scroll ? static_cast<QWidget *>(m_scroll) : LText;
}

// The first that applies wins: the form, the frame, the work area, then the primary screen.
void THelpForm::place()
{
    QRect around;
    if (PForm)
        // A module window stands inside the work area: its own geometry is not on the screen.
        around = PForm->isWindow() ? PForm->frameGeometry() : QRect(PForm->mapToGlobal(QPoint(0, 0)), PForm->size());
    else if (PFrame)
        around = QRect(PFrame->mapToGlobal(QPoint(0, 0)), PFrame->size());
    else if (XY)
        around = QRect(MdiLinks, MdiOben, MdiRechts - MdiLinks, MdiUnten - MdiOben);
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    move(around.left() + (around.width() - width()) / 2, around.top() + (around.height() - height()) / 2);
}

MsgButton HelpFormPresenter::present(const Message &message)
{
    THelpForm box(message.placement == MsgPlacement::OnForm ? message.form : nullptr);
    box.Msg = message.text;
    box.DlgType = message.type;
    box.Buttons = message.buttons;
    box.PForm = message.placement == MsgPlacement::OnForm ? message.form : nullptr;
    box.XY = message.placement == MsgPlacement::InWorkArea;
    box.InitForm();
    box.exec();
    // The global gets the same answer as a modal result, for callers that read it there.
    DlgResult = modalResult(box.answer());
    return box.answer();
}
