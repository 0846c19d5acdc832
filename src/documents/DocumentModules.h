#pragma once

// Puts the windows of the documents area into the module registry: the document overview
// (module 28). Called once at program start.
void registerDocumentModules();
