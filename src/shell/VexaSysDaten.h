#pragma once

#include "CachedDataset.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>

class TDM1;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

// How a system parameter is edited.
enum class SysControl {
    Text,      // a text edit; stores its text
    Folder,    // a read-only text edit with a folder picker; stores the path
    Logo,      // the logo file, with its picker and preview; stores the path
    Choice,    // a list of entries; stores the index of the chosen one
    Days,      // a text edit; stores a whole number of at least 1, else nothing
    Check,     // a check box; stores 1 or 0
    Separator, // an editable list of separators; stores the text
};

struct SysParameter
{
    int id;
    QString tab;
    QString label;
    SysControl control;
    QStringList entries{}; // the entries of a choice or separator list; the text of a check box
    int defaultEntry = 0;  // the entry a choice shows for an empty value
    QString hint{};        // the explanation beside the control
    QString group{};       // the frame the parameter stands in
};

// The parameters of the settings dialog, as the pages show them.
const QList<SysParameter> &sysParameters();
const SysParameter *sysParameter(int id);

// The entry a choice shows for a stored value: the entry with that index; the default
// entry for an empty value, a value that is not a whole number, or one without an entry.
int shownEntry(const SysParameter &p, const QString &stored);
// The value a control stands for as it would be stored: `shown` is the text of an edit or
// list, the entry index of a choice, "1"/"0" of a check box.
QString storedForm(const SysParameter &p, const QString &shown);

// The absence and appointment kinds the settings name and colour, in the order they are
// stored.
struct AbsenceKind
{
    int abtId;
    QString label;
    bool nameEditable = true;
};
const QList<AbsenceKind> &absenceKinds();

// "Systemeinstellungen": the system parameters of SysDaten and the names and colours of
// the absence and appointment kinds. "Sichern und beenden" writes each changed row on its
// own and closes; "Abbrechen" writes nothing.
class TVexaSysDlg : public QDialog
{
    Q_OBJECT
public:
    // `IBQAbt` is the staff data module's dataset of the absence kinds.
    TVexaSysDlg(TDM1 &dm, CachedDataset &IBQAbt, QWidget *parent = nullptr);

    // The dialogs that choose a folder, the logo file and a colour; tests answer in their
    // place. A chooser returns an empty path or an invalid colour for cancel.
    using PathChooser = std::function<QString(QWidget *parent, const QString &current)>;
    using ColourChooser = std::function<QColor(QWidget *parent, const QColor &current)>;
    static void setFolderChooser(PathChooser chooser);
    static void setLogoChooser(PathChooser chooser);
    static void setColourChooser(ColourChooser chooser);

    // The control of a parameter, nullptr when the parameter has none of that kind.
    QLineEdit *edit(int sysId) const;
    QComboBox *choice(int sysId) const;
    QCheckBox *check(int sysId) const;
    QToolButton *pickButton(int sysId) const;
    // The pop-up menu of a folder field or of the logo field, built for its current state.
    QMenu *popupMenu(int sysId);

    QLineEdit *absenceName(int abtId) const;
    QPushButton *absenceColour(int abtId) const;
    // The colour value a colour field holds (a colour of the system's kind), null when none.
    QVariant absenceColourValue(int abtId) const;

    QTabWidget *PC1;
    QLabel *LogoPreview = nullptr;
    QPushButton *Btnuebernehmen; // "Sichern und beenden"
    QPushButton *BtnAbbrechen;
    QPushButton *BtnHilfe;

    void BtnuebernehmenClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    QWidget *buildPage(const QString &tab);
    QWidget *buildAbsencePage();
    void addParameterRow(QGridLayout *grid, int row, const SysParameter &p);
    QWidget *hintPanel(const QString &text);
    void FormActivate();
    void loadParameter(const SysParameter &p);
    QString shownValue(const SysParameter &p) const;
    void storeParameter(const SysParameter &p);
    void storeAbsenceKinds();
    void pickFolder(int sysId);
    void pickLogo();
    void pickColour(int abtId);
    void showColour(int abtId);
    void LogoLaden();

    TDM1 &m_dm;
    CachedDataset IBQSys;
    CachedDataset &IBQAbt;
    QHash<int, QWidget *> m_controls;
    QHash<int, QToolButton *> m_pickButtons;
    QHash<int, QLineEdit *> m_absenceNames;
    QHash<int, QPushButton *> m_absenceColours;
    QHash<int, QVariant> m_colours;
    QImage m_logo;
    bool m_loaded = false;
};
