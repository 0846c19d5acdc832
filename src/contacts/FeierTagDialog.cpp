/*
 * Lets the user browse and change holidays in three views that must stay in step: a list of one
 * year, a month calendar and the fields for one day. The calendar's selected date is the key: the
 * write handlers pass it to HolidayCalendar, which finds the matching row. After a successful
 * write the list is reloaded and the calendar repainted. m_filling is set while code rather than
 * the user changes the widgets, so that their signals neither write nor start another display
 * pass; m_reloading does the same for list rows. Moving to a day of another year reloads the list
 * for that year.
 */
#include "FeierTagDialog.h"

#include "CachedDataset.h"
#include "CalendarPrintDialogs.h"
#include "Clock.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "DialogParts.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"

#include <QCheckBox>

#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// The order must match setColumns in the dialog's constructor and the GridRow built in
// LadeFeiertage. ColId is the hidden column that leads from a row back to its holiday.
enum Col { ColTag, ColFt, ColName, ColTyp, ColId };

const QColor Red(255, 0, 0);
const QString Trennfarbe = QStringLiteral("#8DA4BE");

} // namespace

HolidayMonthView::HolidayMonthView(QWidget *parent) : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::German, QLocale::Germany));
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setGridVisible(true);
    // Only holidays are red; weekends look like every other day.
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
}

// Runs the holiday test for each cell it paints. A red day is drawn completely here without the
// base class, so whatever it should show has to be painted below.
void HolidayMonthView::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (!isRed(date)) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // The painter is also used for the other cells, so the red pen and bold font must not outlast
    // this one.
    painter->save();
    // The base class would have marked the selected day; on a red day the highlight has to be
    // filled in by hand, before the number.
    if (date == selectedDate())
        painter->fillRect(rect, palette().highlight());
    painter->setPen(Red);
    QFont f = painter->font();
    f.setBold(true);
    painter->setFont(f);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

TFeierTagDlg::TFeierTagDlg(Db &db, QWidget *parent)
    : QDialog(parent), FerRw(MenTab[32].MenRw), m_db(db), m_calendar(db), m_year(Clock::today().year())
{
    setObjectName(QStringLiteral("FeierTagDlg"));
    setWindowTitle(QStringLiteral("Feiertage eingeben"));

    SgDat = new ListGrid(this);
    SgDat->setObjectName(QStringLiteral("SgDat"));
    SgDat->setColumns({{.caption = {}, .width = 100, .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 50, .alignment = Qt::AlignCenter},
                       {.caption = {}, .width = 200},
                       {.caption = {}, .width = 150},
                       {.caption = {}, .width = 0, .hidden = true}});
    InitGrid(SgDat);
    SgDat->setBanding(true);
    SgDat->setBandColor(QColor(0xE7, 0xEF, 0xF5));
    SgDat->mergeHeader(0, 0, 1, 4);
    SgDat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgDat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgDat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgDat->setMinimumWidth(520);
    connect(SgDat, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { listRowChosen(i.row()); });

    PM = new HolidayMonthView(this);
    PM->setObjectName(QStringLiteral("PM"));
    // This runs inside a paint event, which an exception must not leave. A day that cannot be read
    // is drawn as an ordinary day, without a message.
    PM->setHolidayTest([this](const QDate &day) {
        try {
            return m_calendar.holidayOf(day).has_value();
        } catch (const DbError &) {
            return false;
        }
    });
    // A click on the day already selected changes no selection, so clicked is needed beside
    // selectionChanged, which in turn covers the keyboard.
    connect(PM, &QCalendarWidget::clicked, this, &TFeierTagDlg::showDay);
    connect(PM, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_filling)
            showDay(PM->selectedDate());
    });
    // Paging to another month or year moves the calendar's day with it, as its date changes:
    // the list and the day shown follow, and typing names the day the user sees.
    connect(PM, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate day = PM->selectedDate();
        if (m_filling || (day.year() == year && day.month() == month))
            return;
        // The day is cut to the length of the new month: from 31 January, paging to April gives 30
        // April and paging to February 2023 gives 28 February.
        showDay(QDate(year, month, std::min(day.day(), QDate(year, month, 1).daysInMonth())));
    });

    Ed1 = new QLineEdit(this);
    Ed1->setObjectName(QStringLiteral("Ed1"));
    Ed1->setMaxLength(80);
    // textChanged also reacts to setText and clear, so the type buttons follow the name however it
    // gets there. nameEdited hangs on textEdited, which only typing emits, so filling the field
    // writes nothing.
    connect(Ed1, &QLineEdit::textChanged, this, [this](const QString &text) { setTypeButtonsEnabled(!text.isEmpty()); });
    connect(Ed1, &QLineEdit::textEdited, this, &TFeierTagDlg::nameEdited);
    CB0 = new QCheckBox(QStringLiteral("Fixer Tag im Monat (FT)"), this);
    connect(CB0, &QCheckBox::clicked, this, &TFeierTagDlg::everyYearClicked);
    RB0 = new QRadioButton(QStringLiteral("Nationaler Feiertag"), this);
    RB1 = new QRadioButton(QStringLiteral("Regionaler Feiertag"), this);
    RB2 = new QRadioButton(QStringLiteral("Sonstiger Feiertag"), this);
    RB3 = new QRadioButton(QStringLiteral("kein Feiertag"), this);
    // The index in this list is the type number that gets stored, so the order is part of the
    // data. RB3 stays out because it deletes the holiday instead of giving it a type.
    const QList<QRadioButton *> types{RB0, RB1, RB2};
    for (int t = 0; t < types.size(); ++t)
        connect(types[t], &QRadioButton::clicked, this, [this, t] { typeChosen(t); });
    connect(RB3, &QRadioButton::clicked, this, &TFeierTagDlg::keinFeiertagClicked);

    BtnDrucken = new QPushButton(commandIcon(Command::Print), QStringLiteral("Drucken"), this);
    BtnBeenden = new QPushButton(commandIcon(Command::Close), QStringLiteral("Beenden"), this);
    connect(BtnDrucken, &QPushButton::clicked, this, &TFeierTagDlg::BtnDruckenClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &QDialog::reject);

    auto *dayBox = new QGridLayout;
    dayBox->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), this), 0, 0);
    dayBox->addWidget(Ed1, 0, 1);
    dayBox->addWidget(CB0, 1, 1);
    auto *typeBox = new QVBoxLayout;
    for (QRadioButton *rb : {RB0, RB1, RB2, RB3})
        typeBox->addWidget(rb);
    dayBox->addLayout(typeBox, 2, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(PM);
    right->addWidget(ruleLine(this, Trennfarbe));
    right->addLayout(dayBox);
    right->addStretch();
    right->addWidget(ruleLine(this, Trennfarbe));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnDrucken);
    buttons->addWidget(BtnBeenden);
    right->addLayout(buttons);

    auto *main = new QHBoxLayout(this);
    main->addWidget(SgDat, 1);
    main->addLayout(right);

    TFmBldDlg::InitFormFont(this);
    // Selecting the date emits selectionChanged, which would run showDay before the list has been
    // loaded for the first time.
    m_filling = true;
    PM->setSelectedDate(Clock::today());
    m_filling = false;
    LadeFeiertage();
    ZeigeTag();
}

