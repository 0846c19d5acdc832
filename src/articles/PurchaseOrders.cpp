/*
 * Carries a purchase order from editing to completion. OrderItems::laden merges the order's lines
 * with the supplier's articles into editor rows, and speichern turns the edited quantities back
 * into inserts, updates and deletes. OrderStatus switches the order between open and ordered and
 * fills or clears its contact copy on the way. OrderCompletion books what is still open into stock
 * and derives the new status from the totals. Both transactions lock the order row before they
 * read its lines.
 */
#include "PurchaseOrders.h"

#include "DateText.h"
#include "CachedDataset.h"
#include "Clock.h"
#include "Db.h"
#include "SearchText.h"
#include "ValueRanges.h"
#include "VarGlobal.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

constexpr double Epsilon = 1e-9;

const QString Zentrale = QStringLiteral(" (Zentrale)");
const QString Verkauf = QStringLiteral("Abteilung Verkauf");

QString mitZentrale(const QString &nummer)
{
    // An empty number stays empty, otherwise partnerText would print the mark without a number.
    return nummer.isEmpty() ? QString() : nummer + Zentrale;
}

QString text(const DbRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

} // namespace

namespace BstRegeln {

QString statusText(int status)
{
    static const QStringList texte{QStringLiteral("Offen"), QStringLiteral("Bestellt"), QStringLiteral("Teilerledigt"),
                                   QStringLiteral("Erledigt")};
    // value() returns an empty string for a status outside 0 to 3, where operator[] would be out
    // of bounds.
    return texte.value(status);
}

QString knotenText(const QString &nummer, const QVariant &datum)
{
    return nummer + QStringLiteral(" vom ") + DateText::of(datum);
}

int lieferantenBild(const QVariant &lfbStatus)
{
    if (lfbStatus.isNull())
        return 5;
    switch (lfbStatus.toInt()) {
    case 1:
        return 7;
    case 2:
        return 6;
    default:
        return 5;
    }
}

std::optional<PartnerDaten> partnerDaten(Db &db, int kopId, int konId)
{
    if (kopId > 0) {
        const auto r = db.row("select Kop_Name, Kop_Abteilung, Kop_Tel, Kop_Fax, Kop_EMail, Kon_Tel, Kon_Fax, Kon_EMail "
                              "from KopDaten join KonDaten on Kop_KonId = Kon_Id where Kop_Id = ?",
                              {kopId});
        if (r) {
            // Each field falls back on its own: a person with a phone but no fax keeps the phone
            // and gets the company's fax with the mark. The company's e-mail is taken over
            // unmarked.
            PartnerDaten p;
            p.name = text(*r, "Kop_Name");
            p.abteilung = text(*r, "Kop_Abteilung").isEmpty() ? Verkauf : text(*r, "Kop_Abteilung");
            p.tel = text(*r, "Kop_Tel").isEmpty() ? mitZentrale(text(*r, "Kon_Tel")) : text(*r, "Kop_Tel");
            p.fax = text(*r, "Kop_Fax").isEmpty() ? mitZentrale(text(*r, "Kon_Fax")) : text(*r, "Kop_Fax");
            p.email = text(*r, "Kop_EMail").isEmpty() ? text(*r, "Kon_EMail") : text(*r, "Kop_EMail");
            return p;
        }
    }
    // Also reached when kopId is positive but the joined query finds no row. konId matters only
    // here; above, the company is found through Kop_KonId.
    const auto k = db.row("select Kon_Tel, Kon_Fax, Kon_EMail from KonDaten where Kon_Id = ?", {konId});
    if (!k)
        return std::nullopt;
    return PartnerDaten{QString(), Verkauf, mitZentrale(text(*k, "Kon_Tel")), mitZentrale(text(*k, "Kon_Fax")),
                        text(*k, "Kon_EMail")};
}

QString partnerText(const PartnerDaten &p)
{
    // With no name, the default department and phone 123 of the company, the result is "Abteilung
    // Verkauf, Tel. 123 (Zentrale)".
    QStringList teile;
    if (!p.name.isEmpty())
        teile << p.name;
    if (!p.abteilung.isEmpty())
        teile << p.abteilung;
    if (!p.tel.isEmpty())
        teile << QStringLiteral("Tel. ") + p.tel;
    if (!p.fax.isEmpty())
        teile << QStringLiteral("Fax ") + p.fax;
    if (!p.email.isEmpty())
        teile << p.email;
    return teile.join(QStringLiteral(", "));
}

int statusNachLieferung(double bestellt, double geliefert, int status)
{
    // The second test overrides the first. Of 10 ordered, 4 delivered gives Teilerledigt and 10
    // gives Erledigt, while 0 keeps the current status. An order without lines compares 0 with 0
    // and becomes Erledigt.
    int neu = geliefert > Epsilon ? Teilerledigt : status;
    if (qAbs(geliefert - bestellt) < Epsilon)
        neu = Erledigt;
    return neu;
}

QString bezeichnungText(const QString &bezeichnung)
{
    const qsizetype cr = bezeichnung.indexOf(u'\r');
    if (cr < 0)
        return bezeichnung;
    // "Schraube\rM8" becomes two lines, while "Schraube\r" gives just "Schraube". The second form
    // is common, since laden adds the carriage return even when the technical name is empty.
    const QString technisch = bezeichnung.mid(cr + 1);
    return technisch.isEmpty() ? bezeichnung.left(cr) : bezeichnung.left(cr) + u'\n' + technisch;
}

QVariant suchMuster(const QString &text)
{
    return SearchText::contains(text);
}

} // namespace BstRegeln

