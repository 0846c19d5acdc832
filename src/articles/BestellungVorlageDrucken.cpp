/*
 * Prints one order on pages laid out by text and picture grids, and sends the same order as a mail
 * in fixed columns. `drucken` runs the print: it opens the document, draws the layers of page 1,
 * adds the table row by row with a new page wherever the next row would not fit, and draws the
 * closing layer last. `VorlageSeite` turns a page number into the files of that page and draws
 * texts before pictures. The text layer also sets the table's position, so a page's layers must be
 * drawn before its table head.
 */
#include "BestellungVorlageDrucken.h"

#include "GridTextFile.h"
#include "Messages.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WinColor.h"

#include <QImageReader>
#include <QRegularExpression>

#include <cmath>

// Both are whole millimetres, which `drucken` multiplies by ten: the distance of the table from
// the top edge and the strip kept free at the bottom. As statics they outlive a print, so a
// template with empty cells takes over the values of the one printed before it.
int BestellVorlage::tabellenOben = 0;
int BestellVorlage::tabellenRand = 0;

namespace {

const QString Vrl = QStringLiteral(".VRL");

// A number of millimetres as the template holds it, with a decimal point or comma.
std::optional<double> dezimal(const QString &text)
{
    // "12,5" and "12.5" both give 12.5. A number with a thousands separator such as "1.234,5"
    // becomes "1.234.5", which is no number, and gives nothing.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<int> ganzzahl(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Template cells hold one line: a text with a line break is cut before it.
QString einzeilig(const QString &text)
{
    const qsizetype cr = text.indexOf(u'\r');
    return cr < 0 ? text : text.left(cr);
}

// A layer that cannot be read is reported with what the reader found; the page then goes on
// as the template rules say.
std::optional<GridText> lageLaden(const QString &datei)
{
    QString fehler;
    std::optional<GridText> grid = GridTextFile::load(datei, &fehler);
    if (!grid)
        showMessage(fehler, MsgType::Error, MsgButton::Ok);
    return grid;
}

} // namespace

namespace Vorlage {

QString basis(const QString &pfad)
{
    // No ".VRL" at all and a path that begins with it both give an empty base, so the callers only
    // test for an empty string.
    const qsizetype i = pfad.indexOf(Vrl, 0, Qt::CaseInsensitive);
    return i < 0 ? QString() : pfad.left(i);
}

QString textDatei(const QString &pfad, int seite)
{
    const QString b = basis(pfad);
    if (b.isEmpty())
        return {};
    return b + (seite == 1 ? QStringLiteral(".vrl") : seite > 1 ? QStringLiteral(".vr3") : QStringLiteral(".vr5"));
}

QString bildDatei(const QString &pfad, int seite)
{
    const QString b = basis(pfad);
    if (b.isEmpty() || seite == 0)
        return {};
    return b + (seite == 1 ? QStringLiteral(".vr2") : QStringLiteral(".vr4"));
}

QSize bildGroesse(const QSize &pixel, int prozent)
{
    // 96 pixels are one inch, which is 254 tenths of a millimetre. A picture 192 pixels wide at 50
    // percent gives 192 / 96 * 254 = 508, and half of that is 254. Fractions are cut off, not
    // rounded.
    return {int(std::trunc(prozent * (pixel.width() / 96.0 * 254) / 100)),
            int(std::trunc(prozent * (pixel.height() / 96.0 * 254) / 100))};
}

// Drops one leading folder per round and asks `passt` again. "C:\a\b\c.vrl" has the head "C:\" and
// is tried as "C:\..\b\c.vrl", then as "C:\..\..\c.vrl". The rest gets shorter in each round, so
// the loop ends.
QString anzeigePfad(const QString &pfad, const std::function<bool(const QString &)> &passt)
{
    if (pfad.isEmpty() || passt(pfad))
        return pfad;
    const qsizetype doppelpunkt = pfad.indexOf(u':');
    // The drive and its separator stay; for a path without drive, its first character.
    const qsizetype kopfEnde = doppelpunkt < 0 ? 1 : doppelpunkt + 2;
    const QString kopf = pfad.left(kopfEnde);
    QString rest = pfad.mid(kopfEnde);
    // Each removed folder shows as ".." with the path's own separator, so that the shortened
    // path keeps one kind of separator.
    const qsizetype ersterTrenner = pfad.indexOf(QRegularExpression(QStringLiteral(R"([\\/])")));
    const QString zurueck = QStringLiteral("..") + (ersterTrenner < 0 ? QChar(u'\\') : pfad.at(ersterTrenner));
    QString punkte;
    for (;;) {
        qsizetype trenner = -1;
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (rest[i] == u'\\' || rest[i] == u'/') {
                trenner = i;
                break;
            }
        // No folder is left to drop: the path is returned even though `passt` has refused it.
        if (trenner < 0)
            return kopf + punkte + rest;
        rest = rest.mid(trenner + 1);
        punkte += zurueck;
        if (passt(kopf + punkte + rest))
            return kopf + punkte + rest;
    }
}

} // namespace Vorlage

// The outer joins keep the order's row when it has no commission or no supplier; their columns are
// then null. An unknown order id leaves `m_bst` empty, which `feld` and `drucken` allow for.
BestellVorlage::BestellVorlage(Db &db, int bstId)
    : m_db(db), m_bst(db.row("select * from BstDaten left outer join BkoDaten on Bst_BkoId = Bko_Id "
                             "left outer join KonDaten on Bst_KonId = Kon_Id where Bst_Id = ?",
                             {bstId}))
{
}

QString BestellVorlage::feld(const char *spalte) const
{
    // An order that was not found gives empty texts, so the placeholders need no test of their
    // own.
    return m_bst ? m_bst->value(QString::fromLatin1(spalte)).toString() : QString();
}

QString BestellVorlage::VorlageText(const QString &name) const
{
    // The clerk's own numbers, unless the settings hide them.
    const auto bearbeiter = [&](const char *spalte, int parameter) {
        // An empty or non-numeric parameter reads as 0 and so counts as "show the clerk's own
        // numbers".
        const bool eigene = printParameter(52).trimmed().toInt() == 0;
        if (eigene) {
            // The name is matched without regard to case, and of several equal names the lowest id
            // wins. The parameter is used only when no row matches: a clerk whose number is empty
            // gives an empty text.
            const auto mab = m_db.row("select first 1 Mab_Tel, Mab_EMail from MabDaten where upper(Mab_Name) = upper(?) "
                                      "order by Mab_Id",
                                      {feld("Bst_Bearbeiter")});
            if (mab)
                return mab->value(QString::fromLatin1(spalte)).toString();
        }
        return printParameter(parameter);
    };
    if (name == QStringLiteral("*Lieferant Firma"))
        return feld("Kon_Firma");
    if (name == QStringLiteral("*Lieferant Firmenzusatz"))
        return feld("Kon_Zusatz");
    if (name == QStringLiteral("*Lieferant Bearbeiter"))
        return feld("Bst_FiName");
    if (name == QStringLiteral("*Lieferant Abteilung"))
        return feld("Bst_FiAbteilung");
    if (name == QStringLiteral("*Lieferant Strasse"))
        return feld("Kon_Strasse");
    if (name == QStringLiteral("*Lieferant PLZ/Ort"))
        return feld("Kon_Plz") + u' ' + feld("Kon_Ort");
    if (name == QStringLiteral("*Lieferant Fax"))
        return feld("Bst_FiFax");
    if (name == QStringLiteral("*Lieferant Tel"))
        return feld("Bst_FiTel");
    if (name == QStringLiteral("*Lieferant E-Mail"))
        return feld("Bst_FiEMail");
    if (name == QStringLiteral("*Lieferant Kundennummer"))
        return feld("Bst_Knr");
    if (name == QStringLiteral("*Besteller Firma") || name == QStringLiteral("*Besteller Firmenzusatz"))
        return printParameter(10);
    if (name == QStringLiteral("*Besteller Bearbeiter"))
        return feld("Bst_Bearbeiter");
    if (name == QStringLiteral("*Besteller Abteilung"))
        return printParameter(82);
    if (name == QStringLiteral("*Besteller Strasse"))
        return printParameter(11);
    if (name == QStringLiteral("*Besteller PLZ/Ort"))
        return printParameter(12);
    if (name == QStringLiteral("*Besteller Fax"))
        return printParameter(14);
    if (name == QStringLiteral("*Besteller Tel"))
        return bearbeiter("Mab_Tel", 13);
    if (name == QStringLiteral("*Besteller E-Mail"))
        return bearbeiter("Mab_EMail", 15);
    if (name == QStringLiteral("*Besteller Bestellnummer (Vexa)"))
        return feld("Bst_Nummer");
    if (name == QStringLiteral("*Bestellnummer Logistik"))
        return feld("Bst_LBestellnummer");
    if (name == QStringLiteral("*Kostenstelle"))
        return feld("Bst_KstNummer");
    if (name == QStringLiteral("*Kommisionsnummer"))
        return feld("Bko_Bezeichnung");
    if (name == QStringLiteral("*Datum"))
        return m_bst ? printDate(QVariant(m_bst->value("Bst_Datum").toDate())) : QString();
    // `drucken` raises `m_seite` before it draws a further page and leaves it alone for the
    // closing texts, which therefore show the number of the last page.
    if (name == QStringLiteral("*Seite"))
        return QString::number(m_seite);
    return u'>' + name + u'<';
}

// The result speaks for the text layer alone. Pictures are drawn only after complete texts, and a
// picture that fails does not change the result.
bool BestellVorlage::VorlageSeite(int seite)
{
    const QString pfad = feld("Bst_Vorlage");
    if (Vorlage::basis(pfad).isEmpty())
        return false;
    const bool ok = textLage(Vorlage::textDatei(pfad, seite), seite);
    if (ok && seite > 0)
        bildLage(Vorlage::bildDatei(pfad, seite));
    // Each text row leaves its own colour in the canvas font, so black is restored for whatever is
    // drawn next.
    printCanvas().font.color = Qt::black;
    return ok;
}

bool BestellVorlage::textLage(const QString &datei, int seite)
{
    const std::optional<GridText> lage = lageLaden(datei);
    if (!lage)
        return false;
    // Only page 1 can name the font. It stays in `m_schrift` for the further pages and the closing
    // texts.
    if (seite == 1 && !lage->cell(1, 13).trimmed().isEmpty())
        m_schrift = lage->cell(1, 13).trimmed();
    // Unlike the font, these two cells are read from every text layer, so a further page can move
    // its table. An empty cell keeps the present value; a cell that is no whole number ends the
    // layer before any text is drawn.
    for (const auto &[zeile, wert] : {std::pair{2, &tabellenOben}, std::pair{3, &tabellenRand}}) {
        const QString zelle = lage->cell(zeile, 13).trimmed();
        if (zelle.isEmpty())
            continue;
        const std::optional<int> mm = ganzzahl(zelle);
        if (!mm)
            return false;
        *wert = *mm;
    }
    PageCanvas &canvas = printCanvas();
    for (int r = 1; r < lage->rows; ++r) {
        // Column 0 is the kind of the row: 2 looks its text up as a placeholder, 3 puts the
        // looked-up value into a pattern, and other positive numbers print the text as it stands.
        // An empty or unreadable kind reads as 0 and skips the row.
        const int art = lage->cell(r, 0).trimmed().toInt();
        if (art <= 0)
            continue;
        const QString groesse = lage->cell(r, 4).trimmed();
        // An empty size is allowed and counts as 0, but an empty colour is not. A refused row ends
        // the layer, while the texts drawn before it stay on the page.
        const std::optional<int> punkte = groesse.isEmpty() ? std::optional<int>(0) : ganzzahl(groesse);
        const std::optional<int> farbe = ganzzahl(lage->cell(r, 12));
        if (!punkte || !farbe)
            return false;
        QString text = einzeilig(lage->cell(r, 2));
        if (art == 2) {
            text = VorlageText(text);
        } else if (art == 3) {
            const QString muster = einzeilig(lage->cell(r, 3));
            const QString wert = VorlageText(text);
            const qsizetype prozent = muster.indexOf(u'%');
            // The first percent sign marks the place of the value: the pattern "Tel. % (Lager)"
            // with the value 123 gives "Tel. 123 (Lager)". A pattern without one is appended to
            // the value.
            text = prozent < 0 ? wert + muster : muster.left(prozent) + wert + muster.mid(prozent + 1);
        }
        const QString ausrichtung = lage->cell(r, 6).trimmed();
        const int align = ausrichtung == QStringLiteral("Links") ? 0 : ausrichtung == QStringLiteral("Rechts") ? 1 : 2;
        int stil = 0;
        if (lage->cell(r, 7).trimmed() == u'Y')
            stil |= fsBold;
        if (lage->cell(r, 8).trimmed() == u'Y')
            stil |= fsItalic;
        if (lage->cell(r, 9).trimmed() == u'Y')
            stil |= fsUnderline;
        canvas.pen.style = Qt::SolidLine;
        canvas.font = PrnFont{m_schrift, double(*punkte), stil, fromWinColor(*farbe)};
        // Column 11 is the horizontal and column 10 the vertical place, in millimetres. "12,5"
        // becomes 125 tenths; an empty or unreadable cell becomes 0.
        canvas.textOut(int(std::trunc(dezimal(lage->cell(r, 11)).value_or(0) * 10)),
                       int(std::trunc(dezimal(lage->cell(r, 10)).value_or(0) * 10)), text, align);
    }
    return true;
}

bool BestellVorlage::bildLage(const QString &datei)
{
    const std::optional<GridText> lage = lageLaden(datei);
    if (!lage)
        return false;
    PageCanvas &canvas = printCanvas();
    canvas.brush = PrnBrush{};
    canvas.pen.style = Qt::SolidLine;
    for (int r = 1; r < lage->rows; ++r) {
        const QString bildPfad = lage->cell(r, 0).trimmed();
        if (bildPfad.isEmpty())
            continue;
        QImageReader reader(bildPfad);
        const QImage bild = reader.read();
        // A picture that cannot be read ends the layer; the pictures drawn before it stay on the
        // page.
        if (bild.isNull())
            return false;
        const int x = int(std::trunc(dezimal(lage->cell(r, 2)).value_or(0) * 10));
        const int y = int(std::trunc(dezimal(lage->cell(r, 1)).value_or(0) * 10));
        // An empty or unreadable scale means 100 percent.
        const QSize groesse = Vorlage::bildGroesse(bild.size(), ganzzahl(lage->cell(r, 3)).value_or(100));
        canvas.drawProportional(x, y, x + groesse.width(), y + groesse.height(), bild);
    }
    return true;
}

void BestellVorlage::drucken(const QColor &farbe)
{
    PrnSeiteInit(0, QStringLiteral("Bestellung drucken"));
    PageStore &pp = PrintJob::pages();
    // `BeginDoc` and `EndDoc` frame every path: if the order is missing or the texts of page 1
    // fail, the table is left out but the document is still closed.
    pp.BeginDoc();
    m_seite = 1;
    if (m_bst) {
        BestellTabelle tabelle;
        tabelle.mitPreis = m_bst->value("Bst_MitPreis").toInt() == 1;
        tabelle.linienFarbe = farbe;
        const DbRows zeilen = m_db.rows("select * from BatDaten where Bat_BstId = ? order by Bat_ArtBezeichnung, Bat_Id",
                                        {m_bst->value("Bst_Id")});
        if (VorlageSeite(1)) {
            // Read only now, because `VorlageSeite(1)` has just set it from the template.
            int Y = tabellenOben * 10;
            Y = tabelle.kopf(Y);
            int pos = 1;
            for (const DbRow &z : zeilen) {
                // A row takes 140. With prices 280 are asked for, so that 140 stay free under the
                // row for the subtotal or total, which takes 100. The test is made once per row,
                // so after a page change the row is drawn in any case.
                if (PrnPapierHoehe - tabellenRand * 10 < Y + (tabelle.mitPreis ? 280 : 140)) {
                    // `tabelle` lives through all pages, so this is the running sum since the
                    // first row, not the sum of the page.
                    if (tabelle.mitPreis)
                        Y = tabelle.summenZeile(Y, QStringLiteral("Zwischensumme der Bestellung ohne MwSt."));
                    pp.NewPage();
                    // Raised before the layer is drawn, because "*Seite" prints this number.
                    ++m_seite;
                    VorlageSeite(m_seite);
                    Y = tabelle.kopf(tabellenOben * 10);
                }
                Y = tabelle.zeile(Y, pos++, z.value("Bat_Anzahl").toDouble(), z.value("Bat_StkEinheit").toDouble(),
                                  z.value("Bat_ArtEinheit").toString(), z.value("Bat_ArtBezeichnung").toString(),
                                  z.value("Bat_ArtBstNummer").toString(), z.value("Bat_ArtPreis").toDouble());
            }
            if (tabelle.mitPreis)
                tabelle.summenZeile(Y, QStringLiteral("Summe der Bestellung ohne MwSt."));
        }
    }
    // The closing texts go onto the page that holds the end of the table.
    VorlageSeite(0);
    printCanvas().font = PrnFont{};
    pp.EndDoc();
}

void BestellungVorlageDrucken(Db &db, int bstId, const QColor &farbe)
{
    BestellVorlage(db, bstId).drucken(farbe);
}

int MailBestellung(Db &db, int bstId)
{
    const std::optional<OrderMail::Mail> mail = OrderMail::compose(db, bstId, OrderMail::Form::Spalten);
    // An order that does not exist, or a missing `PrnLbDlg`, ends here as a failure before
    // anything is handed to the mail program.
    if (!mail || !PrnLbDlg)
        return MailFailure;
    const int ergebnis = PrnLbDlg->SendEMail({QStringLiteral("subject=") + mail->betreff, QStringLiteral("body=") + mail->text},
                                             {QString(), mail->adresse});
    if (ergebnis == MailCancelled)
        showMessage(QStringLiteral("Der Benutzer hat den Sendevorgang abgebrochen. Es wurde keine E-Mail Bestellung "
                                   "verschickt"),
                    MsgType::Information, MsgButton::Ok);
    return ergebnis;
}
