// update.exe with the publisher's key pinned in update.udi: a signed update
// that is newer than the installed launcher (the recorder, version 1.10) is
// installed; anything an attacker on the network or on the server could
// serve instead is refused before a byte of it is unpacked or run.

#include "lzh_fixture.h"
#include "update_signer.h"
#include "updater_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace e2e;

namespace {

// Adds a pinned key to the updater's fixture, and the checks that a refused update left no trace.
class SignedUpdater : public Updater {
protected:
    void SetUp() override {
        // The base class sets up the folder first; PinKey then writes update.udi with this test's
        // public key. keep.txt is there for the hostile script to remove.
        Updater::SetUp();
        PinKey(publisher.PublicKeyText());
        folder.WriteText(L"keep.txt", L"keep");
    }

    // Writes the whole description anew, so the last call decides which key is pinned, and a test
    // can replace the one from SetUp.
    void PinKey(const std::wstring& key) {
        folder.WriteText(L"update\\update.udi",
                         L"[update]\nid=ABC\ncheck=" + server.Url("/info.txt") +
                             L"\nprogram=Kobachi.exe\nname=コバチ\npubkey=" + key + L"\n");
    }

    // An archive whose script would change the install folder and run a program.
    std::string HostileArchive() {
        // Each command of the script would leave its own trace: x.txt appears, keep.txt
        // disappears, and run.exe, a copy of the recorder, writes run.exe.started.txt.
        return MakeLzhArchive(
            {{"update.uds", Script({L"UPDATE x.txt", L"REMOVE keep.txt", L"EXECUTE run.exe"})},
             {"x.txt", "x"},
             {"run.exe", BuiltFileBytes(L"argument_recorder.exe")}});
    }

    // Nothing of a refused update was unpacked, run or left behind.
    void ExpectNothingInstalled(const std::wstring& version) {
        EXPECT_FALSE(folder.Exists(L"x.txt"));
        EXPECT_TRUE(folder.Exists(L"keep.txt"));
        EXPECT_FALSE(folder.Exists(L"run.exe.started.txt"));
        // The updater's working files are named after the version offered: for 1.21 the folder
        // update\1.21, the archive 1.21.lzh and its signature 1.21.lzh.sig.
        EXPECT_FALSE(folder.Exists(L"update\\" + version));
        EXPECT_FALSE(folder.Exists(L"update\\" + version + L".lzh"));
        EXPECT_FALSE(folder.Exists(L"update\\" + version + L".lzh.sig"));
    }

    // googletest builds a new fixture for each test, so every test has its own signer, whose
    // public key SetUp pins.
    UpdateSigner publisher;
};

const wchar_t* const WrongSignatureText =
    L"アップデートの署名が正しくありません。\r\nファイルが改ざんされているおそれがあります。";
const wchar_t* const MissingSignatureText = L"アップデートの署名ファイルを取得できませんでした。";

} // namespace

TEST_F(SignedUpdater, SignedNewerUpdateIsInstalled) {
    std::string archive =
        MakeLzhArchive({{"update.uds", Script({L"UPDATE x.txt"})}, {"x.txt", "x"}});
    ServeUpdate(archive);
    // The signature is served under the archive's path with .sig added, and covers the version as
    // well as the archive's bytes.
    server.Serve("/a.lzh.sig", publisher.Sign(L"1.21", archive));
    UpdaterProcess updater(folder, L"/online");
    HWND window = updater.MainWindow();
    MessageBoxInfo done = ExpectBox(updater, L"アップデートが完了しました。",
                                    L"オンラインアップデート", BoxIcon::None, {IDOK});
    // The labels are read while the final box is still open, because the updater ends once it is
    // answered.
    std::vector<std::wstring> labels = ChildTexts(window);
    EXPECT_NE(std::find(labels.begin(), labels.end(), L"署名を確認しました。"), labels.end());
    EXPECT_EQ(folder.ReadBytes(L"x.txt"), "x");
    EXPECT_TRUE(folder.Exists(L"update\\1.21.lzh")) << "the archive stays, as without a key";
    // The signature file is gone after the installation, while the archive stays.
    EXPECT_FALSE(folder.Exists(L"update\\1.21.lzh.sig"));
    EXPECT_EQ(server.RequestCount("/a.lzh.sig"), 1);
    AnswerAndWaitUntilGone(done, IDOK);
    EXPECT_TRUE(updater.WaitForExit());
    // The installed launcher is the recorder here, so its record shows that the updater started it
    // at the end.
    EXPECT_TRUE(WaitForStarts(folder, L"Kobachi.exe"));
}

