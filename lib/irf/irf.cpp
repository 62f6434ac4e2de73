#include "irf.h"

#include "internet_file_transfer.h"

namespace {
InternetFileTransfer& Transfer() {
    static InternetFileTransfer transfer;
    return transfer;
}
} // namespace

extern "C" int __stdcall SaveInternetFileFirst(const char* url, const char* localPath,
                                               int blockSize) {
    if (!url || !localPath)
        return -1;
    InternetFileTransfer& transfer = Transfer();
    if (!transfer.Start(url, localPath, blockSize)) {
        transfer.Close();
        return -1;
    }
    return transfer.SaveNextBlock();
}

extern "C" int __stdcall SaveInternetFileNext(void) {
    return Transfer().SaveNextBlock();
}
