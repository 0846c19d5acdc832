#pragma once

#include <QString>

class Db;

// Lays down small files for the document links of the demo data in `folder` and makes it the
// site's document folder, so that a new site's links open. Every fourth file is left out on
// purpose, so that the site also shows what a missing document looks like. Returns how many
// files were written.
int layDownDemoDocuments(Db &db, const QString &folder);
