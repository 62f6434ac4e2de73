#pragma once
#include <string>

#include "command_line.h"

namespace unlha {

// Told about each file as a command works through it.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    // Returns false when the user asked to stop.
    virtual bool OnFile(const std::string& ansiName) = 0;
};

// Each returns 0 or the first error code met; `output` collects a report.
int RunExtract(const Command& command, std::string& output, ProgressListener* progress);
int RunUpdate(const Command& command, std::string& output, ProgressListener* progress);
int RunDelete(const Command& command, std::string& output, ProgressListener* progress);

// Whether an entry shown as `ansiPath` ('/' separated) is named by the command's items.
bool ItemsMatch(const Command& command, const std::string& ansiPath);

} // namespace unlha
