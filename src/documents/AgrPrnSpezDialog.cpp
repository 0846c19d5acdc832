/*
 * Prints data sheets for the items below a start item, limited to ticked equipment types and to
 * the sections chosen by check boxes. Each showing reads the types into m_auswahl and redraws the
 * grid; ticks go to m_auswahl first, and the object count is taken from there. Both print buttons
 * lead to drucken(), which hands druckeDokument() as a callback to the preview window. That
 * callback collects selection and options at the moment it runs, so the type list may be reset
 * only after it.
 */
#include "AgrPrnSpezDialog.h"

#include "Clock.h"
#include "Db.h"
#include "FmBldDialog.h"
#include "ListGrid.h"
#include "PrnPrevDialog.h"
#include "RevisionList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAgrPrnSpezDlg::TAgrPrnSpezDlg(Db &db, int startId, QWidget *parent)
    : TPrintOptionsDlg(PrintDialogs::AgrPrnSpez, parent), m_db(db), m_startId(startId)
{
    setObjectName(QStringLiteral("AgrPrnSpezDlg"));
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);

    EdAggregat = new QLineEdit(box);
    EdAggregat->setReadOnly(true);
    Im1 = new QLabel(box);
    Im1->setFixedSize(TFmBldDlg::IconSize + 4, TFmBldDlg::IconSize + 4);
    EdAnzahl = new QLineEdit(QStringLiteral("0"), box);
    EdAnzahl->setReadOnly(true);
    EdAnzahl->setMaximumWidth(80);
    auto *kopf = new QHBoxLayout;
    kopf->addWidget(Im1);
    kopf->addWidget(EdAggregat, 1);
    kopf->addWidget(new QLabel(QStringLiteral("Anz. Objekte:"), box));
    kopf->addWidget(EdAnzahl);
    layout->addLayout(kopf);

    SgAtp = new ListGrid(box);
    SgAtp->setObjectName(QStringLiteral("SgAtp"));
    // The column order is that of ColAnwahl to ColEbene, and TypenLaden() builds its rows to
    // match. Id and level mark are hidden because only the handlers need them.
    SgAtp->setColumns({{.caption = "Anwahl", .width = 60, .kind = CellKind::Check, .sort = SortStyle::None,
                        .alignment = Qt::AlignCenter},
                       {.caption = " Aggregatetyp", .width = 300, .sort = SortStyle::None},
                       {.caption = "Anz. Aggregate", .width = 110, .sort = SortStyle::None, .alignment = Qt::AlignCenter},
                       {.caption = "", .width = 0, .hidden = true},
                       {.caption = "", .width = 0, .hidden = true}});
    SgAtp->setMinimumHeight(180);
    layout->addWidget(SgAtp, 1);
    auto *knoepfe = new QHBoxLayout;
    auto *alle = new QPushButton(QStringLiteral("Alle anwählen"), box);
    auto *keine = new QPushButton(QStringLiteral("Alle abwählen"), box);
    knoepfe->addWidget(alle);
    knoepfe->addWidget(keine);
    knoepfe->addStretch();
    layout->addLayout(knoepfe);

    const QString einzug = QStringLiteral("     ");
    CBAllg = new QCheckBox(QStringLiteral("Allgemeine Daten (Maschinennummer, Zustand, Zuständige Abteilung, Priorität, Lieferant, IBS-Datum)"), box);
    CBTed = new QCheckBox(einzug + "Technische Daten", box);
    CBArt = new QCheckBox(einzug + "Artikelverweis", box);
    CBWat = new QCheckBox(einzug + "Wartungen", box);
    CBKos = new QCheckBox(QStringLiteral("Investitions-/Laufende Kosten"), box);
    CBZTyp = new QCheckBox(QStringLiteral("Zählerdaten (Zählertyp, SPS-Referenz, Zählerfaktor, Zählereinheit, Erfassungsart, Zählerintervall)"), box);
    CBZwn = new QCheckBox(einzug + "Zählwerte vom", box);
    CBLeb = new QCheckBox(einzug + "Lebenslauf vom", box);
    // The six sections without a period start ticked. Counter readings and life record, which have
    // date fields of their own, start unticked.
    for (QCheckBox *cb : {CBAllg, CBTed, CBArt, CBWat, CBKos, CBZTyp})
        cb->setChecked(true);
    // One day less than five years back, whatever the calendar day.
    const QDate start = Clock::today().addYears(-5).addDays(1);
    // On 29 February 2024, going back five years gives 28 February 2019, and the added day makes
    // the start 1 March 2019.
    EdStartZ = new QDateEdit(start, box);
    EdEndZ = new QDateEdit(Clock::today(), box);
    EdStartL = new QDateEdit(start, box);
    EdEndL = new QDateEdit(Clock::today(), box);
    for (QDateEdit *d : {EdStartZ, EdEndZ, EdStartL, EdEndL})
        d->setCalendarPopup(true);
    auto *abschnitte = new QGridLayout;
    int row = 0;
    for (QCheckBox *cb : {CBAllg, CBTed, CBArt, CBWat, CBKos, CBZTyp})
        abschnitte->addWidget(cb, row++, 0, 1, 4);
    // The counter goes on from the loop above, so these two sections land in rows 6 and 7. They
    // need four grid columns for box, start, "bis" and end, which is why the plain boxes span
    // four.
    for (auto [cb, von, bis] : {std::tuple{CBZwn, EdStartZ, EdEndZ}, std::tuple{CBLeb, EdStartL, EdEndL}}) {
        abschnitte->addWidget(cb, row, 0);
        abschnitte->addWidget(von, row, 1);
        abschnitte->addWidget(new QLabel(QStringLiteral("bis"), box), row, 2);
        abschnitte->addWidget(bis, row, 3);
        ++row;
    }
    layout->addLayout(abschnitte);
    setChoices(box);
    TFmBldDlg::InitFormFont(this);
    resize(720, 640);

    EdAggregat->setText(equipmentPathText(m_db, m_startId));
    const QVariant icon = m_db.value(QStringLiteral("select Atp_Icon from AgrDaten left join AtpDaten on Agr_AtpId = Atp_Id "
                                                    "where Agr_Id = ?"),
                                     {m_startId});
    // The stored icon number is shifted by StartImage to reach its picture in the tree's image
    // list. With no type, no icon or no FmBldDlg the label stays empty.
    if (FmBldDlg && !icon.isNull() && icon.isValid())
        Im1->setPixmap(FmBldDlg->IlAtpTree.image(icon.toInt() + FmBldDlg->StartImage));

    connect(SgAtp, &ListGrid::checkToggled, this, [this](int row, int, bool checked) {
        // The hidden id links the row to its entry in m_auswahl, so the handler does not depend on
        // both having the same order.
        const int id = SgAtp->value(row, ColId).toInt();
        for (AgrTypAuswahl::Typ &t : m_auswahl.typen())
            if (t.atpId == id) {
                // A level type is never printed from here.
                t.angewaehlt = checked && !t.ebene;
                // The tick is already visible in the grid and must be removed there too, or the
                // grid would show a choice that m_auswahl does not have.
                if (t.ebene && checked)
                    SgAtp->setValue(row, ColAnwahl, false);
            }
        anzahlZeigen();
    });
    connect(alle, &QPushButton::clicked, this, [this] { alleAnwaehlen(true); });
    connect(keine, &QPushButton::clicked, this, [this] { alleAnwaehlen(false); });
    // The dialog stays open after printing: the type list then starts afresh.
    for (QPushButton *b : {BtnDrucken, BtnVorschau})
        disconnect(b, &QPushButton::clicked, this, nullptr);
    // These connections have to follow the disconnect above, which removes every slot of this
    // dialog from the buttons' clicked signal and would cut them as well.
    connect(BtnDrucken, &QPushButton::clicked, this, [this] { drucken(true); });
    connect(BtnVorschau, &QPushButton::clicked, this, [this] { drucken(false); });
}

