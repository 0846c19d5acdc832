#include "WalGenEngine.h"

#include "Clock.h"
#include "DmWatDb.h"
#include "SqlInList.h"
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

    bool durchlauf(const QList<Kandidat> &kandidaten, bool waisen)
    {
        for (qsizetype i = 0; i < kandidaten.size(); i += AufgabenJeTransaktion) {
            const qsizetype ende = std::min(kandidaten.size(), i + AufgabenJeTransaktion);
            // Run again from its start after a lost race, so nothing of a lost attempt counts.
            struct Ertrag
            {
                int geprueft, faellig;
                QList<int> behandelt;
            };
            const Ertrag s = m_db.retrying([&](Tx &tx) {
                Stapel stapel(tx);
                QList<const WatWerte *> offen;
                for (qsizetype j = i; j < ende; ++j)
                    if (!waisen || !m_behandelt.contains(kandidaten[j].werte.watId))
                        offen << &kandidaten[j].werte;
                sperre(stapel, offen, waisen);
                for (const WatWerte *t : offen)
                    aufgabe(stapel, *t, waisen);
                stapel.anlage.finish();
                return Ertrag{stapel.geprueft, stapel.faellig, stapel.behandelt};
            });
            m_stand.geprueft += s.geprueft;
            m_stand.faellig += s.faellig;
            m_stand.schritt += int(ende - i);
            for (const int id : s.behandelt)
                m_behandelt.insert(id);
            if (s.faellig > 0)
                AgrWatNeuLaden = true;
            if (m_fortschritt && !m_fortschritt(m_stand))
                return false;
        }
        return true;
    }

    std::optional<double> zaehler(int agrId) const
    {
        const auto it = m_zaehler.constFind(agrId);
        return it == m_zaehler.cend() ? std::nullopt : std::optional<double>(*it);
    }

    bool pruefe(WatWerte &t, bool waisen) const
    {
        return WalGenRules::pruefeFaelligkeit(t, zaehler(t.agrId), m_h, m_auftrag.nachholen, waisen);
    }

    // Locks the tasks of the transaction that were due at the start, with the sub-tasks
    // that go with them, in one statement, and has the order creation read what their
    // orders copy in a few more. A task not due at the start is passed over without a lock:
    // the first check is the only one.
    void sperre(Stapel &s, const QList<const WatWerte *> &tasks, bool waisen) const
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
        forIdPortions(ids, [&](const QString &marks, const QVariantList &params) {
            for (const DbRow &r :
                 s.tx.rows("select " + WatSpalten + " from WatDaten w where w.Wat_Id in (" + marks + ") with lock", params))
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
            if (t && WalGenRules::pruefeUnteraufgabe(*t, zaehler(t->agrId), oben.lWartDatum, m_h))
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

} // namespace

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
    } catch (const DbError &fehler) {
        e.abgeschlossen = false;
        e.fehler = fehler.message();
    }
    e.stand = lauf.stand();
    return e;
}
