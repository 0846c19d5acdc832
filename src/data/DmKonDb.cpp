/*
 * Describes and opens the datasets on companies, contact persons, categories and evaluations,
 * composes one-line texts for companies and persons, and finds out which of them are still
 * referred to. Saving a company or a person refreshes the open views that read the same tables.
 * The usage marks are snapshots: LadeDelKon and LadeDelKop refill them, and later changes show
 * only after another run. Construction ends in OpenKonTab, which loads the company marks but not
 * those of the persons.
 */
#include "DmKonDb.h"

#include "Clock.h"
#include "DatasetFollow.h"
#include "VarGlobal.h"

TDBKon *DBKon = nullptr;

namespace {

// Company, street and "postcode town", leaving out what is not filled.
QString konAnzeige(const CachedDataset &ds, int row)
{
    // Postcode and town are joined first, so that the comma join sees them as one part. Company
    // "A", no street, postcode "10" and town "B" give "A, 10 B".
    const QString plzOrt = joinFilled({ds.value(row, "Kon_Plz").toString(), ds.value(row, "Kon_Ort").toString()}, " ");
    return joinFilled({ds.value(row, "Kon_Firma").toString(), ds.value(row, "Kon_Strasse").toString(), plzOrt}, ", ");
}

// The supplier as the order dialogs list it: company and town, both always named.
QString konTitel(const CachedDataset &ds, int row)
{
    // The separator stays when the town is empty: company "A" alone reads "A; ".
    return ds.value(row, "Kon_Firma").toString() + QStringLiteral("; ") + ds.value(row, "Kon_Ort").toString();
}

TableSpec konSpec()
{
    TableSpec spec = TableSpec::withProcedure(
        "KonDaten", "Kon_Id",
        "select cast(null as varchar(1)) as Anzeige, Kon_Id, Kon_Firma, Kon_Zusatz, Kon_Strasse, Kon_Plz, Kon_Ort, "
        "Kon_Tel, Kon_Fax, Kon_EMail, Kon_URL, Kon_Knr, Kon_Info, Kon_ModDat, Kon_ModName from KonDaten "
        "order by Kon_Firma",
        "KON_NEU", "Kon_Firma");
    // Stamps the row before it is posted, so time and user name go out with the same save as the
    // edit. AktBenName is read at that moment, not when the spec is built.
    spec.beforePost = [](CachedDataset &ds) {
        ds.setValue("Kon_ModDat", Clock::now());
        ds.setValue("Kon_ModName", AktBenName);
    };
    return spec;
}

const QString FirmaGeloescht = QStringLiteral("Die Firma wurde inzwischen von einem anderen Benutzer gelöscht.");

// A contact person or an evaluation belongs to a company that still exists.
TableSpec ofCompany(TableSpec spec, const QString &column)
{
    // Ties the given column to KonDaten.Kon_Id and supplies the message for a company that another
    // user has deleted meanwhile.
    spec.references << TableSpec::Reference{column, QStringLiteral("KonDaten"), QStringLiteral("Kon_Id"), FirmaGeloescht};
    return spec;
}

TableSpec answerList(const QString &prefix)
{
    return TableSpec::keyedByWindow(prefix + "Daten", prefix + "_Id",
                                    "select * from " + prefix + "Daten order by " + prefix + "_Id");
}

// Joins the filled parts with ", " as they come; a part counts as filled by its own
// column, so "PLZ Ort" with an empty postcode keeps its leading blank.
class PartsText
{
public:
    void add(const QString &part)
    {
        // The separator goes in front of a part, and only when text is already there, so no comma
        // is left over at either end.
        if (!m_text.isEmpty())
            m_text += ", ";
        m_text += part;
    }
    // The prefix appears only together with a value: without a phone number there is no lone "Tel.
    // ". Null and an empty string both count as not filled.
    void addFilled(const QVariant &column, const QString &prefix = {})
    {
        if (!column.toString().isEmpty())
            add(prefix + column.toString());
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

// The after-save functions name datasets that stand further down this list. That works because
// they run on a save, not during construction. OpenKonTab is called in the body because it needs
// all datasets and m_db initialised.
TDBKon::TDBKon(Db &db, QObject *parent)
    : QObject(parent),
      IBQKon(db,
             withAfterSave(konSpec(),
                           [this](CachedDataset &) {
                               // These three read KonDaten with statements of their own and would
                               // keep showing the old company data. IBQKonLfs also joins the
                               // contact persons, which is why saving a person refreshes it too.
                               refreshIfOpen(IBQFir);
                               refreshIfOpen(IBQAKon);
                               refreshIfOpen(IBQKonLfs);
                           }),
             "Anzeige", konAnzeige),
      IBQKop(db,
             withAfterSave(ofCompany(TableSpec::withProcedure("KopDaten", "Kop_Id",
                                                              "select * from KopDaten order by Kop_Name", "KOP_NEU",
                                                              "Kop_Name"),
                                     "Kop_KonId"),
                           [this](CachedDataset &) { refreshIfOpen(IBQKonLfs); })),
      IBQKat(db, TableSpec::withProcedure("KatDaten", "Kat_Id", "select * from KatDaten order by Kat_Name", "KAT_NEU",
                                          "Kat_Name")),
      IBQLfb(db, ofCompany(TableSpec::keyedByWindow("LfbDaten", "Lfb_Id", "select * from LfbDaten"), "Lfb_KonId")),
      IBQLfe(db, answerList("Lfe")),
      IBQLfi(db, answerList("Lfi")),
      IBQLfk(db, answerList("Lfk")),
      IBQLfq(db, answerList("Lfq")),
      IBQLfr(db, answerList("Lfr")),
      IBQLfs(db, answerList("Lfs")),
      IBQLft(db, answerList("Lft")),
      IBQLfu(db, answerList("Lfu")),
      IBQFir(db,
             TableSpec::keyedByWindow("KonDaten", "Kon_Id",
                                      "select Kon_Id, cast(null as varchar(1)) as Anzeige, Kon_Firma, Kon_Strasse, "
                                      "Kon_Plz, Kon_Ort from KonDaten order by Kon_Firma"),
             "Anzeige", konAnzeige),
      IBQAKon(db,
              TableSpec::keyedByWindow("KonDaten", "Kon_Id",
                                       "select Kon_Id, cast(null as varchar(1)) as Titel, Kon_Firma, Kon_Ort "
                                       "from KonDaten order by Kon_Firma, Kon_Ort"),
              "Titel", konTitel),
      IBQKonLfs(db, TableSpec::keyedByWindow("KonDaten", "Kon_Id",
                                             "select * from KonDaten left outer join KopDaten on Kop_KonId = Kon_Id")),
      IBKategorie(db, TableSpec::keyedByWindow("KAT_TXT", "KopId", "select * from KAT_TXT")),
      m_db(db)
{
    OpenKonTab();
}

TDBKon::~TDBKon()
{
    if (DBKon == this)
        DBKon = nullptr;
}

// IBQFir, IBQAKon, IBQKonLfs and IBKategorie are not opened here. A dataset that must be ready
// from the start belongs in this list.
void TDBKon::OpenKonTab()
{
    for (CachedDataset *ds :
         std::initializer_list<CachedDataset *>{&IBQKon, &IBQKop, &IBQKat, &IBQLfb, &IBQLfe, &IBQLfi, &IBQLfk, &IBQLfq,
                                                &IBQLfr, &IBQLfs, &IBQLft, &IBQLfu})
        ds->open();
    LadeDelKon();
}

// Reads the database directly and so does not depend on the rows held in IBQKon. There are three
// outcomes: an id below 1 gives a default LookupText, an id without a row gives an empty text with
// false, and a found row gives its text with true.
LookupText TDBKon::LieferantenText(int konId)
{
    if (konId <= 0)
        return {};
    const auto kon =
        m_db.row("select Kon_Firma, Kon_Strasse, Kon_Plz, Kon_Ort, Kon_Knr from KonDaten where Kon_Id = ?", {konId});
    if (!kon)
        return {QString(), false};
    PartsText t;
    t.addFilled(kon->value("Kon_Firma"));
    t.addFilled(kon->value("Kon_Strasse"));
    const QString plz = kon->value("Kon_Plz").toString();
    const QString ort = kon->value("Kon_Ort").toString();
    // Added as one part when either column is filled. Company "A" without street and postcode but
    // with town "B" gives "A,  B" with two blanks, where konAnzeige gives "A, B".
    if (!plz.isEmpty() || !ort.isEmpty())
        t.add(plz + " " + ort);
    t.addFilled(kon->value("Kon_Knr"), "K-Nr. ");
    return {t.text(), true};
}

// Has the same three outcomes as LieferantenText. Name "A", no department and phone "5" give "A,
// Tel. 5".
LookupText TDBKon::MitarbeiterText(int kopId)
{
    if (kopId <= 0)
        return {};
    const auto kop = m_db.row("select Kop_Name, Kop_Abteilung, Kop_Tel, Kop_Fax, Kop_EMail from KopDaten "
                              "where Kop_Id = ?",
                              {kopId});
    if (!kop)
        return {QString(), false};
    PartsText t;
    t.addFilled(kop->value("Kop_Name"));
    t.addFilled(kop->value("Kop_Abteilung"));
    t.addFilled(kop->value("Kop_Tel"), "Tel. ");
    t.addFilled(kop->value("Kop_Fax"), "Fax ");
    t.addFilled(kop->value("Kop_EMail"));
    return {t.text(), true};
}

void TDBKon::LadeDelKop()
{
    // The same references as the delete test KOP_DEL_TST, for all contact persons at once.
    m_lbKop.clear();
    // With exists, a person comes back once, however many orders refer to them. The set was
    // emptied before, so persons no longer referred to lose their mark.
    for (const DbRow &r : m_db.rows("select p.Kop_Id from KopDaten p "
                                    "where exists (select 1 from BstDaten b where b.Bst_KopId = p.Kop_Id)"
                                    " or exists (select 1 from KasDaten s where s.Kas_KopId = p.Kop_Id)"))
        m_lbKop.insert(r.at(0).toInt());
}

// A bare condition for a statement that names KonDaten with the alias k. It is a chain of "or"
// without outer brackets, so a caller that adds an "and" must bracket it. The last term goes
// through the persons: an order placed with company 1 that names a person of company 2 marks
// company 2 as used as well.
QString TDBKon::firmaVerwendet()
{
    // Its contact persons and its evaluation go with it; an order naming one of the persons
    // would lose its contact.
    return QStringLiteral("exists (select 1 from AgrDaten where Agr_KonId = k.Kon_Id)"
                          " or exists (select 1 from ArtDaten where Art_KonId = k.Kon_Id)"
                          " or exists (select 1 from BstDaten where Bst_KonId = k.Kon_Id)"
                          " or exists (select 1 from WatDaten where Wat_KonId = k.Kon_Id)"
                          " or exists (select 1 from WalDaten where Wal_KonId = k.Kon_Id)"
                          " or exists (select 1 from KopDaten p join BstDaten b on b.Bst_KopId = p.Kop_Id"
                          "            where p.Kop_KonId = k.Kon_Id)");
}

void TDBKon::LadeDelKon()
{
    // Rebuilds the whole set rather than adding to it; otherwise companies whose last reference
    // has gone would stay marked.
    m_lbKon.clear();
    for (const DbRow &r : m_db.rows("select k.Kon_Id from KonDaten k where " + firmaVerwendet()))
        m_lbKon.insert(r.at(0).toInt());
}

// Asks the procedure KON_DEL_TST about one company at the time of the call and returns its "OK"
// value. It neither reads nor updates m_lbKon, so the answer can differ from an older mark.
int TDBKon::KonVerwendet(int konId)
{
    return m_db.call("KON_DEL_TST", {konId}).value("OK").toInt();
}
