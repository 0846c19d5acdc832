#include "VexaApplication.h"

#include "CachedDataset.h"
#include "MessageCatalog.h"
#include "Messages.h"

VexaApplication::VexaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VexaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        showMessage(failureText(e), MsgType::Error, MsgButton::Ok);
    } catch (const std::exception &e) {
        showMessage(withReason(MessAlgText(3), QString::fromLocal8Bit(e.what())), MsgType::Error, MsgButton::Ok);
    }
    return false;
}
