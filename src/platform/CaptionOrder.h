#pragma once

#include <QString>

// Sibling order by caption: the user's locale, ignoring case ("Ä" sorts with "A").
int compareCaptions(const QString &a, const QString &b);
