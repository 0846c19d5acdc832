#include "WalGenEngine.h"

#include "Clock.h"
#include "DmWatDb.h"
#include "SqlInList.h"
#include "ValueRanges.h"
#include "VarVexaProf.h"
#include "WalGenRules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Tasks per transaction: few enough that a second workstation waits only a moment for
// the rows and the reference counter locked here, and that a cancel takes effect soon.
constexpr int AufgabenJeTransaktion = 100;

const QString WatSpalten = QStringLiteral(
    "w.Wat_Id, w.Wat_AgrId, w.Wat_UWatId, w.Wat_IntvTyp, w.Wat_IntvStd, w.Wat_IntvZeit, w.Wat_VwzStd, "
    "w.Wat_VwzZeit, w.Wat_LWartStd, w.Wat_NWartStd, w.Wat_LWartDatum, w.Wat_NWartDatum");

std::optional<int> ganz(const QVariant &v)
{
    return isNullValue(v) ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<qint64> gross(const QVariant &v)
{
    return isNullValue(v) ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

std::optional<QDateTime> datum(const QVariant &v)
{
    return isNullValue(v) ? std::nullopt : std::optional<QDateTime>(v.toDateTime());
}

template <typename T>
QVariant wert(const std::optional<T> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

WatWerte werte(const DbRow &r)
{
    WatWerte t;
    t.watId = r["Wat_Id"].toInt();
    t.agrId = r["Wat_AgrId"].toInt();
    t.intvTyp = r["Wat_IntvTyp"].toInt();
    t.intvStd = ganz(r["Wat_IntvStd"]);
    t.intvZeit = ganz(r["Wat_IntvZeit"]);
    t.vwzStd = ganz(r["Wat_VwzStd"]);
    t.vwzZeit = ganz(r["Wat_VwzZeit"]);
    t.lWartStd = gross(r["Wat_LWartStd"]);
    t.nWartStd = gross(r["Wat_NWartStd"]);
    t.lWartDatum = datum(r["Wat_LWartDatum"]);
    t.nWartDatum = datum(r["Wat_NWartDatum"]);
    return t;
}

// A task as the run found it at its start, with the department of its item.
struct Kandidat
{
    WatWerte werte;
    int abteilung = 0;
};

// One transaction of the run. What it did counts only once committed.
struct Stapel
{
    explicit Stapel(Tx &t) : tx(t), anlage(t) {}
    Tx &tx;
    WartungAnlage anlage;
    // The tasks locked by this transaction, with the values it gave them.
    QHash<int, WatWerte> gesperrt;
    int geprueft = 0;
    int faellig = 0;
    QList<int> behandelt; // sub-tasks handled with their superior task
};

class Lauf
{
public:
    Lauf(Db &db, const WalGenAuftrag &auftrag, const WalGenEngine::Fortschritt &fortschritt)
        : m_db(db), m_auftrag(auftrag), m_fortschritt(fortschritt),
          m_h(QDateTime(auftrag.bisDatum.addDays(1), QTime(0, 0)))
    {
    }

    // Both passes; false when cancelled.
    bool generiere()
    {
        lade();
        return durchlauf(m_oben, false) && durchlauf(m_waisen, true);
    }

    const WalGenStand &stand() const { return m_stand; }
    // The tasks skipped, in the order the run met them, with why.
    const QList<std::pair<int, QString>> &uebersprungen() const { return m_uebersprungen; }

private:
    // The tasks of items that exist, the readings and the sub-tasks of each task, read
    // once at the start; each task is read again under its lock before it is advanced.
    void lade()
    {
        const QSet<int> abteilungen(m_auftrag.abteilungen.cbegin(), m_auftrag.abteilungen.cend());
        // An item without department reads as department 0.
        for (const DbRow &r : m_db.rows("select " + WatSpalten + ", a.Agr_GrpId as Abteilung "
                                        "from WatDaten w join AgrDaten a on a.Agr_Id = w.Wat_AgrId "
                                        "order by w.Wat_Id")) {
            const QVariant ober = r["Wat_UWatId"];
            const Kandidat k{werte(r), r["Abteilung"].toInt()};
            if (!isNullValue(ober) && ober.toInt() > 0)
                m_unter[ober.toInt()] << k.werte.watId;
            if (!abteilungen.contains(k.abteilung))
                continue;
            if (isNullValue(ober))
                m_oben << k;
            else if (ober.toInt() > 0)
                m_waisen << k;
        }
        for (const DbRow &r : m_db.rows("select Zwn_AgrId, Zwn_Zaehler from ZwnDaten "
                                        "order by Zwn_Datum nulls first, Zwn_Id"))
            m_zaehler.insert(r.at(0).toInt(), r.at(1).toDouble());
        m_stand.schritte = int(m_oben.size() + m_waisen.size());
    }

    // What one transaction did; it counts only once committed.
    struct Ertrag
    {
        int geprueft = 0;
        int faellig = 0;
        QList<int> behandelt;
    };

    bool durchlauf(const QList<Kandidat> &kandidaten, bool waisen)
    {
        for (qsizetype i = 0; i < kandidaten.size(); i += AufgabenJeTransaktion) {
            const qsizetype ende = std::min(kandidaten.size(), i + AufgabenJeTransaktion);
            zaehle(stapelOderEinzeln(kandidaten, i, ende, waisen));
            m_stand.schritt += int(ende - i);
            if (m_fortschritt && !m_fortschritt(m_stand))
                return false;
        }
        return true;
    }

    void zaehle(const Ertrag &s)
    {
        m_stand.geprueft += s.geprueft;
        m_stand.faellig += s.faellig;
        for (const int id : s.behandelt)
            m_behandelt.insert(id);
        if (s.faellig > 0)
            AgrWatNeuLaden = true;
    }

    // A transaction the database refuses is run again task by task, so that the one task
    // it cannot write is skipped and every other one still gets its orders. What the
    // workstation cannot change by going on ends the run: a lost connection, and rows
    // that another workstation still holds after the lock timeout.
    Ertrag stapelOderEinzeln(const QList<Kandidat> &kandidaten, qsizetype von, qsizetype bis, bool waisen)
    {
        try {
            return stapel(kandidaten, von, bis, waisen);
        } catch (const DbError &e) {
            if (e.isConnectionLost() || e.isOutcomeUnknown() || e.isLockConflict())
                throw;
            if (bis - von == 1) {
                ueberspringen(kandidaten[von].werte.watId, e.message());
                return {};
            }
        }
        Ertrag summe;
        for (qsizetype j = von; j < bis; ++j) {
            const Ertrag s = stapelOderEinzeln(kandidaten, j, j + 1, waisen);
            summe.geprueft += s.geprueft;
            summe.faellig += s.faellig;
            summe.behandelt += s.behandelt;
        }
        return summe;
    }

    Ertrag stapel(const QList<Kandidat> &kandidaten, qsizetype von, qsizetype bis, bool waisen)
    {
        // Run again from its start after a lost race, so nothing of a lost attempt counts.
        return m_db.retrying([&](Tx &tx) {
            Stapel stapel(tx);
            QList<const WatWerte *> offen;
            for (qsizetype j = von; j < bis; ++j)
                if (!waisen || !m_behandelt.contains(kandidaten[j].werte.watId))
                    offen << &kandidaten[j].werte;
            sperre(stapel, offen, waisen);
            for (const WatWerte *t : offen)
                aufgabe(stapel, *t, waisen);
            stapel.anlage.finish();
            return Ertrag{stapel.geprueft, stapel.faellig, stapel.behandelt};
        });
    }

    void ueberspringen(int watId, const QString &grund)
    {
        if (m_ausgelassen.contains(watId))
            return;
        m_ausgelassen.insert(watId);
        m_uebersprungen.append({watId, grund});
    }

    std::optional<double> zaehler(int agrId) const
    {
        const auto it = m_zaehler.constFind(agrId);
        return it == m_zaehler.cend() ? std::nullopt : std::optional<double>(*it);
    }

    bool pruefe(WatWerte &t, bool waisen)
    {
        return erzeugbar(t, [&](WatWerte &w, const std::optional<double> &z) {
            return WalGenRules::pruefeFaelligkeit(w, z, m_h, m_auftrag.nachholen, waisen);
        });
    }

    // Whether the rule makes the task due and its order can be made. A task counted by
    // hours whose item's reading, or whose advanced values, its INTEGER counter columns
    // cannot hold (an outside collector writes readings without the entry's checks) is
    // skipped, named with the reason, and not tried again in this run.
    template <typename Regel>
    bool erzeugbar(WatWerte &t, Regel &&regel)
    {
        if (m_ausgelassen.contains(t.watId))
            return false;
        const std::optional<double> z = zaehler(t.agrId);
        const bool nachStunden = (t.intvTyp == 1 || t.intvTyp == 3) && t.intvStd.value_or(0) > 1;
        if (nachStunden && z && !ValueRanges::ganzzahlig(*z)) {
            ueberspringen(t.watId, ValueRanges::zaehlerstand().refusal(*z));
            return false;
        }
        // An interval in days beyond its range (stored before it had one) would carry the
        // dates past any the columns hold.
        const bool nachZeit = t.intvTyp > 1 && t.intvZeit.value_or(0) > 1;
        if (const QString refusal = nachZeit ? ValueRanges::ofColumn("Wat_IntvZeit")->refusal(*t.intvZeit) : QString();
            !refusal.isEmpty()) {
            ueberspringen(t.watId, refusal);
            return false;
        }
        if (!regel(t, z))
            return false;
        for (const std::optional<qint64> &wert : {t.lWartStd, t.nWartStd})
            if (wert && !ValueRanges::ganzzahlig(double(*wert))) {
                ueberspringen(t.watId,
                              ValueRanges::zaehlerstand(QStringLiteral("Nächster Zählerstand")).refusal(double(*wert)));
                return false;
            }
        return true;
    }

    // Locks the tasks of the transaction that were due at the start, with the sub-tasks
    // that go with them, in one statement, and has the order creation read what their
    // orders copy in a few more. A task not due at the start is passed over without a lock:
    // the first check is the only one.
    void sperre(Stapel &s, const QList<const WatWerte *> &tasks, bool waisen)
    {
        QList<int> ids;
        for (const WatWerte *t : tasks) {
            WatWerte probe = *t;
            if (!pruefe(probe, waisen))
                continue;
            ids << t->watId;
            if (!waisen)
                ids << m_unter.value(t->watId);
        }
        // By ascending id, as the lock order has them: the statement walks the key's index.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
            for (const DbRow &r : s.tx.rows("select " + WatSpalten + " from WatDaten w where w.Wat_Id in (" + marks
                                                + ") order by w.Wat_Id with lock",
                                            params))
                s.gesperrt.insert(r["Wat_Id"].toInt(), werte(r));
        });
        s.anlage.preload(s.gesperrt.keys());
    }

    std::optional<WatWerte> gesperrt(const Stapel &s, int watId) const
    {
        const auto t = s.gesperrt.constFind(watId);
        return t == s.gesperrt.cend() ? std::nullopt : std::optional<WatWerte>(*t);
    }

    // A due task is checked again on its locked row, and again after each order until it
    // is no longer due.
    void aufgabe(Stapel &s, const WatWerte &gelesen, bool waisen)
    {
        ++s.geprueft;
        auto t = gesperrt(s, gelesen.watId); // none: not due at the start, or gone since
        if (!t)
            return;
        while (pruefe(*t, waisen)) {
            auftrag(s, *t);
            if (!waisen)
                unteraufgaben(s, *t);
            ++s.geprueft;
        }
    }

    // The task's new values first: the order takes its due date from them.
    void auftrag(Stapel &s, const WatWerte &t)
    {
        s.gesperrt.insert(t.watId, t);
        s.anlage.advance(t.watId, wert(t.lWartStd), wert(t.nWartStd), wert(t.lWartDatum), wert(t.nWartDatum));
        s.anlage.CreateWartung(t.watId, false, m_auftrag.letzterMa, m_auftrag.istDatum);
        ++s.faellig;
    }

    void unteraufgaben(Stapel &s, const WatWerte &oben)
    {
        const QList<int> unter = m_unter.value(oben.watId);
        if (unter.isEmpty())
            return;
        ++s.geprueft;
        for (const int id : unter) {
            s.behandelt << id;
            auto t = gesperrt(s, id);
            if (t && erzeugbar(*t, [&](WatWerte &w, const std::optional<double> &z) {
                    return WalGenRules::pruefeUnteraufgabe(w, z, oben.lWartDatum, m_h);
                }))
                auftrag(s, *t);
        }
    }

    Db &m_db;
    const WalGenAuftrag &m_auftrag;
    const WalGenEngine::Fortschritt &m_fortschritt;
    const QDateTime m_h;
    QList<Kandidat> m_oben;
    QList<Kandidat> m_waisen;
    QHash<int, QList<int>> m_unter;
    QHash<int, double> m_zaehler;
    QSet<int> m_behandelt;
    QSet<int> m_ausgelassen; // skipped: not tried again
    QList<std::pair<int, QString>> m_uebersprungen;
    WalGenStand m_stand;
};

int schreibeLog(Tx &tx, const WalGenAuftrag &auftrag, const WalGenStand &stand)
{
    const QDateTime bis(auftrag.bisDatum, QTime(0, 0));
    const QDateTime jetzt = Clock::now();
    const int wgeId = tx.nextId("WgeDaten");
    tx.exec("insert into WgeDaten (Wge_Id, Wge_BisDatum, Wge_IstDatum, Wge_Nachholen, Wge_LMab, Wge_AnzP, "
            "Wge_AnzW, Wge_Bearbeiter) values (?, ?, ?, ?, ?, ?, ?, ?)",
            {wgeId, bis, jetzt, auftrag.nachholen, auftrag.letzterMa, stand.geprueft, stand.faellig,
             auftrag.bearbeiter});
    for (const int grpId : auftrag.abteilungen)
        tx.exec("insert into WgaDaten (Wga_Id, Wga_BisDatum, Wga_IstDatum, Wga_WgeId, Wga_GrpId, Wga_Bearbeiter) "
                "values (?, ?, ?, ?, ?, ?)",
                {tx.nextId("WgaDaten"), bis, jetzt, wgeId, grpId, auftrag.bearbeiter});
    return wgeId;
}

// The skipped tasks with the names the user knows them by.
QList<WalGenUebersprungen> benannt(Db &db, const QList<std::pair<int, QString>> &uebersprungen)
{
    QList<int> ids;
    for (const auto &u : uebersprungen)
        ids << u.first;
    QHash<int, std::pair<QString, QString>> namen;
    forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
        for (const DbRow &r : db.rows("select w.Wat_Id, w.Wat_Nummer, w.Wat_Bezeichnung, a.Agr_Bezeichnung "
                                      "from WatDaten w left outer join AgrDaten a on a.Agr_Id = w.Wat_AgrId "
                                      "where w.Wat_Id in (" + marks + ")",
                                      params))
            namen.insert(r.at(0).toInt(), {r.at(3).toString(), QStringLiteral("[") + r.at(1).toString()
                                                                   + QStringLiteral("] ") + r.at(2).toString()});
    });
    QList<WalGenUebersprungen> result;
    for (const auto &[watId, grund] : uebersprungen)
        result.append({watId, namen.value(watId).first, namen.value(watId).second, grund});
    return result;
}

} // namespace

