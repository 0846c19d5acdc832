#include "Clock.h"
#include "FixedClock.h"
#include "LogoDialog.h"
#include "MailHandOver.h"
#include "MessageRecorder.h"
#include "PageRenderer.h"
#include "CategoryChart.h"
#include "PageStore.h"
#include "PrintJob.h"
#include "ChartOnPage.h"
#include "PrinterSystem.h"
#include "PrnFrame.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "SaveDialog.h"
#include "TestMain.h"
#include "VarGlobal.h"

#include <QComboBox>
#include <array>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using Printer = VirtualPrinterSystem::Printer;

const PaperBin Oben{1, "Oberes Fach", "top"};
const PaperBin Unten{2, "Unteres Fach", "bottom"};

QList<Printer> standardPrinters()
{
    return {Printer{"Büro", VirtualMargins, {Oben, Unten}}, Printer{"Lager", VirtualMargins, {}}};
}

// The three print forms, a virtual printer system, system parameters from a table and a
// settings folder of its own; everything is put back at the end.
class PrintFixture
{
public:
    explicit PrintFixture(QList<Printer> printers = standardPrinters(), const QString &defaultPrinter = "Büro")
    {
        auto virtualSystem = std::make_unique<VirtualPrinterSystem>(std::move(printers), defaultPrinter);
        system = virtualSystem.get();
        m_previousSystem = setPrinterSystem(std::move(virtualSystem));
        PrnPrevDlg = &preview;
        PrnLbDlg = &workForm;
        LogoDlg = &logoForm;
        setPrintParameterSource([this](int id) { return params.value(id); });
        ProduktName = "Vexa Professional";
        VersionProg = "11.0.0.0";
        VersionDatum = " März 2023";
        DruckTitel = "Wartung / Instandhaltung";
        PfadAppData = folder.path();
    }
    ~PrintFixture()
    {
        setPrintParameterSource({});
        setPrinterSystem(std::move(m_previousSystem));
        PrnPrevDlg = nullptr;
        PrnLbDlg = nullptr;
        LogoDlg = nullptr;
        PfadAppData.clear();
    }
    PrintFixture(const PrintFixture &) = delete;
    PrintFixture &operator=(const PrintFixture &) = delete;

    PageStore &pp() { return *preview.PP1; }
    const QList<VirtualPrinterSystem::Job> &jobs() const { return system->jobs(); }

    // A document of `pages` pages with a heading on each; footers in the preview pass, or at
    // each page start in direct print, as the print routines do it.
    void drawList(int pages, const QString &title = "Testliste")
    {
        PrnSeiteInit(0, title);
        pp().BeginDoc();
        for (int n = 1; n <= pages; ++n) {
            if (n > 1)
                pp().NewPage();
            PrnKopf();
            PrnText(PrnLinks, PrnOben + 300, 12, fsBold, title + " Teil " + QString::number(n), 0);
            if (pp().DirectPrint())
                PrnFuss(PrnSeite);
        }
        pp().EndDoc();
        addPageFooters();
    }

    QHash<int, QString> params;
    VirtualPrinterSystem *system = nullptr;
    QTemporaryDir folder;
    TPrnPrevDlg preview;
    TPrnLbDlg workForm;
    TLogoDlg logoForm;

private:
    std::unique_ptr<PrinterSystem> m_previousSystem;
};

QStringList footerTexts(const QList<Page> &pages)
{
    QStringList out;
    for (const Page &page : pages)
        if (const PageItem *item = page.findTextStarting("Seite "))
            out << item->text;
    return out;
}

int count(const Page &page, PageItemKind kind)
{
    return int(std::count_if(page.items.begin(), page.items.end(), [&](const PageItem &i) { return i.kind == kind; }));
}

QString writePicture(const QString &folder, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    const QString file = folder + QStringLiteral("/logo_%1x%2.png").arg(w).arg(h);
    image.save(file);
    return file;
}

QStringList readFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

void writeFile(const QString &file, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&f);
    for (const QString &line : lines)
        out << line << '\n';
}

} // namespace

// ---------------------------------------------------------------------------------------

class TestPageStore : public QObject
{
    Q_OBJECT

private slots:
    void buildsPages();
    // A page break on a page that holds nothing of its own (its header alone, or nothing)
    // begins that page again; a last such page after others is left out.
    void pageWithoutOwnItemsIsNotTurnedOver_data();
    void pageWithoutOwnItemsIsNotTurnedOver();
    // A line of print shows a line break or a tab as one blank.
    void oneLineShowsBreaksAsBlanks_data();
    void oneLineShowsBreaksAsBlanks();
    void editingFinishedPages();
    void canvasStateStaysFromPageToPage();
    void directPrintSendsPagesAndKeepsNone();
    void orientationAndPaper();
    void chartTakesItsRectangle();
};

void TestPageStore::buildsPages()
{
    PageStore store;
    QCOMPARE(store.TotalPages(), 0);
    store.BeginDoc();
    store.canvas().textOut(100, 100, "eins");
    store.NewPage();
    store.canvas().line(0, 0, 100, 0);
    store.NewPage();
    store.canvas().rectangle(0, 0, 10, 10);
    store.EndDoc();
    QCOMPARE(store.TotalPages(), 3);
    QCOMPARE(store.page(1).texts().size(), 1);
    QCOMPARE(count(store.page(2), PageItemKind::Line), 1);
    QCOMPARE(count(store.page(3), PageItemKind::Rect), 1);

    // A new document replaces the pages; Clear discards them.
    store.BeginDoc();
    store.EndDoc();
    QCOMPARE(store.TotalPages(), 1);
    store.Clear();
    QCOMPARE(store.TotalPages(), 0);
}

void TestPageStore::pageWithoutOwnItemsIsNotTurnedOver_data()
{
    QTest::addColumn<QStringList>("seiten"); // per page: "K" header, "E" own text, "" nothing; "|" a page break
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("header alone, then a list") << QStringList{"K", "|", "K", "E"} << QStringList{"K E"};
    QTest::newRow("nothing, then a list") << QStringList{"|", "K", "E"} << QStringList{"K E"};
    QTest::newRow("a list, then a header alone") << QStringList{"K", "E", "|", "K"} << QStringList{"K E"};
    QTest::newRow("two lists") << QStringList{"K", "E", "|", "K", "E"} << QStringList{"K E", "K E"};
    QTest::newRow("a header alone is the document") << QStringList{"K"} << QStringList{"K"};
}

void TestPageStore::pageWithoutOwnItemsIsNotTurnedOver()
{
    QFETCH(QStringList, seiten);
    QFETCH(QStringList, erwartet);
    PageStore store;
    store.BeginDoc();
    for (const QString &schritt : seiten) {
        if (schritt == "|") {
            store.NewPage();
        } else if (schritt == "K") {
            const PageFurniture kopf(store);
            store.canvas().textOut(100, 100, "K");
        } else {
            store.canvas().textOut(100, 500, "E");
        }
    }
    store.EndDoc();
    QStringList gedruckt;
    for (const Page &page : store.pages()) {
        QStringList texte;
        for (const PageItem *t : page.texts())
            texte << t->text;
        gedruckt << texte.join(' ');
    }
    QCOMPARE(gedruckt, erwartet);
}

void TestPageStore::oneLineShowsBreaksAsBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gedruckt");
    QTest::newRow("line feed") << "Zeile A\nZeile B" << "Zeile A Zeile B";
    QTest::newRow("carriage return and line feed") << "Zeile A\r\nZeile B" << "Zeile A Zeile B";
    QTest::newRow("carriage return") << "Zeile A\rZeile B" << "Zeile A Zeile B";
    QTest::newRow("tab") << "Pumpe\tP-01" << "Pumpe P-01";
    QTest::newRow("line separator") << QString("A") + QChar(0x2028) + "B" << "A B";
    QTest::newRow("blanks stay") << "  A  B  " << "  A  B  ";
}

void TestPageStore::oneLineShowsBreaksAsBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, gedruckt);
    PageStore store;
    store.BeginDoc();
    store.canvas().textOut(100, 100, text);
    store.EndDoc();
    const PageItem *t = store.page(1).texts().value(0);
    QVERIFY(t);
    QCOMPARE(t->text, gedruckt);
    QCOMPARE(t->rect.width(), store.canvas().textWidth(gedruckt));
}

void TestPageStore::chartTakesItsRectangle()
{
    CategoryChart chart;
    chart.setCategories({"KW 1", "KW 2", "KW 3"}, QStringLiteral("Woche"));
    chart.addBars(QStringLiteral("Stunden"), {4, 7.5, 2});
    PageStore store;
    store.BeginDoc();
    const QRect area(150, 400, 1800, 900);
    drawChart(store.canvas(), area, chart);
    store.EndDoc();
    QCOMPARE(count(store.page(1), PageItemKind::Picture), 1);
    const PageItem &item = store.page(1).items.first();
    QCOMPARE(item.rect.topLeft(), area.topLeft());
    QVERIFY(qAbs(item.rect.width() - area.width()) <= 1 && qAbs(item.rect.height() - area.height()) <= 1);
    QCOMPARE(item.picture.size(), CategoryChart::pixelsFor(area, ChartPrintDpi));
}

void TestPageStore::editingFinishedPages()
{
    PageStore store;
    store.BeginDoc();
    store.canvas().textOut(10, 500, "eins");
    store.NewPage();
    store.canvas().textOut(10, 500, "zwei");
    QVERIFY(!store.BeginEdit(1)); // not while the document is being built
    store.EndDoc();
    QVERIFY(!store.BeginEdit(0));
    QVERIFY(!store.BeginEdit(3));
    QVERIFY(store.BeginEdit(2));
    store.canvas().textOut(10, 10, "Fuss");
    store.EndEdit(true);
    QVERIFY(store.page(2).findText("Fuss"));
    QVERIFY(store.BeginEdit(1));
    store.canvas().textOut(10, 10, "verworfen");
    store.EndEdit(false);
    QVERIFY(!store.page(1).findText("verworfen"));
}

void TestPageStore::canvasStateStaysFromPageToPage()
{
    PageStore store;
    store.BeginDoc();
    store.canvas().font.name = "Courier New";
    store.canvas().font.size = 14;
    store.canvas().font.style = fsBold | fsUnderline;
    store.canvas().font.color = Qt::red;
    store.canvas().pen.color = Qt::blue;
    store.canvas().line(0, 0, 10, 10);
    store.NewPage();
    store.canvas().textOut(500, 300, "rechts", 1);
    store.canvas().line(0, 0, 10, 10);
    store.EndDoc();
    const PageItem *text = store.page(2).findText("rechts");
    QVERIFY(text);
    QCOMPARE(text->font.name, QString("Courier New"));
    QCOMPARE(text->font.size, 14.0);
    QCOMPARE(text->font.style, fsBold | fsUnderline);
    QCOMPARE(text->font.color, QColor(Qt::red));
    QCOMPARE(text->align, 1);
    QCOMPARE(text->x, 500);
    QCOMPARE(text->rect.left() + text->rect.width(), 500);
    QCOMPARE(store.page(2).items.last().pen.color, QColor(Qt::blue));
}

