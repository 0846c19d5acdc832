/*
 * Shows the counters of a display mode as a tree and lets the operator enter readings on its
 * lines. Choosing a mode clears the tree and starts a background read that reaches showTree twice,
 * first with the leading branches and then with the whole tree, where the second pass adds just
 * the branches still absent. The lines keep item id, caption parts and status in item data roles,
 * so captions and hints change, and ids are collected, without another read. Printing, export and
 * search take their ids from the lines once the read is finished. The mode comes from the profile
 * file in the constructor and goes back in the destructor.
 */
#include "ZwlDatDialog.h"

#include "DateText.h"
#include "FmBldDialog.h"
#include "NumberFormat.h"
#include "AgrRepZaeDialog.h"
#include "CachedDataset.h"
#include "Clock.h"
#include "CounterPrintDialogs.h"
#include "CounterFormat.h"
#include "DBVexaProf.h"
#include "MessageCatalog.h"
#include "ProfileFile.h"
#include "TreeData.h"
#include "TreeRules.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"
#include "ZhdDatDialog.h"
#include "ZwlInfDialog.h"
#include "ZwlExpDialog.h"
#include "ZwndatDialog.h"
#include "MainVexaProf.h"
#include "ThemeIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// These four roles are set on the name column. StatusRole in the class takes Qt::UserRole + 4 on
// the status column, so a further role has to start at + 5 to stay distinct.
constexpr int AgrIdRole = Qt::UserRole;
constexpr int CounterRole = Qt::UserRole + 1;
// The two caption parts are kept separately because the displayed text may merge them, and
// renameLines needs the parts to build either form again.
constexpr int BezeichnungRole = Qt::UserRole + 2;
constexpr int BenAdrRole = Qt::UserRole + 3;

QString statusHint(ZaehlerStatus status)
{
    switch (status) {
    case StatusGueltig:
        return QStringLiteral("Wert eingelesen und gültig. Keine Intervention nötig!");
    case StatusUeberschritten:
        return QStringLiteral("Wert eingelesen. Intervall überschritten. Enleseroutine prüfen!");
    // Leaves the switch for the final return, which also answers for a number cast to the status
    // that matches no case, as setStatusHints casts a stored int.
    case StatusOhneWert:
        break;
    }
    return QStringLiteral("Kein Wert eingelesen. Einlesevorgang prüfen!");
}

// The title of the counter value list by display mode.
QString listTitle(ZaehlerModus modus)
{
    switch (modus) {
    case ZaehlerModus::Verfallen:
        return QStringLiteral("Alle verfallenen Zähler");
    case ZaehlerModus::OhneWert:
        return QStringLiteral("Alle Zähler ohne gültigen Wert");
    case ZaehlerModus::Handablesung:
        return QStringLiteral("Zähler Handablesungen");
    case ZaehlerModus::Alle:
        break;
    }
    return QStringLiteral("Alle Zähler");
}

QString modeCaption(ZaehlerModus modus)
{
    return listTitle(modus) + QStringLiteral(" bearbeiten");
}

// The tree's first portion: its first branches until they show a window's lines and more.
constexpr int FirstViewLines = 40;

// The trailing blank keeps right-aligned numbers off the cell edge; the "-- " placeholders in
// fillLine carry the same blank so both line up.
QString valueText(double v)
{
    return formatZahl(v, 2) + QLatin1Char(' ');
}

} // namespace

