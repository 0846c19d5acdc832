/*
 * Shows one input line for a web address and hands the text back through Adresse. showEvent()
 * copies Adresse into the field, uebernehmen() copies it back, and the result code tells the
 * caller which way the dialog ended.
 */
#include "MenLinkDialog.h"

#include "FmBldDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMenLinkDlg::TMenLinkDlg(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("MenLinkDlg"));
    setWindowTitle(QStringLiteral("Weblink eintragen (https ....)"));
    auto *layout = new QVBoxLayout(this);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Https-Adresse:"), this));
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(420);
    line->addWidget(m_edit, 1);
    layout->addLayout(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Übernehmen"), this);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TMenLinkDlg::uebernehmen);
    // Closing with Escape gives QDialog's own result 0 instead of this 3, so a caller should test
    // for Uebernommen.
    connect(cancel, &QPushButton::clicked, this, [this] { done(Abgebrochen); });
    TFmBldDlg::InitFormFont(this);
}

void TMenLinkDlg::uebernehmen()
{
    Adresse = m_edit->text();
    done(Uebernommen);
}

void TMenLinkDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refilling on each show drops text left over from a cancelled entry.
    m_edit->setText(Adresse);
    m_edit->setFocus();
}
