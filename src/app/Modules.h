#pragma once

// Puts every area's windows into the module registry: the one list of what the navigation
// can open. The program calls it once at start; the test that opens every module window
// and the benchmark call it the same way, so that a module joins them by registering here.
void registerModules();
