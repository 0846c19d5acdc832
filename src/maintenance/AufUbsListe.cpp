/*
 * Reads open appointments, in portions if wanted, and gives each row an image for its deadline or
 * its kind of order. AufUbsLesen builds the query and calls AufUbsBild for each record;
 * AufUbsBildNamen names the same images, and both rely on bildOhneMaxDatum so that number and name
 * agree.
 */
#include "AufUbsListe.h"

#include "Db.h"
#include "Terminampel.h"

namespace {

// The staff with time capture are those the planner has columns for.
constexpr int MitZeiterfassung = 1;

// Without a latest date the light says what kind of order the appointment is for.
int bildOhneMaxDatum(int herkunft)
{
    switch (herkunft) {
    case 10: return 2;
    case 11: return 10;
    case 12: return 13;
    case 13: return 35;
    default: return 7;
    }
}

QDateTime zeitpunkt(const QVariant &v)
{
    return isNullValue(v) ? QDateTime() : v.toDateTime();
}

} // namespace

QList<AufUbsMitarbeiter> AufUbsMitarbeiterListe(Db &db)
{
    QList<AufUbsMitarbeiter> liste;
    for (const DbRow &r : db.rows(
             "select Mab_Id, Mab_Name, Mab_PerNr from MabDaten where Mab_StdErfass = ? order by Mab_Name",
             {MitZeiterfassung}))
        liste.append({r.at(0).toInt(), r.at(1).toString(), r.at(2).toString()});
    return liste;
}

int AufUbsAuswahl(const QList<AufUbsMitarbeiter> &liste, const QString &perNr)
{
    // Staff members may have no personnel number, so an empty one must not be compared: it would
    // select the first of them. With duplicates the first in the list wins.
    if (perNr.isEmpty())
        return 0;
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].perNr == perNr)
            return i + 1;
    return 0;
}

int AufUbsBild(int herkunft, const QVariant &sollDatum, const QVariant &maxDatum, const QDateTime &jetzt)
{
    if (isNullValue(maxDatum))
        return bildOhneMaxDatum(herkunft);
    // A missing due date is passed on as an invalid QDateTime.
    return Terminampel(AmpelArt::Planung, zeitpunkt(sollDatum), zeitpunkt(maxDatum), {}, jetzt);
}

QHash<int, QString> AufUbsBildNamen()
{
    QHash<int, QString> namen = TerminampelNamen(AmpelArt::Planung);
    // The 1 takes the default branch, so its name stands for image 7, which other unlisted kinds
    // share. insert() replaces a name already held under the same number.
    for (int herkunft : {1, 10, 11, 12, 13})
        namen.insert(bildOhneMaxDatum(herkunft), WalArtName(herkunft));
    return namen;
}

QList<AufUbsZeile> AufUbsLesen(Db &db, int mabId, const QDateTime &jetzt, int ab, int anzahl)
{
    QString sql = QStringLiteral("select");
    QVariantList params;
    // Parameters are bound by position and must be appended in the order of their question marks:
    // count, offset, staff id. A first part of 100 rows gives "first ?" with 100; the rest, with
    // ab = 100 and no count, gives "skip ?" with 100.
    if (anzahl > 0) {
        sql += QStringLiteral(" first ?");
        params << anzahl;
    }
    if (ab > 0) {
        sql += QStringLiteral(" skip ?");
        params << ab;
    }
    sql += QStringLiteral(" Wal_Id, Wal_Herkunft, Wal_SollDatum, Wal_MaxDatum, Abs_Start, Wpr_Bezeichnung,"
                          " Abs_Titel, Abs_Text, Mab_Name from ABSWALOFFEN");
    // The view walks the open appointments by their start; the "+ 0" keeps the server from
    // reading the staff member's appointments of all years through their index as well.
    if (mabId > 0) {
        sql += QStringLiteral(" where Abs_MabId + 0 = ?");
        params << mabId;
    }
    sql += QStringLiteral(" order by Abs_Start, Abs_Id");
    QList<AufUbsZeile> zeilen;
    for (const DbRow &r : db.rows(sql, params)) {
        AufUbsZeile z;
        z.walId = r.at(0).toInt();
        z.herkunft = r.at(1).toInt();
        z.bild = AufUbsBild(z.herkunft, r.at(2), r.at(3), jetzt);
        // A null start leaves the day invalid, which callers can test with isValid().
        if (!isNullValue(r.at(4)))
            z.ausfuehrung = r.at(4).toDateTime().date();
        z.prioritaet = r.at(5).toString();
        z.titel = r.at(6).toString();
        z.text = r.at(7).toString();
        z.mitarbeiter = r.at(8).toString();
        zeilen.append(z);
    }
    return zeilen;
}

QString AufUbsTitel(const QString &auswahl, bool rw)
{
    return QStringLiteral("Geplante Aufgaben ") + auswahl + (rw ? QString() : QStringLiteral(" (RO)"));
}
