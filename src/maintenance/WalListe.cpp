#include "WalListe.h"

#include "Db.h"
#include "SqlInList.h"
#include "WinColor.h"
#include "WorkOrderCodes.h"
#include "WorkOrderRules.h"
#include "WplPrognose.h"

#include <QDateTime>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString OhneHerkunft = QStringLiteral("* ohne Wartungsherkunft");

// The most ids a statement names one by one.
constexpr qsizetype MeisteIds = 500;

QDateTime mitternacht(const QDate &tag)
{
    return QDateTime(tag, QTime(0, 0));
}

int ganzeZahl(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}

} // namespace

WalListeJahr WalListeJahr::von(int jahr)
{
    WalListeJahr j;
    j.jahr = jahr;
    // 28 December always lies in the last week of its year.
    j.wochen = QDate(jahr, 12, 28).weekNumber();
    // 4 January always lies in week 1.
    const QDate vierter(jahr, 1, 4);
    j.erster = vierter.addDays(1 - vierter.dayOfWeek());
    j.letzter = j.erster.addDays(7 * j.wochen - 1);
    return j;
}

int WalListeJahr::woche(const QDate &tag) const
{
    if (!tag.isValid() || tag < erster || tag > letzter)
        return 0;
    return int(erster.daysTo(tag) / 7) + 1;
}

std::array<int, 12> WalListeJahr::monatsEnden() const
{
    std::array<int, 12> enden{};
    for (int m = 1; m <= 11; ++m) {
        const QDate ende = QDate(jahr, m, 1).addMonths(1).addDays(-1);
        enden[m - 1] = woche(ende);
    }
    enden[11] = wochen;
    return enden;
}

QString WalListeJahr::titel() const
{
    return "Wartungen vom " + erster.toString(QStringLiteral("dd.MM.yyyy")) + " bis "
        + letzter.toString(QStringLiteral("dd.MM.yyyy"));
}

QString WalListeZelle::code() const
{
    if (leer())
        return {};
    return QString::number(herkunft) + (erledigt ? QStringLiteral(".") : QString());
}

QString WalListeZelle::farbSchluessel() const
{
    if (leer())
        return {};
    return QString::number(herkunft) + (erledigt ? QStringLiteral("e") : QStringLiteral("o"));
}

QString WalListeSpalte::name(int code)
{
    switch (code) {
    case Msr: return QStringLiteral("MSR-Adresse");
    case Aggregat: return QStringLiteral("Aggregatebezeichnung");
    case Wartung: return QStringLiteral("Wartungsbezeichnung");
    case Abteilung: return QStringLiteral("Aggregat zust. Abteilung");
    case Intervall: return QStringLiteral("Intervall");
    default: return {};
    }
}

QString WalListeSpalte::titel(int code)
{
    switch (code) {
    case Msr: return QStringLiteral(" MSR-Adresse");
    case Aggregat: return QStringLiteral(" Aggregatebezeichnung");
    case Wartung: return QStringLiteral(" Wartungsbezeichnung");
    case Abteilung: return QStringLiteral(" Zust. Abteilung");
    case Intervall: return QStringLiteral("Intervall");
    default: return {};
    }
}

QString WalListeIntervall(const QVariant &typ, const QVariant &stunden, const QVariant &tage)
{
    if (typ.isNull() || typ.toInt() == 0)
        return {};
    if (typ.toInt() == 1)
        return stunden.toString() + " Std.";
    return tage.toString() + " Tage";
}

QString WalListeHinweis(const WalListeZelle &zelle, const QHash<int, QString> &herkunftNamen)
{
    if (zelle.leer())
        return {};
    const QString name = zelle.herkunft == 0 ? OhneHerkunft : herkunftNamen.value(zelle.herkunft);
    return name + (zelle.erledigt ? QStringLiteral(" (gepl./erl.)") : QStringLiteral(" (offen)"));
}

