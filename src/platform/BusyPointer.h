#pragma once

// The busy pointer: from the click or key to the answer, whatever the program does that keeps it
// from the user's input longer than a moment shows it, and nothing shorter does, so that a
// short command never makes the pointer flicker.
//
// The program answers the user whenever its event loop turns with user input taken: waiting
// for him (idle, or in a dialog or question box that a command opened, which therefore shows
// the ordinary pointer), or handling what he did. A command that works on without turning
// the loop, or turns it only with user input held back (a wait for a read, a sort, another
// program, a long printout or export), does not answer him. Once that has lasted a moment,
// a watch of its own beside the event loop shows the busy pointer on every window of the
// program, through the window system, since the loop is not there to do it; a loop that turns
// with input held back takes it over as the application's pointer. The next turn that takes
// user input takes it back.
//
// Installed once for the application: every command gets it, from a button, a menu-bar
// entry, a context menu, a key or a double click, and also work started by a timer.
void useBusyPointer();

namespace BusyPointer {

// Longer than this without an answer, and the pointer is busy.
constexpr int MomentMs = 300;

// Whether the busy pointer is shown now.
bool shown();

// While one lives, the command turns the events with user input held back: the program is not
// answering the user.
class InputHeld
{
public:
    InputHeld();
    ~InputHeld();
    InputHeld(const InputHeld &) = delete;
    InputHeld &operator=(const InputHeld &) = delete;
};

// How many stretches with user input held back run now, one inside the other.
int inputHeld();

} // namespace BusyPointer
