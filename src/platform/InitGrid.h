#pragma once

class ListGrid;

// The standard look of every list grid: rows and header rows 27 pixels high, cells and
// header in the form font (header not bold), band colour #E7EFF5. Banding itself stays as
// the grid has it: only grids that switch it on show bands.
void InitGrid(ListGrid *grid);
