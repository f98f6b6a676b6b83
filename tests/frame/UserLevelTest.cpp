// User levels and passwords: the verifier, the dialogs' rules as a table, and the level rules
// of every command at levels 0, 1 and 2.
#include <DocFixture.h>

#include <frame/ChangePasswordDlg.h>
#include <frame/PasswordStore.h>
#include <frame/UserLevelDlg.h>
#include <resources/ObjectListIds.h>

#include <AppDirectory.h>
#include <IniProfile.h>
#include <LanguageText.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

QString Stored(const QString& ini, const char* key)
{
    return GetPrivateProfileString("Password", key, "<none>", ini);
}

} // namespace

TEST(PasswordStoreTest, DerivationMatchesRfc7914)
{
    // 64 bytes are two SHA-256 blocks of 32, so the second block with its own block number is
    // tested as well as the first.
    const QByteArray key = CPasswordStore::DeriveKey("passwd", "salt", 1, 64);
    EXPECT_EQ(key.toHex(), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                           "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

TEST(PasswordStoreTest, ManyIterationsAndAKeyShorterThanABlockMatchRfc7914)
{
    const QByteArray key = CPasswordStore::DeriveKey("Password", "NaCl", 80000, 64);
    EXPECT_EQ(key.toHex(), "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                           "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // 20 bytes are less than one block. A shorter key must be the start of the longer one, since
    // the length only decides where the output is cut.
    EXPECT_EQ(CPasswordStore::DeriveKey("Password", "NaCl", 80000, 20), key.left(20));
}

TEST(PasswordStoreTest, VerifiersAreSaltedAndMalformedOnesMatchNothing)
{
    // The same password gives two different verifiers because each gets its own salt. The round
    // count is written into the text, which is how Compare can repeat the derivation from the
    // verifier and the password alone.
    const QString a = CPasswordStore::MakeVerifier("abc123", 1000);
    const QString b = CPasswordStore::MakeVerifier("abc123", 1000);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_FALSE(a.contains("abc123"));
    using M = CPasswordStore::Match;
    EXPECT_EQ(CPasswordStore::Compare(a, "abc123"), M::Yes);
    EXPECT_EQ(CPasswordStore::Compare(b, "abc123"), M::Yes);
    EXPECT_EQ(CPasswordStore::Compare(a, "abc124"), M::No);
    // In turn: fields missing, a count that is no number, empty salt and key, a count of zero, a
    // count too large for 32 bits, a salt that is not base64, and fields that decode to just 3
    // bytes each.
    for (const char* bad :
         {"pbkdf2-sha256$", "pbkdf2-sha256$x$AAAA$AAAA", "pbkdf2-sha256$10$$", "pbkdf2-sha256$0$AAAA$AAAA",
          "pbkdf2-sha256$99999999999$AAAA$AAAA", "pbkdf2-sha256$10$!!$AAAA", "pbkdf2-sha256$10$AAAA$AAAA"}) {
        SCOPED_TRACE(bad);
        // Tried with the empty password, so a damaged entry cannot pass for one that was never
        // set. Malformed is a result of its own, apart from No.
        EXPECT_EQ(CPasswordStore::Compare(bad, ""), M::Malformed);
    }
    bool plain = false;
    // An entry without the verifier prefix is compared as plain text. The flag reports this, so
    // that a caller can tell which entries still need replacing by a verifier.
    EXPECT_EQ(CPasswordStore::Compare("654321", "654321", &plain), M::Yes);
    EXPECT_TRUE(plain);
}

TEST(PasswordStoreTest, OneCheckStaysUnderAThirdOfASecond)
{
    const QString v = CPasswordStore::MakeVerifier("abc123");
    QElapsedTimer t;
    // Started after the verifier is made, because making one costs a derivation too and only the
    // check is to be timed.
    t.start();
    EXPECT_EQ(CPasswordStore::Compare(v, "abc123"), CPasswordStore::Match::Yes);
    RecordProperty("check_ms", static_cast<int>(t.elapsed()));
    // The bound holds for an optimised build; debug and sanitizer builds only record the time.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(t.elapsed(), 300);
#endif
}

class UserLevelTest : public DocFixture
{
protected:
    // The answerers are set through static functions and would stay in force for later tests, so
    // they are cleared before the base class takes the fixture down.
    void TearDown() override
    {
        CChangePasswordDlg::SetAnswerer({});
        CUserLevelDlg::SetAnswerer({});
        DocFixture::TearDown();
    }
    QString Ini() const { return QString::fromStdString(GetAppIniFile()); }
    // Gives the texts of the caught message boxes in order. Comparing the whole list checks their
    // number as well as their wording.
    std::vector<QString> Messages() const
    {
        std::vector<QString> out;
        for (const MessageBoxRequest& b : boxes)
            out.push_back(b.text);
        return out;
    }
};

TEST_F(UserLevelTest, OkByLevelAtOpenChosenLevelAndStoredEntries)
{
    struct Case
    {
        int atOpen, chosen;
        const char* typed;
        const char* designer; ///< null: no key
        const char* admin;
        bool closes;
    };
    const Case cases[] = {
        {0, 1, "", nullptr, nullptr, true},        // a fresh program folder: empty passwords
        {0, 1, "abc123", nullptr, nullptr, false}, // the missing key is the empty password
        {0, 2, "654321", nullptr, "654321", true}, // a plain entry, replaced after the match
        {0, 2, "654320", nullptr, "654321", false},
        {1, 1, "", "abc123", nullptr, false}, // the same level asks again
        {2, 1, "", "abc123", nullptr, true},  // lower: nothing asked
        {1, 0, "", "abc123", "x", true},
        {0, 0, "", "abc123", "x", true},
        {0, 1, "", "pbkdf2-sha256$broken", nullptr, false}, // malformed: never the empty one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atOpen << "->" << c.chosen << " " << c.typed);
        for (const char* key : {"DesignerPassword", "AdminPassword"})
            WritePrivateProfileString("Password", key, QString(), Ini());
        // Removed after both entries are cleared, so that a null in the row really means that no
        // key exists when the row's own entries are written.
        QFile::remove(Ini());
        if (c.designer)
            WritePrivateProfileString("Password", "DesignerPassword", c.designer, Ini());
        if (c.admin)
            WritePrivateProfileString("Password", "AdminPassword", c.admin, Ini());
        // 7 is a marker and not one of the levels. If it is still there after OnOK, a refused
        // dialog stored nothing.
        GetApp().WriteProfileInt("CurrentSettings", "UserLevel", 7);
        boxes.clear();
        CUserLevelDlg dlg(c.atOpen);
        dlg.ChooseLevel(c.chosen);
        dlg.SetPassword(c.typed);
        EXPECT_EQ(dlg.OnOK(), c.closes);
        EXPECT_EQ(GetApp().GetProfileInt("CurrentSettings", "UserLevel", 7), c.closes ? c.chosen : 7);
        EXPECT_EQ(Messages(), c.closes ? std::vector<QString>{}
                                       : std::vector<QString>{GetLanguageText(IDS_WRONG_PASSWORD)});
    }
    // The plain "654321" became its verifier, and still opens level 2.
    WritePrivateProfileString("Password", "AdminPassword", "654321", Ini());
    CUserLevelDlg dlg(0);
    dlg.ChooseLevel(2);
    dlg.SetPassword("654321");
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_TRUE(Stored(Ini(), "AdminPassword").startsWith("pbkdf2-sha256$"));
    // Asks a new store object, so the answer comes from what is in the file and not from the
    // dialog.
    EXPECT_TRUE(CPasswordStore(Ini()).Check(2, "654321"));
}

TEST_F(UserLevelTest, ChangePasswordRulesAndWhoMayChange)
{
    struct Case
    {
        const char* first;
        const char* second;
        unsigned message; ///< 0: stored
    };
    // In the second row the first entry has 6 characters and the repeat 4. The third row shows the
    // order of the rules: a repeat of the wrong length gets the length message, not the one about
    // differing passwords. Empty twice is accepted and stores the empty password.
    const Case cases[] = {{"abc12", "abc12", IDS_PASSWORD_LENGTH},
                          {"ab\u00e9123", "ab\u00e91", IDS_PASSWORD_LENGTH},
                          {"abc123", "", IDS_PASSWORD_LENGTH},
                          {"abc123", "abc124", IDS_PASSWORDS_DIFFER},
                          {"abc123", "abc123", 0},
                          {"", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // "keep" is a marker that must survive each refused change.
        WritePrivateProfileString("Password", "DesignerPassword", "keep", Ini());
        boxes.clear();
        CChangePasswordDlg dlg(1);
        dlg.SetPasswords(c.first, c.second);
        EXPECT_EQ(dlg.OnOK(), c.message == 0);
        if (c.message == 0) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(Stored(Ini(), "DesignerPassword").startsWith("pbkdf2-sha256$"));
            EXPECT_TRUE(CPasswordStore(Ini()).Check(1, c.first));
        } else {
            EXPECT_EQ(Messages(), std::vector<QString>{GetLanguageText(c.message)});
            EXPECT_EQ(Stored(Ini(), "DesignerPassword"), "keep");
        }
    }
    // Who may open the change dialog: the administrator sets level 1 without its password.
    CPasswordStore(Ini()).Store(1, "abc123");
    CPasswordStore(Ini()).Store(2, "654321");
    int opened = 0;
    // Takes the place of the shown dialog: it counts the openings and cancels, so the stored
    // passwords stay the same for the following rows.
    CChangePasswordDlg::SetAnswerer([&](CChangePasswordDlg&) {
        ++opened;
        return IDCANCEL;
    });
    struct Who
    {
        int atOpen, chosen;
        const char* typed;
        bool opens;
    };
    // A level's own password is needed unless the dialog was opened at a higher level. In the last
    // row the password of level 1 does not open the change for level 2.
    for (const Who& w : {Who{2, 1, "", true}, Who{1, 1, "", false}, Who{1, 1, "abc123", true},
                         Who{2, 2, "", false}, Who{2, 2, "654321", true}, Who{0, 2, "abc123", false}}) {
        opened = 0;
        CUserLevelDlg dlg(w.atOpen);
        dlg.ChooseLevel(w.chosen);
        dlg.SetPassword(w.typed);
        dlg.OnChangePassword();
        EXPECT_EQ(opened, w.opens ? 1 : 0) << w.atOpen << "->" << w.chosen;
    }
    // Seven characters cannot be typed: the fields hold six.
    CChangePasswordDlg seven(1);
    for (QLineEdit* e : seven.findChildren<QLineEdit*>())
        EXPECT_EQ(e->maxLength(), 6);
    // At level 0 nothing can be typed or changed until level 1 or 2 is chosen.
    CUserLevelDlg dlg(0);
    EXPECT_FALSE(dlg.PasswordEdit()->isEnabled());
    EXPECT_FALSE(dlg.ChangeButton()->isEnabled());
    dlg.ChooseLevel(1);
    EXPECT_TRUE(dlg.PasswordEdit()->isEnabled());
}

TEST_F(UserLevelTest, EveryCommandFollowsTheLevelTable)
{
    // A selected unlocked object, so that selection rules do not hide a missing level rule.
    doc->RegisterNewEntity(new VX_Rectangle(RectangleData{}), 45);
    const std::vector<unsigned> offAtZero = {
        32928, 32938, 32957, 32960, 32940, 57600, 32771, 32772, 32788, 32789, 57603, 57604, 57635, 57634,
        57637, 32791, 57643, 57644, 32792, 32942, 32800, 32801, 32802, 32794, 32795, 32796, 32797, 32808,
        32793, 32803, 32798, 32799, 32804, 32806, 32807, 32927, 32950, 32956, 32959, 32939, 32941, 32943,
        32949, 32967, 32834, 32835, 32836, 32837, 32838, 32839, 32922, 32848, 32847, 32809, 32971, 32841,
        32842, 32843, 1850,  1851,  1852,  1853,  1854,  1855,  1856,  1857,  1848};
    const std::vector<unsigned> offAtOne = {32841, 32842, 32843};
    // A command counts as enabled only if its update was routed and left the flag set.
    auto enabled = [&](unsigned id) {
        CCmdUI ui(id);
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    };
    GetApp().m_userLevel = 0;
    for (unsigned id : offAtZero)
        EXPECT_FALSE(enabled(id)) << "level 0 leaves command " << id << " enabled";
    // A disabled command does not run, whatever calls it.
    EXPECT_FALSE(Main()->RouteCommand(ID_ARRANGE_MIRROR_V));
    GetApp().m_userLevel = 1;
    // These three are in the level 0 list as well, so only level 2 can use them.
    for (unsigned id : offAtOne)
        EXPECT_FALSE(enabled(id)) << "level 1 leaves command " << id << " enabled";
    // These five were found disabled at level 0 above. Seeing them enabled here and at level 2
    // shows that the level was the cause and not the state of the document.
    for (unsigned id : {57600u, 57603u, 57604u, 32798u, 32799u})
        EXPECT_TRUE(enabled(id)) << "level 1 disables command " << id;
    GetApp().m_userLevel = 2;
    for (unsigned id : {57600u, 57603u, 57604u, 32798u, 32799u})
        EXPECT_TRUE(enabled(id)) << "level 2 disables command " << id;
}

TEST_F(UserLevelTest, SetUserLevelCommandAppliesTheNewLevel)
{
    GetApp().m_userLevel = 2;
    // Acts as the user in the dialog: chooses level 0 and presses OK. Going down asks for no
    // password, so OnOK closes although nothing was typed.
    CUserLevelDlg::SetAnswerer([](CUserLevelDlg& dlg) {
        dlg.ChooseLevel(0);
        return dlg.OnOK() ? IDOK : IDCANCEL;
    });
    ASSERT_TRUE(Main()->RouteCommand(ID_SET_USER_LEVEL));
    EXPECT_EQ(GetApp().m_userLevel, 0);
    // The default passed is 2, so a 0 can only come from a stored entry.
    EXPECT_EQ(GetApp().GetProfileInt("CurrentSettings", "UserLevel", 2), 0);
    EXPECT_FALSE(Main()->IsControlBarVisible(1008)); // automation bar
    EXPECT_FALSE(Main()->IsControlBarVisible(1002)); // arrange bar
}
