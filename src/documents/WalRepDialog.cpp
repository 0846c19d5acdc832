/*
 * Edits report templates and shows a preview page of the one being edited. The input fields hold
 * the working state: vorlage() reads them into a WprVorlage, zeigen() writes one back, and
 * m_gespeichert keeps the last loaded or saved state for comparison. Changes start Timer1, whose
 * timeout redraws the page into m_store; zooming only renders that stored page again. AktVorlage
 * names the template that saving writes to, so pending edits must be saved before it changes. The
 * page geometry is learnt once from the printer settings and put into the global print variables
 * just while drawing.
 */
#include "WalRepDialog.h"

#include "NumberFormat.h"
#include "ChecklisteVorlageDrucken.h"
#include "Clock.h"
#include "DBVexaProf.h"
#include "DialogParts.h"
#include "FmBldDialog.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "PageRenderer.h"
#include "PrinterTstDialog.h"
#include "PrnStandard.h"
#include "ReadOnlyMode.h"
#include "ThemeIcons.h"
#include "VarGlobal.h"
#include "WprDatDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace {

// One decimal matches the print unit of 0.1 mm, so a width entered here converts to whole units.
QDoubleSpinBox *mmFeld(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setDecimals(1);
    box->setRange(0, 999.9);
    box->setLocale(FmtSettings);
    return box;
}

QString mm(double v)
{
    return formatZahl(v, 1);
}

// Keeps the print geometry of running jobs while the designer lays out its own page.
struct GeometrieSichern
{
    // Saves on construction and restores on destruction, so each way out of the scope brings the
    // values back. The order of the six values here must match the indexes in the destructor.
    GeometrieSichern() : werte{PrnPapierHoehe, PrnPapierBreite, PrnLinks, PrnRechts, PrnOben, PrnUnten} {}
    ~GeometrieSichern()
    {
        PrnPapierHoehe = werte[0];
        PrnPapierBreite = werte[1];
        PrnLinks = werte[2];
        PrnRechts = werte[3];
        PrnOben = werte[4];
        PrnUnten = werte[5];
    }
    std::array<int, 6> werte;
};

} // namespace

