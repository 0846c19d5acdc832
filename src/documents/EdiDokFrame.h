#pragma once

#include "DocumentLinks.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class ListGrid;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class Tx;

// The documents of one equipment item or one article: type, info text and a link to a file
// or web address per row, in the user's order. A double click on a row's icon opens it.
class TEdiDokFrm : public QWidget
{
    Q_OBJECT
public:
    enum Column { ColIcon = 0, ColTyp = 1, ColInfo = 2, ColButton = 3, ColLink = 4, ColId = 5, ColLeer = 6 };

    explicit TEdiDokFrm(QWidget *parent = nullptr);

    // Once, at the host's creation.
    void Init(bool ro);
    // The article's list when artId is not 0, else the item's; view-only when both are
    // given or the frame is read-only.
    void LadeDaten(int agrId, int artId);
    // Writes the list to the item agrId when it is not 0, else to the article artId, in a
    // transaction of its own. False when the database refused (X-3 shown); the list and
    // DokModi then stay as they were.
    bool Speichern(int agrId, int artId);
    // The same as part of a host's save: written in the host's transaction; gespeichert
    // takes the ids once that transaction has committed.
    QList<int> schreiben(Tx &tx, int agrId, int artId) const;
    void gespeichert(const QList<int> &ids);
    // Whether a save would write anything: the list was touched and can be edited.
    bool mustWrite() const { return DokModi && !m_viewOnly; }

    bool DokModi = false;
    QWidget *PForm = nullptr;

    bool isViewOnly() const { return m_viewOnly; }
    QList<DocumentRow> rows() const;
    ListGrid *grid() const { return Sg; }
    QMenu *popupMenu() const { return PmGrid; }
    QFrame *typePanel() const { return TextPanel; }
    QListWidget *typeList() const { return LB0; }

    // The popup menu's commands.
    void NeuesDokument();
    void NeuerWeblink();
    void LinkAendern();
    void LinkEntfernen();
    void DokumentEntfernen();
    void Verschieben(bool nachOben);
    void AenderungsdatumEintragen();
    void MnuLadeDoklisteClick();
    // The "Neu" / "Ändern" button of a row.
    void DateiVerweis(int row);
    // A double click on the icon of a row.
    void Oeffnen(int row);
    // A double click on an entry of the type list.
    void TypUebernehmen(const QString &typ);
    // Shows the menu's items as the current row allows.
    void MenueAnpassen();

    // Asks for a web address (the address dialog); tests answer in place of the user.
    using AddressAsker = std::function<std::optional<QString>(const QString &current)>;
    void setAddressAsker(AddressAsker asker) { m_askAddress = std::move(asker); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ZeileAktualisieren(int row);
    void setRows(const QList<DocumentRow> &rows);
    int insertRowBelowCurrent();
    void setLink(int row, const QString &link);
    void setWebLink(int row, const QString &address);
    void chooseFile(int row);
    void setCurrent(int row, int column);
    int currentColumn() const;
    QString linkOf(int row) const;
    void applyWidths();
    void applyHeaders();
    // The row whose empty type a type dragged to this point of the list fills; -1 where the
    // drop is refused (another cell, a type given already, an empty type list, view-only).
    int dropRow(const QPoint &pos, const QMimeData *data) const;
    bool dropType(QEvent *event);
    bool movePanel(QEvent *event);
    int iconIndex(const QString &iconFile);
    std::optional<QString> askAddress(const QString &current);

    ListGrid *Sg;
    QMenu *PmGrid;
    QFrame *TextPanel;
    QListWidget *LB0;
    QLabel *m_panelTitle;
    QPoint m_panelGrip;
    QHash<QString, QAction *> m_actions;
    QHash<QString, int> m_iconIndex;
    QString m_startFolder;
    // The stored rows the list holds since it was loaded or saved: only those of them the
    // user removed are deleted by a save.
    QList<int> m_geladen;
    bool m_readOnly = false;
    bool m_viewOnly = false;
    bool m_firstBrowse = true;
    bool m_loading = false;
    AddressAsker m_askAddress;
};
