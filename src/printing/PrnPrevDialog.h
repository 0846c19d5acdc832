#pragma once

// The print preview: the one page store every printout draws into (PP1), the window that
// shows its pages with thumbnails, zoom and page buttons and prints them, and the two ways a
// print-options dialog runs its print routine ("Drucken" straight to the printer,
// "Vorschau" into this window). Created once at start; shown modally.

#include "PageStore.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QRadioButton;
class QToolButton;
class PreviewView;
class ThumbnailModel;

enum class ZoomState { None, WholePage, PageHeight, PageWidth };

// How "Drucken" of a print dialog sends its document: page by page as the routine finishes
// them, or drawn whole first so that its pages carry the preview's footers with the total.
enum class PrintWay { Direct, AfterDrawing };

class TPrnPrevDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPrnPrevDlg(QWidget *parent = nullptr);
    ~TPrnPrevDlg() override;

    PageStore *PP1;
    // The job's title in the caption "Druckvorschau " + Titel.
    QString Titel;
    // False at every showing; true once the print button has sent at least one page to the
    // printer.
    bool Gedruckt = false;

    // "Drucken" of a print-options dialog: runs the print routine with direct print on (its
    // pages go to the printer as they are finished) and switches it off again whatever
    // happens; an error of the routine reaches the caller, pages already finished are
    // printed. A failed job is reported to the user. The result counts the pages printed.
    PrintResult printDirectly(const std::function<void()> &routine);
    // "Vorschau": runs the routine into the pages and shows them modally under `titel`.
    // Returns Gedruckt: whether the user printed from the preview.
    bool showPreview(const QString &titel, const std::function<void()> &routine);

    // "Drucken" of the dialogs whose document is drawn before it is printed: runs the routine
    // into the pages, as for the preview, and prints all of them, so that they carry the
    // preview's footers with the total. A failed job is reported to the user; the pages are
    // dropped afterwards. The result counts the pages printed.
    PrintResult printAfterDrawing(const std::function<void()> &routine);

    // What "Drucken" of every print dialog does: prints the routine's pages the given way,
    // sets `gedruckt` (when given) to whether pages reached the printer, and closes `dialog`
    // as accepted once the job went out. A failed job is reported and leaves the dialog open
    // with its choices, so that a caller never marks anything printed or sent for it.
    PrintResult printAndClose(QDialog *dialog, const std::function<void()> &routine, bool *gedruckt = nullptr,
                              PrintWay way = PrintWay::Direct);

    // Writes the pages into a PDF file the user chooses; false when cancelled or failed
    // (a failure is reported).
    bool saveAsPdf();
    // What a print-options dialog offers beside "Drucken": runs the routine into the pages and
    // writes them into a PDF file the user chooses, without showing the preview.
    bool saveAsPdf(const QString &titel, const std::function<void()> &routine);

    int zoom() const;
    void setZoom(int percent);
    ZoomState zoomState() const;
    void setZoomState(ZoomState state);
    int currentPage() const { return m_page; }
    void showPage(int page);

    // The window's controls, named as the system names them.
    QToolButton *SB1;   // "Drucken"
    QToolButton *SBPdf; // "Als PDF speichern"
    QToolButton *SB10;  // "Ganzes Formular"
    QToolButton *SB11;  // "Ganze Höhe"
    QToolButton *SB12;  // "Ganze Breite"
    QToolButton *SB13;  // "Zoom +"
    QToolButton *SB14;  // "Zoom --"
    QRadioButton *RB1;  // "Drucken alles"
    QLineEdit *Ed1;     // "Startseite"
    QLineEdit *ED2;     // "Letzte Seite"
    QLabel *PSeite;     // "Seite n / m"
    QToolButton *oxGraphicButton7; // previous page
    QToolButton *oxGraphicButton8; // next page
    QListView *ThumbnailPreview1;
    PreviewView *view;

public slots:
    void SB1Click();
    void SB13Click();
    void SB14Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void runIntoPages(const std::function<void()> &routine);
    void rangeEdited();
    void pagesChanged();
    void updatePageLabel();

    ThumbnailModel *m_thumbnails;
    int m_page = 0;
    bool m_firstShow = true;
};

extern TPrnPrevDlg *PrnPrevDlg;