// Builds the widgets and restores the saved mode, but reads no tree yet. The database reference is
// taken from DM1, which must therefore exist before the window does.
TZwlDatDlg::TZwlDatDlg(QWidget *parent)
    : ModuleWindow(parent), TV1(new QTreeWidget(this)), m_db(DM1->db())
{
    setObjectName(QStringLiteral("ZwlDatDlg"));
    setHelpContext(12);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setColumnCount(ColumnCount);
    TV1->setHeaderLabels({QStringLiteral("Aggregatebaum"), QStringLiteral("Status"), QStringLiteral("Absolut"),
                          QStringLiteral("Delta"), QStringLiteral("Datum"), QStringLiteral(" SPS-Adresse"),
                          QStringLiteral(" Bemerkungen")});
    TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV1->header()->setSectionResizeMode(ColName, QHeaderView::Interactive);
    TV1->setColumnWidth(ColName, 360);
    setCentralWidget(TV1);

    auto *menu = menuBar()->addMenu(QStringLiteral("&Anzeige"));
    auto *bar = addToolBar(QStringLiteral("Werkzeuge"));
    // A QActionGroup is exclusive by default, so checking one mode unchecks the previous one
    // without further code.
    auto *modes = new QActionGroup(this);
    // The order of these texts must follow the values of ZaehlerModus, because the position alone
    // decides which mode an action sets.
    const QList<std::pair<QString, QString>> modeTexts{
        {QStringLiteral("Alle Zähler"), QStringLiteral("Alle Zähler einblenden")},
        {QStringLiteral("Zähler mit überschrittenem Intervall"), QStringLiteral("Zähler mit abgelaufenem Intervall anzeigen")},
        {QStringLiteral("Zähler ohne gültigen Wert"), QStringLiteral("Zähler ohne gültigen Wert anzeigen")},
        {QStringLiteral("Handablesungen"), QStringLiteral("Zähler Handablesung anzeigen")}};
    for (int i = 0; i < modeTexts.size(); ++i) {
        QAction *a = menu->addAction(modeTexts[i].first);
        a->setToolTip(modeTexts[i].second);
        a->setCheckable(true);
        modes->addAction(a);
        bar->addAction(a);
        // Modes count from 1 and list positions from 0: the third action has i = 2 and sets mode
        // 3, the counters without a valid value.
        connect(a, &QAction::triggered, this, [this, i] { setModus(static_cast<ZaehlerModus>(i + 1)); });
        m_modeActions.append(a);
    }
    menu->addSeparator();
    auto *captions = new QActionGroup(this);
    QAction *plain = menu->addAction(QStringLiteral("Aggregatebezeichnung"));
    plain->setToolTip(QStringLiteral("Anzeige Aggregatebezeichnung"));
    QAction *msr = menu->addAction(QStringLiteral("MSR-Nr. / Aggregatebezeichnung"));
    msr->setToolTip(QStringLiteral("Anzeige MSR-Nummer und Aggregatebezeichnung"));
    for (QAction *a : {plain, msr}) {
        a->setCheckable(true);
        captions->addAction(a);
        bar->addAction(a);
    }
    // Matches the initial m_msrCaptions = false. This choice is not part of m_settings, so a new
    // window starts with plain descriptions.
    plain->setChecked(true);
    connect(plain, &QAction::triggered, this, [this] { setMsrCaptions(false); });
    connect(msr, &QAction::triggered, this, [this] { setMsrCaptions(true); });
    menu->addSeparator();
    QAction *search = menu->addAction(QStringLiteral("Zähler suchen"));
    bar->addAction(search);
    connect(search, &QAction::triggered, this, &TZwlDatDlg::ZaehlerSuchen);
    QAction *rounds = menu->addAction(QStringLiteral("Rondendaten eintragen"));
    rounds->setToolTip(QStringLiteral("Rundgangdaten eintragen"));
    bar->addAction(rounds);
    connect(rounds, &QAction::triggered, this, &TZwlDatDlg::RundgangdatenEintragen);
    QAction *print = menu->addAction(commandIcon(Command::Print), QStringLiteral("Zählerliste drucken"));
    print->setToolTip(QStringLiteral("Ausdruck von Listen"));
    bar->addAction(print);
    connect(print, &QAction::triggered, this, &TZwlDatDlg::ZaehlerlisteDrucken);
    QAction *export_ = bar->addAction(commandIcon(Command::Export), QStringLiteral("Zählerliste"));
    export_->setToolTip(QStringLiteral("Zählerliste"));
    connect(export_, &QAction::triggered, this, &TZwlDatDlg::ZaehlerlisteExportieren);
    QAction *report = bar->addAction(commandIcon(Command::Rates), QStringLiteral("Zählwert-Graphiken erstellen"));
    report->setToolTip(QStringLiteral("Zählwert-Graphiken erstellen"));
    connect(report, &QAction::triggered, this, &TZwlDatDlg::ZaehlwertGraphiken);
    QAction *hints = bar->addAction(commandIcon(Command::Info), QStringLiteral("Hinweise"));
    hints->setToolTip(QStringLiteral("Graphik-Hinweisdarstellung in der Tabelle einschalten"));
    hints->setCheckable(true);
    // Uses toggled rather than triggered because the slot needs the new state of the button, also
    // when code changes it.
    connect(hints, &QAction::toggled, this, &TZwlDatDlg::setStatusHints);
    QAction *close = menu->addAction(QStringLiteral("Beenden"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    connect(TV1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *line) { ZaehlwertEingeben(line); });
    TV1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TV1, &QWidget::customContextMenuRequested, this, &TZwlDatDlg::showTreeMenu);

    m_settings = ZwlTreeSettings::parse(ProfileFile(ZwlTreeFile).read());
    // The reverse of the i + 1 above: mode 1 checks action 0. The parsed mode must lie between 1
    // and 4, since it indexes a list of four. setChecked does not emit triggered, so no tree read
    // starts here.
    m_modeActions[static_cast<int>(m_settings.modus) - 1]->setChecked(true);
}

