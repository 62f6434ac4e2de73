#pragma once
// One download from a web address into a local file, a block at a time.

#include "scoped_handle.h"

#include <string>
#include <vector>

class InternetFileTransfer {
public:
    // Opens the address and creates (or empties) the file. False when either
    // fails; the file then stays as it is, possibly empty.
    bool Start(const std::string& url, const std::string& localPath, int blockSize);
    // Saves up to one block; 0 at the end, -1 on a failure. Either closes
    // everything, so the file is complete once this gives 0 or less.
    int SaveNextBlock();
    void Close();

private:
    static bool IsSuccessStatus(HINTERNET request);

    ScopedInternetHandle internet_;
    ScopedInternetHandle request_;
    ScopedKernelHandle file_;
    std::vector<char> block_;
};
