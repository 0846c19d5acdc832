#pragma once

#include "HolidayCalendar.h"

#include <QCalendarWidget>
#include <QDialog>

#include <functional>

class Db;
class ListGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The month view of the holiday dialog: Monday first, calendar weeks, holidays in red.
class HolidayMonthView : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit HolidayMonthView(QWidget *parent = nullptr);
    // Which days are drawn red.
    void setHolidayTest(std::function<bool(const QDate &)> test) { m_isHoliday = std::move(test); }
    bool isRed(const QDate &day) const { return m_isHoliday && m_isHoliday(day); }
    void refreshDays() { updateCells(); }

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    std::function<bool(const QDate &)> m_isHoliday;
};

// "Feiertage eingeben": the holidays of one year in a list, a month calendar with the
// holidays in red, and name, every-year flag and type of the chosen day. Every change is
// written at once.
class TFeierTagDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFeierTagDlg(Db &db, QWidget *parent = nullptr);

    // The edit right of the holiday calendar (module 32).
    bool FerRw = false;

    ListGrid *SgDat;
    HolidayMonthView *PM;
    QLineEdit *Ed1;
    QCheckBox *CB0;
    QRadioButton *RB0;
    QRadioButton *RB1;
    QRadioButton *RB2;
    QRadioButton *RB3;
    QPushButton *BtnDrucken;
    QPushButton *BtnBeenden;

    int year() const { return m_year; }
    // Shows a day as choosing it in the calendar does.
    void showDay(const QDate &day);
    void LadeFeiertage();
    // Choosing a row of the list (from 0).
    void listRowChosen(int row);
    // What typing into the name field does.
    void nameEdited(const QString &text);
    void typeChosen(int typ);
    void everyYearClicked();
    void keinFeiertagClicked();
    void BtnDruckenClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ZeigeTag();
    void setTypeButtonsEnabled(bool on);
    void checkType(int typ);
    // Runs a write; a refused one is reported (X-3 with the reason), the dialog stays open.
    bool write(const std::function<void()> &change);
    void afterChange();

    Db &m_db;
    HolidayCalendar m_calendar;
    int m_year;
    bool m_filling = false;
    bool m_reloading = false;
};
