/*
 * Assigns categories to one contact person by ticks in a grid, and lets the user add, rename and
 * delete the categories themselves. The two kinds of change take different paths: names, new
 * categories and deletions go to the shared dataset DBKon->IBQKat at once, while the ticks stay in
 * the grid until done() writes them. The name field belongs to the current row; NameSpeichern must
 * succeed before the row is left, a category is added or the dialog closes. KatMod tells the
 * caller that something may have changed.
 */
#include "KatFilDialog.h"

#include "Db.h"
#include "DialogParts.h"
#include "DmKonDb.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "MessKonText.h"
#include "ShellModules.h"
#include "VarGlobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace KonRegeln;

TKatFilDlg::TKatFilDlg(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("KatFilDlg"));
    setWindowTitle(QStringLiteral("Kategorien zuordnen / anpassen"));
    AktHelpContext = 36;
    auto *layout = new QVBoxLayout(this);
    Sg1 = new ListGrid(this);
    Sg1->setObjectName(QStringLiteral("Sg1"));
    InitGrid(Sg1);
    // The two hidden columns carry the category's id and the id of the person's existing
    // assignment, 0 when there is none.
    Sg1->setColumns({{.caption = {}, .width = 40, .kind = CellKind::Check, .alignment = Qt::AlignCenter},
                     {.caption = {}, .width = 200},
                     {.caption = {}, .width = 60, .alignment = Qt::AlignCenter},
                     {.caption = {}, .width = 0, .hidden = true},
                     {.caption = {}, .width = 0, .hidden = true}});
    Sg1->setHeaderRowHeight(0, 0);
    // The viewport is watched rather than the dialog because its width also changes when a scroll
    // bar comes or goes.
    Sg1->viewport()->installEventFilter(this);
    Sg1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("Neue Kategorie"), this, &TKatFilDlg::NeueKategorie);
    popup->addAction(QStringLiteral("Kategorie löschen"), this, &TKatFilDlg::KategorieLoeschen);
    connect(Sg1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->popup(Sg1->viewport()->mapToGlobal(pos)); });
    connect(Sg1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now,
                                                                                       const QModelIndex &before) {
        // A move between columns of the same row leaves the name field valid.
        if (now.row() == before.row())
            return;
        if (!NameSpeichern()) {
            // The move has already happened when this signal arrives, so a refused name sends the
            // grid back to the old row. The blocker keeps that step from running this handler
            // again.
            const QSignalBlocker block(Sg1->selectionModel());
            Sg1->setCurrentRow(before.row());
            return;
        }
        zeileBetreten();
    });
    layout->addWidget(Sg1);

    auto *name = new QHBoxLayout;
    EdKatName = new QLineEdit(this);
    EdKatName->setObjectName(QStringLiteral("EdKatName"));
    EdKatName->setEnabled(false);
    limitToColumn(EdKatName, DBKon->IBQKat, QStringLiteral("Kat_Name"));
    BtnFreigabe = new QPushButton(QStringLiteral("Freigabe Editierfunktion"), this);
    connect(BtnFreigabe, &QPushButton::clicked, this, [this] {
        EdKatName->setEnabled(true);
        EdKatName->setFocus();
    });
    name->addWidget(EdKatName);
    name->addWidget(BtnFreigabe);
    layout->addLayout(name);

    auto *buttons = new QHBoxLayout;
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern/Beenden"), this);
    auto *hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    connect(hilfe, &QPushButton::clicked, this, [] { showHelpTopic(AktHelpContext); });
    BtnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    connect(BtnSpeichern, &QPushButton::clicked, this, [this] { done(SpeichernBeenden); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(Abbrechen); });
    buttons->addStretch();
    buttons->addWidget(BtnSpeichern);
    buttons->addWidget(hilfe);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    resize(460, 380);
    laden();
}

bool TKatFilDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Sg1->viewport() && event->type() == QEvent::Resize)
        spaltenbreitenSetzen();
    return QDialog::eventFilter(watched, event);
}

