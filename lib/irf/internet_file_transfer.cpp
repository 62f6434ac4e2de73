/*
 * Downloads a web address into a local file at the caller's pace. Start opens the file, the
 * session and the request; each SaveNextBlock then moves up to one block from the received buffer
 * to the unwritten one. The first is refilled when it runs empty, the second flushed when the next
 * piece would not fit. The end of the data or a failure closes all handles, and later calls give
 * -1 until another Start.
 */
#include "internet_file_transfer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int LargestBlock = 1 << 20;
constexpr size_t BufferSize = 1024 * 1024;

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, url.c_str(),
                              static_cast<int>(std::min(url.size(), strlen(prefix))), prefix,
                              static_cast<int>(strlen(prefix))) == CSTR_EQUAL;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

bool InternetFileTransfer::Start(const std::string& url, const std::string& localPath,
                                 int blockSize) {
    // A transfer still running may hold the same file open for writing, which would make the
    // CreateFileA below fail.
    Close();
    // Checked before the file is made, so a bad block size leaves an existing file untouched.
    if (blockSize <= 0 || blockSize > LargestBlock)
        return false;
    // The file is made first, so that it exists (empty) even when the address
    // cannot be read.
    file_.Reset(CreateFileA(localPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_.Get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not null, so left in `file_` it could pass for an open file.
        file_.Release();
        return false;
    }
    if (!IsWebAddress(url))
        return false;
    internet_.Reset(InternetOpenA("irf", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!internet_)
        return false;
    DWORD timeout = 30000;
    InternetSetOptionA(internet_.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionA(internet_.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    request_.Reset(InternetOpenUrlA(
        internet_.Get(), url.c_str(), nullptr, 0,
        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0));
    if (!request_ || !IsSuccessStatus(request_.Get()))
        return false;
    blockSize_ = static_cast<size_t>(blockSize);
    received_.resize(BufferSize);
    unwritten_.resize(BufferSize);
    return true;
}

// An error page of the server is not the file that was asked for.
bool InternetFileTransfer::IsSuccessStatus(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr))
        return false;
    return status >= 200 && status < 300;
}

// False on a read error; an empty buffer afterwards means the data ended.
bool InternetFileTransfer::FillReadBuffer() {
    receivedStart_ = 0;
    receivedEnd_ = 0;
    DWORD read = 0;
    if (!InternetReadFile(request_.Get(), received_.data(), static_cast<DWORD>(received_.size()),
                          &read))
        return false;
    receivedEnd_ = read;
    return true;
}

bool InternetFileTransfer::FlushWriteBuffer() {
    if (unwrittenSize_ == 0)
        return true;
    DWORD written = 0;
    bool ok = WriteFile(file_.Get(), unwritten_.data(), static_cast<DWORD>(unwrittenSize_),
                        &written, nullptr) &&
              written == unwrittenSize_;
    // Cleared after a failed write as well; both callers then close the transfer, so nothing is
    // written twice.
    unwrittenSize_ = 0;
    return ok;
}

int InternetFileTransfer::Fail() {
    Close();
    return -1;
}

int InternetFileTransfer::SaveNextBlock() {
    if (!request_ || !file_)
        return -1;
    // Fill the whole block unless the data ends: one read may deliver less.
    size_t taken = 0;
    while (taken < blockSize_) {
        if (receivedStart_ == receivedEnd_) {
            if (!FillReadBuffer())
                return Fail();
            if (receivedEnd_ == 0)
                break;
        }
        size_t count = std::min(blockSize_ - taken, receivedEnd_ - receivedStart_);
        // `count` is at most a block, and LargestBlock equals BufferSize (1048576), so after a
        // flush the piece fits.
        if (unwrittenSize_ + count > unwritten_.size() && !FlushWriteBuffer())
            return Fail();
        std::memcpy(unwritten_.data() + unwrittenSize_, received_.data() + receivedStart_, count);
        unwrittenSize_ += count;
        receivedStart_ += count;
        taken += count;
    }
    // A short last block is returned as it is and the end shows only on the following call: 2500
    // bytes in blocks of 1000 give 1000, 1000, 500, then 0.
    if (taken == 0) {
        bool complete = FlushWriteBuffer();
        Close();
        return complete ? 0 : -1;
    }
    return static_cast<int>(taken);
}

void InternetFileTransfer::Close() {
    // The request was opened from the session, so it is closed before it.
    request_.Reset();
    internet_.Reset();
    file_.Reset();
    unwrittenSize_ = 0;
    receivedStart_ = receivedEnd_ = 0;
}
