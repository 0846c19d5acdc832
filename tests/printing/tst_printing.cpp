#include "PrintFixture.h"
#include "TestMain.h"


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

VEXA_TEST_MAIN(TestPageStore, TestPageGeometry, TestPrimitives, TestRendering)

#include "tst_printing.moc"
