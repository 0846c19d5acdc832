#pragma once

// Registers the maintenance area's module windows with the dispatcher.
void registerMaintenanceModules();
