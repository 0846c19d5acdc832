#include "Db.h"
#include "ObservedTransaction.h"
#include "ProgramRights.h"
#include "SearchText.h"
#include "ServerReach.h"
#include "SqlInList.h"
#include "ValueRanges.h"

#include <firebird/Interface.h>

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

using namespace Firebird;

namespace {

constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned Utf8MaxBytes = 4;
// Firebird counts days from 17 November 1858.
constexpr qint64 FirebirdEpochJulianDay = 2400001;

// Without TZ the C library looks at the zone file again at every local time conversion: a
// list of fifty thousand timestamps spent more time in stat() than in the database. Naming
// the system's zone file keeps the same zone and reads it once.
[[maybe_unused]] const bool LocalZoneNamed = [] {
    setenv("TZ", ":/etc/localtime", 0);
    return true;
}();

IMaster *master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

QList<long> statusCodes(IStatus *status)
{
    QList<long> codes;
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes << long(v[1]);
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    return codes;
}

// The texts that the server sent with `code`, in order.
QStringList statusArguments(IStatus *status, long code)
{
    QStringList args;
    bool ofCode = false;
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds) {
            if (ofCode)
                break;
            ofCode = long(v[1]) == code;
        } else if (ofCode && kind == isc_arg_string) {
            args << QString::fromUtf8(reinterpret_cast<const char *>(v[1]));
        } else if (ofCode && kind == isc_arg_cstring) {
            args << QString::fromUtf8(reinterpret_cast<const char *>(v[2]), int(v[1]));
        }
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    return args;
}

// The system's error the engine sent along, 0 without one: a local engine sends its
// number, a server its text.
intptr_t systemErrorNumber(IStatus *status)
{
    static const QList<std::pair<const char *, intptr_t>> texts{
        {"No such file or directory", ENOENT}, {"File exists", EEXIST}, {"Permission denied", EACCES},
        {"Is a directory", EISDIR}};
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_unix)
            return v[1];
        if (v[0] == isc_arg_interpreted)
            for (const auto &[text, number] : texts)
                if (std::strcmp(reinterpret_cast<const char *>(v[1]), text) == 0)
                    return number;
        v += (v[0] == isc_arg_cstring) ? 3 : 2;
    }
    return 0;
}

// `user` and `designation`: who the connection works as, and on which database, which a
// refused right names.
DbError toDbError(const FbException &e, const QString &user, const QString &designation, const QString &sql = {})
{
    char buffer[2048];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    const QString text = QString::fromUtf8(buffer).trimmed();
    QList<long> codes = statusCodes(e.getStatus());
    // A database user without the program's rights: the user learns who lacks which right
    // and what the administrator runs, not the engine's words.
    if (codes.contains(isc_no_priv)) {
        const QStringList a = statusArguments(e.getStatus(), isc_no_priv);
        return DbError(ProgramRights::missingText(user, a.value(0), a.value(1), a.value(2), designation), codes, sql);
    }
    // A folder named as the database: the engine opens it and fails on its first read.
    if (codes.contains(isc_io_error) && systemErrorNumber(e.getStatus()) == EISDIR)
        return DbError(QStringLiteral("%1 ist ein Ordner, keine Datenbank.").arg(designation), codes, sql);
    // A file that is there but holds no database (a document, a backup): the engine finds no
    // database header in it, or, in a file shorter than a page, reads less than one without a
    // fault of the system.
    const bool shortRead = codes.contains(isc_io_error) && systemErrorNumber(e.getStatus()) == 0
                           && statusArguments(e.getStatus(), isc_io_error).value(0).startsWith(QLatin1String("read"));
    if (codes.contains(isc_bad_db_format) || shortRead)
        return DbError(QStringLiteral("Die Datei %1 ist keine Datenbank.").arg(designation), codes, sql);
    // A database file the engine could not open or create: the user learns which database
    // is missing or there already, not the engine's system call.
    if (const QString operation = statusArguments(e.getStatus(), isc_io_error).value(0);
        codes.contains(isc_io_error) && operation.startsWith(QLatin1String("open"))) {
        const intptr_t number = systemErrorNumber(e.getStatus());
        if (number == ENOENT)
            return DbError(QStringLiteral("Die Datenbank %1 gibt es nicht.").arg(designation), codes, sql);
        if (number == EEXIST && operation.contains(QLatin1String("O_CREAT")))
            return DbError(QStringLiteral("Die Datenbank %1 gibt es schon.").arg(designation), codes, sql);
        if (number == EACCES)
            return DbError(QStringLiteral("Die Datenbank %1 darf der Datenbankserver nicht öffnen.").arg(designation),
                           codes, sql);
        return DbError(QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden (Systemfehler %2).")
                           .arg(designation)
                           .arg(number),
                       codes, sql);
    }
    if (codes.contains(isc_login))
        return DbError(QStringLiteral("Der Datenbankserver hat die Anmeldung als Datenbankbenutzer %1 abgelehnt: "
                                      "Benutzername oder Kennwort (ISC_USER, ISC_PASSWORD) stimmen nicht.")
                           .arg(user),
                       codes, sql);
    // The engine's own words when a row changed here was deleted by another workstation
    // while this one waited for it, sent as a plain text without a code of its own: for
    // the user only contention. It is the update conflict it stands for, so that the same
    // work run again finds the row gone.
    if (text.contains(QLatin1String("cannot update erased record")))
        return DbError::deletedMeanwhile(QStringLiteral("Der Datensatz"), codes << isc_update_conflict, sql);
    // The engine's words for a server that went away or for rows another workstation holds
    // tell the user nothing they can act on; the codes stay for the program's own decisions.
    DbError error(text, codes, sql);
    if (error.isConnectionLost())
        return DbError(ServerReach::awayText(), codes, sql);
    const bool keyTaken = error.hasCode(isc_unique_key_violation) || error.hasCode(isc_no_dup);
    if (error.isLockConflict() && !keyTaken)
        return DbError(QStringLiteral("Diese Datensätze werden noch von einem anderen Arbeitsplatz bearbeitet. "
                                      "Bitte versuchen Sie es in einem Augenblick noch einmal."),
                       codes, sql);
    return error;
}

// Releases a reference-counted interface when the scope ends.
template <typename T>
struct Ref
{
    T *p = nullptr;
    Ref() = default;
    explicit Ref(T *ptr) : p(ptr) {}
    ~Ref()
    {
        if (!p)
            return;
        if constexpr (requires { p->release(); })
            p->release();
        else
            p->dispose();
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    T *operator->() const { return p; }
    T *get() const { return p; }
};

ISC_DATE encodeDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - FirebirdEpochJulianDay); }
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + FirebirdEpochJulianDay); }
ISC_TIME encodeTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

// Background reads run statements on worker threads while a benchmark watches.
Db::StatementObserver statementObserver;
std::mutex statementObserverLock;
// The transaction of the statement the observer is seeing on this thread.
thread_local ITransaction *observedTransaction = nullptr;

