#pragma once

#include "Registeransicht.h"

#include <QDialog>
#include <QMap>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QRadioButton;

// "Registeransicht anpassen": which tabs of the equipment window and which life-record
// columns are shown, and how the life record looks and opens its entries. OK saves the
// view into AggrTab.Ini; the window then applies it.
class TAgrTabDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAgrTabDlg(const ProfileFile &file, QWidget *parent = nullptr);

    // The view as the boxes show it.
    Registeransicht ansicht() const;

    // The box of a code: RB0-RB6, RB10-RB17, RB20-RB23 (checked: shown or on).
    QCheckBox *box(int code) const { return m_boxes.value(code); }
    QRadioButton *tabbedEditor() const { return m_rb24; }
    QRadioButton *onePageEditor() const { return m_rb35; }
    QPushButton *ok() const { return m_ok; }

private:
    void save();

    ProfileFile m_file;
    QMap<int, QCheckBox *> m_boxes;
    QRadioButton *m_rb24;
    QRadioButton *m_rb35;
    QPushButton *m_ok;
};
