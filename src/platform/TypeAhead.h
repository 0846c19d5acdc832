#pragma once

// Keys typed ahead: what the user types with the click or key that opens a window or dialog
// arrives, in order, in the field the new window focuses first, and never acts on the button,
// list or window behind it.
//
// - A key that comes while the program still handles a click or key (a dialog loading its
//   data, a window being built) waits until that click or key has shown its window, or has
//   ended; then it goes to the window the user now works in.
// - Until a window or dialog that a click or key showed (or any dialog that holds the
//   keyboard) has the keyboard, the keys the window system still addresses to the window
//   behind it wait for it, and go to it once it has; so do the keys addressed to the window
//   behind it afterwards, until the user turns to another window.
// - A click or key that puts the user into a field or a new row's cell in place, without a
//   window, lets that field take the focus and select its proposal before the keys come.
// A menu or list that pops up takes its keys as before.
void useTypeAhead();
