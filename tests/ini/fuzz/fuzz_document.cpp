// libFuzzer target: any bytes as an INI file, then a script of edits drawn
// from the rest of the input. The document must give back the bytes it was
// given, and after every edit it must answer as its own bytes read anew.
#include "ini_document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const std::string_view Names[] = {"S",   "T",   "s",        "",   "K", "k",    "[x",
                                  "a]b", " S ", "\x83\x41", ";c", "=", "Name", "\x81"};

class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view Name() { return Names[Byte() % std::size(Names)]; }
    std::string Text() {
        std::size_t length = Byte() % 24;
        std::string text;
        while (length-- && !AtEnd())
            text += static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void ExpectSameAnswers(const IniDocument& document) {
    IniDocument reread(document.Bytes());
    Check(document.SectionNames() == reread.SectionNames());
    for (std::string_view section : Names) {
        Check(document.KeyNames(section) == reread.KeyNames(section));
        for (std::string_view key : Names)
            Check(document.Value(section, key, "-") == reread.Value(section, key, "-"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte says how much of the rest is the file.
    if (size == 0)
        return 0;
    std::size_t fileSize = (size - 1) * data[0] / 255;
    std::string file(reinterpret_cast<const char*>(data + 1), fileSize);
    IniDocument document(file);
    Check(document.Bytes() == file);
    Script script(data + 1 + fileSize, size - 1 - fileSize);
    while (!script.AtEnd()) {
        switch (script.Byte() % 4) {
        case 0:
        case 1: {
            std::string_view section = script.Name();
            std::string_view key = script.Name();
            document.SetValue(section, key, script.Text());
            break;
        }
        case 2: {
            std::string_view section = script.Name();
            document.DeleteKey(section, script.Name());
            break;
        }
        default:
            document.DeleteSection(script.Name());
            break;
        }
        ExpectSameAnswers(document);
    }
    return 0;
}
