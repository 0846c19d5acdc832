#pragma once

// Registers the purchasing module windows with the dispatcher.
void registerPurchaseModules();
