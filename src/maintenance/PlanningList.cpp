#include "PlanningList.h"

#include "DateText.h"
#include "NumberFormat.h"
#include "Db.h"
#include "SqlInList.h"
#include "VarGlobal.h"
#include "WorkOrderCodes.h"
#include "WplPrognose.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// The department key of items without a department.
constexpr int OhneAbteilung = 0;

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
    return DateText::readDate(text).value_or(QDate());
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

QVariant text(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

bool isNumberField(const QString &feldId)
{
    static const QStringList numbers{"WAL_PLANSTD",     "WAL_FBINTSTD",    "WAL_FBINTKOSTEN", "WAL_FBERSKOSTEN",
                                     "WAL_FBEXTKOSTEN", "WAL_FBTOTKOSTEN", "WAL_ZAEHLERSTAND"};
    return numbers.contains(feldId);
}

int columnIndex(const QStringList &columns, const QString &name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// How a field of a work-order row is filled, found once per list rather than per cell.
struct OrderField
{
    enum Art { Datum, Delta, Referenz, Zahl, Text } art = Text;
    int index = -1;      // the query column, -1 when the query has none of that name
    bool eigen = false; // no other field or image reads the column: its value can be moved
};

struct OrderColumns
{
    OrderColumns(const QStringList &columns, const QStringList &feldIds)
        : id(columnIndex(columns, "Wal_Id")), herkunft(columnIndex(columns, "Wal_Herkunft")),
          status(columnIndex(columns, "Wal_Status")), soll(columnIndex(columns, "Wal_SollDatum")),
          ist(columnIndex(columns, "Wal_IstDatum")), referenz(columnIndex(columns, "Wal_Referenz"))
    {
        for (const QString &feldId : feldIds) {
            OrderField f;
            f.index = columnIndex(columns, feldId);
            if (feldId == u"WAL_SOLLDATUM" || feldId == u"WAL_ISTDATUM")
                f.art = OrderField::Datum;
            else if (feldId == u"DELTA")
                f.art = OrderField::Delta;
            else if (feldId == u"WAL_REFERENZ")
                f.art = OrderField::Referenz;
            else if (isNumberField(feldId))
                f.art = OrderField::Zahl;
            fields << f;
        }
        const QList<int> gelesen{id, herkunft, status, soll, ist, referenz};
        for (OrderField &f : fields)
            f.eigen = (f.art == OrderField::Zahl || f.art == OrderField::Text) && f.index >= 0
                      && !gelesen.contains(f.index)
                      && std::count_if(fields.cbegin(), fields.cend(),
                                       [&](const OrderField &g) { return g.index == f.index; })
                             == 1;
    }

    // Numbers and texts come as the list shows them: they move over as they are.
    QVariant cell(const OrderField &f, DbRow &r) const
    {
        switch (f.art) {
        case OrderField::Datum:
            return dateValue(r.at(f.index));
        case OrderField::Delta: {
            const QVariant s = r.at(soll);
            const QVariant i = r.at(ist);
            if (s.isNull() || i.isNull())
                return {};
            return int(s.toDate().daysTo(i.toDate()));
        }
        case OrderField::Referenz:
            return PlanningList::referenz(r.at(herkunft).toInt(), r.at(referenz).toString());
        case OrderField::Zahl: {
            QVariant v = f.eigen ? r.take(f.index) : r.at(f.index);
            return v.isNull() || v.typeId() == QMetaType::Double ? v : number(v);
        }
        case OrderField::Text: {
            QVariant v = f.eigen ? r.take(f.index) : r.at(f.index);
            return v.isNull() || v.typeId() == QMetaType::QString ? v : text(v);
        }
        }
        return {};
    }

    int id, herkunft, status, soll, ist, referenz;
    QList<OrderField> fields;
};

// How a task's cells are filled, found once per list: the same for each of its due points but
// the due date.
struct ForecastColumns
{
    enum Art { Stunden, Intern, Teile, Extern, Total, Text, Bezeichnung, Leer };

    ForecastColumns(const QStringList &columns, const QStringList &feldIds)
        : intStd(columnIndex(columns, "Wat_IntStd")), ansatz(columnIndex(columns, "Sts_Ansatz")),
          ext(columnIndex(columns, "Wat_ExtKosten")), nummer(columnIndex(columns, "Wat_Nummer")),
          bezeichnung(columnIndex(columns, "Wat_Bezeichnung"))
    {
        for (const QString &feldId : feldIds) {
            Art art = Leer;
            if (feldId == u"WAL_PLANSTD" || feldId == u"WAL_FBINTSTD")
                art = Stunden;
            else if (feldId == u"WAL_FBINTKOSTEN")
                art = Intern;
            else if (feldId == u"WAL_FBERSKOSTEN")
                art = Teile;
            else if (feldId == u"WAL_FBEXTKOSTEN")
                art = Extern;
            else if (feldId == u"WAL_FBTOTKOSTEN")
                art = Total;
            else if (feldId == u"AGR_BENADR" || feldId == u"AGR_BEZEICHNUNG" || feldId == u"GRP_NAME")
                art = Text;
            else if (feldId == u"WAL_BEZEICHNUNG")
                art = Bezeichnung;
            fields << qMakePair(art, columnIndex(columns, feldId));
        }
    }

    QVariantList cells(const DbRow &r, double teile) const
    {
        const QVariant stunden = r.at(intStd);
        const QVariant satz = r.at(ansatz);
        const QVariant extern_ = r.at(ext);
        const double intern = stunden.isNull() || satz.isNull() ? 0.0 : stunden.toDouble() * satz.toDouble();
        QVariantList cells;
        cells.reserve(fields.size() + PlanningListRow::Vorspann);
        for (const auto &[art, index] : fields) {
            switch (art) {
            case Stunden:
                cells << number(stunden);
                break;
            case Intern:
                cells << intern;
                break;
            case Teile:
                cells << teile;
                break;
            case Extern:
                cells << number(extern_);
                break;
            case Total:
                cells << extern_.toDouble() + intern + teile;
                break;
            case Text:
                cells << text(r.at(index));
                break;
            case Bezeichnung:
                cells << u'[' + r.at(nummer).toString() + QStringLiteral("] ") + r.at(bezeichnung).toString();
                break;
            case Leer:
                cells << QVariant();
                break;
            }
        }
        return cells;
    }

    int intStd, ansatz, ext, nummer, bezeichnung;
    QList<QPair<Art, int>> fields;
};

// The order kinds the settings list.
QList<int> herkuenfte(const PlanningListSettings &settings)
{
    QList<int> kinds;
    for (int h : {1, 10, 11, 12, 13})
        if (settings.wantsOrigin(h))
            kinds << h;
    return kinds;
}

// The order columns that the list's fields show, and those its images, references and order
// by due date need, from the orders with the joins they take: every column of a year's orders
// would fetch values per row that no field shows.
QString orderColumns(const QStringList &feldIds)
{
    static const QStringList shown{"w.Wal_IstDatum",     "w.Wal_Referenz",     "w.Wal_Bezeichnung",  "w.Wal_PlanStd",
                                   "w.Wal_FbIntStd",     "w.Wal_FbIntKosten",  "w.Wal_FbErsKosten",  "w.Wal_FbExtKosten",
                                   "w.Wal_FbTotKosten",  "w.Wal_ZaehlerStand", "a.Agr_BenAdr",       "a.Agr_Bezeichnung",
                                   "m.Mab_Name",         "g.Grp_Name"};
    QStringList columns{"w.Wal_Id", "w.Wal_Herkunft", "w.Wal_Status", "w.Wal_SollDatum"};
    const auto take = [&columns](const QString &column) {
        if (!columns.contains(column))
            columns << column;
    };
    for (const QString &feldId : feldIds) {
        if (feldId == u"DELTA")
            take(QStringLiteral("w.Wal_IstDatum"));
        for (const QString &column : shown)
            if (QStringView(column).mid(2).compare(feldId, Qt::CaseInsensitive) == 0)
                take(column);
    }
    QString joins = QStringLiteral(" left join AgrDaten a on a.Agr_Id = w.Wal_AgrId"
                                   " left join MabDaten m on m.Mab_Id = w.Wal_MabId"
                                   " left join GrpDaten g on g.Grp_Id = a.Agr_GrpId");
    for (const Lookup &l : lookups())
        if (std::any_of(feldIds.begin(), feldIds.end(), [&](const QString &f) { return f.startsWith(l.prefix); })) {
            columns << l.column;
            joins += l.join;
        }
    return QStringLiteral("%1 from WalDaten w%2").arg(columns.join(QStringLiteral(", ")), joins);
}

// The departments asked for, 0 standing for items without one (or with one that is gone).
QString departmentsCondition(qsizetype abteilungen)
{
    return QStringLiteral("coalesce(g.Grp_Id, ?) in (%1)").arg(sqlMarks(abteilungen));
}

QVariantList departments(const QList<int> &abteilungen)
{
    QVariantList params{OhneAbteilung};
    for (int g : abteilungen)
        params << g;
    return params;
}

// The first `anzahl` rows found, all of them when it is -1. The values move over from the
// rows found, which a year's list would otherwise copy one by one and then free.
void appendOrders(QList<PlanningListRow> &rows, DbTable found, const QStringList &feldIds, qsizetype anzahl = -1)
{
    const OrderColumns c(found.columns, feldIds);
    const qsizetype n = anzahl < 0 ? found.rows.size() : anzahl;
    rows.reserve(rows.size() + n);
    for (qsizetype i = 0; i < n; ++i) {
        DbRow &r = found.rows[i];
        PlanningListRow row;
        row.id = r.at(c.id).toInt();
        row.typBild = PlanningList::typBild(r.at(c.herkunft).toInt());
        row.statusBild = PlanningList::statusBild(r.at(c.status).toInt());
        row.werte.reserve(feldIds.size() + PlanningListRow::Vorspann);
        for (const OrderField &f : c.fields)
            row.werte << c.cell(f, r);
        rows << std::move(row);
    }
}

// A date cell as a number that orders as the grid orders dates: empty first.
double zeitpunkt(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return double(v.toDate().toJulianDay()) * 86400000.0;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay();
    }
    return -std::numeric_limits<double>::infinity();
}

// Sorts rows by the dates of their first one or two cells, rows that tie in the order they
// came; each row's key is read once.
void sortByDates(QList<PlanningListRow> &rows, int cells)
{
    struct Key
    {
        double first, second;
        qsizetype row;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.push_back({zeitpunkt(rows[i].werte.value(0)), cells > 1 ? zeitpunkt(rows[i].werte.value(1)) : 0.0, i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    QList<PlanningListRow> sorted;
    sorted.reserve(rows.size());
    for (const Key &k : keys)
        sorted << std::move(rows[k.row]);
    rows.swap(sorted);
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

QStringList PlanningList::summen(const QStringList &feldIds, std::initializer_list<QList<PlanningListRow>> rows)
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
        for (const QList<PlanningListRow> &part : rows)
            for (const PlanningListRow &r : part)
                if (column < r.werte.size())
                    sum += r.werte.at(column).toDouble();
        QString text = QLatin1String(p.text);
        if (p.kosten)
            text += FmtSettings.currencySymbol() + QStringLiteral("  ");
        texts << text + formatZahl(sum, 2);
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
        if (settings.AnzWat) {
            const PlanningListForecast prognose = forecast(settings, abteilungen, feldIds);
            rows.reserve(rows.size() + prognose.termine.size());
            for (const PlanningListForecast::Termin &t : prognose.termine)
                rows << prognose.row(t);
        }
    }
    return rows;
}

void PlanningList::orders(QList<PlanningListRow> &rows, const PlanningListSettings &settings,
                          const QList<int> &abteilungen, const QStringList &feldIds, bool offene)
{
    const QList<int> kinds = herkuenfte(settings);
    if (kinds.isEmpty())
        return;
    // Open orders are always due-date business; the others go by the date the user chose.
    // Dates carry a time of day: the range runs to the end of its last day.
    const bool byDue = offene || settings.Faelligkeit;
    const QString datum = byDue ? QStringLiteral("w.Wal_SollDatum") : QStringLiteral("w.Wal_IstDatum");
    // Open orders, or finished ones only, or every order past open. Only the few open orders
    // are worth finding through the status index: for the others the engine would read the
    // status of nearly every order of the site.
    const QString status = offene              ? QStringLiteral("w.Wal_Status = ?")
                           : settings.NErledigt ? QStringLiteral("w.Wal_Status + 0 = ?")
                                                : QStringLiteral("w.Wal_Status + 0 > ?");
    const int statusWert = !offene && settings.NErledigt ? StatusErledigt : StatusOffen;
    QVariantList params{QDateTime(settings.StartDatum, QTime(0, 0)),
                        QDateTime(settings.EndDatum.addDays(1), QTime(0, 0)), statusWert};
    for (int h : kinds)
        params << h;
    params += departments(abteilungen);
    // The origin's own index serves the open faults: with a site's index statistics at zero
    // the engine would read every order of these origins beside the dates ("+ 0").
    const QString sql = QStringLiteral("select ") + orderColumns(feldIds)
                        + QStringLiteral(" where %1 >= ? and %1 < ? and %2 and w.Wal_Herkunft + 0 in (%3) and ")
                              .arg(datum, status, sqlMarks(kinds.size()))
                        + departmentsCondition(abteilungen.size());
    appendOrders(rows, m_db.table(sql, params), feldIds);
}

PlanningListRow PlanningListForecast::row(const Termin &termin) const
{
    PlanningListRow row = aufgaben[termin.aufgabe];
    if (dueColumn >= 0)
        row.werte[dueColumn] = termin.datum;
    return row;
}

PlanningListForecast PlanningList::forecast(const PlanningListSettings &settings, const QList<int> &abteilungen,
                                            const QStringList &feldIds, const QDate &bis)
{
    PlanningListForecast prognose;
    const QDate letzter = bis.isValid() ? std::min(bis, settings.EndDatum) : settings.EndDatum;
    QVariantList params{IntervallZaehler, KuerzestesIntervall, QDateTime(letzter.addDays(1), QTime(0, 0)),
                        OhneAbteilung};
    for (int g : abteilungen)
        params << g;
    const QString filter = QStringLiteral(" where t.Wat_IntvTyp > ? and t.Wat_IntvZeit >= ? and t.Wat_NWartDatum < ?"
                                          " and coalesce(g.Grp_Id, ?) in (%1)")
                               .arg(sqlMarks(abteilungen.size()));
    const QString from = QStringLiteral(" from WatDaten t left join AgrDaten a on a.Agr_Id = t.Wat_AgrId"
                                        " left join GrpDaten g on g.Grp_Id = a.Agr_GrpId");
    // The few tasks due by an early day sum their planned parts each along the parts' task
    // index; for the whole range one pass over every part is cheaper than a look-up per task:
    // narrowed to the tasks due, the engine still walks every part and looks up its task,
    // item and department besides.
    const bool wenige = bis.isValid();
    QVariantList teileBereich;
    const QString teileJeAufgabe = wenige ? ", (select " + WplTeilekostenSql(teileBereich)
                                                + " from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId"
                                                  " where r.Wer_WatId = t.Wat_Id)"
                                          : QString();
    const DbTable tasks = m_db.table(
        "select t.Wat_Id, t.Wat_Nummer, t.Wat_Bezeichnung, t.Wat_NWartDatum, t.Wat_IntvZeit, t.Wat_IntStd, "
        "t.Wat_ExtKosten, s.Sts_Ansatz, a.Agr_BenAdr, a.Agr_Bezeichnung, g.Grp_Name"
            + teileJeAufgabe + from + " left join StsDaten s on s.Sts_Id = t.Wat_StsId" + filter,
        teileBereich + params);
    if (tasks.rows.isEmpty())
        return prognose;
    const QHash<int, double> teile = wenige ? QHash<int, double>() : WplTeilekosten(m_db);
    constexpr int TeileSpalte = 11;
    prognose.dueColumn = feldIds.indexOf(QStringLiteral("WAL_SOLLDATUM"));
    const ForecastColumns c(tasks.columns, feldIds);
    for (const DbRow &r : tasks.rows) {
        const int watId = r.at(0).toInt();
        const QList<QDate> due = WplFaelligkeiten(r.at(3).toDate(), r.at(4).toInt(), settings.StartDatum, letzter);
        if (due.isEmpty())
            continue;
        PlanningListRow aufgabe;
        aufgabe.prognose = true;
        aufgabe.id = watId;
        aufgabe.typBild = 0;
        aufgabe.statusBild = PrognoseStatusBild;
        aufgabe.werte = c.cells(r, wenige ? r.at(TeileSpalte).toDouble() : teile.value(watId));
        for (const QDate &d : due)
            prognose.termine << PlanningListForecast::Termin{d, prognose.aufgaben.size()};
        prognose.aufgaben << aufgabe;
    }
    return prognose;
}

PlanningListPortions::PlanningListPortions(const PlanningListSettings &settings, const QList<int> &abteilungen,
                                           const QStringList &feldIds, int anzahl)
    : m_settings(settings), m_abteilungen(abteilungen), m_feldIds(feldIds),
      m_leer(abteilungen.isEmpty() || herkuenfte(settings).isEmpty() || !settings.StartDatum.isValid()
             || !settings.EndDatum.isValid()),
      m_anzahl(std::max(anzahl, 1))
{
    // Orders past open and open ones both go by due date here: one condition holds both. The
    // status and the origin are compared as values: through their indexes the engine would
    // read every order of the site, as it does when the site's index statistics are zero.
    // The execution date tells the portions apart even where the list does not show it.
    m_select = orderColumns(feldIds + QStringList{QStringLiteral("WAL_ISTDATUM")})
               + QStringLiteral(" where w.Wal_SollDatum %1 ? and w.Wal_SollDatum < ? and w.Wal_Status + 0 %2 ?"
                                " and w.Wal_Herkunft + 0 in (%3) and ")
                     .arg(QStringLiteral("%1"), settings.NErledigt ? QStringLiteral("=") : QStringLiteral(">="),
                          sqlMarks(herkuenfte(settings).size()))
               + departmentsCondition(abteilungen.size());
}

bool PlanningListPortions::passend(const PlanningListSettings &settings, const QStringList &feldIds)
{
    return settings.Faelligkeit && !feldIds.isEmpty() && feldIds[0] == u"WAL_SOLLDATUM"
           && (feldIds.size() == 1 || feldIds[1] == u"WAL_ISTDATUM");
}

QVariantList PlanningListPortions::werte(const QVariant &soll) const
{
    QVariantList werte{soll, QDateTime(m_settings.EndDatum.addDays(1), QTime(0, 0)),
                       m_settings.NErledigt ? StatusErledigt : StatusOffen};
    for (int h : herkuenfte(m_settings))
        werte << h;
    return werte + departments(m_abteilungen);
}

bool PlanningListPortions::imErstenTeil(const QDate &datum) const
{
    // Dates are compared as the grid orders them, not as points in time: no time zone to work
    // out for every row. A due point has no execution date, so it sorts before the orders due
    // at its moment that were executed, and after those that were not.
    const double faellig = zeitpunkt(datum);
    return m_bisId != 0
           && (faellig < m_bisZeitpunkt
               || (faellig == m_bisZeitpunkt && m_bisIst > -std::numeric_limits<double>::infinity()));
}

bool PlanningListPortions::imErstenTeil(const QVariant &soll, const QVariant &ist, int id) const
{
    if (m_bisId == 0 || zeitpunkt(soll) != m_bisZeitpunkt)
        return false;
    const double ausgefuehrt = zeitpunkt(ist);
    return ausgefuehrt < m_bisIst || (ausgefuehrt == m_bisIst && id <= m_bisId);
}

QList<PlanningListRow> PlanningListPortions::first(Db &db)
{
    m_erste.clear();
    m_bis = QDateTime(m_settings.StartDatum, QTime(0, 0));
    m_bisZeitpunkt = zeitpunkt(m_bis);
    m_bisId = 0;
    if (m_leer)
        return m_erste;
    const DbTable found =
        db.table("select first ? " + m_select.arg(">=") + " order by w.Wal_SollDatum, w.Wal_IstDatum, w.Wal_Id",
                 QVariantList{m_anzahl} + werte(m_bis));
    if (found.rows.isEmpty())
        return m_erste;
    const auto letzte = [&](const QString &column) { return found.rows.last().at(columnIndex(found.columns, column)); };
    m_bis = letzte(QStringLiteral("Wal_SollDatum")).toDateTime();
    m_bisZeitpunkt = zeitpunkt(m_bis);
    m_bisIst = zeitpunkt(letzte(QStringLiteral("Wal_IstDatum")));
    m_bisId = letzte(QStringLiteral("Wal_Id")).toInt();
    appendOrders(m_erste, found, m_feldIds);
    if (!m_settings.NErledigt && m_settings.AnzWat) {
        const PlanningListForecast prognose =
            PlanningList(db).forecast(m_settings, m_abteilungen, m_feldIds, m_bis.date());
        for (const PlanningListForecast::Termin &termin : prognose.termine)
            if (imErstenTeil(termin.datum))
                m_erste << prognose.row(termin);
    }
    sortByDates(m_erste, m_feldIds.size() > 1 ? 2 : 1);
    return m_erste;
}

PlanningListPortions::Rest PlanningListPortions::rest(Db &db) const
{
    Rest rest;
    if (!m_leer) {
        // Read as the set lies, not along the index: the rows are sorted here. The orders due
        // at the first portion's last moment are read again and those it holds left out.
        DbTable found = db.table("select " + m_select.arg(">="), werte(m_bis));
        const int soll = columnIndex(found.columns, QStringLiteral("Wal_SollDatum"));
        const int ist = columnIndex(found.columns, QStringLiteral("Wal_IstDatum"));
        const int id = columnIndex(found.columns, QStringLiteral("Wal_Id"));
        found.rows.removeIf(
            [&](const DbRow &order) { return imErstenTeil(order.at(soll), order.at(ist), order.at(id).toInt()); });
        appendOrders(rest.rows, std::move(found), m_feldIds);
        if (!m_settings.NErledigt && m_settings.AnzWat) {
            const PlanningListForecast prognose = PlanningList(db).forecast(m_settings, m_abteilungen, m_feldIds);
            rest.rows.reserve(rest.rows.size() + prognose.termine.size());
            for (const PlanningListForecast::Termin &termin : prognose.termine)
                if (!imErstenTeil(termin.datum))
                    rest.rows << prognose.row(termin);
        }
        sortByDates(rest.rows, m_feldIds.size() > 1 ? 2 : 1);
    }
    rest.summen = PlanningList::summen(m_feldIds, {m_erste, rest.rows});
    return rest;
}
