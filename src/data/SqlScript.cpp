/*
 * Cuts a script into statements in one pass, character by character. Comments and quoted texts are
 * handled before the terminator is looked for, so a ";" inside them ends nothing. Text gathers in
 * current until finish stores it, drops it or takes a new terminator from it.
 */
#include "SqlScript.h"

#include <QRegularExpression>

namespace {

bool isSetTerm(const QString &statement, QString *terminator)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    if (!m.hasMatch())
        return false;
    *terminator = m.captured(1);
    return true;
}

bool isCommit(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*COMMIT(\s+WORK)?\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

} // namespace

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    // Ends the statement gathered so far. For "SET TERM ^ ;" the old ";" ends it, s is "SET TERM
    // ^", and "^" is the terminator from then on; the line itself is not returned.
    auto finish = [&] {
        const QString s = current.trimmed();
        current.clear();
        if (s.isEmpty())
            return;
        QString newTerminator;
        if (isSetTerm(s, &newTerminator))
            terminator = newTerminator;
        else if (!isCommit(s))
            statements << s;
    };

    while (i < n) {
        const QChar c = script[i];
        // Stops at the newline, which is then copied as ordinary text and keeps the words on both
        // sides apart.
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            while (i < n && script[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            // An unclosed comment swallows the rest of the script.
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += ' ';
            continue;
        }
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote is a quote character within the text: 'it''s' stays one
                    // piece.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Copied with its quotes and unchanged. Without a closing quote, j reaches n and the
            // rest of the script is taken.
            current += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may lack a terminator.
    finish();
    return statements;
}