void TestPageStore::directPrintSendsPagesAndKeepsNone()
{
    PrintFixture f;
    f.pp().setDirectPrint(true);
    f.pp().BeginDoc();
    f.pp().canvas().textOut(0, 0, "A");
    QCOMPARE(f.pp().TotalPages(), 0);
    f.pp().NewPage();
    QCOMPARE(f.pp().TotalPages(), 1);
    f.pp().canvas().textOut(0, 0, "B");
    f.pp().EndDoc();
    f.pp().setDirectPrint(false);
    QVERIFY(f.pp().pages().isEmpty());
    QCOMPARE(f.pp().directResult().pages, 2);
    QCOMPARE(f.jobs().size(), 1);
    QVERIFY(f.jobs().first().finished);
    QCOMPARE(f.jobs().first().pages.size(), 2);
    QVERIFY(f.jobs().first().pages.at(1).findText("B"));
}

void TestPageStore::orientationAndPaper()
{
    PageStore store;
    store.setPaperSize(QSize(2970, 2100));
    QCOMPARE(store.PaperWidth(), 2100);
    store.setOrientation(QPageLayout::Landscape);
    QCOMPARE(store.PaperWidth(), 2970);
    QCOMPARE(store.PaperHeight(), 2100);
    store.BeginDoc();
    store.EndDoc();
    QCOMPARE(store.page(1).paper, QSize(2970, 2100));
    QCOMPARE(store.page(1).orientation, QPageLayout::Landscape);
}

// ---------------------------------------------------------------------------------------

class TestPageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void margins_data();
    void margins();
    void withoutPrinterOnVirtualA4();
};

void TestPageGeometry::margins_data()
{
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("rechts");
    QTest::addColumn<int>("oben");
    QTest::addColumn<int>("unten");
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("hoehe");
    QTest::newRow("5 mm portrait") << QMarginsF(5, 5, 5, 5) << 0 << 180 << 2000 << 100 << 2920 << 2100 << 2970;
    QTest::newRow("5 mm landscape") << QMarginsF(5, 5, 5, 5) << 1 << 120 << 2870 << 100 << 2050 << 2970 << 2100;
    QTest::newRow("20 mm portrait") << QMarginsF(20, 20, 20, 20) << 0 << 200 << 1890 << 200 << 2770 << 2100 << 2970;
    QTest::newRow("20 mm landscape") << QMarginsF(20, 20, 20, 20) << 1 << 200 << 2760 << 200 << 1900 << 2970 << 2100;
    QTest::newRow("right edge at width - 100") << QMarginsF(5, 5, 10, 5) << 0 << 180 << 2000 << 100 << 2920 << 2100
                                               << 2970;
    QTest::newRow("right edge inside width - 100")
        << QMarginsF(5, 5, 10.1, 5) << 0 << 180 << 1989 << 100 << 2920 << 2100 << 2970;
    QTest::newRow("no margins") << QMarginsF(0, 0, 0, 0) << 0 << 180 << 2000 << 100 << 2970 << 2100 << 2970;
    QTest::newRow("top 12 mm") << QMarginsF(5, 12, 5, 5) << 0 << 180 << 2000 << 120 << 2920 << 2100 << 2970;
}

void TestPageGeometry::margins()
{
    QFETCH(QMarginsF, margins);
    QFETCH(int, orientation);
    PrintFixture f({Printer{"Test", margins, {}}}, "Test");
    PrnSeiteInit(orientation, "Geometrie");
    QTEST(PrnLinks, "links");
    QTEST(PrnRechts, "rechts");
    QTEST(PrnOben, "oben");
    QTEST(PrnUnten, "unten");
    QTEST(PrnPapierBreite, "breite");
    QTEST(PrnPapierHoehe, "hoehe");
    QCOMPARE(f.pp().title(), QString("Geometrie"));
    QCOMPARE(f.preview.zoom(), 50);
    QCOMPARE(currentPrinter().orientation, orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TestPageGeometry::withoutPrinterOnVirtualA4()
{
    PrintFixture f({}, {});
    PrnSeiteInit(0, "Ohne Drucker");
    QCOMPARE(PrnPapierBreite, 2100);
    QCOMPARE(PrnPapierHoehe, 2970);
    QCOMPARE(PrnLinks, 180);
    QCOMPARE(PrnUnten, 2920);
    f.drawList(2);
    QCOMPARE(f.pp().TotalPages(), 2);
    QTemporaryDir dir;
    QVERIFY(savePdf(f.pp(), dir.filePath("ohne.pdf")).ok());
    QVERIFY(QFileInfo(dir.filePath("ohne.pdf")).size() > 0);
}

// ---------------------------------------------------------------------------------------

class TestPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void textAlignment_data();
    void textAlignment();
    void textMeasuresOnReference();
    void companyHeader_data();
    void companyHeader();
    void logoSize_data();
    void logoSize();
    void logoPosition_data();
    void logoPosition();
    void logoThatCannotBeLoaded();
    void letterHeadAddress_data();
    void letterHeadAddress();
    void fieldWidth_data();
    void fieldWidth();
    void textShort();
    void numberNeverCut_data();
    void numberNeverCut();
    void textKeepsToThePrintableArea_data();
    void textKeepsToThePrintableArea();
    void textsOfALineKeepApart_data();
    void textsOfALineKeepApart();
    void rules();
    void blockEmptyMemo();
    void blockWraps_data();
    void blockWraps();
    void previewFooters();
    void datesHaveFourDigitYears_data();
    void datesHaveFourDigitYears();
    void directPrintFooters();
    void directPrintOnFailingPrinter();
    void directPrintRoutineFails();
};

void TestPrimitives::textAlignment_data()
{
    QTest::addColumn<int>("align");
    QTest::newRow("starts at x") << 0;
    QTest::newRow("ends at x") << 1;
    QTest::newRow("centred on x") << 2;
}

void TestPrimitives::textAlignment()
{
    QFETCH(int, align);
    PrintFixture f;
    PrnSeiteInit(0, "Text");
    f.pp().BeginDoc();
    PrnText(1000, 400, 10, fsBold, "Wartungsanweisung", align);
    f.pp().EndDoc();
    const PageItem *item = f.pp().page(1).findText("Wartungsanweisung");
    QVERIFY(item);
    QCOMPARE(item->font.name, QString("Arial"));
    QCOMPARE(item->font.size, 10.0);
    QCOMPARE(item->font.style, int(fsBold));
    QCOMPARE(item->rect.top(), 400);
    QCOMPARE(item->rect.width(), PrnTextBreite);
    QCOMPARE(item->rect.height(), PrnTextHoehe);
    const int expectedLeft = align == 0 ? 1000 : (align == 1 ? 1000 - PrnTextBreite : 1000 - PrnTextBreite / 2);
    QCOMPARE(item->rect.left(), expectedLeft);
}

void TestPrimitives::textMeasuresOnReference()
{
    // Liberation Sans has Arial's widths: 10 pt "Wartung" is the same on every device.
    PrintFixture f;
    PrnSeiteInit(0, "Text");
    f.pp().BeginDoc();
    PrnText(0, 0, 10, 0, "Wartung", 0);
    const int width10 = PrnTextBreite;
    PrnText(0, 0, 20, 0, "Wartung", 0);
    f.pp().EndDoc();
    QVERIFY(width10 > 100 && width10 < 160); // about 13 mm
    QVERIFY(qAbs(PrnTextBreite - 2 * width10) <= 1);
    QCOMPARE(PrintFonts::family("Arial"), QFontDatabase::hasFamily("Arial") ? QString("Arial") : QString("Liberation Sans"));
}

void TestPrimitives::companyHeader_data()
{
    QTest::addColumn<QString>("line3");
    QTest::addColumn<int>("offset");
    QTest::newRow("third line given") << "8000 Zürich" << 35;
    QTest::newRow("third line empty") << "" << 70;
}

void TestPrimitives::companyHeader()
{
    QFETCH(QString, line3);
    QFETCH(int, offset);
    PrintFixture f;
    f.params = {{80, "Muster AG"}, {81, "Technischer Dienst"}, {82, line3}};
    PrnSeiteInit(0, "Kopf");
    f.pp().BeginDoc();
    PrnKopf();
    f.pp().EndDoc();
    const Page &page = f.pp().page(1);
    const PageItem *name = page.findText("Muster AG");
    QVERIFY(name);
    QCOMPARE(name->rect.top(), PrnOben + offset);
    QCOMPARE(name->rect.left(), PrnLinks);
    QCOMPARE(name->font.size, 12.0);
    QCOMPARE(name->font.style, int(fsBold));
    QCOMPARE(page.findText("Technischer Dienst")->rect.top(), PrnOben + offset + 50);
    if (!line3.isEmpty())
        QCOMPARE(page.findText(line3)->rect.top(), PrnOben + offset + 100);
    const PageItem *title = page.findText("Wartung / Instandhaltung");
    QVERIFY(title);
    QCOMPARE(title->align, 1);
    QCOMPARE(title->rect.left() + title->rect.width(), PrnRechts);
    QCOMPARE(title->rect.top(), PrnOben + offset);
}

void TestPrimitives::logoSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("printed");
    QTest::newRow("ratio 5") << QSize(1000, 200) << QSize(500, 100);
    QTest::newRow("square") << QSize(300, 300) << QSize(250, 250);
    QTest::newRow("ratio exactly 2") << QSize(400, 200) << QSize(500, 250);
    QTest::newRow("tall") << QSize(100, 400) << QSize(62, 250);
}

void TestPrimitives::logoSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, printed);
    PrintFixture f;
    f.params = {{90, writePicture(f.folder.path(), picture.width(), picture.height())}};
    PrnSeiteInit(0, "Logo");
    f.pp().BeginDoc();
    PrnLogo(0);
    f.pp().EndDoc();
    QCOMPARE(count(f.pp().page(1), PageItemKind::Picture), 1);
    const PageItem &logo = f.pp().page(1).items.first();
    QCOMPARE(logo.rect.size(), printed);
    QCOMPARE(logo.rect.topLeft(), QPoint(150, PrnOben));
    QCOMPARE(f.logoForm.Im1->picture().size(), picture);
}

void TestPrimitives::logoPosition_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("where");
    QTest::newRow("missing") << QString() << "left";
    QTest::newRow("0 Oben Links") << "0" << "left";
    QTest::newRow("1 Oben Rechts") << "1" << "right";
    QTest::newRow("2") << "2" << "right";
    QTest::newRow("not a number") << "x" << "left";
}

void TestPrimitives::logoPosition()
{
    QFETCH(QString, setting);
    QFETCH(QString, where);
    PrintFixture f;
    f.params = {{90, writePicture(f.folder.path(), 300, 300)}};
    if (!setting.isNull())
        f.params.insert(91, setting);
    PrnSeiteInit(0, "Brief");
    f.pp().BeginDoc();
    int y = 0;
    PrnBriefkopf("Bestellung", y);
    f.pp().EndDoc();
    QCOMPARE(y, PrnOben + 440);
    const Page &page = f.pp().page(1);
    const auto logo = std::find_if(page.items.begin(), page.items.end(),
                                   [](const PageItem &i) { return i.kind == PageItemKind::Picture; });
    QVERIFY(logo != page.items.end());
    const int expectedLeft = where == "left" ? 150 : PrnPapierBreite - 150 - 250;
    QCOMPARE(logo->rect.left(), expectedLeft);

    // PrnLogo itself still centres for position 1.
    f.pp().BeginDoc();
    PrnLogo(1);
    f.pp().EndDoc();
    QCOMPARE(f.pp().page(1).items.first().rect.left(), PrnLinks + (PrnRechts - PrnLinks) / 2 - 125);
}

