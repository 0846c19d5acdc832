#pragma once

#include <QFlags>
#include <QString>

class QWidget;

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

enum class MsgButton {
    None = 0,
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
    Close = 0x800,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// Where a box stands: the toolkit's standard position, centred on a form, or centred in
// the main window's work area.
enum class MsgPlacement { Standard, OnForm, InWorkArea };

struct Message
{
    QString text;
    MsgType type = MsgType::Information;
    MsgButtons buttons = MsgButton::Ok;
    MsgPlacement placement = MsgPlacement::Standard;
    QWidget *form = nullptr;
};

// Shows messages to the user. The program installs its message box at start; tests
// install a recorder that answers instead of a person.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Returns the button the user chose.
    virtual MsgButton present(const Message &message) = 0;
};

// The numeric result the system stores for an answer (OK 1, Cancel 2, ... Yes 6, No 7, All 12).
int modalResult(MsgButton button);

// Installs the presenter and returns the one it replaces (nullptr when none).
MessagePresenter *setMessagePresenter(MessagePresenter *presenter);
MsgButton showMessage(const Message &message);
MsgButton showMessage(const QString &text, MsgType type = MsgType::Information,
                      MsgButtons buttons = MsgButton::Ok);
