// Every statement of the program that sums, multiplies or averages an amount counts a stored
// value past the amount's range as none, by the one range table: one outside value (1e308 from
// a collector or an import) must neither overflow a sum in the engine nor count in a total.
// The amounts are the schema's floating-point columns that have a range; the statements are
// found in the program's own source, as the string literals it puts its SQL together from.

#include "TestDatabase.h"
#include "TestMain.h"
#include "ValueRanges.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// The SQL spelled by a source file's string literals, with the source line of each character:
// adjacent literals joined, code between two literals as " @ ", a call of the range rule as
// "X", and the end of a C++ statement or block as " ; ".
struct LiteralText
{
    QString text;
    QList<int> lines;

    void add(QChar c, int line)
    {
        text += c;
        lines << line;
    }
    void add(const QString &s, int line)
    {
        for (const QChar c : s)
            add(c, line);
    }
};

// The code with every call of ValueRanges::gezaehlt replaced by the literal "X", its line
// breaks kept.
QString withoutRangeRule(const QString &code)
{
    static const QString call = QStringLiteral("ValueRanges::gezaehlt(");
    QString out;
    qsizetype i = 0;
    for (qsizetype at = code.indexOf(call); at >= 0; at = code.indexOf(call, i)) {
        out += code.mid(i, at - i);
        qsizetype j = at + call.size();
        int depth = 1;
        QString broken;
        bool inString = false;
        for (; j < code.size() && depth > 0; ++j) {
            const QChar c = code[j];
            if (c == u'\n')
                broken += c;
            if (inString) {
                if (c == u'\\')
                    ++j;
                else if (c == u'"')
                    inString = false;
            } else if (c == u'"') {
                inString = true;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            }
        }
        out += QStringLiteral("\"X\"") + broken;
        i = j;
    }
    return out + code.mid(i);
}

LiteralText literalText(const QString &source)
{
    const QString code = withoutRangeRule(source);
    LiteralText out;
    int line = 1;
    bool codeBetween = false;
    bool statementEnd = false;
    const auto literalStarts = [&] {
        if (statementEnd)
            out.add(QStringLiteral(" ; "), line);
        else if (codeBetween)
            out.add(QStringLiteral(" @ "), line);
        codeBetween = statementEnd = false;
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\n') {
            ++line;
            continue;
        }
        if (code.mid(i, 2) == QLatin1String("//")) {
            while (i < code.size() && code[i] != u'\n')
                ++i;
            --i;
            continue;
        }
        if (code.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            line += int(code.mid(i, end - i).count(u'\n'));
            i = end + 1;
            continue;
        }
        if (c == u'\'') {
            i += code[i + 1] == u'\\' ? 3 : 2;
            continue;
        }
        if (c == u'R' && code.mid(i + 1, 1) == QLatin1String("\"")) {
            const qsizetype open = code.indexOf(u'(', i);
            const QString close = ")" + code.mid(i + 2, open - i - 2) + "\"";
            const qsizetype end = code.indexOf(close, open);
            literalStarts();
            for (qsizetype j = open + 1; j < end; ++j) {
                out.add(code[j], line);
                if (code[j] == u'\n')
                    ++line;
            }
            i = end + close.size() - 1;
            continue;
        }
        if (c == u'"') {
            literalStarts();
            for (++i; i < code.size() && code[i] != u'"'; ++i) {
                if (code[i] == u'\\') {
                    ++i;
                    out.add(code[i] == u'n' ? u' ' : code[i], line);
                } else {
                    out.add(code[i], line);
                }
            }
            continue;
        }
        if (c == u';' || c == u'{' || c == u'}')
            statementEnd = true;
        else if (!c.isSpace())
            codeBetween = true;
    }
    return out;
}

// The schema's amounts: the floating-point columns of its tables that have a range.
QStringList amountColumns()
{
    TestDatabase t;
    QStringList columns;
    for (const DbRow &r : t.db().rows("select distinct trim(rf.rdb$field_name) from rdb$relation_fields rf "
                                      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                                      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                      "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null "
                                      "and (f.rdb$field_type in (10, 27) or f.rdb$field_scale < 0)"))
        if (ValueRanges::ofColumn(r.at(0).toString()))
            columns << r.at(0).toString();
    return columns;
}