void TestPrimitives::logoThatCannotBeLoaded()
{
    PrintFixture f;
    QFile broken(f.folder.filePath("kaputt.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("kein Bild");
    broken.close();
    f.params = {{90, broken.fileName()}};
    MessageRecorder messages;
    PrnSeiteInit(0, "Logo");
    f.pp().BeginDoc();
    PrnLogo(2);
    f.pp().EndDoc();
    QCOMPARE(count(f.pp().page(1), PageItemKind::Picture), 0);
    QVERIFY(messages.messages.isEmpty());
}

void TestPrimitives::letterHeadAddress_data()
{
    QTest::addColumn<QString>("p10");
    QTest::addColumn<QString>("p11");
    QTest::addColumn<QString>("p12");
    QTest::addColumn<int>("separators");
    QTest::newRow("only 10") << "Muster AG" << "" << "" << 0;
    QTest::newRow("10 and 12") << "Muster AG" << "" << "8000 Zürich" << 1;
    QTest::newRow("all three") << "Muster AG" << "Bahnhofstrasse 1" << "8000 Zürich" << 2;
}

void TestPrimitives::letterHeadAddress()
{
    QFETCH(QString, p10);
    QFETCH(QString, p11);
    QFETCH(QString, p12);
    QFETCH(int, separators);
    PrintFixture f;
    f.params = {{10, p10}, {11, p11}, {12, p12}};
    PrnSeiteInit(0, "Brief");
    f.pp().BeginDoc();
    int y = 0;
    PrnBriefkopf("Bestellung", y);
    f.pp().EndDoc();
    const Page &page = f.pp().page(1);
    const int rule = PrnOben + 320;
    // Two grey rules of two lines each, 9 mm apart, and the separators between the parts.
    QList<const PageItem *> horizontal;
    QList<const PageItem *> vertical;
    for (const PageItem &item : page.items) {
        if (item.kind != PageItemKind::Line)
            continue;
        QCOMPARE(item.pen.color, QColor(128, 128, 128));
        (item.line.dy() == 0 ? horizontal : vertical) << &item;
    }
    QCOMPARE(horizontal.size(), 4);
    QCOMPARE(horizontal.at(0)->line.y1(), rule);
    QCOMPARE(horizontal.at(1)->line.y1(), rule + 1);
    QCOMPARE(horizontal.at(2)->line.y1(), rule + 90);
    QCOMPARE(vertical.size(), separators);
    QCOMPARE(printCanvas().pen.color, QColor(Qt::black));

    const PageItem *title = page.findText("Bestellung");
    QVERIFY(title);
    QCOMPARE(title->rect.topLeft(), QPoint(PrnLinks, rule + 20));
    const PageItem *name = page.findText(p10);
    QVERIFY(name);
    QCOMPARE(name->font.name, QString("Univers"));
    QCOMPARE(name->align, 1);
    QCOMPARE(name->rect.top(), rule + 30);
    if (separators == 0)
        QCOMPARE(name->x, PrnRechts);
    else
        QVERIFY(name->x < PrnRechts);
    if (!p12.isEmpty()) {
        const PageItem *town = page.findText(p12);
        QCOMPARE(town->font.name, QString("Univers 45 Light"));
        QCOMPARE(town->x, PrnRechts);
        QCOMPARE(vertical.first()->line.x1(), PrnRechts - town->rect.width() - 15);
    }
}

void TestPrimitives::fieldWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dots");
    QTest::newRow("width 0 is 5") << 0 << "Text" << 5;
    QTest::newRow("negative width is 5") << -40 << "" << 5;
    QTest::newRow("text wider than the field") << 300 << "Kältemaschine Nordtrakt mit Wärmerückgewinnung" << 300;
    QTest::newRow("text that fits") << 1200 << "Kältemaschine" << 1200;
}

void TestPrimitives::fieldWidth()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(int, dots);
    PrintFixture f;
    PrnSeiteInit(0, "Feld");
    f.pp().BeginDoc();
    PrnFeld(500, 600, 9, width, 0, text, 0);
    f.pp().EndDoc();
    const Page &page = f.pp().page(1);
    const PageItem *row = page.findTextStarting("...");
    QVERIFY(row);
    QVERIFY(row->clipped);
    QCOMPARE(row->clip, QRect(500, 620, dots, 3 * (9 - 6) + 5));
    QCOMPARE(row->rect.top(), 600 + 9);
    QCOMPARE(row->font.size, 6.0);
    QVERIFY(PrnTextBreite <= dots);
    QCOMPARE(row->brush.style, Qt::NoBrush);
    const QList<const PageItem *> texts = page.texts();
    const QString printed = texts.size() > 1 ? texts.last()->text : QString();
    if (texts.size() > 1) // the text masks the dots under it
        QCOMPARE(texts.last()->brush.style, Qt::SolidPattern);
    QCOMPARE(printCanvas().brush.style, Qt::NoBrush);
    QVERIFY(text.startsWith(printed));
    if (PrintFonts::textWidth(PrnFont{"Arial", 9, 0}, text) <= dots)
        QCOMPARE(printed, text);
    else
        QVERIFY(printed.size() < text.size());
}

void TestPrimitives::textShort()
{
    PrintFixture f;
    PrnSeiteInit(0, "Kurz");
    f.pp().BeginDoc();
    printCanvas().font.name = "Courier New";
    PrnTextKurz(100, 100, 9, 0, fsItalic, "Pumpe", 0);
    QVERIFY(PrnTextBreite <= 5);
    PrnTextKurz(100, 200, 9, 200, fsItalic, "Umwälzpumpe Heizkreis Süd", 1);
    f.pp().EndDoc();
    QVERIFY(PrnTextBreite <= 200);
    const PageItem *item = f.pp().page(1).texts().last();
    QCOMPARE(item->font.name, QString("Courier New"));
    QCOMPARE(item->font.style, int(fsItalic));
    QVERIFY(QString("Umwälzpumpe Heizkreis Süd").startsWith(item->text));
    QCOMPARE(item->rect.left() + item->rect.width(), 100);
}

void TestPrimitives::numberNeverCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("field"); // PrnFeld, else PrnTextKurz
    QTest::newRow("amount in a field, right-aligned") << "9.999.999.999,99" << 1 << true;
    QTest::newRow("amount with currency, left") << "1.234.567,89 €" << 0 << true;
    QTest::newRow("negative reading, centred") << "-2.147.483.000,00" << 2 << false;
    QTest::newRow("date") << "31.12.9999" << 0 << false;
    QTest::newRow("date with its time, in a field") << "31.12.2026 23:59" << 1 << true;
    QTest::newRow("percentage") << "12.345,5 %" << 1 << false;
}

// A number wider than its field is drawn whole in a smaller size, aligned as before and on
// the same baseline: cut, it would read as another number.
void TestPrimitives::numberNeverCut()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, field);
    PrintFixture f;
    PrnSeiteInit(0, "Zahl");
    f.pp().BeginDoc();
    printCanvas().font.name = "Arial";
    const int breite = 120;
    if (field)
        PrnFeld(1000, 600, 9, breite, 0, text, align);
    else
        PrnTextKurz(1000, 600, 9, breite, 0, text, align);
    const PrnFont danach = printCanvas().font;
    f.pp().EndDoc();
    const PageItem *item = f.pp().page(1).findText(text);
    QVERIFY(item);
    QVERIFY(item->font.size < 9);
    QVERIFY(item->rect.width() <= breite);
    QCOMPARE(PrnTextBreite, item->rect.width());
    const int expectedLeft = align == 0 ? 1000 : (align == 1 ? 1000 - item->rect.width() : 1000 - item->rect.width() / 2);
    QCOMPARE(item->rect.left(), expectedLeft);
    const PrnFont neun{"Arial", 9, 0};
    QVERIFY(qAbs(item->rect.top() + PrintFonts::ascent(item->font) - (600 + PrintFonts::ascent(neun))) <= 1);
    // The next text of the routine gets the size it asked for.
    QCOMPARE(danach.size, 9.0);
}

void TestPrimitives::textKeepsToThePrintableArea_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    const QString lang = QString("Lüftungsanlage Nordtrakt mit Wärmerückgewinnung ").repeated(4);
    QTest::newRow("text from the left margin") << 200 << 0 << lang << false;
    QTest::newRow("text ending at the right margin") << 1900 << 1 << lang << false;
    QTest::newRow("text centred") << 1050 << 2 << lang << false;
    QTest::newRow("number near the right edge") << 1950 << 0 << QString("9.999.999.999,99") << true;
}

// Nothing a primitive draws passes the printable area: a text is cut there, a number drawn
// smaller.
void TestPrimitives::textKeepsToThePrintableArea()
{
    QFETCH(int, x);
    QFETCH(int, align);
    QFETCH(QString, text);
    QFETCH(bool, number);
    PrintFixture f;
    PrnSeiteInit(0, "Rand");
    f.pp().BeginDoc();
    PrnText(x, 500, 12, fsBold, text, align);
    int breite = 0;
    PrnTextUnivers(x, 700, 12, false, text, align, breite);
    f.pp().EndDoc();
    const QRect area = f.pp().PrinterPageBounds();
    const QList<const PageItem *> texts = f.pp().page(1).texts();
    QCOMPARE(texts.size(), qsizetype(2));
    for (const PageItem *item : texts) {
        QVERIFY2(area.contains(item->rect), qPrintable(item->text));
        QCOMPARE(item->x, x);
        if (number)
            QCOMPARE(item->text, text);
        else
            QVERIFY(item->text.size() < text.size() && text.startsWith(item->text));
    }
    QCOMPARE(breite, texts.last()->rect.width());
}

void TestPrimitives::textsOfALineKeepApart_data()
{
    QTest::addColumn<int>("linksAusrichtung");
    QTest::addColumn<QString>("links");
    QTest::addColumn<int>("rechtsAusrichtung");
    QTest::addColumn<QString>("rechts");
    QTest::addColumn<QString>("bleibt"); // what the cut one starts with
    const QString name = "Zuluftventilator Bettenstation Süd mit Wärmerückgewinnung";
    QTest::newRow("name runs into the column after it") << 0 << name << 0 << "Status: aktiv" << "Zuluft";
    QTest::newRow("amount runs left into the name") << 0 << "Pumpe" << 1 << "20.199.999.999.979.785,00" << "";
    QTest::newRow("quantity with its unit, centred") << 2 << "1" << 2 << "9.999.999.999.999,99 Stk Beutel zu 100"
                                                     << "9.999.999.999.999,99";
}

// A finished page has no two words over each other: the text whose room ends at its
// neighbour is fitted to end before it, a number drawn smaller, any other text cut.
void TestPrimitives::textsOfALineKeepApart()
{
    QFETCH(int, linksAusrichtung);
    QFETCH(QString, links);
    QFETCH(int, rechtsAusrichtung);
    QFETCH(QString, rechts);
    QFETCH(QString, bleibt);
    PrintFixture f;
    PrnSeiteInit(0, "Zeile");
    f.pp().BeginDoc();
    PrnText(400, 500, 10, 0, links, linksAusrichtung);
    PrnText(rechtsAusrichtung == 1 ? 800 : 700, 500, 10, 0, rechts, rechtsAusrichtung);
    PrnText(400, 700, 10, 0, links, linksAusrichtung); // alone on its line
    f.pp().EndDoc();
    const QList<const PageItem *> texts = f.pp().page(1).texts();
    QCOMPARE(texts.size(), qsizetype(3));
    const PageItem &a = *texts[0];
    const PageItem &b = *texts[1];
    QVERIFY2(a.rect.right() < b.rect.left(), qPrintable(a.text + " | " + b.text));
    QCOMPARE(a.x, 400);
    QCOMPARE(texts[2]->text, links);
    QCOMPARE(texts[2]->font.size, 10.0);
    // Numbers stay whole, drawn smaller where they must.
    for (const PageItem *t : {&a, &b}) {
        const QString gezeichnet = t == &a ? links : rechts;
        if (gezeichnet.at(0).isDigit() && gezeichnet.size() > 1)
            QVERIFY(t->text.startsWith(bleibt.isEmpty() ? gezeichnet : bleibt));
        else
            QVERIFY(gezeichnet.startsWith(t->text));
    }
}

