#pragma once

#include "CachedDataset.h"
#include "Db.h"
#include "Messages.h"

#include <QHash>
#include <QObject>

// The main data module: the process's one database connection and the lists every window
// shares (icons, the yes/no list, the system parameters), plus a few small services.
class TDM1 : public QObject
{
    Q_OBJECT
    // First, because the datasets below are built on it.
    std::unique_ptr<Db> DBProf;

public:
    // Opens the connection named in the start-up configuration; throws DbError when the
    // database cannot be reached.
    explicit TDM1(const DbSettings &settings, QObject *parent = nullptr);
    ~TDM1() override;

    Db &db() { return *DBProf; }

    // System parameter by number; a missing row or an empty value reads as "".
    QString sysWert(int id) const { return m_sys.value(id); }
    void reloadSys();

    const DbRows &IBQNNJ() const { return m_nnj; }

    // What the user calls a column: its caption in the column catalogue of the lists
    // (TaiDaten), the column's own name when the catalogue has none.
    QString feldText(const QString &column);
    // The length the schema declares for the text column of that name (a name carries its
    // table's prefix, so it names one column); 0 for a column that holds no text or is unknown.
    int textLength(const QString &column);
    // Users and user groups; created closed, opened by the windows that edit them. Every
    // save and delete keeps a way into a site in login mode (SiteLogin::keepWayIn).
    CachedDataset IBQSeg;
    CachedDataset IBQBen;
    // The icons of equipment and article types, opened at start; icons are renamed
    // through it.
    CachedDataset IBQIco;
    // The manual order of sibling equipment items, opened for one parent's children.
    CachedDataset IBQIdx;
    void openIdxOfChildren(int agrParentId);
    // Planner appointments of work orders not yet done, opened by the windows that list
    // them: one staff member's (by personnel number) or, with an empty number, everyone's.
    CachedDataset IBQAAbs;
    void openAAbs(const QString &mabPerNr = {});

    // The system's message box centred on a form, or in the main window's work area.
    static MsgButton MessageDlgPro(const QString &msg, MsgType dlgType, MsgButtons buttons, QWidget *parentForm);
    static MsgButton MessageDlgMfx(const QString &msg, MsgType dlgType, MsgButtons buttons, int helpCtx = 0,
                                   const QString &helpFileName = {});

    // Opens a file (or a web address) with the desktop's program for it.
    static void OpenFile(const QString &fileName);
    static QString ShellExecuteFehlerText(int result);
    // Today as YYMMDD, for export file names.
    static QString DatumStrKurz();
    // The time as hour:minute:second.millisecond, none of them zero-filled.
    static QString ZeitStr();

private:
    DbRows m_nnj;
    QHash<int, QString> m_sys;
    QHash<QString, QString> m_feldTexte;
    QHash<QString, int> m_textLengths;
};

extern TDM1 *DM1;
