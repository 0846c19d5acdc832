#include "InvPlanung.h"

#include "Db.h"
#include "KeptSumTables.h"
#include "KostenRegeln.h"
#include "ValueRanges.h"
#include "WorkOrderCodes.h"
#include "WorkOrderRules.h"
#include "WplPrognose.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

double zahl(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// A stored amount of the column as the plan reckons with it: past its range none
// (ValueRanges::gespeichert), as the kept sums of the per-centre view count it. A rate stays
// empty when it is none; an amount counts 0.
QVariant betrag(const char *spalte, const QVariant &gespeichert)
{
    return ValueRanges::gespeichert(QLatin1String(spalte), gespeichert);
}

QVariantList bereich(const InvAuswahl &auswahl)
{
    return {QDateTime(QDate(auswahl.startJahr, 1, 1), QTime(0, 0)),
            QDateTime(QDate(auswahl.startJahr + auswahl.anzJahre, 1, 1), QTime(0, 0))};
}

// Narrows a statement on the items (alias a, joined to their cost centre) to the chosen centre.
struct KstFilter
{
    QString bedingung;
    QVariantList params;
};

KstFilter kstFilter(int kstId)
{
    KstFilter filter;
    if (kstId >= 0)
        filter.bedingung = " and " + KostenRegeln::KostenstelleBedingung(kstId, filter.params);
    return filter;
}

// The year costs of every row, by the row's key (item or centre id).
class Jahreskosten
{
public:
    Jahreskosten(const InvAuswahl &auswahl, const QList<int> &schluessel) : m_auswahl(auswahl)
    {
        for (int k : schluessel) {
            m_zeile.insert(k, int(m_jahre.size()));
            m_jahre << QList<InvJahr>(auswahl.anzJahre);
        }
    }

    // The years of a row, none for a key that has no row.
    QList<InvJahr> *jahreDerZeile(int schluessel)
    {
        const auto z = m_zeile.constFind(schluessel);
        return z == m_zeile.cend() ? nullptr : &m_jahre[*z];
    }

    InvJahr *jahr(int schluessel, int jahr)
    {
        QList<InvJahr> *jahre = jahreDerZeile(schluessel);
        const int y = jahr - m_auswahl.startJahr;
        if (!jahre || y < 0 || y >= m_auswahl.anzJahre)
            return nullptr;
        return &(*jahre)[y];
    }

    void investition(int schluessel, double preis, const QDate &ibs, double lDauer)
    {
        for (int j : InvPlanung::Investitionsjahre(preis, ibs, lDauer, m_auswahl.startJahr, m_auswahl.anzJahre))
            if (InvJahr *y = jahr(schluessel, j))
                y->investition += preis;
    }

    // The investments by the items' centres (0 for none or a deleted one), from the prices the
    // database keeps per centre, service life and commissioning year: when an item is bought
    // again depends on these alone.
    void investitionenJeKostenstelle(Db &db, const QSet<int> &kostenstellen)
    {
        for (const DbRow &r : KeptSums::sumsPerDay(db, KeptSumTables::investitionenJeKostenstelle(), QDate(1, 1, 1),
                                                   ende()))
            investition(KostenRegeln::KostenstelleVon(r.at(0), kostenstellen), KeptSums::amount(r.at(3)), r.at(2).toDate(),
                        r.at(1).toDouble());
    }

    // The done orders of the items, grouped by item and year over the shown years only; all
    // items read the orders alone.
    void auftraegeJeAggregat(Db &db, const KstFilter &filter)
    {
        QVariantList p;
        const QString summen = KostenRegeln::BetraegeSummenSql(p);
        p << StatusErledigt;
        p += bereich(m_auswahl);
        p += filter.params;
        // The centre's items lead (the outer join keeps them first) to their orders by item.
        const QString datum = filter.bedingung.isEmpty() ? QStringLiteral("w.Wal_IstDatum")
                                                         : QStringLiteral("w.Wal_IstDatum + 0");
        const QString quelle = filter.bedingung.isEmpty()
            ? QStringLiteral(" from WalDaten w")
            : " from AgrDaten a" + KostenRegeln::KostenstelleJoin("a")
                + " left join WalDaten w on w.Wal_AgrId = a.Agr_Id";
        addiere(db.rows("select w.Wal_AgrId, extract(year from w.Wal_IstDatum), " + summen + quelle + " where "
                            + KostenRegeln::ErledigtSql("w") + " and " + datum + " >= ? and " + datum + " < ?"
                            + filter.bedingung + " group by w.Wal_AgrId, extract(year from w.Wal_IstDatum)",
                        p));
    }

    // The same by the items' centres, from the sums the database keeps per centre and day.
    void auftraegeJeKostenstelle(Db &db)
    {
        QList<QDate> jahresanfaenge;
        for (int j = 0; j <= m_auswahl.anzJahre; ++j)
            jahresanfaenge << QDate(m_auswahl.startJahr + j, 1, 1);
        const QList<QHash<int, KostenRegeln::AuftragsBetraege>> jahre =
            KostenRegeln::BetraegeJeKostenstelle(db, jahresanfaenge);
        for (int j = 0; j < jahre.size(); ++j)
            for (auto it = jahre[j].cbegin(); it != jahre[j].cend(); ++it)
                addiere(it.key(), m_auswahl.startJahr + j, it.value());
    }

    // The time-based tasks due before the end of the last year, each occurrence with its
    // planned hours at its rate, its external costs and its planned parts. A centre's tasks, a
    // fraction of all, look up their own parts, rates and items. All tasks are read alone and
    // meet every task's parts and the rates in memory: the server would otherwise look up an
    // item and a rate for each of them, and sum a joined grouped table anew for each task.
    void prognose(Db &db, const KstFilter &filter)
    {
        QVariantList p{IntervallZeit, IntervallBeide, KuerzestesIntervall, QDateTime(ende(), QTime(0, 0))};
        p += filter.params;
        const QString bedingung =
            " where t.Wat_IntvTyp in (?, ?) and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?" + filter.bedingung;
        const WplJahre kalender(m_auswahl.startJahr, m_auswahl.anzJahre);
        if (!filter.bedingung.isEmpty()) {
            QVariantList teileParameter;
            const QString teile = WplTeilekostenSql(teileParameter);
            for (const DbRow &r : db.rows("select t.Wat_AgrId, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd,"
                                          " s.Sts_Ansatz, t.Wat_ExtKosten, e.Summe from WatDaten t join AgrDaten a"
                                          " on a.Agr_Id = t.Wat_AgrId"
                                              + KostenRegeln::KostenstelleJoin("a")
                                              + " left join StsDaten s on s.Sts_Id = t.Wat_StsId left join (select"
                                                " r.Wer_WatId as WatId, "
                                              + teile
                                              + " as Summe from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId"
                                                " group by r.Wer_WatId) e on e.WatId = t.Wat_Id"
                                              + bedingung,
                                          teileParameter + p))
                addiereFaelligkeiten(jahreDerZeile(r.at(0).toInt()), kalender, r.at(1).toDate(), r.at(2).toInt(),
                                     zahl(betrag("Wat_IntStd", r.at(3))), betrag("Sts_Ansatz", r.at(4)),
                                     zahl(betrag("Wat_ExtKosten", r.at(5))), zahl(r.at(6)));
            return;
        }
        const QHash<int, double> teileJeAufgabe = WplTeilekosten(db);
        const QHash<int, QVariant> ansaetze = Ansaetze(db);
        for (const DbRow &r : db.rows("select t.Wat_AgrId, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd,"
                                      " t.Wat_StsId, t.Wat_ExtKosten, t.Wat_Id from WatDaten t"
                                          + bedingung,
                                      p))
            addiereFaelligkeiten(jahreDerZeile(r.at(0).toInt()), kalender, r.at(1).toDate(), r.at(2).toInt(),
                                 zahl(betrag("Wat_IntStd", r.at(3))), ansatz(ansaetze, r.at(4)),
                                 zahl(betrag("Wat_ExtKosten", r.at(5))),
                                 teileJeAufgabe.value(r.at(6).toInt()));
    }

    // The same by the items' centres (0 for none or a deleted one), from the groups of tasks
    // the database keeps per centre, interval, rate and next due day: a group falls due as one
    // of its tasks with the group's amounts, and there are few groups however many tasks.
    void prognoseJeKostenstelle(Db &db, const QSet<int> &kostenstellen)
    {
        const QHash<int, QVariant> ansaetze = Ansaetze(db);
        const WplJahre kalender(m_auswahl.startJahr, m_auswahl.anzJahre);
        // Before every date a task can have.
        const QDate frueheste(1, 1, 1);
        for (const DbRow &r : KeptSums::sumsPerDay(db, KeptSumTables::prognoseJeKostenstelle(), frueheste, ende()))
            addiereFaelligkeiten(jahreDerZeile(KostenRegeln::KostenstelleVon(r.at(0), kostenstellen)), kalender,
                                 r.at(3).toDate(), r.at(1).toInt(), KeptSums::amount(r.at(4)), ansatz(ansaetze, r.at(2)),
                                 KeptSums::amount(r.at(5)), KeptSums::amount(r.at(6)));
    }

    // The rates by StsDaten id; a rate past its range is none.
    static QHash<int, QVariant> Ansaetze(Db &db)
    {
        QHash<int, QVariant> ansaetze;
        for (const DbRow &r : db.rows("select Sts_Id, Sts_Ansatz from StsDaten"))
            ansaetze.insert(r.at(0).toInt(), betrag("Sts_Ansatz", r.at(1)));
        return ansaetze;
    }

    // A task's rate, null for none or one that does not exist.
    static QVariant ansatz(const QHash<int, QVariant> &ansaetze, const QVariant &stsId)
    {
        return stsId.isNull() ? QVariant() : ansaetze.value(stsId.toInt());
    }

    // The amounts of a task (or of a group of tasks due alike) added at each of its due points
    // to the years of its row; nothing for no row.
    static void addiereFaelligkeiten(QList<InvJahr> *jahre, const WplJahre &kalender, const QDate &naechste,
                                     int intervall, double stunden, const QVariant &satz, double extern_, double teile)
    {
        if (!jahre)
            return;
        const double intern = stunden > 0 && !satz.isNull() ? stunden * satz.toDouble() : 0.0;
        const QList<int> faellig = kalender.Faelligkeiten(naechste, intervall);
        // Added once for every due point rather than multiplied, so that the sums come out to
        // the last digit as when each due point is booked.
        for (int y = 0; y < faellig.size(); ++y) {
            InvJahr &j = (*jahre)[y];
            for (int n = 0; n < faellig[y]; ++n) {
                j.intern += intern;
                j.extern_ += extern_;
                j.ersatzteile += teile;
            }
        }
    }

    // Rows of key and year, then the summed amounts of the done orders.
    void addiere(const DbRows &rows)
    {
        for (const DbRow &r : rows)
            addiere(r.at(0).toInt(), r.at(1).toInt(), KostenRegeln::BetraegeDerSumme(r, 2));
    }

    void addiere(int schluessel, int jahrZahl, const KostenRegeln::AuftragsBetraege &b)
    {
        if (InvJahr *y = jahr(schluessel, jahrZahl)) {
            y->intern += b.intern;
            y->extern_ += b.dienstleistungen;
            y->ersatzteile += b.material;
        }
    }

    // The first day after the last shown year.
    QDate ende() const { return QDate(m_auswahl.letztesJahr() + 1, 1, 1); }

    const QList<InvJahr> &zeile(int schluessel) const { return m_jahre[m_zeile.value(schluessel)]; }

private:
    InvAuswahl m_auswahl;
    QHash<int, int> m_zeile;
    QList<QList<InvJahr>> m_jahre;
};

bool laufendeKosten(const InvAuswahl &auswahl)
{
    return auswahl.arten.contains(InvArt::Ersatzteile) || auswahl.arten.contains(InvArt::Dienstleistung);
}

InvPlanTabelle tabelle(QList<InvPlanZeile> zeilen, const Jahreskosten &kosten, const InvAuswahl &auswahl)
{
    for (InvPlanZeile &z : zeilen)
        z.werte = InvPlanung::Eintragen(kosten.zeile(z.id), auswahl.arten);
    InvPlanTabelle t;
    t.summen = InvPlanung::Summen(zeilen, auswahl.anzJahre * int(auswahl.arten.size()));
    t.zeilen = std::move(zeilen);
    return t;
}

// The rows and their investments, final values from the items alone, are shown while the
// done orders and the forecast, which take years of orders and every task, are read.
void zeigeVorab(const InvPlanung::Vorab &vorab, const QList<InvPlanZeile> &zeilen, const Jahreskosten &kosten,
                const InvAuswahl &auswahl)
{
    if (vorab)
        vorab(tabelle(zeilen, kosten, auswahl));
}

} // namespace