void TestPrimitives::rules()
{
    PrintFixture f;
    PrnSeiteInit(0, "Linien");
    f.pp().BeginDoc();
    printCanvas().pen.color = Qt::darkGreen;
    PrnLinieH(200, 500, 1800, 3);
    PrnLinieV(300, 400, 900, 2);
    PrnLinieH(200, 600, 1800, 0);
    f.pp().EndDoc();
    const Page &page = f.pp().page(1);
    QCOMPARE(count(page, PageItemKind::Line), 5);
    QCOMPARE(page.items.at(0).line, QLine(200, 500, 1800, 500));
    QCOMPARE(page.items.at(2).line, QLine(200, 502, 1800, 502));
    QCOMPARE(page.items.at(4).line, QLine(301, 400, 301, 900));
    QCOMPARE(page.items.at(4).pen.color, QColor(Qt::darkGreen));
}

void TestPrimitives::blockEmptyMemo()
{
    PrintFixture f;
    f.workForm.Memo1.clear();
    PrnSeiteInit(0, "Block");
    f.pp().BeginDoc();
    int y = 700;
    PrnBlock(300, y, 1200, {.Zeilenabstand = 50, .Groesse = 9, .AlsFeld = true});
    f.pp().EndDoc();
    QCOMPARE(y, 700);
    QVERIFY(f.pp().page(1).items.isEmpty());

    // One line: printed at Y, which stays.
    f.workForm.Memo1.setText("Eine Zeile");
    f.pp().BeginDoc();
    PrnBlock(300, y, 1200, {.Zeilenabstand = 50, .Groesse = 9});
    f.pp().EndDoc();
    QCOMPARE(y, 700);
    QCOMPARE(f.pp().page(1).texts().size(), 1);
    QCOMPARE(f.pp().page(1).texts().first()->rect.top(), 700);
}

void TestPrimitives::blockWraps_data()
{
    QTest::addColumn<bool>("breit");
    QTest::addColumn<bool>("alsFeld");
    QTest::newRow("PrnBlock as text") << false << false;
    QTest::newRow("PrnBlock as fields") << false << true;
    QTest::newRow("PrnBlockBreit as fields") << true << true;
}

void TestPrimitives::blockWraps()
{
    QFETCH(bool, breit);
    QFETCH(bool, alsFeld);
    PrintFixture f;
    const QString text = "Filter der Lüftungsanlage prüfen und bei Bedarf ersetzen. Keilriemen auf Spannung und "
                         "Verschleiss kontrollieren, Lager schmieren.\nProtokoll ausfüllen.";
    f.workForm.Memo1.setText(text);
    f.workForm.Memo1.setWidth(333);
    PrnSeiteInit(0, "Block");
    f.pp().BeginDoc();
    int y = 700;
    const int width = 800;
    if (breit)
        PrnBlockBreit(300, y, width, {.Zeilenabstand = 45, .Groesse = 9, .AlsFeld = alsFeld});
    else
        PrnBlock(300, y, width, {.Zeilenabstand = 45, .Groesse = 9, .AlsFeld = alsFeld});
    f.pp().EndDoc();
    QCOMPARE(f.workForm.Memo1.width(), 333); // restored
    QCOMPARE(f.workForm.Memo1.fontSize(), 8.0);

    QStringList lines;
    int dots = 0;
    for (const PageItem *item : f.pp().page(1).texts()) {
        if (item->text.startsWith("...."))
            ++dots;
        else
            lines << item->text;
    }
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.last(), QString("Protokoll ausfüllen."));
    QCOMPARE(y, 700 + 45 * int(lines.size() - 1));
    QCOMPARE(dots, alsFeld ? int(lines.size()) : 0);
    // The wrap width is the block less 15 mm (less 1 mm for PrnBlockBreit), at 96 pixels per inch.
    const double wrap = breit ? int((width - 10) / 10.0 * 3.779527559055118) * 254.0 / 96
                              : int((width / 10.0 - 15) / 25.4 * 96) * 254.0 / 96;
    for (const QString &line : lines)
        QVERIFY2(PrintFonts::textWidth(PrnFont{"Arial", 9, 0}, line) <= wrap, qPrintable(line));
    QCOMPARE(lines.join(' ').simplified(), QString(text).replace('\n', ' ').simplified());
}

void TestPrimitives::previewFooters()
{
    FixedClock clock(QDateTime(QDate(2024, 3, 14), QTime(10, 0)));
    PrintFixture f;
    f.drawList(3);
    QCOMPARE(footerTexts(f.pp().pages()), (QStringList{"Seite  1/3", "Seite  2/3", "Seite  3/3"}));
    const Page &page = f.pp().page(2);
    const int y = PrnUnten - 50;
    const PageItem *left = page.findText("Vexa Professional 11.0.0.0   März 2023");
    QVERIFY(left);
    QCOMPARE(left->rect.topLeft(), QPoint(PrnLinks, y));
    QCOMPARE(left->font.size, 7.0);
    const PageItem *centre = page.findText("Seite  2/3");
    QCOMPARE(centre->align, 2);
    QCOMPARE(centre->x, PrnLinks + (PrnRechts - PrnLinks) / 2);
    const PageItem *right = page.findText("Druckdatum: " + printDate(QVariant(QDate(2024, 3, 14))));
    QVERIFY(right);
    QVERIFY(right->text.endsWith("2024"));
    QCOMPARE(right->rect.left() + right->rect.width(), PrnRechts);
    QCOMPARE(right->rect.top(), y);
}

void TestPrimitives::datesHaveFourDigitYears_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("date");
    QTest::newRow("a day") << QVariant(QDate(2026, 8, 25)) << "25.08.2026";
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2026, 8, 25), QTime(0, 0))) << "25.08.2026";
    QTest::newRow("with a time") << QVariant(QDateTime(QDate(2026, 8, 25), QTime(7, 30))) << "25.08.2026 07:30";
    QTest::newRow("last century") << QVariant(QDate(1999, 12, 31)) << "31.12.1999";
    QTest::newRow("null") << QVariant() << "";
}

// Paper shows years with four digits, as every dialog does, also where the user's short
// format has two.
void TestPrimitives::datesHaveFourDigitYears()
{
    QFETCH(QVariant, value);
    QFETCH(QString, date);
    const QLocale previous = FmtSettings;
    FmtSettings = QLocale(QLocale::German, QLocale::Germany);
    const QString printed = printDate(value);
    FmtSettings = previous;
    QCOMPARE(printed, date);
}

void TestPrimitives::directPrintFooters()
{
    PrintFixture f;
    const PrintResult result = f.preview.printDirectly([&] { f.drawList(3); });
    QCOMPARE(result.pages, 3);
    QVERIFY(result.error.isEmpty());
    QVERIFY(!f.pp().DirectPrint());
    QVERIFY(f.pp().pages().isEmpty());
    QCOMPARE(f.jobs().size(), 1);
    QCOMPARE(f.jobs().first().title, QString("Testliste"));
    QCOMPARE(footerTexts(f.jobs().first().pages), (QStringList{"Seite  1", "Seite  2", "Seite  3"}));
}

void TestPrimitives::directPrintOnFailingPrinter()
{
    PrintFixture f({Printer{"Büro", VirtualMargins, {}, false, true}}, "Büro");
    MessageRecorder messages;
    const PrintResult result = f.preview.printDirectly([&] { f.drawList(2); });
    QCOMPARE(result.pages, 0);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(result.error));
    QVERIFY(!f.pp().DirectPrint());
}

void TestPrimitives::directPrintRoutineFails()
{
    PrintFixture f;
    bool thrown = false;
    try {
        f.preview.printDirectly([&] {
            PrnSeiteInit(0, "Abbruch");
            f.pp().BeginDoc();
            PrnText(200, 200, 10, 0, "Seite eins", 0);
            f.pp().NewPage();
            PrnText(200, 200, 10, 0, "halbe Seite", 0);
            throw std::runtime_error("Datenbankfehler");
        });
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(!f.pp().DirectPrint());
    QVERIFY(!f.pp().isBuilding());
    // The finished page went out; the next preview works.
    QCOMPARE(f.jobs().size(), 1);
    QCOMPARE(f.jobs().first().pages.size(), 1);
    f.drawList(2);
    QCOMPARE(f.pp().TotalPages(), 2);
}

// ---------------------------------------------------------------------------------------

class TestRendering : public QObject
{
    Q_OBJECT

private slots:
    void sameWidthAtEveryResolution();
    void formFieldDotsAtPreviewSizes();
    void pdfReadsBack();
    void formFieldsInPdf();
    void runsOfOneMarkInPdf_data();
    void runsOfOneMarkInPdf();
    void samples();
};

namespace {

// Rightmost column (0.1 mm) with ink in rows from..to (0.1 mm).
double inkRight(const QImage &image, double dpi, int fromY, int toY)
{
    const int y0 = int(fromY * dpi / 254);
    const int y1 = int(std::ceil(toY * dpi / 254));
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = y0; y <= y1 && y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return (x + 1) * 254.0 / dpi;
    return -1;
}

// Resolution of the pictures compared below: four pixels to the tenth of a millimetre, so
// that a part of the page given in tenths falls on whole pixels.
constexpr int ComparisonDpi = 1016;
constexpr int PixelsPerUnit = ComparisonDpi / 254;

// The part `area` (0.1 mm) of a page as the renderer draws it, in grey.
QImage drawnPart(const Page &page, const QRect &area)
{
    QImage image(area.width() * PixelsPerUnit, area.height() * PixelsPerUnit, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderPage(p, page,
               QRectF(-area.left() * PixelsPerUnit, -area.top() * PixelsPerUnit, page.paper.width() * PixelsPerUnit,
                      page.paper.height() * PixelsPerUnit));
    p.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The same part of page 1 of a PDF as poppler draws it.
QImage pdfPart(const QString &pdf, const QRect &area)
{
    const QString prefix = QFileInfo(pdf).absolutePath() + "/teil";
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(ComparisonDpi), "-gray", "-singlefile", "-x",
                              QString::number(area.left() * PixelsPerUnit), "-y", QString::number(area.top() * PixelsPerUnit),
                              "-W", QString::number(area.width() * PixelsPerUnit), "-H",
                              QString::number(area.height() * PixelsPerUnit), pdf, prefix});
    render.waitForFinished(60000);
    return QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

// The dark pixels of `a` with no ink at all in `b` within a pixel around them: ink that one
// picture has and the other lacks. Two renderers may smooth an edge a pixel apart, and one
// may show a sliver of a mark cut by a clip darker than the other.
int strayInk(const QImage &a, const QImage &b)
{
    const auto shade = [](const QImage &image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() ? image.constScanLine(y)[x] : 255;
    };
    int stray = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (shade(a, x, y) >= 128)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = shade(b, x + dx, y + dy) < 250;
            stray += near ? 0 : 1;
        }
    return stray;
}

// How many of the page part's pixels are dark: a comparison of two blank pictures proves nothing.
int inkOf(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.constScanLine(y)[x] < 128 ? 1 : 0;
    return ink;
}

// Compares the part of page 1 as drawn and as read back from its PDF.
void compareWithPdf(PrintFixture &f, const QRect &area, QString *pdfText = nullptr)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("marken.pdf");
    QVERIFY(savePdf(f.pp(), file).ok());
    const QImage drawn = drawnPart(f.pp().page(1), area);
    const QImage read = pdfPart(file, area);
    QCOMPARE(read.size(), drawn.size());
    QVERIFY(inkOf(drawn) > 1000);
    QCOMPARE(strayInk(drawn, read), 0);
    QCOMPARE(strayInk(read, drawn), 0);
    if (pdfText) {
        QProcess text;
        text.start("pdftotext", {file, "-"});
        QVERIFY(text.waitForFinished(20000));
        *pdfText = QString::fromUtf8(text.readAllStandardOutput());
    }
}

} // namespace

