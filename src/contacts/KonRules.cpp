/*
 * Keeps the address register's decisions out of its windows, as plain functions plus one small
 * class for label sheets. One group turns row values into pictures, filter texts and yes or no
 * answers without touching the database. Another reads and writes the per-user settings file. The
 * database functions that change rows put check and change into one transaction, so that both see
 * the same state. EtikettenBogen keeps its position between calls, so one object has to serve a
 * whole print job.
 */
#include "KonRules.h"

#include "Db.h"
#include "DmKonDb.h"
#include "Paths.h"
#include "TextFile.h"
#include "VarGlobal.h"

#include <QDate>
#include <QFile>
#include <QTextStream>

namespace KonRegeln {

QList<int> standardFeldNrs()
{
    return {1, 11, 3, 4, 5, 6, 7};
}

// The first matching column decides. An empty list gives false, the company view.
bool istPersonenAnsicht(const QStringList &feldIds)
{
    for (const QString &id : feldIds)
        if (id.startsWith(QLatin1String("KOP"), Qt::CaseInsensitive))
            return true;
    return false;
}

QString katNr(const QString &katNrDerPerson)
{
    return katNrDerPerson.isEmpty() ? QStringLiteral("-0-") : katNrDerPerson;
}

// Each id becomes a wildcard pattern, and "^" joins them: 3 and 12 give "*-3-*^*-12-*". The dashes
// on both sides keep category 3 from matching a row of category 13, and OhneKategorie matches the
// "-0-" from katNr.
QString kategorieBedingung(const QList<int> &katIds)
{
    QStringList muster;
    for (int id : katIds)
        muster << QStringLiteral("*-%1-*").arg(id);
    return muster.join(QLatin1Char('^'));
}

// Status 0 to 3 lead to images 2 to 5, the ones adressBildNamen has texts for.
int statusBild(const QVariant &lfbStatus)
{
    if (lfbStatus.isNull() || lfbStatus.toString().isEmpty())
        return 2;
    return lfbStatus.toInt() + 2;
}

QHash<int, QString> adressBildNamen()
{
    return {{1, QStringLiteral("Firma verwendet")},
            {20, QStringLiteral("Firma und Person verwendet")},
            {2, QStringLiteral("nicht beurteilt")},
            {3, QStringLiteral("nicht freigegeben")},
            {4, QStringLiteral("bedingt freigegeben")},
            {5, QStringLiteral("freigegeben")}};
}

int verwendungsBild(bool firmaVerwendet, bool personVerwendet)
{
    const int anzahl = int(firmaVerwendet) + int(personVerwendet);
    return anzahl == 0 ? -1 : anzahl == 1 ? 1 : 20;
}

// Read-only mode is tested first and overrules the other conditions.
bool loeschbar(bool verwendet, bool personenAnsicht, bool hatPerson, bool readOnly)
{
    if (readOnly)
        return false;
    return !verwendet || (personenAnsicht && hatPerson);
}

QString fensterTitel(int zeilen)
{
    return QStringLiteral("Adresskartei (%1)").arg(zeilen);
}

// Only the first "@" counts: "a@" fails (1 < 1), "a@b" passes (1 < 2).
bool istMailLink(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at >= 0 && at < text.size() - 1;
}

bool istWebLink(const QString &text)
{
    return text.toUpper().startsWith(QLatin1String("WWW."));
}

// Users without a number share the file ending in 000.
QString profilPfad()
{
    const QString nr = LoginPerNr.isEmpty() ? QStringLiteral("000") : LoginPerNr;
    return subFolder(PfadDB, QStringLiteral("ProFiles")) + "/KON1" + nr + ".ini";
}

Profil profilLesen(const QString &fileName)
{
    const auto lines = TextFile::readLines(fileName, SettingsFileLimits);
    Profil profil;
    if (!lines) {
        profilSchreiben(fileName, profil);
        return profil;
    }
    for (const QString &line : *lines) {
        // Both labels are five characters long, so the value starts at position 5. Anything but
        // exactly "JA" counts as off.
        const bool ja = line.mid(5) == QLatin1String("JA");
        if (line.contains(QLatin1String("FILT:")))
            profil.filter = ja;
        else if (line.contains(QLatin1String("SUCH:")))
            profil.suche = ja;
    }
    return profil;
}

void profilSchreiben(const QString &fileName, const Profil &profil)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return; // a lost profile only means filter and search start off
    QTextStream out(&file);
    out << "FILT:" << (profil.filter ? "JA" : "NEIN") << "\n";
    out << "SUCH:" << (profil.suche ? "JA" : "NEIN") << "\n";
}

QStringList orteZurPlz(Db &db, const QString &plz)
{
    QStringList orte;
    for (const DbRow &r : db.rows("select Plz_Ort from PLZDaten where Plz_Nr = ?", {plz}))
        if (!r.at(0).toString().isEmpty())
            orte << r.at(0).toString();
    return orte;
}