// The longest text the engine takes as a VARCHAR value; longer texts go to blobs.
constexpr qsizetype MaxVarcharBytes = 32765;
constexpr double IntegralTolerance = 1e-9;

bool isIntegerType(unsigned type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool isNumericType(unsigned type)
{
    return isIntegerType(type) || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_D_FLOAT;
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The number a value stands for, when it is one written in the program's own notation
// ("12.5"); texts such as "12,5" or "abc" are left to the server, which refuses them.
std::optional<double> numericValue(const QVariant &v)
{
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Splits at the commas that stand outside parentheses and quotes.
QStringList topLevelItems(const QString &list)
{
    QStringList items{QString()};
    int depth = 0;
    bool quoted = false;
    for (const QChar c : list) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        if (!quoted && depth == 0 && c == u',')
            items << QString();
        else
            items.last() += c;
    }
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// An insert of one row's values: its columns and its values.
const QRegularExpression &insertOfValues()
{
    static const QRegularExpression insert(QStringLiteral(R"(^\s*insert\s+into\s+\w+\s*\((.*?)\)\s*values\s*\((.*)\)\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    return insert;
}

// The columns that the parameters of an insert's values or of an update's assignments are
// written into, in the order of the parameters; empty for a parameter that is not simply
// a column's new value. The engine does not name them itself.
QStringList assignedColumns(const QString &sql)
{
    const QRegularExpression &insert = insertOfValues();
    static const QRegularExpression update(QStringLiteral(R"(^\s*update\s+\w+(?:\s+\w+)?\s+set\s+(.*?)(?:\s+where\s.*)?$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression assignment(QStringLiteral(R"(^(?:\w+\.)?(\w+)\s*=\s*\?$)"));
    QStringList names;
    if (const QRegularExpressionMatch m = insert.match(sql); m.hasMatch()) {
        const QStringList columns = topLevelItems(m.captured(1));
        const QStringList values = topLevelItems(m.captured(2));
        for (qsizetype i = 0; i < values.size(); ++i)
            for (qsizetype n = values[i].count(u'?'); n > 0; --n)
                names << (values[i] == u"?" && i < columns.size() ? columns[i] : QString());
    } else if (const QRegularExpressionMatch u = update.match(sql); u.hasMatch()) {
        for (const QString &item : topLevelItems(u.captured(1))) {
            const QRegularExpressionMatch a = assignment.match(item);
            for (qsizetype n = item.count(u'?'); n > 0; --n)
                names << (a.hasMatch() ? a.captured(1) : QString());
        }
    }
    return names;
}

// What a column of the type holds.
std::pair<double, double> typeRange(unsigned type, int scale)
{
    const double shift = std::pow(10.0, scale);
    switch (type) {
    case SQL_SHORT:
        return {std::numeric_limits<qint16>::min() * shift, std::numeric_limits<qint16>::max() * shift};
    case SQL_LONG:
        return {std::numeric_limits<qint32>::min() * shift, std::numeric_limits<qint32>::max() * shift};
    case SQL_INT64:
        return {double(std::numeric_limits<qint64>::min()) * shift, double(std::numeric_limits<qint64>::max()) * shift};
    case SQL_FLOAT:
        return {-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
    default:
        return {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    }
}

// Whether the number fits the column's decimals exactly: the server would round it.
bool fitsScale(double d, int scale)
{
    const double shifted = scale == 0 ? d : d * std::pow(10.0, -scale);
    return std::abs(shifted - std::round(shifted)) <= IntegralTolerance * std::max(1.0, std::abs(shifted));
}

// Values of every other type go to the server as text (see inputMetadata).
bool sentAsText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return false;
    default:
        return !isNumber(v);
    }
}

QByteArray bytesOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

bool isSearchText(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<SearchText>();
}

// Where a search text is bound after `like`, its parameter gets room for any text a user can
// type and "\" as escape: the engine would otherwise give it the length of the column it is
// compared with, refuse a longer text, and take the text's "%" and "_" as wildcards. Returns
// the statement as the engine runs it.
QString withSearchTexts(const QString &sql, const QVariantList &params)
{
    if (std::none_of(params.cbegin(), params.cend(), isSearchText))
        return sql;
    static const QRegularExpression likeBefore(QStringLiteral(R"(\blike\s*$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static_assert(SearchText::Room <= MaxVarcharBytes / Utf8MaxBytes, "a search pattern fits the engine's longest text");
    const QString wide = QStringLiteral("cast(? as varchar(%1)) escape '\\'").arg(SearchText::Room);
    QString out;
    out.reserve(sql.size() + 40);
    qsizetype marker = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            if (isSearchText(params.value(marker))) {
                if (!likeBefore.match(out).hasMatch())
                    throw DbError(QStringLiteral("Parameter %1: Ein Suchtext kann nur nach \"like\" stehen.").arg(marker + 1),
                                  {}, sql);
                out += wide;
                ++marker;
                continue;
            }
            ++marker;
        }
        out += c;
    }
    return out;
}

// The values as they are bound: a search text as the engine's pattern.
QVariantList searchPatterns(const QVariantList &params)
{
    QVariantList values = params;
    for (QVariant &v : values)
        if (isSearchText(v))
            v = v.value<SearchText>().likePattern();
    return values;
}

// Takes `count` consecutive ids from the table's generator in one statement and returns the
// first. When rows stored with ids of their own lie in that range, the generator is moved
// past the table's highest id, by at least `count`, so that the block is wholly this
// caller's even when another workstation draws at the same moment.
int drawIds(Tx &tx, const QString &table, int count)
{
    // Table, key and generator names are the code's own, never input.
    const QString generator = generatorOf(table);
    const QString key = table.left(3) + "_Id";
    return tx.value("execute block (n integer = ?) returns (Id integer) as\n"
                    "declare variable m integer;\n"
                    "begin\n"
                    "  Id = gen_id(" + generator + ", :n) - :n + 1;\n"
                    "  while (exists(select 1 from " + table + " where " + key + " between :Id and :Id + :n - 1)) do\n"
                    "  begin\n"
                    "    select max(" + key + ") from " + table + " where " + key + " >= :Id into :m;\n"
                    "    Id = gen_id(" + generator + ", maxvalue(:n, :m - :Id + 1)) - :n + 1;\n"
                    "  end\n"
                    "  suspend;\n"
                    "end",
                    {count})
        .toInt();
}

} // namespace

DbError::DbError(const QString &message, QList<long> codes, const QString &sql)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes)), m_sql(sql)
{
    ServerReach::failed(isConnectionLost());
}

DbError DbError::deletedMeanwhile(const QString &what, QList<long> codes, const QString &sql)
{
    return DbError(what + QStringLiteral(" wurde inzwischen von einem anderen Benutzer gelöscht."), std::move(codes), sql);
}

DbError DbError::outcomeUnknown(const DbError &lost)
{
    DbError e(QStringLiteral("Die Verbindung zur Datenbank ist abgebrochen, während die Änderungen gespeichert "
                             "wurden: ob sie gespeichert sind, ist unbekannt."),
              lost.codes(), lost.sql());
    e.m_outcomeUnknown = true;
    return e;
}

DbError DbError::refusedValue(const QString &column, const QString &why, const QString &sql)
{
    DbError e(column + ": " + why, {}, sql);
    e.m_field = column;
    e.m_reason = why;
    return e;
}

DbError DbError::refusedRange(const QString &column, const QString &refusal, const QString &sql)
{
    DbError e(refusal, {}, sql);
    e.m_field = column;
    e.m_reason = refusal;
    e.m_namesField = true;
    return e;
}

bool DbError::isLockConflict() const
{
    // "no current record for fetch operation": a row the engine fetches again within a
    // statement was deleted or changed by another workstation since the statement found it.
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_lock_timeout)
           || hasCode(isc_deadlock) || hasCode(isc_no_cur_rec);
}

bool DbError::isLostRace() const
{
    if (hasCode(isc_lock_timeout))
        return false;
    return isLockConflict() || hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool DbError::isConnectionLost() const
{
    // A server that is shutting down still answers, but refuses every login with "Error
    // occurred during login" or rejects the connection outright: it is as gone as one that
    // no longer answers.
    static const QList<long> lost{isc_network_error,      isc_net_read_err,        isc_net_write_err,
                                  isc_net_connect_err,    isc_net_server_shutdown, isc_conn_lost,
                                  isc_lost_db_connection, isc_att_shutdown,        isc_shutdown,
                                  isc_shutinprog,         isc_login_error,         isc_connect_reject};
    for (const long code : m_codes)
        if (lost.contains(code))
            return true;
    return false;
}

DbRow::DbRow(QSharedPointer<const QHash<QString, int>> index, QVariantList values)
    : m_index(std::move(index)), m_values(std::move(values))
{
}

namespace {

// The column's index by its name in any letter case. A row is read by name many times (a
// run of generated orders: dozens of times an order), so an ASCII name, as every column's
// is, is upper-cased into a buffer of its own instead of a new string.
std::optional<int> columnAt(const QHash<QString, int> &index, const QString &column)
{
    QVarLengthArray<QChar, 64> upper(column.size());
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar c = column[i];
        if (c.unicode() > 0x7F) {
            const auto it = index.constFind(column.toUpper());
            return it == index.cend() ? std::nullopt : std::optional<int>(*it);
        }
        upper[i] = c.toUpper();
    }
    const auto it = index.constFind(QString::fromRawData(upper.constData(), upper.size()));
    return it == index.cend() ? std::nullopt : std::optional<int>(*it);
}

} // namespace

QVariant DbRow::value(const QString &column) const
{
    if (!m_index)
        return {};
    const std::optional<int> at = columnAt(*m_index, column);
    return at ? m_values.value(*at) : QVariant();
}

QVariant DbRow::take(int i)
{
    return i >= 0 && i < m_values.size() ? std::exchange(m_values[i], QVariant()) : QVariant();
}

bool DbRow::contains(const QString &column) const
{
    return m_index && columnAt(*m_index, column).has_value();
}

DbSettings DbSettings::fromEnvironment(const QString &designation)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    DbSettings s;
    s.designation = designation;
    s.user = env.value("ISC_USER");
    s.password = env.value("ISC_PASSWORD");
    return s;
}

bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString generatorOf(const QString &table)
{
    return "GEN_" + table.left(3).toUpper() + "_ID";
}

// ---------------------------------------------------------------------------------------

// One attachment with its prepared statements. Statements are prepared once per SQL text
// and run again in later transactions.
class Connection
{
public:
    Connection(const DbSettings &settings, bool create)
        : m_status(master()->getStatus()), m_wrap(m_status),
          m_user(settings.user.isEmpty() ? QStringLiteral("SYSDBA") : settings.user.toUpper()),
          m_designation(settings.designation), m_lockTimeoutSeconds(settings.lockTimeoutSeconds),
          m_waitMs(qint64(settings.lockTimeoutSeconds) * 1000)
    {
        try {
            IUtil *util = master()->getUtilInterface();
            Ref<IXpbBuilder> dpb(util->getXpbBuilder(&m_wrap, IXpbBuilder::DPB, nullptr, 0));
            const QByteArray user = settings.user.isEmpty() ? QByteArray("SYSDBA") : settings.user.toUtf8();
            dpb->insertString(&m_wrap, isc_dpb_user_name, user.constData());
            if (!settings.password.isEmpty())
                dpb->insertString(&m_wrap, isc_dpb_password, settings.password.toUtf8().constData());
            dpb->insertString(&m_wrap, isc_dpb_lc_ctype, "UTF8");
            if (create) {
                dpb->insertString(&m_wrap, isc_dpb_set_db_charset, "UTF8");
                dpb->insertInt(&m_wrap, isc_dpb_page_size, 8192);
                dpb->insertInt(&m_wrap, isc_dpb_sql_dialect, 3);
            }
            Ref<IProvider> provider(master()->getDispatcher());
            const QByteArray name = settings.designation.toUtf8();
            const unsigned len = dpb->getBufferLength(&m_wrap);
            const unsigned char *buf = dpb->getBuffer(&m_wrap);
            m_attachment = create ? provider->createDatabase(&m_wrap, name.constData(), len, buf)
                                  : provider->attachDatabase(&m_wrap, name.constData(), len, buf);

            m_writeTpb = parameters(WriteTags, m_lockTimeoutSeconds);
            // A read-only read-committed transaction is ended by the engine without a write
            // to the transaction inventory, so a database with forced writes does not sync
            // the disk for each list read. It never waits: it reads the last committed version.
            m_readTpb = parameters({isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version}, std::nullopt);
            m_snapshotTpb = parameters({isc_tpb_read, isc_tpb_concurrency}, std::nullopt);
            m_snapshotWriteTpb = parameters(SnapshotWriteTags, m_lockTimeoutSeconds);
        } catch (const FbException &e) {
            const DbError err = toDbError(e, m_user, m_designation);
            m_status->dispose();
            throw err;
        }
    }

    // The server is gone for this attachment: it and its statements are of no further use.
    bool lost() const { return m_lost; }

    ~Connection()
    {
        m_statements.clear();
        if (m_attachment) {
            try {
                m_attachment->detach(&m_wrap);
            } catch (const FbException &) {
                m_attachment->release();
            }
        }
        m_status->dispose();
    }

    // A writing transaction waits at most `waitSeconds` for another one's rows when given
    // (a retry with only that much of its time left), the lock timeout otherwise.
    ITransaction *begin(Db::TxMode mode, int waitSeconds = 0)
    {
        const bool writes = mode == Db::TxMode::Write || mode == Db::TxMode::SnapshotWrite;
        const bool shorter = writes && waitSeconds > 0 && waitSeconds < m_lockTimeoutSeconds;
        if (writes)
            m_waitMs = qint64(shorter ? waitSeconds : m_lockTimeoutSeconds) * 1000;
        std::vector<unsigned char> limited;
        if (shorter)
            limited = parameters(mode == Db::TxMode::Write ? WriteTags : SnapshotWriteTags, waitSeconds);
        const std::vector<unsigned char> &tpb = shorter                             ? limited
                                                : mode == Db::TxMode::Write         ? m_writeTpb
                                                : mode == Db::TxMode::Read          ? m_readTpb
                                                : mode == Db::TxMode::SnapshotWrite ? m_snapshotWriteTpb
                                                                                    : m_snapshotTpb;
        try {
            return m_attachment->startTransaction(&m_wrap, unsigned(tpb.size()), tpb.data());
        } catch (const FbException &e) {
            throw failure(e);
        }
    }

    // The next id of the table for the running transaction. A transaction that takes many
    // ids of one table (a generation run: hundreds) draws them in blocks that double up to
    // LargestIdBlock, one statement per block, while a single save takes one id. Ids of a
    // block left unused when the transaction ends are not handed out again.
    int takeId(const QString &table, const std::function<int(int count)> &draw)
    {
        constexpr int LargestIdBlock = 64;
        IdBlock &block = m_idBlocks[table];
        if (block.next > block.last) {
            block.size = std::clamp(block.size * 2, 1, LargestIdBlock);
            block.next = draw(block.size);
            block.last = block.next + block.size - 1;
        }
        return block.next++;
    }

    void commit(ITransaction *tr)
    {
        m_idBlocks.clear();
        try {
            tr->commit(&m_wrap);
            ServerReach::reached();
        } catch (const FbException &e) {
            throw failure(e);
        }
    }

    void rollback(ITransaction *tr) noexcept
    {
        m_idBlocks.clear();
        try {
            tr->rollback(&m_wrap);
        } catch (const FbException &) {
            tr->release();
        }
    }

    struct Result
    {
        QStringList columns;
        QSharedPointer<QHash<QString, int>> index;
        QList<QVariantList> rows;
        qint64 affected = 0;
    };

    // `columns` names the parameters in order where the statement's own description does
    // not (the values of an insert or an update's assignments).
    Result run(ITransaction *tr, const QString &sql, const QVariantList &params, const QStringList &columns = {})
    {
        // Called outside the lock: an observer may run statements of its own (another
        // workstation's commit in the middle of a read), which it sees as well.
        Db::StatementObserver observer;
        {
            const std::lock_guard<std::mutex> observing(statementObserverLock);
            observer = statementObserver;
        }
        if (observer) {
            observedTransaction = tr;
            const auto seen = qScopeGuard([] { observedTransaction = nullptr; });
            observer(sql, params);
        }
        const auto started = std::chrono::steady_clock::now();
        try {
            Prepared &p = prepared(tr, withSearchTexts(sql, params), sql, columns);
            if (p.parameters.size() != params.size())
                throw DbError(QString("Die Anweisung erwartet %1 Parameter, erhalten %2.")
                                  .arg(p.parameters.size())
                                  .arg(params.size()),
                              {}, sql);
            const QVariantList values = clearedNumbers(p.parameters, searchPatterns(params));
            checkParams(p.parameters, values, sql, p.type == isc_info_sql_stmt_insert || p.type == isc_info_sql_stmt_update);
            IMessageMetadata *inMeta = layout(p, values);
            std::vector<unsigned char> inBuf(inMeta->getMessageLength(&m_wrap));
            writeParams(tr, inMeta, p.parameters, inBuf.data(), values);

            Result result;
            result.columns = p.columns;
            result.index = p.index;
            std::vector<unsigned char> outBuf(p.outLength);
            if (p.type == isc_info_sql_stmt_select || p.type == isc_info_sql_stmt_select_for_upd) {
                IResultSet *rs = p.statement->openCursor(&m_wrap, tr, inMeta, inBuf.data(), p.out, 0);
                try {
                    while (rs->fetchNext(&m_wrap, outBuf.data()) == IStatus::RESULT_OK)
                        result.rows << readRow(tr, p.out, outBuf.data());
                    rs->close(&m_wrap);
                } catch (...) {
                    rs->release();
                    throw;
                }
            } else {
                const bool hasOutput = !p.columns.isEmpty();
                p.statement->execute(&m_wrap, tr, inMeta, inBuf.data(), hasOutput ? p.out : nullptr,
                                     hasOutput ? outBuf.data() : nullptr);
                if (hasOutput)
                    result.rows << readRow(tr, p.out, outBuf.data());
                result.affected = p.oneRow ? 1 : qint64(p.statement->getAffectedRecords(&m_wrap));
            }
            return result;
        } catch (const FbException &e) {
            throw waited(failure(e, sql), std::chrono::steady_clock::now() - started);
        }
    }

    QString plan(ITransaction *tr, const QString &sql)
    {
        try {
            return QString::fromUtf8(prepared(tr, sql, sql, {}).statement->getPlan(&m_wrap, true));
        } catch (const FbException &e) {
            throw toDbError(e, m_user, m_designation, sql);
        }
    }

private:
    static constexpr std::initializer_list<unsigned char> WriteTags{isc_tpb_write, isc_tpb_read_committed,
                                                                    isc_tpb_rec_version};
    static constexpr std::initializer_list<unsigned char> SnapshotWriteTags{isc_tpb_write, isc_tpb_concurrency};

    // A transaction's parameters: its tags, and the lock timeout of one that waits (none:
    // it never waits).
    std::vector<unsigned char> parameters(std::initializer_list<unsigned char> tags, std::optional<int> waitSeconds)
    {
        IUtil *util = master()->getUtilInterface();
        Ref<IXpbBuilder> tpb(util->getXpbBuilder(&m_wrap, IXpbBuilder::TPB, nullptr, 0));
        for (const unsigned char tag : tags)
            tpb->insertTag(&m_wrap, tag);
        tpb->insertTag(&m_wrap, waitSeconds ? isc_tpb_wait : isc_tpb_nowait);
        if (waitSeconds)
            tpb->insertInt(&m_wrap, isc_tpb_lock_timeout, *waitSeconds);
        const unsigned char *t = tpb->getBuffer(&m_wrap);
        return std::vector<unsigned char>(t, t + tpb->getBufferLength(&m_wrap));
    }

    // A wait for another transaction's row that ends in the lock timeout is reported by the
    // engine as the same update conflict as one that ends because the other side committed.
    // The time tells them apart: a statement that failed so after the lock timeout met a row
    // the other side still holds, and gets the lock timeout's code, which no retry takes. The
    // engine counts the timeout in whole seconds of its clock, so it may end up to a second
    // early.
    DbError waited(const DbError &error, std::chrono::steady_clock::duration took) const
    {
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
        if (!error.isLockConflict() || error.hasCode(isc_lock_timeout) || m_waitMs <= 0 || ms < m_waitMs - 1000)
            return error;
        return DbError(error.message(), error.codes() << isc_lock_timeout, error.sql());
    }

    DbError failure(const FbException &e, const QString &sql = {})
    {
        DbError error = toDbError(e, m_user, m_designation, sql);
        if (error.isConnectionLost())
            m_lost = true;
        return error;
    }

    // A parameter as the statement declares it, with the name its refusals give it and,
    // for a number, the range it is held to.
    struct Parameter
    {
        QString name;
        unsigned type = 0;
        int scale = 0;
        unsigned charSet = 0;
        unsigned length = 0;
        int subType = 0;
        std::optional<ValueRange> range;
    };

    // A statement prepared once for its text, with what every run of it reads from its
    // description: its kind, its parameters, the layout of its result and the result's
    // columns. The values of a run are laid out in a message after their kinds (see
    // layout()); the layouts met are kept with the statement, at most MaxLayouts of them,
    // as a statement meets few.
    struct Prepared
    {
        static constexpr qsizetype MaxLayouts = 16;

        Prepared() = default;
        Prepared(const Prepared &) = delete;
        Prepared &operator=(const Prepared &) = delete;
        ~Prepared()
        {
            for (IMessageMetadata *m : std::as_const(layouts))
                m->release();
            if (out)
                out->release();
            if (declared)
                declared->release();
            if (statement)
                statement->release();
        }

        IStatement *statement = nullptr;
        unsigned type = 0;
        // An insert of one row's values, which touches that row when it succeeds: the engine
        // is not asked.
        bool oneRow = false;
        IMessageMetadata *declared = nullptr;
        QList<Parameter> parameters;
        IMessageMetadata *out = nullptr;
        unsigned outLength = 0;
        QStringList columns;
        QSharedPointer<QHash<QString, int>> index;
        QHash<QByteArray, IMessageMetadata *> layouts;
    };

    // `text` as the engine runs it, `sql` as the caller wrote it, and the names of its
    // parameters where the statement does not give them (see run()).
    Prepared &prepared(ITransaction *tr, const QString &text, const QString &sql, const QStringList &columns)
    {
        if (const auto cached = m_statements.constFind(text); cached != m_statements.cend())
            return **cached;
        auto p = std::make_shared<Prepared>();
        const QByteArray utf8 = text.toUtf8();
        p->statement = m_attachment->prepare(&m_wrap, tr, 0, utf8.constData(), SQL_DIALECT_V6,
                                             IStatement::PREPARE_PREFETCH_METADATA);
        p->type = p->statement->getType(&m_wrap);
        p->oneRow = p->type == isc_info_sql_stmt_insert && insertOfValues().match(sql).hasMatch();
        IMessageMetadata *declared = p->declared = p->statement->getInputMetadata(&m_wrap);
        const QStringList names = columns.isEmpty() ? assignedColumns(sql) : columns;
        for (unsigned i = 0; i < declared->getCount(&m_wrap); ++i) {
            Parameter a;
            a.name = parameterName(declared, i, names);
            a.type = declared->getType(&m_wrap, i) & ~1u;
            a.scale = declared->getScale(&m_wrap, i);
            a.charSet = declared->getCharSet(&m_wrap, i);
            a.length = declared->getLength(&m_wrap, i);
            a.subType = declared->getSubType(&m_wrap, i);
            if (isNumericType(a.type)) {
                const auto [min, max] = typeRange(a.type, a.scale);
                a.range = ValueRanges::forColumn(a.name, min, max, isIntegerType(a.type));
            }
            p->parameters << a;
        }
        p->out = p->statement->getOutputMetadata(&m_wrap);
        p->outLength = p->out->getMessageLength(&m_wrap);
        p->index = columnIndex(p->out, &p->columns);
        m_statements.insert(text, p);
        return *p;
    }

    // An empty number field is a cleared one: NULL, which a column that must hold a number
    // refuses by its own name. Any other text is the server's to convert or refuse.
    static QVariantList clearedNumbers(const QList<Parameter> &parameters, const QVariantList &params)
    {
        QVariantList values = params;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            if (v.typeId() == QMetaType::QString && isNumericType(parameters[i].type) && v.toString().trimmed().isEmpty())
                values[i] = QVariant();
        }
        return values;
    }

    // A value is stored as sent or refused before it is sent: never cut to its column,
    // rounded to an integer, or turned into NULL on the way.
    //
    // A number written into a numeric column must lie in the column's range
    // (ValueRanges::forColumn): the server would refuse one its type cannot hold in its
    // own words, and store one nobody means. NaN and the infinities are refused everywhere.
    static void checkParams(const QList<Parameter> &parameters, const QVariantList &params, const QString &sql,
                            bool writes)
    {
        for (qsizetype i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            const Parameter &declared = parameters[i];
            const QString &name = declared.name;
            auto refuse = [&](const QString &why) { throw DbError::refusedValue(name, why, sql); };
            // A date that does not exist (29.02.2023) is null to Qt, like a cleared one; only
            // an empty QVariant clears a date column.
            if (v.typeId() == QMetaType::QDate && !v.isNull() && !v.toDate().isValid())
                refuse(QStringLiteral("Das Datum ist ungültig."));
            if (isNullValue(v))
                continue;
            const unsigned type = declared.type;
            // Half a surrogate pair has no UTF-8 form; the encoder would store "?" instead.
            if (v.typeId() == QMetaType::QString && !v.toString().isValidUtf16())
                refuse(QStringLiteral("Der Text enthält Zeichen, die kein gültiges Unicode sind."));

            if (const auto number = declared.range ? numericValue(v) : std::nullopt;
                number && (writes || !std::isfinite(*number))) {
                const QString refusal = declared.range->refusal(*number);
                if (!refusal.isEmpty())
                    throw DbError::refusedRange(name, refusal, sql);
            }
            if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble()))
                refuse(QStringLiteral("Der Wert ist keine endliche Zahl und kann nicht gespeichert werden."));
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
                if (!d.isValid() || d.year() < 1 || d.year() > 9999)
                    refuse(QStringLiteral("Das Datum ist ungültig."));
            }
            if (v.typeId() == QMetaType::QTime && !v.toTime().isValid())
                refuse(QStringLiteral("Die Zeit ist ungültig."));

            if (type == SQL_BLOB)
                continue;
            const int scale = declared.scale;
            if (isIntegerType(type)) {
                const auto number = numericValue(v);
                if (number && !fitsScale(*number, scale))
                    refuse(scale == 0 ? QStringLiteral("\"%1\" ist keine ganze Zahl.").arg(v.toString())
                                      : QStringLiteral("\"%1\" hat mehr als %2 Nachkommastellen.")
                                            .arg(v.toString())
                                            .arg(-scale));
            }
            if (!sentAsText(v))
                continue;
            const bool text = type == SQL_VARYING || type == SQL_TEXT;
            if (text && (declared.charSet & 0xFF) == CharsetUtf8 && v.typeId() != QMetaType::QByteArray) {
                const qsizetype chars = v.toString().toUcs4().size();
                const qsizetype maxChars = qsizetype(declared.length) / Utf8MaxBytes;
                if (chars > maxChars)
                    refuse(QStringLiteral("Der Text ist zu lang (%1 Zeichen, höchstens %2 Zeichen möglich).")
                               .arg(chars)
                               .arg(maxChars));
            }
            const qsizetype bytes = bytesOf(v).size();
            const qsizetype limit = text ? qsizetype(declared.length) : MaxVarcharBytes;
            if (bytes > limit)
                refuse(QStringLiteral("Der Text ist zu lang (%1 Bytes, höchstens %2 Bytes möglich).")
                           .arg(bytes)
                           .arg(limit));
        }
    }

    QString parameterName(IMessageMetadata *declared, unsigned i, const QStringList &columns)
    {
        const QString field = QString::fromUtf8(declared->getField(&m_wrap, i)).trimmed();
        if (!field.isEmpty())
            return field.toUpper();
        if (int(i) < columns.size() && !columns.at(int(i)).isEmpty())
            return columns.at(int(i)).toUpper();
        return QStringLiteral("Parameter %1").arg(i + 1);
    }

    // Where a value goes in the message: its type, length and character set there. None for
    // a null and for a blob, which keep the parameter's declared place.
    struct Slot
    {
        unsigned type = 0;
        unsigned length = 0;
        unsigned charSet = 0;
    };

    // The message is laid out after the values handed in, so that the server converts
    // them to the columns' types: an int for a text column, a text for a number and so on.
    // A text gets the room its parameter declares where it fits, so that the texts of a
    // statement's runs share one layout, else the next power of two.
    static std::optional<Slot> slotOf(const QVariant &v, const Parameter &declared)
    {
        if (isNullValue(v) || declared.type == SQL_BLOB)
            return std::nullopt;
        const auto room = [&](qsizetype bytes) {
            if ((declared.type == SQL_VARYING || declared.type == SQL_TEXT) && bytes <= qsizetype(declared.length))
                return std::max(1u, declared.length);
            return unsigned(std::min<qsizetype>(std::bit_ceil(quint64(std::max<qsizetype>(1, bytes))),
                                                std::max<qsizetype>(bytes, MaxVarcharBytes)));
        };
        switch (v.typeId()) {
        case QMetaType::Bool:
            return Slot{SQL_BOOLEAN, sizeof(FB_BOOLEAN), 0};
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            return Slot{SQL_LONG, sizeof(ISC_LONG), 0};
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return Slot{SQL_INT64, sizeof(ISC_INT64), 0};
        case QMetaType::Double:
        case QMetaType::Float:
            return Slot{SQL_DOUBLE, sizeof(double), 0};
        case QMetaType::QDate:
            return Slot{SQL_TYPE_DATE, sizeof(ISC_DATE), 0};
        case QMetaType::QTime:
            return Slot{SQL_TYPE_TIME, sizeof(ISC_TIME), 0};
        case QMetaType::QDateTime:
            return Slot{SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0};
        case QMetaType::QByteArray:
            return Slot{SQL_VARYING, room(v.toByteArray().size()), CharsetOctets};
        default:
            return Slot{SQL_VARYING, room(v.toString().toUtf8().size()), CharsetUtf8};
        }
    }

    // The message layout for the values, built the first time the statement meets their
    // placed.
    IMessageMetadata *layout(Prepared &p, const QVariantList &values)
    {
        QList<std::optional<Slot>> placed;
        placed.reserve(values.size());
        QByteArray key;
        key.reserve(values.size() * qsizetype(sizeof(Slot)));
        for (qsizetype i = 0; i < values.size(); ++i) {
            placed << slotOf(values[i], p.parameters[i]);
            const Slot slot = placed.last().value_or(Slot{});
            key.append(reinterpret_cast<const char *>(&slot), sizeof slot);
        }
        if (IMessageMetadata *known = p.layouts.value(key))
            return known;
        Ref<IMetadataBuilder> b(p.declared->getBuilder(&m_wrap));
        for (unsigned i = 0; i < unsigned(placed.size()); ++i) {
            if (!placed[i])
                continue;
            b->setScale(&m_wrap, i, 0);
            b->setSubType(&m_wrap, i, 0);
            b->setType(&m_wrap, i, placed[i]->type + 1);
            b->setLength(&m_wrap, i, placed[i]->length);
            if (placed[i]->type == SQL_VARYING)
                b->setCharSet(&m_wrap, i, placed[i]->charSet);
        }
        IMessageMetadata *built = b->getMetadata(&m_wrap);
        if (p.layouts.size() >= Prepared::MaxLayouts) {
            for (IMessageMetadata *m : std::as_const(p.layouts))
                m->release();
            p.layouts.clear();
        }
        p.layouts.insert(key, built);
        return built;
    }

    void writeParams(ITransaction *tr, IMessageMetadata *meta, const QList<Parameter> &parameters, unsigned char *buf,
                     const QVariantList &params)
    {
        for (unsigned i = 0; i < unsigned(params.size()); ++i) {
            const QVariant &v = params[int(i)];
            auto *null = reinterpret_cast<short *>(buf + meta->getNullOffset(&m_wrap, i));
            unsigned char *p = buf + meta->getOffset(&m_wrap, i);
            *null = isNullValue(v) ? -1 : 0;
            if (isNullValue(v))
                continue;
            switch (meta->getType(&m_wrap, i) & ~1u) {
            case SQL_BOOLEAN:
                *reinterpret_cast<FB_BOOLEAN *>(p) = v.toBool() ? FB_TRUE : FB_FALSE;
                break;
            case SQL_LONG:
                *reinterpret_cast<ISC_LONG *>(p) = ISC_LONG(v.toInt());
                break;
            case SQL_INT64:
                *reinterpret_cast<ISC_INT64 *>(p) = ISC_INT64(v.toLongLong());
                break;
            case SQL_DOUBLE:
                *reinterpret_cast<double *>(p) = v.toDouble();
                break;
            case SQL_TYPE_DATE:
                *reinterpret_cast<ISC_DATE *>(p) = encodeDate(v.toDate());
                break;
            case SQL_TYPE_TIME:
                *reinterpret_cast<ISC_TIME *>(p) = encodeTime(v.toTime());
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(p);
                ts->timestamp_date = encodeDate(dt.date());
                ts->timestamp_time = encodeTime(dt.time());
                break;
            }
            case SQL_VARYING: {
                const QByteArray bytes = bytesOf(v);
                *reinterpret_cast<ISC_USHORT *>(p) = ISC_USHORT(bytes.size());
                std::memcpy(p + sizeof(ISC_USHORT), bytes.constData(), size_t(bytes.size()));
                break;
            }
            case SQL_BLOB: {
                const bool text = parameters[int(i)].subType == 1;
                const QByteArray bytes =
                    (text || v.typeId() != QMetaType::QByteArray) ? v.toString().toUtf8() : v.toByteArray();
                writeBlob(tr, reinterpret_cast<ISC_QUAD *>(p), bytes);
                break;
            }
            default:
                throw DbError(QString("Parameter %1 hat einen nicht unterstützten Typ.").arg(i + 1));
            }
        }
    }

    void writeBlob(ITransaction *tr, ISC_QUAD *id, const QByteArray &bytes)
    {
        IBlob *blob = m_attachment->createBlob(&m_wrap, tr, id, 0, nullptr);
        try {
            constexpr qsizetype Segment = 32768;
            for (qsizetype at = 0; at < bytes.size(); at += Segment)
                blob->putSegment(&m_wrap, unsigned(std::min(Segment, bytes.size() - at)), bytes.constData() + at);
            blob->close(&m_wrap);
        } catch (...) {
            blob->release();
            throw;
        }
    }

    QByteArray readBlob(ITransaction *tr, ISC_QUAD *id)
    {
        IBlob *blob = m_attachment->openBlob(&m_wrap, tr, id, 0, nullptr);
        QByteArray bytes;
        try {
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                const int rc = blob->getSegment(&m_wrap, sizeof chunk, chunk, &got);
                if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT)
                    break;
                bytes.append(chunk, got);
            }
            blob->close(&m_wrap);
        } catch (...) {
            blob->release();
            throw;
        }
        return bytes;
    }

    QSharedPointer<QHash<QString, int>> columnIndex(IMessageMetadata *meta, QStringList *columns)
    {
        auto index = QSharedPointer<QHash<QString, int>>::create();
        const unsigned n = meta->getCount(&m_wrap);
        for (unsigned i = 0; i < n; ++i) {
            const QString alias = QString::fromUtf8(meta->getAlias(&m_wrap, i)).toUpper();
            *columns << alias;
            if (!index->contains(alias))
                index->insert(alias, int(i));
        }
        return index;
    }

    QVariantList readRow(ITransaction *tr, IMessageMetadata *meta, unsigned char *buf)
    {
        const unsigned n = meta->getCount(&m_wrap);
        QVariantList values;
        values.reserve(int(n));
        for (unsigned i = 0; i < n; ++i) {
            const unsigned type = meta->getType(&m_wrap, i) & ~1u;
            if (*reinterpret_cast<short *>(buf + meta->getNullOffset(&m_wrap, i))) {
                values << QVariant();
                continue;
            }
            unsigned char *p = buf + meta->getOffset(&m_wrap, i);
            const int scale = meta->getScale(&m_wrap, i);
            auto scaled = [scale](qint64 raw) { return double(raw) * std::pow(10.0, scale); };
            switch (type) {
            case SQL_BOOLEAN:
                values << QVariant(*reinterpret_cast<FB_BOOLEAN *>(p) != FB_FALSE);
                break;
            case SQL_SHORT: {
                const qint64 raw = *reinterpret_cast<ISC_SHORT *>(p);
                values << (scale ? QVariant(scaled(raw)) : QVariant(int(raw)));
                break;
            }
            case SQL_LONG: {
                const qint64 raw = *reinterpret_cast<ISC_LONG *>(p);
                values << (scale ? QVariant(scaled(raw)) : QVariant(int(raw)));
                break;
            }
            case SQL_INT64: {
                const qint64 raw = *reinterpret_cast<ISC_INT64 *>(p);
                values << (scale ? QVariant(scaled(raw)) : QVariant(qlonglong(raw)));
                break;
            }
            case SQL_FLOAT:
                values << QVariant(double(*reinterpret_cast<float *>(p)));
                break;
            case SQL_DOUBLE:
                values << QVariant(*reinterpret_cast<double *>(p));
                break;
            case SQL_TYPE_DATE:
                values << QVariant(decodeDate(*reinterpret_cast<ISC_DATE *>(p)));
                break;
            case SQL_TYPE_TIME:
                values << QVariant(decodeTime(*reinterpret_cast<ISC_TIME *>(p)));
                break;
            case SQL_TIMESTAMP: {
                const auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(p);
                values << QVariant(QDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time)));
                break;
            }
            case SQL_TEXT: {
                const unsigned len = meta->getLength(&m_wrap, i);
                const bool binary = meta->getCharSet(&m_wrap, i) == CharsetOctets;
                const QByteArray bytes(reinterpret_cast<const char *>(p), int(len));
                if (binary)
                    values << QVariant(bytes);
                else {
                    QString s = QString::fromUtf8(bytes);
                    while (s.endsWith(QLatin1Char(' ')))
                        s.chop(1);
                    values << QVariant(s);
                }
                break;
            }
            case SQL_VARYING: {
                const ISC_USHORT len = *reinterpret_cast<ISC_USHORT *>(p);
                const QByteArray bytes(reinterpret_cast<const char *>(p + sizeof(ISC_USHORT)), len);
                if (meta->getCharSet(&m_wrap, i) == CharsetOctets)
                    values << QVariant(bytes);
                else
                    values << QVariant(QString::fromUtf8(bytes));
                break;
            }
            case SQL_BLOB: {
                const QByteArray bytes = readBlob(tr, reinterpret_cast<ISC_QUAD *>(p));
                if (meta->getSubType(&m_wrap, i) == 1)
                    values << QVariant(QString::fromUtf8(bytes));
                else
                    values << QVariant(bytes);
                break;
            }
            default:
                values << QVariant();
                break;
            }
        }
        return values;
    }

    // Ids drawn for the running transaction and not yet handed out: next up to last.
    struct IdBlock
    {
        int next = 1;
        int last = 0;
        int size = 0;
    };

    IStatus *m_status;
    ThrowStatusWrapper m_wrap;
    QString m_user;
    QString m_designation;
    int m_lockTimeoutSeconds;
    // The lock timeout of the last writing transaction begun.
    qint64 m_waitMs;
    IAttachment *m_attachment = nullptr;
    std::vector<unsigned char> m_writeTpb;
    std::vector<unsigned char> m_readTpb;
    std::vector<unsigned char> m_snapshotTpb;
    std::vector<unsigned char> m_snapshotWriteTpb;
    QHash<QString, IdBlock> m_idBlocks;
    QHash<QString, std::shared_ptr<Prepared>> m_statements;
    bool m_lost = false;
};

