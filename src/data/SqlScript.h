#pragma once

#include <QString>
#include <QStringList>

// Splits a schema script into its statements the way isql reads it: ";" ends a statement,
// "SET TERM x ;" changes the terminator (procedure bodies), comments and quoted texts
// are skipped over. COMMIT statements are dropped: the runner commits on its own.
QStringList splitSqlScript(const QString &script);
