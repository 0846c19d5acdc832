/*
 * Exercises the print preview, the printer choice frame, the work form with its grids, memo and
 * mail, and the xdg-email client, and checks what comes out: pages, print jobs, settings files,
 * messages and mails. Preview and frame tests start with a PrintFixture, because the forms and
 * print routines reach each other through globals that it sets and resets; only one fixture may be
 * alive at a time. The usual path is to draw pages into the page store, show the preview, operate
 * it and look at the virtual printer's jobs. Mail tests put a recorder in place of the mail
 * client, or scripts in front on the PATH.
 */
#include "PrintFixture.h"
#include "TestMain.h"

// Shows the preview on pages drawn by the fixture and operates it as a user would. Most tests end
// with reject(), which closes the preview and drops the pages it showed.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows of a test by name: a slot called like the test with _data appended
    // runs first, and the test is then called once for each row. Renaming one of the pair without
    // the other cuts the link.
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

// Walks through three pages: the back button is disabled on page 1, two clicks forward reach page
// 3, where the forward button is disabled, and one click back gives page 2.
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
    // The area starts at x = 222 beside the navigation bar and is 802 x 683 pixels. With 20 pixels
    // off each side the preview is expected to be 762 wide.
    const QRect workArea(222, 55, 1024 - 222, 768 - 55 - 30);
    const std::array<int, 4> saved{MdiLinks, MdiOben, MdiRechts, MdiUnten};
    MdiLinks = workArea.left();
    MdiOben = workArea.top();
    // Left plus width, not QRect::right(), which is one less for historical reasons: 222 + 802
    // gives 1024, the first column outside the area.
    MdiRechts = workArea.left() + workArea.width();
    MdiUnten = workArea.top() + workArea.height();
    PrintFixture f;
    f.drawList(3);
    f.preview.show();
    // The globals go back right after show() and before the first check, because a failing check
    // leaves the function at once and would hand the narrow area to the following tests. This
    // relies on the preview having read them by the time show() returns.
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
        // The controls may sit inside a bar or another container, so their position is mapped into
        // the preview's coordinates before it is compared with the preview's rectangle.
        const QRect place(control->mapTo(&f.preview, QPoint(0, 0)), control->size());
        QVERIFY2(f.preview.rect().contains(place), qPrintable(control->objectName()));
        // A control can be visible and inside the window and still be squeezed until its caption
        // is cut off; the minimum size hint catches that.
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
    }
    // The page label is measured against its actual text, since its caption changes with the page
    // shown.
    QVERIFY(f.preview.PSeite->width() >= f.preview.PSeite->fontMetrics().horizontalAdvance("Seite 1 / 3"));
    QTest::mouseClick(f.preview.oxGraphicButton8, Qt::LeftButton);
    QCOMPARE(f.preview.PSeite->text(), QString("Seite 2 / 3"));
    f.preview.reject();
}

// The test starts each row on page 2 of 5, so every expected page (5, 1 or 3) differs from the
// starting one and a key that does nothing fails the row.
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
    // One step forward to page 2, so that Home and End both have somewhere to go.
    QTest::mouseClick(f.preview.oxGraphicButton8, Qt::LeftButton);
    QCOMPARE(f.preview.currentPage(), 2);
    // The page view is found by its type, as the preview's QScrollArea; the thumbnails are reached
    // through their member. Both branches need the common type QWidget pointer, hence the cast.
    QWidget *keyboard = where == QLatin1String("page") ? static_cast<QWidget *>(f.preview.findChild<QScrollArea *>())
                                                       : f.preview.ThumbnailPreview1;
    QVERIFY(keyboard);
    keyboard->setFocus();
    QTest::keyClick(keyboard, Qt::Key(key));
    QCOMPARE(f.preview.currentPage(), page);
    // Page number, label and selected thumbnail must agree after the key. Rows in the thumbnail
    // list count from 0, so page 5 is row 4.
    QCOMPARE(f.preview.PSeite->text(), QStringLiteral("Seite %1 / 5").arg(page));
    QCOMPARE(f.preview.ThumbnailPreview1->currentIndex().row(), page - 1);
    f.preview.reject();
}

