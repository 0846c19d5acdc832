#pragma once

// Registers the equipment area's module windows with the dispatcher.
void registerEquipmentModules();
