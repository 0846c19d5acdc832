#include "CounterTree.h"

#include "CounterFormat.h"
#include "Db.h"
#include "TreeRules.h"
#include "VarGlobal.h"

#include <QSet>

#include <algorithm>

std::optional<int> ZaehlerIntervall(const QVariant &intervallCode)
{
    if (intervallCode.isNull() || !intervallCode.isValid())
        return std::nullopt;
    return ZaehlerIntervallTage(intervallCode);
}

bool ZaehlerImModus(ZaehlerModus modus, const ZaehlerEintrag &eintrag, const QDateTime &jetzt)
{
    switch (modus) {
    case ZaehlerModus::Alle:
        return true;
    case ZaehlerModus::Verfallen: {
        const std::optional<int> tage = ZaehlerIntervall(eintrag.intervall);
        return eintrag.wert && tage && eintrag.wert->datum.addDays(*tage) < QDateTime(jetzt.date(), QTime(0, 0));
    }
    case ZaehlerModus::OhneWert:
        return !eintrag.wert;
    case ZaehlerModus::Handablesung:
        return eintrag.erfassung == 2;
    }
    return false;
}

ZaehlerStatus ZaehlerStatusVon(const ZaehlerEintrag &eintrag, const QDateTime &jetzt)
{
    if (!eintrag.wert)
        return StatusOhneWert;
    const int tage = ZaehlerIntervall(eintrag.intervall).value_or(0);
    return jetzt <= eintrag.wert->datum.addDays(2 + tage) ? StatusGueltig : StatusUeberschritten;
}

bool langeMsrNummern(Db &db)
{
    return db.value("select Sys_ParWert from SysDaten where Sys_Id = ?", {103}).toString().trimmed() == QLatin1String("1");
}

QString msrText(const QVariant &lbnBezeichnung, const QVariant &benAdr, bool lange)
{
    return (lange && !lbnBezeichnung.isNull() ? lbnBezeichnung : benAdr).toString();
}

namespace {

Zaehlwert readingOf(const DbRow &r)
{
    return {r["Zwn_Id"].toInt(),     r["Zwn_AgrId"].toInt(),   r["Zwn_Zaehler"].toDouble(),
            r["Zwn_Delta"].toDouble(), r["Zwn_Datum"].toDateTime(), r["Zwn_Status"].toInt()};
}

// An item from the columns Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung, in this order:
// by position, as it is read for every item of the site.
ZaehlerKnoten knotenOf(const DbRow &r)
{
    ZaehlerKnoten k;
    k.agrId = r.at(0).toInt();
    k.parentId = r.at(1).toInt();
    k.benAdr = r.at(2).toString();
    k.bezeichnung = r.at(3).toString();
    return k;
}

} // namespace

ZaehlerBaum CounterTree::build(ZaehlerModus modus, const QDateTime &jetzt, bool manualOrder)
{
    ZaehlerBaum baum;
    const DbRows roots = m_db.rows("select first 1 Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung from AgrDaten "
                                   "where Agr_ParentId < ? order by Agr_Id",
                                   {KeinParent});
    if (roots.isEmpty())
        return baum;
    baum.wurzel = knotenOf(roots.first());
    const int rootId = baum.wurzel->agrId;

    // The items read plainly and their first manual position grouped over the positions alone:
    // grouped together, the engine would sort every item with its texts.
    QHash<int, int> firstPositions;
    for (const DbRow &r : m_db.rows("select Idx_AgrId, min(Idx_Pos) from IdxDaten group by Idx_AgrId"))
        firstPositions.insert(r.at(0).toInt(), r.at(1).toInt());
    QHash<int, ZaehlerKnoten> items;
    for (const DbRow &r : m_db.rows("select Agr_Id, Agr_ParentId, Agr_BenAdr, Agr_Bezeichnung from AgrDaten")) {
        ZaehlerKnoten k = knotenOf(r);
        k.idxPos = firstPositions.value(k.agrId);
        items.insert(k.agrId, k);
    }

    QHash<int, ZaehlerKnoten> nodes;
    for (const DbRow &r : m_db.rows("select a.Agr_Id, a.Agr_ZErfassung, a.Agr_ZIntervall, a.Agr_ZSpsName, z.* "
                                    "from AgrDaten a left outer join ZwnDaten z on z.Zwn_AgrId = a.Agr_Id "
                                    "where a.Agr_ZtyId > ? and a.Agr_Id <> ? "
                                    "order by a.Agr_Id, z.Zwn_Datum desc nulls last, z.Zwn_Id desc",
                                    {OhneZaehlertyp, rootId})) {
        const int agrId = r["Agr_Id"].toInt();
        if (nodes.contains(agrId))
            continue; // an older second current row left by the collector
        ZaehlerEintrag e{agrId, r["Agr_ZErfassung"].toInt(), r["Agr_ZIntervall"], r["Agr_ZSpsName"].toString(), {}};
        if (!r["Zwn_Id"].isNull())
            e.wert = readingOf(r);
        if (!ZaehlerImModus(modus, e, jetzt))
            continue;
        ZaehlerKnoten k = items.value(agrId);
        k.zaehler = e;
        nodes.insert(agrId, k);
    }

    // The branches leading to the counters, each ancestor once.
    const QList<int> counters = nodes.keys();
    for (int agrId : counters) {
        QSet<int> seen{agrId};
        int parent = nodes.value(agrId).parentId;
        while (parent != rootId && !nodes.contains(parent) && !seen.contains(parent)) {
            seen.insert(parent);
            if (!items.contains(parent)) {
                ZaehlerKnoten missing;
                missing.agrId = parent;
                missing.parentId = rootId;
                missing.gefunden = false;
                nodes.insert(parent, missing);
                break;
            }
            nodes.insert(parent, items.value(parent));
            parent = items.value(parent).parentId;
        }
    }

    for (const ZaehlerKnoten &k : std::as_const(nodes))
        baum.kinder[k.parentId].append(k);
    for (QList<ZaehlerKnoten> &siblings : baum.kinder) {
        std::sort(siblings.begin(), siblings.end(), [manualOrder](const ZaehlerKnoten &a, const ZaehlerKnoten &b) {
            if (manualOrder && a.idxPos != b.idxPos)
                return a.idxPos < b.idxPos;
            const int c = compareCaptions(a.bezeichnung, b.bezeichnung);
            return c != 0 ? c < 0 : a.agrId < b.agrId;
        });
    }
    return baum;
}

ZwlTreeSettings ZwlTreeSettings::parse(const std::optional<QStringList> &lines)
{
    ZwlTreeSettings s;
    if (!lines || lines->size() < 2)
        return s;
    bool modeOk = false;
    bool ratioOk = false;
    const int mode = lines->at(0).trimmed().toInt(&modeOk);
    const double ratio = FmtSettings.toDouble(lines->at(1).trimmed(), &ratioOk);
    if (!modeOk || mode < 1 || mode > 4 || !ratioOk || ratio <= 0 || ratio >= 1)
        return s;
    s.modus = static_cast<ZaehlerModus>(mode);
    s.treeFaktor = ratio;
    return s;
}

QStringList ZwlTreeSettings::lines() const
{
    return {QString::number(static_cast<int>(modus)), FmtSettings.toString(treeFaktor < 0.05 ? 0.2 : treeFaktor)};
}
