/*
 * Keeps the shared fields of a work-order editor and one WorkOrderEdit in step. Each control is
 * registered with its column; user input is stored in m_edit, and zeigeWerte then shows the whole
 * order again, so that computed values follow. While code fills the controls, m_laden is set, and
 * handlers that could mistake this for input check it. m_tippend exempts the field being typed
 * into from the redisplay. Init comes before LadeDaten because it replaces m_edit, and Speichern
 * first collects what fields and embedded lists still hold.
 */
#include "WorkOrderEditor.h"

#include "NumberFormat.h"
#include "NumberInput.h"
#include "Clock.h"
#include "DateInput.h"
#include "DateText.h"
#include "DBVexaProf.h"
#include "Db.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "EdiWaaFrame.h"
#include "FmBldDialog.h"
#include "MessWatText.h"
#include "ReadOnlyMode.h"
#include "ValueRanges.h"
#include "VarGlobal.h"
#include "WorkOrderEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Shared by text() and the number reader of a Geld field, so that the sign put in front of an
// amount is the one the reader is told about.
QString geldPrefix()
{
    return QLocale().currencySymbol() + QStringLiteral("  ");
}

} // namespace

// The WorkOrderEdit made here has default settings and only keeps m_edit non-null until Init. The
// handlers go through m_edit at each call and hold no pointer to the object, so they go on working
// after Init replaces it.
WorkOrderEditor::WorkOrderEditor(WorkOrderKind kind, QWidget *parent)
    : QWidget(parent),
      m_edit(std::make_unique<WorkOrderEdit>(DM1->db(), *DBWat, kind, WorkOrderSettings{})),
      m_kind(kind)
{
    EdBez = new QLineEdit(this);
    EdBez->setObjectName(QStringLiteral("EdBez"));
    EdBez->setMaxLength(255);
    EdiWaaFrm1 = new TEdiWaaFrm(this);
    Ed1 = new QLineEdit(this);
    Ed1->setObjectName(QStringLiteral("Ed1"));
    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB2 = new QComboBox(this);
    CB2->setObjectName(QStringLiteral("CB2"));
    Ed5 = new QLineEdit(this);
    Ed5->setObjectName(QStringLiteral("Ed5"));
    SBDatum = new QToolButton(this);
    SBDatum->setObjectName(QStringLiteral("SBDatum"));
    SBDatum->setText(QStringLiteral("…"));
    SBDatum->setToolTip(QStringLiteral("Aktuelles Datum eintragen"));
    ReadOnlyMode::writes(SBDatum);
    CB5 = new QComboBox(this);
    CB5->setObjectName(QStringLiteral("CB5"));
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));

    binde(EdBez, QStringLiteral("Wal_Bezeichnung"), Feld::Text);
    binde(Ed1, QStringLiteral("Wal_SollDatum"), Feld::Datum);
    binde(Ed5, QStringLiteral("Wal_IstDatum"), Feld::Datum);
    bindeAuswahl(CB1, QStringLiteral("Wal_MabId"));
    bindeAuswahl(CB5, QStringLiteral("Wal_WprId"));
    connect(CB2, &QComboBox::activated, this, [this] {
        if (!m_laden)
            statusGewaehlt();
    });
    connect(SBDatum, &QToolButton::clicked, this, [this] {
        m_edit->setValue(QStringLiteral("Wal_IstDatum"), Clock::now());
        zeigeWerte();
        setFocus();
    });
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        if (m_laden)
            return;
        const QString text = DBMemo1->toPlainText();
        m_edit->setFeedback(text);
        // With a column length of 80 and a pasted text of 100 characters the order keeps at most
        // 80, and the memo must show just those. Signals are blocked so that this does not come
        // back here, and the cursor is set again because setPlainText moves it to the start.
        if (m_edit->feedback() != text) {
            const QSignalBlocker still(DBMemo1);
            DBMemo1->setPlainText(m_edit->feedback());
            DBMemo1->moveCursor(QTextCursor::End);
        }
    });
}

// Defined here because the header only declares WorkOrderEdit, and unique_ptr needs the complete
// type to delete it.
WorkOrderEditor::~WorkOrderEditor() = default;

