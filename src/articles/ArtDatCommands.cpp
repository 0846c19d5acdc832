// The structure commands of the article window: edit mode, hiding empty categories, new,
// delete, copy, cut, paste and drag and drop.

#include "ArtDatDialog.h"

#include "ArticleEditing.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "MessArtText.h"
#include "MessageCatalog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Walks up from node through its parents. A node counts as part of its own branch; a null node
// belongs to none.
bool inBranch(const QTreeWidgetItem *node, const QTreeWidgetItem *top)
{
    for (; node; node = node->parent())
        if (node == top)
            return true;
    return false;
}

} // namespace

// Edit mode needs the empty categories to be visible. If they are hidden, the button is released
// again, and the code below reads the button instead of the argument, so dragging ends up off.
// setChecked does not emit clicked, the signal that leads here, so there is no second call.
void TArtDatDlg::setEditModus(bool an)
{
    if (an && !AlleKategorien) {
        BtnEdit->setChecked(false);
        TDM1::MessageDlgPro(MessArtText(4), MsgType::Error, MsgButton::Ok, this);
    }
    const bool edit = BtnEdit->isChecked() && EditRecht;
    TV1->setDragEnabled(edit);
    TV1->setAcceptDrops(edit);
    TV1->setDragDropMode(edit ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    befehleSetzen();
}

void TArtDatDlg::KategorienAusblenden()
{
    // The counterpart of the check in setEditModus: while editing, empty categories must stay
    // visible. The click has already moved the checked choice, so it is put back to what
    // AlleKategorien says.
    if (BtnEdit->isChecked()) {
        (AlleKategorien ? BtnKatEinblenden : BtnKatAusblenden)->setChecked(true);
        (AlleKategorien ? MnuKatEinblenden : MnuKatAusblenden)->setChecked(true);
        TDM1::MessageDlgPro(MessArtText(3), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    BtnKatAusblenden->setChecked(true);
    BtnKatEinblenden->setChecked(false);
    // A category with unread articles still has its placeholder as a child, so it does not count
    // as empty.
    leereKategorienEntfernen();
    AlleKategorien = false;
    MnuKatAusblenden->setChecked(true);
    MnuKatEinblenden->setChecked(false);
    PTreeTitel->setIndent(TitelEinzugLeereAus);
    befehleSetzen();
}

void TArtDatDlg::KategorienEinblenden()
{
    BtnKatEinblenden->setChecked(true);
    BtnKatAusblenden->setChecked(false);
    MnuKatEinblenden->setChecked(true);
    MnuKatAusblenden->setChecked(false);
    PTreeTitel->setIndent(TitelEinzug);
    if (AlleKategorien)
        return;
    AlleKategorien = true;
    QHash<int, QList<ArtKategorie>> nachParent;
    for (const ArtKategorie &k : m_data.kategorien())
        nachParent[k.parentId] << k;
    const QSet<int> mitArtikeln = m_data.kategorienMitArtikeln(KonFilter);
    // Walks down from the root, whose id -1 is also the parent id of the top categories, and adds
    // only the missing nodes. Nodes already there keep their loaded articles.
    QList<QTreeWidgetItem *> offen{TV1->topLevelItem(0)};
    QSet<int> gesehen;
    while (!offen.isEmpty()) {
        QTreeWidgetItem *parent = offen.takeFirst();
        QHash<int, QTreeWidgetItem *> vorhanden;
        for (int i = 0; i < parent->childCount(); ++i)
            if (istKategorie(parent->child(i)))
                vorhanden.insert(idOf(parent->child(i)), parent->child(i));
        for (const ArtKategorie &k : nachParent.value(idOf(parent))) {
            if (gesehen.contains(k.id))
                continue;
            gesehen.insert(k.id);
            QTreeWidgetItem *node = vorhanden.value(k.id);
            if (!node) {
                node = kategorieNode(k);
                parent->addChild(node);
                // The placeholder makes the new node expandable; kategorieOeffnen swaps it for the
                // articles.
                if (mitArtikeln.contains(k.id))
                    node->addChild(newPlatzhalter());
            }
            offen << node;
        }
    }
    sortieren();
    befehleSetzen();
}

void TArtDatDlg::NeueKategorie()
{
    QTreeWidgetItem *parent = TV1->currentItem();
    if (!ActNeuKategorie->isEnabled() || !parent || istArtikel(parent))
        return;
    // Pending edits are settled first, because the insert works on the same dataset.
    Speichern(true);
    CachedDataset &lka = DBArt->IBQLka;
    if (!lka.insert())
        return;
    // Below the root this writes -1, the parent id of a top category.
    lka.setValue("Lka_ParentId", idOf(parent));
    if (!lka.postProposal()) {
        lka.cancel();
        return;
    }
    QTreeWidgetItem *node =
        kategorieNode({lka.value("Lka_Id").toInt(), idOf(parent), lka.value("Lka_Bezeichnung").toString()});
    parent->addChild(node);
    parent->setExpanded(true);
    sortieren();
    // Selecting the node runs knotenZeigen, which fills EdKat; only after that can its text be
    // marked for overtyping.
    TV1->setCurrentItem(node);
    TV1->scrollToItem(node);
    EdKat->setFocus();
    EdKat->selectAll();
}

void TArtDatDlg::NeuerArtikel()
{
    QTreeWidgetItem *kategorie = TV1->currentItem();
    if (!ActNeuArtikel->isEnabled() || !istKategorie(kategorie))
        return;
    Speichern(true);
    CachedDataset &art = DBArt->IBQArt;
    int artId = 0;
    try {
        if (!art.insert())
            return;
        artId = art.value("Art_Id").toInt();
        art.setValue("Art_LkaId", idOf(kategorie));
        // Under a supplier filter the article gets that supplier, otherwise the filtered tree
        // would leave it out.
        if (KonFilter > 0)
            art.setValue("Art_KonId", KonFilter);
        art.postProposal();
    } catch (const DbError &e) {
        art.cancel();
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    artikelEinhaengen(kategorie, artId);
    PC1->setCurrentIndex(TsArtikel);
    Ed1->setFocus();
    Ed1->selectAll();
}

// Hangs an article that is already stored into the tree and selects it. It has to run after the
// database change, since both branches read the article back from there.
void TArtDatDlg::artikelEinhaengen(QTreeWidgetItem *kategorie, int artId)
{
    bool platzhalter = false;
    for (int i = 0; i < kategorie->childCount(); ++i)
        platzhalter = platzhalter || idOf(kategorie->child(i)) == Platzhalter;
    if (platzhalter) {
        // The category reads its articles now, the new one among them.
        kategorieOeffnen(kategorie);
    } else {
        bool vorhanden = false;
        for (int i = 0; i < kategorie->childCount(); ++i)
            vorhanden = vorhanden || (istArtikel(kategorie->child(i)) && idOf(kategorie->child(i)) == artId);
        if (!vorhanden)
            for (const ArtKnoten &a : m_data.artikel({artId}))
                kategorie->addChild(artikelNode(a));
    }
    m_leise = true;
    kategorie->setExpanded(true);
    m_leise = false;
    sortieren();
    // m_leise is off again here, so the selection runs the usual handler and shows the article. If
    // the supplier filter kept the article out, the selection stays where it was.
    for (int i = 0; i < kategorie->childCount(); ++i)
        if (istArtikel(kategorie->child(i)) && idOf(kategorie->child(i)) == artId) {
            TV1->setCurrentItem(kategorie->child(i));
            TV1->scrollToItem(kategorie->child(i));
            break;
        }
    ausschnittZeichnen();
    befehleSetzen();
}

void TArtDatDlg::Loeschen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!ActLoeschen->isEnabled() || !node)
        return;
    ArticleEditing editing(DM1->db());
    if (!istArtikel(node)) {
        KopieArtId = -1;
        AusschnittArtId = -1;
        if (!istKategorie(node))
            return;
        DBArt->IBQLka.cancel();
        if (editing.kategorieLoeschen(idOf(node))) {
            DBArt->IBQLka.refresh();
            delete node;
        }
        befehleSetzen();
        return;
    }
    const int artId = idOf(node);
    if (m_data.lagerstand(artId).lagerartikel) {
        TDM1::MessageDlgPro(MessArtText(14, node->text(0)), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    if (TDM1::MessageDlgPro(MessArtText(13, node->text(0)), MsgType::Warning, MsgButton::Yes | MsgButton::No, this)
        != MsgButton::Yes)
        return;
    KopieArtId = -1;
    AusschnittArtId = -1;
    // Pending edits must be gone before the node is deleted: the deletion moves the current item,
    // and auswahlGeaendert would then try to save them.
    DBArt->IBQArt.cancel();
    try {
        switch (editing.artikelLoeschen(artId)) {
        case ArtLoeschen::Gesperrt:
            TDM1::MessageDlgPro(MessArtText(14, node->text(0)), MsgType::Error, MsgButton::Ok, this);
            return;
        case ArtLoeschen::Geloescht:
        // A record that no longer exists is treated like a deleted one: its node leaves the tree.
        case ArtLoeschen::NichtGefunden:
            break;
        }
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    // The query finds no row now, so the dataset no longer holds the deleted article.
    DBArt->IBQArt.open(QStringLiteral("select * from ArtDaten where Art_Id = ?"), {artId});
    delete node;
    befehleSetzen();
}

void TArtDatDlg::Kopieren()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!istArtikel(node)) {
        KopieArtId = -1;
        AusschnittArtId = -1;
    } else {
        // Only the id is remembered and the copy is made from the stored record, so open edits are
        // written first.
        Speichern(true);
        KopieArtId = idOf(node);
        AusschnittArtId = -1;
    }
    ausschnittZeichnen();
    befehleSetzen();
}

void TArtDatDlg::Ausschneiden()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!istArtikel(node))
        return;
    // Cutting changes nothing in the database: the article is only drawn in italics until
    // Einfuegen moves it. A cut and a copy exclude each other, so setting one id clears the other.
    AusschnittArtId = idOf(node);
    KopieArtId = -1;
    ausschnittZeichnen();
    befehleSetzen();
}

void TArtDatDlg::Einfuegen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!ActEinfuegen->isEnabled() || !node || !node->parent())
        return;
    // With an article selected, its category is the target.
    QTreeWidgetItem *ziel = istArtikel(node) ? node->parent() : node;
    if (!istKategorie(ziel))
        return;
    Speichern(true);
    ArticleEditing editing(DM1->db());
    try {
        if (AusschnittArtId > 0) {
            const int artId = AusschnittArtId;
            if (editing.artikelVerschieben(artId, idOf(ziel))) {
                // The old node goes only if it hangs under another category; within the same one
                // artikelEinhaengen finds it and adds no second.
                if (QTreeWidgetItem *alt = artikelKnoten(artId); alt && alt->parent() != ziel)
                    delete alt;
                artikelEinhaengen(ziel, artId);
            }
        } else if (KopieArtId > 0) {
            if (const int neuId = editing.artikelKopieren(KopieArtId, idOf(ziel)); neuId > 0)
                artikelEinhaengen(ziel, neuId);
        }
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
    }
    // A cut is used up by one paste, even after an error. KopieArtId stays, so a copy can be
    // pasted several times.
    AusschnittArtId = -1;
    ausschnittZeichnen();
    befehleSetzen();
    if (istArtikel(TV1->currentItem())) {
        PC1->setCurrentIndex(TsArtikel);
        Ed1->setFocus();
    }
}