// ---------------------------------------------------------------------------------------

DbTable Tx::table(const QString &sql, const QVariantList &params)
{
    auto result = m_connection.run(static_cast<ITransaction *>(m_transaction), sql, params);
    DbTable out;
    out.columns = result.columns;
    out.rows.reserve(result.rows.size());
    for (auto &values : result.rows)
        out.rows << DbRow(result.index, std::move(values));
    return out;
}

DbRows Tx::rows(const QString &sql, const QVariantList &params)
{
    return table(sql, params).rows;
}

std::optional<DbRow> Tx::row(const QString &sql, const QVariantList &params)
{
    DbRows all = rows(sql, params);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

QVariant Tx::value(const QString &sql, const QVariantList &params)
{
    const auto r = row(sql, params);
    return r ? r->at(0) : QVariant();
}

qint64 Tx::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    const QString sql =
        "insert into " + table + " (" + columns.join(", ") + ") values (" + sqlMarks(columns.size()) + ")";
    return m_connection.run(static_cast<ITransaction *>(m_transaction), sql, values, columns).affected;
}

qint64 Tx::update(const QString &table, const QStringList &columns, const QVariantList &values,
                  const QString &keyColumn, const QVariant &key)
{
    const QString sql = "update " + table + " set " + columns.join(" = ?, ") + " = ? where " + keyColumn + " = ?";
    return m_connection.run(static_cast<ITransaction *>(m_transaction), sql, QVariantList(values) << key,
                            QStringList(columns) << keyColumn)
        .affected;
}