// Starts with a new, empty WorkOrderEdit: a reference taken from edit() earlier is no longer
// valid, and an order has to be loaded afterwards. CB1 is not filled here, as its staff list can
// depend on the order's status.
void WorkOrderEditor::Init()
{
    m_edit = std::make_unique<WorkOrderEdit>(DM1->db(), *DBWat, m_kind,
                                             WorkOrderSettings::fromDb(DM1->db(), AutoSichern, LaengeWfbBez));
    m_edit->setRw(Rw);
    EdiWaaFrm1->Init(QStringLiteral("WLA"), !Rw, true);
    fuelle(CB2, QStringLiteral("select Wst_Id, Wst_Bezeichnung from WstDaten order by Wst_Id"), false);
    fuelle(CB5, QStringLiteral("select Wpr_Id, Wpr_Bezeichnung from WprDaten order by Wpr_Id"), true);
    for (QWidget *w : std::initializer_list<QWidget *>{EdBez, Ed1, CB1, CB2, Ed5, SBDatum, CB5, DBMemo1})
        setReadOnly(w, !Rw);
    initFields();
    TFmBldDlg::InitFormFont(this);
}

// WalId is set before ladeListen, whose overrides read it, and the order is loaded before
// alleBearbeiter is asked, which may look at its status. The values are shown last, when the list
// boxes have their entries to select from.
void WorkOrderEditor::LadeDaten(int AktWalId)
{
    m_laden = true;
    WalId = AktWalId;
    m_edit->LadeDaten(AktWalId);
    if (PForm)
        if (const auto titel = editorTitel(m_edit->value(QStringLiteral("Wal_Herkunft")).toInt(),
                                           m_edit->value(QStringLiteral("Wal_Referenz")).toString(), Rw))
            PForm->setWindowTitle(*titel);
    WalStatus = m_edit->WalStatus();
    fuelle(CB1,
           alleBearbeiter() ? QStringLiteral("select Mab_Id, Mab_Name from MabDaten order by Mab_Name, Mab_Id")
                            : QStringLiteral("select Mab_Id, Mab_Name from MabDaten where Mab_StdErfass = ? "
                                             "order by Mab_Name, Mab_Id"),
           true, alleBearbeiter() ? QVariantList{} : QVariantList{MitZeiterfassung});
    // A generated order keeps the description of its task.
    setReadOnly(EdBez, !(AktWalId != 0 && m_edit->value(QStringLiteral("Wal_Herkunft")).toInt() >= 2 && Rw));
    EdiWaaFrm1->LadeDaten(AktWalId);
    ladeListen();
    m_laden = false;
    zeigeWerte();
}

bool WorkOrderEditor::Speichern(bool Abfrage)
{
    // A number the reader refuses stops the save before anything is collected.
    if (Rw && !NumberInput::commitEdited(this))
        return false;
    // A line edit that loses the focus emits editingFinished, which ends an entry still in
    // progress.
    setFocus();
    anweisungenUebernehmen();
    listenUebernehmen();
    if (!m_edit->Speichern(Abfrage, PForm))
        return false;
    // After the save the embedded lists are read back from the database; m_laden keeps their
    // signals from counting as new edits.
    m_laden = true;
    EdiWaaFrm1->LadeDaten(WalId);
    ladeListen();
    m_laden = false;
    WalStatus = m_edit->WalStatus();
    zeigeWerte();
    return true;
}

bool WorkOrderEditor::CheckDaten() const
{
    return m_edit->CheckDaten();
}

// The lists go to the order first, because the status handler judges the instructions the order
// holds, not those on screen. The order may end with another status than the one picked;
// zeigeWerte then sets CB2 back to the order's own.
void WorkOrderEditor::statusGewaehlt()
{
    anweisungenUebernehmen();
    listenUebernehmen();
    // Taken after the hand-over, so that a difference can only come from the status handler, and
    // the frame is told only then.
    const QList<InstructionRow> vorher = m_edit->anweisungen();
    m_edit->statusGewaehlt(CB2->currentData().toInt(), PForm);
    if (m_edit->anweisungen() != vorher)
        EdiWaaFrm1->SetzeErledigt();
    WalStatus = m_edit->WalStatus();
    zeigeWerte();
}