QList<WalListeZeile> WalListe::Lade(const WalListeJahr &jahr, const QSet<int> &abteilungen) const
{
    return lade(jahr, abteilungen, std::nullopt, {});
}

QList<WalListeZeile> WalListe::lade(const WalListeJahr &jahr, const QSet<int> &abteilungen,
                                    const std::optional<WalListeTeil> &teil, const QSet<int> &ohne) const
{
    QList<WalListeZeile> zeilen;
    // The row of each (item, task) pair; the list grows to tens of thousands of rows.
    QHash<QPair<int, int>, qsizetype> zeileVon;
    const auto zeile = [&](int agrId, int watId, const auto &fuellen) -> WalListeZeile & {
        const auto it = zeileVon.constFind({agrId, watId});
        if (it != zeileVon.constEnd())
            return zeilen[*it];
        WalListeZeile z;
        z.agrId = agrId;
        z.watId = watId;
        z.wochen.resize(jahr.wochen);
        fuellen(z);
        zeileVon.insert({agrId, watId}, zeilen.size());
        zeilen << std::move(z);
        return zeilen.last();
    };
    const auto gezeigt = [&](const QVariant &grpId) { return abteilungen.contains(grpId.isNull() ? 0 : grpId.toInt()); };
    // A part of the plan: the rows of some items only, or of all but some.
    const auto imTeil = [&](int agrId) { return teil ? teil->ids.contains(agrId) : !ohne.contains(agrId); };
    // Execution and due dates carry a time of day, so the last day runs to the next midnight.
    const QVariantList bereich{mitternacht(jahr.erster), mitternacht(jahr.letzter.addDays(1))};

    // Items and tasks are read once each and looked up: joining them to each of tens of
    // thousands of orders costs more than reading the orders themselves.
    struct Aggregat
    {
        QString msr, name, abteilung;
        QVariant grpId;
    };
    struct Aufgabe
    {
        QVariant typ, tage, stunden;
    };
    QHash<int, Aggregat> aggregate;
    QHash<int, Aufgabe> aufgaben;
    const auto aggregateLesen = [&](const QString &bedingung, const QVariantList &params) {
        for (const DbRow &r : m_db.rows("select a.Agr_Id, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name, a.Agr_GrpId"
                                        " from AgrDaten a left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
                                            + bedingung,
                                        params))
            aggregate.insert(r.at(0).toInt(), {r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4)});
    };
    const auto aufgabenLesen = [&](const QString &bedingung, const QVariantList &params) {
        for (const DbRow &r : m_db.rows("select Wat_Id, Wat_IntvTyp, Wat_IntvZeit, Wat_IntvStd from WatDaten" + bedingung,
                                        params))
            aufgaben.insert(r.at(0).toInt(), {r.at(1), r.at(2), r.at(3)});
    };
    // A part reads its own items, and the tasks its orders name come with the orders; the
    // whole plan reads all.
    bool gelesen = false;
    const auto stammdaten = [&](const DbRows &auftragsZeilen) {
        if (teil) {
            for (const DbRow &r : auftragsZeilen)
                if (!r.at(6).isNull())
                    aufgaben.insert(r.at(6).toInt(), {r.at(7), r.at(8), r.at(9)});
        }
        if (std::exchange(gelesen, true))
            return;
        if (teil) {
            aggregateLesen(" where " + teil->bedingung + " plan join (a index (" + teil->index + "), g index (PK_GRPDATEN))",
                           teil->params);
            return;
        }
        aggregateLesen({}, {});
        aufgabenLesen({}, {});
    };

    const auto auftraege = [&](bool offen) {
        const QString datum = offen ? QStringLiteral("w.Wal_SollDatum") : QStringLiteral("w.Wal_IstDatum");
        // For the whole plan open orders are few, so their status index narrows the year's
        // dates to them; the finished ones are nearly the whole year, where that index would
        // only add work. A part reads along its items, the status then only checked.
        const QString status = !offen ? QStringLiteral("w.Wal_Status + 0 > ?")
                             : teil   ? QStringLiteral("w.Wal_Status + 0 = ?")
                                      : QStringLiteral("w.Wal_Status = ?");
        const QString spalten = "w.Wal_AgrId, w.Wal_WatId, " + datum + ", w.Wal_Bezeichnung, w.Wal_HrkId, w.Wal_Id";
        const QString imJahr = datum + " >= ? and " + datum + " < ? and " + status;
        QVariantList params = bereich + QVariantList{int(StatusOffen)};
        DbRows rows;
        if (!teil) {
            rows = m_db.rows("select " + spalten + " from WalDaten w where " + imJahr, params);
        } else {
            // A part's items lead to their orders of the year through the index of item and
            // date, and each order to its task, in statements whose shape does not grow with
            // the items: the engine prepares a list of hundreds of ids longer than it reads
            // their rows. The site's index statistics stay those of its empty tables unless
            // someone computes them, and with them the engine would walk the year of the
            // whole site along the date alone: the part names its indexes. The item's id is
            // joined as a value ("+ 0"), or the engine hands a list of ids on to the orders
            // and then refuses the index of item and date.
            const QString index =
                offen ? QStringLiteral("IDX_WAL_AGRID_SOLLDATUM") : QStringLiteral("IDX_WAL_AGRID_ISTDATUM");
            rows = m_db.rows("select " + spalten + ", t.Wat_Id, t.Wat_IntvTyp, t.Wat_IntvZeit, t.Wat_IntvStd"
                                 " from AgrDaten a join WalDaten w on w.Wal_AgrId = a.Agr_Id + 0"
                                 " left join WatDaten t on t.Wat_Id = w.Wal_WatId where "
                                 + teil->bedingung + " and " + imJahr + " plan join (join (a index (" + teil->index
                                 + "), w index (" + index + ")), t index (PK_WATDATEN))",
                             teil->params + params);
        }
        if (rows.isEmpty())
            return;
        stammdaten(rows);
        // The later order of a week wins; sorted here, since a sort of the rows in the
        // database costs more than the whole read.
        struct Schluessel
        {
            qint64 zeit;
            int walId;
            qsizetype zeile;
        };
        std::vector<Schluessel> folge;
        folge.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            folge.push_back({rows[i].at(2).toDateTime().toMSecsSinceEpoch(), rows[i].at(5).toInt(), i});
        std::sort(folge.begin(), folge.end(), [](const Schluessel &a, const Schluessel &b) {
            return a.zeit != b.zeit ? a.zeit < b.zeit : a.walId < b.walId;
        });
        for (const Schluessel &k : folge) {
            const DbRow &r = rows[k.zeile];
            // An order whose item or task is gone has no row.
            const auto aggregat = aggregate.constFind(r.at(0).toInt());
            const auto aufgabe = r.at(1).isNull() ? aufgaben.constEnd() : aufgaben.constFind(r.at(1).toInt());
            if (aggregat == aggregate.constEnd() || aufgabe == aufgaben.constEnd() || !gezeigt(aggregat->grpId)
                || !imTeil(r.at(0).toInt()))
                continue;
            const int woche = jahr.woche(r.at(2).toDate());
            if (woche == 0)
                continue;
            WalListeZeile &z = zeile(r.at(0).toInt(), r.at(1).toInt(), [&](WalListeZeile &neu) {
                neu.texte[WalListeSpalte::Msr] = aggregat->msr;
                neu.texte[WalListeSpalte::Aggregat] = aggregat->name;
                neu.texte[WalListeSpalte::Wartung] = r.at(3).toString();
                neu.texte[WalListeSpalte::Abteilung] = aggregat->abteilung;
                neu.texte[WalListeSpalte::Intervall] = WalListeIntervall(aufgabe->typ, aufgabe->stunden, aufgabe->tage);
            });
            z.wochen[woche - 1] = {r.at(4).isNull() ? 0 : r.at(4).toInt(), !offen};
        }
    };
    auftraege(false);
    auftraege(true);

    // Forecast of the time-based tasks; a task due after the year has no date in it. The
    // tasks make their rows in the order of their ids, whichever way the database reads them,
    // so that a part of the plan lists them as the whole does.
    // A part's tasks come by its items, joined as with its orders: without index statistics
    // the engine would walk the index of interval and due date through every task of the site.
    const QString aggregat = teil ? QStringLiteral("t.Wat_AgrId = a.Agr_Id + 0") : QStringLiteral("a.Agr_Id = t.Wat_AgrId");
    const QString sql =
        "select a.Agr_Id, t.Wat_Id, t.Wat_IntvTyp, t.Wat_IntvZeit, t.Wat_IntvStd, a.Agr_GrpId, t.Wat_NWartDatum,"
        " a.Agr_Bezeichnung, a.Agr_BenAdr, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_HrkId, g.Grp_Name"
        " from WatDaten t join AgrDaten a on " + aggregat + " left join GrpDaten g on g.Grp_Id = a.Agr_GrpId"
        " where t.Wat_IntvTyp > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?";
    const QVariantList params{IntervallZaehler, KuerzestesIntervall, bereich.at(1)};
    DbRows rows = !teil ? m_db.rows(sql, params)
                        : m_db.rows(sql + " and " + teil->bedingung + " plan join (join (a index (" + teil->index
                                        + "), t index (IDX_WAT_AGRID)), g index (PK_GRPDATEN))",
                                    params + teil->params);
    std::sort(rows.begin(), rows.end(), [](const DbRow &a, const DbRow &b) { return a.at(1).toInt() < b.at(1).toInt(); });
    for (const DbRow &r : rows) {
        if (!gezeigt(r.at(5)) || !imTeil(r.at(0).toInt()))
            continue;
        const QList<QDate> termine = WplFaelligkeiten(r.at(6).toDate(), r.at(3).toInt(), jahr.erster, jahr.letzter);
        if (termine.isEmpty())
            continue;
        WalListeZeile &z = zeile(r.at(0).toInt(), r.at(1).toInt(), [&](WalListeZeile &neu) {
            neu.texte[WalListeSpalte::Msr] = r.at(8).toString();
            neu.texte[WalListeSpalte::Aggregat] = r.at(7).toString();
            neu.texte[WalListeSpalte::Wartung] = "[" + r.at(9).toString() + "] " + r.at(10).toString();
            neu.texte[WalListeSpalte::Abteilung] = r.at(12).toString();
            neu.texte[WalListeSpalte::Intervall] = WalListeIntervall(r.at(2), r.at(4), r.at(3));
        });
        const int herkunft = r.at(11).isNull() ? 0 : r.at(11).toInt();
        for (const QDate &termin : termine)
            z.wochen[jahr.woche(termin) - 1] = {herkunft, false};
    }
    return zeilen;
}

