/*
 * Shows and edits one item's counter: settings on the left with the current reading below them,
 * the chart of the deltas on the right. setItem notes the item, and ZaehlerLaden reads it once the
 * tab is visible, keeping separate marks for settings and readings so that either can be read
 * again alone. Edits go into m_settings while m_loaded keeps the stored state; their difference is
 * what isModified reports and writeChanges writes. After a commit changesSaved makes the two equal
 * again.
 */
#include "CounterTab.h"

#include "BackgroundRead.h"
#include "NumberFormat.h"
#include "CachedDataset.h"
#include "Clock.h"
#include "CounterFormat.h"
#include "CounterReadings.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmWatDb.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessArtText.h"
#include "NumberInput.h"
#include "TimeBarChart.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The chart titles spell this number out as text, so they have to change along with it.
constexpr int ChartDays = 120;

// The order is that of the columns set up in the constructor and of the cells in showReading. Mark
// is the hidden last column, whose text decides the colour of the row.
enum ReadingColumn { Datum, Absolut, Delta, Bemerkungen, Mark };

const QString Strich = QStringLiteral("--");

// A lookup over one of the maintenance module's lists; the first entry stands for "none".
QComboBox *lookup(QWidget *parent, CachedDataset &list, const QString &idColumn, const QString &textColumn)
{
    auto *box = new QComboBox(parent);
    box->addItem(QString(), QVariant());
    for (int r = 0; r < list.rowCount(); ++r)
        box->addItem(list.value(r, textColumn).toString().trimmed(), list.value(r, idColumn));
    return box;
}

// A null id, or one the list does not hold, selects the empty first entry. This changes the
// display alone; the stored value stays in the settings until the user picks another.
void select(QComboBox *box, const QVariant &id)
{
    const int i = isNullValue(id) ? 0 : box->findData(id.toInt());
    box->setCurrentIndex(i < 0 ? 0 : i);
}

QString chartTitle(bool axisFixed)
{
    return axisFixed ? QStringLiteral("Zählwerterfassung der letzten 120 Tage (YMax=26)")
                     : QStringLiteral("Zählwerterfassung der letzten 120 Tage (auto)");
}

} // namespace