// Where the text sums, multiplies or averages an amount column as stored: "file:line: excerpt".
QStringList rawAmountArithmetic(const QString &file, const LiteralText &sql, const QStringList &amounts)
{
    const QString names = "(?:\\w+\\.)?(?:" + amounts.join(u'|') + ")\\b";
    static const QRegularExpression aggregate(QStringLiteral(R"(\b(sum|avg)\s*\()"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression amount("\\b" + names, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression product("\\b" + names + "\\s*\\*(?!\\s*\\))|\\*\\s*" + names,
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const auto report = [&](qsizetype at, qsizetype end) {
        found << QStringLiteral("%1:%2: %3").arg(file).arg(sql.lines[at]).arg(sql.text.mid(at, end - at).simplified());
    };
    for (auto it = aggregate.globalMatch(sql.text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        qsizetype end = m.capturedEnd();
        for (int depth = 1; end < sql.text.size() && depth > 0 && sql.text[end] != u';'; ++end)
            depth += sql.text[end] == u'(' ? 1 : sql.text[end] == u')' ? -1 : 0;
        if (amount.match(sql.text.mid(m.capturedEnd(), end - m.capturedEnd())).hasMatch())
            report(m.capturedStart(), end);
    }
    for (auto it = product.globalMatch(sql.text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        report(m.capturedStart(), m.capturedEnd());
    }
    return found;
}

} // namespace

class TestAmountSums : public QObject
{
    Q_OBJECT

private slots:
    void theScanFindsRawArithmetic_data();
    void theScanFindsRawArithmetic();
    void everySumOfAnAmountCountsValuesPastRangeAsNone();
};

void TestAmountSums::theScanFindsRawArithmetic_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("found");
    QTest::newRow("sum of a column") << R"(db.rows("select sum(w.Wal_FbExtKosten) from WalDaten w");)" << 1;
    QTest::newRow("sum split over literals")
        << "const QString s = \"sum(coalesce(\" + wal + \".Wal_FbErsKosten, ?))\";" << 1;
    QTest::newRow("product") << R"(q("select r.Wer_Anzahl * p.Art_PreisEinheit from WerDaten r");)" << 1;
    QTest::newRow("average in a raw string") << "q(R\"(select avg(Art_Preis)\nfrom ArtDaten)\");" << 1;
    QTest::newRow("by the range rule")
        << "QString s = \"sum(\" + ValueRanges::gezaehlt(\"Wal_FbExtKosten\", p, \"w.Wal_FbExtKosten\") + \")\";" << 0;
    QTest::newRow("count and max") << R"(q("select count(*), max(e.Ers_Preis) from ErsDaten e");)" << 0;
    QTest::newRow("a column beside a sum") << R"(q("select Ers_Preis, sum(K0) from t group by Ers_Preis");)" << 0;
    QTest::newRow("a comment") << "// sum(Wal_FbExtKosten)\nint x;" << 0;
}

// The scan below finds what it is meant to find, and passes what the range rule reads.
void TestAmountSums::theScanFindsRawArithmetic()
{
    QFETCH(QString, code);
    QFETCH(int, found);
    const QStringList amounts{"WAL_FBEXTKOSTEN", "WAL_FBERSKOSTEN", "WER_ANZAHL", "ART_PREISEINHEIT", "ART_PREIS",
                              "ERS_PREIS"};
    const QStringList raw = rawAmountArithmetic("code", literalText(code), amounts);
    QVERIFY2(raw.size() == found, qPrintable(raw.join("\n")));
}

void TestAmountSums::everySumOfAnAmountCountsValuesPastRangeAsNone()
{
    const QStringList amounts = amountColumns();
    for (const QString named : {"WAL_FBEXTKOSTEN", "WER_ANZAHL", "ART_PREISEINHEIT", "KSK_MATERIAL"})
        QVERIFY2(amounts.contains(named), qPrintable(named));
    QStringList raw;
    int files = 0;
    for (const QString &root : {QStringLiteral(VEXA_SOURCE_DIR "/src"), QStringLiteral(VEXA_SOURCE_DIR "/db/tool")}) {
        QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            raw << rawAmountArithmetic(file.fileName().mid(QStringLiteral(VEXA_SOURCE_DIR).size() + 1),
                                       literalText(QString::fromUtf8(file.readAll())), amounts);
        }
    }
    QVERIFY(files > 100);
    QVERIFY2(raw.isEmpty(), qPrintable(QString::number(raw.size()) + " statements:\n" + raw.join("\n")));
}

VEXA_TEST_MAIN(TestAmountSums)
#include "tst_amountsums.moc"
