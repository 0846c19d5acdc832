#pragma once

#include <QString>

// Every number a window or a message shows, in the user's number format: a decimal comma,
// `stellen` decimals (-1: as many as the value has, to 15 significant digits), and with `gruppiert` the thousands
// grouped ("1.234,50"); a format without grouping (" %.2f ") shows "1234,50". However large,
// a value is written out in digits ("150.000.000.000.000.000.000"): a power of ten is no
// number the user reads. The counter reading dialog keeps its own format (FormatZaehlwert).
QString formatZahl(double wert, int stellen = -1, bool gruppiert = true);
