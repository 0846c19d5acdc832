#pragma once

#include "WorkOrderRules.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TEdiWaaFrm;
class WorkOrderEdit;

// What the three work-order editor frames share: the fields that every one of them shows
// (description, instructions, due date, staff member, status, execution date, priority,
// feedback), bound to one `WorkOrderEdit` on the current row of DBWat.IBQWal, and the host
// contract: set Rw, call Init, set BtnSichern and PForm, then LadeDaten; the save button
// calls Speichern(false), the close query Speichern(true).
class WorkOrderEditor : public QWidget
{
    Q_OBJECT
public:
    ~WorkOrderEditor() override;

    bool Rw = false;
    int WalId = 0;
    // The status seen last.
    int WalStatus = StatusOffen;
    QWidget *PForm = nullptr;
    QPushButton *BtnSichern = nullptr;

    // Once after Rw is set (again on every activation of the host).
    void Init();
    // Shows the order (0 for none).
    void LadeDaten(int AktWalId);
    // Saves everything that changed; true when the host may go on.
    bool Speichern(bool Abfrage);
    bool CheckDaten() const;

    WorkOrderEdit &edit() { return *m_edit; }

    QLineEdit *EdBez;
    TEdiWaaFrm *EdiWaaFrm1;
    QLineEdit *Ed1;
    QComboBox *CB1;
    QComboBox *CB2;
    QLineEdit *Ed5;
    QToolButton *SBDatum;
    QComboBox *CB5;
    QPlainTextEdit *DBMemo1;

protected:
    WorkOrderEditor(WorkOrderKind kind, QWidget *parent);

    // The frame's own fields: made read-only without Rw, filled from the order, and its
    // lists handed to the order before a status change or a save.
    virtual void initFields() {}
    virtual void zeigeFelder() {}
    virtual void ladeListen() {}
    virtual void listenUebernehmen() {}
    // The staff offered: all, or only those with time capture.
    virtual bool alleBearbeiter() const { return true; }

    // Shows every value of the order again, without treating it as an edit; a field the
    // user is typing in keeps its text.
    void zeigeWerte();
    // Enables the host's save button by Rw and CheckDaten.
    void pruefeSichern();
    // Binds a line edit to a column, applied as typed; `danach` runs after each change. A
    // date that cannot be read is refused with a message when the field is left, and the
    // field shows again the value it held before the typing. A number is read by the number
    // reader with its column's range (ValueRanges). A Betrag is money shown without the
    // currency sign.
    enum class Feld { Text, Datum, Zahl, Stunden, Geld, Betrag };
    void binde(QLineEdit *edit, const QString &column, Feld art, std::function<void()> danach = {});
    void bindeAuswahl(QComboBox *box, const QString &column);
    // Fills a list box with the rows (id, text) of `sql`, an empty entry first when asked.
    void fuelle(QComboBox *box, const QString &sql, bool leerEintrag, const QVariantList &params = {});
    struct Bindung
    {
        QLineEdit *edit;
        QString column;
        Feld art;
    };
    void zeigeFeld(const Bindung &b);
    static QString text(const QVariant &v, Feld art);
    void zeigeAuswahl(QComboBox *box, const QString &column);
    void setReadOnly(QWidget *control, bool ro);

    std::unique_ptr<WorkOrderEdit> m_edit;
    WorkOrderKind m_kind;
    bool m_laden = false;

private:
    // The message that refuses a date typed into a field that cannot be read; empty when it
    // is taken.
    void bindeDatum(QLineEdit *edit, const QString &column, std::function<void()> danach);
    void bindeZahl(QLineEdit *edit, const QString &column, Feld art, std::function<void()> danach);
    // The field the user types into from now on, and the value it held before.
    void beginneTippen(QLineEdit *edit, const QString &column);
    void statusGewaehlt();
    void anweisungenUebernehmen();

    QList<Bindung> m_felder;
    // The field the user is typing in keeps its text until it is left.
    QLineEdit *m_tippend = nullptr;
    // The value of the field being typed into as it was before the typing began.
    QVariant m_vorTippen;
    QList<std::pair<QComboBox *, QString>> m_auswahlen;
};
