#pragma once

class QApplication;
class QIcon;

// The program's look: the Fusion style with a light blue-grey palette.
void applyVisualStyle(QApplication &app);
// The program icon, drawn rather than shipped as a picture file.
QIcon applicationIcon();
