#pragma once
// irf.dll: saves a file from an http or https address block by block, so that
// the caller can show progress between the blocks. One transfer at a time.

#ifdef __cplusplus
extern "C" {
#endif

// Starts the transfer of `url` into `localPath` (created or overwritten) and
// saves the first block of at most `blockSize` bytes. Returns the bytes saved;
// 0 or less means the transfer is over and the file is complete and closed
// (0: end of the data, -1: a failure). A transfer still running is abandoned
// and its file closed first. Only http:// and https:// addresses are fetched;
// an answer other than 2xx is a failure and leaves the file empty.
int __stdcall SaveInternetFileFirst(const char* url, const char* localPath, int blockSize);
// Saves the next block of the transfer; the same results.
int __stdcall SaveInternetFileNext(void);

#ifdef __cplusplus
}
#endif
