/*
 * Derives the table descriptions of eight master lists from short table prefixes and opens the
 * lists together. A prefix yields the names of table, key, procedure and name column. Priorities
 * and states also get a display text, composed per row from sign and name.
 */
#include "DmDefDb.h"

TDBDef *DBDef = nullptr;

namespace {

TableSpec named(const QString &prefix, const QString &orderBy)
{
    return TableSpec::withProcedure(prefix + "Daten", prefix + "_Id",
                                    "select * from " + prefix + "Daten order by " + orderBy, prefix.toUpper() + "_NEU",
                                    prefix + "_Bezeichnung");
}

// Selects "Anzeige" as a null column, which gives the composed text a field in the result. "Pri"
// leads to PriDaten, Pri_Id and PRI_NEU.
TableSpec withSign(const QString &prefix)
{
    return TableSpec::withProcedure(prefix + "Daten", prefix + "_Id",
                                    "select " + prefix + "_Id, " + prefix + "_KZeichen, " + prefix
                                        + "_Bezeichnung, cast(null as varchar(1)) as Anzeige from " + prefix
                                        + "Daten order by " + prefix + "_KZeichen",
                                    prefix.toUpper() + "_NEU", prefix + "_Bezeichnung");
}

// The short sign, the separator and the name.
DisplayDataset::Compose signAndName(const QString &prefix, const QString &separator)
{
    // Prefix and separator are captured by value because the function outlives this call. Sign
    // "1", separator " |  " and name "Hoch" give "1 |  Hoch".
    return [prefix, separator](const CachedDataset &ds, int row) {
        return ds.value(row, prefix + "_KZeichen").toString() + separator
               + ds.value(row, prefix + "_Bezeichnung").toString();
    };
}

} // namespace

TDBDef::TDBDef(Db &db, QObject *parent)
    : QObject(parent),
      IBQAtp(db, named("Atp", "Atp_Bezeichnung")),
      IBQPri(db, withSign("Pri"), "Anzeige", signAndName("Pri", " |  ")),
      IBQZst(db, withSign("Zst"), "Anzeige", signAndName("Zst", "  |  ")),
      IBQTed(db, named("Ted", "Ted_Bezeichnung")),
      IBQHrk(db, named("Hrk", "Hrk_Bezeichnung")),
      IBQSrk(db, named("Srk", "Srk_Bezeichnung")),
      IBQLao(db, named("Lao", "Lao_Bezeichnung")),
      IBQBko(db, named("Bko", "Bko_Bezeichnung"))
{
    for (CachedDataset *ds :
         std::initializer_list<CachedDataset *>{&IBQAtp, &IBQTed, &IBQZst, &IBQPri, &IBQSrk, &IBQHrk, &IBQLao, &IBQBko})
        ds->open();
}

TDBDef::~TDBDef()
{
    // Clears the global only if it still points here; another instance stays registered.
    if (DBDef == this)
        DBDef = nullptr;
}
