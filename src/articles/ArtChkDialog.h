#pragma once

#include <QDialog>

#include <optional>

class Db;
class ListGrid;
class QLineEdit;

// "Artikel auswählen": several articles from a check-box list of all articles; the
// articles already in the caller's list come checked.
class TArtChkDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColCheck, ColKategorie, ColBezeichnung, ColTechBez, ColBstNummer, ColLieferant, ColArtId };

    // The checked articles after "Speichern und schliessen"; nothing when cancelled.
    static std::optional<QList<int>> Auswaehlen(const QString &titel, const QList<int> &artIds,
                                                QWidget *owner = nullptr);

    TArtChkDlg(const QString &titel, const QList<int> &artIds, QWidget *parent = nullptr);

    QList<int> ArtIds; // the checked articles
    void setChecked(int row, bool checked);

    ListGrid *Sg1;
    QLineEdit *EdAnzahl;
    QLineEdit *Fs[5];

private:
    void LadeDaten();
    void FilterAnwenden();

    Db &m_db;
};