qint64 Tx::exec(const QString &sql, const QVariantList &params)
{
    return m_connection.run(static_cast<ITransaction *>(m_transaction), sql, params).affected;
}

int Tx::nextId(const QString &table)
{
    return m_connection.takeId(table, [&](int count) { return drawIds(*this, table, count); });
}

DbRow Tx::call(const QString &procedure, const QVariantList &params)
{
    const QString sql =
        "execute procedure " + procedure + (params.isEmpty() ? QString() : "(" + sqlMarks(params.size()) + ")");
    const auto r = row(sql, params);
    return r ? *r : DbRow();
}

QString Tx::plan(const QString &sql)
{
    return m_connection.plan(static_cast<ITransaction *>(m_transaction), sql);
}

// ---------------------------------------------------------------------------------------

Db::Db(const DbSettings &settings) : Db(settings, false) {}

void Db::shutdownEngine(int waitMs)
{
    fb_shutdown(unsigned(waitMs), fb_shutrsn_app_stopped);
}

Db::Db(const DbSettings &settings, bool create)
    : m_settings(settings), m_connection(std::make_unique<Connection>(settings, create))
{
}

Db::~Db() = default;

std::unique_ptr<Db> Db::create(const DbSettings &settings)
{
    return std::unique_ptr<Db>(new Db(settings, true));
}