// Applies FerRw at show time. Clearing the name also switches the type buttons off through
// textChanged, so a type cannot be chosen until a name is there again.
void TFeierTagDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowIcon(moduleIcon(AktModul));
    Ed1->setReadOnly(!FerRw);
    CB0->setEnabled(FerRw);
    if (!FerRw)
        setWindowTitle(QStringLiteral("Feiertage eingeben (RO)"));
    m_filling = true;
    Ed1->clear();
    m_filling = false;
    if (!FerRw)
        for (QRadioButton *rb : {RB0, RB1, RB2, RB3})
            rb->setEnabled(false);
}

// Day 20 %, "FT" 10 %, name 40 %, type the rest.
void TFeierTagDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int width = SgDat->viewport()->width();
    SgDat->setColumnWidth(ColTag, width * 20 / 100);
    SgDat->setColumnWidth(ColFt, width * 10 / 100);
    SgDat->setColumnWidth(ColName, width * 40 / 100);
    // The last column takes the rest, so rounding never makes the sum exceed the viewport: 333
    // pixels give 66, 33, 133 and 333 - 233 = 100, together 332.
    SgDat->setColumnWidth(ColTyp, width - width * 70 / 100);
}

void TFeierTagDlg::LadeFeiertage()
{
    m_reloading = true;
    const int current = SgDat->currentRow();
    SgDat->setHeaderText(0, 0, "Liste der Feiertage " + QString::number(m_year));
    QList<GridRow> rows;
    try {
        // ofYear delivers its whole result before the first row is added, so after a failure the
        // grid is emptied instead of showing part of a year.
        for (const Holiday &h : m_calendar.ofYear(m_year))
            rows << GridRow{holidayDayText(h.tag, h.monat), h.jahr == 0 ? QStringLiteral("FT") : QString(),
                            h.bezeichnung, holidayTypeText(h.typ), h.id};
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
    }
    SgDat->setRows(rows);
    // Keeps the row position, not the holiday: if row 11 of 12 was current and one entry went, 11
    // is no longer below 11 and row 0 is taken.
    if (!rows.isEmpty())
        SgDat->setCurrentRow(current >= 0 && current < rows.size() ? current : 0);
    m_reloading = false;
}

void TFeierTagDlg::showDay(const QDate &day)
{
    if (!day.isValid())
        return;
    // Reached from the calendar's own signals too, so the date is set only when it differs, and
    // under m_filling to keep those signals from calling back in here.
    if (PM->selectedDate() != day) {
        m_filling = true;
        PM->setSelectedDate(day);
        m_filling = false;
    }
    if (day.year() != m_year) {
        m_year = day.year();
        LadeFeiertage();
    }
    SgDat->clearSelection();
    ZeigeTag();
}

