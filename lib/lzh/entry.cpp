/*
 * Maps method ids to the Method enum and back through one table, and converts times between Unix
 * seconds and FILETIME ticks.
 */
#include "entry.h"

namespace lzh {
namespace {

constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
constexpr std::uint64_t kTicksPerSecond = 10000000ull;

struct MethodName {
    const char* id;
    Method method;
};

constexpr MethodName kMethods[] = {
    {"-lh0-", Method::Lh0}, {"-lh1-", Method::Lh1}, {"-lh4-", Method::Lh4}, {"-lh5-", Method::Lh5},
    {"-lh6-", Method::Lh6}, {"-lh7-", Method::Lh7}, {"-lhd-", Method::Lhd},
};

} // namespace

Method MethodFromId(const std::string& id) {
    for (const auto& m : kMethods) {
        if (id == m.id) {
            return m.method;
        }
    }
    return Method::Unknown;
}

const char* MethodId(Method method) {
    for (const auto& m : kMethods) {
        if (m.method == method) {
            return m.id;
        }
    }
    return "-\?\?\?-";
}

std::uint64_t FileTimeFromUnix(std::int64_t seconds) {
    const std::int64_t ticks = seconds * static_cast<std::int64_t>(kTicksPerSecond) +
                               static_cast<std::int64_t>(kUnixEpochAsFileTime);
    // Times before 1601 come out negative and are clamped to 0, as a FILETIME is unsigned.
    return ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks);
}

std::int64_t UnixFromFileTime(std::uint64_t fileTime) {
    // In unsigned arithmetic: an archive's FILETIME may be any 64-bit value.
    if (fileTime >= kUnixEpochAsFileTime) {
        return static_cast<std::int64_t>((fileTime - kUnixEpochAsFileTime) / kTicksPerSecond);
    }
    // The operands are swapped so the unsigned subtraction cannot wrap. Half a second before 1970
    // divides to 0, not -1.
    return -static_cast<std::int64_t>((kUnixEpochAsFileTime - fileTime) / kTicksPerSecond);
}

} // namespace lzh