QList<WalListeZeile> WalListe::LadeSortiert(const WalListeJahr &jahr, const QSet<int> &abteilungen,
                                            const QList<int> &spalten) const
{
    QList<WalListeZeile> zeilen = Lade(jahr, abteilungen);
    Sortiere(zeilen, spalten);
    return zeilen;
}

WalListePortionen::WalListePortionen(const WalListeJahr &jahr, const QSet<int> &abteilungen, const QList<int> &spalten,
                                     int anzahl)
    : m_jahr(jahr), m_abteilungen(abteilungen), m_spalten(spalten), m_anzahl(anzahl)
{
}

bool WalListePortionen::passend(const QList<int> &spalten)
{
    return !spalten.isEmpty()
        && (spalten.first() == WalListeSpalte::Msr || spalten.first() == WalListeSpalte::Aggregat
            || spalten.first() == WalListeSpalte::Abteilung);
}

namespace {

// The case-blind key of an item by its MSR number and name, or by name and MSR number, as
// the two indexes of the register on these expressions hold it: the leading text, a
// separator below every character of a text, the other text. Their order is the list's
// order by those two columns.
QString aggregatSchluessel(int ersteSpalte)
{
    const QString msr = QStringLiteral("lower(coalesce(a.Agr_BenAdr, ''))");
    const QString name = QStringLiteral("lower(coalesce(a.Agr_Bezeichnung, ''))");
    const QString trenner = QStringLiteral(" || ascii_char(1) || ");
    return ersteSpalte == WalListeSpalte::Msr ? msr + trenner + name : name + trenner + msr;
}

} // namespace