TZwlDatDlg::~TZwlDatDlg()
{
    ProfileFile(ZwlTreeFile).write(m_settings.lines());
}

void TZwlDatDlg::firstActivation()
{
    // The first read waits until the window is activated; by then the constructor has restored the
    // mode that decides what is read.
    buildTree();
}

void TZwlDatDlg::activated()
{
    setHelpContext(12);
}

// Reads the tree again even when the mode stays the same. The new mode reaches the profile file
// only when the window is destroyed.
void TZwlDatDlg::setModus(ZaehlerModus modus)
{
    m_settings.modus = modus;
    // Keeps the buttons right when the mode is set by code. It emits no triggered signal, so
    // setModus is not entered again.
    m_modeActions[static_cast<int>(modus) - 1]->setChecked(true);
    buildTree();
}

void TZwlDatDlg::setMsrCaptions(bool on)
{
    m_msrCaptions = on;
    // Only the texts change, so the expanded branches and the current line stay as they are.
    renameLines();
}

// Every call discards the lines, so a QTreeWidgetItem pointer obtained earlier must not be used
// afterwards.
void TZwlDatDlg::buildTree()
{
    // Clearing comes before the read, so that showTree finds no root and does not mix the lines of
    // the old mode with the new ones.
    TV1->clear();
    setWindowTitle(modeCaption(m_settings.modus) + (isReadOnly() ? QStringLiteral(" (RO)") : QString()));
    // The time and the manual order are evaluated here, before the read starts, and captured by
    // value. Both portions thus use the same moment and the same order, and the background code
    // touches neither the window nor m_db but works on the Db it is handed.
    m_read.startInPortions(m_db.settings(), [modus = m_settings.modus, jetzt = Clock::now(),
                                             manualOrder = TreeData(m_db).manualOrder()](
                                                Db &db, const BackgroundRead<ZaehlerBaum>::Deliver &anfang) {
        CounterTree tree(db);
        // Delivers the leading branches early, so the operator sees lines while build still reads
        // the whole tree.
        anfang(tree.firstBranches(modus, jetzt, manualOrder, FirstViewLines));
        return tree.build(modus, jetzt, manualOrder);
    });
}

