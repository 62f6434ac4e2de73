#pragma once
// The updater's window "オンラインアップデート" and the steps it runs: in
// online mode fetch the update information, download the archive, check its
// CRC, unpack it and run its install script; in local mode run the script
// that lies beside the updater. Each step starts the next one. With a key
// pinned in update.udi the update must be newer than the installed program
// and carry the publisher's signature (frm_main_signature.cpp).

#include "irf_library.h"
#include "path.h"
#include "picture_box.h"
#include "progress_bar.h"
#include "update_signature.h"
#include "window_base.h"

#include <optional>
#include <string>
#include <vector>

class frmMain : public WindowBase {
public:
    // Creates the window (shown or not), binds the bars and reads update.udi.
    void Load(bool show);
    void Online();
    void Update();

    // Refuses to close while a step runs: the steps hold the window.
    bool Busy() const { return busy_; }

private:
    // Ids of the step buttons; each step presses the next.
    enum StepCommand { Command1 = 1001, Command2, Command3, Command4 };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateControls();
    HWND AddLabel(int top, const wchar_t* text);
    void OnDpiChanged(LPARAM suggestedRect);
    void SetStatus(const wchar_t* text);
    void Press(int commandId);

    void Command1Click(); // fetch the update information
    void Command3Click(); // download
    void Command4Click(); // unpack
    void Command2Click(); // install
    void RunScriptLine(const std::wstring& line);
    void RunScript(const std::wstring& scriptPath);
    void UpdateFailed();

    bool AcceptUpdateInformation(const std::wstring& text);
    bool Download();
    bool IsUnpacked() const;
    bool IsDownloadCorrect() const;
    bool LoadLibraries();
    std::wstring ArchivePath() const;
    std::wstring InsideInstallFolder(const std::wstring& relative) const;
    std::wstring InsideWorkFolder(const std::wstring& relative) const;
    void StartTheProgram(bool withParameters);
    void Finish();
    void LetPendingMessagesRun();
    int Ask(const wchar_t* text, const wchar_t* title, UINT style);

    bool ReadPinnedKey();
    bool AcceptVersion();
    bool AcceptSignature();
    std::optional<std::string> DownloadSignature();
    void RefuseDownload(const std::wstring& text);
    void Refuse(const std::wstring& text);

    // From update.udi and the update information.
    std::wstring UpdateId;
    std::wstring CheckUrl;
    std::wstring NewVersion;
    std::wstring SourceUrl;
    std::wstring ExpectedCrc;
    int ExpectedSize = 0;
    long long ReceivedBytes = 0;
    std::wstring WorkFolder;
    std::wstring InstallFolder;
    std::wstring StartProgram;
    std::wstring StartParameters;
    std::wstring PinnedKeyText; // pubkey from update.udi; empty: updates are not signed
    std::optional<UpdatePublicKey> pinnedKey_;

    std::wstring updaterFolder_;
    clsPath path_{clsPath::Program::Updater};
    clsIrfLibrary irf_;
    clsPictureBox picture1_;
    clsPictureBox picture2_;
    clsProgressBar downloadBar_;
    clsProgressBar installBar_;
    HWND label1_ = nullptr;
    HWND labe2_ = nullptr;
    HWND signatureLabel_ = nullptr;
    struct PlacedLabel {
        HWND window;
        int top; // at 96 DPI
    };
    std::vector<PlacedLabel> labels_;
    ScopedFont font_;
    bool busy_ = false;
    bool finished_ = false;
};

// Whether UnLHA32.dll could be loaded from the updater's folder.
bool IsUnLhaAvailable();

// The folder of the running updater, without a trailing backslash.
std::wstring UpdaterFolder();
// The updater's file name without its extension.
std::wstring UpdaterBaseName();