void TestRendering::sameWidthAtEveryResolution()
{
    PrintFixture f;
    PrnSeiteInit(0, "Breiten");
    f.pp().BeginDoc();
    const QString line = "Wartungsprotokoll Lüftungsanlage Nordtrakt: Filter, Keilriemen, Lager, Klappen";
    PrnText(200, 500, 8, 0, line, 0);
    const int width = PrnTextBreite;
    PrnText(1900, 700, 8, 0, line, 1);
    f.pp().EndDoc();
    const Page &page = f.pp().page(1);
    for (const double dpi : {72.0, 96.0, 300.0, 600.0}) {
        const QImage image = renderPageImage(page, dpi);
        const double tolerance = 254.0 / dpi + 4; // a pixel, and the last glyph's side bearing
        const double leftRun = inkRight(image, dpi, 500, 530);
        const double rightRun = inkRight(image, dpi, 700, 730);
        QVERIFY2(qAbs(leftRun - (200 + width)) <= tolerance, qPrintable(QString::number(dpi) + ": " + QString::number(leftRun)));
        QVERIFY2(qAbs(rightRun - 1900) <= tolerance, qPrintable(QString::number(dpi) + ": " + QString::number(rightRun)));
    }
}

// The preview shows a page at 60 to 100 dpi, where a full stop of the dotted line is smaller
// than a pixel: every field's dots must show, wherever its row falls on the pixel grid.
void TestRendering::formFieldDotsAtPreviewSizes()
{
    PrintFixture f;
    PrnSeiteInit(0, "Felder");
    f.pp().BeginDoc();
    constexpr int Rows = 24;
    for (int r = 0; r < Rows; ++r)
        PrnFeld(200, 600 + 45 * r, 7, 870, 0, QString(), 0);
    f.pp().EndDoc();
    const Page &page = f.pp().page(1);
    for (const double dpi : {60.0, 68.0, 72.0, 84.0, 96.0}) {
        const QImage image = renderPageImage(page, dpi).convertToFormat(QImage::Format_Grayscale8);
        for (int r = 0; r < Rows; ++r) {
            const int top = int((600 + 45 * r + 20) * dpi / 254);
            const int bottom = int(std::ceil((600 + 45 * r + 40) * dpi / 254));
            int darkest = 255;
            for (int y = top; y <= bottom && y < image.height(); ++y)
                for (int x = int(300 * dpi / 254); x < int(1000 * dpi / 254); ++x)
                    darkest = std::min<int>(darkest, image.constScanLine(y)[x]);
            QVERIFY2(darkest < 200, qPrintable(QString("%1 dpi, row %2: %3").arg(dpi).arg(r).arg(darkest)));
        }
    }
}

void TestRendering::pdfReadsBack()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
    FixedClock clock(QDateTime(QDate(2024, 3, 14), QTime(10, 0)));
    PrintFixture f;
    f.params = {{80, "Muster AG"}, {81, "Technischer Dienst"}};
    PrnSeiteInit(1, "Prüfliste");
    f.pp().BeginDoc();
    for (int n = 1; n <= 3; ++n) {
        if (n > 1)
            f.pp().NewPage();
        PrnKopf();
        PrnText(PrnLinks, 400, 12, fsBold, QString("Prüfliste Kältemaschine %1").arg(n), 0);
    }
    f.pp().EndDoc();
    addPageFooters();
    QTemporaryDir dir;
    const QString file = dir.filePath("liste.pdf");
    QVERIFY(savePdf(f.pp(), file).ok());

    QProcess info;
    info.start(pdfinfo, {file});
    QVERIFY(info.waitForFinished(20000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(infoText.contains(QRegularExpression("Pages:\\s+3\\b")), qPrintable(infoText));
    QVERIFY2(infoText.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)")), qPrintable(infoText));
    QVERIFY2(infoText.contains("Title:") && infoText.contains("Prüfliste"), qPrintable(infoText));

    QProcess text;
    text.start(pdftotext, {"-layout", file, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains("Prüfliste Kältemaschine 2"), qPrintable(content));
    QVERIFY2(content.contains("Muster AG"), qPrintable(content));
    QVERIFY2(content.contains(QRegularExpression("Seite\\s+3/3")), qPrintable(content));
    QVERIFY2(content.contains("Druckdatum: " + printDate(QVariant(QDate(2024, 3, 14)))),
             qPrintable(content));
    QCOMPARE(content.count(QChar('\f')), 3);
}

// The dotted lines of empty form fields, cut to fields of every width and alignment, stand
// in a PDF where the page draws them; a PDF gets them as lines, not as hundreds of full stops
// each, which a reader would also find as text. (Letters are left out: two renderers place
// a glyph up to two pixels apart at this resolution.)
void TestRendering::formFieldsInPdf()
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("poppler-utils (pdftoppm, pdftotext) are not installed");
    PrintFixture f;
    PrnSeiteInit(0, "Felder");
    f.pp().BeginDoc();
    int y = 310;
    for (int n = 0; n < 9; ++n) {
        // Odd positions and widths, so that the fields end on every part of a full stop.
        const int x = 237 + 41 * n + (n % 3 == 1 ? 700 : 0);
        PrnFeld(x, y, 6 + n % 7, 5 + 113 * n, 0, QString(), n % 3);
        y += 45;
    }
    f.pp().EndDoc();
    QString text;
    compareWithPdf(f, QRect(200, 300, 1800, 420), &text);
    QVERIFY2(!text.contains("....."), qPrintable(text));
}

// A text of one repeated character stands in a PDF as on the page, whole and cut to a clip,
// in faces whose mark is a plain rectangle and in those where it is not (round full stops,
// slanted, underlined).
void TestRendering::runsOfOneMarkInPdf_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("run");
    QTest::newRow("full stops") << "Arial" << 10 << 0 << "..........................";
    QTest::newRow("bold full stops") << "Arial" << 7 << int(fsBold) << "..........................";
    QTest::newRow("hyphens") << "Arial" << 9 << 0 << "--------------------";
    QTest::newRow("vertical bars") << "Arial" << 12 << 0 << "||||||||||";
    QTest::newRow("low lines that overlap") << "Arial" << 9 << 0 << "____________";
    QTest::newRow("round full stops") << "Times New Roman" << 10 << 0 << "..........................";
    QTest::newRow("slanted full stops") << "Arial" << 10 << int(fsItalic) << "..........................";
    QTest::newRow("underlined full stops") << "Arial" << 10 << int(fsUnderline) << "..........................";
    QTest::newRow("letters") << "Arial" << 10 << 0 << "oooooooooooooo";
}

void TestRendering::runsOfOneMarkInPdf()
{
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(int, style);
    QFETCH(QString, run);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("poppler-utils (pdftoppm) are not installed");
    PrintFixture f;
    PrnSeiteInit(0, "Marken");
    f.pp().BeginDoc();
    printCanvas().font.name = font;
    for (int n = 0; n < 4; ++n)
        PrnTextKurz(211 + 37 * n, 310 + 60 * n, size, 330 + 77 * n, style, run, n % 3);
    // Cut on every side, through the middle of marks.
    PageCanvas &canvas = printCanvas();
    for (int n = 0; n < 3; ++n) {
        const int x = 213 + 29 * n;
        const int y = 560 + 70 * n;
        const int h = canvas.textHeight(run);
        canvas.textRect(QRect(x + 7 + 5 * n, y + h / 3 + 2 * n, 140 + 61 * n, h / 2 - 3 * n), x, y, run);
    }
    f.pp().EndDoc();
    compareWithPdf(f, QRect(0, 300, 1000, 480));
}

// Pages drawn with the primitives as PDF and pictures, to look at: into $VEXA_PRINT_SAMPLES
// when it is set.
void TestRendering::samples()
{
    FixedClock clock(QDateTime(QDate(2024, 3, 14), QTime(10, 0)));
    PrintFixture f;
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariable("VEXA_PRINT_SAMPLES", scratch.path());
    QDir().mkpath(folder);
    f.params = {{10, "Muster AG"}, {11, "Bahnhofstrasse 1"}, {12, "8000 Zürich"}, {80, "Muster AG"},
                {81, "Technischer Dienst"}, {82, "8000 Zürich"}, {90, writePicture(f.folder.path(), 600, 200)},
                {91, "1"}};
    f.workForm.Memo1.setText("Filter der Lüftungsanlage prüfen und bei Bedarf ersetzen. Keilriemen auf Spannung und "
                             "Verschleiss kontrollieren, Lager schmieren, Klappen auf Gängigkeit prüfen.");

    PrnSeiteInit(0, "Muster");
    f.pp().BeginDoc();
    int y = 0;
    PrnBriefkopf("Bestellung Vexa-20240314-01", y);
    PrnText(PrnLinks, y, 10, fsBold | fsUnderline, "Positionen", 0);
    y += 80;
    for (int row = 1; row <= 6; ++row) {
        PrnText(PrnLinks, y, 9, 0, QString::number(row) + ".", 0);
        PrnFeld(PrnLinks + 80, y, 9, 900, 0, "Keilriemen SPZ 1250 für Lüftung Nord", 0);
        PrnFeld(PrnRechts, y, 9, 300, 0, QString("%1,00 Stk.").arg(row * 2), 1);
        y += 50;
    }
    PrnLinieH(PrnLinks, y, PrnRechts, 2);
    y += 40;
    PrnBlock(PrnLinks, y, 1500, {.Zeilenabstand = 45, .Groesse = 9, .AlsFeld = true});
    f.pp().NewPage();
    PrnKopf();
    PrnText(PrnLinks, 400, 14, fsBold, "Wartungsliste", 0);
    printCanvas().pen.width = 3;
    printCanvas().rectangle(PrnLinks, 500, PrnRechts, 900);
    PrnTextUnivers(PrnRechts - 20, 520, 8, false, "rechtsbündig in Univers", 1, y);
    PrnTextKurz(PrnLinks + 20, 520, 9, 400, 0, "Abgeschnitten nach vierzig Millimetern Breite", 0);
    f.pp().EndDoc();
    addPageFooters();

    const PrintResult pdf = savePdf(f.pp(), folder + "/muster.pdf");
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.pages, 2);
    for (int n = 1; n <= 2; ++n)
        QVERIFY(renderPageImage(f.pp().page(n), 100).save(folder + QString("/muster-%1.png").arg(n)));
    f.preview.Titel = "Muster";
    f.preview.resize(762, 643);
    f.preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.preview));
    QVERIFY(f.preview.grab().save(folder + "/vorschau.png"));
    f.preview.reject();

    TPrnAuswahl frame;
    frame.InitFrame("Muster");
    frame.resize(frame.sizeHint());
    QVERIFY(frame.grab().save(folder + "/druckerwahl.png"));
}

