#pragma once

// Puts the administrator's windows into the module registry: users and user groups
// (module 3, a module window) and the system settings (module 5, a modal dialog). Called
// once at program start, after the data modules exist.
void registerShellModules();

// Opens the help at a topic of the administrator's windows, through the main window's
// help; the current topic is kept.
void showHelpTopic(int context);
