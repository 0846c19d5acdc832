#pragma once

#include <QtGlobal>

// The number of the transaction whose statement a statement observer (Db::setStatementObserver)
// is seeing on this thread, as the engine numbers it (CURRENT_TRANSACTION); 0 outside an
// observer. For a test that relates what it sees to what the database logged of that transaction.
qint64 observedTransactionNumber();
