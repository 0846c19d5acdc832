#pragma once

class QMenu;

// A drop-down list of check boxes: a click, Return or the space bar on an entry ticks or
// unticks it and the list stays open for the next, as a check list does; it closes when the
// user clicks elsewhere or presses Escape, so that whoever acts on its closing reads every
// tick the user set.
void keepOpenWhileChecking(QMenu *menu);