CounterTab::CounterTab(Db &db, TDBWat &wat, QWidget *parent, const ProfileFile &chartOption)
    : QWidget(parent), BtnDelZaehler(new QAction(QStringLiteral("Zählerdaten löschen"), this)),
      DBLookupZTyp(lookup(this, wat.IBQZTy, "Zty_Id", "Zty_Bezeichnung")), DBEditZSPS(new QLineEdit(this)),
      DBEditZFaktor(new QLineEdit(this)), LuZEinheit(lookup(this, wat.IBQZei, "Zei_Id", "Zei_Bezeichnung")),
      DBLookupZErfassung(lookup(this, wat.IBQZer, "Zer_Id", "Zer_Bezeichnung")),
      DBLookupZInterval(lookup(this, wat.IBQZin, "ZIn_Id", "ZIn_Intervall")), SgZaehl(new ListGrid(this)),
      Chart1(new TimeBarChart(QStringLiteral("Zählwerte"), this)), m_db(db), m_chartOption(chartOption)
{
    BtnDelZaehler->setEnabled(false);
    connect(BtnDelZaehler, &QAction::triggered, this, &CounterTab::ZaehlerdatenLoeschen);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Typ :"), DBLookupZTyp);
    form->addRow(QStringLiteral("SPS-Referenz :"), DBEditZSPS);
    form->addRow(QStringLiteral("Zählerfaktor :"), DBEditZFaktor);
    form->addRow(QStringLiteral("Einheit :"), LuZEinheit);
    form->addRow(QStringLiteral("Erfassungsart :"), DBLookupZErfassung);
    auto *intervall = new QHBoxLayout;
    intervall->addWidget(DBLookupZInterval, 1);
    intervall->addWidget(new QLabel(QStringLiteral("Tage"), this));
    form->addRow(QStringLiteral("Intervall :"), intervall);

    InitGrid(SgZaehl);
    SgZaehl->setColumns({
        {.caption = QStringLiteral("Datum"), .width = 110, .alignment = Qt::AlignCenter},
        {.caption = QStringLiteral("Absolut"), .width = 110, .alignment = Qt::AlignRight},
        {.caption = QStringLiteral("Delta"), .width = 110, .alignment = Qt::AlignRight},
        {.caption = QStringLiteral(" Bemerkungen"), .width = 200},
        {.hidden = true},
    });
    SgZaehl->setSelectionMode(QAbstractItemView::NoSelection);
    SgZaehl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgZaehl->setFocusPolicy(Qt::NoFocus);
    SgZaehl->showAllRows();

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(SgZaehl);
    left->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(Chart1, 1);

    const QDateTime today(Clock::today(), QTime(0, 0));
    // The range ends at the coming midnight, so that a reading taken today still lies inside it.
    Chart1->setTimeRange(today.addDays(-ChartDays), today.addDays(1));
    const std::optional<QStringList> option = m_chartOption.read();
    if (!option)
        m_chartOption.write({chartOptionLine(false)});
    setAxisFixed(chartAxisFixed(option));

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the boxes in showSettings does not count as an edit.
    for (auto [box, field] : {std::pair{DBLookupZTyp, CounterSettings::ZTyId},
                              std::pair{LuZEinheit, CounterSettings::ZEinheit},
                              std::pair{DBLookupZErfassung, CounterSettings::ZErfassung},
                              std::pair{DBLookupZInterval, CounterSettings::ZIntervall}})
        connect(box, &QComboBox::activated, this, [this, box = box, field = field] { lookupGewaehlt(box, field); });
    connect(DBEditZSPS, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_settings.setValue(CounterSettings::ZSPSName, text);
        emit modified();
    });
    // The factor is taken when the field is left with a number of its range; an empty field
    // clears it.
    connect(DBEditZFaktor, &QLineEdit::textEdited, this, &CounterTab::modified);
    NumberInput::attach(DBEditZFaktor, *ValueRanges::ofColumn(QStringLiteral("Agr_ZFaktor")), [this](std::optional<double> faktor) {
        // setText clears the modified flag, so leaving a field that was merely filled from the
        // database does not replace the stored factor with its formatted, possibly rounded text.
        if (DBEditZFaktor->isModified())
            m_settings.setValue(CounterSettings::ZFaktor, faktor ? QVariant(*faktor) : QVariant());
    });
    setReadOnly(false);
}

// Resetting both marks forces a fresh read even when the same id is set again; eingabeVerwerfen
// relies on that to drop edits. A hidden tab reads nothing here and catches up in showEvent.
void CounterTab::setItem(int agrId)
{
    m_agrId = agrId;
    m_zaehlerFuer = -1;
    m_settingsFuer = -1;
    if (isVisible())
        ZaehlerLaden(false);
}

void CounterTab::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QWidget *w : {static_cast<QWidget *>(DBLookupZTyp), static_cast<QWidget *>(LuZEinheit),
                       static_cast<QWidget *>(DBLookupZErfassung), static_cast<QWidget *>(DBLookupZInterval)})
        w->setEnabled(!readOnly);
    DBEditZSPS->setReadOnly(readOnly);
    DBEditZFaktor->setReadOnly(readOnly);
    // The action depends on the right to edit and on the counter type, so ZaehlerLaden sets it
    // again once the settings of another item are in.
    BtnDelZaehler->setEnabled(!readOnly && m_settings.hatZaehler());
}

void CounterTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Passing false makes showing the tab again cheap: the marks tell ZaehlerLaden that this item
    // is already loaded, and edits not yet saved stay as they are.
    ZaehlerLaden(false);
}

// Both copies start out equal, so isModified is false after a load. Edits in m_settings are lost
// here, which is why ZaehlerLaden calls this just when the mark belongs to another item or was
// reset.
void CounterTab::loadSettings()
{
    m_loaded = CounterSettings::load(m_db, m_agrId);
    m_settings = m_loaded;
    m_settingsFuer = m_agrId;
    showSettings();
}

