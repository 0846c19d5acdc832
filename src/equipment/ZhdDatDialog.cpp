/*
 * Dialog for entering hand-read counter values round by round. Choosing a round loads its stops
 * into m_eintraege, and grid row n always shows entry n. An edit goes from the cell into the
 * entry, is checked there, and showRow() writes the accepted state back to the grid. m_edited
 * records that something was entered; changing the round, printing and closing all pass through
 * speichern() first, which asks before saving unless AutoSichern is set.
 */
#include "ZhdDatDialog.h"

#include "DateText.h"
#include "CachedDataset.h"
#include "Clock.h"
#include "CounterFormat.h"
#include "CounterPrintDialogs.h"
#include "DBVexaProf.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "PrnLbDialog.h"
#include "NumberFormat.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ValueRange neuWertBereich()
{
    return ValueRanges::zaehlerstand(QStringLiteral("Absolut (neu)"));
}

QString numberText(double v)
{
    return formatZahl(v, 2) + QStringLiteral("  ");
}

QString dateText(const QDate &d)
{
    return d.isValid() ? FmtSettings.toString(d, QLocale::ShortFormat) : QString();
}

} // namespace

TZhdDatDlg::TZhdDatDlg(Db &db, QWidget *parent)
    : QDialog(parent), CB0(new QComboBox(this)), Sg(new ListGrid(this)), intervall(new QLabel(this)),
      BtnSichern(new QPushButton(QStringLiteral("Sichern"), this)),
      BtnDrucken(new QPushButton(QStringLiteral("Drucken"), this)), m_db(db)
{
    setWindowTitle(QStringLiteral("Zähler Handablesung (Rundgänge)"));
    CB0->setObjectName(QStringLiteral("CB0"));
    Sg->setObjectName(QStringLiteral("Sg"));
    const QColor white(Qt::white);
    Sg->setColumns({{.caption = QStringLiteral(" Aggregatbezeichnung"), .width = 260},
                    {.caption = QStringLiteral(" MSR-Adresse"), .width = 140},
                    {.caption = QStringLiteral("Absolut (alt)"), .width = 100, .alignment = Qt::AlignRight},
                    {.caption = QStringLiteral("Datum (alt)"), .width = 100, .alignment = Qt::AlignCenter},
                    {.caption = QStringLiteral("Absolut (neu)"), .width = 100, .alignment = Qt::AlignRight,
                     .background = white, .editable = true, .range = neuWertBereich},
                    {.caption = QStringLiteral("Datum (neu)"), .width = 100, .alignment = Qt::AlignCenter,
                     .background = white, .editable = true},
                    {.caption = QStringLiteral("Delta (neu)"), .width = 100, .alignment = Qt::AlignRight},
                    {.caption = QStringLiteral("Id"), .hidden = true}});
    // Stops without a counter cannot be edited, and the row check keeps the lookup within the
    // entries.
    Sg->rows().setEditableCells([this](int row, int) { return row < m_eintraege.size() && !m_eintraege[row].ohneZaehler; });
    connect(&Sg->rows(), &ListGridModel::cellEdited, this, [this](int row, int column) { cellEdited(row, column); });
    // Enter takes the typed value and goes on to the same column of the next stop.
    Sg->setReturnMovesOn(false);
    // SubmitModelCache is the hint the delegate gives for Enter; leaving the cell by Tab, Escape
    // or a click brings another one and does not move on. The queued connection lets the view
    // finish closing the old editor before the next one opens.
    connect(Sg->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint != QAbstractItemDelegate::SubmitModelCache)
                    return;
                const QModelIndex current = Sg->currentIndex();
                if (current.row() + 1 >= m_eintraege.size())
                    return;
                const QModelIndex next = Sg->model()->index(current.row() + 1, current.column());
                Sg->setCurrentIndex(next);
                Sg->edit(next);
            },
            Qt::QueuedConnection);

    auto *close = new QPushButton(QStringLiteral("Beenden"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press one
    // of them instead of just completing an entry.
    close->setAutoDefault(false);
    BtnSichern->setAutoDefault(false);
    BtnDrucken->setAutoDefault(false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Rundgang :"), this));
    top->addWidget(CB0, 1);
    top->addWidget(new QLabel(QStringLiteral("Intervall :"), this));
    top->addWidget(intervall);
    top->addWidget(new QLabel(QStringLiteral("Tage"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSichern);
    buttons->addWidget(BtnDrucken);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Sg, 1);
    layout->addLayout(buttons);
    connect(BtnSichern, &QPushButton::clicked, this, [this] { speichern(false); });
    connect(BtnDrucken, &QPushButton::clicked, this, &TZhdDatDlg::Drucken);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The box is filled before its signal is connected, because adding the first item already
    // changes the current index. The first round is therefore loaded by the explicit call below.
    // Box index and list index are the same number and must stay so.
    m_rundgaenge = ReadingRounds(m_db).rundgaenge();
    for (const Rundgang &r : m_rundgaenge)
        CB0->addItem(r.bezeichnung, r.id);
    connect(CB0, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Saving has to come first: m_eintraege and m_rundgang still belong to the previous round
        // here, and ladeRundgang() replaces both.
        speichern(true);
        ladeRundgang(index);
    });
    ladeRundgang(CB0->currentIndex());
    resize(1100, 600);
}

void TZhdDatDlg::ladeRundgang(int index)
{
    // Without any round the index is -1, which leaves the grid empty and both buttons disabled.
    m_rundgang = index;
    m_eintraege = index >= 0 ? RoundEntry(m_db).laden(m_rundgaenge[index].id) : QList<RundgangEintrag>();
    intervall->setText(index >= 0 ? m_rundgaenge[index].intervall.toString() : QString());
    Sg->clearRows();
    for (int row = 0; row < m_eintraege.size(); ++row) {
        Sg->addRow(GridRow({}));
        showRow(row);
    }
    BtnSichern->setEnabled(!m_eintraege.isEmpty());
    BtnDrucken->setEnabled(!m_eintraege.isEmpty());
    m_edited = false;
    if (!m_eintraege.isEmpty()) {
        Sg->setCurrentIndex(Sg->model()->index(0, ColNeuWert));
        Sg->setFocus();
    }
}

void TZhdDatDlg::showRow(int row)
{
    const RundgangEintrag &e = m_eintraege[row];
    if (e.ohneZaehler) {
        // The row model's signals are blocked while the row is written, so that filling cells
        // cannot call cellEdited() again.
        const QSignalBlocker block(&Sg->rows());
        Sg->updateRow(row, GridRow({e.bezeichnung, e.benAdr, QStringLiteral("kein Zähler"), QString(),
                                    QStringLiteral("übersprungen"), QString(), QString(), e.agrId}));
        Sg->setCellStyle(row, ColNeuWert, {.foreground = Qt::gray});
        return;
    }
    const std::optional<double> delta = e.delta();
    const QSignalBlocker block(&Sg->rows());
    // An unknown delta leaves its cell empty, a delta of zero shows dashes, and any other value
    // shows as a number.
    Sg->updateRow(row, GridRow({e.bezeichnung, e.benAdr, e.alt ? numberText(e.alt->zaehler) : QStringLiteral("--  "),
                                e.alt ? dateText(e.alt->datum.date()) : QStringLiteral("--"),
                                e.neuWert ? numberText(*e.neuWert) : QString(), dateText(e.neuDatum),
                                delta && *delta != 0 ? numberText(*delta) : (delta ? QStringLiteral("--  ") : QString()),
                                e.agrId}));
    // The style is also reset for other values, or a corrected entry would stay red.
    if (delta && *delta < 0)
        Sg->setCellStyle(row, ColDelta, {.foreground = Qt::red});
    else
        Sg->setCellStyle(row, ColDelta, {});
}

void TZhdDatDlg::cellEdited(int row, int column)
{
    if (row >= m_eintraege.size())
        return;
    RundgangEintrag &e = m_eintraege[row];
    const QString text = Sg->text(row, column);
    if (column == ColNeuWert) {
        // Text that gives no value clears the entry's new value.
        e.neuWert = ValueRanges::lese(text);
        // Refused as the cell's entry, as a date out of order is.
        if (const QString refusal = e.neuWert ? neuWertBereich().refusal(*e.neuWert) : QString();
            !refusal.isEmpty()) {
            TDM1::MessageDlgPro(refusal, MsgType::Error, MsgButton::Ok, this);
            e.neuWert.reset();
        }
        // The first value entered brings today's date with it, if the entry accepts today;
        // otherwise the date stays empty. A date already entered is kept.
        if (e.neuWert && !e.neuDatum.isValid())
            e.neuDatum = e.datumPruefen(Clock::today()) == ZaehlwertErgebnis::Neu ? Clock::today() : QDate();
    } else if (column == ColNeuDatum) {
        const QDate datum = DateText::readDate(text).value_or(QDate());
        // A date before the current reading's or after today is refused as the cell's entry.
        const ZaehlwertErgebnis zulaessig = datum.isValid() ? e.datumPruefen(datum) : ZaehlwertErgebnis::OhneDatum;
        if (zulaessig == ZaehlwertErgebnis::Neu)
            e.neuDatum = datum;
        else if (const QString meldung = ablesedatumMeldung(zulaessig, datum); !meldung.isEmpty())
            TDM1::MessageDlgPro(meldung, MsgType::Error, MsgButton::Ok, this);
    }
    m_edited = true;
    showRow(row);
}

void TZhdDatDlg::speichern(bool mitFrage)
{
    if (!m_edited || m_eintraege.isEmpty())
        return;
    // The flag is cleared before the question, so after a No the same entries are not asked about
    // again; only another edit sets it.
    m_edited = false;
    if (mitFrage && !AutoSichern
        && TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
               != MsgButton::Yes)
        return;
    try {
        const RoundEntry::Ergebnis ergebnis = RoundEntry(m_db).speichern(m_eintraege);
        TDM1::MessageDlgPro(ergebnis.meldung(), ergebnis.vollstaendig() ? MsgType::Confirmation : MsgType::Error,
                            MsgButton::Ok, this);
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
    }
    // Runs after a failed save as well: the grid is filled again from the database and the current
    // round stays selected.
    ladeRundgang(m_rundgang);
}

void TZhdDatDlg::Drucken()
{
    if (m_rundgang < 0 || m_eintraege.isEmpty())
        return;
    // The readings are saved before the print dialog opens. After a No it opens all the same. The
    // reload inside speichern() keeps m_rundgang, so the id below is still that of the round
    // shown.
    speichern(true);
    TPrinterRndDlg dialog(m_db, this);
    dialog.RndId = m_rundgaenge.value(m_rundgang).id;
    dialog.exec();
}

void TZhdDatDlg::done(int result)
{
    // Beenden, Escape and the window's close button all end in done(), which makes this the one
    // place to offer saving. It comes before the base call because the messages need the dialog
    // still open as their parent.
    speichern(true);
    QDialog::done(result);
}
