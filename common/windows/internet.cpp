/*
 * Fetches a short text through WinINet in two steps: Connect opens the session handle, and OpenURL
 * sets its timeouts and opens the address on it, so a successful Connect has to come first. The
 * program chosen at construction decides the timeouts and the wording when an address cannot be
 * opened; a failed Connect has one wording for both programs.
 */
#include "internet.h"

#include "ansi_text.h"
#include "program_folder.h"

#include <vector>

namespace {

struct ProgramProfile {
    DWORD connectTimeout;
    DWORD receiveTimeout;
    const wchar_t* failureText;
};

ProgramProfile ProfileOf(UrlReaderProgram program) {
    if (program == UrlReaderProgram::Launcher)
        return {20000, 20000,
                L"インターネット接続に失敗しました。\r\n\r\nError ： CONNECT_TIMEOUT [20 seconds]"};
    return {15000, 30000, L"接続失敗"};
}

const wchar_t* const ConnectFailureText = L"接続失敗";

void SetTimeout(HINTERNET internet, DWORD option, DWORD milliseconds) {
    InternetSetOptionW(internet, option, &milliseconds, sizeof milliseconds);
}

} // namespace

bool clsInternet::Connect(const std::wstring& AppName) {
    std::wstring agent = AppName.empty() ? ProgramBaseName() : AppName;
    internet_.Reset(InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr,
                                  INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE));
    if (!internet_) {
        lastError_ = ConnectFailureText;
        return false;
    }
    return true;
}

std::wstring clsInternet::OpenURL(const std::wstring& strURL) {
    ProgramProfile profile = ProfileOf(program_);
    // Set before the address is opened, because the request handle takes its timeouts from the
    // session handle.
    SetTimeout(internet_.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, profile.connectTimeout);
    SetTimeout(internet_.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, profile.receiveTimeout);

    ScopedInternetHandle url(
        InternetOpenUrlW(internet_.Get(), strURL.c_str(), nullptr, static_cast<DWORD>(-1),
                         INTERNET_FLAG_RAW_DATA | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!url) {
        lastError_ = profile.failureText;
        return std::wstring();
    }
    // One read only: the information text is short, and what a single read
    // does not deliver is left out (the byte count is deliberately not used).
    std::vector<char> buffer(ResultLength, '\0');
    DWORD read = 0;
    // Asking for 4095 of the 4096 bytes keeps the last one NUL.
    InternetReadFile(url.Get(), buffer.data(), static_cast<DWORD>(ResultLength - 1), &read);
    url.Reset();

    std::wstring text = FromAnsi(std::string_view(buffer.data(), buffer.size()));
    // Double-byte characters give fewer wide characters than bytes, so the converted buffer can be
    // short of 4096 and is filled up with spaces.
    text.resize(ResultLength, L' ');
    return text;
}