// Serves both portions. A branch already shown keeps its line, with its expansion and selection,
// and is not filled again from the later read.
void TZwlDatDlg::showTree(const ZaehlerBaum &baum)
{
    // A result without a root adds nothing to the window.
    if (!baum.wurzel)
        return;
    // Makes a line that is not yet in the tree. The roles must be set before setCaption, which
    // builds the text from them.
    auto lineOf = [this](const ZaehlerKnoten &k) {
        auto *line = new QTreeWidgetItem;
        line->setData(ColName, AgrIdRole, k.agrId);
        line->setData(ColName, CounterRole, k.zaehler.has_value());
        line->setData(ColName, BezeichnungRole, k.gefunden ? k.bezeichnung : QStringLiteral("not found"));
        line->setData(ColName, BenAdrRole, k.benAdr);
        setCaption(line);
        line->setIcon(ColName, TFmBldDlg::treeIcon(k.zaehler ? TFmBldDlg::CounterImage : TFmBldDlg::BranchImage));
        if (k.zaehler)
            fillLine(line, *k.zaehler);
        return line;
    };
    std::function<void(QTreeWidgetItem *, int, int)> attach = [&](QTreeWidgetItem *parent, int agrId, int level) {
        // An item without children gives an empty list here, which ends the descent.
        for (const ZaehlerKnoten &k : baum.kinder.value(agrId)) {
            QTreeWidgetItem *line = lineOf(k);
            // The line joins the tree before its own children are attached, because setExpanded
            // has no effect on an item outside a tree widget.
            parent->addChild(line);
            attach(line, k.agrId, level + 1);
        }
        // The root counts as level 0, so its branches at level 1 open and show their children,
        // while lines from level 2 down start collapsed.
        parent->setExpanded(level < 2);
    };

    QTreeWidgetItem *root = TV1->topLevelItem(0);
    const QList<ZaehlerKnoten> branches = baum.kinder.value(baum.wurzel->agrId);
    QList<int> branchIds;
    for (const ZaehlerKnoten &k : branches)
        branchIds.append(k.agrId);
    // The branches shown stand in the tree read in the same order, unless the site changed
    // between the reads: then the tree is shown anew.
    if (root) {
        QList<int> shown;
        for (int i = 0; i < root->childCount(); ++i)
            shown.append(root->child(i)->data(ColName, AgrIdRole).toInt());
        // Walks both lists once to see whether the shown ids appear in the new ones in the same
        // order. Shown 10, 20 against 10, 15, 20 ends with next = 2 and the tree stays; against
        // 20, 10 it ends with next = 1, so the tree is cleared.
        int next = 0;
        for (int id : branchIds)
            if (next < shown.size() && shown[next] == id)
                ++next;
        if (next < shown.size()) {
            TV1->clear();
            root = nullptr;
        }
    }
    if (!root) {
        root = new QTreeWidgetItem(TV1);
        root->setData(ColName, AgrIdRole, baum.wurzel->agrId);
        root->setData(ColName, BezeichnungRole, baum.wurzel->bezeichnung);
        root->setData(ColName, BenAdrRole, baum.wurzel->benAdr);
        setCaption(root);
        root->setIcon(ColName, TFmBldDlg::treeIcon(TFmBldDlg::RootImage));
        // Gives the context menu a current line to act on from the start.
        TV1->setCurrentItem(root);
    }
    // Fills the gaps by position. With 10, 20 shown and 10, 15, 20 read, 10 matches at 0, 15 is
    // inserted at 1, and 20 has moved to 2, where it matches. This relies on the order check
    // above.
    for (int i = 0; i < branches.size(); ++i) {
        if (i < root->childCount() && root->child(i)->data(ColName, AgrIdRole).toInt() == branchIds[i])
            continue;
        QTreeWidgetItem *line = lineOf(branches[i]);
        root->insertChild(i, line);
        attach(line, branches[i].agrId, 1);
    }
    root->setExpanded(true);
}

void TZwlDatDlg::setCaption(QTreeWidgetItem *line) const
{
    const QString bezeichnung = line->data(ColName, BezeichnungRole).toString();
    const QString benAdr = line->data(ColName, BenAdrRole).toString();
    // The combined form needs an address; a line without one keeps its plain description even when
    // MSR captions are on.
    line->setText(ColName, KnotenText(m_msrCaptions && !benAdr.isEmpty() ? AnzeigeModus::Kombiniert
                                                                          : AnzeigeModus::Bezeichnung,
                                      benAdr, bezeichnung));
}

void TZwlDatDlg::renameLines()
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        setCaption(*it);
}

