#include "irf.h"

#include "internet_file_transfer.h"

namespace {

// The published interface is a transfer begun by one call and continued by
// the next, so the DLL keeps the transfer that is running between them.
InternetFileTransfer& Transfer() {
    static InternetFileTransfer transfer;
    return transfer;
}

// Nothing C++ crosses the boundary: an exception (no memory for the buffers)
// ends the transfer as a failure, with the file closed.
template <typename Step> int Guarded(Step step) {
    try {
        return step();
    } catch (...) {
        Transfer().Close();
        return -1;
    }
}

} // namespace

extern "C" int __stdcall SaveInternetFileFirst(const char* url, const char* localPath,
                                               int blockSize) {
    if (!url || !localPath)
        return -1;
    return Guarded([&] {
        InternetFileTransfer& transfer = Transfer();
        if (!transfer.Start(url, localPath, blockSize)) {
            transfer.Close();
            return -1;
        }
        return transfer.SaveNextBlock();
    });
}

extern "C" int __stdcall SaveInternetFileNext(void) {
    return Guarded([] { return Transfer().SaveNextBlock(); });
}
