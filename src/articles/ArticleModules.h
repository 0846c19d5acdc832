#pragma once

// Puts the article register (module 12) into the module registry. Called once at program
// start, after the data modules exist.
void registerArticleModules();