// Rows of start, last and the footers expected on paper. An empty or unreadable start counts as
// page 1 and an empty last as the final page. With three pages, 0 to 99 becomes 1 to 3, but a
// start of 5 is not pulled back to 3: that range is empty, as is 3 to 1, and nothing is printed.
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

// The range is typed into the edits and printed with the button. The printed pages are recognised
// by their footers, so the check covers which pages went out and in what order, and not just how
// many.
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
    // Text in either edit clears the "all" choice, even text that is no number, such as the "x" in
    // one of the rows.
    QCOMPARE(f.preview.RB1->isChecked(), start.isEmpty() && last.isEmpty());
    QTest::mouseClick(f.preview.SB1, Qt::LeftButton);
    // The button closes the preview as accepted even when the range is empty. A caller must
    // therefore look at Gedruckt, not at the dialog result, to learn whether anything was printed.
    QVERIFY(!f.preview.isVisible());
    QCOMPARE(f.preview.result(), int(QDialog::Accepted));
    QCOMPARE(f.preview.Gedruckt, !printed.isEmpty());
    if (printed.isEmpty()) {
        QVERIFY(f.jobs().isEmpty());
    } else {
        // One print run is one job, however many pages it holds.
        QCOMPARE(f.jobs().size(), 1);
        QCOMPARE(footerTexts(f.jobs().first().pages), printed);
    }
}

// Typing a page number clears the "all" choice, and deleting the last character sets it again, so
// an empty range and "all" stay the same thing on screen.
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

// Gedruckt becomes true only for the job that went through. A job without pages leaves it false
// without a message, while a failing printer leaves it false and reports once.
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
    // The last two values of the printer are its switches for disagreeing bin counts and for
    // failing jobs; only the second varies here. Without bins the printer is still usable.
    PrintFixture f({Printer{"Büro", VirtualMargins, {}, false, printerFails}}, "Büro");
    MessageRecorder recorder;
    // With no pages the store is left untouched, so the preview opens empty; the print button is
    // enabled all the same, as it depends on the printer.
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

// Both buttons move in steps of 10 within 10 to 400, but treat the ends differently. Zooming in
// stops at the limit: 395 + 10 is cut to 400. Zooming out skips a step that would go below 10:
// from 15 it would reach 5, so it stays at 15. setZoom clamps first, so 3 acts as 10 and 900 as
// 400.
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
    // The start value is set again because the click on SB13 has already changed the zoom; each
    // button is measured from the same start.
    f.preview.setZoom(start);
    QTest::mouseClick(f.preview.SB14, Qt::LeftButton);
    QCOMPARE(f.preview.zoom(), out);
    QTest::mouseClick(f.preview.SB10, Qt::LeftButton);
    // The whole-page zoom depends on the window size, so only its state and its limits are
    // checked, not an exact percentage.
    QCOMPARE(f.preview.zoomState(), ZoomState::WholePage);
    QVERIFY(f.preview.zoom() >= 10 && f.preview.zoom() <= 400);
    f.preview.reject();
}

// Without a printer the preview can still save a PDF, but not print.
void TestPreview::withoutPrinterNoPrintButton()
{
    PrintFixture f({}, {});
    MessageRecorder messages;
    f.drawList(1);
    f.preview.show();
    QVERIFY(!f.preview.SB1->isEnabled());
    QVERIFY(f.preview.SBPdf->isEnabled());
    // Qt drops mouse clicks on a disabled button, so the handler is called directly to show that
    // it does nothing by itself either: nothing counts as printed and no message appears.
    f.preview.SB1Click();
    QVERIFY(!f.preview.Gedruckt);
    QVERIFY(messages.messages.isEmpty());
}

