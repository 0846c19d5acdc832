#include "AufUbsListe.h"

#include "CachedDataset.h"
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
    return Terminampel(AmpelArt::Planung, zeitpunkt(sollDatum), zeitpunkt(maxDatum), {}, jetzt);
}

void AufUbsOeffnen(CachedDataset &abs, int mabId)
{
    // The view starts from the open work orders; the "+ 0" keeps the server from also
    // scanning the staff member's appointments of all years for each of them.
    if (mabId > 0)
        abs.open("select * from ABSWALOFFEN where Abs_MabId + 0 = ? order by Abs_Start", {mabId});
    else
        abs.open();
}

QList<AufUbsZeile> AufUbsZeilen(const CachedDataset &abs, const QDateTime &jetzt)
{
    QList<AufUbsZeile> zeilen;
    zeilen.reserve(abs.rowCount());
    for (int i = 0; i < abs.rowCount(); ++i) {
        AufUbsZeile z;
        z.walId = abs.value(i, "WAL_ID").toInt();
        z.herkunft = abs.value(i, "WAL_HERKUNFT").toInt();
        z.bild = AufUbsBild(z.herkunft, abs.value(i, "WAL_SOLLDATUM"), abs.value(i, "WAL_MAXDATUM"), jetzt);
        const QVariant start = abs.value(i, "ABS_START");
        if (!isNullValue(start))
            z.ausfuehrung = start.toDateTime().date();
        z.prioritaet = abs.value(i, "WPR_BEZEICHNUNG").toString();
        z.titel = abs.value(i, "ABS_TITEL").toString();
        z.text = abs.value(i, "ABS_TEXT").toString();
        z.mitarbeiter = abs.value(i, "MAB_NAME").toString();
        zeilen.append(z);
    }
    return zeilen;
}

QString AufUbsTitel(const QString &auswahl, bool rw)
{
    return QStringLiteral("Geplante Aufgaben ") + auswahl + (rw ? QString() : QStringLiteral(" (RO)"));
}
