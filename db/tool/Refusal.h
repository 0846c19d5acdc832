#pragma once

#include <QString>

// What a refused command leaves the user to read; the tool ends with status 2 and has changed
// nothing.
struct Refusal
{
    QString text;
};