bool InvPlanZeile::leer() const
{
    for (const QVariant &v : werte)
        if (!v.isNull())
            return false;
    return true;
}

QList<InvKostenstelle> InvPlanung::Kostenstellen() const
{
    QList<InvKostenstelle> stellen = KostenstellenOhneAnzahl();
    setzeAnzahlen(stellen, Anzahlen());
    return stellen;
}

QList<InvKostenstelle> InvPlanung::KostenstellenOhneAnzahl() const
{
    QList<InvKostenstelle> result{{.id = -1}, {.id = KostenRegeln::Unbekannt}};
    for (const DbRow &r : m_db.rows("select kst.Kst_Id, kst.Kst_Nummer, kst.Kst_Name from KstDaten kst where exists "
                                    "(select 1 from AgrDaten a where a.Agr_KstId = kst.Kst_Id) "
                                    "order by kst.Kst_Nummer, kst.Kst_Name"))
        result << InvKostenstelle{.id = r.at(0).toInt(), .nummer = r.at(1).toString(), .name = r.at(2).toString()};
    return result;
}

QHash<int, int> InvPlanung::Anzahlen() const
{
    // The items are counted by their centre column alone, which its index serves, and only
    // the few counts meet the centres: every count without a centre is the unknown one's.
    QHash<int, int> anzahlen;
    for (const DbRow &r : m_db.rows("select " + KostenRegeln::KostenstelleVonSql()
                                    + ", d.Anzahl from (select a.Agr_KstId, count(*) from AgrDaten a group by "
                                      "a.Agr_KstId) d (Agr_KstId, Anzahl)"
                                    + KostenRegeln::KostenstelleJoin("d")))
        anzahlen[r.at(0).isNull() ? KostenRegeln::Unbekannt : r.at(0).toInt()] += r.at(1).toInt();
    return anzahlen;
}