void CounterTab::showSettings()
{
    m_loading = true;
    select(DBLookupZTyp, m_settings.value(CounterSettings::ZTyId));
    select(LuZEinheit, m_settings.value(CounterSettings::ZEinheit));
    select(DBLookupZErfassung, m_settings.value(CounterSettings::ZErfassung));
    select(DBLookupZInterval, m_settings.value(CounterSettings::ZIntervall));
    DBEditZSPS->setText(m_settings.value(CounterSettings::ZSPSName).toString());
    const QVariant faktor = m_settings.value(CounterSettings::ZFaktor);
    DBEditZFaktor->setText(isNullValue(faktor) ? QString() : formatZahl(faktor.toDouble()));
    m_loading = false;
}

// Takes the choice into m_settings; nothing reaches the database before the host saves. A changed
// type or capture mode can pull the type along: with capture mode 2, choosing type 3 puts type 1
// back, and the type box is selected again to show it.
void CounterTab::lookupGewaehlt(QComboBox *box, CounterSettings::Field field)
{
    if (m_loading || m_readOnly)
        return;
    m_settings.setValue(field, box->currentData());
    if (field == CounterSettings::ZTyId || field == CounterSettings::ZErfassung) {
        m_settings.erfassungOderTypGewaehlt();
        select(DBLookupZTyp, m_settings.value(CounterSettings::ZTyId));
    }
    // Index 0 is the entry for no unit and is announced as an empty text.
    if (field == CounterSettings::ZEinheit)
        emit einheitGewaehlt(box->currentIndex() > 0 ? box->currentText() : QString());
    BtnDelZaehler->setEnabled(true);
    emit modified();
}

// The flag neu repeats the readings and the chart but not the settings, so refreshing the diagram
// keeps unsaved edits. To have the settings read again as well, m_settingsFuer must be reset
// first, as ZaehlerdatenLoeschen does.
void CounterTab::ZaehlerLaden(bool neu)
{
    if (m_agrId < 0)
        return;
    if (m_settingsFuer != m_agrId)
        loadSettings();
    BtnDelZaehler->setEnabled(!m_readOnly && m_settings.hatZaehler());
    if (m_zaehlerFuer != m_agrId || neu) {
        // The grid has to be empty before showReading, which appends its row and then colours row
        // 0.
        SgZaehl->clearRows();
        Chart1->clearBars();
        showReading();
        BackgroundReads::turnEventsHoldingInput();
        showChart();
    }
    m_zaehlerFuer = m_agrId;
}

void CounterTab::showReading()
{
    if (!m_settings.hatZaehler())
        return;
    const std::optional<Zaehlwert> z = CounterReadings(m_db).aktuell(m_agrId);
    GridRow row;
    if (!z) {
        // The dash in the last cell marks the row too, so a counter without a reading appears in
        // red just like an overdue one.
        row = GridRow({Strich, Strich + "  ", Strich + "  ", QStringLiteral(" kein Wert verfügbar"), Strich});
    } else {
        const bool overdue =
            ZaehlwertUeberfaellig(z->datum, m_settings.value(CounterSettings::ZIntervall), Clock::now());
        row = GridRow({ZaehlwertDatumText(z->datum), formatZahl(z->zaehler, 2) + "  ", formatZahl(z->delta, 2) + "  ",
                       ZwnStatusText(z->status), overdue ? Strich : QString()});
    }
    SgZaehl->addRow(row);
    const bool marked = !row.cells.value(Mark).toString().isEmpty();
    for (int c = Datum; c <= Bemerkungen; ++c)
        SgZaehl->setCellStyle(0, c, {.foreground = marked ? QColor(Qt::red) : QColor(Qt::black)});
}

// Combines the history of the last 120 days with the current reading, which comes from a call of
// its own. The current reading is appended without a check of its date, so it is handed to the
// chart even if it is older than the range shown.
void CounterTab::showChart()
{
    CounterReadings readings(m_db);
    const QDateTime von(Clock::today().addDays(-ChartDays), QTime(0, 0));
    QList<TimeBarChart::Bar> bars;
    for (const Zaehlwert &z : readings.verlaufAb(m_agrId, von))
        bars.append({z.datum, z.delta});
    if (const std::optional<Zaehlwert> z = readings.aktuell(m_agrId))
        bars.append({z->datum, z->delta});
    Chart1->setBars(bars);
}

