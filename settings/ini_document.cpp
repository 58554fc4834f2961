#include "settings/ini_document.h"

#include "common/errors.h"
#include "common/files.h"
#include "settings/ascii_case.h"

#include <algorithm>

namespace ternak {
namespace {

// A section name or key beginning with ";" is a comment: never looked up, and written alone as a
// key or as the head section.
bool IsComment(std::string_view name) {
    return !name.empty() && name.front() == ';';
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, UpperAscii, UpperAscii);
}

// The first item whose name matches wanted; nullptr when there is none or wanted cannot be
// looked up.
template <typename Items, typename Name>
auto* FindNamed(Items& items, std::string_view wanted, Name name) {
    auto found = items.end();
    if (!wanted.empty() && !IsComment(wanted)) {
        found = std::ranges::find_if(
            items, [&](std::string_view candidate) { return SameName(candidate, wanted); }, name);
    }
    return found == items.end() ? nullptr : &*found;
}

// Cuts the next line off text; a line ends at CR LF, LF or CR.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t endSize = text.substr(end, 2) == "\r\n" ? 2 : end < text.size() ? 1 : 0;
    text.remove_prefix(end + endSize);
    return line;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// A value typed as "text" or 'text' reads as text.
std::string Unquoted(const std::string& value) {
    const bool quoted = value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.append("\r\n");
}

// Creates the folder part of path, up to its last "\", "/" or ":", with all missing parents.
void CreateFolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos) {
        return;
    }
    CreateFolders(path.substr(0, cut + 1));
}

} // namespace

IniDocument IniDocument::Open(const std::string& path) {
    IniDocument document(path);
    if (IsRegularFile(path)) {
        document.Parse(ReadWholeFile(path));
    }
    return document;
}

std::string IniDocument::ReadText(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    const Entry* entry = FindEntry(section, key);
    return entry ? Unquoted(entry->value) : std::string(defaultValue);
}

void IniDocument::WriteText(std::string_view section, std::string_view key,
                            std::string_view value) {
    if (!section.empty() && !key.empty()) {
        Section* target = FindNamed(sections_, section, &Section::name);
        if (!target) {
            target = &sections_.emplace_back(Section{std::string(section), {}});
        }
        if (Entry* entry = FindNamed(target->entries, key, &Entry::key)) {
            entry->value = value;
        } else {
            target->entries.push_back({std::string(key), std::string(value)});
        }
    }
    // Reading back what was written keeps the document equal to the file, trimmed values
    // included.
    const std::string text = Text();
    if (!holdingWrites_) {
        Store(text);
    }
    Parse(text);
}

bool IniDocument::ReadFlag(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    const std::string text = ReadText(section, key, "");
    return text.empty() ? defaultValue : text.front() == '1';
}

void IniDocument::WriteFlag(std::string_view section, std::string_view key, bool value) {
    WriteText(section, key, value ? "1" : "0");
}

void IniDocument::HoldWrites() {
    holdingWrites_ = true;
}

void IniDocument::Commit() {
    if (holdingWrites_) {
        holdingWrites_ = false;
        Store(Text());
    }
}

void IniDocument::Parse(std::string_view text) {
    sections_.clear();
    while (!text.empty()) {
        const std::string line = Trimmed(TakeLine(text));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            sections_.push_back({line.substr(1, line.size() - 2), {}});
        } else if (sections_.empty()) {
            // Head comments open a section of their own; other lines before a header are lost.
            if (IsComment(line)) {
                sections_.push_back({line, {}});
            }
        } else if (IsComment(line)) {
            sections_.back().entries.push_back({line, ""});
        } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            sections_.back().entries.push_back(
                {Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))});
        } else {
            sections_.back().entries.push_back({"", line});
        }
    }
}

std::string IniDocument::Text() const {
    std::string text;
    for (const Section& section : sections_) {
        // Only the head comment stands without brackets: further down a bare comment line
        // belongs to the section above, so a "[;x]" section would lose its entries to it.
        const bool headComment = &section == &sections_.front() && IsComment(section.name);
        AppendLine(text, headComment ? section.name : '[' + section.name + ']');
        for (const Entry& entry : section.entries) {
            AppendLine(text, IsComment(entry.key) ? entry.key : entry.key + '=' + entry.value);
        }
        if (&section != &sections_.back() && !headComment) {
            AppendLine(text, "");
        }
    }
    return text;
}

void IniDocument::Store(const std::string& text) const {
    if (path_.empty()) {
        return;
    }
    CreateFolderOf(path_);
    WriteFileAtomically(path_, text);
}

const IniDocument::Entry* IniDocument::FindEntry(std::string_view section,
                                                 std::string_view key) const {
    const Section* found = FindNamed(sections_, section, &Section::name);
    return found ? FindNamed(found->entries, key, &Entry::key) : nullptr;
}

} // namespace ternak
