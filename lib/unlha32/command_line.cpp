/*
 * Turns one command line into a Command. SplitCommandLine cuts the text into items and notes which
 * had quotes; ParseCommandLine then takes the first as the verb, hands unquoted items starting
 * with '-' to ApplySwitch and assigns the others by position. Parsing stops at the first error and
 * leaves the Command partly filled, so its contents count only on kOk.
 */
#include "command_line.h"

#include "error_codes.h"
#include "platform.h"

namespace unlha {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Single-digit switch such as -a2; `allowed` lists the accepted digits.
int DigitSwitch(std::string_view rest, std::string_view allowed, int& value) {
    // Malformed values and unsupported digits give different errors: with "012" allowed, -a12 is
    // kErrorInvalidValue and -a3 is kErrorNotSupport. `value` is written only on success.
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '9') {
        return kErrorInvalidValue;
    }
    if (allowed.find(rest[0]) == std::string_view::npos) {
        return kErrorNotSupport;
    }
    value = rest[0] - '0';
    return kOk;
}

// -jl followed by a whole number of MiB.
int LimitSwitch(std::string_view digits, std::uint64_t& limit) {
    // Ten digits at most keep the sum below 10^10, so the loop cannot overflow 64 bits.
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return kErrorInvalidValue;
    }
    std::uint64_t mib = 0;
    for (const char d : digits) {
        mib = mib * 10 + static_cast<std::uint64_t>(d - '0');
    }
    if (mib == 0 || mib > kLargestExtractLimitMiB) {
        return kErrorNotSupport;
    }
    // MiB to bytes: -jl2 gives 2 << 20 = 2097152. The largest accepted value, 2^22, becomes 2^42
    // and still fits.
    limit = mib << 20;
    return kOk;
}

// Applies one switch to the command. The three-character prefixes are tried first, then the single
// letter after '-' selects the switch and the text behind it must be exactly one digit.
int ApplySwitch(std::string_view sw, Command& c) {
    int v = 0;
    int r = kOk;
    const auto starts = [&](std::string_view prefix) {
        return sw.substr(0, prefix.size()) == prefix;
    };
    if (starts("-jy")) {
        // Letters combine, so -jycn sets both flags. A bare -jy has no letter and is an invalid
        // value.
        for (const char letter : sw.substr(3)) {
            if (letter == 'c') {
                c.createFolders = true;
            } else if (letter == 'n') {
                c.createArchive = true;
            } else {
                return kErrorCommandName;
            }
        }
        return sw.size() > 3 ? kOk : kErrorInvalidValue;
    }
    if (starts("-jl")) {
        return LimitSwitch(sw.substr(3), c.extractLimit);
    }
    if (starts("-jm")) {
        // Digits 0, 6 and 7 pick their own methods; 5, the only other digit let through, falls to
        // the last branch.
        if ((r = DigitSwitch(sw.substr(3), "0567", v)) == kOk) {
            c.method = v == 0   ? lzh::Method::Lh0
                       : v == 6 ? lzh::Method::Lh6
                       : v == 7 ? lzh::Method::Lh7
                                : lzh::Method::Lh5;
        }
        return r;
    }
    if (starts("-jp")) {
        if ((r = DigitSwitch(sw.substr(3), "01", v)) == kOk) {
            c.baseFolderAsRoot = v == 1;
        }
        return r;
    }
    if (starts("-gp")) {
        return DigitSwitch(sw.substr(3), "01", c.progressPlace);
    }
    if (starts("-gq")) {
        if ((r = DigitSwitch(sw.substr(3), "01", v)) == kOk) {
            c.errorBoxes = v == 1;
        }
        return r;
    }
    if (starts("-go")) {
        if ((r = DigitSwitch(sw.substr(3), "01", v)) == kOk) {
            c.goOn = v == 1;
        }
        return r;
    }
    // A lone "-" has no letter to switch on, and sw[1] below would lie outside the text.
    if (sw.size() < 2) {
        return kErrorCommandName;
    }
    const std::string_view rest = sw.substr(2);
    switch (sw[1]) {
    case 'a':
        return DigitSwitch(rest, "012", c.attributes);
    case 'r':
        return DigitSwitch(rest, "012", c.recursion);
    case 'x':
        if ((r = DigitSwitch(rest, "01", v)) == kOk) {
            c.keepPaths = v == 1;
        }
        return r;
    case 'l':
        return DigitSwitch(rest, "012", c.folderEntries);
    case 'n':
        if ((r = DigitSwitch(rest, "01", v)) == kOk) {
            c.showProgress = v == 0;
        }
        return r;
    case '0':
        // The digit is checked but not kept.
        return DigitSwitch(rest, "2", v); // header level: we write level 2 only
    case 'o':
        return DigitSwitch(rest, "012", c.replaceRule);
    default:
        return kErrorCommandName;
    }
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line, std::vector<bool>* quoted) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string item;
        bool wasQuoted = false;
        bool inQuotes = false;
        // Trail bytes of double-byte characters are never blanks or quotes.
        while (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
            // Quotes may open and close inside an item: a"b c"d becomes the single item "ab cd".
            // An unclosed quote runs to the end of the line, and a pair with nothing between gives
            // an empty item.
            if (line[i] == '"') {
                inQuotes = !inQuotes;
                wasQuoted = true;
            } else {
                item += line[i];
            }
            ++i;
        }
        items.push_back(std::move(item));
        // Kept in step with `items`, one flag per item at the same index.
        if (quoted) {
            quoted->push_back(wasQuoted);
        }
    }
    return items;
}

bool EndsWithSeparator(const std::string& text) {
    bool last = false;
    // Scans from the start, because a byte equal to a backslash can be told from a trail byte only
    // by knowing where each character begins.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (platform::IsAnsiLeadByte(c) && i + 1 < text.size()) {
            ++i;
            last = false;
        } else {
            last = c == '\\' || c == '/';
        }
    }
    return last;
}

int ParseCommandLine(std::string_view line, Command& command) {
    command = Command{};
    std::vector<bool> quoted;
    const std::vector<std::string> items = SplitCommandLine(line, &quoted);
    if (items.empty()) {
        return kErrorCommandName;
    }
    const std::string& verb = items[0];
    if (verb.size() != 1 || (verb[0] != 'e' && verb[0] != 'u' && verb[0] != 'd')) {
        return kErrorCommandName;
    }
    command.verb = verb[0];
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::string& item = items[i];
        // Quoting lets a name start with '-': "-a2" in quotes is a file name or archive, not a
        // switch. Switches may stand anywhere after the verb.
        if (!quoted[i] && !item.empty() && item[0] == '-') {
            if (const int r = ApplySwitch(item, command); r != kOk) {
                return r;
            }
        } else if (command.archive.empty()) {
            command.archive = item;
        } else if (command.baseFolder.empty() && command.items.empty() && command.verb != 'd' &&
                   EndsWithSeparator(item)) {
            // Only the first item after the archive can become the base folder, and not for 'd'. A
            // later item ending in a separator is an ordinary name.
            command.baseFolder = item;
        } else {
            command.items.push_back(item);
        }
    }
    if (command.archive.empty()) {
        return kErrorNotFindArcFile;
    }
    return kOk;
}

} // namespace unlha
