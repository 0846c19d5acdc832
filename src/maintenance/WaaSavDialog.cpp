/*
 * Lets the user tick texts and write them as a block, or read a block and hand its texts back. The
 * caller sets Save, and for saving also Texte, before the first show, since that is when Anzeigen
 * fits buttons and rows to the mode. The grid is the working copy: Texte is replaced only just
 * before accept, so a cancelled dialog leaves it as it was.
 */
#include "WaaSavDialog.h"

#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "Messages.h"
#include "SaveDialog.h"
#include "VarGlobal.h"
#include "WaaBlock.h"
#include "WinColor.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum Column { ColAnwahl, ColText };
}

TWaaSavDlg::TWaaSavDlg(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Anweisungstexte sichern..."));
    resize(773, 482);
    auto *layout = new QVBoxLayout(this);
    Sg = new ListGrid(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setColumns({{.caption = "Anwahl", .width = 80, .kind = CellKind::Check, .sort = SortStyle::None,
                     .alignment = Qt::AlignCenter},
                    {.caption = " Bearbeitungstext", .width = 660, .sort = SortStyle::None}});
    InitGrid(Sg);
    Sg->setBanding(true);
    Sg->setBandColor(fromWinColor(16117735));
    layout->addWidget(Sg, 1);
    auto *buttons = new QHBoxLayout;
    BtnSichern = new QPushButton(QStringLiteral("Sichern"), this);
    BtnUebernehmen = new QPushButton(QStringLiteral("In Ablage Übernehmen"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    buttons->addWidget(BtnSichern);
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    connect(BtnSichern, &QPushButton::clicked, this, &TWaaSavDlg::SichernClick);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TWaaSavDlg::UebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // In load mode the boxes only show what a block holds.
    connect(&Sg->rows(), &ListGridModel::checkToggled, this, [this](int row, int column, bool checked) {
        // Putting the tick back cannot loop, because a signal it causes would arrive with checked
        // true and fail this test.
        if (!Save && !checked)
            Sg->setValue(row, column, true);
    });
    TFmBldDlg::InitFormFont(this);
}

void TWaaSavDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the window again must not refill the grid, which would discard the user's ticks or a
    // loaded block.
    if (!m_shown)
        Anzeigen();
    m_shown = true;
}

void TWaaSavDlg::Anzeigen()
{
    m_shown = true;
    BtnUebernehmen->setVisible(!Save);
    // Laden enables the button once a block has given at least one text.
    BtnUebernehmen->setEnabled(false);
    BtnSichern->setText(Save ? QStringLiteral("Sichern..") : QStringLiteral("Laden.."));
    if (!Save)
        setWindowTitle(QStringLiteral("Anweisungstexte laden ..."));
    list(Save ? Texte : QStringList());
}

void TWaaSavDlg::list(const QStringList &texts)
{
    QList<GridRow> rows;
    for (const QString &text : texts)
        rows << GridRow{true, text};
    Sg->setRows(rows);
    Sg->resizeRowsToContents();
}

QStringList TWaaSavDlg::tickedTexts() const
{
    QStringList texts;
    for (int row = 0; row < Sg->rowCount(); ++row)
        if (Sg->isChecked(row, ColAnwahl))
            texts << Sg->text(row, ColText);
    return texts;
}

void TWaaSavDlg::SichernClick()
{
    const QString folder = WaaBlock::folder(PfadDB);
    if (!Save) {
        OpenFileRequest request;
        request.folder = folder;
        const QString chosen = chooseOpenFile(this, request);
        // Loading keeps the dialog open, so that another file can be chosen before the texts are
        // taken over.
        if (!chosen.isEmpty())
            Laden(chosen);
        return;
    }
    SaveFileRequest request;
    request.folder = folder;
    request.filter = QStringLiteral("Wartungsanweisungen|*.waa");
    const QString chosen = chooseSaveFile(this, request);
    if (chosen.isEmpty())
        return;
    const QStringList texts = tickedTexts();
    if (texts.isEmpty())
        return;
    const QString fileName = WaaBlock::fileName(chosen);
    if (!WaaBlock::save(fileName, texts, Sg->rowCount())) {
        showMessage(Message{QStringLiteral("Die Datei <%1> kann nicht geschrieben werden.")
                                .arg(QDir::toNativeSeparators(fileName)),
                            MsgType::Error, MsgButton::Ok, MsgPlacement::OnForm, this});
        // After a failed write Texte is unchanged and the dialog stays open for another attempt.
        return;
    }
    Texte = texts;
    accept();
}

void TWaaSavDlg::Laden(const QString &fileName)
{
    setWindowTitle("Lade Datei " + QFileInfo(fileName).fileName());
    QString error;
    const std::optional<QStringList> texts = WaaBlock::load(fileName, &error);
    // A failed load also empties the grid, so the rows of an earlier block do not stay under the
    // new file's title.
    list(texts.value_or(QStringList()));
    BtnUebernehmen->setEnabled(texts && !texts->isEmpty());
    if (!texts)
        showMessage(Message{error, MsgType::Warning, MsgButton::Ok, MsgPlacement::OnForm, this});
}

void TWaaSavDlg::UebernehmenClick()
{
    Texte.clear();
    // The ticks are not asked, because in load mode each row stays ticked.
    for (int row = 0; row < Sg->rowCount(); ++row)
        Texte << Sg->text(row, ColText);
    accept();
}
