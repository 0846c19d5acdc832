#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

class Db;
class DbRow;
using DbRows = QList<DbRow>;
class StringGrid;

// The four landscape stock lists of the stock overview. The screen list and the two lists
// of fixed layout print the stock items handed over in PrnLbDlg->SgDat (row 0 the window's
// captions from column 1 on, every further row a Lag_Id in column 0 and the window's cells;
// numbers carry a trailing "~"); the inventory list prints every location row of every stock
// item. Each routine counts DruckFortschritt up by one per row and lets the event loop run
// every tenth row, so that the print dialog's progress bar can move.
namespace LagerDruck {

// The stock value of an item: its stock times the price per unit, unrounded; nothing for an
// item without stock.
double lagerwert(double bestand, double preisEinheit);

// The turnover list's time range: from the start of the first day up to, not including, the
// start of the day after the last, so that every booking of the last day counts.
std::pair<QDateTime, QDateTime> umschlagZeitraum(const QDate &von, const QDate &bis);

// The screen list's printed column widths (0.1 mm) of SgDat's columns from 1 on: each
// column's width on the screen, as it would be sized to its content in Arial 9 pt bold,
// scaled so that all of them fill `breite`. `faktor` is the scale.
QList<int> bildschirmSpalten(const StringGrid &sg, int breite, double &faktor);
// The font size of the screen list at that scale: smaller the more columns it has to hold.
int bildschirmSchrift(double faktor);

// A cell of the screen list: a text with "~" after its first character is a number, printed
// right-aligned without its last character; any other text is printed as it stands.
struct BildschirmZelle
{
    QString text;
    bool rechts = false;
};
BildschirmZelle bildschirmZelle(const QString &zelle);

// The dialog shows its progress bar for longer lists only.
bool zeigtFortschritt(int anzArt);

// The inventory list's rows: every location row of every stock item with its quantity, its
// article's texts, supplier and location name, by article name, stock item and row.
DbRows inventarZeilen(Db &db);
// The inventory list of those rows.
void inventarliste(const DbRows &zeilen);

} // namespace LagerDruck

// "Lagerliste (analog Bildschirm)": the rows and columns of SgDat as the window shows them.
void BildschirmlisteDrucken(const QString &Titel, const QString &Filter);
// "Normlagerliste": stock, minimum stock, price and stock value of the items of SgDat, with a
// running subtotal at each page end and the total.
void NormlagerlisteDrucken(Db &db, const QString &Titel, const QString &Filter);
// "Inventarliste nach Lagerort und Artikel": every location row of every stock item with its
// own location and an empty field for the counted stock.
void InventarlisteDrucken(Db &db);
// "Lagerumschlag": the quantities of the items of SgDat booked in and out from Von to Bis
// (both days included) and the resulting change of stock value.
void LagerumschlagDrucken(Db &db, const QString &Titel, const QString &Filter, const QDate &Von, const QDate &Bis);
