/*
 * Makes and checks stored password values. hash() and matches() both go through derive(), and
 * split() decides whether a stored value is a hash at all. When split() gives nothing, matches()
 * compares the stored value as text.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <optional>

namespace {

const QLatin1String Prefix("$p5$");
// Both lengths divide by three, so Base64 needs no padding: 16 + 32 characters, with prefix and
// "$" 53.
constexpr int SaltBytes = 12;
constexpr int KeyBytes = 24;
// Some tens of milliseconds per login on a workstation; the stored value carries no count,
// so a change of it needs a new prefix.
constexpr int Iterations = 100000;
constexpr auto Encoding = QByteArray::Base64Encoding;

QByteArray derive(const QString &passwort, const QByteArray &salt)
{
    // Folding comes before the derivation, so "Geheim" and "GEHEIM" give the same key. A change
    // here makes stored hashes unmatchable.
    const QByteArray text = passwort.toCaseFolded().toUtf8();
    QByteArray key(KeyBytes, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      int(salt.size()), Iterations, EVP_sha256(), KeyBytes, reinterpret_cast<unsigned char *>(key.data()));
    return key;
}

struct Parts
{
    QByteArray salt;
    QByteArray key;
};

std::optional<Parts> split(const QString &stored)
{
    if (!stored.startsWith(Prefix))
        return std::nullopt;
    // The search starts behind the prefix, which holds "$" itself.
    const qsizetype dollar = stored.indexOf(u'$', Prefix.size());
    if (dollar < 0)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(stored.mid(Prefix.size(), dollar - Prefix.size()).toLatin1(),
                                                     Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(stored.mid(dollar + 1).toLatin1(),
                                                    Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // matches() compares KeyBytes bytes, so a key of another length must not get through.
    if (!salt || !key || salt.decoded.size() != SaltBytes || key.decoded.size() != KeyBytes)
        return std::nullopt;
    return Parts{salt.decoded, key.decoded};
}

} // namespace

namespace PasswordHash {

QString hash(const QString &passwort)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // fillRange() counts in 32-bit words: 12 / 4 = 3 fill the salt.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    return Prefix + QString::fromLatin1(salt.toBase64(Encoding)) + u'$'
        + QString::fromLatin1(derive(passwort, salt).toBase64(Encoding));
}

bool isHash(const QString &stored)
{
    return split(stored).has_value();
}

bool matches(const QString &stored, const QString &passwort)
{
    const std::optional<Parts> parts = split(stored);
    if (!parts) {
        matchesNothing(passwort);
        // An empty stored value matches no password, not even an empty one.
        return !stored.isEmpty() && stored.compare(passwort, Qt::CaseInsensitive) == 0;
    }
    const QByteArray key = derive(passwort, parts->salt);
    // The comparison takes the same time wherever the keys differ.
    return CRYPTO_memcmp(key.constData(), parts->key.constData(), KeyBytes) == 0;
}

bool matchesNothing(const QString &passwort)
{
    static const QByteArray salt(SaltBytes, '\x5a');
    derive(passwort, salt);
    return false;
}

} // namespace PasswordHash