// There is no guard for the first time here: a renewed showing reads the types again and drops the
// ticks made before.
void TAgrPrnSpezDlg::showEvent(QShowEvent *event)
{
    TPrintOptionsDlg::showEvent(event);
    TypenLaden();
}

// Replaces selection and grid together, then the count. Called on showing and after each print, so
// ticks set by the user do not outlive either.
void TAgrPrnSpezDlg::TypenLaden()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_auswahl.TypenLaden(m_db, m_startId);
    QApplication::restoreOverrideCursor();
    QList<GridRow> rows;
    for (const AgrTypAuswahl::Typ &t : m_auswahl.typen()) {
        GridRow row{t.angewaehlt, t.name, t.anzahl, t.atpId, t.ebene ? QStringLiteral("Ebene") : QString()};
        if (t.ebene) {
            CellStyle grau;
            grau.foreground = Qt::gray;
            // Covers the three visible columns; the grey tells the user that a level type takes no
            // tick.
            for (int c = ColAnwahl; c <= ColAnzahl; ++c)
                row.styles.insert(c, grau);
        }
        rows << row;
    }
    SgAtp->setRows(rows);
    anzahlZeigen();
}

// Changes m_auswahl and then sets the ticks row by row, without reading the database again. A row
// whose hidden level cell has text stays unticked even when everything is selected.
void TAgrPrnSpezDlg::alleAnwaehlen(bool an)
{
    m_auswahl.alleAnwaehlen(an);
    for (int row = 0; row < SgAtp->rowCount(); ++row)
        SgAtp->setValue(row, ColAnwahl, an && SgAtp->text(row, ColEbene).isEmpty());
    anzahlZeigen();
}