TWalRepDlg::TWalRepDlg(QWidget *parent) : ModuleWindow(parent)
{
    setObjectName(QStringLiteral("WalRepDlg"));
    setWindowTitle(QStringLiteral("Wartungsreports definieren"));

    m_page = new QLabel;
    m_page->setAlignment(Qt::AlignCenter);
    m_view = new QScrollArea;
    m_view->setObjectName(QStringLiteral("PP1"));
    m_view->setWidget(m_page);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setBackgroundRole(QPalette::Dark);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanelRechts"));
    auto *grid = new QGridLayout(panel);
    CBVorlage = new QComboBox(panel);
    CBVorlage->setObjectName(QStringLiteral("CBVorlage"));
    LTitel = new QLineEdit(panel);
    CBSchrift = new QComboBox(panel);
    // The template stores the index in this list and not the size: index 0 is 6, index 11 is 17.
    for (int p = 6; p <= 17; ++p)
        CBSchrift->addItem(QString::number(p));
    LAbstand = mmFeld(panel);
    LPBreite = readOnlyField(panel);
    LVBreite = readOnlyField(panel);
    int zeile = 0;
    // Adds one labelled row. Without a unit the field spans the three remaining grid columns; with
    // one it spans two and the unit takes the last.
    auto reihe = [&](const QString &text, QWidget *w, const QString &einheit = {}) {
        grid->addWidget(new QLabel(text, panel), zeile, 0);
        grid->addWidget(w, zeile, 1, 1, einheit.isEmpty() ? 3 : 2);
        if (!einheit.isEmpty())
            grid->addWidget(new QLabel(einheit, panel), zeile, 3);
        ++zeile;
    };
    reihe(QStringLiteral("Akt. Vorlage:"), CBVorlage);
    reihe(QStringLiteral("Drucktitel:"), LTitel);
    reihe(QStringLiteral("Schriftgrösse (Arial):"), CBSchrift);
    reihe(QStringLiteral("Spaltenabst.:"), LAbstand, QStringLiteral("mm"));
    reihe(QStringLiteral("Max. Breite:"), LPBreite, QStringLiteral("mm"));
    reihe(QStringLiteral("Noch verfügbare Breite:"), LVBreite, QStringLiteral("mm"));
    grid->addWidget(new QLabel(QStringLiteral("Spalte:"), panel), zeile, 0);
    grid->addWidget(new QLabel(QStringLiteral("Anzeige:"), panel), zeile, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sortieren nach:"), panel), zeile, 2);
    grid->addWidget(new QLabel(QStringLiteral("Spaltenbreite:"), panel), zeile, 3);
    ++zeile;
    const QStringList felder = wprFeldNamen();
    for (int n = 0; n < WprSpalten; ++n) {
        CB[n] = new QComboBox(panel);
        CB[n]->setObjectName(QStringLiteral("CB%1").arg(n + 1));
        CB[n]->addItems(felder);
        B[n] = new QCheckBox(panel);
        B[n]->setObjectName(QStringLiteral("B%1").arg(n + 1));
        Bs[n] = mmFeld(panel);
        Bs[n]->setObjectName(QStringLiteral("Bs%1").arg(n + 1));
        grid->addWidget(new QLabel(QStringLiteral("Nummer %1:").arg(n + 1), panel), zeile, 0);
        grid->addWidget(CB[n], zeile, 1);
        grid->addWidget(B[n], zeile, 2, Qt::AlignCenter);
        auto *breite = new QHBoxLayout;
        breite->addWidget(Bs[n]);
        breite->addWidget(new QLabel(QStringLiteral("mm"), panel));
        grid->addLayout(breite, zeile, 3);
        ++zeile;
    }
    grid->setRowStretch(zeile, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_view);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    setCentralWidget(splitter);

    // Both timers fire once, a second after their last start. Starting Timer1 again while it runs
    // begins the second anew, so quick typing leads to one redraw after the last change rather
    // than one per key.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    Timer2->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TWalRepDlg::ZeichneVorschau);
    connect(Timer2, &QTimer::timeout, this, &TWalRepDlg::BtnNeuerReportClick);

    QToolBar *bar = addToolBar(QStringLiteral("AdvToolBar1"));
    bar->setObjectName(QStringLiteral("AdvToolBar1"));
    bar->setMovable(false);
    auto aktion = [&](const QString &name, const QString &hint, Command icon, auto slot) {
        QAction *a = bar->addAction(commandIcon(icon), hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        ReadOnlyMode::commandRole(a, icon);
        return a;
    };
    BtnNeuerReport = aktion("BtnNeuerReport", "Neuer Report", Command::New, [this] { BtnNeuerReportClick(); });
    BtnDrucken = aktion("BtnDrucken", "Druckvorschau mit echten Daten", Command::Print, [this] { BtnDruckenClick(); });
    BtnChart = aktion("BtnChart", "Vorlage speichern", Command::Save, [this] { SpeichereVorlage(false); });
    bar->addSeparator();
    aktion("BtnZoomMinus", "Ansichtsfeld Zoom Minus", Command::ZoomOut, [this] { setZoom(m_zoom - 5); });
    aktion("BtnZoomPlus", "Ansichtsfeld Zoom Plus", Command::ZoomIn, [this] { setZoom(m_zoom + 5); });
    aktion("BtnFit", "Ansichtsfenster einpassen", Command::WholePage, [this] { einpassen(); });

    QMenu *datei = new QMenu(QStringLiteral("&Datei"), this);
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);
    QMenu *bearbeiten = new QMenu(QStringLiteral("&Berabeiten"), this);
    ReadOnlyMode::writes(
        bearbeiten->addAction(QStringLiteral("Neue Reportvorlage erstellen"), this, &TWalRepDlg::BtnNeuerReportClick));
    QMenu *drucken = new QMenu(QStringLiteral("Drucken"), this);
    MnuReportvorschau = drucken->addAction(QStringLiteral("Reportvorschau"), this, &TWalRepDlg::BtnDruckenClick);
    for (QMenu *menu : {datei, bearbeiten, drucken})
        menuBar()->insertMenu(extrasMenu()->menuAction(), menu);

    CBVorlage->addItems(vorlagenDateien());
    // activated, clicked and textEdited are sent only for user input, so filling those widgets
    // from code triggers nothing. valueChanged of the spin boxes is also sent when code sets a
    // value, which is why zeigen() blocks it.
    for (int n = 0; n < WprSpalten; ++n) {
        connect(CB[n], &QComboBox::activated, this, [this, n] { feldGewaehlt(n); });
        connect(B[n], &QCheckBox::clicked, this, [this, n] { sortierenGeklickt(n); });
        connect(Bs[n], &QDoubleSpinBox::valueChanged, this, [this] { geaendert(); });
    }
    connect(CBSchrift, &QComboBox::activated, this, [this] { geaendert(); });
    connect(LAbstand, &QDoubleSpinBox::valueChanged, this, [this] { geaendert(); });
    connect(LTitel, &QLineEdit::textEdited, this, [this] { geaendert(); });
    connect(CBVorlage, &QComboBox::activated, this, &TWalRepDlg::vorlageGewaehlt);
    TFmBldDlg::InitFormFont(this);
    // Printing stays off until a template with at least one field is loaded or drawn;
    // LadeVorlage() and ZeichneVorschau() switch it.
    BtnDrucken->setEnabled(false);
    MnuReportvorschau->setEnabled(false);
    // The preview takes its paper size and margins from here, so this has to come before the timer
    // that draws it.
    geometrieLernen();
    Timer1->start();
}

TWalRepDlg::~TWalRepDlg() = default;

// The exchange reads the flag and clears it in one step, so the first template is loaded only at
// the first showing and a later one does not overwrite edits.
void TWalRepDlg::showEvent(QShowEvent *event)
{
    ModuleWindow::showEvent(event);
    if (!std::exchange(m_erstesZeigen, false))
        return;
    if (CBVorlage->count() == 0) {
        // With no template yet, the window asks for the name of a first one.
        Timer2->start();
    } else {
        CBVorlage->setCurrentIndex(0);
        AktVorlage = CBVorlage->currentText();
        LadeVorlage();
    }
    VorlageFreigeben();
}

void TWalRepDlg::firstActivation()
{
    // The fit depends on the paper size, so the geometry is read again before the zoom is worked
    // out.
    geometrieLernen();
    einpassen();
}

void TWalRepDlg::geometrieLernen()
{
    // The page of a landscape print job on the current printer, learnt on the window's own
    // page so that a running print job keeps its geometry.
    GeometrieSichern sichern;
    // Declared after the geometry guard, so it is destroyed first and the globals are restored
    // last. The members take copies of the values, because the globals are back to their old state
    // when this method ends.
    PrintTarget target(m_store);
    PrnSeiteInit(1, windowTitle());
    m_links = PrnLinks;
    m_rechts = PrnRechts;
    m_oben = PrnOben;
    m_unten = PrnUnten;
    m_papier = QSize(PrnPapierBreite, PrnPapierHoehe);
    // The globals count in 0.1 mm and the fields show millimetres: margins at 100 and 2870 give
    // 277 mm.
    const QString breite = mm((m_rechts - m_links) / 10.0);
    LPBreite->setText(breite);
    LVBreite->setText(breite);
}

// Compares the full text lines of both states, so an edit that is undone by hand no longer counts
// as a change. Without a current template there is nothing to save to, and the result is false.
bool TWalRepDlg::VorlageGeaendert() const
{
    return !AktVorlage.isEmpty() && vorlage().zeilen() != m_gespeichert.zeilen();
}

// A combo box with nothing selected reports -1; the max() turns that into 0, so a template never
// carries a negative index.
WprVorlage TWalRepDlg::vorlage() const
{
    WprVorlage v;
    v.spaltenabstand = LAbstand->value();
    v.schriftgroesse = std::max(0, CBSchrift->currentIndex());
    v.titel = LTitel->text();
    for (int n = 0; n < WprSpalten; ++n)
        v.spalten[n] = {std::max(0, CB[n]->currentIndex()), B[n]->isChecked(), Bs[n]->value()};
    return v;
}

// Only the spin boxes need blocking, as the other widgets do not report changes made by code. No
// redraw is scheduled here, so callers start Timer1 themselves.
void TWalRepDlg::zeigen(const WprVorlage &v)
{
    const QSignalBlocker b1(LAbstand);
    LAbstand->setValue(v.spaltenabstand);
    CBSchrift->setCurrentIndex(v.schriftgroesse);
    LTitel->setText(v.titel);
    for (int n = 0; n < WprSpalten; ++n) {
        const QSignalBlocker b2(Bs[n]);
        CB[n]->setCurrentIndex(v.spalten[n].feld);
        B[n]->setChecked(v.spalten[n].sortieren);
        Bs[n]->setValue(v.spalten[n].laenge);
    }
}

void TWalRepDlg::geaendert()
{
    Timer1->start();
}

// The rule for what a new field means for sorting lives in WprVorlage. It is applied to a copy of
// the current state, and only the sort box of this column is taken back.
void TWalRepDlg::feldGewaehlt(int n)
{
    WprVorlage v = vorlage();
    v.feldGewaehlt(n);
    B[n]->setChecked(v.spalten[n].sortieren);
    Timer1->start();
}

// One click may affect other columns, so all boxes are written back. No redraw is started, because
// the preview does not use the sort marks.
void TWalRepDlg::sortierenGeklickt(int n)
{
    WprVorlage v = vorlage();
    v.sortierenGeklickt(n);
    for (int i = 0; i < WprSpalten; ++i)
        B[i]->setChecked(v.spalten[i].sortieren);
}

// Does nothing when the state is unchanged. The question appears only if Fragen is set and
// AutoSichern is off; any answer but Yes leaves the file as it was.
void TWalRepDlg::SpeichereVorlage(bool Fragen)
{
    if (!VorlageGeaendert())
        return;
    if (Fragen && !AutoSichern
        && showMessage(MessAlgText(10), MsgType::Warning, MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    schreiben();
}

void TWalRepDlg::schreiben()
{
    const WprVorlage v = vorlage();
    QString fehler;
    if (!VorlageSpeichern(AktVorlage, v, &fehler)) {
        showMessage(fehler, MsgType::Error, MsgButton::Ok);
        return;
    }
    // Reached only after a successful write. After a failure the old state stays, so the template
    // still counts as changed and a later save tries again.
    m_gespeichert = v;
}

void TWalRepDlg::LadeVorlage()
{
    QString fehler;
    const std::optional<WprVorlage> v = VorlageLaden(AktVorlage, &fehler, vorlage());
    if (!v) {
        showMessage(fehler, MsgType::Error, MsgButton::Ok);
        return;
    }
    zeigen(*v);
    m_gespeichert = *v;
    BtnDrucken->setEnabled(v->hatFelder());
    MnuReportvorschau->setEnabled(v->hatFelder());
    Timer1->start();
}

// The fields can be edited only when a template is selected, so this has to be called again after
// the selection list gets its first entry.
void TWalRepDlg::VorlageFreigeben()
{
    const bool frei = !CBVorlage->currentText().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{CBVorlage, LAbstand, LTitel, CBSchrift})
        w->setEnabled(frei);
    for (int n = 0; n < WprSpalten; ++n) {
        CB[n]->setEnabled(frei);
        Bs[n]->setEnabled(frei);
    }
}

void TWalRepDlg::vorlageGewaehlt()
{
    if (CBVorlage->currentText() == AktVorlage)
        return;
    // The new name is read first, but AktVorlage changes only after saving: schreiben() writes to
    // AktVorlage, and with the new name already set the old template's edits would end up in the
    // new file.
    const QString neu = CBVorlage->currentText();
    SpeichereVorlage(true);
    AktVorlage = neu;
    LadeVorlage();
}

// Draws into m_store from the fields, not from the file, so unsaved edits are visible. v already
// holds the added widths, so this drawing is complete even before the scheduled redraw.
void TWalRepDlg::ZeichneVorschau()
{
    Timer1->stop();
    WprVorlage v = vorlage();
    // A column with a field needs a width; setting it schedules the next redraw.
    if (v.breitenErgaenzen())
        for (int n = 0; n < WprSpalten; ++n)
            if (v.spalten[n].feld != FeldKeins && Bs[n]->value() == 0)
                Bs[n]->setValue(v.spalten[n].laenge);
    const int F = v.punkte();
    {
        GeometrieSichern sichern;
        PrintTarget target(m_store);
        m_store.setOrientation(QPageLayout::Landscape);
        // The orientation is set separately, so the paper is passed upright: a landscape m_papier
        // of 2970 x 2100 becomes 2100 x 2970.
        m_store.setPaperSize(QSize(m_papier.height(), m_papier.width()));
        PrnPapierBreite = m_papier.width();
        PrnPapierHoehe = m_papier.height();
        PrnLinks = m_links;
        PrnRechts = m_rechts;
        PrnOben = m_oben;
        PrnUnten = m_unten;
        m_store.BeginDoc();
        PrnKopf();
        PrnText(PrnLinks, 425, 9, fsBold | fsUnderline,
                v.titel.isEmpty() ? QStringLiteral("Wartungs.- und Entstörungscheckliste (ev. mit Anweisungen)") : v.titel, 0);
        PrnLinieH(PrnLinks, 500, PrnRechts, 2);
        // The heading band grows with the font size: at F = 8 the second rule is at 8 * 14 + 500 =
        // 612 and the sample row below it at 662.
        PrnLinieH(PrnLinks, int(std::lround(F * 14 + 500)), PrnRechts, 2);
        int R = PrnLinks;
        const int abstand = int(std::lround(v.spaltenabstand * 10));
        // Columns are laid from left to right in 0.1 mm. A width of 25.4 mm and a gap of 2 mm move
        // R on by 254 + 20 = 274. A column without a field takes no room, not even a gap.
        for (const WprSpalte &s : v.spalten) {
            if (s.feld == FeldKeins)
                continue;
            const int W = int(std::lround(s.laenge * 10));
            wprSpaltenKopf(s.feld, R, W, F);
            PrnFeld(R, int(std::lround(F * 14 + 550)), F, W, 0, QString(), 0);
            R += W + abstand;
        }
        m_store.EndDoc();
    }
    LVBreite->setText(mm(v.restBreite((m_rechts - m_links) / 10.0)));
    BtnDrucken->setEnabled(v.hatFelder());
    MnuReportvorschau->setEnabled(v.hatFelder());
    zeigeSeite();
}

void TWalRepDlg::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    zeigeSeite();
}

// Converts 0.1 mm to pixels at 96 dpi, with 254 units to the inch, and takes the smaller ratio so
// that the whole page fits with 20 pixels to spare. A page 2970 wide is about 1122 pixels, so a
// view 1020 wide allows 1000 / 1122, rounded down to 89 percent. The size check prevents a
// division by zero.
void TWalRepDlg::einpassen()
{
    const QSize platz = m_view->viewport()->size();
    const double breite = m_papier.width() / 254.0 * 96;
    const double hoehe = m_papier.height() / 254.0 * 96;
    if (breite > 0 && hoehe > 0)
        setZoom(int(std::floor(std::min((platz.width() - 20) / breite, (platz.height() - 20) / hoehe) * 100)));
}

// Renders the stored page at the current zoom without drawing it anew; 50 percent means 48 dpi.
// Before the first drawing there is no page and nothing happens.
void TWalRepDlg::zeigeSeite()
{
    if (m_store.TotalPages() == 0)
        return;
    RenderOptions options;
    options.annotation = true;
    options.printable = QRect(QPoint(m_links, m_oben), QPoint(m_rechts, m_unten));
    options.minLinePixels = 1;
    const QImage bild = renderPageImage(m_store.page(1), 96.0 * m_zoom / 100.0, options);
    m_page->setPixmap(QPixmap::fromImage(bild));
    // The scroll area does not resize its widget by itself, so the label must take the size of the
    // image for the scroll bars to match.
    m_page->resize(bild.size());
}

void TWalRepDlg::BtnNeuerReportClick()
{
    // The command can also be chosen by hand while the timer is still running; without the stop
    // the dialog would come up a second time.
    Timer2->stop();
    SpeichereVorlage(true);
    TWprDatDlg dialog(this);
    for (const QString &name : vorlagenDateien())
        dialog.LB0 << name.toUpper();
    const QSize groesse = dialog.sizeHint();
    dialog.move(MdiLinks + (MdiRechts - MdiLinks - groesse.width()) / 2,
                MdiOben + (MdiUnten - MdiOben - groesse.height()) / 2);
    if (dialog.exec() == QDialog::Accepted) {
        // Yes keeps the current fields as the starting point of the new template; any other answer
        // resets them to an empty one. Either way schreiben() then stores what the fields show
        // under the new name, so AktVorlage has to be set before it.
        if (showMessage(MessAlgText(88), MsgType::Confirmation, MsgButton::Yes | MsgButton::No) != MsgButton::Yes) {
            zeigen(WprVorlage{});
            Timer1->start();
        }
        AktVorlage = dialog.Filbez;
        schreiben();
        {
            const QSignalBlocker block(CBVorlage);
            CBVorlage->addItem(AktVorlage);
            CBVorlage->setCurrentIndex(CBVorlage->count() - 1);
        }
        VorlageFreigeben();
        LAbstand->setValue(2);
        CBSchrift->setCurrentIndex(0);
    }
}

void TWalRepDlg::BtnDruckenClick()
{
    // The dialog is given the name of the template and not the fields, so edits are offered for
    // saving first.
    SpeichereVorlage(true);
    TPrinterTstDlg dialog(DM1->db(), this);
    dialog.WalId = -1;
    dialog.WalTyp = 1;
    dialog.MinDatum = Clock::now();
    dialog.AnzTyp = 1;
    dialog.WalPri = 0;
    dialog.GrpId = -1;
    dialog.FText = QStringLiteral("alle Mitarbeiter");
    dialog.Vorlage = CBVorlage->currentText();
    const QSize s = dialog.sizeHint();
    dialog.move(mapToGlobal(QPoint((width() - s.width()) / 2, (height() - s.height()) / 3)));
    dialog.exec();
}

// The question has no way to cancel: with either answer the window may close, and No drops the
// edits.
void TWalRepDlg::FormCloseQuery(bool &canClose)
{
    SpeichereVorlage(true);
    canClose = true;
}