// ---------------------------------------------------------------------------------------

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void captionAndPages();
    void everyControlShowsInTheWorkArea();
    void keysChooseThePageShown_data();
    void keysChooseThePageShown();
    void printRange_data();
    void printRange();
    void rangeEditsCheckAll();
    void gedrucktOnlyWhenPrinted_data();
    void gedrucktOnlyWhenPrinted();
    void zoomBounds_data();
    void zoomBounds();
    void withoutPrinterNoPrintButton();
    void savesPdf();
};

void TestPreview::captionAndPages()
{
    PrintFixture f;
    f.drawList(3);
    f.preview.Titel = "Wartungsliste";
    f.preview.show();
    QCOMPARE(f.preview.windowTitle(), QString("Druckvorschau Wartungsliste"));
    QCOMPARE(f.preview.PSeite->text(), QString("Seite 1 / 3"));
    QVERIFY(f.preview.RB1->isChecked());
    QVERIFY(!f.preview.Gedruckt);
    QVERIFY(!f.preview.oxGraphicButton7->isEnabled());
    QTest::mouseClick(f.preview.oxGraphicButton8, Qt::LeftButton);
    QTest::mouseClick(f.preview.oxGraphicButton8, Qt::LeftButton);
    QCOMPARE(f.preview.PSeite->text(), QString("Seite 3 / 3"));
    QVERIFY(!f.preview.oxGraphicButton8->isEnabled());
    QTest::mouseClick(f.preview.oxGraphicButton7, Qt::LeftButton);
    QCOMPARE(f.preview.currentPage(), 2);
    f.preview.reject();
    QCOMPARE(f.pp().TotalPages(), 0); // closing discards the pages
}

// The preview takes the main window's work area less 20 pixels on each side; in the
// narrowest one, beside the navigation bar on a screen of 1024 x 768, every command of its
// bar stands whole in the window, none behind an overflow button.
void TestPreview::everyControlShowsInTheWorkArea()
{
    const QRect workArea(222, 55, 1024 - 222, 768 - 55 - 30);
    const std::array<int, 4> saved{MdiLinks, MdiOben, MdiRechts, MdiUnten};
    MdiLinks = workArea.left();
    MdiOben = workArea.top();
    MdiRechts = workArea.left() + workArea.width();
    MdiUnten = workArea.top() + workArea.height();
    PrintFixture f;
    f.drawList(3);
    f.preview.show();
    MdiLinks = saved[0];
    MdiOben = saved[1];
    MdiRechts = saved[2];
    MdiUnten = saved[3];
    QVERIFY(QTest::qWaitForWindowExposed(&f.preview));
    QCOMPARE(f.preview.width(), workArea.width() - 40);
    const QList<QWidget *> controls{f.preview.SB1,  f.preview.SBPdf, f.preview.RB1,  f.preview.Ed1,
                                    f.preview.ED2,  f.preview.SB10,  f.preview.SB11, f.preview.SB12,
                                    f.preview.SB13, f.preview.SB14,  f.preview.oxGraphicButton7,
                                    f.preview.PSeite, f.preview.oxGraphicButton8};
    for (QWidget *control : controls) {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        const QRect place(control->mapTo(&f.preview, QPoint(0, 0)), control->size());
        QVERIFY2(f.preview.rect().contains(place), qPrintable(control->objectName()));
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
    }
    QVERIFY(f.preview.PSeite->width() >= f.preview.PSeite->fontMetrics().horizontalAdvance("Seite 1 / 3"));
    QTest::mouseClick(f.preview.oxGraphicButton8, Qt::LeftButton);
    QCOMPARE(f.preview.PSeite->text(), QString("Seite 2 / 3"));
    f.preview.reject();
}

void TestPreview::keysChooseThePageShown_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("page");
    for (const char *where : {"thumbnails", "page"}) {
        QTest::addRow("End in the %s", where) << where << int(Qt::Key_End) << 5;
        QTest::addRow("Home in the %s", where) << where << int(Qt::Key_Home) << 1;
    }
    QTest::newRow("Down in the thumbnails") << "thumbnails" << int(Qt::Key_Down) << 3;
    QTest::newRow("Page Down on the page") << "page" << int(Qt::Key_PageDown) << 3;
}

// The key that moves to a page in the thumbnails or on the page shows that page, whichever of
// them has the keyboard.
void TestPreview::keysChooseThePageShown()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, page);
    PrintFixture f;
    f.drawList(5);
    f.preview.show();
    QTest::mouseClick(f.preview.oxGraphicButton8, Qt::LeftButton);
    QCOMPARE(f.preview.currentPage(), 2);
    QWidget *keyboard = where == QLatin1String("page") ? static_cast<QWidget *>(f.preview.findChild<QScrollArea *>())
                                                       : f.preview.ThumbnailPreview1;
    QVERIFY(keyboard);
    keyboard->setFocus();
    QTest::keyClick(keyboard, Qt::Key(key));
    QCOMPARE(f.preview.currentPage(), page);
    QCOMPARE(f.preview.PSeite->text(), QStringLiteral("Seite %1 / 5").arg(page));
    QCOMPARE(f.preview.ThumbnailPreview1->currentIndex().row(), page - 1);
    f.preview.reject();
}

void TestPreview::printRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("all") << "" << "" << QStringList{"Seite  1/3", "Seite  2/3", "Seite  3/3"};
    QTest::newRow("2 to empty") << "2" << "" << QStringList{"Seite  2/3", "Seite  3/3"};
    QTest::newRow("x to 2") << "x" << "2" << QStringList{"Seite  1/3", "Seite  2/3"};
    QTest::newRow("2 to 2") << "2" << "2" << QStringList{"Seite  2/3"};
    QTest::newRow("0 to 99 clamped") << "0" << "99" << QStringList{"Seite  1/3", "Seite  2/3", "Seite  3/3"};
    QTest::newRow("beyond the last") << "5" << "9" << QStringList{};
    QTest::newRow("reversed") << "3" << "1" << QStringList{};
}

void TestPreview::printRange()
{
    QFETCH(QString, start);
    QFETCH(QString, last);
    QFETCH(QStringList, printed);
    PrintFixture f;
    f.drawList(3);
    f.preview.show();
    QTest::keyClicks(f.preview.Ed1, start);
    QTest::keyClicks(f.preview.ED2, last);
    QCOMPARE(f.preview.RB1->isChecked(), start.isEmpty() && last.isEmpty());
    QTest::mouseClick(f.preview.SB1, Qt::LeftButton);
    QVERIFY(!f.preview.isVisible());
    QCOMPARE(f.preview.result(), int(QDialog::Accepted));
    QCOMPARE(f.preview.Gedruckt, !printed.isEmpty());
    if (printed.isEmpty()) {
        QVERIFY(f.jobs().isEmpty());
    } else {
        QCOMPARE(f.jobs().size(), 1);
        QCOMPARE(footerTexts(f.jobs().first().pages), printed);
    }
}

void TestPreview::rangeEditsCheckAll()
{
    PrintFixture f;
    f.drawList(2);
    f.preview.show();
    QTest::keyClicks(f.preview.Ed1, "2");
    QVERIFY(!f.preview.RB1->isChecked());
    QTest::keyClick(f.preview.Ed1, Qt::Key_Backspace);
    QVERIFY(f.preview.RB1->isChecked());
    f.preview.reject();
}

void TestPreview::gedrucktOnlyWhenPrinted_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("printerFails");
    QTest::addColumn<bool>("gedruckt");
    QTest::addColumn<int>("messages");
    QTest::newRow("printed") << 2 << false << true << 0;
    QTest::newRow("empty job") << 0 << false << false << 0;
    QTest::newRow("failed job") << 2 << true << false << 1;
}

void TestPreview::gedrucktOnlyWhenPrinted()
{
    QFETCH(int, pages);
    QFETCH(bool, printerFails);
    QFETCH(bool, gedruckt);
    QFETCH(int, messages);
    PrintFixture f({Printer{"Büro", VirtualMargins, {}, false, printerFails}}, "Büro");
    MessageRecorder recorder;
    if (pages > 0)
        f.drawList(pages);
    f.preview.show();
    QVERIFY(f.preview.SB1->isEnabled());
    f.preview.SB1Click();
    QCOMPARE(f.preview.Gedruckt, gedruckt);
    QCOMPARE(int(recorder.messages.size()), messages);
    // The next showing starts unprinted again.
    f.drawList(1);
    f.preview.show();
    QVERIFY(!f.preview.Gedruckt);
    f.preview.reject();
}

void TestPreview::zoomBounds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("at 400") << 400 << 400 << 390;
    QTest::newRow("at 395") << 395 << 400 << 385;
    QTest::newRow("at 100") << 100 << 110 << 90;
    QTest::newRow("at 20") << 20 << 30 << 10;
    QTest::newRow("at 15") << 15 << 25 << 15;
    QTest::newRow("at 10") << 10 << 20 << 10;
    QTest::newRow("below the least") << 3 << 20 << 10;
    QTest::newRow("above the most") << 900 << 400 << 390;
}

void TestPreview::zoomBounds()
{
    QFETCH(int, start);
    QFETCH(int, in);
    QFETCH(int, out);
    PrintFixture f;
    f.drawList(1);
    f.preview.show();
    f.preview.setZoom(start);
    QTest::mouseClick(f.preview.SB13, Qt::LeftButton);
    QCOMPARE(f.preview.zoom(), in);
    f.preview.setZoom(start);
    QTest::mouseClick(f.preview.SB14, Qt::LeftButton);
    QCOMPARE(f.preview.zoom(), out);
    QTest::mouseClick(f.preview.SB10, Qt::LeftButton);
    QCOMPARE(f.preview.zoomState(), ZoomState::WholePage);
    QVERIFY(f.preview.zoom() >= 10 && f.preview.zoom() <= 400);
    f.preview.reject();
}

void TestPreview::withoutPrinterNoPrintButton()
{
    PrintFixture f({}, {});
    MessageRecorder messages;
    f.drawList(1);
    f.preview.show();
    QVERIFY(!f.preview.SB1->isEnabled());
    QVERIFY(f.preview.SBPdf->isEnabled());
    f.preview.SB1Click();
    QVERIFY(!f.preview.Gedruckt);
    QVERIFY(messages.messages.isEmpty());
}

void TestPreview::savesPdf()
{
    PrintFixture f;
    f.drawList(2, "Wartungsliste");
    QTemporaryDir dir;
    QString proposed;
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &request) {
        proposed = QDir(request.folder).filePath(request.fileName);
        return dir.filePath("gespeichert");
    });
    f.preview.Titel = "Wartungsliste";
    f.preview.show();
    QTest::mouseClick(f.preview.SBPdf, Qt::LeftButton);
    QVERIFY(proposed.endsWith("/Wartungsliste.pdf"));
    QVERIFY(QFileInfo(dir.filePath("gespeichert.pdf")).size() > 1000);
    QVERIFY(f.preview.isVisible()); // the preview stays open
    QVERIFY(!f.preview.Gedruckt);
    f.preview.reject();

    // A print dialog's "PDF": the routine's pages straight into a file, no preview, no job.
    setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath("direkt.pdf"); });
    QVERIFY(f.preview.saveAsPdf("Liste", [&] { f.drawList(3, "Liste"); }));
    setSaveFileChooser(previous);
    QVERIFY(QFileInfo(dir.filePath("direkt.pdf")).size() > 1000);
    QVERIFY(!f.preview.isVisible());
    QCOMPARE(f.pp().TotalPages(), 0);
    QVERIFY(f.jobs().isEmpty());
}

