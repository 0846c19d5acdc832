#include "PlanningList.h"

#include "Db.h"
#include "VarGlobal.h"
#include "WplPrognose.h"

#include <QHash>

namespace {

constexpr int StatusOffen = 1;
constexpr int StatusErledigt = 4;

// Dates in the view file and the caption are written as the workstation writes dates, with
// four-digit years.
QString dateFormat()
{
    QString f = FmtSettings.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QDate readDate(const QString &text)
{
    const QDate d = FmtSettings.toDate(text.trimmed(), dateFormat());
    return d.isValid() ? d : FmtSettings.toDate(text.trimmed(), QLocale::ShortFormat);
}

// The lookup tables a field id needs beyond work order, equipment, staff and department.
struct Lookup
{
    QString prefix;
    QString column;
    QString join;
};

const QList<Lookup> &lookups()
{
    static const QList<Lookup> list{
        {"WFB", "f.Wfb_Bezeichnung", " left join WfbDaten f on f.Wfb_WalId = w.Wal_Id"},
        {"SRK", "s.Srk_Bezeichnung", " left join SrkDaten s on s.Srk_Id = w.Wal_SrkId"},
        {"HRK", "h.Hrk_Bezeichnung", " left join HrkDaten h on h.Hrk_Id = w.Wal_HrkId"},
        {"WST", "t.Wst_Bezeichnung", " left join WstDaten t on t.Wst_Id = w.Wal_Status"},
        {"WPR", "p.Wpr_Bezeichnung", " left join WprDaten p on p.Wpr_Id = w.Wal_WprId"},
    };
    return list;
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// A timestamp at midnight is a date; one with a time of day keeps it.
QVariant dateValue(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QDateTime dt = v.toDateTime();
    return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
}

QVariant number(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

QVariant text(const DbRow &r, const QString &feldId)
{
    if (!r.contains(feldId))
        return {};
    const QVariant v = r.value(feldId);
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

QVariant orderCell(const DbRow &r, const QString &feldId)
{
    if (feldId == u"WAL_SOLLDATUM" || feldId == u"WAL_ISTDATUM")
        return dateValue(r.value(feldId));
    if (feldId == u"DELTA") {
        const QVariant soll = r.value("Wal_SollDatum");
        const QVariant ist = r.value("Wal_IstDatum");
        if (soll.isNull() || ist.isNull())
            return {};
        return int(soll.toDate().daysTo(ist.toDate()));
    }
    if (feldId == u"WAL_REFERENZ")
        return PlanningList::referenz(r.value("Wal_Herkunft").toInt(), r.value("Wal_Referenz").toString());
    if (feldId == u"WAL_PLANSTD" || feldId == u"WAL_FBINTSTD" || feldId == u"WAL_FBINTKOSTEN"
        || feldId == u"WAL_FBERSKOSTEN" || feldId == u"WAL_FBEXTKOSTEN" || feldId == u"WAL_FBTOTKOSTEN"
        || feldId == u"WAL_ZAEHLERSTAND")
        return number(r.value(feldId));
    return text(r, feldId);
}

struct Task
{
    const DbRow *row;
    double teile;
};

QVariant forecastCell(const Task &t, const QDate &due, const QString &feldId)
{
    const DbRow &r = *t.row;
    const double intStd = r.value("Wat_IntStd").toDouble();
    const double intern = r.value("Wat_IntStd").isNull() || r.value("Sts_Ansatz").isNull()
                              ? 0.0
                              : intStd * r.value("Sts_Ansatz").toDouble();
    if (feldId == u"WAL_SOLLDATUM")
        return due;
    if (feldId == u"WAL_PLANSTD" || feldId == u"WAL_FBINTSTD")
        return number(r.value("Wat_IntStd"));
    if (feldId == u"WAL_FBINTKOSTEN")
        return intern;
    if (feldId == u"WAL_FBERSKOSTEN")
        return t.teile;
    if (feldId == u"WAL_FBEXTKOSTEN")
        return number(r.value("Wat_ExtKosten"));
    if (feldId == u"WAL_FBTOTKOSTEN")
        return r.value("Wat_ExtKosten").toDouble() + intern + t.teile;
    if (feldId == u"AGR_BENADR" || feldId == u"AGR_BEZEICHNUNG" || feldId == u"GRP_NAME")
        return text(r, feldId);
    if (feldId == u"WAL_BEZEICHNUNG")
        return u'[' + r.value("Wat_Nummer").toString() + QStringLiteral("] ") + r.value("Wat_Bezeichnung").toString();
    return {};
}

} // namespace

PlanningListSettings PlanningListSettings::defaults(const QDate &today)
{
    PlanningListSettings s;
    s.StartDatum = QDate(today.year(), 1, 1);
    s.EndDatum = QDate(today.year(), 12, 31);
    return s;
}

void PlanningListSettings::read(const QStringList &lines)
{
    if (lines.size() > 0)
        if (const QDate d = readDate(lines[0]); d.isValid())
            StartDatum = d;
    if (lines.size() > 1)
        if (const QDate d = readDate(lines[1]); d.isValid())
            EndDatum = d;
    bool *const flags[] = {&Faelligkeit, &AnzWat, &AnzSto, &AnzAnw, &AnzInf, &NErledigt};
    for (int i = 0; i < 6 && i + 2 < lines.size(); ++i)
        *flags[i] = lines[i + 2].trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QStringList PlanningListSettings::lines() const
{
    const auto flag = [](bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    return {FmtSettings.toString(StartDatum, dateFormat()), FmtSettings.toString(EndDatum, dateFormat()),
            flag(Faelligkeit), flag(AnzWat), flag(AnzSto), flag(AnzAnw), flag(AnzInf), flag(NErledigt)};
}

bool PlanningListSettings::wantsOrigin(int herkunft) const
{
    switch (herkunft) {
    case 1:
    case 10:
        return AnzWat;
    case 11:
        return AnzSto;
    case 12:
        return AnzInf;
    case 13:
        return AnzAnw;
    default:
        return false;
    }
}

int PlanningList::typBild(int herkunft)
{
    switch (herkunft) {
    case 11:
        return 1;
    case 10:
        return 2;
    case 12:
        return 3;
    case 13:
        return 4;
    default:
        return 0;
    }
}

QString PlanningList::referenz(int herkunft, const QString &walReferenz)
{
    const QString prefix = herkunft <= 10   ? QStringLiteral("W-")
                           : herkunft == 11 ? QStringLiteral("S-")
                           : herkunft == 12 ? QStringLiteral("I-")
                                            : QStringLiteral("A-");
    return prefix + walReferenz;
}

QString PlanningList::hinweis(int typBild, int statusBild)
{
    static const QStringList arten{"Wartung :", "Störung :", "Handeintrag :", "Information :", "Arbeitsanweisung :"};
    static const QHash<int, QString> status{{5, " Status Offen"},
                                            {6, " Status Geplant"},
                                            {7, " Status Gedruckt"},
                                            {8, " Status Erledigt"},
                                            {PrognoseStatusBild, " Status Nicht generiert"}};
    return arten.value(typBild) + status.value(statusBild);
}

GridColumn PlanningList::spalte(const QString &feldId)
{
    GridColumn c;
    c.key = feldId;
    if (feldId == u"WAL_SOLLDATUM" || feldId == u"WAL_ISTDATUM") {
        c.alignment = Qt::AlignCenter;
        c.sort = SortStyle::Date;
    } else if (feldId == u"DELTA") {
        c.alignment = Qt::AlignCenter;
        c.sort = SortStyle::Number;
    } else if (feldId == u"WAL_REFERENZ" || feldId == u"WST_BEZEICHNUNG") {
        c.alignment = Qt::AlignCenter;
    } else if (feldId == u"WAL_PLANSTD" || feldId == u"WAL_FBINTSTD" || feldId == u"WAL_FBINTKOSTEN"
               || feldId == u"WAL_FBERSKOSTEN" || feldId == u"WAL_FBEXTKOSTEN" || feldId == u"WAL_FBTOTKOSTEN"
               || feldId == u"WAL_ZAEHLERSTAND") {
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.sort = SortStyle::Number;
        c.decimals = 2;
    }
    return c;
}

QStringList PlanningList::summen(const QStringList &feldIds, const QList<PlanningListRow> &rows)
{
    struct Panel
    {
        const char *feldId;
        const char *text;
        bool kosten;
    };
    static const Panel panels[] = {{"WAL_FBINTSTD", "Total Stunden: ", false},
                                   {"WAL_FBINTKOSTEN", "Total Interne Kosten: ", true},
                                   {"WAL_FBERSKOSTEN", "Total Ersatzteilkosten: ", true},
                                   {"WAL_FBEXTKOSTEN", "Total Externe Kosten: ", true},
                                   {"WAL_FBTOTKOSTEN", "Total Kosten: ", true}};
    QStringList texts;
    for (const Panel &p : panels) {
        const qsizetype column = feldIds.indexOf(QLatin1String(p.feldId));
        if (column < 0) {
            texts << QString();
            continue;
        }
        double sum = 0;
        for (const PlanningListRow &r : rows)
            sum += r.werte.value(column).toDouble();
        QString text = QLatin1String(p.text);
        if (p.kosten)
            text += FmtSettings.currencySymbol() + QStringLiteral("  ");
        texts << text + FmtSettings.toString(sum, 'f', 2);
    }
    return texts;
}

QList<PlanningListRow> PlanningList::LadeWartungsliste(const PlanningListSettings &settings,
                                                       const QList<int> &abteilungen, const QStringList &feldIds)
{
    QList<PlanningListRow> rows;
    if (abteilungen.isEmpty() || !settings.StartDatum.isValid() || !settings.EndDatum.isValid())
        return rows;
    orders(rows, settings, abteilungen, feldIds, false);
    if (!settings.NErledigt) {
        orders(rows, settings, abteilungen, feldIds, true);
        if (settings.AnzWat)
            forecast(rows, settings, abteilungen, feldIds);
    }
    return rows;
}

void PlanningList::orders(QList<PlanningListRow> &rows, const PlanningListSettings &settings,
                          const QList<int> &abteilungen, const QStringList &feldIds, bool offene)
{
    QList<int> herkuenfte;
    for (int h : {1, 10, 11, 12, 13})
        if (settings.wantsOrigin(h))
            herkuenfte << h;
    if (herkuenfte.isEmpty())
        return;
    QString columns = QStringLiteral("w.*, a.Agr_BenAdr, a.Agr_Bezeichnung, m.Mab_Name, g.Grp_Name");
    QString joins = QStringLiteral(" left join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
                                   " left join MabDaten m on m.Mab_Id = w.Wal_MabId"
                                   " left join GrpDaten g on g.Grp_Id = a.Agr_GrpId");
    for (const Lookup &l : lookups())
        if (std::any_of(feldIds.begin(), feldIds.end(), [&](const QString &f) { return f.startsWith(l.prefix); })) {
            columns += QStringLiteral(", ") + l.column;
            joins += l.join;
        }
    // Open orders are always due-date business; the others go by the date the user chose.
    // Dates carry a time of day: the range runs to the end of its last day.
    const bool byDue = offene || settings.Faelligkeit;
    const QString datum = byDue ? QStringLiteral("w.Wal_SollDatum") : QStringLiteral("w.Wal_IstDatum");
    const QString status = offene                ? QStringLiteral("w.Wal_Status = ?")
                           : settings.NErledigt ? QStringLiteral("w.Wal_Status = ?")
                                                : QStringLiteral("w.Wal_Status > ?");
    const int statusWert = offene ? StatusOffen : settings.NErledigt ? StatusErledigt : StatusOffen;
    QVariantList params{QDateTime(settings.StartDatum, QTime(0, 0)),
                        QDateTime(settings.EndDatum.addDays(1), QTime(0, 0)), statusWert};
    for (int h : herkuenfte)
        params << h;
    for (int g : abteilungen)
        params << g;
    const QString sql = QStringLiteral("select %1 from WalDaten w%2 where %3 >= ? and %3 < ? and %4"
                                       " and w.Wal_Herkunft in (%5) and coalesce(g.Grp_Id, 0) in (%6)")
                            .arg(columns, joins, datum, status, placeholders(herkuenfte.size()),
                                 placeholders(abteilungen.size()));
    const DbRows found = m_db.rows(sql, params);
    rows.reserve(rows.size() + found.size());
    for (const DbRow &r : found) {
        PlanningListRow row;
        row.id = r.value("Wal_Id").toInt();
        row.typBild = typBild(r.value("Wal_Herkunft").toInt());
        row.statusBild = statusBild(r.value("Wal_Status").toInt());
        row.werte.reserve(feldIds.size());
        for (const QString &feldId : feldIds)
            row.werte << orderCell(r, feldId);
        rows << row;
    }
}

void PlanningList::forecast(QList<PlanningListRow> &rows, const PlanningListSettings &settings,
                            const QList<int> &abteilungen, const QStringList &feldIds)
{
    QVariantList params{QDateTime(settings.EndDatum.addDays(1), QTime(0, 0))};
    for (int g : abteilungen)
        params << g;
    const QString filter = QStringLiteral(" where t.Wat_IntvTyp > 1 and t.Wat_IntvZeit >= 1 and t.Wat_NWartDatum < ?"
                                          " and coalesce(g.Grp_Id, 0) in (%1)")
                               .arg(placeholders(abteilungen.size()));
    const QString from = QStringLiteral(" from WatDaten t left join AgrDaten a on a.Agr_Id = t.Wat_AgrId"
                                        " left join GrpDaten g on g.Grp_Id = a.Agr_GrpId");
    const DbRows tasks = m_db.rows(
        "select t.Wat_Id, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd, "
        "t.Wat_ExtKosten, s.Sts_Ansatz, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name"
            + from + " left join StsDaten s on s.Sts_Id = t.Wat_StsId" + filter,
        params);
    if (tasks.isEmpty())
        return;
    QHash<int, double> teile;
    for (const DbRow &r : m_db.rows("select r.Wer_WatId, sum(r.Wer_Anzahl * p.Art_PreisEinheit)" + from
                                        + " join WerDaten r on r.Wer_WatId = t.Wat_Id"
                                          " join ArtDaten p on p.Art_Id = r.Wer_ArtId"
                                        + filter + " group by r.Wer_WatId",
                                    params))
        teile.insert(r.at(0).toInt(), r.at(1).toDouble());
    for (const DbRow &r : tasks) {
        const int watId = r.value("Wat_Id").toInt();
        const Task task{&r, teile.value(watId)};
        for (const QDate &due : WplFaelligkeiten(r.value("Wat_NWartDatum").toDate(), r.value("Wat_IntvZeit").toInt(),
                                                 settings.StartDatum, settings.EndDatum)) {
            PlanningListRow row;
            row.prognose = true;
            row.id = watId;
            row.typBild = 0;
            row.statusBild = PrognoseStatusBild;
            row.werte.reserve(feldIds.size());
            for (const QString &feldId : feldIds)
                row.werte << forecastCell(task, due, feldId);
            rows << row;
        }
    }
}
