#include "WalPlanung.h"

#include "ArtListStore.h"
#include "Db.h"
#include "Terminampel.h"
#include "WorkOrderRules.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

constexpr int ErsteStandard = 12;
constexpr int LetzteStandard = 36;

// Hours as half-hour rows; nullopt when the text is no number.
std::optional<int> halbstunden(const QString &stunden)
{
    bool ok = false;
    const double h = QString(stunden).replace(u',', u'.').trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return int(h * 2);
}

// The rows of a small master table by id, read only when a column asks for them.
class Stammzeilen
{
public:
    Stammzeilen(Db &db, const QString &sql) : m_db(db), m_sql(sql) {}
    QVariant value(const QVariant &id, const QString &column)
    {
        if (isNullValue(id))
            return {};
        if (!m_geladen) {
            for (const DbRow &r : m_db.rows(m_sql))
                m_zeilen.insert(r.at(0).toInt(), r);
            m_geladen = true;
        }
        const auto it = m_zeilen.constFind(id.toInt());
        return it == m_zeilen.cend() ? QVariant() : it->value(column);
    }

private:
    Db &m_db;
    QString m_sql;
    bool m_geladen = false;
    QHash<int, DbRow> m_zeilen;
};

// The open orders of `bedingung` (with its parameters), by due date; with `grpId` >= 0
// only those of equipment of that department; with `anzahl` the first so many.
QList<OffeneWartung> offene(Db &db, const QStringList &feldIds, int grpId, const QString &bedingung = {},
                            const QVariantList &bedingungParams = {}, int anzahl = 0)
{
    QStringList wo;
    QVariantList params;
    if (grpId >= 0) {
        wo << QStringLiteral("Agr_GrpId = ?");
        params << grpId;
    }
    if (!bedingung.isEmpty())
        wo << bedingung;
    const DbRows rows = db.rows("select * from WALOFFEN"
                                    + (wo.isEmpty() ? QString() : " where " + wo.join(QStringLiteral(" and ")))
                                    + " order by Wal_SollDatum" + (anzahl > 0 ? QStringLiteral(" rows ?") : QString()),
                                params + bedingungParams + (anzahl > 0 ? QVariantList{anzahl} : QVariantList{}));
    Stammzeilen mab(db, "select Mab_Id, m.* from MabDaten m");
    Stammzeilen wpr(db, "select Wpr_Id, p.* from WprDaten p");
    Stammzeilen grp(db, "select Grp_Id, g.* from GrpDaten g");
    QList<OffeneWartung> liste;
    liste.reserve(rows.size());
    for (const DbRow &r : rows) {
        OffeneWartung w;
        w.walId = r["Wal_Id"].toInt();
        w.herkunft = r["Wal_Herkunft"].toInt();
        w.sollDatum = r["Wal_SollDatum"];
        w.maxDatum = r["Wal_MaxDatum"];
        for (const QString &feld : feldIds) {
            const QString art = feld.left(3).toUpper();
            if (art == u"WAL" || art == u"AGR")
                w.werte << (r.contains(feld) ? r[feld] : QVariant());
            else if (art == u"MAB")
                w.werte << mab.value(r["Wal_MabId"], feld);
            else if (art == u"WPR")
                w.werte << wpr.value(r["Wal_WprId"], feld);
            else if (art == u"GRP")
                w.werte << grp.value(r["Agr_GrpId"], feld);
            else
                w.werte << QVariant();
        }
        liste << w;
    }
    return liste;
}

} // namespace

AktiveZeilen aktiveZeilen(const QString &p56, const QString &p57)
{
    AktiveZeilen z;
    const std::optional<int> erste = p56.trimmed().isEmpty() ? ErsteStandard : halbstunden(p56);
    if (erste && *erste >= 0 && *erste < PlanerZeilen)
        z.erste = *erste;
    const std::optional<int> letzte = p57.trimmed().isEmpty() ? LetzteStandard : halbstunden(p57);
    z.letzte = letzte && *letzte > z.erste && *letzte < PlanerZeilen ? *letzte : z.erste + 1;
    return z;
}

int terminTyp(int herkunft)
{
    if (herkunft <= 10)
        return 15;
    return herkunft == 11 ? 14 : 13;
}

bool offenSetzenMoeglich(const QVariant &absTyp, bool rw)
{
    return rw && !isNullValue(absTyp) && absTyp.toInt() >= 13;
}

int listenBild(int herkunft, const QVariant &sollDatum, const QVariant &maxDatum, const QDateTime &jetzt)
{
    if (herkunft == 13)
        return 35;
    if (herkunft == 11)
        return 25;
    return Terminampel(AmpelArt::Planung, sollDatum.toDateTime(), maxDatum.toDateTime(), {}, jetzt);
}

QList<OffeneWartung> WalPlanung::offeneWartungen(const QStringList &feldIds, int grpId)
{
    return offene(m_db, feldIds, grpId);
}

OffenePortionen::OffenePortionen(const QStringList &feldIds, int grpId, int anzahl)
    : m_feldIds(feldIds), m_grpId(grpId), m_anzahl(anzahl)
{
}