// ---- OrderStatus ---------------------------------------------------------------------

OrderStatus::OrderStatus(CachedDataset &bst) : m_bst(bst) {}

void OrderStatus::PartnerDatenSetzen(int kopId)
{
    const std::optional<PartnerDaten> p = BstRegeln::partnerDaten(m_bst.db(), kopId, m_bst.value("Bst_KonId").toInt());
    // With neither person nor company found, the existing copy stays untouched.
    if (!p)
        return;
    m_bst.setValue("Bst_FiName", p->name);
    m_bst.setValue("Bst_FiAbteilung", p->abteilung);
    m_bst.setValue("Bst_FiTel", p->tel);
    m_bst.setValue("Bst_FiFax", p->fax);
    m_bst.setValue("Bst_FiEMail", p->email);
}

PartnerDaten OrderStatus::partner() const
{
    return {m_bst.value("Bst_FiName").toString(), m_bst.value("Bst_FiAbteilung").toString(),
            m_bst.value("Bst_FiTel").toString(), m_bst.value("Bst_FiFax").toString(),
            m_bst.value("Bst_FiEMail").toString()};
}

QString OrderStatus::PartnerText() const
{
    return BstRegeln::partnerText(partner());
}

bool OrderStatus::bestelltSetzen()
{
    // Read before the next line overwrites it, as the old status decides whether the contact copy
    // is filled.
    const int vorher = m_bst.value("Bst_Status").toInt();
    m_bst.setValue("Bst_Status", BstRegeln::Bestellt);
    // An order coming back from a later status keeps the contact copy it already has.
    if (vorher == BstRegeln::Offen) {
        const int kopId = m_bst.value("Bst_KopId").toInt();
        PartnerDatenSetzen(kopId > 0 ? kopId : 0);
    }
    return m_bst.post();
}

bool OrderStatus::offenSetzen()
{
    // Back at Offen, the next bestelltSetzen fills the emptied copy again from the contact data of
    // that time.
    m_bst.setValue("Bst_Status", BstRegeln::Offen);
    for (const char *feld : {"Bst_FiName", "Bst_FiAbteilung", "Bst_FiTel", "Bst_FiFax", "Bst_FiEMail"})
        m_bst.setValue(QString::fromLatin1(feld), QString());
    return m_bst.post();
}

// ---- OrderCompletion -----------------------------------------------------------------

OrderCompletion::OrderCompletion(Db &db, int bstId, QString bstNummer)
    : m_db(db), m_bstId(bstId), m_bstNummer(std::move(bstNummer))
{
}

QList<OffenerRest> OrderCompletion::offeneReste()
{
    QList<OffenerRest> reste;
    // NULL quantities count as 0, and an article without a stock item gets 0 locations. This read
    // takes no lock, so the figures can be outdated when erledigen books.
    for (const DbRow &r : m_db.rows(
             "select b.Bat_Id, b.Bat_ArtId, coalesce(b.Bat_Anzahl, 0) - coalesce(b.Bat_Geliefert, 0), "
             "(select count(*) from LagDaten join LasDaten on Las_LagId = Lag_Id where Lag_ArtId = b.Bat_ArtId) "
             "from BatDaten b where b.Bat_BstId = ? order by b.Bat_Id",
             {m_bstId})) {
        const double offen = r.at(2).toDouble();
        // Also drops lines delivered beyond their quantity: 12 of 10 gives -2.
        if (offen > Epsilon)
            reste << OffenerRest{r.at(0).toInt(), r.at(1).toInt(), offen, r.at(3).toInt()};
    }
    return reste;
}

