#pragma once

#include "Money.h"

#include <QColor>
#include <QString>

#include <optional>

class Db;

// The order letter of the standard order form, meant for faxing: letter head with the
// sender's and the supplier's blocks, the lines as a table (with prices when the order asks
// for them), the greeting text; continuation pages carry the page text beside the logo.
void BestellungDrucken(Db &db, int bstId);

// The table of the order lines, shared by the letter and the template order.
struct BestellTabelle
{
    bool mitPreis = false;
    Money summe; // the exact amounts of the rows printed so far
    bool alleBekannt = true; // every printed row had an amount
    QColor linienFarbe = Qt::black; // the rules; the texts are black

    // Column rules from y to y + 120, the headings and the rule under them; returns y + 100.
    int kopf(int y) const;
    // One line row with its top at y (position number `pos`); returns y + 140.
    int zeile(int y, int pos, double anzahl, double stkEinheit, const QString &einheit, const QString &bezeichnung,
              const QString &bstNummer, double preis);
    // The sum row with its label; returns y + 100.
    int summenZeile(int y, const QString &label) const;
};

// The two plain-text forms of an order mail: for the mail program with tab stops
// (`OutlookBestellung`), and as fixed columns (`MailBestellung` of the template order).
namespace OrderMail {

enum class Form { MitTabs, Spalten };

struct Mail
{
    QString adresse;
    QString betreff;
    QString text;
};

// The mail of one order; none when the order does not exist.
std::optional<Mail> compose(Db &db, int bstId, Form form);

} // namespace OrderMail

// Hands the order mail to the user's mail program; true when it took it.
bool OutlookBestellung(Db &db, int bstId);