// ---------------------------------------------------------------------------------------

class TestPrinterFrame : public QObject
{
    Q_OBJECT

private slots:
    void firstOpen_data();
    void firstOpen();
    void storedChoice_data();
    void storedChoice();
    void vanishedPrinterFallsBack();
    void twoLinesCheckNoQuality();
    void framesKeepTheirKeys();
    void sharedKeySharesChoice();
    void changingThePrinter();
    void printoutsTakeThePrintersPaper_data();
    void printoutsTakeThePrintersPaper();
    void binsDisagree();
    void withoutPrinters();
};

void TestPrinterFrame::firstOpen_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("file");
    QTest::newRow("printer with bins") << "Büro" << QStringList{"Büro", "1", "1"};
    QTest::newRow("printer without bins") << "Lager" << QStringList{"Lager", "-1", "1"};
}

void TestPrinterFrame::firstOpen()
{
    QFETCH(QString, printer);
    QFETCH(QStringList, file);
    PrintFixture f(standardPrinters(), printer);
    TPrnAuswahl frame;
    frame.InitFrame("PrnWalDaten");
    QCOMPARE(frame.settingsFile(), f.folder.path() + "/USER/PrnWalDaten.cfg");
    QCOMPARE(readFile(frame.settingsFile()), file);
    QCOMPARE(frame.CBPrn->currentText(), printer);
    QCOMPARE(frame.CBPrn->count(), 2);
    QVERIFY(frame.RB1->isChecked());
    QCOMPARE(currentPrinter().quality, int(QualityMedium));
    if (printer == "Büro") {
        QCOMPARE(frame.CBSchacht->count(), 2);
        QCOMPARE(frame.CBSchacht->currentText(), QString("Oberes Fach"));
        QCOMPARE(currentPrinter().bin, std::optional<PaperBin>(Oben));
        QCOMPARE(currentPrinter().pageSize.id(), QPageSize::A4);
        QCOMPARE(currentPrinter().paperSize(), QSize(2100, 2970));
    } else {
        QCOMPARE(frame.CBSchacht->count(), 0);
        QVERIFY(!currentPrinter().bin);
    }
}

void TestPrinterFrame::storedChoice_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QStringList>("rewritten");
    QTest::newRow("lower bin, high") << QStringList{"Büro", "2", "2"} << "Unteres Fach" << 2
                                     << QStringList{"Büro", "2", "2"};
    QTest::newRow("bin -1 takes the first") << QStringList{"Büro", "-1", "0"} << "Oberes Fach" << 0
                                            << QStringList{"Büro", "1", "0"};
    QTest::newRow("bin no longer offered") << QStringList{"Büro", "9", "1"} << "Oberes Fach" << 1
                                           << QStringList{"Büro", "1", "1"};
    QTest::newRow("quality not a choice") << QStringList{"Büro", "2", "7"} << "Unteres Fach" << -1
                                          << QStringList{"Büro", "2"};
}

void TestPrinterFrame::storedChoice()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, bin);
    QFETCH(int, quality);
    QFETCH(QStringList, rewritten);
    PrintFixture f(standardPrinters(), "Lager");
    TPrnAuswahl frame;
    writeFile(f.folder.path() + "/USER/ArtDrucken.cfg", stored);
    frame.InitFrame("ArtDrucken");
    QCOMPARE(frame.CBPrn->currentText(), QString("Büro"));
    QCOMPARE(currentPrinter().name, QString("Büro"));
    QCOMPARE(frame.CBSchacht->currentText(), bin);
    QCOMPARE(currentPrinter().bin->name, bin);
    QCOMPARE(frame.RB0->isChecked(), quality == 0);
    QCOMPARE(frame.RB1->isChecked(), quality == 1);
    QCOMPARE(frame.RB2->isChecked(), quality == 2);
    QCOMPARE(currentPrinter().quality, quality);
    QCOMPARE(readFile(frame.settingsFile()), rewritten);
}

void TestPrinterFrame::vanishedPrinterFallsBack()
{
    PrintFixture f(standardPrinters(), "Lager");
    writeFile(f.folder.path() + "/USER/Lager.cfg", {"Alter Drucker", "2", "2"});
    TPrnAuswahl frame;
    frame.InitFrame("Lager");
    QCOMPARE(frame.CBPrn->currentText(), QString("Lager"));
    QCOMPARE(frame.CBSchacht->count(), 0);
    QVERIFY(frame.RB2->isChecked());
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Lager", "-1", "2"}));

    // With bins, the current printer's first one.
    currentPrinter().name = "Büro";
    writeFile(frame.settingsFile(), {"Alter Drucker", "2", "0"});
    frame.InitFrame("Lager");
    QCOMPARE(frame.CBPrn->currentText(), QString("Büro"));
    QCOMPARE(frame.CBSchacht->currentText(), QString("Oberes Fach"));
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Büro", "1", "0"}));
}

void TestPrinterFrame::twoLinesCheckNoQuality()
{
    PrintFixture f;
    currentPrinter().quality = QualityHigh; // what the printer was left with
    writeFile(f.folder.path() + "/USER/KstUb.cfg", {"Büro", "2"});
    TPrnAuswahl frame;
    frame.InitFrame("KstUb");
    QVERIFY(!frame.RB0->isChecked() && !frame.RB1->isChecked() && !frame.RB2->isChecked());
    QCOMPARE(currentPrinter().quality, int(QualityHigh));
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Büro", "2"}));
}

void TestPrinterFrame::framesKeepTheirKeys()
{
    PrintFixture f;
    TPrnAuswahl first;
    TPrnAuswahl second;
    first.InitFrame("PrnWalDaten");
    second.InitFrame("BstDrucken");
    // The first dialog, opened earlier, changes its printer after the second was set up.
    first.CBPrn->setCurrentIndex(first.CBPrn->findText("Lager"));
    first.CBPrnChange();
    QCOMPARE(readFile(f.folder.path() + "/USER/PrnWalDaten.cfg"), (QStringList{"Lager", "-1", "1"}));
    QCOMPARE(readFile(f.folder.path() + "/USER/BstDrucken.cfg"), (QStringList{"Büro", "1", "1"}));
    second.RB2->click();
    QCOMPARE(readFile(f.folder.path() + "/USER/BstDrucken.cfg"), (QStringList{"Büro", "1", "2"}));
    QCOMPARE(readFile(f.folder.path() + "/USER/PrnWalDaten.cfg"), (QStringList{"Lager", "-1", "1"}));
}

void TestPrinterFrame::sharedKeySharesChoice()
{
    PrintFixture f;
    TPrnAuswahl staff;
    staff.InitFrame("MabDrucken");
    staff.CBSchacht->setCurrentIndex(1);
    staff.CBSchachtChange();
    TPrnAuswahl holidays;
    holidays.InitFrame("MabDrucken");
    QCOMPARE(holidays.CBSchacht->currentText(), QString("Unteres Fach"));
}

void TestPrinterFrame::changingThePrinter()
{
    PrintFixture f(standardPrinters(), "Lager");
    TPrnAuswahl frame;
    frame.InitFrame("AbsDrucken");
    frame.RB0->click();
    QCOMPARE(currentPrinter().quality, int(QualityDraft));
    frame.CBPrn->setCurrentIndex(frame.CBPrn->findText("Büro"));
    frame.CBPrnChange();
    QCOMPARE(currentPrinter().name, QString("Büro"));
    QCOMPARE(currentPrinter().bin, std::optional<PaperBin>(Oben));
    QCOMPARE(currentPrinter().quality, int(QualityDraft));
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Büro", "1", "0"}));
    frame.CBSchacht->setCurrentIndex(1);
    frame.CBSchachtChange();
    QCOMPARE(currentPrinter().bin, std::optional<PaperBin>(Unten));
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Büro", "2", "0"}));

    // The next job goes out with that choice.
    f.preview.printDirectly([&] { f.drawList(1); });
    QCOMPARE(f.jobs().last().printer, QString("Büro"));
    QCOMPARE(f.jobs().last().bin, std::optional<PaperBin>(Unten));
    QCOMPARE(f.jobs().last().quality, int(QualityDraft));
}

void TestPrinterFrame::printoutsTakeThePrintersPaper_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("paper"); // as the page lies, 0.1 mm
    QTest::addColumn<int>("pageSizeId");
    QTest::newRow("A4 with bins") << "Büro" << 0 << QSize(2100, 2970) << int(QPageSize::A4);
    QTest::newRow("Letter with bins") << "Amerika" << 0 << QSize(2159, 2794) << int(QPageSize::Letter);
    QTest::newRow("Letter without bins, landscape") << "Kanada" << 1 << QSize(2794, 2159) << int(QPageSize::Letter);
}

// A printout is laid out on the paper of the printer chosen in its dialog, in the preview and
// in the job, and a paper bin does not change the paper; header and footer stay inside the
// printable part of it.
void TestPrinterFrame::printoutsTakeThePrintersPaper()
{
    QFETCH(QString, printer);
    QFETCH(int, orientation);
    QFETCH(QSize, paper);
    QFETCH(int, pageSizeId);
    QList<Printer> printers = standardPrinters();
    printers << Printer{"Amerika", VirtualMargins, {Oben, Unten}, false, false, QPageSize(QPageSize::Letter)}
             << Printer{"Kanada", VirtualMargins, {}, false, false, QPageSize(QPageSize::Letter)};
    PrintFixture f(printers, "Büro");
    f.params[80] = "Muster AG";
    TPrnAuswahl frame;
    frame.InitFrame("AbsDrucken");
    frame.CBPrn->setCurrentIndex(frame.CBPrn->findText(printer));
    frame.CBPrnChange();
    QCOMPARE(int(currentPrinter().pageSize.id()), pageSizeId);

    const auto draw = [&] {
        PrnSeiteInit(orientation, "Testliste");
        f.pp().BeginDoc();
        PrnKopf();
        if (f.pp().DirectPrint())
            PrnFuss(PrnSeite);
        f.pp().EndDoc();
        addPageFooters();
    };
    draw();
    QCOMPARE(QSize(PrnPapierBreite, PrnPapierHoehe), paper);
    QCOMPARE(f.pp().page(1).paper, paper);
    const QRect printable = currentPrinter().printableArea();
    QCOMPARE(printable.size(), paper - QSize(100, 100));
    for (const PageItem *item : f.pp().page(1).texts())
        QVERIFY2(printable.contains(item->rect), qPrintable(item->text));
    QVERIFY(!f.pp().page(1).texts().isEmpty());

    QVERIFY(f.preview.printDirectly(draw).ok());
    QCOMPARE(f.jobs().last().printer, printer);
    QCOMPARE(int(f.jobs().last().paper.id()), pageSizeId);
    QCOMPARE(f.jobs().last().pages.first().paper, paper);
}

void TestPrinterFrame::binsDisagree()
{
    PrintFixture f({Printer{"Alt", VirtualMargins, {Oben}, true}}, "Alt");
    MessageRecorder recorder;
    writeFile(f.folder.path() + "/USER/RndDrucken.cfg", {"Alt", "1", "2"});
    TPrnAuswahl frame;
    frame.InitFrame("RndDrucken");
    QCOMPARE(recorder.texts(), QStringList{"DeviceCapabilities reports different number of bins and bin names!"});
    QCOMPARE(frame.CBSchacht->count(), 0);
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Alt", "1", "2"}));
}

