#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The rules of the work-order overview that need no window: the filters as SQL conditions
// with bound values, the caption of an order node, the sibling order, and the view files.

// The filters of the overview's tool bar.
struct WalFilter
{
    bool bearbeiter = false; // the staff filter is on; otherwise the department filter
    int id = -1;             // the chosen department or staff member; -1 all
    int wprId = 0;           // the chosen priority; 0 all
    QString msr;             // the MSR filter text; empty: none
    QDate erledigtAb;        // lower bound of the execution date of done orders
};

// The search an MSR filter text makes, compared with the upper-case MSR address: a star
// at either end matches any text there, without stars the whole address must match.
// Invalid for an empty text.
QVariant msrPattern(const QString &text);
// The search of a search text: the upper-case text anywhere.
QVariant containsPattern(const QString &text);

// The condition (starting with " and ") of the filters on WalDaten w joined with
// AgrDaten a, its values appended to params. Status s 1 to 4 restricts to that status
// (4 also to done since erledigtAb); 0 to the unfinished orders. Information and
// work-instruction entries are never included.
QString walFilterCondition(const WalFilter &filter, int status, QVariantList &params);

// The user's short date with a four-digit year.
QString kurzDatum(const QDate &date);

// The parts of an order node's caption and the sort of the status view ("WalAnz.Ini"):
// an optional line "D" for date order, then the codes "1" date, "2" MSR address,
// "3" equipment name and "4" reference in display order. A missing file means date order
// with "1" and "3".
struct WalAnzSettings
{
    bool datumOrder = true;
    QStringList parts{QStringLiteral("1"), QStringLiteral("3")};

    static WalAnzSettings parse(const std::optional<QStringList> &lines);
    QStringList lines() const;
};

// The caption of an order node from the parts; an order without date shows "[Datum fehlt]"
// in first place and "Datum fehlt" later.
QString walKnotenText(const QStringList &parts, const QDate &datum, const QString &benAdr,
                      const QString &bezeichnung, const QString &referenz);

// What the sibling order compares of an order node.
struct WalSortKey
{
    QDate datum; // null: no date, before every date
    QString text;
};
// The one comparison of the status view's siblings (-1, 0, 1), by the branch (status 1 to
// 4) they lie in: in caption order the captions in the user's locale without case; in
// date order open orders by due date, planned and printed by execution date and then by
// caption, done orders by execution date descending.
int vergleicheWalKnoten(int status, bool datumOrder, const WalSortKey &a, const WalSortKey &b);

// The deadline light's reference of an order: due date in the open branch, execution date
// in the others.
QDate walKnotenDatum(int status, const QDateTime &sollDatum, const QDateTime &istDatum);

// The overview's view file "WalTree.Ini": tree width ratio, the chosen department or staff
// id, the priority position, staff filter on, view mode. A line that cannot be read ends
// the reading and keeps what was read before it.
struct WalTreeSettings
{
    double treeFaktor = 0.3;
    int id = -1;
    int prioPos = 0;
    bool bearbeiter = false;
    int modus = 1; // 1 status view, 2 equipment view

    static WalTreeSettings parse(const std::optional<QStringList> &lines, double treeFaktor);
    QStringList lines() const;
};

// The MSR filter texts ("WalMsf.Ini"): the first entry is always the empty one.
QStringList parseMsrTexts(const std::optional<QStringList> &lines);

inline const QString WalTreeFile = QStringLiteral("WalTree.Ini");
inline const QString WalMsfFile = QStringLiteral("WalMsf.Ini");
inline const QString WalAnzFile = QStringLiteral("WalAnz.Ini");
