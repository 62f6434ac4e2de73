#pragma once
// Tests whether button targets exist away from the window's thread, so that a
// slow answer (a network share that does not reply) never holds up drawing or
// input. Each test runs on the system's thread pool; its answer is kept and
// the window is sent `message` to take it. A path already being tested is not
// tested twice at once: its one answer serves every request.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class clsExistenceCheck {
public:
    using Probe = std::function<bool(const std::wstring& path)>;

    // `probe` answers for one path and may take as long as it likes; by
    // default clsPath::IsExists as the launcher counts it.
    clsExistenceCheck(HWND window, UINT message, Probe probe = {});
    ~clsExistenceCheck();
    clsExistenceCheck(const clsExistenceCheck&) = delete;
    clsExistenceCheck& operator=(const clsExistenceCheck&) = delete;

    // The last answer learnt for the path, if any.
    std::optional<bool> Known(const std::wstring& path) const;
    // Starts a fresh test of the path unless one is running.
    void Ask(const std::wstring& path);
    bool IsAsking(const std::wstring& path) const;

    struct Answer {
        std::wstring path;
        bool exists;
    };
    // The answers that came since the last call, in the order they came.
    std::vector<Answer> TakeAnswers();
    bool HasAnswers() const;

private:
    struct Shared;
    struct Request;
    static DWORD WINAPI RunCheck(LPVOID context);
    std::shared_ptr<Shared> shared_;
};
