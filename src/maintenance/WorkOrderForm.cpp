/*
 * Extends the shared editor with the fields of a maintenance or fault order: equipment item, cause
 * or origin, spare parts, external company, counter and costs. Most fields are only bound to a
 * column and follow the base class's cycle of storing, computing and showing again. The overrides
 * plug into that cycle: initFields runs at the end of Init, ladeListen on load and after a save,
 * listenUebernehmen before a status change or save, and zeigeFelder at each redisplay. What
 * depends on other values, such as the list in CB10 or the call-out fields, is therefore worked
 * out anew in zeigeFelder.
 */
#include "WorkOrderForm.h"

#include "ArtLstFrame.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmKonDb.h"
#include "EdiWaaFrame.h"
#include "KonAusDialog.h"
#include "ReadOnlyMode.h"
#include "WinColor.h"
#include "WorkOrderEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// External-service state whose fitter and call-out date are recorded.
constexpr int ExternAufgeboten = 2;

// The class name serves as selector, so the colour applies to widgets of that class and does not
// spread to children of other classes. It replaces any style sheet the widget had.
void farbe(QWidget *w, int winColor)
{
    w->setStyleSheet(w->metaObject()->className() + QStringLiteral(" { background-color: ")
                     + fromWinColor(winColor).name() + QStringLiteral("; }"));
}

// For values that are computed or chosen elsewhere: neither Tab nor a click gives the field the
// focus, and its content changes only through setText.
QLineEdit *anzeige(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLineEdit *eingabe(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QToolButton *knopf(QWidget *parent, const char *name, const QString &hinweis)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("…"));
    b->setToolTip(hinweis);
    return b;
}

} // namespace

