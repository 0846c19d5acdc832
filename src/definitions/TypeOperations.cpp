/*
 * Copies, tests and deletes types together with their AtlDaten lines. Each change runs in one
 * transaction, and ids come from stored procedures called inside it. Whether a type may go is
 * decided by ATP_DEL_TST, both for the list of deletable types and again at the deletion itself.
 */
#include "TypeOperations.h"

#include "Db.h"

namespace {
const QString AtpDelTst = QStringLiteral("ATP_DEL_TST");
}

QString TypeOperations::copyName(const QString &source, const std::function<bool(const QString &)> &taken)
{
    // The prefix has 10 characters, leaving 20 of the source name; "Kopie 1 von " leaves 18. With
    // the number in front, the cut cannot remove what makes the name different.
    QString name = ("Kopie von " + source).left(NameLength);
    for (int n = 1; taken(name); ++n)
        name = ("Kopie " + QString::number(n) + " von " + source).left(NameLength);
    return name;
}

bool TypeOperations::nameTaken(const QString &name, int ownId)
{
    return m_db.value("select first 1 Atp_Id from AtpDaten where Atp_Bezeichnung = ? and Atp_Id <> ?",
                      {name, ownId})
        .isValid();
}

QSet<int> TypeOperations::deletableTypes(const QList<int> &atpIds)
{
    QSet<int> deletable;
    m_db.transaction([&](Tx &tx) {
        for (int id : atpIds)
            if (tx.call(AtpDelTst, {id}).value("OK").toInt() == 1)
                deletable.insert(id);
    });
    return deletable;
}

TypeOperations::Copy TypeOperations::copyType(int sourceId)
{
    return m_db.transaction([&](Tx &tx) {
        const auto source = tx.row("select Atp_Bezeichnung, Atp_Icon from AtpDaten where Atp_Id = ?",
                                   {sourceId});
        if (!source)
            throw DbError(QStringLiteral("Der Aggregatetyp besteht nicht mehr."));
        Copy copy;
        // No own id is excluded here as in nameTaken, because the copy has no row yet.
        copy.name = copyName(source->value("Atp_Bezeichnung").toString(), [&](const QString &name) {
            return tx.value("select first 1 Atp_Id from AtpDaten where Atp_Bezeichnung = ?", {name}).isValid();
        });
        copy.atpId = tx.call(QStringLiteral("ATP_NEU")).value("Id").toInt();
        tx.exec("insert into AtpDaten (Atp_Id, Atp_Bezeichnung, Atp_Icon) values (?, ?, ?)",
                {copy.atpId, copy.name, source->value("Atp_Icon")});
        for (const DbRow &line :
             tx.rows("select Atl_TedId, Atl_GPos from AtlDaten where Atl_AtpId = ? order by Atl_GPos", {sourceId})) {
            const int id = tx.call(QStringLiteral("ATL_NEU")).value("ID").toInt();
            tx.exec("insert into AtlDaten (Atl_Id, Atl_AtpId, Atl_TedId, Atl_GPos) values (?, ?, ?, ?)",
                    {id, copy.atpId, line.at(0), line.at(1)});
        }
        return copy;
    });
}

bool TypeOperations::deleteType(int atpId)
{
    return m_db.transaction([&](Tx &tx) {
        // An answer from deletableTypes may be outdated by now, so the test is repeated in the
        // transaction that deletes.
        if (tx.call(AtpDelTst, {atpId}).value("OK").toInt() != 1)
            return false;
        // The lines go before the type they point to.
        tx.exec("delete from AtlDaten where Atl_AtpId = ?", {atpId});
        tx.exec("delete from AtpDaten where Atp_Id = ?", {atpId});
        return true;
    });
}