// Covers both ways to a PDF: from the open preview, and straight from a print routine without a
// preview. Neither one makes a print job.
void TestPreview::savesPdf()
{
    PrintFixture f;
    f.drawList(2, "Wartungsliste");
    QTemporaryDir dir;
    QString proposed;
    // Stands in for the save dialog: notes the name proposed, built from the preview's title, and
    // answers with a name lacking an extension. The file is then expected as gespeichert.pdf, so
    // saving has to add the extension itself.
    const SaveFileChooser previous = setSaveFileChooser([&](QWidget *, const SaveFileRequest &request) {
        proposed = QDir(request.folder).filePath(request.fileName);
        return dir.filePath("gespeichert");
    });
    f.preview.Titel = "Wartungsliste";
    f.preview.show();
    QTest::mouseClick(f.preview.SBPdf, Qt::LeftButton);
    QVERIFY(proposed.endsWith("/Wartungsliste.pdf"));
    // The size bound tells a PDF with content from a missing or empty file; QFileInfo reports 0
    // for a file that does not exist.
    QVERIFY(QFileInfo(dir.filePath("gespeichert.pdf")).size() > 1000);
    QVERIFY(f.preview.isVisible()); // the preview stays open
    // A saved PDF does not count as printed, so callers that act on Gedruckt do nothing after it.
    QVERIFY(!f.preview.Gedruckt);
    f.preview.reject();

    // A print dialog's "PDF": the routine's pages straight into a file, no preview, no job.
    setSaveFileChooser([&](QWidget *, const SaveFileRequest &) { return dir.filePath("direkt.pdf"); });
    // saveAsPdf runs the drawing routine itself and returns whether the file was written.
    // Afterwards the page store is empty and the preview was not left open.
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
    // The frame keeps a choice per key in USER/<key>.cfg under the settings folder, one value a
    // line: printer name, bin number (-1 without bins) and quality 0, 1 or 2, matching RB0 to RB2.
    // Opening a frame reads the file, applies it to the current printer and writes back what was
    // really taken.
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

// Without a settings file the frame takes the system's default printer, its first bin if it has
// any, and medium quality, and stores that choice at once.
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
        // Paper sizes are in tenths of a millimetre, so A4 is 2100 x 2970.
        QCOMPARE(currentPrinter().paperSize(), QSize(2100, 2970));
    } else {
        QCOMPARE(frame.CBSchacht->count(), 0);
        QVERIFY(!currentPrinter().bin);
    }
}

// Rows of a stored file, what the frame makes of it and the file afterwards. A bin of -1, or 9,
// which the printer does not offer, becomes the first bin and is written back as 1. A quality of 7
// checks no button, and the rewritten file loses its third line.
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
    // The default printer is Lager, so finding Büro in the frame proves that the choice came from
    // the file.
    PrintFixture f(standardPrinters(), "Lager");
    TPrnAuswahl frame;
    // The file has to be there before InitFrame, which reads it and rewrites it in the same call.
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

// When the stored printer is not installed, the current one takes its place and the stored bin is
// dropped, because its number belonged to the other printer. The stored quality is kept. "Lager"
// is both the settings key and a printer name here; the two have nothing to do with each other.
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
    // The same frame is opened again: InitFrame reads the file anew and does not rely on what the
    // first call left in the controls.
    writeFile(frame.settingsFile(), {"Alter Drucker", "2", "0"});
    frame.InitFrame("Lager");
    QCOMPARE(frame.CBPrn->currentText(), QString("Büro"));
    QCOMPARE(frame.CBSchacht->currentText(), QString("Oberes Fach"));
    QCOMPARE(readFile(frame.settingsFile()), (QStringList{"Büro", "1", "0"}));
}

// A file with only printer and bin checks no quality button and leaves the printer's own quality
// as it was. The file keeps its two lines, so opening the frame does not invent a quality.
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

// Two frames open at the same time must each write to the file of their own key, so the key may
// not be shared between them.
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
    // The first frame has moved to Lager in the meantime, yet the second still stores Büro and bin
    // 1 with the new quality: a frame writes its own selection, not the one made last elsewhere.
    second.RB2->click();
    QCOMPARE(readFile(f.folder.path() + "/USER/BstDrucken.cfg"), (QStringList{"Büro", "1", "2"}));
    QCOMPARE(readFile(f.folder.path() + "/USER/PrnWalDaten.cfg"), (QStringList{"Lager", "-1", "1"}));
}

// Frames opened with the same key share one file, so the second starts with the bin the first has
// just stored.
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