// Counts from m_auswahl and not from the grid, so it has to be called after each change of the
// selection.
void TAgrPrnSpezDlg::anzahlZeigen()
{
    EdAnzahl->setText(QString::number(m_auswahl.angewaehlt()));
}

QList<int> TAgrPrnSpezDlg::AuswahlUebergeben()
{
    return m_auswahl.AuswahlUebergeben();
}

// Takes a snapshot of the widgets, so later changes in the dialog do not affect a set of options
// already handed out.
AgrDruckOptionen TAgrPrnSpezDlg::optionen() const
{
    AgrDruckOptionen o;
    o.Allgemein = CBAllg->isChecked();
    o.TechDaten = CBTed->isChecked();
    o.Kosten = CBKos->isChecked();
    o.ZaehlerDef = CBZTyp->isChecked();
    o.Wartungen = CBWat->isChecked();
    o.Zaehlwerte = CBZwn->isChecked();
    o.Lebenslauf = CBLeb->isChecked();
    o.Artikel = CBArt->isChecked();
    // This dialog prints the life record as the list with expenses.
    o.LebListe = true;
    // Both periods are passed on even if their sections are off; Zaehlwerte and Lebenslauf tell
    // whether the sections were chosen.
    o.ZwnVon = EdStartZ->date();
    o.ZwnBis = EdEndZ->date();
    o.LebVon = EdStartL->date();
    o.LebBis = EdEndL->date();
    return o;
}

// With direkt the document goes straight to the printer, otherwise into the preview. Both ways use
// the same callback and therefore give the same content.
void TAgrPrnSpezDlg::drucken(bool direkt)
{
    if (direkt)
        PrnPrevDlg->printDirectly([this] { druckeDokument(); });
    else
        PrnPrevDlg->showPreview(vorschauTitel(), [this] { druckeDokument(); });
    // Must come last, because it replaces the ticks that druckeDokument() reads.
    TypenLaden();
}

// Selection and options are fetched here and not in drucken(), so each run of the callback uses
// the state of the dialog at that time.
void TAgrPrnSpezDlg::druckeDokument()
{
    AggregatdatenDrucken(m_db, AuswahlUebergeben(), optionen());
}

QString TAgrPrnSpezDlg::vorschauTitel() const
{
    return QStringLiteral("Aggregatedaten drucken");
}
