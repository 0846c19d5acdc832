/*
 * Reads the branch of the item tree under a start item and groups its items by type, so that ticks
 * on types become a list of item ids. TypenLaden fills the two lists the other methods share: the
 * nodes in tree order and one row per type with its count. The ticks live in the type rows, where
 * typen() or alleAnwaehlen can change them. angewaehlt and AuswahlUebergeben only read, so
 * TypenLaden has to run first; before it they give 0 and an empty list.
 */
#include "AgrTypAuswahl.h"

#include "Db.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>

void AgrTypAuswahl::TypenLaden(Db &db, int startId)
{
    m_knoten.clear();
    m_typen.clear();
    // One statement for the whole register; the branch is walked in memory.
    QHash<int, Knoten> alle;
    QHash<int, QList<int>> kinder;
    for (const DbRow &row : db.rows(QStringLiteral(
             "select Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_AtpId from AgrDaten order by Agr_Id"))) {
        Knoten k{row.at(0).toInt(), row.at(1).isNull() ? -1 : row.at(1).toInt(), row.at(2).toString(),
                 row.at(3).isNull() ? -1 : row.at(3).toInt()};
        alle.insert(k.agrId, k);
        kinder[k.parentId] << k.agrId;
    }
    if (alle.contains(startId)) {
        QSet<int> gesehen;
        QList<int> stapel{startId};
        while (!stapel.isEmpty()) {
            const int id = stapel.takeLast();
            // Parents running in a circle are not walked twice.
            if (gesehen.contains(id))
                continue;
            gesehen.insert(id);
            m_knoten << alle.value(id);
            const QList<int> &unter = kinder.value(id);
            // Pushed in reverse because the stack gives back its last entry first: children 3, 5
            // and 8 go on as 8, 5, 3, so 3 and its whole branch are listed before 5.
            for (auto it = unter.rbegin(); it != unter.rend(); ++it)
                stapel << *it;
        }
    }

    QList<int> typIds;
    int ohneTyp = 0;
    QHash<int, int> anzahl;
    for (const Knoten &k : m_knoten) {
        if (k.atpId == -1) {
            ++ohneTyp;
            continue;
        }
        if (!anzahl.contains(k.atpId))
            typIds << k.atpId;
        ++anzahl[k.atpId];
    }
    m_typen << Typ{-1, QStringLiteral(" *ohne Typ"), ohneTyp, false, true};
    QHash<int, DbRow> typTabelle;
    for (const DbRow &row : db.rows(QStringLiteral("select Atp_Id, Atp_Bezeichnung, Atp_Ebene from AtpDaten")))
        typTabelle.insert(row.at(0).toInt(), row);
    QList<Typ> gefunden;
    for (const int id : typIds) {
        // The items of such a type stay in m_knoten, but without a row they are neither counted
        // nor handed over.
        if (!typTabelle.contains(id))
            continue;
        const DbRow &row = typTabelle[id];
        const bool ebene = row.at(2).toInt() == 1;
        gefunden << Typ{id, " " + row.at(1).toString(), anzahl.value(id), ebene, !ebene};
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_typen += gefunden;
    std::stable_sort(m_typen.begin(), m_typen.end(),
                     [&collator](const Typ &a, const Typ &b) { return collator.compare(a.name, b.name) < 0; });
}

void AgrTypAuswahl::alleAnwaehlen(bool an)
{
    for (Typ &t : m_typen)
        t.angewaehlt = an && !t.ebene;
}

int AgrTypAuswahl::angewaehlt() const
{
    int summe = 0;
    for (const Typ &t : m_typen)
        if (t.angewaehlt)
            summe += t.anzahl;
    return summe;
}

QList<int> AgrTypAuswahl::AuswahlUebergeben() const
{
    QList<int> ids;
    for (const Typ &t : m_typen) {
        if (!t.angewaehlt || t.ebene)
            continue;
        for (const Knoten &k : m_knoten)
            if (k.atpId == t.atpId)
                ids << k.agrId;
    }
    return ids;
}
