#pragma once
// One download from a web address into a local file, a block at a time.
// Reading from the network and writing to the disk go through buffers much
// larger than a block, so that small blocks cost little more than a copy.

#include "scoped_handle.h"

#include <string>
#include <vector>

class InternetFileTransfer {
public:
    // Opens the address and creates (or empties) the file. False when either
    // fails; the file then stays as it is, possibly empty.
    bool Start(const std::string& url, const std::string& localPath, int blockSize);
    // Takes up to one block; 0 at the end, -1 on a failure. Either writes what
    // is still buffered and closes everything, so the file is complete once
    // this gives 0 or less.
    int SaveNextBlock();
    void Close();

private:
    static bool IsSuccessStatus(HINTERNET request);
    bool FillReadBuffer();
    bool FlushWriteBuffer();
    int Fail();

    ScopedInternetHandle internet_;
    ScopedInternetHandle request_;
    ScopedKernelHandle file_;
    size_t blockSize_ = 0;
    std::vector<char> received_;
    size_t receivedStart_ = 0;
    size_t receivedEnd_ = 0;
    std::vector<char> unwritten_;
    size_t unwrittenSize_ = 0;
};
