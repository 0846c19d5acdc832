// Feeds every file reader its seed files and deterministic mutations of them for a fixed
// time: nothing may crash, hang, or take memory that only a size written in the file
// could have asked for. The same readers build as libFuzzer targets (-DVEXA_FUZZ=ON).

#include "FileReaders.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Seconds each reader is fed; VEXA_FUZZ_SECONDS asks for a longer run.
double budgetSeconds()
{
    bool ok = false;
    const double s = qEnvironmentVariable("VEXA_FUZZ_SECONDS").toDouble(&ok);
    return ok && s > 0 ? s : 1.0;
}

// Changes of the kinds that break readers: bytes flipped, cut out, repeated many times,
// numbers made huge or negative, separators and line ends where they do not belong, two
// seeds spliced.
class Mutator
{
public:
    Mutator(QList<QByteArray> seeds, quint32 seed) : m_seeds(std::move(seeds)), m_random(seed) {}

    QByteArray next()
    {
        QByteArray b = m_seeds.at(pick(m_seeds.size()));
        const int changes = 1 + pick(4);
        for (int i = 0; i < changes; ++i)
            mutate(b);
        return b;
    }

private:
    int pick(qsizetype n) { return n <= 0 ? 0 : int(m_random.bounded(qint64(n))); }

    void mutate(QByteArray &b)
    {
        static const QByteArray pieces[] = {"\n",          "\r\n",       "\r",          QByteArray(1, '\0'),
                                            ",",           ";",          "=",           "_",
                                            "999999999999", "-1",         "2147483648",  "4294967295",
                                            "\xff\xfe",    "\xc3",       "\xed\xa0\x80", "PK\x03\x04",
                                            "<",           "\">",        "E1_",         "cw "};
        const int at = pick(b.size() + 1);
        switch (pick(7)) {
        case 0:
            if (!b.isEmpty())
                b[pick(b.size())] = char(pick(256));
            break;
        case 1:
            b.insert(at, pieces[pick(std::size(pieces))]);
            break;
        case 2:
            b.remove(at, pick(64));
            break;
        case 3: {
            const QByteArray part = b.mid(at, 1 + pick(32));
            b.insert(at, part.repeated(1 + pick(2000)));
            break;
        }
        case 4:
            b.truncate(at);
            break;
        case 5: {
            const QByteArray &other = m_seeds.at(pick(m_seeds.size()));
            b = b.left(at) + other.mid(pick(other.size() + 1));
            break;
        }
        default:
            // A long line of one byte: the readers' line limits.
            b.insert(at, QByteArray(1 + pick(70000), char('A' + pick(26))));
            break;
        }
    }

    QList<QByteArray> m_seeds;
    QRandomGenerator m_random;
};

// The address space the test may grow by while fuzzing: more than any reader needs for
// inputs of this size, far less than a size taken from a damaged file would ask for.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t extra)
    {
        getrlimit(RLIMIT_AS, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = std::min<rlim_t>(m_old.rlim_max, currentSize() + extra);
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    static rlim_t currentSize()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
        return 0;
    }
    rlimit m_old{};
};

} // namespace

class TestFuzz : public QObject
{
    Q_OBJECT

private slots:
    void readersSurviveDamagedFiles_data()
    {
        QTest::addColumn<QString>("reader");
        for (const FileReader &r : fileReaders())
            QTest::newRow(r.name) << QString::fromLatin1(r.name);
    }

    void readersSurviveDamagedFiles()
    {
        QFETCH(QString, reader);
        const FileReader *r = fileReader(reader);
        QVERIFY(r);
        const QDir corpus(QStringLiteral(VEXA_FUZZ_CORPUS "/") + reader);
        QList<QByteArray> seeds;
        for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
            QFile f(corpus.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            seeds << f.readAll();
        }
        QVERIFY2(!seeds.isEmpty(), qPrintable("no seed files in " + corpus.path()));

        QTemporaryDir work;
        const AddressSpaceLimit limit(rlim_t(768) << 20);
        // Each seed as it is, then mutations until the time is up.
        Mutator mutator(seeds, quint32(qHash(reader, 0)) ^ 0x5eed65u);
        QElapsedTimer total;
        total.start();
        int fed = 0;
        for (qsizetype i = 0; i < seeds.size() || total.elapsed() < budgetSeconds() * 1000; ++i) {
            const QByteArray input = i < seeds.size() ? seeds.at(i) : mutator.next();
            QElapsedTimer one;
            one.start();
            r->feed(work.path(), input);
            ++fed;
            // A reader whose work grows faster than its input hangs on a large file.
            QVERIFY2(one.elapsed() < 2000, qPrintable(QStringLiteral("input %1 (%2 bytes) took %3 ms")
                                                          .arg(i)
                                                          .arg(input.size())
                                                          .arg(one.elapsed())));
        }
        qInfo("%s: %d inputs", qPrintable(reader), fed);
    }
};

int main(int argc, char **argv)
{
    // The watchdog times the one function that feeds every reader in turn: it must allow
    // their budgets, so that a longer run ends by its budget and only a hang ends it early.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT")) {
        const double seconds = double(fileReaders().size()) * budgetSeconds() + 120;
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(seconds * 1000)));
    }
    return runTestsWith<QApplication, TestFuzz>(argc, argv);
}
#include "tst_fuzz.moc"