void TestPrinterFrame::withoutPrinters()
{
    PrintFixture f({}, {});
    TPrnAuswahl frame;
    frame.InitFrame("SegDrucken");
    QVERIFY(!frame.CBPrn->isEnabled());
    QCOMPARE(frame.CBPrn->placeholderText(), QString("Kein Drucker installiert"));
    QVERIFY(!QFileInfo::exists(frame.settingsFile()));
}

// ---------------------------------------------------------------------------------------

class MailRecorder : public MailClient
{
public:
    MailRecorder() : m_previous(setMailClient(this)) {}
    ~MailRecorder() override { setMailClient(m_previous); }

    MailHandOverResult handOver(const MailMessage &mail) override
    {
        mails << mail;
        if (throws)
            throw std::runtime_error("Mailprogramm abgestürzt");
        return answer;
    }

    QList<MailMessage> mails;
    MailHandOverResult answer{MailHandOverResult::Ok, {}};
    bool throws = false;

private:
    MailClient *m_previous;
};

class TestWorkForm : public QObject
{
    Q_OBJECT

private slots:
    void sortsDatesInColumnZero();
    void sortsByKeys();
    void memoWraps_data();
    void memoWraps();
    void displayMail();
    void displayMailFailures_data();
    void displayMailFailures();
    void sendEMail();
    void sendEMailFailures_data();
    void sendEMailFailures();
};

void TestWorkForm::sortsDatesInColumnZero()
{
    TPrnLbDlg form;
    StringGrid &grid = form.SgSort;
    grid.appendRow({"03.02.2024", "11", "", "Meier", "", "gamma"});
    grid.appendRow({"15.01.2024", "12", "", "Adler", "", "Beta"});
    grid.appendRow({"01.12.2023 08:00:00", "13", "", "meier", "", "alpha"});
    grid.appendRow({"", "14", "", "Zuber", "", "Delta"});
    grid.sortByColumn(0);
    QStringList ids;
    for (int r = 0; r < grid.rowCount(); ++r)
        ids << grid.cell(1, r);
    QCOMPARE(ids, (QStringList{"14", "13", "12", "11"}));
    grid.sortByColumn(5);
    ids.clear();
    for (int r = 0; r < grid.rowCount(); ++r)
        ids << grid.cell(5, r);
    QCOMPARE(ids, (QStringList{"alpha", "Beta", "Delta", "gamma"}));
    QVERIFY(form.SgDat.isDateColumn(0));
    QVERIFY(!form.Sg.isDateColumn(0));
}

void TestWorkForm::sortsByKeys()
{
    StringGrid grid(7, {0});
    grid.appendRow({"01.01.2024", "1", "", "Meier", "", "", "999999"});
    grid.appendRow({"01.01.2024", "2", "", "Adler", "", "", "999998"});
    grid.appendRow({"01.01.2024", "3", "", "Meier", "", "", "999997"});
    grid.appendRow({"01.01.2024", "4", "", "Adler", "", "", "999996"});
    grid.sort({{3, Qt::AscendingOrder}, {6, Qt::DescendingOrder}});
    QStringList ids;
    for (int r = 0; r < grid.rowCount(); ++r)
        ids << grid.cell(1, r);
    QCOMPARE(ids, (QStringList{"2", "4", "1", "3"}));
    QCOMPARE(grid.cell(9, 0), QString());
    grid.setCell(8, 5, "x");
    QCOMPARE(grid.rowCount(), 6);
    QCOMPARE(grid.columnCount(), 9);
}

void TestWorkForm::memoWraps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << 300 << QStringList{};
    QTest::newRow("fits") << "Filter prüfen" << 300 << QStringList{"Filter prüfen"};
    QTest::newRow("at blanks") << "eins zwei drei" << 40 << QStringList{"eins", "zwei", "drei"};
    QTest::newRow("empty paragraph kept") << "a\r\n\r\nb" << 300 << QStringList{"a", "", "b"};
    QTest::newRow("long word at characters") << "Wärmerückgewinnungsanlage" << 60
                                             << QStringList{"Wärmerü", "ckgewinn", "ungsanla", "ge"};
    QTest::newRow("no width: a character a line") << "ab  c" << -20 << QStringList{"a", "b", "c"};
}

void TestWorkForm::memoWraps()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    WrapMemo memo;
    memo.setText(text);
    memo.setWidth(width);
    const QStringList wrapped = memo.lines();
    if (QTest::currentDataTag() == QLatin1String("long word at characters")) {
        QCOMPARE(wrapped.join(QString()), text);
        QVERIFY(wrapped.size() >= 3);
        for (const QString &line : wrapped)
            QVERIFY(PrintFonts::textWidth(PrnFont{"Arial", 8, 0}, line) <= width * 254.0 / 96);
        return;
    }
    QCOMPARE(wrapped, lines);
    QCOMPARE(memo.lineCount(), int(lines.size()));
}

void TestWorkForm::displayMail()
{
    TPrnLbDlg form;
    MailRecorder recorder;
    MessageRecorder messages;
    form.Memo1.setText("Sehr geehrte Damen und Herren\n\nanbei unsere Bestellung.");
    QVERIFY(form.DisplayMail("einkauf@lieferant.ch", "Bestellung Vexa-20240314-01", "anders", ""));
    QCOMPARE(recorder.mails.size(), 1);
    const MailMessage &mail = recorder.mails.first();
    QCOMPARE(mail.to, QStringList{"einkauf@lieferant.ch"});
    QCOMPARE(mail.subject, QString("Bestellung Vexa-20240314-01"));
    QCOMPARE(mail.body, QString("Sehr geehrte Damen und Herren\n\nanbei unsere Bestellung."));
    QVERIFY(mail.attachments.isEmpty());
    QVERIFY(messages.messages.isEmpty());

    QTemporaryDir dir;
    QFile pdf(dir.filePath("Bestellung.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    form.Memo1.clear();
    QVERIFY(form.DisplayMail("a@x.ch; b@y.ch", "Betreff", "Text aus Body", pdf.fileName()));
    QCOMPARE(recorder.mails.last().to, (QStringList{"a@x.ch", "b@y.ch"}));
    QCOMPARE(recorder.mails.last().body, QString("Text aus Body"));
    QCOMPARE(recorder.mails.last().attachments, QStringList{pdf.fileName()});
}

void TestWorkForm::displayMailFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("message");
    QTest::newRow("no mail program") << int(MailHandOverResult::NoMailProgram) << false
                                     << "Es ist kein E-Mail-Programm eingerichtet";
    QTest::newRow("hand-over failed") << int(MailHandOverResult::Failed) << false
                                      << "Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.";
    QTest::newRow("error thrown") << int(MailHandOverResult::Ok) << true
                                  << "Die E-Mail konnte nicht an das E-Mail-Programm übergeben werden.";
}

void TestWorkForm::displayMailFailures()
{
    QFETCH(int, status);
    QFETCH(bool, throws);
    QFETCH(QString, message);
    TPrnLbDlg form;
    MailRecorder recorder;
    recorder.answer = {MailHandOverResult::Status(status), {}};
    recorder.throws = throws;
    MessageRecorder messages;
    QVERIFY(!form.DisplayMail("einkauf@lieferant.ch", "Bestellung", "", ""));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.startsWith(message));
    QCOMPARE(messages.messages.first().type, MsgType::Error);
}

void TestWorkForm::sendEMail()
{
    TPrnLbDlg form;
    MailRecorder recorder;
    QTemporaryDir dir;
    const QString first = dir.filePath("Bestellung.pdf");
    const QString third = dir.filePath("Plan.pdf");
    for (const QString &file : {first, third}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList mail{"subject=Bestellung 4711", "body=Bitte liefern", "attachment0=" + first,
                           "attachment2=" + third};
    QCOMPARE(form.SendEMail(mail, {"", "einkauf@lieferant.ch"}), int(MailSent));
    QCOMPARE(recorder.mails.size(), 1);
    QCOMPARE(recorder.mails.first().to, QStringList{"einkauf@lieferant.ch"});
    QCOMPARE(recorder.mails.first().subject, QString("Bestellung 4711"));
    QCOMPARE(recorder.mails.first().body, QString("Bitte liefern"));
    QCOMPARE(recorder.mails.first().attachments, QStringList{first});
}

void TestWorkForm::sendEMailFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("addresses");
    QTest::addColumn<bool>("missingAttachment");
    QTest::addColumn<int>("result");
    QTest::newRow("no mail program") << int(MailHandOverResult::NoMailProgram) << false << 1 << false
                                     << int(MailNoProgram);
    QTest::newRow("hand-over failed") << int(MailHandOverResult::Failed) << false << 1 << false << int(MailFailure);
    QTest::newRow("error thrown") << int(MailHandOverResult::Ok) << true << 1 << false << int(MailFailure);
    QTest::newRow("eleven recipients") << int(MailHandOverResult::Ok) << false << 11 << false
                                       << int(MailTooManyRecipients);
    QTest::newRow("attachment not found") << int(MailHandOverResult::Ok) << false << 1 << true
                                          << int(MailAttachmentNotFound);
}

void TestWorkForm::sendEMailFailures()
{
    QFETCH(int, status);
    QFETCH(bool, throws);
    QFETCH(int, addresses);
    QFETCH(bool, missingAttachment);
    QFETCH(int, result);
    TPrnLbDlg form;
    MailRecorder recorder;
    recorder.answer = {MailHandOverResult::Status(status), {}};
    recorder.throws = throws;
    MessageRecorder messages;
    QStringList to{""};
    for (int i = 0; i < addresses; ++i)
        to << QString("person%1@lieferant.ch").arg(i);
    QStringList mail{"subject=Bestellung"};
    if (missingAttachment)
        mail << "attachment0=/gibt/es/nicht.pdf";
    const int sent = form.SendEMail(mail, to);
    QCOMPARE(sent, result);
    QVERIFY(sent != MailSent);
    QCOMPARE(messages.messages.size(), 1);
}

// The desktop's xdg-email, replaced by a script that writes down its arguments, one a line.
class TestXdgEmail : public QObject
{
    Q_OBJECT

private slots:
    void addressesAreNeverOptions_data();
    void addressesAreNeverOptions();
};

void TestXdgEmail::addressesAreNeverOptions_data()
{
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << QStringList{"einkauf@lieferant.de"} << QStringList{"--to", "einkauf@lieferant.de"};
    QTest::newRow("leading dash") << QStringList{"--help@lieferant.de", "-x@y.de"}
                                  << QStringList{"--to", "--help@lieferant.de", "--to", "-x@y.de"};
    QTest::newRow("empty address left out") << QStringList{"", "a@b.de"} << QStringList{"--to", "a@b.de"};
}

void TestXdgEmail::addressesAreNeverOptions()
{
    QFETCH(QStringList, to);
    QFETCH(QStringList, expected);
    QTemporaryDir bin;
    const QString log = bin.filePath("args.txt");
    const auto script = [&](const QString &name, const QByteArray &body) {
        QFile f(bin.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    script("xdg-email", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n");
    script("xdg-mime", "echo thunderbird.desktop\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    XdgEmailClient client;
    const MailHandOverResult result = client.handOver({.to = to, .subject = "Bestellung", .body = {}, .attachments = {}});
    qputenv("PATH", path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(args, QStringList({"--utf8", "--subject", "Bestellung"}) + expected);
}

VEXA_TEST_MAIN(TestPageStore, TestPageGeometry, TestPrimitives, TestRendering, TestPreview, TestPrinterFrame,
               TestWorkForm, TestXdgEmail)

#include "tst_printing.moc"