QList<WalListeZeile> WalListePortionen::erste(Db &db)
{
    // The items of the shown departments by their texts that the plan is first sorted by (an
    // order may name a task of another item, so an item without tasks of its own may have
    // rows); the first part ends behind every item whose texts equal those of the last one
    // taken, as the sort knows no other order among them.
    // With every department hidden the plan is empty.
    if (m_abteilungen.isEmpty()) {
        m_alle = true;
        return {};
    }
    QList<int> spalten;
    for (int s : m_spalten) {
        if (s != WalListeSpalte::Msr && s != WalListeSpalte::Aggregat && s != WalListeSpalte::Abteilung)
            break;
        spalten << s;
    }
    struct Kandidat
    {
        int id;
        std::array<QString, WalListeSpalte::Anzahl> texte;
    };
    QList<Kandidat> kandidaten;
    QSet<int> gelesen;
    const QString spaltenListe = QStringLiteral("a.Agr_Id, a.Agr_GrpId, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name");
    const QString von = QStringLiteral(" from AgrDaten a left join GrpDaten g on g.Grp_Id = a.Agr_GrpId");
    const auto lesen = [&](const QString &sql, const QVariantList &params) {
        const DbRows rows = db.rows(sql, params);
        for (const DbRow &r : rows) {
            if (!m_abteilungen.contains(r.at(1).isNull() ? 0 : r.at(1).toInt()) || gelesen.contains(r.at(0).toInt()))
                continue;
            gelesen.insert(r.at(0).toInt());
            Kandidat k{r.at(0).toInt(), {}};
            k.texte[WalListeSpalte::Msr] = r.at(2).toString();
            k.texte[WalListeSpalte::Aggregat] = r.at(3).toString();
            k.texte[WalListeSpalte::Abteilung] = r.at(4).toString();
            kandidaten << k;
        }
        return rows;
    };
    // Led by an item's own text, the index of the key gives the first items without reading
    // the register: the first of them by the key, then every item whose leading texts equal
    // those of the last one read, which the key alone does not put in order. The part then
    // reaches its orders and tasks through the key up to the last of them.
    bool alleGelesen = true;
    std::optional<WalListeTeil> teil;
    if (spalten.first() == WalListeSpalte::Abteilung) {
        lesen(QStringLiteral("select ") + spaltenListe + von, {});
    } else {
        const QString schluessel = aggregatSchluessel(spalten.first());
        const QList<int> gezeigt(m_abteilungen.cbegin(), m_abteilungen.cend());
        // An expression: the department index would gather every shown item before the first.
        const QString abteilung = QStringLiteral("coalesce(a.Agr_GrpId, 0) in (") + sqlMarks(gezeigt.size()) + u')';
        QVariantList abteilungsIds;
        for (int id : gezeigt)
            abteilungsIds << id;
        const DbRows erste = lesen(QStringLiteral("select first ? ") + spaltenListe + u',' + schluessel + von
                                       + QStringLiteral(" where ") + abteilung + QStringLiteral(" order by ") + schluessel,
                                   QVariantList{m_anzahl} + abteilungsIds);
        if (erste.isEmpty()) {
            m_alle = true;
            return {};
        }
        alleGelesen = erste.size() < m_anzahl;
        const QString letzter = erste.constLast().at(5).toString();
        // Tied by the MSR number (or name) alone, the items that share it are ordered by their
        // department, which the key does not hold: the part may end among them.
        bool bisZumSchluessel = true;
        if (!alleGelesen) {
            bisZumSchluessel = spalten.size() > 1 && spalten.at(1) != WalListeSpalte::Abteilung;
            lesen(QStringLiteral("select ") + spaltenListe + von + QStringLiteral(" where ") + schluessel
                      + (bisZumSchluessel ? QStringLiteral(" = ?") : QStringLiteral(" starting with ?"))
                      + QStringLiteral(" and ") + abteilung,
                  QVariantList{bisZumSchluessel ? letzter : letzter.left(letzter.indexOf(QChar(1)) + 1)}
                      + abteilungsIds);
        }
        if (bisZumSchluessel)
            teil = WalListeTeil{schluessel + QStringLiteral(" <= ? and ") + abteilung,
                                QVariantList{letzter} + abteilungsIds,
                                spalten.first() == WalListeSpalte::Msr ? QStringLiteral("IDX_AGR_MSR_NAME_CI")
                                                                        : QStringLiteral("IDX_AGR_NAME_MSR_CI"),
                                {}};
    }
    const auto vor = [&spalten](const Kandidat &a, const Kandidat &b) {
        for (int s : spalten) {
            const int c = QString::compare(a.texte[s], b.texte[s], Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    std::sort(kandidaten.begin(), kandidaten.end(), vor);
    QList<int> ids;
    for (const Kandidat &k : kandidaten) {
        if (ids.size() >= m_anzahl && vor(kandidaten[ids.size() - 1], k))
            break;
        ids << k.id;
    }
    // Items that tie in their hundreds (all without a department, say) make no first part:
    // the rest is then the whole plan.
    if (ids.size() > MeisteIds)
        return {};
    m_alle = alleGelesen && ids.size() == kandidaten.size();
    m_erste = QSet<int>(ids.cbegin(), ids.cend());
    if (ids.isEmpty())
        return {};
    // Led by the department, or ending among items of one MSR number or name, the part names
    // its items one by one.
    if (!teil) {
        QVariantList params;
        for (int id : ids)
            params << id;
        teil = WalListeTeil{QStringLiteral("a.Agr_Id in (") + sqlMarks(ids.size()) + u')', params,
                            QStringLiteral("PK_AGRDATEN"), {}};
    }
    teil->ids = m_erste;
    QList<WalListeZeile> zeilen = WalListe(db).lade(m_jahr, m_abteilungen, teil, {});
    WalListe::Sortiere(zeilen, m_spalten);
    return zeilen;
}

QList<WalListeZeile> WalListePortionen::rest(Db &db) const
{
    QList<WalListeZeile> zeilen = WalListe(db).lade(m_jahr, m_abteilungen, std::nullopt, m_erste);
    WalListe::Sortiere(zeilen, m_spalten);
    return zeilen;
}

void WalListe::Sortiere(QList<WalListeZeile> &zeilen, const QList<int> &spalten, bool absteigend)
{
    // Each text folded once: a comparison that ignores case folds both texts at every step,
    // which for a year of a large site held the window for a quarter of a second.
    std::vector<std::vector<QString>> schluessel(spalten.size());
    for (qsizetype k = 0; k < spalten.size(); ++k) {
        schluessel[k].reserve(zeilen.size());
        for (const WalListeZeile &z : std::as_const(zeilen))
            schluessel[k].push_back(z.texte[spalten[k]].toCaseFolded());
    }
    std::vector<qsizetype> folge(zeilen.size());
    std::iota(folge.begin(), folge.end(), 0);
    std::stable_sort(folge.begin(), folge.end(), [&](qsizetype a, qsizetype b) {
        for (const std::vector<QString> &texte : schluessel) {
            const int c = texte[a].compare(texte[b]);
            if (c != 0)
                return absteigend ? c > 0 : c < 0;
        }
        return false;
    });
    QList<WalListeZeile> sortiert;
    sortiert.reserve(zeilen.size());
    for (qsizetype i : folge)
        sortiert << std::move(zeilen[i]);
    zeilen.swap(sortiert);
}

QList<int> WalListeDateien::Spalten(const std::optional<QStringList> &zeilen)
{
    QList<int> codes;
    if (!zeilen)
        return codes;
    for (const QString &zeile : *zeilen) {
        bool ok = false;
        const int code = ganzeZahl(zeile, &ok);
        if (ok && code >= 0 && code < WalListeSpalte::Anzahl && !codes.contains(code))
            codes << code;
    }
    return codes;
}

QList<QPair<int, bool>> WalListeDateien::Auswahl(const std::optional<QStringList> &zeilen)
{
    const QList<int> gezeigt = Spalten(zeilen);
    QList<QPair<int, bool>> auswahl;
    for (int code : gezeigt)
        auswahl << qMakePair(code, true);
    for (int code = 0; code < WalListeSpalte::Anzahl; ++code)
        if (!gezeigt.contains(code))
            auswahl << qMakePair(code, false);
    return auswahl;
}

QSet<int> WalListeDateien::Ausgeblendet(const std::optional<QStringList> &zeilen)
{
    QSet<int> ids;
    if (!zeilen)
        return ids;
    for (const QString &zeile : *zeilen) {
        bool ok = false;
        const int id = ganzeZahl(zeile, &ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

QHash<QString, QColor> WalListeDateien::Farben(const std::optional<QStringList> &zeilen)
{
    QHash<QString, QColor> farben;
    if (!zeilen)
        return farben;
    for (const QString &zeile : *zeilen) {
        const qsizetype strich = zeile.indexOf('-');
        if (strich < 0)
            continue;
        bool ok = false;
        const qint64 wert = zeile.mid(strich + 1).trimmed().toLongLong(&ok);
        if (ok)
            farben.insert(zeile.left(strich), fromWinColor(wert));
    }
    return farben;
}

QList<WalListeFarbe> WalListeFarben::Lade(Db &db, const std::optional<QStringList> &datei)
{
    QList<WalListeFarbe> farben{{0, OhneHerkunft, 0, 0}};
    for (const DbRow &r : db.rows(QStringLiteral("select Hrk_Id, Hrk_Bezeichnung from HrkDaten order by Hrk_Bezeichnung")))
        farben << WalListeFarbe{r.at(0).toInt(), r.at(1).toString(), 0, 0};
    if (!datei)
        return farben;
    for (const QString &zeile : *datei) {
        const qsizetype strich = zeile.indexOf('-');
        bool idOk = false, wertOk = false;
        const int id = strich >= 1 ? zeile.left(strich - 1).toInt(&idOk) : 0;
        const qint64 wert = zeile.mid(strich + 1).trimmed().toLongLong(&wertOk);
        // A damaged line ends the reading; the colours read so far stay.
        if (!idOk || !wertOk)
            break;
        for (qsizetype i = farben.size() - 1; i >= 0; --i)
            if (farben[i].id == id) {
                (zeile.at(strich - 1) == 'o' ? farben[i].offen : farben[i].erledigt) = wert;
                break;
            }
    }
    return farben;
}

QStringList WalListeFarben::Zeilen(const QList<WalListeFarbe> &farben)
{
    QStringList zeilen;
    for (const WalListeFarbe &f : farben)
        zeilen << QString::number(f.id) + "o-" + QString::number(f.offen)
               << QString::number(f.id) + "e-" + QString::number(f.erledigt);
    return zeilen;
}