QList<OffeneWartung> OffenePortionen::erste(Db &db)
{
    QList<OffeneWartung> erste = offene(db, m_feldIds, m_grpId, {}, {}, m_anzahl);
    if (erste.size() < m_anzahl)
        return {};
    // The orders due at the same moment as the last one read are ordered by the list's second
    // column, and the part may hold only some of them: they go with the rest, so that the part
    // stays as long however many orders share a moment on a large site.
    const QVariant letzte = erste.last().sollDatum;
    const auto zugleich = [&letzte](const OffeneWartung &w) {
        return isNullValue(letzte) ? isNullValue(w.sollDatum) : w.sollDatum == letzte;
    };
    while (!erste.isEmpty() && zugleich(erste.last()))
        erste.removeLast();
    if (!erste.isEmpty()) {
        m_grenze = erste.last().sollDatum;
        return erste;
    }
    // Every order read is due at that moment: the part holds all that are.
    m_grenze = letzte;
    return isNullValue(letzte) ? offene(db, m_feldIds, m_grpId, QStringLiteral("Wal_SollDatum is null"))
                               : offene(db, m_feldIds, m_grpId, QStringLiteral("Wal_SollDatum = ?"), {letzte});
}

QList<OffeneWartung> OffenePortionen::rest(Db &db) const
{
    if (!m_grenze)
        return offene(db, m_feldIds, m_grpId);
    return isNullValue(*m_grenze) ? offene(db, m_feldIds, m_grpId, QStringLiteral("Wal_SollDatum is not null"))
                                  : offene(db, m_feldIds, m_grpId, QStringLiteral("Wal_SollDatum > ?"), {*m_grenze});
}

WalPlanung::Einplanung WalPlanung::einplanen(int walId, int mabId, const QDateTime &start)
{
    ArtListStore ersatzteile(m_db, ArtListTyp::ERS);
    return m_db.retrying([&](Tx &tx) {
        Einplanung e;
        // The parts' articles and stock come before the order in the lock order.
        ersatzteile.locks(tx, walId, {}).take(tx);
        // The lock makes a second workstation planning the same order wait for this one,
        // and this one read the status the other left.
        const auto wal = tx.row("select Wal_Status, Wal_PlanStd, Wal_Herkunft, Wal_AgrId, Wal_Bezeichnung, "
                                "Wal_Referenz from WalDaten where Wal_Id = ? with lock",
                                {walId});
        if (!wal)
            return e;
        e.referenz = wal->value("Wal_Referenz").toString();
        if (wal->value("Wal_Status").toInt() != StatusOffen) {
            e.ergebnis = Ergebnis::NichtMehrOffen;
            return e;
        }
        const int typ = terminTyp(wal->value("Wal_Herkunft").toInt());
        QVariant absTyp;
        QVariant titel;
        if (const QVariant name = tx.value("select Abt_Name from AbtDaten where Abt_Id = ?", {typ}); name.isValid()) {
            absTyp = typ;
            const QVariant agr = tx.value("select Agr_Bezeichnung from AgrDaten where Agr_Id = ?", {wal->value("Wal_AgrId")});
            titel = agr.isValid() ? name.toString().toUpper() + u' ' + agr.toString() : name.toString();
        }
        e.absId = tx.nextId("AbsDaten");
        tx.exec("insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_WalId, Abs_Text, Abs_Start, Abs_Ende, "
                "Abs_Titel) values (?, ?, ?, ?, ?, ?, ?, ?)",
                {e.absId, mabId, absTyp, walId, wal->value("Wal_Bezeichnung"), start,
                 terminEnde(start, wal->value("Wal_PlanStd")), titel});
        tx.exec("update WalDaten set Wal_Status = ?, Wal_MabId = ?, Wal_IstDatum = ? where Wal_Id = ?",
                {int(StatusGeplant), mabId, start, walId});
        ersatzteile.save(tx, walId, entriesOf(ersatzteile.load(tx, walId)), true);
        e.ergebnis = Ergebnis::Geplant;
        return e;
    });
}

bool WalPlanung::offenSetzen(int absId)
{
    ArtListStore ersatzteile(m_db, ArtListTyp::ERS);
    return m_db.retrying([&](Tx &tx) {
        // The order's parts' articles and stock, and the order, come before the appointment in
        // the lock order.
        const QVariant geplant = tx.value("select Abs_WalId from AbsDaten where Abs_Id = ?", {absId});
        ersatzteile.locks(tx, geplant.toInt(), {}).add(QStringLiteral("AbsDaten"), absId).take(tx);
        const auto abs = tx.row("select Abs_WalId from AbsDaten where Abs_Id = ? with lock", {absId});
        if (!abs)
            return false;
        const QVariant walId = abs->value("Abs_WalId");
        if (!isNullValue(walId) && tx.row("select Wal_Id from WalDaten where Wal_Id = ? with lock", {walId})) {
            tx.exec("update WalDaten set Wal_Status = ?, Wal_MabId = null, Wal_IstDatum = null where Wal_Id = ?",
                    {int(StatusOffen), walId});
            ersatzteile.save(tx, walId.toInt(), entriesOf(ersatzteile.load(tx, walId.toInt())), false);
        }
        tx.exec("delete from AbsDaten where Abs_Id = ?", {absId});
        return true;
    });
}
