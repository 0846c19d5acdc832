#pragma once

#include "CachedDataset.h"
#include "DisplayDataset.h"

#include <QDate>
#include <QObject>

// Mab_StdErfass of the staff with time capture.
constexpr int MitZeiterfassung = 1;
// Fet_Jahr of a holiday on the same day every year.
constexpr int FeiertagJedesJahr = 0;
// The absence kind (Abs_Typ, Abt_Id) of a holiday.
constexpr int AbtFeiertag = 5;

// What one run of AbsPruefen changed in the holiday absences.
struct AbsPruefenResult
{
    int created = 0;
    int deleted = 0;
    int renamed = 0;
};

// The staff data module: hourly rates, staff members, departments, cost centres,
// absences and appointments with their kinds, holidays, and the read-only lists that
// other windows choose from.
class TDBMab : public QObject
{
    Q_OBJECT
public:
    // Opens the lists a window may need at once. Absences and appointments grow with the
    // site: their dataset opens empty, and a window opens it on its period or work order.
    explicit TDBMab(Db &db, QObject *parent = nullptr);
    ~TDBMab() override;

    // The shared absence dataset on the rows that touch the days from `from` to `to`
    // (open-ended without `to`), ordered by start.
    void openAbsences(const QDate &from, const QDate &to = {});
    // The shared absence dataset on the appointment of one work order; true when there
    // is one, and it is the current row. Windows look an appointment up this way, never
    // in whatever period the dataset happens to hold.
    bool openAppointmentOf(int walId);

    // Brings the holiday absences of the staff with time capture in step with the
    // holiday calendar, for last, this and next year, in one transaction: rows that
    // ended more than 366 days ago go, and so do rows of deleted or moved holidays and
    // of staff without time capture; rows from today on take a renamed holiday's name;
    // missing rows are created. Throws DbError (nothing changed) when the database
    // refuses.
    AbsPruefenResult AbsPruefen();

    DisplayDataset IBQSts;
    CachedDataset IBQMab;
    CachedDataset IBQGrp;
    DisplayDataset IBQKst;
    CachedDataset IBQAbs;
    CachedDataset IBQAbt;
    CachedDataset IBQFet;

    CachedDataset IBQAMab;
    CachedDataset IBQAAbt;
    DisplayDataset IBQASts;
    CachedDataset IBQAGrp;

private:
    AbsPruefenResult runAbsPruefen();

    Db &m_db;
};

extern TDBMab *DBMab;