qint64 observedTransactionNumber()
{
    if (!observedTransaction)
        return 0;
    IStatus *status = master()->getStatus();
    CheckStatusWrapper wrap(status);
    const unsigned char items[] = {isc_info_tra_id};
    unsigned char buffer[16] = {};
    observedTransaction->getInfo(&wrap, sizeof items, items, sizeof buffer, buffer);
    qint64 number = 0;
    if (!(wrap.getState() & IStatus::STATE_ERRORS) && buffer[0] == isc_info_tra_id) {
        const short length = short(isc_vax_integer(reinterpret_cast<const char *>(buffer + 1), 2));
        number = isc_portable_integer(buffer + 3, length);
    }
    status->dispose();
    return number;
}

void Db::setStatementObserver(StatementObserver observer)
{
    const std::lock_guard<std::mutex> observing(statementObserverLock);
    statementObserver = std::move(observer);
}

Connection &Db::connection()
{
    // A lost attachment is dropped with its prepared statements; the server that came
    // back knows neither.
    if (!m_connection || m_connection->lost()) {
        m_connection.reset();
        m_connection = std::make_unique<Connection>(m_settings, false);
    }
    return *m_connection;
}

void *Db::begin(TxMode mode, int waitSeconds)
{
    const bool fresh = !m_connection || m_connection->lost();
    try {
        return connection().begin(mode, waitSeconds);
    } catch (const DbError &e) {
        // Nothing has been done yet: an attachment that the server dropped while the
        // program was idle is replaced at once.
        if (fresh || !e.isConnectionLost())
            throw;
        return connection().begin(mode, waitSeconds);
    }
}

