#pragma once

#include "KonRules.h"

#include <QDialog>

class Db;
class ListGrid;
struct GridRow;
class QLineEdit;
class QPushButton;

// "Kategorien zuordnen / anpassen": assigns categories to one contact person, and creates,
// renames and deletes categories. Assignments are written when the dialog closes, except
// with "&Abbrechen".
class TKatFilDlg : public QDialog
{
    Q_OBJECT
public:
    enum { SpeichernBeenden = 1, Abbrechen = 3 };
    enum Column { ColCheck, ColName, ColAnzahl, ColKatId, ColKasId };

    explicit TKatFilDlg(Db &db, QWidget *parent = nullptr);

    int AktKopId = 0;
    bool KatMod = false;
    bool ReadOnly = false;

    void NeueKategorie();
    void KategorieLoeschen();
    // Checks a pending name; false keeps the user in the name field.
    bool NameSpeichern();
    // The lines of the grid as they stand.
    QList<KonRegeln::Zuordnung> zuordnungen() const;

    ListGrid *Sg1;
    QLineEdit *EdKatName;
    QPushButton *BtnFreigabe;
    QPushButton *BtnSpeichern;
    QPushButton *BtnAbbrechen;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The grid's only row while there is no category.
    static GridRow leereZeile();
    void laden();
    void zeileBetreten();
    // Columns wide enough for the check box and the counts; the name takes the rest.
    void spaltenbreitenSetzen();

    Db &m_db;
    int m_katId = 0;
    QString m_geladenerName;
    // The database refused the pending name (the category is gone, for one).
    bool m_nameAbgelehnt = false;
};