int OrderCompletion::erledigen(const Verteilen &verteilen)
{
    // Nothing waits for the user inside the transaction: the spreads are asked first.
    QHash<int, QList<SpreadPart>> verteilungen;
    QHash<int, double> verteilt; // the rest each spread was made for
    QSet<int> abgebrochen;
    for (const OffenerRest &rest : offeneReste()) {
        // No question is needed without an article or with at most one location; the transaction
        // handles these lines without a spread.
        if (rest.artId <= 0 || rest.lagerorte <= 1)
            continue;
        // An empty callback counts as a cancel, so such a line stays open.
        const std::optional<QList<SpreadPart>> teile = verteilen ? verteilen(rest) : std::nullopt;
        if (teile) {
            verteilungen.insert(rest.batId, *teile);
            verteilt.insert(rest.batId, rest.offen);
        } else {
            abgebrochen.insert(rest.batId);
        }
    }

    const QString buchungstext = DeliveryRules::bookingText(m_bstNummer);
    // A repeated run starts cleanly: the answers collected above are only read in here, and all
    // rows are fetched again.
    return m_db.retrying([&](Tx &tx) {
        DeliveryReceipt::locks(tx, m_bstId).take(tx);
        const auto order = tx.row("select Bst_Status from BstDaten where Bst_Id = ? with lock", {m_bstId});
        if (!order)
            return 0;
        const QDateTime jetzt = Clock::now();
        for (const DbRow &line : tx.rows("select Bat_Id, Bat_ArtId, coalesce(Bat_Anzahl, 0) - coalesce(Bat_Geliefert, 0) "
                                         "from BatDaten where Bat_BstId = ? order by Bat_Id with lock",
                                         {m_bstId})) {
            const int batId = line.at(0).toInt();
            const int artId = line.at(1).toInt();
            const double offen = line.at(2).toDouble();
            // The rest may have been delivered elsewhere while the user was answering; then there
            // is nothing left to book.
            if (offen <= Epsilon || abgebrochen.contains(batId))
                continue;
            const auto teile = verteilungen.constFind(batId);
            // Both rests are passed on because they can differ: a spread made for 10 meets an open
            // rest of 6 when 4 arrived in between. A line added after the questions has no spread
            // and goes to the branch below.
            if (teile != verteilungen.cend())
                DeliveryReceipt::book(tx, artId, &*teile, verteilt.value(batId), offen, buchungstext);
            else if (artId > 0)
                DeliveryReceipt::book(tx, artId, nullptr, offen, offen, buchungstext);
            // Lines without an article come here too: they are marked delivered without a stock
            // booking. A Bat_LDatum already set is kept.
            tx.exec("update BatDaten set Bat_Geliefert = Bat_Anzahl, Bat_LDatum = coalesce(Bat_LDatum, ?) "
                    "where Bat_Id = ?",
                    {jetzt, batId});
        }
        QVariantList p;
        // Each call may add parameters to p, so the calls must follow the order of the expressions
        // in the statement; the order's id comes last.
        const QString bestellt = ValueRanges::gezaehlt(QStringLiteral("Bat_Anzahl"), p);
        const QString geliefert = ValueRanges::gezaehlt(QStringLiteral("Bat_Geliefert"), p);
        // Summed after the updates and over all lines, including cancelled ones. With lines of 10
        // and 5 and the second cancelled undelivered, 15 against 10 gives Teilerledigt.
        const auto summen = tx.row("select coalesce(sum(" + bestellt + "), 0), coalesce(sum(" + geliefert
                                       + "), 0) from BatDaten where Bat_BstId = ?",
                                   p + QVariantList{m_bstId});
        const int status = order->at(0).toInt();
        const int neu = BstRegeln::statusNachLieferung(summen->at(0).toDouble(), summen->at(1).toDouble(), status);
        // A NULL status reads as 0, so comparing alone would leave it NULL when the result is 0 as
        // well.
        if (neu != status || order->at(0).isNull())
            tx.exec("update BstDaten set Bst_Status = ? where Bst_Id = ?", {neu, m_bstId});
        return neu;
    });
}

// ---- OrderItems ----------------------------------------------------------------------