QString WalGenErgebnis::uebersprungenText() const
{
    if (uebersprungen.isEmpty())
        return {};
    QStringList zeilen{QStringLiteral("Folgende Wartungen wurden nicht generiert:")};
    for (const WalGenUebersprungen &u : uebersprungen)
        zeilen << QStringLiteral("<%1> %2: %3").arg(u.aggregat, u.wartung, u.grund);
    return zeilen.join(u'\n');
}

WalGenEngine::WalGenEngine(Db &db) : m_db(db) {}

void WalGenEngine::BereinigeUWat()
{
    m_db.exec("update WatDaten u set u.Wat_UWatId = null where u.Wat_UWatId > ? and not exists "
              "(select 1 from WatDaten o where o.Wat_Id = u.Wat_UWatId)",
              {0});
}

WalGenErgebnis WalGenEngine::run(const WalGenAuftrag &auftrag, const Fortschritt &fortschritt)
{
    WalGenErgebnis e;
    Lauf lauf(m_db, auftrag, fortschritt);
    try {
        BereinigeUWat();
        e.abgeschlossen = lauf.generiere();
        if (e.abgeschlossen)
            e.wgeId = m_db.retrying([&](Tx &tx) { return schreibeLog(tx, auftrag, lauf.stand()); });
        e.uebersprungen = benannt(m_db, lauf.uebersprungen());
    } catch (const DbError &fehler) {
        e.abgeschlossen = false;
        e.fehler = fehler.message();
    }
    e.stand = lauf.stand();
    return e;
}
