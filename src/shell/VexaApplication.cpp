#include "VexaApplication.h"

#include "CachedDataset.h"
#include "MessageCatalog.h"
#include "Messages.h"

VexaApplication::VexaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

namespace {

// The work that failed never got to take back the busy pointer it showed: the user gets the
// normal pointer back with the message, not a program that looks as if it were still working.
void endBusyPointers()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

bool VexaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        endBusyPointers();
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
    } catch (const std::exception &e) {
        endBusyPointers();
        showMessage(withReason(MessAlgText(3), QString::fromLocal8Bit(e.what())), MsgType::Error, MsgButton::Ok);
    }
    return false;
}
