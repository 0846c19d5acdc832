/*
 * Turns a message number and up to two values into the German wording a user reads. The numbers
 * and texts sit in one table that is built inside the function and shared by its callers, so the
 * wording is kept in one place and calling code holds only numbers. The result is a plain QString:
 * many texts are questions, but the answer and what follows from it belong to the caller. A number
 * means something only together with this catalogue's letter, since the W catalogue uses some of
 * the same numbers for other texts.
 */
#include "MessArtText.h"

#include "MessageCatalog.h"

// The values belong to the %s marks of the chosen text, and their order follows the German
// sentence, not a common scheme. Text 52 names the article first and the company second, while 53
// names the company first and the article second, so swapping one number for the other means
// swapping the arguments too. Texts without a mark, such as 3 or 41, are asked for by number
// alone, and the defaults leave both values null.
QString MessArtText(int nr, const QString &p1, const QString &p2)
{
    // Static, so the table is built once, on the first call, and kept until the program ends;
    // should two threads make that first call together, one builds it and the other waits. The
    // numbers are the keys callers pass: they are unique and ascending here, and the gaps are
    // harmless, but renumbering an entry changes what existing calls say. No text has more than
    // two %s, as many as the function has values. Adjacent literals join without a separator, so a
    // piece that breaks between words must end in a blank.
    static const MessageCatalog catalog(QLatin1Char('L'), {
        {1, "Der Aggregate- / Artikeltyp wurde zwischenzeitlich geändert. Wollen Sie die modifizierten Daten "
            "sichern, bevor die technischen Daten neu geladen werden ?"},
        {2, "Bei <%s> Aggregaten wurde das IBS-Datum <%s> eingetragen."},
        {3, "Im Baum-Editiermodus können die leeren Kategorien nicht ausgeblendet werden!"},
        {4, "Im Baum-Editiermodus müssen die leeren Kategorien angezeigt werden! Bitte zuerst die leeren Kategorien "
            "einblenden."},
        {5, "Die Eingabedaten haben geändert! Sollen sie gespeichert werden?"},
        {6, "Sollen die Spaltenbreiten in der Vorlage übernommen werden? Wenn NEIN werden die Spaltenbreiten im "
            "Grid zurückgesetzt!"},
        {13, "Soll der Artikel <%s> wirklich gelöscht werden ?"},
        {14, "Der Artikel <%s> ist als Lagerartikel definiert und kann nicht gelöscht werden !"},
        {23, "Soll der Lagerartikel <%s> wirklich gelöscht werden ?"},
        {24, "Bei diversen Ersatzteilen (Wartungen) ist vermerkt, dass es sich um einen Lagerartikel handelt. "
             "Sollen diese Verweise wirklich entfernt werden?"},
        {40, "Die gelieferte Menge sollte nicht höher sein als die bestellte! \rSollen die eingegebenen Mengen "
             "trotzdem vebucht werden?"},
        {41, "Der Eintrag ins Lager wurde nicht vorgenommen! Ihr Eintrag wurde verworfen!"},
        {42, "Bei abgeschlossenen Bestellungen können die Artikeldaten nicht mehr bearbeitet werden!"},
        {50, "Soll die Bestellung vom  <%s> an die Firma <%s> wirklich gelöscht werden?"},
        {52, "Es wurde eine neue Bestellung von \"1 x %s\" an die Firma <%s> erstellt (Bestellabwicklung)"},
        {53, "Die offene Bestellung an die Firma <%s> wurde mit \"1 x %s\" ergänzt (Bestellabwicklung)"},
        {54, "Dem Angewählten Artikel ist kein Lieferant zugeordnet. Bestellung wurde NICHT ausgeführt!"},
        {55, "Für die angewählten Artikel wurde eine Bestellung ausgelöst (Bestellabwicklung)"},
        {56, "Soll für die angewählten Artikel wirklich eine Bestellung ausgelöst werden ? (Bestellabwicklung)"},
        {59, "Der Artikel <%s> ist keinem Lieferanten zugeortnet und kann so nicht bestellt werden!"},
        {60, "Die gewünschte Bestellung <%s> wurde nicht gefunden!"},
        {61, "Es wurden <%s> Bestellungen gefunden, die Ihrer Vorgabe von <%s> entsprechen. Bitte Grenzen Sie "
             "genauer ein!"},
        {62, "Sie haben den \"Grusstext\" angepass! Soll dieser als Voreinstellung übernommen werden?"},
        {63, "Die Wartung wurde als Vorlage gespeichert!"},
        {64, "Aufgrund der aktiven Filteranzeige kann das gewünschte Aggregat nicht angezeigt werden!"},
        {65, "Soll manuelle Artikel\r<%s>\rwirklich aus der Bestellung gelöscht werden?"},
        {66, "Das Aggregat ist als Ebene definiert und hat keine unterlagerten Objekte. Ein Export ist nicht "
             "möglich"},
        {102, "Soll die Wartung <%s> wirklich gelöscht werden?"},
        {110, "Zum Einfügen eines neuen  Aggregats muss das \"Vateraggregat\" selektiert werden!"},
        {111, "Es wurde kein Aggregat zum Löschen angewählt!"},
        {112, "Soll das Aggregat <%s>  wirklich gelöscht werden!"},
        {114, "Soll das Aggregat <%s> mit allen %s untergeordneten Objekten wirklich gelöscht werden!"},
        {117, "Für folgenden Aggregate wurden nicht erledigte Wartungen gefunden:\r<%s>\rErledigen Sie zuerst diese "
              "Wartungen"},
        {118, "Die Benutzeradresse <%s> existiert bereits"},
        {119, "Zum Kopieren muss ein Aggregat selektiert sein (exkl. Rootaggregat)!"},
        {127, "Der Ausdruck eines Zweiges kann nicht ab dieser Position erfolgen (Root) !"},
        {128, "Das Einfüegen an diesem Ort ist nicht möglich!"},
        {130, "Sind Sie sicher, dass der Zähler inkl. aller Zählereinträge unwiederruflich gelöscht werden soll ?"},
        {140, "Es wurde kein Lebenslaufeintrag angewählt!"},
        {150, "Sollen die <%s> Aggregate, Artikel oder Wartungen wirklich der Firma <%s> zugeortnet werden?"},
        {160, "Der Name der Vorlage <%s> ist nicht zulässig! Er darf nicht leer sein, nicht nur aus \".\" oder \"..\" "
              "bestehen und keines der Zeichen / \\ : * ? < > | enthalten."},
        {161, "Der Wert <%s> in der Summenspalte %s ist keine Zahl. Der Export wurde abgebrochen!"},
        {162, "Die Exportdatei darf nicht die Excelvorlage selbst sein!"},
        {163, "Die Excelvorlage <%s> ist keine Datei vom Typ .xlsx oder .xlsm. Ein Export ist nicht möglich!"},
        {164, "Die Exportdatei <%s> muss die Endung <%s> der Excelvorlage haben!"},
        {165, "Es wurde keine Excelvorlage angewählt. Ein Export ist nicht möglich!"},
        {166, "Es wurde keine Exportdatei angewählt. Ein Export ist nicht möglich!"},
        {167, "Es wurde kein Sheet angewählt. Ein Export ist nicht möglich!"},
        {168, "Für Aggregate ohne Typ ist kein Export möglich!"},
        {169, "Die Excelvorlage <%s> kann nicht gelesen werden oder enthält das Sheet <%s> nicht. Ein Export ist "
              "nicht möglich!"},
        {170, "Die Exportdatei <%s> konnte nicht geschrieben werden!\r%s"},
        {171, "Die Spaltennummer <%s> ist ungültig! Erlaubt sind die Zahlen 1 bis 16384."},
        {172, "Die Exportdatei wurde erstellt, aber die Vorlage <%s> konnte nicht gespeichert werden!\r%s"},
        {173, "Die Exportdatei wurde erstellt. Die Werte der Zellen %s liegen unter verbundenen Zellen der Vorlage: "
              "sie sind in der Datei und zählen in Summen mit, sind aber nicht sichtbar."},
    });
    // The number goes on unchecked, and the texts only word a rule without enforcing it: 171 names
    // columns 1 to 16384, Excel's own limit, but nothing here tests a column. If such a limit
    // changes, its check and its text have to change together.
    return catalog.text(nr, p1, p2);
}
