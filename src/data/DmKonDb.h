#pragma once

#include "CachedDataset.h"
#include "DisplayDataset.h"

#include <QObject>
#include <QSet>

// A one-line text of a record and whether the record exists.
struct LookupText
{
    QString text;
    bool vorhanden = true;
};

// The contacts data module: the address register (companies, contact persons,
// categories, supplier evaluations and their answer lists), the one-line texts of a
// supplier and a contact person, and which companies and contact persons are in use.
class TDBKon : public QObject
{
    Q_OBJECT
public:
    // Opens the register (OpenKonTab).
    explicit TDBKon(Db &db, QObject *parent = nullptr);
    ~TDBKon() override;

    // (Re)opens companies, contact persons, categories, evaluations and the answer
    // lists, and reloads the companies in use.
    void OpenKonTab();

    // "Firma, Strasse, PLZ Ort, K-Nr. Knr" of a company, each part only when filled. An id
    // of 0 or less gives an empty text that counts as found; an unknown id one that does not.
    LookupText LieferantenText(int konId);
    // "Name, Abteilung, Tel. …, Fax …, E-Mail" of a contact person, the same way.
    LookupText MitarbeiterText(int kopId);

    // Contact persons that may not be deleted (purchase orders name them, or categories are
    // assigned to them).
    void LadeDelKop();
    const QSet<int> &LBKop() const { return m_lbKop; }
    // Companies that equipment items, articles, purchase orders (also through their
    // contact persons), tasks or work orders refer to.
    void LadeDelKon();
    // The condition on a company row aliased "k" under which the address register marks it
    // as in use and refuses its delete.
    static QString firmaVerwendet();
    const QSet<int> &LBKon() const { return m_lbKon; }
    // The database's delete test of a company: 1 when it may be deleted.
    int KonVerwendet(int konId);

    DisplayDataset IBQKon;
    CachedDataset IBQKop;
    CachedDataset IBQKat;
    CachedDataset IBQLfb;
    CachedDataset IBQLfe;
    CachedDataset IBQLfi;
    CachedDataset IBQLfk;
    CachedDataset IBQLfq;
    CachedDataset IBQLfr;
    CachedDataset IBQLfs;
    CachedDataset IBQLft;
    CachedDataset IBQLfu;

    // Opened by their users.
    DisplayDataset IBQFir;
    DisplayDataset IBQAKon;
    CachedDataset IBQKonLfs;
    CachedDataset IBKategorie;

private:
    Db &m_db;
    QSet<int> m_lbKop;
    QSet<int> m_lbKon;
};

extern TDBKon *DBKon;