// The base constructor has already created and bound the shared fields, so its handlers on CB1 and
// Ed5 were connected before the ones added here. mitDokumenten decides whether the document list
// exists and how the plan costs are written; later code tests EdiWaaFrm2 before using it.
WorkOrderForm::WorkOrderForm(bool mitDokumenten, QWidget *parent)
    : WorkOrderEditor(WorkOrderKind::Wartung, parent)
{
    PAggr = new QLabel(this);
    PMSR = new QLabel(this);
    LbBez = new QLabel(QStringLiteral("Wartung:"), this);
    LbHerkunft = new QLabel(QStringLiteral("Herkunft: "), this);
    Edit1 = anzeige(this, "Edit1");
    DBEdit6 = anzeige(this, "DBEdit6");
    CB10 = new QComboBox(this);
    CB10->setObjectName(QStringLiteral("CB10"));
    ArtLstFrm2 = new TArtLstFrm(this);
    ArtLstFrm2->Typ = QStringLiteral("ERS");
    CBLager = new QCheckBox(QStringLiteral("Artikel werden aus dem Lager entnommen bzw. zurückgeschoben"), this);
    EdLieferant = anzeige(this, "EdLieferant");
    EdLieferant->setContextMenuPolicy(Qt::CustomContextMenu);
    BtnLieferant = knopf(this, "BtnLieferant", QStringLiteral("Lieferant auswählen"));
    CB4 = new QComboBox(this);
    CB4->setObjectName(QStringLiteral("CB4"));
    DBEdit2 = eingabe(this, "DBEdit2");
    DBEdit2->setMaxLength(80);
    DBEdit1 = eingabe(this, "DBEdit1");
    BtnADatum = knopf(this, "BtnADatum", QStringLiteral("Aktuelles Datum eintragen"));
    DBEdit3 = eingabe(this, "DBEdit3");
    DBEdit3->setMaxLength(20);
    DBEdit4 = eingabe(this, "DBEdit4");
    LbEinheit = new QLabel(QStringLiteral("Std."), this);
    BtnZaehler = knopf(this, "BtnZaehler", QStringLiteral("Zählerstand übertragen"));
    for (QToolButton *writing : {BtnLieferant, BtnADatum, BtnZaehler})
        ReadOnlyMode::writes(writing);
    if (mitDokumenten)
        EdiWaaFrm2 = new TEdiWaaFrm(this);
    Ed2 = eingabe(this, "Ed2");
    EdIntKosten = anzeige(this, "EdIntKosten");
    EdErsKosten = anzeige(this, "EdErsKosten");
    Ed3 = eingabe(this, "Ed3");
    Ed4 = eingabe(this, "Ed4");
    EdTotKosten = anzeige(this, "EdTotKosten");
    EdPInt = anzeige(this, "EdPInt");
    EdPErs = anzeige(this, "EdPErs");
    EdPExt = anzeige(this, "EdPExt");
    EdPSum = anzeige(this, "EdPSum");

    for (QWidget *w : std::initializer_list<QWidget *>{PAggr, PMSR, EdIntKosten, EdErsKosten, EdTotKosten,
                                                        EdLieferant})
        farbe(w, 16117735);
    for (QWidget *w : std::initializer_list<QWidget *>{Ed1, Edit1, DBEdit6, CBLager})
        farbe(w, 15590618);

    // Binding a read-only field only makes zeigeWerte fill it, since without typing it never emits
    // textEdited.
    binde(DBEdit6, QStringLiteral("Wal_MaxDatum"), Feld::Datum);
    bindeAuswahl(CB4, QStringLiteral("Wal_StatExtMa"));
    binde(DBEdit2, QStringLiteral("Wal_LName"), Feld::Text);
    binde(DBEdit1, QStringLiteral("Wal_LDatum"), Feld::Datum);
    binde(DBEdit3, QStringLiteral("Wal_LZeit"), Feld::Text);
    binde(DBEdit4, QStringLiteral("Wal_Zaehlerstand"), Feld::Zahl);
    // CheckMab runs between storing the hours and the redisplay, so the internal costs and the sum
    // appear together with the typing. The external and other costs below only change the sum.
    binde(Ed2, QStringLiteral("Wal_FbIntStd"), Feld::Stunden, [this] { m_edit->CheckMab(); });
    binde(EdIntKosten, QStringLiteral("Wal_FbIntKosten"), Feld::Geld);
    binde(EdErsKosten, QStringLiteral("Wal_FbErsKosten"), Feld::Geld);
    binde(Ed3, QStringLiteral("Wal_FbExtKosten"), Feld::Geld, [this] { m_edit->KalkSumme(); });
    binde(Ed4, QStringLiteral("Wal_FbSonKosten"), Feld::Geld, [this] { m_edit->KalkSumme(); });
    binde(EdTotKosten, QStringLiteral("Wal_FbTotKosten"), Feld::Geld);
    // On the single page only the actual costs carry the currency sign; there the plan
    // costs take the colour of the computed fields.
    const Feld plan = mitDokumenten ? Feld::Geld : Feld::Betrag;
    binde(EdPInt, QStringLiteral("Wal_PlanIntKosten"), plan);
    binde(EdPErs, QStringLiteral("Wal_PlanErsKosten"), plan);
    binde(EdPExt, QStringLiteral("Wal_PlanExtKosten"), plan);
    binde(EdPSum, QStringLiteral("Wal_PlanTotKosten"), plan);
    if (!mitDokumenten)
        for (QWidget *w : std::initializer_list<QWidget *>{EdPInt, EdPErs, EdPExt, EdPSum})
            farbe(w, 16117735);

    // The base class bound CB1 first, so Wal_MabId already holds the new staff member when
    // CheckMab looks up the rate.
    connect(CB1, &QComboBox::activated, this, [this] {
        if (m_laden)
            return;
        m_edit->CheckMab();
        zeigeWerte();
    });
    // The internal costs also depend on the execution date. editingFinished comes on Return and
    // again when the focus leaves; clearing the flag keeps the second one from computing again.
    connect(Ed5, &QLineEdit::editingFinished, this, [this] {
        if (!Ed5->isModified())
            return;
        Ed5->setModified(false);
        m_edit->CheckMab();
        zeigeWerte();
    });
    // Not bound through bindeAuswahl, because the column changes with the list on display:
    // Wal_SrkId for a fault, Wal_HrkId otherwise.
    connect(CB10, &QComboBox::activated, this, [this] {
        if (m_laden)
            return;
        m_edit->setValue(m_stoerungsListe ? QStringLiteral("Wal_SrkId") : QStringLiteral("Wal_HrkId"),
                         CB10->currentData());
        zeigeWerte();
    });
    // Runs after the handler of bindeAuswahl, which has stored the state. When state 2 is picked,
    // the execution date becomes the call-out date, even over one already entered; without an
    // execution date the call-out date stays as it is.
    connect(CB4, &QComboBox::activated, this, [this] {
        if (m_laden)
            return;
        const QVariant ist = m_edit->value(QStringLiteral("Wal_IstDatum"));
        if (CB4->currentData().toInt() == ExternAufgeboten && !isNullValue(ist))
            m_edit->setValue(QStringLiteral("Wal_LDatum"), ist);
        zeigeWerte();
    });
    connect(BtnADatum, &QToolButton::clicked, this, [this] {
        m_edit->setValue(QStringLiteral("Wal_LDatum"), Clock::now());
        zeigeWerte();
        setFocus();
    });
    connect(BtnLieferant, &QToolButton::clicked, this, &WorkOrderForm::waehleLieferant);
    // The menu opens without the edit right too, but its entry is then disabled; DelDaten itself
    // does not check the right.
    connect(EdLieferant, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        menu.addAction(QStringLiteral("Alle Lieferanteneinträge löschen"), this, &WorkOrderForm::DelDaten)
            ->setEnabled(Rw);
        menu.exec(EdLieferant->mapToGlobal(pos));
    });
    // The costs on screen follow the spare parts as the save prices them.
    connect(ArtLstFrm2, &TArtLstFrm::modified, this, [this] {
        if (m_laden)
            return;
        // The list has to be in the order before KalkErsatzteile, which sums the order's list and
        // not the grid.
        m_edit->setErsatzteile(ArtLstFrm2->Eintraege());
        m_edit->KalkErsatzteile();
        zeigeWerte();
    });
    // toggled is also emitted when code sets the box, hence the check of m_laden.
    connect(CBLager, &QCheckBox::toggled, this, [this](bool an) {
        if (!m_laden)
            m_edit->setLagerOption(an);
    });
    connect(BtnZaehler, &QToolButton::clicked, this, [this] {
        m_edit->LadeAktZaehler(true);
        zeigeWerte();
    });
}