// Fills a new line and also refreshes an existing one after a reading, so each text column is
// written in both cases below and nothing old remains.
void TZwlDatDlg::fillLine(QTreeWidgetItem *line, const ZaehlerEintrag &eintrag)
{
    // The status is judged at the time of drawing, not at the moment captured by buildTree.
    const ZaehlerStatus status = ZaehlerStatusVon(eintrag, Clock::now());
    // Stored even while hints are off, so that setStatusHints can explain the image later without
    // the reading.
    line->setData(ColStatus, StatusRole, static_cast<int>(status));
    line->setToolTip(ColStatus, m_statusHints ? statusHint(status) : QString());
    line->setIcon(ColStatus, commandIcon(status == StatusGueltig        ? Command::ReadingValid
                                         : status == StatusUeberschritten ? Command::ReadingOverdue
                                                                          : Command::ReadingMissing));
    line->setTextAlignment(ColStatus, Qt::AlignCenter);
    line->setTextAlignment(ColAbsolut, Qt::AlignRight | Qt::AlignVCenter);
    line->setTextAlignment(ColDelta, Qt::AlignRight | Qt::AlignVCenter);
    line->setTextAlignment(ColDatum, Qt::AlignCenter);
    if (eintrag.wert) {
        line->setText(ColAbsolut, valueText(eintrag.wert->zaehler));
        line->setText(ColDelta, valueText(eintrag.wert->delta));
        line->setText(ColDatum, DateText::of(eintrag.wert->datum.date()));
        line->setText(ColSps, QLatin1Char(' ') + eintrag.spsName);
        line->setText(ColBemerkung, ZwnStatusText(eintrag.wert->status));
    } else {
        line->setText(ColAbsolut, QStringLiteral("-- "));
        line->setText(ColDelta, QStringLiteral("-- "));
        line->setText(ColDatum, QStringLiteral("--"));
        line->setText(ColSps, QString());
        line->setText(ColBemerkung, QStringLiteral(" Kein Wert verfügbar"));
    }
}

// Branch lines carry an item id too, so the counter flag is tested along with the id. The walk
// includes collapsed lines.
QTreeWidgetItem *TZwlDatDlg::counterLine(int agrId) const
{
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        if ((*it)->data(ColName, CounterRole).toBool() && (*it)->data(ColName, AgrIdRole).toInt() == agrId)
            return *it;
    }
    return nullptr;
}

void TZwlDatDlg::ZaehlwertEingeben(QTreeWidgetItem *line)
{
    // Branch lines have no reading to take, and a read-only window ignores the double-click.
    if (!line || !line->data(ColName, CounterRole).toBool() || isReadOnly())
        return;
    const int agrId = line->data(ColName, AgrIdRole).toInt();
    CounterReadings readings(m_db);
    const std::optional<Zaehlwert> current = readings.aktuell(agrId);
    TZwndatDlg dialog(this);
    dialog.AgrName = line->text(ColName);
    // Without a current reading the dialog keeps its own initial values, which it uses to tell
    // that there is none.
    if (current) {
        dialog.AbsWert = current->zaehler;
        dialog.AbsDelta = current->delta;
        dialog.AbsDatum = current->datum;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ZaehlwertErgebnis result = readings.ZaehlwertSpeichern(agrId, dialog.eingabe(ZwnHandkorrektur));
        // The wait cursor is removed before a message can open; the catch branch does the same for
        // a failed save.
        QApplication::restoreOverrideCursor();
        if (result != ZaehlwertErgebnis::Neu && result != ZaehlwertErgebnis::Korrigiert) {
            // Another workstation may have stored a later reading since the dialog opened.
            const QString datum = ablesedatumMeldung(result, dialog.AbsDatum.date());
            // A result with no date message of its own falls back to the general text.
            TDM1::MessageDlgPro(datum.isEmpty() ? MessAlgText(3) : datum, MsgType::Error, MsgButton::Ok, this);
            return;
        }
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        TDM1::MessageDlgPro(failureText(e), MsgType::Error, MsgButton::Ok, this);
        return;
    }
    // Reads the counter's settings and current reading again and redraws this one line. The tree
    // is not rebuilt, so a counter listed as overdue stays listed after its new reading until the
    // next buildTree.
    const DbRow settings =
        m_db.row("select Agr_ZErfassung, Agr_ZIntervall, Agr_ZSpsName from AgrDaten where Agr_Id = ?", {agrId})
            .value_or(DbRow());
    fillLine(line, {agrId, settings["Agr_ZErfassung"].toInt(), settings["Agr_ZIntervall"],
                    settings["Agr_ZSpsName"].toString(), readings.aktuell(agrId)});
}

