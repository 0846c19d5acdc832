#pragma once

class QSize;
class QWidget;

// Moves a window into the middle of the work area's width (MdiLinks to MdiRechts), with
// 1/`heightDivisor` of the height it leaves free above it: 2 centres it, 3 sets it higher.
// A window not yet shown is placed again at the size it is shown at.
void centreInWorkArea(QWidget *window, int heightDivisor);
// Gives a window the work area less `margin` on every side; `fallback` as its size where the
// work area is not known yet.
void fillWorkArea(QWidget *window, int margin, const QSize &fallback);
