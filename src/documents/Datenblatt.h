#pragma once

// One run of the equipment data sheets: the state of the sheet being drawn (position, header
// flag, middle column, the item), the page frame and the sections. The master-data sections
// are in AggregatdatenDrucken.cpp, the lists (tasks, readings, life record) in
// DatenblattListen.cpp.

#include "AggregatdatenDrucken.h"
#include "Db.h"
#include "PrintJob.h"

#include <QHash>
#include <QString>

class Datenblatt
{
public:
    Datenblatt(Db &db, const AgrDruckOptionen &optionen);
    void drucken(const QList<int> &agrIds);

private:
    struct Knoten
    {
        int parentId = -1;
        QString bezeichnung;
    };

    // The statements of a run share one transaction: one consistent view of the data, and
    // no transaction started and committed for each of the many small reads.
    Tx &sql() { return *m_tx; }
    QVariant v(const char *column) const { return m_agr.value(QLatin1String(column)); }
    QString t(const char *column) const { return v(column).toString(); }

    void seiten(const QList<int> &agrIds);
    // Run set-up: the look-up tables read once.
    void nachschlagenLaden();
    QHash<int, QString> texte(const QString &abfrage);
    void aggregatLaden(int agrId);

    // Page frame.
    void seitenKopf();
    bool seitenPruefung();
    void abschnittStart();
    void trenner(int bei);
    void neueSeiteMitKopf();

    // Master-data sections.
    void allgemein();
    void dokumente();
    void lieferant();
    void technischeDaten();
    void zaehlerDefinition();
    void kosten();
    void bemerkungen();
    void artikel();
    // The text of an article line: description, order number and supplier in brackets.
    QString artikelText(const DbRow &row) const;

    // List sections.
    void wartungen();
    void wartung(const DbRow &wat, const QString &einheit, const DbRows &anweisungen, const DbRows &teile);
    void zaehlwerte();
    void lebenslauf();
    void lebKurzIst(const DbRows &rows);
    void lebListe(const DbRows &rows);
    void lebKurzSollIst(bool mitZaehler);
    void lebDetail();
    DbRows lebenslaufNachIstDatum();
    QString feedback(const DbRow &wal) const;
    QString zaehlerEinheit() const;
    bool hatZaehler() const { return !v("Agr_ZTyId").isNull(); }

    Db &m_db;
    Tx *m_tx = nullptr;
    AgrDruckOptionen o;
    PrintJob m_job;

    QHash<int, Knoten> m_alle;
    QHash<int, QString> m_zst, m_pri, m_kst, m_zty, m_zei, m_zer, m_zin, m_wpr, m_hrk;
    QHash<int, DbRow> m_kon, m_sts;
    QHash<int, DbRows> m_typZeilen;

    int m_agrId = 0;
    DbRow m_agr;
    bool m_gefunden = false;
    QString m_bezeichnung, m_typ, m_msr, m_pfad;
    int y = 0;
    int m_kopf = 0;
    int xMitte = 0;
};