QList<int> TZwlDatDlg::zaehlerIds()
{
    // The first portion may hold only some of the branches, so ids collected before the read is
    // finished could be incomplete.
    m_read.finish();
    QList<int> ids;
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        if ((*it)->data(ColName, CounterRole).toBool())
            ids.append((*it)->data(ColName, AgrIdRole).toInt());
    }
    return ids;
}

void TZwlDatDlg::ZaehlerlisteDrucken()
{
    TPrinterZwDlg dialog(m_db, zaehlerIds(), this);
    dialog.Titel = listTitle(m_settings.modus);
    dialog.exec();
}

void TZwlDatDlg::ZaehlerlisteExportieren()
{
    TZwlExpDlg dialog(m_db, zaehlerIds(), static_cast<int>(m_settings.modus), this);
    dialog.exec();
}

void TZwlDatDlg::ZaehlwertGraphiken()
{
    TAgrRepZaeDlg dialog(m_db, this);
    dialog.exec();
}

void TZwlDatDlg::ZaehlerSuchen()
{
    TZwlInfDlg dialog(m_db, zaehlerIds(), static_cast<int>(m_settings.modus), this);
    // An accepted dialog with 0 has no chosen item, so the current line stays.
    if (dialog.exec() != QDialog::Accepted || dialog.AktAgrNummer == 0)
        return;
    if (QTreeWidgetItem *line = counterLine(dialog.AktAgrNummer)) {
        TV1->setCurrentItem(line);
        TV1->scrollToItem(line);
    }
}

void TZwlDatDlg::RundgangdatenEintragen()
{
    if (isReadOnly())
        return;
    {
        // The dialog lives in its own block and is destroyed before the tree is read again.
        TZhdDatDlg dialog(m_db, this);
        dialog.exec();
    }
    // Runs whatever the dialog returned, because a round can change many counters at once.
    buildTree();
}

void TZwlDatDlg::setStatusHints(bool on)
{
    m_statusHints = on;
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        // Branch lines never get a status, so their value is invalid and their tooltip stays
        // empty.
        const QVariant status = (*it)->data(ColStatus, StatusRole);
        (*it)->setToolTip(ColStatus, on && status.isValid() ? statusHint(ZaehlerStatus(status.toInt())) : QString());
    }
}

void TZwlDatDlg::showTreeMenu(const QPoint &pos)
{
    // The menu acts on the current line; pos only decides where it opens.
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node)
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Zweig einblenden"), this, [this, node] { TV1->expandRecursively(TV1->indexFromItem(node)); });
    menu.addAction(QStringLiteral("Zweig ausblenden"), this, [node] {
        for (QTreeWidgetItemIterator it(node); *it && (*it == node || (*it)->parent() != node->parent()); ++it)
            (*it)->setExpanded(false);
    });
    if (node->data(ColName, CounterRole).toBool())
        menu.addAction(QStringLiteral("Aggregat nachschlagen"), this, &TZwlDatDlg::AggregatNachschlagen);
    menu.exec(TV1->viewport()->mapToGlobal(pos));
}

void TZwlDatDlg::AggregatNachschlagen()
{
    QTreeWidgetItem *node = TV1->currentItem();
    if (!node || !node->data(ColName, CounterRole).toBool())
        return;
    // The id is stored in the global before the form is loaded, so that it is already in place
    // when LadeForm runs.
    GotoAgrId = node->data(ColName, AgrIdRole).toInt();
    if (MainForm)
        MainForm->LadeForm(11);
}