// One update that must be refused, and the reason shown for it.
struct RefusalCase {
    const char* name;
    const wchar_t* version;                                 // VER, signed as such
    // A plain function pointer: the lambdas below convert to it because they capture nothing. The
    // test passes in the publisher whose key is pinned, so a case can sign properly or spoil one
    // part only.
    std::string (*signature)(const UpdateSigner& publisher, // nullptr: no signature served
                             const std::wstring& version, const std::string& archive);
    const wchar_t* text;
    // False for the versions that are not newer: those are refused before the archive is
    // requested.
    bool downloads; // whether the archive is fetched before the refusal
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class SignedUpdaterRefusal : public SignedUpdater,
                             public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SignedUpdaterRefusal, RefusesWithItsReasonAndInstallsNothing) {
    const RefusalCase& c = GetParam();
    std::string archive = HostileArchive();
    ServeUpdate(archive, c.version);
    // Without a signature function nothing is registered for the path, and the server answers 404.
    if (c.signature)
        server.Serve("/a.lzh.sig", c.signature(publisher, c.version, archive));
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo box = ExpectBox(updater, c.text, L"アプデートエラー", BoxIcon::Error, {IDOK});
    AnswerAndWaitUntilGone(box, IDOK);
    ExpectFailureEnd(updater);
    // The count tells at which step the refusal came: 1 when the signature was at fault, 0 when
    // the version was.
    EXPECT_EQ(server.RequestCount("/a.lzh"), c.downloads ? 1 : 0);
    ExpectNothingInstalled(c.version);
}

// Each signature case spoils one thing: no signature, another key, another archive, another
// version, or a text cut short. The two replayed versions carry proper signatures, so only the
// comparison with the installed 1.10 can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Attacks, SignedUpdaterRefusal,
    ::testing::Values(
        RefusalCase{"Unsigned", L"1.21", nullptr, MissingSignatureText, true},
        RefusalCase{
            "SignedWithAnotherKey", L"1.21",
            [](const UpdateSigner&, const std::wstring& version, const std::string& archive) {
                // A signer made on the spot has a key other than the pinned one; version and
                // archive are those served.
                return UpdateSigner().Sign(version, archive);
            },
            WrongSignatureText, true},
        RefusalCase{
            "SignatureOfAnotherArchive", L"1.21",
            [](const UpdateSigner& publisher, const std::wstring& version, const std::string&) {
                // The key and version are right, but the signature belongs to an archive with
                // different contents.
                return publisher.Sign(version, MakeLzhArchive({{"a.txt", "a"}}));
            },
            WrongSignatureText, true},
        RefusalCase{"SignatureOfAnotherVersion", L"1.21",
                    [](const UpdateSigner& publisher, const std::wstring&,
                       const std::string& archive) { return publisher.Sign(L"1.22", archive); },
                    WrongSignatureText, true},
        RefusalCase{"TruncatedSignature", L"1.21",
                    [](const UpdateSigner& publisher, const std::wstring& version,
                       const std::string& archive) {
                        // Cut to 60 characters, the text fails as a malformed file, with a message
                        // of its own rather than that of a wrong signature.
                        return publisher.Sign(version, archive).substr(0, 60);
                    },
                    L"アップデートの署名ファイルの形式が正しくありません。", true},
        // 1.9 is older than the installed 1.10 although it sorts after it as text.
        RefusalCase{"ReplayedOlderSignedVersion", L"1.9",
                    [](const UpdateSigner& publisher, const std::wstring& version,
                       const std::string& archive) { return publisher.Sign(version, archive); },
                    L"サーバーのバージョン 1.9 は、現在のバージョン 1.10 より新しくありません。",
                    false},
        RefusalCase{"ReplayedSameSignedVersion", L"1.10",
                    [](const UpdateSigner& publisher, const std::wstring& version,
                       const std::string& archive) { return publisher.Sign(version, archive); },
                    L"サーバーのバージョン 1.10 は、現在のバージョン 1.10 より新しくありません。",
                    false}),
    [](const auto& param) { return std::string(param.param.name); });

// A pinned key that cannot be read must not turn into no key at all.
TEST_F(SignedUpdater, MalformedPinnedKeyStopsBeforeAnythingIsFetched) {
    // The first 40 characters of the real key, so the field is present and filled but incomplete.
    PinKey(publisher.PublicKeyText().substr(0, 40));
    ServeUpdate(HostileArchive());
    UpdaterProcess updater(folder, L"/online");
    MessageBoxInfo box = ExpectBox(updater, L"update.udi の公開鍵 (pubkey) が正しくありません。",
                                   L"アプデートエラー", BoxIcon::Error, {IDOK});
    AnswerAndWaitUntilGone(box, IDOK);
    ExpectFailureEnd(updater);
    // The server was ready to answer, so a count of 0 means that the updater stopped before asking
    // even for the version.
    EXPECT_EQ(server.RequestCount("/info.txt"), 0);
    ExpectNothingInstalled(L"1.21");
}
