#pragma once

#include <QHash>
#include <QString>

// A catalogue of numbered messages of one area. A text's "%s" marks are filled with the
// parameters in order; the result reads "(Meldung X-3) text". An unknown number gives "".
class MessageCatalog
{
public:
    MessageCatalog(QChar letter, QHash<int, QString> texts);
    QString text(int nr, const QString &p1 = {}, const QString &p2 = {}) const;

private:
    QChar m_letter;
    QHash<int, QString> m_texts;
};

// The general catalogue (X).
QString MessAlgText(int nr, const QString &p1 = {}, const QString &p2 = {});

// A message with the reason (the server's words, a conflict) under it.
QString withReason(const QString &text, const QString &reason);

// What the user reads when data could not be read, in the words of X-3: the general
// catalogue holds no text of its own for a failed read, and X-3 says that a save failed.
QString readFailedText();
