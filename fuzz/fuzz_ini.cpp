// IniDocument on any file content: a written entry reads back, from the document and from the
// file opened anew, and every other entry reads as it did before the write.

#include "invariant.h"
#include "scratch_file.h"
#include "settings/ascii_case.h"
#include "settings/ini_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ternak::fuzz {
namespace {

// Sections and keys looked up, at most, so that a long file stays quick to check.
constexpr std::size_t MaxSections = 8;
constexpr std::size_t MaxKeys = 16;
// Returned for a missing entry; no file line can hold it as a value, as it ends with a LF.
constexpr std::string_view Missing = "(missing)\n";

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, UpperAscii, UpperAscii);
}

void AddName(std::vector<std::string>& names, std::string_view name, std::size_t limit) {
    const bool known = std::ranges::any_of(names, [&](const auto& n) { return n == name; });
    if (!known && names.size() < limit) {
        names.emplace_back(name);
    }
}

// The section names and keys the text seems to hold, found without IniDocument.
struct Names {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
};

Names NamesIn(std::string_view text) {
    Names names;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = Trimmed(text.substr(start, end - start));
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            AddName(names.sections, line.substr(1, line.size() - 2), MaxSections);
        } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            AddName(names.keys, Trimmed(line.substr(0, equals)), MaxKeys);
        }
        start = end + 1;
    }
    return names;
}

bool HoldsLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A section name a write stores as a "[name]" line that reads back as the same name.
bool IsWritableSection(std::string_view name) {
    return !name.empty() && name.front() != ';' && !HoldsLineEnd(name);
}

// A key a write stores as a "key=value" line that reads back as the same key, whatever the
// value: no "=", nothing trimmed away, and no "[" that could make the line a section header.
bool IsWritableKey(std::string_view key) {
    return !key.empty() && key.front() != ';' && key.front() != '[' &&
           key.find('=') == std::string_view::npos && !HoldsLineEnd(key) && Trimmed(key) == key;
}

// A value that reads back as written: one line, nothing to trim, no enclosing quotes.
std::string WritableValue(std::string_view bytes) {
    std::string value;
    std::ranges::copy_if(bytes, std::back_inserter(value),
                         [](char c) { return c != '\r' && c != '\n'; });
    std::string_view kept = Trimmed(value);
    while (!kept.empty() && (kept.front() == '"' || kept.front() == '\'')) {
        kept = Trimmed(kept.substr(1));
    }
    return std::string(kept);
}

template <typename Check>
std::string FirstOr(const std::vector<std::string>& names, Check check, std::string fallback) {
    const auto found = std::ranges::find_if(names, check);
    return found != names.end() ? *found : fallback;
}

struct Lookup {
    std::string section;
    std::string key;
    std::string value;
};

} // namespace
} // namespace ternak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ternak;
    using namespace ternak::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteScratchFile("ternak.ini", bytes);

    IniDocument document = IniDocument::Open(path);
    const Names names = NamesIn(bytes);
    std::vector<Lookup> lookups;
    for (const std::string& section : names.sections) {
        for (const std::string& key : names.keys) {
            lookups.push_back({section, key, document.ReadText(section, key, Missing)});
        }
    }

    // The write goes to an entry the file seems to hold, so that it replaces one now and then.
    const std::string section = FirstOr(names.sections, IsWritableSection, "Настройки");
    const std::string key = FirstOr(names.keys, IsWritableKey, "Имя файла");
    const std::string value =
        WritableValue(bytes.substr(bytes.size() - std::min<std::size_t>(size, 12)));
    document.WriteText(section, key, value);
    Require(document.ReadText(section, key, Missing) == value, "the document reads the write");

    const IniDocument reopened = IniDocument::Open(path);
    Require(reopened.ReadText(section, key, Missing) == value, "the file reads the write");
    for (const Lookup& lookup : lookups) {
        const std::string now = reopened.ReadText(lookup.section, lookup.key, Missing);
        Require(now == document.ReadText(lookup.section, lookup.key, Missing),
                "the document reads what the file reads");
        if (!SameName(lookup.section, section) || !SameName(lookup.key, key)) {
            Require(now == lookup.value, "a write leaves the other entries as they were");
        }
    }
    return 0;
}
