#pragma once

#include "BestellungDrucken.h"
#include "Db.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// The template order: pages laid out by the user's template files (texts with placeholders
// and pictures at fixed places) with the order lines as a table in between. The main file
// names the set: base + ".vrl" texts and ".vr2" pictures of the first page, ".vr3" and
// ".vr4" of every further page, ".vr5" the closing texts after the table.
namespace Vorlage {

// The path up to its first ".VRL" (letter case ignored); empty when it has none.
QString basis(const QString &pfad);
// The file of a layer: texts of page 1 (".vrl"), of further pages (".vr3"), closing (".vr5"
// for page 0); pictures of page 1 (".vr2") and further pages (".vr4"), none for page 0.
QString textDatei(const QString &pfad, int seite);
QString bildDatei(const QString &pfad, int seite);
// The size of a picture at 96 dots per inch in tenths of a millimetre, times the scale.
QSize bildGroesse(const QSize &pixel, int prozent);
// The template path as it fits its display: drive kept, then one "..\" for each leading
// folder left out, until the rest fits or no folder is left.
QString anzeigePfad(const QString &pfad, const std::function<bool(const QString &)> &passt);

} // namespace Vorlage

class BestellVorlage
{
public:
    BestellVorlage(Db &db, int bstId);

    // Draws the order on its template pages; `farbe` is the colour of the table's rules.
    void drucken(const QColor &farbe);
    // Draws the layers of a page (1 the first, above 1 a further one, 0 the closing texts);
    // false when the first layer could not be drawn whole.
    bool VorlageSeite(int seite);
    // The value of a placeholder; an unknown name gives ">" + name + "<".
    QString VorlageText(const QString &name) const;

    // Where the table goes, kept between prints of one program run as the templates give it.
    static int tabellenOben;
    static int tabellenRand;

private:
    bool textLage(const QString &datei, int seite);
    bool bildLage(const QString &datei);
    QString feld(const char *spalte) const;

    Db &m_db;
    std::optional<DbRow> m_bst;
    QString m_schrift = QStringLiteral("Arial");
    int m_seite = 1;
};

void BestellungVorlageDrucken(Db &db, int bstId, const QColor &farbe);

// Sends the order as a plain-text mail through the mail program and returns its MailResult:
// only MailSent counts as sent; a user's cancelling and any failure have been shown.
int MailBestellung(Db &db, int bstId);
