#pragma once

// Puts the windows of the contacts and staff area into the module registry: the
// organisation of departments, staff, rates and cost centres (module 6). Called once at
// program start.
void registerContactsModules();