// For a width of 400 the check box gets min(60, 40) = 40 and the count at least 60, which leaves
// up to 300 for the name.
void TKatFilDlg::spaltenbreitenSetzen()
{
    // The name takes what the check box and the widest count leave of the grid's width; a
    // grid too narrow for the longest name widens the dialog, as far as the screen allows.
    const int breite = Sg1->viewport()->width();
    const int rand = 2 * Sg1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    int anzahl = 0;
    int name = 0;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        anzahl = std::max(anzahl, Sg1->fontMetrics().horizontalAdvance(Sg1->text(r, ColAnzahl)));
        name = std::max(name, Sg1->fontMetrics().horizontalAdvance(Sg1->text(r, ColName)));
    }
    const int check = std::min(int(breite * 0.15), 40);
    anzahl = std::max(anzahl + rand, int(breite * 0.15));
    const int fehlt = check + name + rand + anzahl - breite;
    // The resize changes the viewport, and its Resize event brings control back here to set the
    // columns, hence the early return. Before the dialog is visible the columns are fitted into
    // the width there is.
    if (fehlt > 0 && isVisible() && width() + fehlt <= screen()->availableGeometry().width()) {
        resize(width() + fehlt, height());
        return;
    }
    Sg1->setColumnWidth(ColCheck, check);
    Sg1->setColumnWidth(ColAnzahl, anzahl);
    Sg1->setColumnWidth(ColName, std::max(0, breite - check - anzahl));
}

GridRow TKatFilDlg::leereZeile()
{
    return GridRow{false, QString(), QString(), 0, 0};
}

// Loads the categories without any person's ticks; showEvent adds those, since AktKopId is read
// only there and must be set before showing.
void TKatFilDlg::laden()
{
    QList<GridRow> rows;
    // The outer join keeps categories nobody uses, and count skips their null Kas_Id, so they get
    // "(0)", the text KategorieLoeschen compares with.
    for (const DbRow &r : m_db.rows("select k.Kat_Id, k.Kat_Name, count(s.Kas_Id) from KatDaten k left outer join "
                                    "KasDaten s on s.Kas_KatId = k.Kat_Id where k.Kat_Id > ? "
                                    "group by k.Kat_Id, k.Kat_Name",
                                    {OhneKategorie}))
        rows << GridRow{false, r.at(1).toString(), "(" + r.at(2).toString() + ")", r.at(0).toInt(), 0};
    // An empty list gets one placeholder row with category id 0; other methods recognise it by
    // that id.
    if (rows.isEmpty())
        rows << leereZeile();
    Sg1->setRows(rows);
    Sg1->sortBy({{ColName, Qt::AscendingOrder}});
    spaltenbreitenSetzen();
}

void TKatFilDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QHash<int, int> zugeordnet;
    for (const DbRow &r : m_db.rows("select Kas_KatId, Kas_Id from KasDaten where Kas_KopId = ?", {AktKopId}))
        zugeordnet.insert(r.at(0).toInt(), r.at(1).toInt());
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        // A category missing from the hash yields 0 and is left unticked.
        const int kasId = zugeordnet.value(Sg1->value(r, ColKatId).toInt());
        Sg1->setValue(r, ColCheck, kasId > 0);
        Sg1->setValue(r, ColKasId, kasId);
    }
    if (Sg1->rowCount() > 0)
        Sg1->setCurrentRow(0);
    // Called directly because setCurrentRow signals nothing when row 0 is current already.
    zeileBetreten();
    BtnSpeichern->setFocus();
}

// Makes the current row's category the one being edited and locks the name field again. Without a
// category m_katId is 0, and NameSpeichern then has nothing to do.
void TKatFilDlg::zeileBetreten()
{
    const int row = Sg1->currentRow();
    m_katId = row >= 0 ? Sg1->value(row, ColKatId).toInt() : 0;
    const bool gefunden = m_katId > 0 && DBKon->IBQKat.locate("Kat_Id", m_katId);
    m_geladenerName = gefunden ? DBKon->IBQKat.value("Kat_Name").toString() : QString();
    EdKatName->setText(m_geladenerName);
    EdKatName->setEnabled(false);
    BtnFreigabe->setEnabled(gefunden && !ReadOnly);
}

// Returns true when the row may be left: the name is unchanged, stored, or reset to the loaded
// one. False means the user is to go on correcting it.
bool TKatFilDlg::NameSpeichern()
{
    const QString name = EdKatName->text();
    if (m_katId <= 0 || name == m_geladenerName)
        return true;
    KatMod = true;
    if (m_db.call("KAT_NAM_TST", {m_katId, name}).value("Err").toInt() > 0) {
        // Ok returns to the field with the rejected text; any other answer restores the loaded
        // name and lets the caller continue.
        if (showMessage({MessKonText(1, name), MsgType::Error, MsgButton::Ok | MsgButton::Abort,
                         MsgPlacement::Standard, this})
            == MsgButton::Ok) {
            EdKatName->setFocus();
            return false;
        }
        EdKatName->setText(m_geladenerName);
        return true;
    }
    // The dataset is shared and may stand on another record by now, so the category is located
    // again before it is changed.
    if (DBKon->IBQKat.locate("Kat_Id", m_katId)) {
        DBKon->IBQKat.setValue("Kat_Name", name);
        // Refused: the name stays in the field for the user to correct, not in the shared
        // list, where the next command would try to save it again.
        if (!DBKon->IBQKat.post()) {
            DBKon->IBQKat.cancel();
            m_nameAbgelehnt = true;
            EdKatName->setFocus();
            return false;
        }
    }
    const int row = Sg1->findRow(ColKatId, m_katId);
    if (row >= 0)
        Sg1->setValue(row, ColName, name);
    // From here on the stored name counts as loaded, so the next call sees no difference and
    // writes nothing.
    m_geladenerName = name;
    return true;
}