// Articles go into categories only, categories also directly below the root. The branch test keeps
// a category from becoming its own descendant and also stops the root from being dragged, since
// the other nodes all lie in its branch.
bool TArtDatDlg::dropErlaubt(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const
{
    if (!dragged || !target || istArtikel(target) || target == dragged || inBranch(target, dragged))
        return false;
    return !(istArtikel(dragged) && !target->parent());
}

void TArtDatDlg::KnotenVerschieben(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    Speichern(false);
    if (!BtnEdit->isChecked() || !EditRecht || !dropErlaubt(dragged, target))
        return;
    ArticleEditing editing(DM1->db());
    try {
        if (istArtikel(dragged)) {
            const int artId = idOf(dragged);
            if (!editing.artikelVerschieben(artId, idOf(target)))
                return;
            delete dragged;
            artikelEinhaengen(target, artId);
        } else {
            // A target without a parent is the root, stored as parent id -1.
            if (!editing.kategorieVerschieben(idOf(dragged), target->parent() ? idOf(target) : -1))
                return;
            DBArt->IBQLka.refresh();
            // The node takes its whole branch along. Taking it out moves the current item, so it
            // is selected again afterwards. Position 0 is only temporary, as sortieren puts the
            // node in its place.
            dragged->parent()->removeChild(dragged);
            target->insertChild(0, dragged);
            target->setExpanded(true);
            sortieren();
            TV1->setCurrentItem(dragged);
        }
    } catch (const DbError &e) {
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    overlaysNeu();
    befehleSetzen();
}
