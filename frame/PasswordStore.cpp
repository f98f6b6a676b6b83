/*
 * Checks and stores the passwords of the two protected levels in an ini file. Check reads the
 * entry, Compare tells a plain value from a verifier and judges the match, and Store overwrites a
 * matched plain value with a verifier. MakeVerifier and Compare share DeriveKey, so equal
 * password, salt and iteration count give equal keys. The object keeps only the file's path, and
 * each check reads the file again.
 */
#include "PasswordStore.h"

#include <AppDirectory.h>
#include <IniProfile.h>
#include <LogFile.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

namespace {

const QString kSection = QStringLiteral("Password");
const QString kPrefix = QStringLiteral("pbkdf2-sha256$");
constexpr int kSaltLength = 16;
constexpr int kKeyLength = 32;
/// A stored count above this is not worked through (a hand-edited value must not hang a check).
constexpr int kMaxIterations = 10000000;

} // namespace

CPasswordStore::CPasswordStore(QString iniPath)
    : m_iniPath(iniPath.isEmpty() ? QString::fromStdString(GetAppIniFile()) : std::move(iniPath))
{
}

QString CPasswordStore::KeyForLevel(int level)
{
    if (level == 1)
        return QStringLiteral("DesignerPassword");
    if (level == 2)
        return QStringLiteral("AdminPassword");
    // The empty name is how Check and Store recognise a level without a password, such as 0, and
    // refuse it.
    return QString();
}

QByteArray CPasswordStore::DeriveKey(const QByteArray& password, const QByteArray& salt, int iterations,
                                     int keyLength)
{
    // PBKDF2 with HMAC-SHA-256 on Qt Core (Qt Network's digestor would load Qt Network, krb5
    // and gssapi at every start).
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    QByteArray key;
    // Each round adds 32 bytes, so a 32-byte key takes one round; 40 bytes would take two, with 64
    // cut to 40. The block number counts from 1 and follows the salt in big-endian order, as
    // PBKDF2 requires.
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        const quint32 index = qToBigEndian(block);
        hmac.addData(salt);
        hmac.addData(reinterpret_cast<const char*>(&index), sizeof index);
        QByteArray u = hmac.result();
        QByteArray sum = u;
        // Starts at 1 because the HMAC over the salt was already the first iteration: a count of
        // 60000 means 59999 passes here.
        for (int i = 1; i < iterations; ++i) {
            // reset clears the data but keeps the password as the HMAC key.
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype k = 0; k < sum.size(); ++k)
                sum[k] = static_cast<char>(sum[k] ^ u[k]);
        }
        hmac.reset();
        key += sum;
    }
    key.truncate(keyLength);
    return key;
}

bool CPasswordStore::ConstantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::max(a.size(), b.size());
    // Different lengths already count as a difference. Without this, an input padded with zero
    // bytes would equal the shorter one, because missing bytes are read as 0 below.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        // Differences are only collected, with no early exit, so the time does not show where the
        // first one lies.
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

QString CPasswordStore::MakeVerifier(const QString& password, int iterations)
{
    QByteArray salt(kSaltLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = DeriveKey(password.toUtf8(), salt, iterations, kKeyLength);
    return kPrefix + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

CPasswordStore::Match CPasswordStore::Compare(const QString& stored, const QString& password, bool* plain)
{
    if (plain)
        *plain = !stored.startsWith(kPrefix);
    if (!stored.startsWith(kPrefix))
        return ConstantTimeEqual(stored.toUtf8(), password.toUtf8()) ? Match::Yes : Match::No;
    // Base64 does not use the dollar sign, so a well-formed verifier splits into exactly three
    // parts.
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return Match::Malformed;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return Match::Malformed;
    const auto decode = [](const QString& text, QByteArray& out) {
        auto result =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        out = *result;
        // An empty text decodes without error, so it has to be refused separately.
        return static_cast<bool>(result) && !text.isEmpty();
    };
    QByteArray salt, key;
    if (!decode(parts[1], salt) || !decode(parts[2], key) || key.size() != kKeyLength)
        return Match::Malformed;
    // Uses the count from the entry, not kIterations, so existing verifiers still match after that
    // constant changes.
    const QByteArray typed = DeriveKey(password.toUtf8(), salt, iterations, kKeyLength);
    return ConstantTimeEqual(typed, key) ? Match::Yes : Match::No;
}

bool CPasswordStore::Check(int level, const QString& password) const
{
    const QString key = KeyForLevel(level);
    if (key.isEmpty())
        return false;
    const QString stored = GetPrivateProfileString(kSection, key, QString(), m_iniPath);
    bool plain = false;
    const Match match = Compare(stored, password, &plain);
    if (match == Match::Malformed) {
        g_LogFile.Write("Password: the value of %s is no valid verifier", key.toUtf8().constData());
        return false;
    }
    if (match != Match::Yes)
        return false;
    // A password in the clear does not stay so.
    if (plain && !stored.isEmpty() && !Store(level, password))
        g_LogFile.Write("Password: could not replace the plain value of %s", key.toUtf8().constData());
    return true;
}

bool CPasswordStore::Store(int level, const QString& password, QString* error) const
{
    const QString key = KeyForLevel(level);
    if (key.isEmpty())
        return false;
    return WritePrivateProfileString(kSection, key, MakeVerifier(password), m_iniPath, error);
}