QString CounterTab::aktuellerWertText(Db &db, int agrId)
{
    // The settings are loaded from the database here, so unsaved edits in an open tab do not
    // affect this text.
    if (!CounterSettings::load(db, agrId).hatZaehler())
        return {};
    const std::optional<Zaehlwert> z = CounterReadings(db).aktuell(agrId);
    return z ? formatZahl(z->zaehler, 0) : Strich;
}

// Leaves m_loaded alone, because the host's transaction may still roll back; the fields must then
// go on counting as modified. The host calls changesSaved once the commit has succeeded.
void CounterTab::writeChanges(Tx &tx) const
{
    if (m_agrId >= 0)
        m_settings.write(tx, m_agrId, m_loaded);
}

void CounterTab::changesSaved()
{
    m_loaded = m_settings;
}

void CounterTab::eingabeVerwerfen()
{
    const QVariant stored = m_loaded.value(CounterSettings::ZEinheit);
    // This has to be found out before setItem, which on a visible tab replaces m_settings with the
    // stored values, after which no difference would be left to see.
    const bool unitChosen = m_settings.value(CounterSettings::ZEinheit) != stored;
    setItem(m_agrId);
    if (!unitChosen)
        return;
    // The text is looked up by the stored id and not taken from the box, since a hidden tab has
    // not been filled again at this point.
    const int i = isNullValue(stored) ? 0 : LuZEinheit->findData(stored.toInt());
    emit einheitGewaehlt(i > 0 ? LuZEinheit->itemText(i) : QString());
}

// True also means that there was nothing to save, so a caller may go on in either case. After a
// failure the edits stay in the tab and can be saved again.
bool CounterTab::speichern()
{
    if (m_readOnly || !isModified())
        return true;
    try {
        m_db.transaction([&](Tx &tx) { writeChanges(tx); });
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return false;
    }
    // Reached just when the transaction went through without an error; from here on the edited
    // values are the basis for the next conflict check.
    changesSaved();
    return true;
}

void CounterTab::ZaehlerdatenLoeschen()
{
    if (m_readOnly || m_agrId < 0)
        return;
    if (TDM1::MessageDlgPro(MessArtText(130), MsgType::Warning, MsgButton::Yes | MsgButton::No, this)
        != MsgButton::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        CounterReadings(m_db).ZaehlerdatenLoeschen(m_agrId);
    } catch (const DbError &e) {
        // The wait cursor is taken off before the message appears, so that the user does not
        // answer a dialog under it. Each path out of the deletion restores it exactly once, as the
        // override cursors are stacked.
        QApplication::restoreOverrideCursor();
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Without this reset ZaehlerLaden would take the settings as current and go on showing the
    // deleted ones. The signal follows last, when the tab already shows the new state.
    m_settingsFuer = -1;
    ZaehlerLaden(true);
    emit zaehlerdatenGeloescht();
}

// Changes the chart without touching the option file, so the constructor can apply the option it
// has read. The two axis commands write the file themselves.
void CounterTab::setAxisFixed(bool fixed)
{
    Chart1->setTitle(chartTitle(fixed));
    if (fixed)
        Chart1->setValueRange(0, 26);
    else
        Chart1->setValueRangeAutomatic();
}

void CounterTab::setYAchseAutomatisch()
{
    setAxisFixed(false);
    m_chartOption.write({chartOptionLine(false)});
}

void CounterTab::setYAchseMax26()
{
    setAxisFixed(true);
    m_chartOption.write({chartOptionLine(true)});
}

void CounterTab::refreshDiagramm()
{
    Chart1->setBarWidth(0.2);
    // The argument true is needed because the item has not changed and the marks would otherwise
    // skip the read.
    ZaehlerLaden(true);
}