// Changing the printer resets the bin to the new printer's first one, but carries the quality
// over: draft chosen on Lager is still draft on Büro. Each change reaches both the current printer
// and the file.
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
    // Index 1 is the second entry of the list, while the file holds the bin's own number, 2.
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

// Letter is 8.5 x 11 inches, or 215.9 x 279.4 mm, hence 2159 x 2794. Orientation 1 lays the page
// across, which swaps the two sides.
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
    // The two switches stay off; the last value sets the paper. One Letter printer has bins and
    // one has none, so the paper can be seen not to depend on them.
    printers << Printer{"Amerika", VirtualMargins, {Oben, Unten}, false, false, QPageSize(QPageSize::Letter)}
             << Printer{"Kanada", VirtualMargins, {}, false, false, QPageSize(QPageSize::Letter)};
    PrintFixture f(printers, "Büro");
    f.params[80] = "Muster AG";
    TPrnAuswahl frame;
    frame.InitFrame("AbsDrucken");
    frame.CBPrn->setCurrentIndex(frame.CBPrn->findText(printer));
    frame.CBPrnChange();
    QCOMPARE(int(currentPrinter().pageSize.id()), pageSizeId);

    // One routine serves both passes. In direct print the footer has to be drawn while the page is
    // current; in the preview pass it is added by addPageFooters once the pages are complete.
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
    // Read after draw(), because the orientation handed to PrnSeiteInit decides how the area lies.
    // The margins take 100 tenths of a millimetre off each dimension: A4 leaves 2000 x 2870.
    const QRect printable = currentPrinter().printableArea();
    QCOMPARE(printable.size(), paper - QSize(100, 100));
    for (const PageItem *item : f.pp().page(1).texts())
        QVERIFY2(printable.contains(item->rect), qPrintable(item->text));
    // Without any text the loop above would pass without checking anything.
    QVERIFY(!f.pp().page(1).texts().isEmpty());

    // The same drawing now goes directly to the printer, and the job must carry the same paper as
    // the preview page did.
    QVERIFY(f.preview.printDirectly(draw).ok());
    QCOMPARE(f.jobs().last().printer, printer);
    QCOMPARE(int(f.jobs().last().paper.id()), pageSizeId);
    QCOMPARE(f.jobs().last().pages.first().paper, paper);
}

// A printer that reports different numbers of bins and bin names gets one message and an empty bin
// list. Unlike with a printer that simply has no bins, the stored bin 1 is kept in the file and
// not replaced by -1.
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

// With no printer installed the frame is disabled with a hint, and no settings file appears, so an
// earlier choice would not be replaced by an empty one.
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
    // Puts itself in as the mail client for as long as it lives and keeps the previous one to
    // restore. Recorders must therefore end in the reverse order of their creation, which local
    // variables do.
    MailRecorder() : m_previous(setMailClient(this)) {}
    ~MailRecorder() override { setMailClient(m_previous); }

    // Notes the mail first and then throws or returns the prepared answer, so mails that fail are
    // recorded too.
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

// Tests the work form's grids, its wrapping memo and its two ways of sending mail. It needs no
// PrintFixture, as nothing here is printed.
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

// Column 0 sorts by date and not by text: as text 03.02.2024 would come before 15.01.2024, but the
// expected order is January first. A time after the date is accepted and an empty cell comes
// first. Other columns ignore case, giving alpha, Beta, Delta, gamma; by character code the
// capitals would lead.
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

// The second key decides only among equal values of the first: both Adler rows come before the
// Meier rows, and within each name the larger value in column 6 leads, so 999998 stands before
// 999996.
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
    // Reading outside the grid gives an empty string, while writing outside makes it grow: setting
    // column 8, row 5 turns 4 rows of 7 columns into 6 rows of 9.
    QCOMPARE(grid.cell(9, 0), QString());
    grid.setCell(8, 5, "x");
    QCOMPARE(grid.rowCount(), 6);
    QCOMPARE(grid.columnCount(), 9);
}