// RW is set before the article frame's Init. The three call-out fields and BtnADatum are missing
// from the list below because CheckExtFirma sets them at each redisplay, by the external state as
// well as the right.
void WorkOrderForm::initFields()
{
    ArtLstFrm2->RW = Rw;
    ArtLstFrm2->Init();
    if (EdiWaaFrm2)
        EdiWaaFrm2->Init(QStringLiteral("WFD"), !Rw, false);
    fuelle(CB4, QStringLiteral("select Wes_Id, Wes_Bezeichnung from WesDaten order by Wes_Id"), true);
    for (QWidget *w : std::initializer_list<QWidget *>{CB10, CBLager, BtnLieferant, CB4, DBEdit4, BtnZaehler, Ed2,
                                                        Ed3, Ed4})
        setReadOnly(w, !Rw);
    // Makes the next redisplay fill CB10 again, even if the kind of list stays the same, so that
    // entries changed in the meantime show up.
    m_listeGesetzt = false;
}

// A done order may name someone without time capture, whom the shorter list would leave blank. The
// base class asks this only in LadeDaten, so a status change while the order is open does not
// refill the list.
bool WorkOrderForm::alleBearbeiter() const
{
    return m_edit->value(QStringLiteral("Wal_Status")).toInt() == StatusErledigt;
}

void WorkOrderForm::ladeListen()
{
    ArtLstFrm2->LadeDaten(WalId);
    if (EdiWaaFrm2)
        EdiWaaFrm2->LadeDaten(WalId);
}

// Only changed lists are handed over; for an untouched one the order keeps the rows it has.
void WorkOrderForm::listenUebernehmen()
{
    if (ArtLstFrm2->Modify)
        m_edit->setErsatzteile(ArtLstFrm2->Eintraege());
    if (EdiWaaFrm2 && EdiWaaFrm2->WaaModi)
        m_edit->setDokumente(EdiWaaFrm2->rows());
}

