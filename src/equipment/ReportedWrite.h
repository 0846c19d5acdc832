#pragma once

#include <functional>

class QWidget;

// Runs a write that has a transaction of its own; when the database refuses it, X-3 with
// the reason is shown over the form and false returned, the window staying usable.
bool reportedWrite(QWidget *form, const std::function<void()> &write);
