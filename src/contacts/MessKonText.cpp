/*
 * Returns the address register's message for a number, handing p1 and p2 to the catalogue for the
 * %s places.
 */
#include "MessKonText.h"

#include "MessageCatalog.h"

QString MessKonText(int nr, const QString &p1, const QString &p2)
{
    // Static, so the table is built on the first call and reused by later ones.
    static const MessageCatalog catalog(QLatin1Char('A'), {
        {1, "Der Kategoriename <%s> wurde bereits verwendet oder ist ungültig"},
        {2, "Soll die Kategorie <%s> mit ihren %s Zuordnungen wirklich unwiederruflich gelöscht werden?"},
        {3, "Soll die Kategorie <%s> wirklich gelöscht werden?"},
        {4, "Soll der Sachbearbeiter <%s>  der Firma <%s> wirklich gelöscht werden?"},
        {5, "Sollen die Firmendaten <%s>  inkl. der <%s> Sachbearbeiter wirklich gelöscht werden?"},
        {6, "Sollen die Firmendaten <%s> wirklich gelöscht werden?"},
    });
    return catalog.text(nr, p1, p2);
}
