#pragma once

// Keys typed ahead: what the user types with the click or key that opens a window or dialog
// arrives, in order, in the field the new window focuses first, and never acts on the button,
// list or window behind it.
//
// - A key that comes while the program still handles a click or key (a dialog loading its
//   data, a window being built) waits until that click or key has shown its window, or has
//   ended; then it goes to the window the user now works in. A dialog that runs its own
//   turn of events is not busy: what it is opened inside waits for it.
// - Until a window or dialog that a click or key showed (or any dialog that holds the
//   keyboard) has the keyboard, the keys the window system still addresses to the window
//   behind it wait for it, and go to it once it has; so do the keys addressed to the window
//   behind it afterwards, until the user turns to another window.
// - A key the window system still addresses to a window that the program has closed goes to
//   the window behind it; while the click or key that opened the closed window is still being
//   handled, it waits until that has taken over what was chosen there.
// - A click or key that puts the user into a field or a new row's cell in place, without a
//   window, lets that field take the focus and select its proposal before the keys come.
// - A window takes no click, and no Escape, Return or Enter, given before its picture was there
//   (typed while the command that opens it worked, or clicked at the picture that still stood in
//   its place): they are dropped with a beep, as keys before a box that asks are; what was typed
//   into its field arrives as above. A click on a window the program has closed meanwhile goes
//   nowhere.
// A menu or list that pops up takes its keys as before.
// - A close request of the window system (its close button, Alt+F4), the activation of another
//   window and a wheel turn keep their place among the keys and clicks held: what was typed or
//   clicked for a window before its close reaches that window first (or is dropped with it, as
//   keys before a box that asks are), never the window behind. A close request that comes while
//   a click or key is being handled waits for it to end.
//
// While a command runs a loop that holds user input back (it waits for a read or a sort of its
// window, or turns the events of a long printout or export with user input excluded), the rule
// hands nothing on: what it holds goes on, in order, when that loop has ended and the command
// has returned, so that no held click or key acts inside the command and no window is freed
// under a command of its own. The time spent in such a loop does not count to the bound.
//
// The bound: no key or click is held longer than HoldBoundMs from when it arrived (or from the
// end of the loop that held user input back while it waited), whatever
// focus changes the window system sends or withholds (an X server without a window manager
// sends none for a dialog that a refusal left) and however many dialogs are open inside each
// other. Then what was held goes on, in the order it came, to the window that has the
// keyboard: the dialog on top of the window it was addressed to. A key that comes before the
// user could have read a box that only asks (a question or a refusal, nothing to type into)
// was typed for the field behind it: it never answers the box and never reaches that field
// later, it is dropped, so that a Return meant for a field does not answer "save?" and keys
// that waited during a refusal do not raise it once more, one by one.
constexpr int HoldBoundMs = 1000;

void useTypeAhead();

// The program ends without its user (the end signal): what he typed or clicked and the rule
// still holds is dropped, and nothing more is held.
void dropTypedAhead();