// A row in KafDaten means switched off. Deleting first keeps a repeated switching off from leaving
// two rows.
void kategorieFilterSetzen(Db &db, int benId, int katId, bool eingeschaltet)
{
    db.transaction([&](Tx &tx) {
        tx.exec("delete from KafDaten where Kaf_BenId = ? and Kaf_KatId = ?", {benId, katId});
        if (!eingeschaltet)
            tx.exec("insert into KafDaten (Kaf_BenId, Kaf_KatId) values (?, ?)", {benId, katId});
    });
}

bool firmaLoeschen(Db &db, int konId)
{
    return db.transaction([&](Tx &tx) {
        if (tx.row("select k.Kon_Id from KonDaten k where k.Kon_Id = ? and (" + TDBKon::firmaVerwendet() + ")",
                   {konId}))
            return false;
        tx.exec("delete from KonDaten where Kon_Id = ?", {konId});
        return true;
    });
}

// The evaluation takes the company's id as its own Lfb_Id, so the count finds it directly. The
// lock holds the company row until the transaction ends, so it cannot vanish before the insert.
bool beurteilungSicherstellen(Db &db, int konId)
{
    return db.transaction([&](Tx &tx) {
        if (tx.value("select count(*) from LfbDaten where Lfb_Id = ?", {konId}).toInt() > 0
            || !tx.row("select Kon_Id from KonDaten where Kon_Id = ? with lock", {konId}))
            return false;
        tx.exec("insert into LfbDaten (Lfb_Id, Lfb_KonId, Lfb_Status) values (?, ?, ?)", {konId, konId, NichtBeurteilt});
        return true;
    });
}

// Only lines whose check mark and stored id disagree are written. New ids are not handed back in
// `zeilen`, so the caller must reload before writing again, or the same line is inserted twice.
bool zuordnungenSchreiben(Db &db, int kopId, const QList<Zuordnung> &zeilen)
{
    return db.transaction([&](Tx &tx) {
        bool geschrieben = false;
        for (const Zuordnung &z : zeilen) {
            if (z.katId <= 0)
                continue;
            if (z.zugeordnet && z.kasId <= 0) {
                tx.exec("insert into KasDaten (Kas_Id, Kas_KopId, Kas_KatId) values (?, ?, ?)",
                        {tx.nextId(QStringLiteral("KasDaten")), kopId, z.katId});
                geschrieben = true;
            } else if (!z.zugeordnet && z.kasId > 0) {
                tx.exec("delete from KasDaten where Kas_Id = ?", {z.kasId});
                geschrieben = true;
            }
        }
        return geschrieben;
    });
}

QString kriteriumText(const QVariant &id, const QList<std::pair<int, QString>> &liste)
{
    // Without this test an empty id would become 0 and could match a list entry with key 0.
    if (id.isNull() || id.toString().isEmpty())
        return QStringLiteral("--");
    for (const auto &[key, text] : liste)
        if (key == id.toInt())
            return text;
    return QStringLiteral("--");
}

// An evaluation due today is not included, nor is one without a date, because SQL comparisons with
// null do not hold.
QList<DbRow> verfalleneBeurteilungen(Db &db, const QDate &heute)
{
    return db.rows("select * from KonDaten, LfbDaten where Kon_Id = Lfb_KonId and Lfb_NDatum < ? order by Kon_Firma",
                   {heute});
}

// The limits match the size of Marken, which keeps the indexes in naechster inside the array.
EtikettenBogen::EtikettenBogen(int zeilen, int spalten, const Marken &marken)
    : m_zeilen(qBound(1, zeilen, 10)), m_spalten(qBound(1, spalten, 3)), m_marken(marken)
{
}

void EtikettenBogen::weiter()
{
    if (++m_platz.spalte > m_spalten) {
        m_platz.spalte = 1;
        ++m_platz.zeile;
    }
}

std::optional<EtikettPlatz> EtikettenBogen::naechster(const std::function<bool(int zeile, int spalte)> &passt)
{
    // Only free slots that did not fit are counted. Marked ones are cleared as they are passed, so
    // the loop still ends. On a 2 × 2 sheet with the first slot marked and nothing fitting, it
    // tries three slots there and one on sheet 2, then gives up.
    for (int versucht = 0; versucht < m_zeilen * m_spalten;) {
        if (m_platz.zeile > m_zeilen) {
            ++m_platz.seite;
            m_platz.zeile = 1;
            m_platz.spalte = 1;
        }
        bool &marke = m_marken[m_platz.spalte - 1][m_platz.zeile - 1];
        if (marke) {
            marke = false;
            weiter();
            continue;
        }
        // The slot is copied before moving on, because the walk advances whether or not the label
        // fits.
        const EtikettPlatz platz = m_platz;
        weiter();
        if (passt(platz.zeile, platz.spalte))
            return platz;
        ++versucht;
    }
    return std::nullopt;
}

} // namespace KonRegeln
