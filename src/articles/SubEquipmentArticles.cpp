/*
 * Collects the articles of a task's equipment item and the items below it, and adds up the checked
 * ones. lesen goes from the task to its item and walks the tree with a stack, giving a row for an
 * item's own article and one for each parts-list entry. summen turns such rows, with their check
 * marks, into one quantity per article.
 */
#include "SubEquipmentArticles.h"

#include "Db.h"

#include <QSet>

QList<AgrArtikelZeile> SubEquipmentArticles::lesen(int watId, const QList<int> &imListe, QString *agrBezeichnung)
{
    const auto task = m_db.row("select a.Agr_Id, a.Agr_Bezeichnung from WatDaten w join AgrDaten a on a.Agr_Id = "
                               "w.Wat_AgrId where w.Wat_Id = ?",
                               {watId});
    if (agrBezeichnung)
        *agrBezeichnung = task ? task->at(1).toString() : QString();
    if (!task)
        return {};
    const QSet<int> checked(imListe.cbegin(), imListe.cend());

    QList<AgrArtikelZeile> zeilen;
    const auto addRow = [&](const DbRow &item, const QVariant &artId, double anzahl) {
        // An empty name counts as none.
        const auto art = m_db.row("select Art_Bezeichnung, Art_TechBez from ArtDaten where Art_Id = ? and "
                                  "(Art_Bezeichnung <> ? or Art_TechBez <> ?)",
                                  {artId, QStringLiteral(""), QStringLiteral("")});
        if (!art)
            return;
        zeilen << AgrArtikelZeile{checked.contains(artId.toInt()), item["Agr_BenAdr"].toString(),
                                  item["Agr_Bezeichnung"].toString(), anzahl, art->at(0).toString(),
                                  art->at(1).toString(), artId.toInt()};
    };

    QSet<int> visited;
    QList<int> stack{task->at(0).toInt()};
    while (!stack.isEmpty()) {
        const int agrId = stack.takeLast();
        if (visited.contains(agrId))
            continue;
        visited.insert(agrId);
        const auto item = m_db.row("select Agr_Id, Agr_BenAdr, Agr_Bezeichnung, Agr_ArtId from AgrDaten where Agr_Id = ?",
                                   {agrId});
        if (!item)
            continue;
        if (!item->value("Agr_ArtId").isNull())
            addRow(*item, item->value("Agr_ArtId"), 1);
        for (const DbRow &arl : m_db.rows("select Arl_ArtId, Arl_Anzahl from ArlDaten where Arl_AgrId = ? order by Arl_Id",
                                          {agrId}))
            addRow(*item, arl.at(0), arl.at(1).toDouble());
        // The stack hands out the last child pushed first, so descending names here give ascending
        // names in the walk: B then A are pushed, and A comes next, with everything below it,
        // before B.
        const DbRows children = m_db.rows("select Agr_Id from AgrDaten where Agr_ParentId = ? and Agr_Id <> ? "
                                          "order by Agr_Bezeichnung desc",
                                          {agrId, agrId});
        for (const DbRow &child : children)
            stack << child.at(0).toInt();
    }
    return zeilen;
}

QList<ArtMenge> SubEquipmentArticles::summen(const QList<AgrArtikelZeile> &zeilen)
{
    QList<ArtMenge> result;
    for (const AgrArtikelZeile &z : zeilen) {
        auto it = std::find_if(result.begin(), result.end(), [&](const ArtMenge &m) { return m.artId == z.artId; });
        // An article gets its entry even from an unchecked row, so that the result can name it
        // with -1.
        if (it == result.end()) {
            result << ArtMenge{z.artId, 0};
            // Appending can move the list's storage, so the iterator is taken anew.
            it = result.end() - 1;
        }
        if (z.gewaehlt)
            it->anzahl += z.anzahl;
    }
    // Checked rows of 2 and 3 give 5; an article with only unchecked rows is still at 0 here and
    // becomes -1.
    for (ArtMenge &m : result)
        if (m.anzahl <= 0)
            m.anzahl = -1;
    return result;
}