// setzeHerkunftsListe must come first: it fills CB10 and sets m_stoerungsListe, by which the next
// line picks the column. Origins 0 and 11 count as faults, and a null origin reads as 0, so it
// does too; origin 3, for example, gets the other list.
void WorkOrderForm::zeigeFelder()
{
    const int herkunft = m_edit->value(QStringLiteral("Wal_Herkunft")).toInt();
    setzeHerkunftsListe(herkunft == 0 || herkunft == 11);
    zeigeAuswahl(CB10, m_stoerungsListe ? QStringLiteral("Wal_SrkId") : QStringLiteral("Wal_HrkId"));
    Edit1->setText(ueberwachtText(m_edit->value(QStringLiteral("Wal_SollDatum")),
                                  m_edit->value(QStringLiteral("Wal_MaxDatum"))));
    zeigeAggregat();
    const QVariant konId = m_edit->value(QStringLiteral("Wal_KonId"));
    EdLieferant->setText(isNullValue(konId) ? QString() : DBKon->LieferantenText(konId.toInt()).text);
    {
        // The box shows the option the order holds; with signals blocked this is not written back
        // as a choice of the user.
        const QSignalBlocker still(CBLager);
        CBLager->setChecked(m_edit->lagerOption());
    }
    CheckExtFirma();
}

// Renews only the item's labels, unit and counter button; other fields and unsaved entries stay as
// they are.
void WorkOrderForm::RefreshAgrDaten(int)
{
    m_edit->aggregatNeuLaden();
    zeigeAggregat();
}

void WorkOrderForm::zeigeAggregat()
{
    const WorkOrderItem &agr = m_edit->aggregat();
    PAggr->setText(agr.bezeichnung);
    PMSR->setText(agr.benAdr);
    LbEinheit->setText(agr.einheit);
    // The reading can be taken over only if the item has a counter type and the order may be
    // edited.
    BtnZaehler->setEnabled(agr.zaehler && Rw);
}

void WorkOrderForm::setzeHerkunftsListe(bool stoerung)
{
    LbBez->setText(stoerung ? QStringLiteral("Störung:") : QStringLiteral("Wartung:"));
    LbHerkunft->setText(stoerung ? QStringLiteral("Ursache:") : QStringLiteral("Herkunft:"));
    // zeigeWerte comes through here at nearly every keystroke, so the query runs only when the
    // kind of list changes or initFields has asked for a new fill. m_listeGesetzt is needed for
    // the first fill, when m_stoerungsListe may already equal the wanted kind.
    if (m_listeGesetzt && stoerung == m_stoerungsListe)
        return;
    m_stoerungsListe = stoerung;
    m_listeGesetzt = true;
    fuelle(CB10,
           stoerung ? QStringLiteral("select Srk_Id, Srk_Bezeichnung from SrkDaten order by Srk_Bezeichnung, Srk_Id")
                    : QStringLiteral("select Hrk_Id, Hrk_Bezeichnung from HrkDaten order by Hrk_Bezeichnung, Hrk_Id"),
           true);
}

// In state 2 the fields can be edited with the right, and without it still be read and copied. In
// another state they are disabled but keep their values; only DelDaten empties them.
void WorkOrderForm::CheckExtFirma()
{
    const bool aufgeboten = m_edit->value(QStringLiteral("Wal_StatExtMa")).toInt() == ExternAufgeboten;
    for (QLineEdit *e : {DBEdit2, DBEdit1, DBEdit3}) {
        e->setReadOnly(!(aufgeboten && Rw));
        e->setEnabled(aufgeboten);
    }
    BtnADatum->setEnabled(aufgeboten && Rw);
}

void WorkOrderForm::waehleLieferant()
{
    // An order without a supplier gives 0 here. Picking the same supplier again writes nothing, so
    // it does not count as a change to the order.
    const int aktuell = m_edit->value(QStringLiteral("Wal_KonId")).toInt();
    const TKonAusDlg::Auswahl a = TKonAusDlg::Auswaehlen(aktuell, this);
    if (a.ModalResult == TKonAusDlg::Gewaehlt && a.KonId != aktuell) {
        m_edit->setValue(QStringLiteral("Wal_KonId"), a.KonId);
        zeigeWerte();
    }
}

