#pragma once

class QWidget;

// A window the program shows stands whole on its screen, whatever size and place its own
// code gave it: it is made no larger than the screen's free area (less the frame the window
// system draws around it, never below the least size its layout needs) and, where it was
// placed partly outside, moved inside. Before it shows, a window placed where no code chose
// keeps the toolkit's centring, which stays on the screen.
void keepOnScreen(QWidget *window);
