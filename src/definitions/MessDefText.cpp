/*
 * Looks up a message text by its number in a catalogue that is built on the first call and kept
 * for later ones. The first parameter goes to the lookup, the second is ignored.
 */
#include "MessDefText.h"

#include "MessageCatalog.h"

QString MessDefText(int nr, const QString &p1, const QString &)
{
    static const MessageCatalog catalog(QLatin1Char('D'), {
        {1, "Ein Aggregatetyp mit dieser Bezeichnung besteht bereits!"},
        {5, "Soll der <%s> wirklich unwiederruflich gelöscht werden ?"},
        {6, "Soll die <%s> wirklich unwiederruflich gelöscht werden ?"},
        {7, "Sollen die technischen Daten <%s> wirklich gelöscht werden ?"},
        {8, "Soll die technische Datengruppe <%s> wirklich gelöscht werden ?"},
        {9, "Soll die Wartungsvorlage <%s> wirklich gelöscht werden?"},
    });
    return catalog.text(nr, p1);
}
