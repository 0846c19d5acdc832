/*
 * Shows records of IcoDaten as an icon list and returns the chosen one in SelNr. The constructor
 * fills the list once; showEvent then selects the entry matching SelNr, so the caller sets SelNr
 * between construction and showing. A double click stores the new number and accepts. Renaming an
 * entry sends the text to the database at once, not on closing. Reloading fetches the bitmaps
 * first and then refills the list.
 */
#include "IcoAusDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "WinColor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TIcoAusDlg::TIcoAusDlg(Db &db, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_db(db)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Symbol auswählen"));
    setWindowIcon(parent ? parent->windowIcon() : QIcon());
    auto *layout = new QVBoxLayout(this);
    LV1 = new QListWidget(this);
    LV1->setViewMode(QListView::IconMode);
    LV1->setResizeMode(QListView::Adjust);
    LV1->setWordWrap(false);
    LV1->setIconSize(QSize(32, 32));
    LV1->setToolTip(QStringLiteral("Anwahl durch Doppelclick"));
    LV1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    QPalette pal = LV1->palette();
    pal.setColor(QPalette::Base, fromWinColor(16117735));
    LV1->setPalette(pal);
    connect(LV1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        SelNr = item->data(Qt::UserRole).toInt();
        accept();
    });
    // itemChanged also fires when LadeSymbole sets icon, number and flags, so m_filling keeps a
    // refill from being written back as renames.
    connect(LV1, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        try {
            // The item carries Ico_FilId, yet it works as Ico_Id here because LadeSymbole lists
            // only records where the two are equal.
            m_db.exec("update IcoDaten set Ico_Name = ? where Ico_Id = ?", {item->text(), item->data(Qt::UserRole)});
        } catch (const DbError &) {
            showMessage(Message{MessAlgText(3), MsgType::Error, MsgButton::Ok, MsgPlacement::Standard, this});
        }
    });
    layout->addWidget(LV1, 1);
    auto *buttons = new QHBoxLayout;
    auto *laden = new QPushButton(QStringLiteral("Symbole laden ...."), this);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(laden, &QPushButton::clicked, this, &TIcoAusDlg::SymboleLaden);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(laden);
    buttons->addStretch();
    buttons->addWidget(abbrechen);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    LadeSymbole();
    QApplication::restoreOverrideCursor();
}

void TIcoAusDlg::LadeSymbole()
{
    m_filling = true;
    LV1->clear();
    for (const DbRow &r : m_db.rows("select Ico_Id, Ico_FilId, Ico_Name from IcoDaten order by Ico_Id")) {
        // A record with Ico_Id 5 and Ico_FilId 5 is listed; one with 7 and 5 is skipped.
        if (r.at(0).toInt() != r.at(1).toInt())
            continue;
        const int filId = r.at(1).toInt();
        auto *item = new QListWidgetItem(r.at(2).toString(), LV1);
        if (FmBldDlg)
            item->setIcon(QIcon(FmBldDlg->IL1.image(filId)));
        item->setData(Qt::UserRole, filId);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
}

void TIcoAusDlg::select(int filId)
{
    for (int i = 0; i < LV1->count(); ++i)
        if (LV1->item(i)->data(Qt::UserRole).toInt() == filId) {
            LV1->setCurrentRow(i);
            LV1->scrollToItem(LV1->item(i));
            return;
        }
}

void TIcoAusDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    select(SelNr);
    LV1->setFocus();
}

void TIcoAusDlg::SymboleLaden()
{
    Laden = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept as a number, not as an item, because LadeSymbole deletes the items. With nothing
    // selected, select searches for -1.
    const int kept = LV1->currentItem() ? LV1->currentItem()->data(Qt::UserRole).toInt() : -1;
    if (FmBldDlg)
        FmBldDlg->BitmapReload();
    LadeSymbole();
    QApplication::restoreOverrideCursor();
    select(kept);
    LV1->setFocus();
}