// Blank text gives no line at all, but an empty paragraph between two others is kept. Words break
// at blanks first, and at characters only when a word alone is too wide. With a negative width
// each line still takes one character, so wrapping always moves on.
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
    // Where a long word breaks depends on the font's measurements, so this row checks the rules
    // instead: the lines joined give the word again, there are at least three, and none is too
    // wide. The width in pixels at 96 per inch becomes tenths of a millimetre: 60 * 254 / 96 =
    // 158.75.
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

// Text in Memo1 takes precedence over the body passed in, so "anders" is not sent; only with the
// memo cleared is the parameter used. Several addresses are separated by semicolons, and the
// blanks around them are removed.
void TestWorkForm::displayMail()
{
    TPrnLbDlg form;
    MailRecorder recorder;
    MessageRecorder messages;
    form.Memo1.setText("Sehr geehrte Damen und Herren\n\nanbei unsere Bestellung.");
    QVERIFY(form.DisplayMail("einkauf@lieferant.ch", "Bestellung Vexa-20240314-01", "anders", ""));
    QCOMPARE(recorder.mails.size(), 1);
    // This reference points into the recorder's list and is used only until the next DisplayMail,
    // whose appended mail may move the elements.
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

// An exception from the mail client ends in the same message as a failed hand-over. In that row
// the status Ok plays no part, as the recorder throws before returning it.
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
    // Only the beginning is compared, which leaves room for details after the message.
    QVERIFY(messages.messages.first().text.startsWith(message));
    QCOMPARE(messages.messages.first().type, MsgType::Error);
}

// SendEMail takes its mail as name=value lines. Attachments are numbered from 0 and read up to the
// first gap: attachment1 is absent, so attachment2 is not sent, although its file exists. The
// empty first entry of the recipients is not an address.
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

// In the last two rows the client would answer Ok, so the failure comes from the form's own checks
// on the number of recipients and the attachment file.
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
    // The list begins with an empty entry, as in sendEMail, and it does not count: eleven
    // addresses make twelve entries.
    QStringList to{""};
    for (int i = 0; i < addresses; ++i)
        to << QString("person%1@lieferant.ch").arg(i);
    QStringList mail{"subject=Bestellung"};
    if (missingAttachment)
        mail << "attachment0=/gibt/es/nicht.pdf";
    const int sent = form.SendEMail(mail, to);
    QCOMPARE(sent, result);
    QVERIFY(sent != MailSent);
    // Every failure shows exactly one message in addition to its return code, so a caller that
    // reports the code itself would tell the user twice.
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

// Each address follows its own --to, so one that begins with a dash is taken as the value of --to
// and not as an option. Empty addresses are left out together with their --to.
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
    // Writes an executable shell script into the temporary folder. It is closed before use so that
    // its content is on disk, and because Linux refuses to run a file still open for writing.
    const auto script = [&](const QString &name, const QByteArray &body) {
        QFile f(bin.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    // "$@" in quotes keeps every argument whole, blanks included, and printf writes one to a line.
    // echo could take an argument such as -n as its own option.
    script("xdg-email", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n");
    // Answers the client's question for the default mail program, so the result does not depend on
    // what the desktop running the test has installed.
    script("xdg-mime", "echo thunderbird.desktop\n");
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so the scripts are found before any installed programs of the same
    // names; the rest of the path stays available.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    XdgEmailClient client;
    const MailHandOverResult result = client.handOver({.to = to, .subject = "Bestellung", .body = {}, .attachments = {}});
    // Restored before the first check, since a failing check leaves the function and would keep
    // the changed path for the whole process.
    qputenv("PATH", path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    // The log is read as soon as handOver has returned, so the client has to wait until the script
    // has finished.
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The empty body and attachment list add no arguments, so the fixed part is just --utf8 and
    // the subject, followed by the addresses.
    QCOMPARE(args, QStringList({"--utf8", "--subject", "Bestellung"}) + expected);
}
// Names the classes to run. They are declared with Q_OBJECT in a .cpp file, so the moc output has
// to be included below them, or their slots would have no meta-object to be found through.
VEXA_TEST_MAIN(TestPreview, TestPrinterFrame, TestWorkForm, TestXdgEmail)

#include "tst_printdialogs.moc"