void TKatFilDlg::NeueKategorie()
{
    // A pending rename is settled first, because the insert moves the dataset to a new record.
    if (ReadOnly || !NameSpeichern() || !DBKon->IBQKat.insert())
        return;
    if (!DBKon->IBQKat.postProposal()) {
        // Takes the unsaved record out of the shared dataset again.
        DBKon->IBQKat.cancel();
        return;
    }
    const int id = DBKon->IBQKat.value("Kat_Id").toInt();
    const GridRow zeile{false, DBKon->IBQKat.value("Kat_Name").toString(), QStringLiteral("(0)"), id, 0};
    if (Sg1->rowCount() == 1 && Sg1->value(0, ColKatId).toInt() <= 0)
        Sg1->updateRow(0, zeile);
    else
        Sg1->addRow(zeile);
    Sg1->resort();
    KatMod = true;
    // Sorting may have put the new row anywhere, so it is found by its id.
    Sg1->setCurrentRow(Sg1->findRow(ColKatId, id));
    // When the new category replaces the placeholder, the row number stays 0 and no row change is
    // signalled.
    zeileBetreten();
    EdKatName->setEnabled(true);
    EdKatName->setFocus();
}

void TKatFilDlg::KategorieLoeschen()
{
    const int row = Sg1->currentRow();
    if (ReadOnly || row < 0)
        return;
    const int katId = Sg1->value(row, ColKatId).toInt();
    if (katId <= 0 || !DBKon->IBQKat.locate("Kat_Id", katId))
        return;
    const QString name = Sg1->text(row, ColName);
    const QString anzahl = Sg1->text(row, ColAnzahl);
    // A category in use gets the message that also takes the count, such as "(3)".
    const QString text = anzahl == QLatin1String("(0)") ? MessKonText(3, name) : MessKonText(2, name, anzahl);
    if (showMessage({text, MsgType::Warning, MsgButton::Yes | MsgButton::No, MsgPlacement::Standard, this})
            != MsgButton::Yes
        || !DBKon->IBQKat.remove())
        return;
    KatMod = true;
    // Removing the row can change the current row and so call NameSpeichern; with 0 it does not
    // try to save a name for the deleted category.
    m_katId = 0;
    // The last row is blanked instead of removed, so the grid keeps its placeholder.
    if (Sg1->rowCount() == 1)
        Sg1->updateRow(0, leereZeile());
    else
        Sg1->removeRow(row);
    zeileBetreten();
}

// Pairs each row's earlier assignment id with its present tick: id 0 with a tick is a new
// assignment, an id without a tick one to give up.
QList<Zuordnung> TKatFilDlg::zuordnungen() const
{
    QList<Zuordnung> zeilen;
    for (int r = 0; r < Sg1->rowCount(); ++r)
        zeilen << Zuordnung{Sg1->value(r, ColKatId).toInt(), Sg1->value(r, ColKasId).toInt(),
                            Sg1->isChecked(r, ColCheck)};
    return zeilen;
}

// Each early return skips QDialog::done and so keeps the dialog open. The name is settled before
// the ticks are written, and Abbrechen leaves the ticks unwritten.
void TKatFilDlg::done(int result)
{
    // "&Abbrechen" after the database refused the name gives that name up.
    if (!(result == Abbrechen && m_nameAbgelehnt) && !NameSpeichern())
        return;
    if (result != Abbrechen && !ReadOnly) {
        try {
            if (zuordnungenSchreiben(m_db, AktKopId, zuordnungen()))
                KatMod = true;
        } catch (const DbError &e) {
            // The ticks stay for another try or "Abbrechen".
            showMessage(failureText(e), MsgType::Error);
            return;
        }
    }
    QDialog::done(result);
}