// Sets all five columns to null, the state included, so the redisplay selects the empty entry in
// CB4 and disables the call-out fields. The change reaches the database only with the next save.
void WorkOrderForm::DelDaten()
{
    for (const char *column : {"Wal_KonId", "Wal_StatExtMa", "Wal_LName", "Wal_LDatum", "Wal_LZeit"})
        m_edit->setValue(QLatin1String(column), QVariant());
    zeigeWerte();
}

// The field takes all spare width and the others keep their size. The layout makes them children
// of the new widget, which has no parent itself until the caller places it in a layout. Without
// margins it lines up with plain fields in the same form.
QWidget *WorkOrderForm::mitKnopf(QWidget *feld, QWidget *knopf, QWidget *dritter)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(feld, 1);
    l->addWidget(knopf);
    if (dritter)
        l->addWidget(dritter);
    return w;
}

QFrame *WorkOrderForm::trenner()
{
    auto *f = new QFrame;
    f->setFixedHeight(1);
    f->setStyleSheet("background-color: " + fromWinColor(12493965).name() + ";");
    return f;
}

// Builds the panel from the existing member fields, which move into it. It is meant to be called
// once per form: a second call would pull the fields out of the first panel.
QWidget *WorkOrderForm::externTeil()
{
    auto *extern_ = new QWidget;
    auto *ex = new QFormLayout(extern_);
    ex->addRow(QStringLiteral("Firma:"), mitKnopf(EdLieferant, BtnLieferant));
    ex->addRow(QStringLiteral("Status :"), CB4);
    ex->addRow(QStringLiteral("Monteur :"), DBEdit2);
    auto *zeit = new QHBoxLayout;
    zeit->addWidget(DBEdit1, 1);
    zeit->addWidget(BtnADatum);
    zeit->addWidget(new QLabel(QStringLiteral("um :")));
    zeit->addWidget(DBEdit3);
    zeit->addWidget(new QLabel(QStringLiteral("Uhr")));
    ex->addRow(QStringLiteral("Aufgeboten am:"), zeit);
    return extern_;
}

// Column 0 holds the labels, 1 the hours, 2 the actual and 3 the planned costs. Like externTeil it
// moves member fields into the new widget. The row of other costs has no planned value, so its
// last cell stays empty.
QWidget *WorkOrderForm::kostenTeil()
{
    auto *kosten = new QWidget;
    auto *kl = new QGridLayout(kosten);
    kl->addWidget(new QLabel(QStringLiteral("Ist-Kosten")), 0, 2);
    kl->addWidget(new QLabel(QStringLiteral("Plan-Kosten")), 0, 3);
    kl->addWidget(new QLabel(QStringLiteral("Int. Zeitbedarf (Ist):")), 1, 0);
    kl->addWidget(mitKnopf(Ed2, new QLabel(QStringLiteral("Std."))), 1, 1);
    kl->addWidget(EdIntKosten, 1, 2);
    kl->addWidget(EdPInt, 1, 3);
    kl->addWidget(new QLabel(QStringLiteral("Ersatzteile gemäss Erstzteilliste:")), 2, 0);
    kl->addWidget(EdErsKosten, 2, 2);
    kl->addWidget(EdPErs, 2, 3);
    kl->addWidget(new QLabel(QStringLiteral("Ext. Firma (Gprüfter Rechnungsbetrag):")), 3, 0);
    kl->addWidget(Ed3, 3, 2);
    kl->addWidget(EdPExt, 3, 3);
    kl->addWidget(new QLabel(QStringLiteral("Sonstige Kosten :")), 4, 0);
    kl->addWidget(Ed4, 4, 2);
    kl->addWidget(new QLabel(QStringLiteral("Summe der Kosten :")), 5, 0);
    kl->addWidget(EdTotKosten, 5, 2);
    kl->addWidget(EdPSum, 5, 3);
    // The empty row 6 takes the spare height, which keeps the rows above together at the top.
    kl->setRowStretch(6, 1);
    return kosten;
}
