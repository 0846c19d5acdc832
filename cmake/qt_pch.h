#pragma once
// Each library precompiles the Qt modules it can see.
#include <QtCore>
#if __has_include(<QtGui>)
#include <QtGui>
#endif
#if __has_include(<QtWidgets>)
#include <QtWidgets>
#endif
#include <functional>
#include <memory>
#include <optional>
