/*
 * Returns the message for a number from the catalogue of staff, department, rate and cost centre
 * texts, with p1 and p2 passed on for the %s places.
 */
#include "MessMabText.h"

#include "MessageCatalog.h"

QString MessMabText(int nr, const QString &p1, const QString &p2)
{
    // Each text carries its number explicitly, so gaps are harmless and the order is free. Number
    // 10 joins the complaints of 8 and 9; 37 alone has two %s places.
    static const MessageCatalog catalog(QLatin1Char('M'), {
        {2, "Die Abteilungsdaten <%s> wurde bereits erfasst !"},
        {4, "Soll die Gruppe <%s> wirklich gelöscht werden ?"},
        {8, "Ein Mitarbeiter mit dem Namen <%s> wurde bereits erfasst !"},
        {9, "Die Personalnummer ist ungültig oder wurde bereits verwendet !"},
        {10, "Ein Mitarbeiter mit dem Namen <%s> wurde bereits erfasst ! Zusätzlich ist die Personalnummer "
             "ungültig oder wurde bereits verwendet !"},
        {11, "Soll der Mitarbeiter <%s> wirklich gelöscht werden ?"},
        {13, "Soll die Stundensatzgruppe <%s> wirklich gelöscht werden ?"},
        {33, "Die Stundensatzgruppe <%s> wurde bereits erfasst !"},
        {34, "Jedem Stundensatz ist ein eindeutiger Name zu zuordnen!"},
        {35, "Die Kostenstelle mit der Nummer <%s> wurde bereits erfasst !"},
        {36, "Jeder Kostenstelle ist eine eindeutige Nummer zu zuordnen!"},
        {37, "Soll die Kostenstelle <%s %s> wirklich gelöscht werden ?"},
    });
    return catalog.text(nr, p1, p2);
}
