#pragma once
// The passwords of user levels 1 and 2, kept in the program's ini file (section "Password",
// "DesignerPassword" and "AdminPassword") only as salted verifiers:
// "pbkdf2-sha256$<iterations>$<salt>$<key>" with salt and key in base64 (PBKDF2-HMAC-SHA256,
// 16-byte salt, 32-byte key). A value of another form is a plain entry written by hand or by an
// older release: it is compared as it stands and, once it matched, replaced by its verifier.
// A missing key is the empty password. Nothing here logs or returns a password.
// User-interface thread.

#include <QByteArray>
#include <QString>

class CPasswordStore
{
public:
    /// The iterations of a new verifier: one check stays well under 0.3 s.
    static constexpr int kIterations = 60000;

    /// The store in the ini file (the program's own by default).
    explicit CPasswordStore(QString iniPath = QString());

    /// "DesignerPassword" for level 1, "AdminPassword" for level 2, empty for other levels.
    static QString KeyForLevel(int level);

    /// Whether the password is the level's. A matching plain entry is replaced by its verifier
    /// (a failed write is logged and tried again next time); a malformed verifier matches
    /// nothing and is logged by its key.
    bool Check(int level, const QString& password) const;
    /// Stores the verifier of the password for the level; false when the file could not be
    /// written (the old entry stays, and `error`, when given, says why).
    bool Store(int level, const QString& password, QString* error = nullptr) const;
    /// The ini file the passwords are kept in.
    const QString& IniPath() const { return m_iniPath; }

    /// A new verifier with a fresh random salt.
    static QString MakeVerifier(const QString& password, int iterations = kIterations);
    /// PBKDF2-HMAC-SHA256 of the bytes.
    static QByteArray DeriveKey(const QByteArray& password, const QByteArray& salt, int iterations,
                                int keyLength);
    /// Equal bytes, in a time that does not depend on where they differ.
    static bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b);

    enum class Match
    {
        No,
        Yes,
        Malformed, ///< looks like a verifier but is not a valid one: matches nothing
    };
    /// Compares the password with a verifier; plain is set when the value is a plain entry.
    static Match Compare(const QString& stored, const QString& password, bool* plain = nullptr);

private:
    QString m_iniPath;
};
