#pragma once

// Adds the module windows of the maintenance area to the registry.
void registerMaintenanceModules();
