#pragma once

class CachedDataset;

// A list shown elsewhere follows a save at once: it is read again when it is open. Failing
// to read it counts as a failed save and is reported as such.
void refreshIfOpen(CachedDataset &ds);
