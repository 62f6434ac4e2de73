/*
 * Finds out on pool threads whether paths exist and keeps the answers for the window. Ask marks a
 * path and queues a request; RunCheck probes it, records the answer and posts the message, after
 * which TakeAnswers hands over the new answers and Known gives the last one for a path. All of
 * this state sits in one block shared by the checker and its running requests.
 */
#include "existence_check.h"

#include "path.h"

#include <map>
#include <mutex>
#include <set>

// The window, message and probe are set before the first request and not changed later, so
// RunCheck reads them without the lock. The lock guards the two path collections and the answers.
struct clsExistenceCheck::Shared {
    HWND window;
    UINT message;
    Probe probe;
    mutable std::mutex lock;
    std::map<std::wstring, bool> known;
    std::set<std::wstring> asking;
    std::vector<Answer> answers;
};

// A check still waiting (on a share that does not answer) holds the shared
// state, so it outlives the checker; its post to a window that is gone does
// no harm.
struct clsExistenceCheck::Request {
    std::shared_ptr<Shared> shared;
    std::wstring path;
};

DWORD WINAPI clsExistenceCheck::RunCheck(LPVOID context) {
    std::unique_ptr<Request> request(static_cast<Request*>(context));
    Shared& shared = *request->shared;
    // Runs without the lock: a slow probe would otherwise block Known and IsAsking on the window's
    // thread.
    bool exists = shared.probe(request->path);
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        // All three changes happen under one lock, so nobody sees a path that is no longer asked
        // about but has no answer yet.
        shared.known[request->path] = exists;
        shared.asking.erase(request->path);
        shared.answers.push_back({request->path, exists});
    }
    // Posted after the answer is stored, so the window finds it. One TakeAnswers may collect
    // several answers, and a later message can then find none.
    PostMessageW(shared.window, shared.message, 0, 0);
    return 0;
}

clsExistenceCheck::clsExistenceCheck(HWND window, UINT message, Probe probe)
    : shared_(std::make_shared<Shared>()) {
    shared_->window = window;
    shared_->message = message;
    shared_->probe = probe ? std::move(probe) : [](const std::wstring& path) {
        return clsPath(clsPath::Program::Launcher).IsExists(path);
    };
}

clsExistenceCheck::~clsExistenceCheck() = default;

std::optional<bool> clsExistenceCheck::Known(const std::wstring& path) const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    auto found = shared_->known.find(path);
    if (found == shared_->known.end())
        return std::nullopt;
    return found->second;
}

bool clsExistenceCheck::IsAsking(const std::wstring& path) const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->asking.count(path) != 0;
}

void clsExistenceCheck::Ask(const std::wstring& path) {
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        if (!shared_->asking.insert(path).second)
            return;
    }
    auto* request = new Request{shared_, path};
    // Without a pool thread to be had, the answer comes from here rather than never.
    if (!QueueUserWorkItem(RunCheck, request, WT_EXECUTELONGFUNCTION))
        RunCheck(request);
}

std::vector<clsExistenceCheck::Answer> clsExistenceCheck::TakeAnswers() {
    std::lock_guard<std::mutex> guard(shared_->lock);
    std::vector<Answer> answers;
    answers.swap(shared_->answers);
    return answers;
}

bool clsExistenceCheck::HasAnswers() const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    return !shared_->answers.empty();
}