void InvPlanung::setzeAnzahlen(QList<InvKostenstelle> &stellen, const QHash<int, int> &anzahlen)
{
    for (InvKostenstelle &k : stellen)
        if (k.id >= KostenRegeln::Unbekannt)
            k.anzahl = anzahlen.value(k.id, 0);
}

InvPlanTabelle InvPlanung::LadeAggregatKosten(const InvAuswahl &auswahl, const Vorab &vorab) const
{
    return m_db.snapshot([&](Tx &) { return ladeAggregatKosten(auswahl, vorab); });
}

InvPlanTabelle InvPlanung::LadeKstKosten(const InvAuswahl &auswahl, const QList<InvKostenstelle> &stellen,
                                         const Vorab &vorab) const
{
    return m_db.snapshot([&](Tx &) { return ladeKstKosten(auswahl, stellen, vorab); });
}

InvPlanTabelle InvPlanung::ladeAggregatKosten(const InvAuswahl &auswahl, const Vorab &vorab) const
{
    const KstFilter filter = kstFilter(auswahl.kstId);
    const QString msr = auswahl.msrAusBaum ? QStringLiteral("l.Lbn_Bezeichnung") : QStringLiteral("a.Agr_BenAdr");
    const DbRows agr = m_db.rows(
        "select a.Agr_Id, a.Agr_Bezeichnung, kst.Kst_Name, " + msr
            + ", a.Agr_Preis, a.Agr_IBSDatum, a.Agr_LDauer from AgrDaten a" + KostenRegeln::KostenstelleJoin("a")
            + (auswahl.msrAusBaum ? QStringLiteral(" left join LbnDaten l on l.Lbn_Id = a.Agr_Id") : QString())
            + " where 1 = 1" + filter.bedingung + " order by kst.Kst_Name, a.Agr_Bezeichnung, a.Agr_Id",
        filter.params);
    QList<InvPlanZeile> zeilen;
    QList<int> ids;
    zeilen.reserve(agr.size());
    for (const DbRow &r : agr) {
        const QString name = r.at(2).toString();
        zeilen << InvPlanZeile{.id = r.at(0).toInt(),
                               .texte = {r.at(1).toString(), name.isEmpty() ? QStringLiteral("*unbekannt") : name,
                                         r.at(3).toString()}};
        ids << zeilen.last().id;
    }
    Jahreskosten kosten(auswahl, ids);
    if (auswahl.arten.contains(InvArt::Investition))
        for (const DbRow &r : agr)
            kosten.investition(r.at(0).toInt(), zahl(betrag("Agr_Preis", r.at(4))), r.at(5).toDate(),
                               zahl(betrag("Agr_LDauer", r.at(6))));
    if (laufendeKosten(auswahl)) {
        zeigeVorab(vorab, zeilen, kosten, auswahl);
        kosten.auftraegeJeAggregat(m_db, filter);
        kosten.prognose(m_db, filter);
    }
    return tabelle(std::move(zeilen), kosten, auswahl);
}

