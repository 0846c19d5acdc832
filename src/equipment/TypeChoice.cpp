/*
 * Supplies the tree filter with the types in use and turns the user's choice into an exclusion
 * list, and picks the type to preselect for an item.
 */
#include "TypeChoice.h"

#include "Db.h"
#include "TreeRules.h"

QList<FilterableType> filterableTypes(Db &db)
{
    QList<FilterableType> types;
    // The inner join leaves out types without items, and the parent condition keeps the root out
    // of the count. A null icon becomes -1.
    for (const DbRow &r : db.rows("select t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon, count(a.Agr_Id) "
                                  "from AgrDaten a join AtpDaten t on a.Agr_AtpId = t.Atp_Id "
                                  "where (t.Atp_Ebene = ? or t.Atp_Ebene is null) and a.Agr_ParentId > ? "
                                  "group by t.Atp_Id, t.Atp_Bezeichnung, t.Atp_Icon order by t.Atp_Bezeichnung",
                                  {KeineEbene, KeinParent}))
        types.append({r.at(0).toInt(), r.at(1).toString(), r.at(2).isNull() ? -1 : r.at(2).toInt(), r.at(3).toInt()});
    return types;
}

QList<int> excludedTypes(const QList<FilterableType> &types, const QList<int> &shownTypes)
{
    QList<int> excluded;
    for (const FilterableType &type : types)
        if (!shownTypes.contains(type.atpId))
            excluded.append(type.atpId);
    return excluded;
}

bool exclusionsChanged(const QList<int> &in, const QList<int> &out)
{
    // Order does not matter: 3, 5 equals 5, 3. With equal sizes one direction is enough as long as
    // neither list repeats an id.
    if (in.size() != out.size())
        return true;
    for (int id : out)
        if (!in.contains(id))
            return true;
    return false;
}

std::optional<int> rememberedType(const std::optional<QStringList> &lines)
{
    bool ok = false;
    const int id = lines && !lines->isEmpty() ? lines->first().trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(id) : std::nullopt;
}

int preselectedType(int itemType, const std::optional<int> &remembered)
{
    return itemType == 0 && remembered ? *remembered : itemType;
}