void WorkOrderEditor::anweisungenUebernehmen()
{
    if (EdiWaaFrm1->WaaModi)
        m_edit->setAnweisungen(EdiWaaFrm1->rows());
}

// Restores m_laden to what it was instead of clearing it, so that a call during a load does not
// end the load's protection early.
void WorkOrderEditor::zeigeWerte()
{
    const bool warLaden = m_laden;
    m_laden = true;
    for (const Bindung &b : m_felder)
        if (b.edit != m_tippend)
            zeigeFeld(b);
    for (const auto &[box, column] : m_auswahlen)
        zeigeAuswahl(box, column);
    zeigeAuswahl(CB2, QStringLiteral("Wal_Status"));
    // Set only when different, since setPlainText loses the cursor position and the undo history.
    if (DBMemo1->toPlainText() != m_edit->feedback())
        DBMemo1->setPlainText(m_edit->feedback());
    zeigeFelder();
    pruefeSichern();
    m_laden = warLaden;
}

void WorkOrderEditor::pruefeSichern()
{
    if (BtnSichern)
        BtnSichern->setEnabled(Rw && CheckDaten());
}

// A null amount of kind Geld still shows the currency sign; the other kinds show an empty field.
// 12.5 gives "12.5" with two decimals as Stunden or Betrag, and the same behind the sign as Geld.
QString WorkOrderEditor::text(const QVariant &v, Feld art)
{
    if (isNullValue(v))
        return art == Feld::Geld ? geldPrefix() : QString();
    switch (art) {
    case Feld::Text:
        return v.toString();
    case Feld::Datum: {
        // Midnight counts as a date without a time.
        const QDateTime d = v.toDateTime();
        return DateText::of(d, d.time() != QTime(0, 0));
    }
    case Feld::Zahl:
        return formatZahl(v.toDouble(), -1);
    case Feld::Stunden:
    case Feld::Betrag:
        return formatZahl(v.toDouble(), 2);
    case Feld::Geld:
        return geldPrefix() + formatZahl(v.toDouble(), 2);
    }
    return {};
}

// Equal text is left alone, because setText would move the cursor and clear the modified flag and
// the undo history.
void WorkOrderEditor::zeigeFeld(const Bindung &b)
{
    const QString t = text(m_edit->value(b.column), b.art);
    if (b.edit->text() != t)
        b.edit->setText(t);
}

void WorkOrderEditor::binde(QLineEdit *edit, const QString &column, Feld art, std::function<void()> danach)
{
    m_felder << Bindung{edit, column, art};
    if (art != Feld::Text)
        edit->setAlignment(art == Feld::Datum ? Qt::AlignLeft : Qt::AlignRight);
    if (art == Feld::Datum) {
        bindeDatum(edit, column, std::move(danach));
        return;
    }
    if (art != Feld::Text) {
        bindeZahl(edit, column, art, std::move(danach));
        return;
    }
    // textEdited comes from user input only, not from setText. Blank input is stored as null,
    // other text with its blanks as typed: three spaces become null, and the field shows empty
    // once it is left.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column, danach](const QString &eingabe) {
        if (m_laden)
            return;
        beginneTippen(edit, column);
        m_edit->setValue(column, eingabe.trimmed().isEmpty() ? QVariant() : QVariant(eingabe));
        if (danach)
            danach();
        zeigeWerte();
    });
    // m_tippend is cleared first; from then on the redisplay includes this field again.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (m_tippend == edit)
            m_tippend = nullptr;
        for (const Bindung &b : m_felder)
            if (b.edit == edit)
                zeigeFeld(b);
    });
}

void WorkOrderEditor::bindeDatum(QLineEdit *edit, const QString &column, std::function<void()> danach)
{
    // A date is read whole when the field is left or the order saved; one that is no date is
    // refused at the field and stays there as typed.
    DateInput::attach(edit, true, [this, edit, column, danach](std::optional<QDateTime> datum) {
        // Without typing the stored value stays, so merely passing through the field does not
        // replace a stored moment by what its text says.
        if (m_tippend != edit)
            return;
        m_tippend = nullptr;
        m_edit->setValue(column, datum ? QVariant(*datum) : QVariant());
        if (danach)
            danach();
        zeigeWerte();
    });
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column] {
        if (!m_laden)
            beginneTippen(edit, column);
    });
}

