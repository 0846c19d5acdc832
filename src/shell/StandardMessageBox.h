#pragma once

#include "Messages.h"

// The toolkit's own message box: what the program shows until its own box takes over,
// and where a message asks for the standard box.
class StandardMessageBox : public MessagePresenter
{
public:
    MsgButton present(const Message &message) override;
};
