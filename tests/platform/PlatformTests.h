/*
 * Declares the Qt Test classes for lists, their fitting and their filters. Qt Test finds the
 * private slots through the meta-object and runs them in the order declared, so a test moved out
 * of that section still compiles but no longer runs. A slot ending in _data fills a table first,
 * and the slot of the same name without the suffix then runs once for each row, so both names must
 * change together.
 */
#pragma once

// The platform tests of the lists, in files of their own beside the others of the executable.

#include "VarGlobal.h"

#include <QLocale>
#include <QObject>

class TestGridFilter : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

class TestListGrid : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name, before each test and again before each data row.
    void init();
    void filtersCombineWithAnd();
    void filterSwitchedOffShowsAllRows();
    void sortStyles_data();
    void sortStyles();
    void headerClickTurnsOrderAndKeepsIt();
    void headerMarksOnlyAnOrderItShows();
    void reloadedRowsKeepFilterAndSort();
    void rowsSortedByAReadKeepTheListsOrder();
    void longListSortsWithTheWindowPainting();
    void checkBoxClickReportsToggle();
    void editableCellOpensOnUserAction_data();
    void editableCellOpensOnUserAction();
    void typedTextReachesTheModel_data();
    void typedTextReachesTheModel();
    void returnMovesOnThroughTheTypedCells_data();
    void returnMovesOnThroughTheTypedCells();
    void userResizeIsReportedOnceWindowResizeNever();
    void namesWrapWholeWhereTheRoomIsShort_data();
    void namesWrapWholeWhereTheRoomIsShort();
    void aNameShrunkToItsLongestWordStaysWhole_data();
    void aNameShrunkToItsLongestWordStaysWhole();
    void aNameAPixelTooWideForItsLineWraps();
    void fitMeasuresALongListAroundTheView_data();
    void fitMeasuresALongListAroundTheView();
    void rowDragMovesRowOnlyInUnsortedList();
    void rowDragAfterClearedSortMovesTheRowShown();
    void copiesShownCellsOfVisibleColumns();
    void textFileRoundTrip();
    void textFileRejectsEmptyFile();
    void textFileLoadsLineForLine();
    void lineLimitHoldsWithTheSharedBuffer_data();
    void lineLimitHoldsWithTheSharedBuffer();
    void initGridGivesStandardLook();
};

class TestListPortions : public QObject
{
    Q_OBJECT

private slots:
    // FmtSettings lives outside the class, so the locale is set anew before each test and data
    // row, whatever ran earlier.
    void init() { FmtSettings = QLocale(QLocale::German, QLocale::Germany); }
    void scrollingToTheEndReadsTheNextPortion();
    void ctrlEndGoesToTheLastRowOfTheWholeList();
    void wholeListBeforeItIsUsedWhole_data();
    void wholeListBeforeItIsUsedWhole();
    void emptyReaderEndsTheList();
    void newLoadDropsTheOldReader();
    void restWaitedForJoinsWithTheWindowAnswering_data();
    void restWaitedForJoinsWithTheWindowAnswering();
};

class TestListFit : public QObject
{
    Q_OBJECT

private slots:
    void contentIsReadFromTheTexts_data();
    void contentIsReadFromTheTexts();
    // Five rows: the 300 px width is left to the plain table, which may scroll sideways.
    void namesAndValuesStayWhole_data();
    void namesAndValuesStayWhole();
    void treesScrollRatherThanCutACaption();
    void captionsStandWhole_data();
    void captionsStandWhole();
    void captionsMergedOverHeaderRowsStandWhole();
    void aListWithItsOwnRuleKeepsItsWidths();
    void keptWidthsShowValuesWhole();
    void theUsersWidthIsWhereTheFitStarts();
    // Counts sectionResized for 100 ms after settling; a single one fails the test.
    void aWindowGivingTheRestSettlesWithTheFit();
    void aResizeKeepsTheMeasureTillTheRowsChange_data();
    // Lengthens row 399 of 400, far out of view, so only a fresh measure can widen the column.
    void aResizeKeepsTheMeasureTillTheRowsChange();
    void oneLineFieldsShowTheirStart_data();
    void oneLineFieldsShowTheirStart();
    void typingMovesTheCaretAsInAnyField_data();
    void typingMovesTheCaretAsInAnyField();
};

class TestColumnFit : public QObject
{
    Q_OBJECT

private slots:
    // Least widths outrank the room: two columns of at least 50 given 60 stay 50 and 50.
    void fit_data();
    void fit();
};