void WorkOrderEditor::bindeZahl(QLineEdit *edit, const QString &column, Feld art, std::function<void()> danach)
{
    // The column must have an entry in ValueRanges, as the result is dereferenced unchecked.
    // Read-only cost fields are bound this way too, just to be displayed.
    NumberInput *zahl = NumberInput::attach(edit, *ValueRanges::ofColumn(column), [this, edit, column, danach](std::optional<double> wert) {
        if (m_tippend != edit)
            return;
        m_tippend = nullptr;
        // A text put back over one that was no number is the value before, as shown.
        m_edit->setValue(column, !edit->isModified() ? m_vorTippen : wert ? QVariant(*wert) : QVariant());
        if (danach)
            danach();
        zeigeWerte();
    });
    if (art == Feld::Geld)
        zahl->setPrefix(geldPrefix());
    zahl->setUnreadable([](const QString &eingabe) { return MessWatText(254, eingabe); });
    // The sums follow the typing, over values the field takes: while it shows one it refuses,
    // they count the value before the typing.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column, zahl, danach] {
        if (m_laden)
            return;
        beginneTippen(edit, column);
        const NumberReading gelesen = zahl->read();
        // Example: the field held 100 and the user types 250, so the order holds 250; a further
        // character that makes the text unreadable takes it back to 100, not to 250. An emptied
        // field gives null.
        m_edit->setValue(column, gelesen.refused() ? m_vorTippen : gelesen.wert ? QVariant(*gelesen.wert) : QVariant());
        if (danach)
            danach();
        zeigeWerte();
    });
}

// Must run before the new value is stored. Only the first keystroke records the old value; later
// ones find m_tippend already set and leave it.
void WorkOrderEditor::beginneTippen(QLineEdit *edit, const QString &column)
{
    if (m_tippend != edit)
        m_vorTippen = m_edit->value(column);
    m_tippend = edit;
}

// Qt calls handlers in the order they were connected, so one connected to the same box after this
// call finds the new value already in the order. The empty entry stores null.
void WorkOrderEditor::bindeAuswahl(QComboBox *box, const QString &column)
{
    m_auswahlen << std::pair{box, column};
    connect(box, &QComboBox::activated, this, [this, box, column] {
        if (m_laden)
            return;
        m_edit->setValue(column, box->currentData());
        zeigeWerte();
    });
}

// Each query returns the id first and the text second. The former selection is lost, so
// zeigeAuswahl has to follow.
void WorkOrderEditor::fuelle(QComboBox *box, const QString &sql, bool leerEintrag, const QVariantList &params)
{
    const QSignalBlocker still(box);
    box->clear();
    if (leerEintrag)
        box->addItem(QString(), QVariant());
    for (const DbRow &r : DM1->db().rows(sql, params))
        box->addItem(r.at(1).toString(), r.at(0));
}

// A value without an entry leaves the box blank and the order unchanged. The validity test matters
// because an invalid entry converts to 0: without it, id 0 would select the empty entry at the
// top.
void WorkOrderEditor::zeigeAuswahl(QComboBox *box, const QString &column)
{
    const QVariant wert = m_edit->value(column);
    int index = -1;
    for (int i = 0; i < box->count() && index < 0; ++i)
        if (isNullValue(wert) ? !box->itemData(i).isValid()
                              : box->itemData(i).isValid() && box->itemData(i).toInt() == wert.toInt())
            index = i;
    const QSignalBlocker still(box);
    box->setCurrentIndex(index);
}

// Text fields stay enabled so that their content can still be selected and copied; other controls
// have no read-only state here and are disabled.
void WorkOrderEditor::setReadOnly(QWidget *control, bool ro)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setReadOnly(ro);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        m->setReadOnly(ro);
    else
        control->setEnabled(!ro);
}
