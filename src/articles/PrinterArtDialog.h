#pragma once

#include "PrintOptionsDialog.h"

class Db;
class QCheckBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
struct KapitelKnoten;

// "Artikelstamm drucken": the categories the article window shows (PrnLbDlg->LB1) as a tree
// to choose from, the additional data, and the printer. Prints the chosen categories as
// chapters of the article master printout.
class TPrinterArtDlg : public TPrintOptionsDlg
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;

    explicit TPrinterArtDlg(Db &db, QWidget *parent = nullptr);

    // The supplier choice of the article window: 0 all, -1 without supplier, above 0 a company.
    int KonId = 0;
    QString Titel;

    void KategorienLaden();
    // Marks the node and every node below it chosen or not.
    void Waehlen(QTreeWidgetItem *node, bool gewaehlt);
    // The choice as the chapters are built from it.
    KapitelKnoten auswahl() const;

    QTreeWidget *TV1;
    QCheckBox *CBTechDat;
    QCheckBox *CBDokDat;
    QCheckBox *CBVerwendet;

protected:
    void showEvent(QShowEvent *event) override;
    void druckeDokument() override;
    QString vorschauTitel() const override;

private:
    void knoepfeSetzen();

    Db &m_db;
    QMenu *m_popup;
};