void TFeierTagDlg::setTypeButtonsEnabled(bool on)
{
    for (QRadioButton *rb : {RB0, RB1, RB2, RB3})
        rb->setEnabled(on && FerRw);
}

// A type outside 0 to 2 falls back to RB3. setChecked emits no clicked, so nothing is written.
void TFeierTagDlg::checkType(int typ)
{
    const QList<QRadioButton *> buttons{RB0, RB1, RB2};
    (typ >= 0 && typ < buttons.size() ? buttons[typ] : RB3)->setChecked(true);
}

// Reads the selected day afresh and fills the fields from it. A day without a holiday gets an
// empty name and disabled type buttons until the user types something.
void TFeierTagDlg::ZeigeTag()
{
    m_filling = true;
    std::optional<Holiday> h;
    try {
        h = m_calendar.holidayOf(PM->selectedDate());
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
    }
    if (!h) {
        Ed1->clear();
        for (QRadioButton *rb : {RB0, RB1, RB2, RB3})
            rb->setEnabled(false);
        RB3->setChecked(true);
        CB0->setChecked(false);
    } else {
        Ed1->setText(h->bezeichnung);
        // Needed although setText precedes it: an unchanged text emits no textChanged, and the
        // buttons would stay as they were.
        setTypeButtonsEnabled(true);
        checkType(h->typ);
        CB0->setChecked(h->jahr == 0);
    }
    m_filling = false;
}

void TFeierTagDlg::listRowChosen(int row)
{
    if (m_reloading || row < 0 || row >= SgDat->rowCount())
        return;
    const int id = SgDat->value(row, ColId).toInt();
    const QList<Holiday> list = m_calendar.ofYear(m_year);
    const auto h = std::find_if(list.cbegin(), list.cend(), [id](const Holiday &x) { return x.id == id; });
    if (h == list.cend())
        return;
    m_filling = true;
    // An every-year holiday has year 0, so the date is built with the year of the list.
    PM->setSelectedDate(QDate(m_year, h->monat, h->tag));
    m_filling = false;
    ZeigeTag();
    // ZeigeTag shows the first holiday found for the date. A day can have both an every-year entry
    // and a dated one, so the fields are filled again from the row that was clicked.
    m_filling = true;
    SgDat->setCurrentRow(row);
    Ed1->setText(SgDat->text(row, ColName));
    checkType(h->typ);
    CB0->setChecked(h->jahr == 0);
    m_filling = false;
}

bool TFeierTagDlg::write(const std::function<void()> &change)
{
    if (!FerRw)
        return false;
    try {
        change();
        return true;
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
        return false;
    }
}

// Reloading makes a row current, so the selection is cleared afterwards. The day fields are left
// alone, because setting the name again while the user types would move the cursor.
void TFeierTagDlg::afterChange()
{
    LadeFeiertage();
    SgDat->clearSelection();
    PM->refreshDays();
}

void TFeierTagDlg::nameEdited(const QString &text)
{
    if (m_filling)
        return;
    bool renamed = false;
    // On a day without a holiday rename finds no row and nothing is refreshed; the typed name
    // waits in the field until typeChosen creates the entry.
    if (write([&] { renamed = m_calendar.rename(PM->selectedDate(), text); }) && renamed)
        afterChange();
}

void TFeierTagDlg::typeChosen(int typ)
{
    if (m_filling || Ed1->text().isEmpty())
        return;
    if (write([&] { m_calendar.chooseType(PM->selectedDate(), Ed1->text(), CB0->isChecked(), typ); }))
        afterChange();
}

void TFeierTagDlg::everyYearClicked()
{
    if (m_filling)
        return;
    // The year is changed first, so that the chooseType call behind typeChosen finds the row
    // already under its new year. A day without a holiday is no failure here: write still returns
    // true.
    if (!write([&] { m_calendar.setEveryYear(PM->selectedDate(), CB0->isChecked()); }))
        return;
    const QList<QRadioButton *> buttons{RB0, RB1, RB2};
    for (int t = 0; t < buttons.size(); ++t)
        if (buttons[t]->isChecked()) {
            // typeChosen refreshes the views itself after its write, hence the return. With RB3
            // checked the loop finds nothing and afterChange below does it.
            typeChosen(t);
            return;
        }
    afterChange();
}

void TFeierTagDlg::keinFeiertagClicked()
{
    if (m_filling)
        return;
    if (!write([&] { m_calendar.remove(PM->selectedDate()); }))
        return;
    afterChange();
    // Reads the day again, so another holiday on the same date appears now; otherwise the fields
    // are emptied.
    ZeigeTag();
}

void TFeierTagDlg::BtnDruckenClick()
{
    TPrinterFetDlg dlg(m_db, this);
    dlg.exec();
    Ed1->setFocus();
}
