#pragma once

#include <QColor>

// Colour values as the system stores them (AbtDaten.Abt_Farbe, settings, template files):
// red + 256 * green + 65536 * blue, that is 0x00BBGGRR. Values with the top byte 0x80 or
// 0xFF name a system colour by its index (window, button face, text ...).
QColor fromWinColor(qint64 value);
// The system's background of fields that take no typing.
constexpr qint64 ReadOnlyFieldColour = 16117735;
qint64 toWinColor(const QColor &color);
