#pragma once

// Puts the definitions window (module 27) into the module registry. Called once at
// program start.
void registerDefinitionModules();