InvPlanTabelle InvPlanung::ladeKstKosten(const InvAuswahl &auswahl, const QList<InvKostenstelle> &stellen,
                                         const Vorab &vorab) const
{
    QList<InvPlanZeile> zeilen{{.id = 0, .texte = {QStringLiteral(" * unbekannt")}}};
    QList<int> ids{0};
    for (const InvKostenstelle &s : stellen) {
        // The choice's entries for all centres and for the unknown one are no centres.
        if (s.id <= KostenRegeln::Unbekannt)
            continue;
        zeilen << InvPlanZeile{.id = s.id, .texte = {" " + s.nummer + " " + s.name}};
        ids << s.id;
    }
    Jahreskosten kosten(auswahl, ids);
    const QSet<int> kostenstellen = KostenRegeln::KostenstellenIds(m_db);
    if (auswahl.arten.contains(InvArt::Investition))
        kosten.investitionenJeKostenstelle(m_db, kostenstellen);
    if (laufendeKosten(auswahl)) {
        zeigeVorab(vorab, zeilen, kosten, auswahl);
        kosten.auftraegeJeKostenstelle(m_db);
        kosten.prognoseJeKostenstelle(m_db, kostenstellen);
    }
    return tabelle(std::move(zeilen), kosten, auswahl);
}

