#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ternak {

// The settings file: sections of key=value entries, kept in the order of the file. Every write
// stores the whole document at once and reads back what was stored, so the document always says
// what the file says. Texts are UTF-8 bytes; names match with ASCII letters in either case.
class IniDocument {
public:
    // The file's content, or an empty document when no regular file is at path.
    // Raises FileError "Unable to open file "<path>"" when the file exists but cannot be read.
    static IniDocument Open(const std::string& path);

    // The entry's value without one pair of enclosing quotes; defaultValue when there is no such
    // section or entry.
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

    // Sets the entry, adding it and its section when missing, and rewrites the file. Raises
    // FileError.
    void WriteText(std::string_view section, std::string_view key, std::string_view value);

    // True exactly when the value begins with "1"; defaultValue when it is empty or missing.
    bool ReadFlag(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteFlag(std::string_view section, std::string_view key, bool value);

    // Keeps the writes from now on in the document until Commit, which stores them at once: the
    // file then holds all of them or none, whenever the program is stopped.
    void HoldWrites();
    // Stores the held writes and writes through again. Raises FileError.
    void Commit();

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    explicit IniDocument(std::string path) : path_(std::move(path)) {}

    // Replaces the content with the sections and entries of the file text.
    void Parse(std::string_view text);
    // The file text of the content, every line ended by CR LF.
    std::string Text() const;
    void Store(const std::string& text) const;
    const Entry* FindEntry(std::string_view section, std::string_view key) const;

    std::string path_;
    std::vector<Section> sections_;
    bool holdingWrites_ = false;
};

} // namespace ternak
