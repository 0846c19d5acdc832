#pragma once

#include "InstructionGrid.h"

#include <QHash>
#include <QWidget>

#include <optional>

class ListGrid;
class QAction;
class QMenu;
class Tx;

// The numbered list of working steps of a task ("WAA"), a template ("SAA"), a work order
// ("WLA", with done boxes) or a work order's feedback documents ("WFD"). Each row has a
// text and may link a file. Deleting a stored row from the menu deletes it at once; every
// other change waits for the host's save.
//
// A host creates the frame, calls Init once, LadeDaten with the owner's id, asks WaaModi
// and saves with Speichern (a transaction of its own) or, as part of its own save, with
// schreiben in its transaction followed by gespeichert once that has committed.
class TEdiWaaFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TEdiWaaFrm(QWidget *parent = nullptr);

    // The list kind ("WAA", "SAA", "WLA", "WFD", in any case), read-only, done boxes.
    void Init(const QString &Tabelle, bool RO, bool Check);
    // The rows of the owner; an owner without rows shows one empty row. Clears WaaModi.
    void LadeDaten(int Id);
    // Writes the rows for the owner when Id > 0, WaaModi is set and the list is editable,
    // in one transaction. False when the database refused (X-3 shown): the list and
    // WaaModi then stay as they were. Clears WaaModi after a write.
    bool Speichern(int Id);
    // Whether Speichern(Id) would write anything.
    bool mustWrite(int Id) const { return Id > 0 && WaaModi && !ReadOnly && m_kind.has_value(); }
    // The write of Speichern in the host's transaction; the ids of the rows in list order.
    QList<int> schreiben(Tx &tx, int Id) const;
    // After the host's transaction committed: takes the new ids and clears WaaModi.
    void gespeichert(const QList<int> &ids);

    // Rows whose done box is not ticked; 0 without done boxes.
    int AnzahlUnerledigt() const;
    // Ticks every done box and sets WaaModi; nothing without done boxes.
    void SetzeErledigt();

    QString Typ;
    bool ReadOnly = false;
    bool CBox = false;
    bool WaaModi = false;

    // The owner the list was loaded for; 0 before loading.
    int ownerId() const { return m_ownerId; }
    ListGrid *grid() const { return Sg; }
    QMenu *popupMenu() const { return PMWaa; }
    QList<InstructionRow> rows() const { return m_rows.rows(); }
    // The block store ("Ablage"): texts ready to be pasted.
    QStringList ablage() const { return m_ablage; }
    void setAblage(const QStringList &texts) { m_ablage = texts; }

    // The popup menu's commands, on the current row.
    void NeueAnweisung();
    void AnweisungLoeschen();
    void DateiLoeschen();
    void Verschieben(bool nachOben);
    void BlockSpeichern();
    void BlockLaden();
    void Einfuegen();
    // The "Neu" / "Ändern" button of a row: choose the linked file.
    void DateiVerweis(int row);
    // A double click on a row's icon: opens the linked file.
    void Oeffnen(int row);
    // Shows the menu's items as the current row allows.
    void MenueAnpassen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LinkAnzeigen(int row);
    int iconFor(const QString &path);
    void setCurrent(int row, int column);
    int currentColumn() const;
    void applyWidths();
    void changed() { WaaModi = true; }

    ListGrid *Sg;
    InstructionGrid m_rows;
    QMenu *PMWaa;
    QHash<QString, QAction *> m_actions;
    QHash<QString, int> m_iconOfType;
    QList<QPixmap> m_icons;
    QStringList m_ablage;
    std::optional<InstructionKind> m_kind;
    int m_ownerId = 0;
};