QList<int> InvPlanung::Investitionsjahre(double preis, const QDate &ibs, double lDauer, int startJahr, int anzJahre)
{
    QList<int> result;
    if (preis <= 0 || !ibs.isValid())
        return result;
    // Lives beyond a thousand years end no plan; the database keeps its groups the same way.
    const int schritt = lDauer < 1 ? 100 : int(std::min(lDauer, 1000.0));
    for (int jahr = ibs.year(); jahr < startJahr + anzJahre; jahr += schritt)
        if (jahr >= startJahr)
            result << jahr;
    return result;
}

QVariantList InvPlanung::Eintragen(const QList<InvJahr> &jahre, const QList<InvArt> &arten)
{
    QVariantList werte;
    werte.reserve(jahre.size() * arten.size());
    for (const InvJahr &j : jahre)
        for (InvArt art : arten) {
            QVariant wert;
            switch (art) {
            case InvArt::Investition:
                if (j.investition > 0)
                    wert = j.investition;
                break;
            case InvArt::Ersatzteile:
                if (j.extern_ + j.ersatzteile > 0)
                    wert = j.extern_ + j.ersatzteile;
                break;
            case InvArt::Dienstleistung:
                if (j.intern > 0)
                    wert = j.intern;
                break;
            }
            werte << wert;
        }
    return werte;
}

QList<double> InvPlanung::Summen(const QList<InvPlanZeile> &zeilen, int spalten)
{
    QList<double> summen(spalten, 0.0);
    for (const InvPlanZeile &z : zeilen)
        for (int c = 0; c < spalten && c < z.werte.size(); ++c)
            summen[c] += zahl(z.werte[c]);
    return summen;
}

bool InvPlanung::Band(int index, int anzArten)
{
    if (index == 0)
        return false;
    const int zaehler = index + anzArten;
    int r = zaehler / anzArten;
    const int rest = zaehler % anzArten;
    if (2 * rest > anzArten || (2 * rest == anzArten && r % 2 == 1))
        ++r;
    return r % 2 == 0;
}

QString InvPlanung::Kuerzel(InvArt art)
{
    switch (art) {
    case InvArt::Investition: return QStringLiteral("IV");
    case InvArt::Ersatzteile: return QStringLiteral("ET");
    case InvArt::Dienstleistung: return QStringLiteral("DL");
    }
    return {};
}

QString InvPlanung::Hinweis(InvArt art)
{
    switch (art) {
    case InvArt::Investition: return QStringLiteral("Investitionskosten");
    case InvArt::Ersatzteile: return QStringLiteral("Ersatzteil- und Externe Kosten");
    case InvArt::Dienstleistung: return QStringLiteral("Dienstleistungskosten (Intern)");
    }
    return {};
}

QString InvPlanung::Eintrag(const InvKostenstelle &kst)
{
    if (kst.id < 0)
        return QStringLiteral("Alle Kostenstellen");
    const QString anzahl = kst.anzahl ? QStringLiteral(" (%1)").arg(*kst.anzahl) : QString();
    if (kst.id == 0)
        return "*unbekannte Kostenstelle" + anzahl;
    return kst.nummer + " / " + kst.name + anzahl;
}

QString InvPlanung::Fenstertitel(const QString &eintrag, int zeilen)
{
    const int klammer = eintrag.indexOf(QLatin1Char('('));
    return "Investitionsplanung / Aggregatekosten der Kostenstelle <" + (klammer < 0 ? eintrag : eintrag.left(klammer))
        + QStringLiteral(">  (%1)").arg(zeilen);
}