void Db::commit(void *transaction)
{
    try {
        m_connection->commit(static_cast<ITransaction *>(transaction));
    } catch (const DbError &e) {
        if (e.isConnectionLost())
            throw DbError::outcomeUnknown(e);
        throw;
    }
}

void Db::rollback(void *transaction) noexcept { m_connection->rollback(static_cast<ITransaction *>(transaction)); }

namespace {

constexpr int LongestPauseMs = 80;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Db::RetryBudget::RetryBudget(int budgetMs, int lockTimeoutSeconds)
    : m_attemptStarted(nowMs()), m_deadline(m_attemptStarted + budgetMs),
      m_bound(m_attemptStarted + std::max<qint64>(budgetMs, qint64(lockTimeoutSeconds) * 1000))
{
}

int Db::RetryBudget::startAttempt()
{
    m_attemptStarted = nowMs();
    if (m_attempts == 0)
        return 0;
    // Rounded up: a wait cut short of the bound would refuse what another workstation holds
    // for less than the lock timeout.
    return int(std::max<qint64>(1, (m_bound - m_attemptStarted + 999) / 1000));
}

bool Db::RetryBudget::pauseBeforeRetry(const DbError &e)
{
    // A commit cut off may have been stored: running it again could store it twice.
    const bool worthIt = e.isLostRace() || (e.isConnectionLost() && !e.isOutcomeUnknown());
    if (!worthIt)
        return false;
    // In read committed a conflict with another transaction's change comes only after
    // waiting for it to end: the attempt was that wait, which the budget for races does not
    // count, as long as the lock timeout has not passed since the start.
    const qint64 now = nowMs();
    if (e.isLockConflict())
        m_deadline = std::min(m_bound, m_deadline + (now - m_attemptStarted));
    if (now >= m_deadline)
        return false;
    ++m_attempts;
    // Workstations that collided wait different random times, longer after each attempt,
    // so that they do not meet again at once.
    const int longest = std::min(LongestPauseMs, 10 * m_attempts);
    const int pause = int(QRandomGenerator::global()->bounded(longest / 2, longest + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    return true;
}

DbTable Db::table(const QString &sql, const QVariantList &params)
{
    return reading([&](Tx &tx) { return tx.table(sql, params); });
}

DbRows Db::rows(const QString &sql, const QVariantList &params)
{
    return reading([&](Tx &tx) { return tx.rows(sql, params); });
}

std::optional<DbRow> Db::row(const QString &sql, const QVariantList &params)
{
    return reading([&](Tx &tx) { return tx.row(sql, params); });
}

QVariant Db::value(const QString &sql, const QVariantList &params)
{
    return reading([&](Tx &tx) { return tx.value(sql, params); });
}

qint64 Db::exec(const QString &sql, const QVariantList &params)
{
    return transaction([&](Tx &tx) { return tx.exec(sql, params); });
}

int Db::nextId(const QString &table)
{
    return transaction([&](Tx &tx) { return tx.nextId(table); });
}

DbRow Db::call(const QString &procedure, const QVariantList &params)
{
    return transaction([&](Tx &tx) { return tx.call(procedure, params); });
}

QString Db::plan(const QString &sql)
{
    return reading([&](Tx &tx) { return tx.plan(sql); });
}
