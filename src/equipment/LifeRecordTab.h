#pragma once

#include <QWidget>

#include <functional>

class Db;
class ListGrid;
struct Registeransicht;
class QAction;
class QLineEdit;
class QMenu;
class TDBWat;

// The tab "Lebenslauf" of the equipment window: every work order, fault, information and
// work instruction of the item with its kind, status, deadline light, dates, reading, cost,
// text and staff member, the costs summed by kind, and the commands that create, open,
// delete and export entries.
class LifeRecordTab : public QWidget
{
    Q_OBJECT
public:
    enum Column { ColTyp, ColStatus, ColReferenz, ColSoll, ColIst, ColZaehler, ColKosten, ColBemerkung, ColBearbeiter,
                  ColWalId, ColHerkunft, ColLeer };

    LifeRecordTab(Db &db, TDBWat &wat, QWidget *parent = nullptr);

    // Opens an entry in the editor of its kind, modally; true when the editor was opened.
    // The window provides it: the editors belong to the work-order windows.
    std::function<bool(int walId, int herkunft)> eintragOeffnen;

    void setSchreibrecht(bool rw) { m_rw = rw; }
    // The view's switches (AggrTab.Ini): feedback lines and the header of the counter column.
    void setFeedbackText(bool on) { m_feedback = on; }
    // Texts on several lines, each row as high as its text (the view's default); off, every
    // text on one line and every row at the default height. Applied to the rows shown at once.
    void setMehrzeilig(bool on);
    // The lines between the rows and between the columns.
    void setGridLines(bool horizontal, bool vertical);
    void setItem(int agrId, const QString &benAdr) { m_agrId = agrId; m_benAdr = benAdr; }

    // LebenslaufLaden: fills the grid and the four cost fields.
    void LebenslaufLaden();
    // The counter column's heading for the item's unit: "Betr.Std." without one.
    void zeigeEinheit(const QString &unit);
    // The new manual entries: 10 maintenance, 11 fault, 12 information, 13 work instruction.
    void NeuerEintrag(int herkunft);
    void EintragOeffnen(int row);
    void EintragLoeschen();
    void Export();
    void PopupAnpassen();
    // The widths of columns 0 to 9 as the user left them, and set again: the columns the
    // view hides at 0, the others at their saved width or their default.
    QList<int> SpaltenBreiten() const;
    void SpaltenBreiten(const Registeransicht &ansicht, const QList<int> &saved);
    // "Spalten optimal einpassen": kind and status at 60, every shown column to its content.
    void SpaltenOptimal();
    // "Spalten optimal ausrichten": the shown columns scaled to fill the grid's width.
    void SpaltenAusrichten();
    // "Zusatzinformationen bei den Icons im Lebenslauf darstellen".
    void setBallon(bool on) { m_ballon = on; }

    ListGrid *SgLeb;
    QLineEdit *EdWKosten, *EdSKosten, *EdDKosten, *EdTotKosten;
    QMenu *PMLeb;
    QAction *LebNeuWT, *LebNeuST, *LebAnweisung, *LebNeuInf, *LebExport, *LebDel;

private:
    void selectEntry(int walId);
    // The rows' heights by the view's word wrap.
    void zeilenHoehen();
    // The widths shown become the ones the window saves.
    void gezeigteBreitenBehalten();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Db &m_db;
    TDBWat &m_wat;
    int m_agrId = -1;
    QString m_benAdr;
    bool m_rw = false;
    bool m_feedback = true;
    bool m_ballon = false;
    bool m_mehrzeilig = true;
};

// The images of the life record: kinds 0-4, states 5-8, deadline lights 12-17.
QList<QPixmap> lebenslaufBilder();
