#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class Db;

// An information entry of the life record: a WalDaten row of origin 12 with the remark in
// its feedback row. Edits are kept here and saved together in one transaction.
class InfoEntry
{
public:
    static std::optional<InfoEntry> load(Db &db, int walId);

    int walId() const { return m_walId; }
    QString referenz() const { return m_referenz; }
    QString itemName() const { return m_itemName; }
    // The unit of the item's counter, "Std." without one.
    QString unit() const { return m_unit; }

    // Columns of WalDaten by name (Wal_IstDatum, Wal_Bezeichnung, Wal_MabId,
    // Wal_Zaehlerstand, Wal_FbIntStd, Wal_FbIntKosten, ...), as edited.
    QVariant value(const QString &column) const;
    void setValue(const QString &column, const QVariant &value);
    QString bemerkung() const { return m_bemerkung; }
    void setBemerkung(const QString &text) { m_bemerkung = text; }

    // A date typed into "Datum:" also becomes the due date on saving; the date button sets
    // the present moment and leaves the due date alone.
    void setDatumGetippt(const QDateTime &datum);
    void setDatumJetzt();
    // The internal costs from the hours and the staff member's hourly rate, and the total.
    void setAufwand(Db &db, const QVariant &stunden);

    bool isModified() const;
    // Writes the changed columns of the entry and its remark in one transaction. Throws
    // DbError; the edits then stay as they are.
    void save(Db &db);

private:
    int m_walId = 0;
    QString m_referenz;
    QString m_itemName;
    QString m_unit;
    QHash<QString, QVariant> m_loaded;
    QHash<QString, QVariant> m_current;
    int m_wfbId = 0;
    QString m_bemerkungLoaded;
    QString m_bemerkung;
    bool m_datumGetippt = false;
};
