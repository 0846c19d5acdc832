/*
 * Loads one life record entry with its remark, holds the edits in memory and writes back only what
 * differs. Two maps carry the state: m_loaded is what the database held at the last load or save,
 * m_current what the user sees, and the difference between them decides both isModified and the
 * update statement. The remark is compared the same way but lives in a WfbDaten row, which save
 * creates when the entry has none.
 */
#include "InfoEntry.h"

#include "Clock.h"
#include "Db.h"

namespace {

// This list drives loading, comparing and saving. A column set through setValue but not named here
// can be read back, yet isModified does not notice it and save does not write it.
const QStringList Columns{"Wal_IstDatum",    "Wal_SollDatum",   "Wal_Bezeichnung", "Wal_MabId",
                          "Wal_Zaehlerstand", "Wal_FbIntStd",    "Wal_FbIntKosten", "Wal_FbErsKosten",
                          "Wal_FbExtKosten", "Wal_FbSonKosten", "Wal_FbTotKosten"};

// Upper case makes the lookup independent of how a caller spells the column.
QString key(const QString &column)
{
    return column.toUpper();
}

} // namespace

std::optional<InfoEntry> InfoEntry::load(Db &db, int walId)
{
    // The left joins keep the entry loadable when its item or the item's counter unit is not
    // found.
    const auto wal = db.row("select w.*, a.Agr_Bezeichnung, z.Zei_Bezeichnung from WalDaten w "
                            "left join AgrDaten a on a.Agr_Id = w.Wal_AgrId "
                            "left join ZeiDaten z on z.Zei_Id = a.Agr_ZEinheit where w.Wal_Id = ?",
                            {walId});
    if (!wal)
        return std::nullopt;
    InfoEntry e;
    e.m_walId = walId;
    e.m_referenz = wal->value("Wal_Referenz").toString();
    e.m_itemName = wal->value("Agr_Bezeichnung").toString();
    e.m_unit = wal->value("Zei_Bezeichnung").isNull() ? QStringLiteral("Std.") : wal->value("Zei_Bezeichnung").toString();
    for (const QString &column : Columns)
        e.m_loaded.insert(key(column), wal->value(column));
    e.m_current = e.m_loaded;
    // With several remark rows the one with the lowest id is used. Without one m_wfbId stays 0,
    // which tells save to insert.
    if (const auto wfb = db.row("select first 1 Wfb_Id, Wfb_Bezeichnung from WfbDaten where Wfb_WalId = ? order by Wfb_Id",
                                {walId})) {
        e.m_wfbId = wfb->at(0).toInt();
        e.m_bemerkungLoaded = e.m_bemerkung = wfb->at(1).toString();
    }
    return e;
}

QVariant InfoEntry::value(const QString &column) const
{
    return m_current.value(key(column));
}

void InfoEntry::setValue(const QString &column, const QVariant &value)
{
    m_current.insert(key(column), value);
}

void InfoEntry::setDatumGetippt(const QDateTime &datum)
{
    // An invalid date clears the field and also drops the typed mark, so save then leaves the due
    // date alone.
    setValue("Wal_IstDatum", datum.isValid() ? QVariant(datum) : QVariant());
    m_datumGetippt = datum.isValid();
}

void InfoEntry::setDatumJetzt()
{
    setValue("Wal_IstDatum", Clock::now());
    m_datumGetippt = false;
}

void InfoEntry::setAufwand(Db &db, const QVariant &stunden)
{
    setValue("Wal_FbIntStd", stunden);
    const QVariant mabId = value("Wal_MabId");
    // Without a staff member, or without a rate for them, the rate is 0. With a rate of 80, 2.5
    // hours cost 200.
    const double rate = mabId.isNull() ? 0.0
                                       : db.value("select s.Sts_Ansatz from MabDaten m left join StsDaten s on "
                                                  "s.Sts_Id = m.Mab_StsId where m.Mab_Id = ?",
                                                  {mabId})
                                             .toDouble();
    const double kosten = rate * stunden.toDouble();
    // An equal amount keeps its stored value; a null one is replaced even when the result is 0.
    if (value("Wal_FbIntKosten").isNull() || value("Wal_FbIntKosten").toDouble() != kosten)
        setValue("Wal_FbIntKosten", kosten);
    // Null parts count as 0: 200 internal, 50 for spares and nothing else make 250.
    setValue("Wal_FbTotKosten", value("Wal_FbIntKosten").toDouble() + value("Wal_FbErsKosten").toDouble()
                                    + value("Wal_FbExtKosten").toDouble() + value("Wal_FbSonKosten").toDouble());
}

bool InfoEntry::isModified() const
{
    if (m_bemerkung != m_bemerkungLoaded)
        return true;
    for (const QString &column : Columns)
        if (m_current.value(key(column)) != m_loaded.value(key(column)))
            return true;
    return false;
}

void InfoEntry::save(Db &db)
{
    // Has to come before the comparison below, or the new due date would miss the update. The null
    // check matters because setValue can clear the date without resetting the mark.
    if (m_datumGetippt && !value("Wal_IstDatum").isNull())
        setValue("Wal_SollDatum", value("Wal_IstDatum"));
    QStringList sets;
    QVariantList params;
    for (const QString &column : Columns)
        if (m_current.value(key(column)) != m_loaded.value(key(column))) {
            sets << column + " = ?";
            params << m_current.value(key(column));
        }
    const bool remark = m_bemerkung != m_bemerkungLoaded;
    // The new id goes into a local copy first. If the transaction throws, m_wfbId is still 0 and
    // the next save inserts again instead of updating a row that was rolled back.
    int wfbId = m_wfbId;
    db.transaction([&](Tx &tx) {
        // Without a changed column the statement would have an empty set list, so it is left out
        // when only the remark changed.
        if (!sets.isEmpty())
            tx.exec("update WalDaten set " + sets.join(", ") + " where Wal_Id = ?", QVariantList(params) << m_walId);
        if (remark && wfbId != 0)
            tx.exec("update WfbDaten set Wfb_Bezeichnung = ? where Wfb_Id = ?", {m_bemerkung, wfbId});
        else if (remark) {
            wfbId = tx.nextId("WfbDaten");
            tx.exec("insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung) values (?, ?, ?)",
                    {wfbId, m_walId, m_bemerkung});
        }
    });
    // Reached only after the transaction went through; from here on the saved state is the one to
    // compare with.
    m_wfbId = wfbId;
    m_loaded = m_current;
    m_bemerkungLoaded = m_bemerkung;
    m_datumGetippt = false;
}
