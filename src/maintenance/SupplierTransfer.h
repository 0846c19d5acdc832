#pragma once

#include <QList>
#include <QString>

class Db;

struct TauschAggregat
{
    int agrId = 0;
    QString hierarchie; // the names of its ancestors from the top item down, joined by "/"
    QString name;
};

struct TauschArtikel
{
    int artId = 0;
    QString bezeichnung;
    QString techBez;
    QString bstNummer;
};

// A task, or with `erledigt` a work order (of any status), and its item.
struct TauschWartung
{
    int id = 0;
    bool erledigt = false;
    QString bezeichnung;
    QString aggregat;
};

// What the old supplier supplies: items and articles by name, tasks then work orders by
// item name.
struct TauschListen
{
    QList<TauschAggregat> aggregate;
    QList<TauschArtikel> artikel;
    QList<TauschWartung> wartungen;
};

// The ticked rows of the three lists.
struct TauschAuswahl
{
    QList<int> agrIds;
    QList<int> artIds;
    QList<int> watIds;
    QList<int> walIds;
    int anzahl() const { return int(agrIds.size() + artIds.size() + watIds.size() + walIds.size()); }
};

// Moves the supplier of items, articles, tasks and work orders from one company to another.
class SupplierTransfer
{
public:
    explicit SupplierTransfer(Db &db) : m_db(db) {}

    TauschListen listen(int alteKonId) const;
    // "Firma;  Strasse;  PLZ Ort"; empty when the company does not exist.
    QString firmenText(int konId) const;
    // Gives the chosen rows that still have the old supplier the new one, all in one
    // transaction; returns how many rows changed. Throws DbError and changes nothing when
    // the new supplier no longer exists.
    int tauschen(int alteKonId, int neueKonId, TauschAuswahl auswahl);

private:
    Db &m_db;
};
