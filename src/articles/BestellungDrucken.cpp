/*
 * Prints an order as a letter and builds the same order as mail text. For the letter,
 * BestellungDrucken creates a Brief, which reads the order, its supplier and its lines, then draws
 * logo, letterhead, footer, table and greeting. Y is the shared cursor: each table step takes it
 * and returns the next free position, and neueSeite resets it. BestellTabelle adds up the amounts
 * while it draws the rows, so a total covers just the rows drawn before it. The mail takes its own
 * path: OrderMail::compose returns plain text, and OutlookBestellung hands it to the print dialog.
 */
#include "BestellungDrucken.h"

#include "Db.h"
#include "LogoDialog.h"
#include "NumberFormat.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <cmath>

namespace {

constexpr int Mitte = 2;
constexpr int Links = 0;
constexpr int RechtsBuendig = 1;

// An empty or non-numeric parameter counts as 0, so 0 is the default of each choice made with it:
// logo on the left, footer printed, the clerk's own telephone.
int parameterZahl(int id)
{
    return printParameter(id).trimmed().toInt();
}

QString text(const DbRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// A quantity with thousands separators: none when it is whole, two decimals when they show it
// exactly. The supplier acts on what is printed, so a quantity that two decimals would
// change (0,005) keeps its decimals, up to six, without trailing zeros.
QString menge(double anzahl)
{
    const auto gerundet = [anzahl](int stellen) {
        const double f = std::pow(10.0, stellen);
        return std::round(anzahl * f) / f;
    };
    // The 1e-9 tolerance absorbs binary rounding. 2.5 is not whole but equals its two-decimal
    // rounding, so it prints with two decimals; 0.005 rounds to 0.01, differs by 0.005 and goes on
    // to six decimals.
    const double genau = gerundet(6);
    if (std::abs(genau - std::round(genau)) < 1e-9)
        return FmtSettings.toString(anzahl, 'f', 0);
    if (std::abs(genau - gerundet(2)) < 1e-9)
        return FmtSettings.toString(anzahl, 'f', 2);
    QString text = FmtSettings.toString(genau, 'f', 6);
    // Stops before the decimal separator, because a number that gets here has a non-zero digit
    // among its third to sixth decimals: 0,005000 becomes 0,005.
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// The lines of a text word-wrapped at `pixels` screen pixels as the print work form wraps, in
// Arial of `groesse` points.
QStringList umbrechen(const QString &text, int pixels, double groesse = 8)
{
    WrapMemo memo;
    memo.setWidth(pixels);
    memo.setFontSize(groesse);
    memo.setText(text);
    return memo.lines();
}

// The staff member whose name is the clerk's, letter case ignored: telephone and e-mail.
std::optional<DbRow> bearbeiter(Db &db, const QString &name)
{
    // Of several people with the same name the lowest Mab_Id wins; without a match the result is
    // empty and the letterhead uses the general parameters.
    return db.row("select first 1 Mab_Tel, Mab_EMail from MabDaten where upper(Mab_Name) = upper(?) order by Mab_Id",
                  {name});
}

// One letter. The page number and the table's sum are not reset, so an object serves a single call
// of drucken.
class Brief
{
public:
    explicit Brief(Db &db) : m_db(db) {}
    void drucken(int bstId);

private:
    void logo(const QString &seitenText);
    void briefkopf();
    void empfaenger(const DbRow &k, int x, int rechts);
    void fuss();
    void neueSeite();
    void gruss();

    Db &m_db;
    DbRow m_bst;
    std::optional<DbRow> m_kon;
    BestellTabelle m_tabelle;
    int Y = 0;
    int m_seite = 1;
    int F = 240;
    int W = 0;
    int H = 0;
};

void Brief::drucken(int bstId)
{
    PrnSeiteInit(0, QStringLiteral("Bestellung drucken"));
    PageStore &pp = PrintJob::pages();
    pp.BeginDoc();
    W = PrnPapierBreite;
    H = PrnPapierHoehe;
    const auto bst = m_db.row("select * from BstDaten left outer join BkoDaten on Bst_BkoId = Bko_Id where Bst_Id = ?",
                              {bstId});
    if (!bst) {
        pp.EndDoc();
        return;
    }
    m_bst = *bst;
    m_kon = m_db.row("select * from KonDaten where Kon_Id = ?", {m_bst.value("Bst_KonId")});
    m_tabelle.mitPreis = m_bst.value("Bst_MitPreis").toInt() == 1;
    // The footer starts at H - 240 and needs the larger reserve; with parameter 53 at 1 no footer
    // is drawn and 120 is enough.
    F = parameterZahl(53) == 1 ? 120 : 240;
    const DbRows zeilen = m_db.rows("select * from BatDaten where Bat_BstId = ? order by Bat_ArtBezeichnung, Bat_Id",
                                    {bstId});
    logo(QString());
    briefkopf();
    fuss();
    Y = m_tabelle.kopf(Y);
    int pos = 1;
    for (const DbRow &z : zeilen) {
        // A row takes 140 and, with prices, a total below it 100; the rest is slack. With H = 2970
        // and F = 240, a priced row at Y = 2350 still fits: it ends at 2490 and its total at 2590,
        // above the reserve that starts at 2730. At 2351 it moves to the next page.
        if (H < Y + F + (m_tabelle.mitPreis ? 380 : 240)) {
            // The subtotal belongs on the old page, so it comes before neueSeite. It covers the
            // rows of all pages so far, since the sum runs on.
            if (m_tabelle.mitPreis)
                Y = m_tabelle.summenZeile(Y, QStringLiteral("Zwischensumme der Bestellung"));
            neueSeite();
            Y = m_tabelle.kopf(Y);
        }
        Y = m_tabelle.zeile(Y, pos, z.value("Bat_Anzahl").toDouble(), z.value("Bat_StkEinheit").toDouble(),
                            text(z, "Bat_ArtEinheit"), text(z, "Bat_ArtBezeichnung"), text(z, "Bat_ArtBstNummer"),
                            z.value("Bat_ArtPreis").toDouble());
        ++pos;
    }
    if (m_tabelle.mitPreis)
        Y = m_tabelle.summenZeile(Y, QStringLiteral("Summe der Bestellung"));
    Y += 120;
    gruss();
    pp.EndDoc();
}

// A continuation page has no letterhead, so Y starts at a fixed 750. Needs m_bst loaded, as the
// page text and the footer show the order number.
void Brief::neueSeite()
{
    PrintJob::pages().NewPage();
    ++m_seite;
    logo(QStringLiteral("Bestellung ") + text(m_bst, "Bst_Nummer") + QStringLiteral("; Seite ") +
         QString::number(m_seite));
    fuss();
    Y = 750;
}

void Brief::logo(const QString &seitenText)
{
    const QString datei = printParameter(90).trimmed();
    if (datei.isEmpty())
        return;
    QImage bild;
    // A file that does not load leaves bild null: the logo is then left out, but the page text is
    // still printed on the opposite side.
    if (LogoDlg && LogoDlg->Im1->loadFromFile(datei))
        bild = LogoDlg->Im1->picture();
    else if (!LogoDlg)
        bild.load(datei);
    const bool links = parameterZahl(91) == 0;
    if (!bild.isNull() && bild.width() > 0 && bild.height() > 0) {
        int w = 0;
        int h = 0;
        // Fits the picture into 500 by 250 and keeps its proportions. 1200 x 400 is wider than
        // 2:1, so it becomes 500 wide and 400 * 500 / 1200 = 166 high; 300 x 300 becomes 250 x
        // 250. The product is formed in 64 bits so that it cannot overflow an int.
        if (bild.width() > 2 * bild.height()) {
            w = 500;
            h = int(qint64(bild.height()) * 500 / bild.width());
        } else {
            h = 250;
            w = int(qint64(bild.width()) * 250 / bild.height());
        }
        const int left = links ? 150 : W - 150 - w;
        printCanvas().stretchDraw(left, 150, left + w, 150 + h, bild);
    }
    if (links)
        PrnText(W - 100, 275, 9, 0, seitenText, RechtsBuendig);
    else
        PrnText(100, 275, 9, 0, seitenText, Links);
}

// Puts sender and supplier side by side, parameter 50 deciding which is on the right, and leaves Y
// where the table starts.
void Brief::briefkopf()
{
    Y = 450;
    const bool rechtsAdresse = parameterZahl(50) == 1;
    const int Xs = rechtsAdresse ? 195 : 1190;
    const int Xr = rechtsAdresse ? 1190 : 195;

    PrnText(Xs, 450, 10, 0, printParameter(10), Links);
    if (parameterZahl(51) == 1) {
        PrnText(Xs, 500, 10, 0, printParameter(11), Links);
        PrnText(Xs, 550, 10, 0, printParameter(12), Links);
    } else {
        PrnText(Xs, 500, 10, 0, text(m_bst, "Bst_Bearbeiter"), Links);
        PrnText(Xs, 550, 10, 0, printParameter(11), Links);
        PrnText(Xs, 600, 10, 0, printParameter(12), Links);
    }

    // r grows by 50 for each optional reference printed. Telephone, fax and e-mail follow at r, r
    // + 50 and r + 100, then r goes back, so Y depends only on the optional lines. With all three
    // the telephone is at 830 and the title at 1150; with none, at 680 and 1000.
    int r = 0;
    const auto referenz = [&](const QString &label, const QString &wert, int stil = 0) {
        PrnText(Xs, 680 + r, 8, 0, label, Links);
        PrnText(Xs + 260, 680 + r, 9, stil, wert, Links);
    };
    if (!text(m_bst, "Bst_Knr").isEmpty()) {
        referenz(QStringLiteral("Kundennummer"), text(m_bst, "Bst_Knr"));
        r += 50;
    }
    if (!text(m_bst, "Bst_KstNummer").isEmpty()) {
        referenz(QStringLiteral("Kostenstelle"), text(m_bst, "Bst_KstNummer"));
        r += 50;
    }
    if (!m_bst.value("Bst_BkoId").isNull()) {
        referenz(QStringLiteral("Kommission"), text(m_bst, "Bko_Bezeichnung"));
        r += 50;
    }
    // When a staff member is found, telephone and e-mail come from that record even if they are
    // empty there; the fax is the general one in either case.
    const auto mab = parameterZahl(52) == 0 ? bearbeiter(m_db, text(m_bst, "Bst_Bearbeiter")) : std::nullopt;
    const int basis = r;
    referenz(QStringLiteral("Telefon"), mab ? mab->value("Mab_Tel").toString() : printParameter(13));
    r = basis + 50;
    referenz(QStringLiteral("Fax"), printParameter(14));
    r = basis + 100;
    referenz(QStringLiteral("E-Mail"), mab ? mab->value("Mab_EMail").toString() : printParameter(15), fsUnderline);
    r = basis;

    if (m_kon)
        empfaenger(*m_kon, Xr, rechtsAdresse ? PrnRechts : Xs - 40);

    Y = r + 1000;
    PrnText(195, Y, 14, fsBold, QStringLiteral("Bestellung "), Links);
    PrnText(195, Y + 100, 10, 0, QStringLiteral("Datum"), Links);
    PrnText(195, Y + 150, 10, 0, QStringLiteral("Nummer"), Links);
    PrnText(195, Y + 200, 10, 0, QStringLiteral("Liefertermin"), Links);
    PrnText(400, Y + 100, 10, fsBold, printDate(QVariant(m_bst.value("Bst_Datum").toDate())), Links);
    PrnText(400, Y + 150, 10, fsBold, text(m_bst, "Bst_Nummer"), Links);
    PrnText(400, Y + 200, 10, fsBold, text(m_bst, "Bst_Liefertermin"), Links);
    Y += 300;
}

// The supplier's address keeps to its block, beside the sender's (or the paper's edge) and
// above the telephone line: a line too long for it wraps. When the block runs out of lines,
// every line keeps at least one, the street and the place first take what they need, the
// others what is left from the top, and the last line of each holds its rest, cut.
void Brief::empfaenger(const DbRow &k, int x, int rechts)
{
    int y = text(k, "Kon_Zusatz").isEmpty() ? 530 : 475;
    const QString ort = text(k, "Kon_Ort").isEmpty() ? QString() : text(k, "Kon_Plz") + u' ' + text(k, "Kon_Ort");
    QList<QStringList> zeilen;
    QList<qsizetype> vorrang;
    const int breite = rechts - x;
    const QList<std::pair<QString, bool>> teile{{text(k, "Kon_Firma"), false},     {text(k, "Kon_Zusatz"), false},
                                                 {text(m_bst, "Bst_FiName"), false}, {text(m_bst, "Bst_FiAbteilung"), false},
                                                 {text(k, "Kon_Strasse"), true},    {ort, true}};
    for (const auto &[z, anschrift] : teile) {
        if (z.isEmpty())
            continue;
        // The index is taken before the append, so it is that of the entry about to be added. The
        // loop below puts the other entries behind these.
        if (anschrift)
            vorrang << zeilen.size();
        zeilen << PrnUmbrechen(z, breite, 11);
    }
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (!vorrang.contains(i))
            vorrang << i;
    constexpr int Telefon = 900;
    const int hoehe = int(std::ceil(PrintFonts::textSize({.size = 11}, QStringLiteral("Ág")).height()));
    qsizetype frei = 0;
    // Counts the lines that end above the telephone line. For a line height of 45 and y = 530, the
    // sixth line ends at 530 + 55 * 5 + 45 = 850 and fits, the seventh would end at 905, so frei
    // becomes 6.
    while (y + 55 * frei + hoehe < Telefon)
        ++frei;
    frei -= zeilen.size();
    QList<qsizetype> anzahl(zeilen.size(), 1);
    for (const qsizetype i : std::as_const(vorrang)) {
        // The inner max keeps the upper bound of std::clamp from falling below the lower one,
        // which would be undefined behaviour. With one spare line, a street of 2 lines and a
        // company name of 3, the street gets the line and the name is squeezed into one.
        const qsizetype mehr = std::clamp<qsizetype>(zeilen[i].size() - 1, 0, std::max<qsizetype>(frei, 0));
        anzahl[i] += mehr;
        frei -= mehr;
    }
    printCanvas().font.name = QStringLiteral("Arial");
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        for (qsizetype j = 0; j < anzahl[i]; ++j) {
            const QString zeile = j + 1 < anzahl[i] ? zeilen[i][j] : zeilen[i].mid(j).join(u' ');
            PrnTextKurz(x, y, 11, breite, 0, zeile, Links);
            y += 55;
        }
    // Telephone and fax stored with the order win over the supplier's, each on its own.
    const QString tel = text(m_bst, "Bst_FiTel").isEmpty() ? text(k, "Kon_Tel") : text(m_bst, "Bst_FiTel");
    const QString fax = text(m_bst, "Bst_FiFax").isEmpty() ? text(k, "Kon_Fax") : text(m_bst, "Bst_FiFax");
    PrnText(x, Telefon, 9, 0, QStringLiteral("Telefon"), Links);
    PrnTextKurz(x + 180, Telefon, 11, rechts - x - 180, fsBold, tel, Links);
    PrnText(x, Telefon + 55, 9, 0, QStringLiteral("Fax"), Links);
    PrnTextKurz(x + 180, Telefon + 55, 11, rechts - x - 180, fsBold, fax, Links);
}

void Brief::fuss()
{
    if (parameterZahl(53) != 0)
        return;
    PrnText(195, H - 240, 10, fsBold, printParameter(10), Links);
    PrnText(195, H - 160, 6, 0, QStringLiteral("Bestellung ") + text(m_bst, "Bst_Nummer"), Links);
    PrnText(1200, H - 240, 8, 0, printParameter(11), Links);
    PrnText(1200, H - 200, 8, 0, printParameter(12), Links);
    PrnText(W - 450, H - 240, 8, 0, QStringLiteral("Telefon"), Links);
    PrnText(W - 450, H - 200, 8, 0, QStringLiteral("Fax"), Links);
    PrnText(W - 350, H - 240, 8, 0, printParameter(13), Links);
    PrnText(W - 350, H - 200, 8, 0, printParameter(14), Links);
}

// A greeting that does not fit below the table starts on a continuation page; one longer
// than a page goes on over further continuation pages, each line above the footer's reserve.
void Brief::gruss()
{
    const QStringList zeilen = umbrechen(text(m_bst, "Bst_Info"), 550);
    if (zeilen.isEmpty())
        return;
    // Moves the greeting to a new page when it would not fit as a whole. Ten lines with H = 2970
    // and F = 240 need 500 + 240 + 50, so they stay on the page up to Y = 2180.
    if (H < int(zeilen.size()) * 50 + Y + F + 50)
        neueSeite();
    int x = 195;
    PrnZeilenFluss(x, Y, 0, zeilen, {.Zeilenabstand = 50, .Groesse = 10},
                   {std::min(H - F, PrnUnten), [this](int &, int &) { neueSeite(); }});
    Y += 50;
}

} // namespace

// ---- the table -------------------------------------------------------------------------

int BestellTabelle::kopf(int y) const
{
    // zeile repeats these two lists of column edges, and the text positions in both methods follow
    // them, so a column has to be changed in both. The rules run 20 past the returned position and
    // overlap those of the first row.
    PageCanvas &canvas = printCanvas();
    canvas.pen.color = linienFarbe;
    const QList<int> regeln = mitPreis ? QList<int>{200, 280, 530, 1250, 1810, 2000} : QList<int>{200, 300, 600, 1350, 2000};
    for (const int x : regeln)
        PrnLinieV(x, y, y + 120, 1);
    PrnLinieH(200, y + 80, 2000, 1);
    canvas.pen.color = Qt::black;
    PrnText(mitPreis ? 240 : 250, y + 20, 9, fsBold, QStringLiteral("Pos."), Mitte);
    PrnText(mitPreis ? 405 : 450, y + 20, 9, fsBold, QStringLiteral("Menge/Einh."), Mitte);
    PrnText(mitPreis ? 540 : 620, y + 20, 9, fsBold, QStringLiteral("Bezeichnung der Lieferung"), Links);
    PrnText(mitPreis ? 1260 : 1370, y + 20, 9, fsBold, QStringLiteral("Bestellnummer"), Links);
    if (mitPreis)
        PrnText(1905, y + 20, 9, fsBold, QStringLiteral("Preis [") + printCurrency() + u']', Mitte);
    return y + 100;
}

// The height is fixed at 140, enough for three text lines at 0, 45 and 90. Besides drawing, the
// method updates summe and alleBekannt, so it has to run once per order line.
int BestellTabelle::zeile(int y, int pos, double anzahl, double stkEinheit, const QString &einheit,
                          const QString &bezeichnung, const QString &bstNummer, double preis)
{
    PageCanvas &canvas = printCanvas();
    canvas.pen.color = linienFarbe;
    const QList<int> regeln = mitPreis ? QList<int>{200, 280, 530, 1250, 1810, 2000} : QList<int>{200, 300, 600, 1350, 2000};
    for (const int x : regeln)
        PrnLinieV(x, y, y + 140, 1);
    canvas.pen.color = Qt::black;

    PrnText(mitPreis ? 240 : 250, y, 9, 0, QString::number(pos), Mitte);
    const int xMenge = mitPreis ? 405 : 450;
    // For the unit Stk, a quantity of 5 prints as "5 Stk" when stkEinheit is 1; when it is 10, as
    // "5 Einh." with "(10 Stk pro Einh.)" below.
    if (stkEinheit == 1) {
        PrnText(xMenge, y, 9, 0, menge(anzahl) + u' ' + einheit, Mitte);
    } else {
        PrnText(xMenge, y, 9, 0, menge(anzahl) + QStringLiteral(" Einh."), Mitte);
        PrnText(xMenge, y + 45, 7, 0,
                u'(' + FmtSettings.toString(stkEinheit, 'g', 12) + u' ' + einheit + QStringLiteral(" pro Einh.)"), Mitte);
    }
    // The price applies to one ordered unit: stkEinheit does not enter the amount. The sum grows
    // even when prices are not printed.
    const Money betrag = Money::product(anzahl, preis);
    summe += betrag;

    const qsizetype cr = bezeichnung.indexOf(u'\r');
    const QString name = cr < 0 ? bezeichnung : bezeichnung.left(cr);
    const QString technisch = cr < 0 ? QString() : bezeichnung.mid(cr + 1);
    // A name of exactly two lines is wrapped again together with the technical text, which can
    // then use the rest of the second line. Otherwise the technical text starts a line of its own:
    // one line of name and two of technical text fill the row.
    QStringList beschreibung = umbrechen(name, 247);
    if (beschreibung.size() == 2)
        beschreibung = umbrechen(name + QStringLiteral("//") + technisch, 247);
    else if (cr >= 0)
        beschreibung += umbrechen(technisch, 247);
    // The row holds three lines: the third carries the rest, cut at the column's end as a
    // one-line field's text is.
    if (beschreibung.size() > 3)
        beschreibung = beschreibung.mid(0, 2) << beschreibung.mid(2).join(u' ');
    const int xText = mitPreis ? 540 : 620;
    for (int i = 0; i < beschreibung.size() && i < 3; ++i)
        PrnText(xText, y + 45 * i, 9, 0, beschreibung[i], Links);
    // A number without blank breaks within its column, in the three lines of the row.
    PrnZelle(mitPreis ? 1260 : 1370, y, 516, 3, 45, 9, 0, bstNummer);

    if (mitPreis) {
        // A zero amount is treated as an unknown price. It clears alleBekannt, which nothing here
        // sets again, so each later subtotal and the total print as -.-- too.
        if (!betrag.isZero()) {
            printCanvas().font.name = QStringLiteral("Arial");
            PrnTextKurz(1990, y, 9, 1990 - 1820, 0, betrag.text(), RechtsBuendig);
        } else {
            PrnText(1990, y, 9, 0, QStringLiteral("-.--"), RechtsBuendig);
            alleBekannt = false;
        }
    }
    return y + 140;
}

int BestellTabelle::summenZeile(int y, const QString &label) const
{
    PageCanvas &canvas = printCanvas();
    canvas.pen.color = linienFarbe;
    PrnLinieH(200, y, 2000, 1);
    PrnLinieH(200, y + 100, 2000, 1);
    PrnLinieV(2000, y, y + 100, 1);
    canvas.pen.color = Qt::black;
    PrnText(200, y + 30, 9, fsBold, label, Links);
    PrnText(1990, y + 30, 9, fsBold, alleBekannt ? summe.currencyText(printCurrency()) : QStringLiteral("-.--"), RechtsBuendig);
    return y + 100;
}

void BestellungDrucken(Db &db, int bstId)
{
    Brief(db).drucken(bstId);
}

// ---- the mail --------------------------------------------------------------------------

namespace OrderMail {

namespace {

QString tabs(int n)
{
    return QString(n, u'\t');
}

QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

// Empty when the order does not exist. Both forms carry the same order data; one sets its columns
// with tabs, the other by counting characters, which lines up only in a fixed-width font.
std::optional<Mail> compose(Db &db, int bstId, Form form)
{
    const auto bst = db.row("select * from BstDaten left outer join BkoDaten on Bst_BkoId = Bko_Id where Bst_Id = ?",
                            {bstId});
    if (!bst)
        return std::nullopt;
    const bool tab = form == Form::MitTabs;
    const QString firma = db.value("select Kon_Firma from KonDaten where Kon_Id = ?", {bst->value("Bst_KonId")}).toString();
    QStringList t;
    t << QStringLiteral("Sehr geehrte Damen und Herren") << QString()
      << QStringLiteral("Wir erteilen Ihnen die Bestellung für die folgenden Komponenten:") << QString();
    if (tab) {
        t << QStringLiteral(" Anzahl / Einheit") + tabs(2) + QStringLiteral("Bezeichnung der Lieferung") + tabs(7) +
                 QStringLiteral("Bestellnummer");
        t << u' ' + QString(21, u'-') + tabs(2) + blanks(4) + QString(36, u'-') + tabs(7) + QString(20, u'-');
    } else {
        t << QStringLiteral("  Anzahl/Einheit    Bezeichnung der Lieferung                               Bestellnummer");
        t << QStringLiteral("  --------------    -------------------------                               -------------");
        t << QString();
    }
    for (const DbRow &z : db.rows("select Bat_Anzahl, Bat_ArtEinheit, Bat_ArtBezeichnung, Bat_ArtBstNummer from BatDaten "
                                  "where Bat_BstId = ? order by Bat_ArtBezeichnung, Bat_Id",
                                  {bstId})) {
        // The quantity in the user's number format, as the letter and the order window show it.
        QString zeile = formatZahl(z.at(0).toDouble(), 2, false).rightJustified(9) + u' ' + z.at(1).toString();
        const QString bezeichnung = z.at(2).toString();
        const qsizetype cr = bezeichnung.indexOf(u'\r');
        const QString name = cr < 0 ? bezeichnung : bezeichnung.left(cr);
        if (tab) {
            // A tab counts as one character here though it shows wider. Nine places for the
            // quantity, a blank and "Stk" make 13, and each round adds 3: 16, 19, 22, so it takes
            // three rounds.
            while (zeile.size() < 20)
                zeile += u' ' + tabs(2);
            zeile += name;
            zeile = zeile.leftJustified(82) + tabs(2) + blanks(4) + z.at(3).toString();
        } else {
            // leftJustified pads but does not cut. The name starts at column 20 if quantity and
            // unit fit before it, and the order number at 76; a name longer than 56 characters
            // pushes the number to the right.
            zeile = zeile.leftJustified(20) + name;
            zeile = zeile.leftJustified(76) + z.at(3).toString();
        }
        t << zeile;
        if (cr >= 0)
            t << (tab ? blanks(27) + tabs(7) : blanks(20)) + bezeichnung.mid(cr + 1);
        t << QString();
    }
    t << QString(89, u'-') << QString();
    const auto feld = [&](const QString &label, int tabsDahinter) {
        return tab ? label.leftJustified(20) + tabs(tabsDahinter) : label.leftJustified(20);
    };
    const QString einzug = tab ? blanks(20) + tabs(5) + blanks(3) : blanks(20);
    t << feld(QStringLiteral("Liefertermin:"), 4) + bst->value("Bst_Liefertermin").toString() << QString();
    t << feld(QStringLiteral("Lieferadresse:"), 4) + printParameter(10);
    t << einzug + bst->value("Bst_Bearbeiter").toString();
    for (const int id : {11, 12})
        if (!printParameter(id).isEmpty())
            t << einzug + printParameter(id);
    t << QString();
    t << feld(QStringLiteral("Bestellreferenz:"), 4) + bst->value("Bst_Nummer").toString() << QString();
    const QString kst = bst->value("Bst_KstNummer").toString();
    // The outer join leaves Bko_Id null when the referenced record does not exist, so both columns
    // are tested before the mail mentions it.
    const bool kommission = !bst->value("Bst_BkoId").isNull() && !bst->value("Bko_Id").isNull();
    if (!kst.isEmpty())
        t << feld(QStringLiteral("Kostenstelle:"), 1) + kst << QString();
    if (kommission)
        t << feld(QStringLiteral("Kommisions-Nr.:"), 1) + bst->value("Bko_Bezeichnung").toString() << QString();
    t << QString();
    if (!kst.isEmpty())
        t << QStringLiteral("Wir bitten Sie die Bestellreferenz und Kostenstellennummer ") +
                 (kommission ? QStringLiteral("sowie die Kommisionsnummer ") : QString()) +
                 QStringLiteral("auf der Rechnung und dem Lieferschein zu vermerken.");
    else if (kommission)
        t << QStringLiteral("Wir bitten Sie die Bestellreferenz und die Kommisionsnummer auf der Rechnung und dem "
                            "Lieferschein zu vermerken.");
    else
        t << QStringLiteral("Wir bitten Sie die Bestellnummer auf der Rechnung und dem Lieferschein zu vermerken. ");
    t << QString() << QStringLiteral("Freundliche Grüsse") << QString() << bst->value("Bst_Bearbeiter").toString()
      << QString() << QString()
      << QStringLiteral("****** Diese Bestellung wurde durch den Vexa Professional erstellt **********");
    return Mail{bst->value("Bst_FiEMail").toString(),
                QStringLiteral("BESTELLUNG ") + bst->value("Bst_Nummer").toString() + QStringLiteral(" an ") + firma,
                t.join(u'\n')};
}

} // namespace OrderMail

bool OutlookBestellung(Db &db, int bstId)
{
    const std::optional<OrderMail::Mail> mail = OrderMail::compose(db, bstId, OrderMail::Form::MitTabs);
    if (!mail || !PrnLbDlg)
        return false;
    // The body travels in the print work form's buffer, which keeps its width for the
    // printouts.
    const int breite = PrnLbDlg->Memo1.width();
    PrnLbDlg->Memo1.setWidth(1200);
    PrnLbDlg->Memo1.setText(mail->text);
    const bool ok = PrnLbDlg->DisplayMail(mail->adresse, mail->betreff, mail->text, QString());
    // Done before the result is returned, so a mail that fails also leaves the buffer empty and at
    // its old width.
    PrnLbDlg->Memo1.clear();
    PrnLbDlg->Memo1.setWidth(breite);
    return ok;
}