namespace OrderItems {

namespace {

struct Lager
{
    double bestand = 0;
    double minimum = 0;
};

} // namespace

QString lieferzeitText(const QString &tage)
{
    const QString t = tage.trimmed();
    // "14" gives "14 Tage"; blank text and the "0" that laden stores for a missing time both give
    // "unbekannt".
    return t.isEmpty() || t == u'0' ? QStringLiteral("unbekannt") : t + QStringLiteral(" Tage");
}

QList<BstAusZeile> laden(Db &db, int bstId, int konId)
{
    // The articles of interest: the supplier's and those of the order's lines.
    const QString artikel = QStringLiteral("(select Art_Id from ArtDaten where Art_KonId = ? union "
                                           "select Bat_ArtId from BatDaten where Bat_BstId = ?)");
    // If an article has several stock rows, the one with the lowest Lag_Id counts. The subquery in
    // artikel holds two placeholders, so each statement using it passes konId and then bstId at
    // that place.
    QHash<int, Lager> lager;
    for (const DbRow &r : db.rows("select Lag_ArtId, Lag_Bestand, Lag_MBestand from LagDaten where Lag_ArtId in " +
                                      artikel + " order by Lag_Id",
                                  {konId, bstId}))
        if (!lager.contains(r.at(0).toInt()))
            lager.insert(r.at(0).toInt(), {r.at(1).toDouble(), r.at(2).toDouble()});
    // The order being edited is left out, so the figure shows only what is still expected from
    // others: 10 and 5 ordered with 10 delivered leaves 5.
    QHash<int, double> offen;
    QVariantList p;
    const QString anzahl = ValueRanges::gezaehlt(QStringLiteral("Bat_Anzahl"), p);
    const QString geliefert = ValueRanges::gezaehlt(QStringLiteral("Bat_Geliefert"), p);
    for (const DbRow &r : db.rows("select Bat_ArtId, sum(" + anzahl + "), sum(" + geliefert + ") from BatDaten "
                                  "join BstDaten on Bat_BstId = Bst_Id where Bst_Id <> ? and Bat_ArtId in " +
                                      artikel + " group by Bat_ArtId",
                                  p + QVariantList{bstId, konId, bstId}))
        offen.insert(r.at(0).toInt(), r.at(1).toDouble() - r.at(2).toDouble());

    // The hash has no order of its own; this list keeps the name order of the query.
    QList<int> reihenfolge;
    QHash<int, BstAusZeile> stamm;
    for (const DbRow &r : db.rows("select Art_Id, Art_Einheit, Art_StkEinheit, Art_Bezeichnung, Art_TechBez, "
                                  "Art_BstNummer, Art_LZeit, Art_Preis from ArtDaten where Art_KonId = ? "
                                  "order by Art_Bezeichnung, Art_Id",
                                  {konId})) {
        BstAusZeile z;
        z.artId = r.at(0).toInt();
        z.einheit = r.at(1).toString();
        z.stkEinheit = r.at(2).toString();
        z.bezeichnung = r.at(3).toString() + u'\r' + r.at(4).toString();
        z.bstNummer = r.at(5).toString();
        z.lieferzeit = r.at(6).toString().isEmpty() ? QStringLiteral("0") : r.at(6).toString();
        z.preis = r.at(7).toDouble();
        reihenfolge << z.artId;
        stamm.insert(z.artId, z);
    }

    // Completes rows of both kinds. Without a stock item the stock fields stay unset, which
    // differs from a stock of 0.
    const auto bestand = [&](BstAusZeile &z) {
        if (z.stkEinheit.isEmpty())
            z.stkEinheit = QStringLiteral("1");
        if (z.artId > 0 && lager.contains(z.artId)) {
            z.lagBestand = lager.value(z.artId).bestand;
            z.lagMinimum = lager.value(z.artId).minimum;
        }
        // A missing entry reads as 0, so articles not ordered elsewhere and those fully delivered
        // both leave the field unset.
        const double o = offen.value(z.artId);
        if (z.artId > 0 && qAbs(o) > Epsilon)
            z.offen = o;
    };

    QList<BstAusZeile> zeilen;
    QSet<int> bestellt;
    for (const DbRow &r : db.rows("select Bat_Id, Bat_ArtId, Bat_Anzahl, Bat_ArtEinheit, Bat_StkEinheit, "
                                  "Bat_ArtBezeichnung, Bat_ArtBstNummer, Bat_ArtLieferzeit, Bat_ArtPreis "
                                  "from BatDaten where Bat_BstId = ? order by Bat_ArtBezeichnung, Bat_Id",
                                  {bstId})) {
        const int artId = r.at(1).toInt();
        BstAusZeile z;
        // Master data wins over what the line stored, so loading and then saving an order also
        // brings the line's price and texts up to date.
        if (artId > 0 && stamm.contains(artId)) {
            z = stamm.value(artId);
        } else {
            z.artId = r.at(1).isNull() ? -1 : artId;
            z.einheit = r.at(3).toString();
            z.stkEinheit = r.at(4).toString();
            z.bezeichnung = r.at(5).toString();
            z.bstNummer = r.at(6).toString();
            z.lieferzeit = r.at(7).toString().isEmpty() ? QStringLiteral("0") : r.at(7).toString();
            z.preis = r.at(8).toDouble();
        }
        z.anzahl = r.at(2).toDouble();
        z.batId = r.at(0).toInt();
        bestand(z);
        // An article ordered on two lines gives two rows; the set only keeps it from appearing
        // again with quantity 0 below. Manual lines add 0 or less here, which matches no listed
        // article.
        bestellt.insert(artId);
        zeilen << z;
    }
    for (const int artId : std::as_const(reihenfolge)) {
        if (bestellt.contains(artId))
            continue;
        BstAusZeile z = stamm.value(artId);
        bestand(z);
        zeilen << z;
    }
    return zeilen;
}

QString refusal(const QList<BstAusZeile> &zeilen)
{
    const ValueRange bereich = ValueRanges::bestellmengeOderKeine();
    for (const BstAusZeile &z : zeilen)
        if (!(qAbs(z.anzahl) < Epsilon)) // NaN is no 0
            if (const QString text = bereich.refusal(z.anzahl); !text.isEmpty())
                return text;
    return {};
}

void speichern(Db &db, int bstId, const QList<BstAusZeile> &zeilen)
{
    // Checked before the transaction opens, so one refused row keeps all the others from being
    // written.
    if (const QString text = refusal(zeilen); !text.isEmpty())
        throw DbError(text);
    db.retrying([&](Tx &tx) {
        // The order row first: two workstations saving the same order follow each other.
        if (!tx.row("select Bst_Id from BstDaten where Bst_Id = ? with lock", {bstId}))
            return;
        for (const BstAusZeile &z : zeilen) {
            // The line must still exist and belong to this order. If another workstation has
            // deleted it, a row with a quantity is inserted as a new line instead of updating
            // nothing.
            const bool vorhanden =
                z.batId > 0 && tx.row("select Bat_Id from BatDaten where Bat_Id = ? and Bat_BstId = ? with lock",
                                      {z.batId, bstId});
            // Quantity 0 deletes an existing line; for an article that was never ordered there is
            // nothing to do.
            if (qAbs(z.anzahl) < Epsilon) {
                if (vorhanden)
                    tx.exec("delete from BatDaten where Bat_Id = ?", {z.batId});
                continue;
            }
            // The order must match the columns of both statements below: the update appends the
            // line's id, the insert puts its three keys in front. A unit text that is not a number
            // is stored as 0.
            const QVariantList werte{z.anzahl, z.preis, z.bezeichnung, z.bstNummer, z.einheit, z.stkEinheit.toInt(),
                                     z.lieferzeit};
            if (vorhanden) {
                tx.exec("update BatDaten set Bat_Anzahl = ?, Bat_ArtPreis = ?, Bat_ArtBezeichnung = ?, "
                        "Bat_ArtBstNummer = ?, Bat_ArtEinheit = ?, Bat_StkEinheit = ?, Bat_ArtLieferzeit = ? "
                        "where Bat_Id = ?",
                        werte + QVariantList{z.batId});
            } else {
                // Only the insert writes the article id. The caller's row keeps its old batId, so
                // the rows have to be loaded again before the next save, or the line is inserted
                // twice.
                tx.exec("insert into BatDaten (Bat_Id, Bat_BstId, Bat_ArtId, Bat_Anzahl, Bat_ArtPreis, "
                        "Bat_ArtBezeichnung, Bat_ArtBstNummer, Bat_ArtEinheit, Bat_StkEinheit, Bat_ArtLieferzeit) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        QVariantList{tx.newId("BAT_NEU").value("Id"), bstId, z.artId} + werte);
            }
        }
    });
}

} // namespace OrderItems
