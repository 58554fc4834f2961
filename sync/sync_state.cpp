/*
 * Keeps what the last sync left in a text file of one record per line, with tabs between the
 * fields. Writing escapes the tabs, line breaks and backslashes inside the values, so reading can
 * cut the text at raw line breaks and raw tabs and then get each value back as it was. Reading is
 * strict: a missing signature, a line without its line break or a record ReadLine does not know
 * makes the whole file count as damaged.
 */
#include "sync/sync_state.h"

#include "common/errors.h"
#include "common/files.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace ternak::sync {
namespace {

// The file's first line; a later format names another version.
constexpr std::string_view Signature = "ternak sync state 1";

// One field of a line: a tab parts fields, a line break lines, so both are written escaped.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The fields of a line, unescaped; nothing for a dangling or unknown escape.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
    // Starting with one empty field means that even an empty line gives ReadLine a fields[0] to
    // look at. A tab at the end of a line gives a last, empty field.
    std::vector<std::string> fields(1);
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c != '\\') {
            fields.back() += c;
        } else if (++at == line.size()) {
            // The condition has already stepped past the backslash, so here it was the line's last
            // character.
            return std::nullopt;
        } else {
            switch (line[at]) {
            case '\\':
                fields.back() += '\\';
                break;
            case 't':
                fields.back() += '\t';
                break;
            case 'n':
                fields.back() += '\n';
                break;
            case 'r':
                fields.back() += '\r';
                break;
            default:
                return std::nullopt;
            }
        }
    }
    return fields;
}

// An event line: "event", its href, etag and UID, then "row" and the seven cells of the row that
// holds it, if any.
constexpr std::size_t ObjectFields = 1 + 3;
// With seven cells that is 4 + 1 + 7 = 12 fields, against 4 for an event without a row.
constexpr std::size_t RowFields = ObjectFields + 1 + EventColumnCount;

// Returns false for an unknown kind or field count. The exact counts keep a line with too few or
// too many cells from being read with its cells shifted.
bool ReadLine(const std::vector<std::string>& fields, SyncState& state) {
    const std::string& kind = fields[0];
    if (kind == "collection" && fields.size() == 2) {
        state.collection = fields[1];
    } else if (kind == "token" && fields.size() == 2) {
        state.syncToken = fields[1];
    } else if (kind == "event" && fields.size() == ObjectFields) {
        state.events.push_back({fields[1], fields[2], fields[3], std::nullopt});
    } else if (kind == "event" && fields.size() == RowFields && fields[ObjectFields] == "row") {
        RowCells cells;
        std::copy(fields.begin() + ObjectFields + 1, fields.end(), cells.begin());
        state.events.push_back({fields[1], fields[2], fields[3], cells});
    } else {
        return false;
    }
    return true;
}

} // namespace

SyncState ReadSyncState(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(FsPath(path), ec)) {
        return {};
    }
    const std::string text = ReadWholeFile(path);
    SyncState state;
    std::size_t start = 0;
    bool signed_ = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // WriteSyncState ends each line with a line break, so a last line without one was cut off.
        if (end == std::string::npos) {
            throw Error(MessageId::DamagedSyncState, {path});
        }
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!signed_) {
            signed_ = line == Signature;
            if (!signed_) {
                throw Error(MessageId::DamagedSyncState, {path});
            }
            continue;
        }
        const std::optional<std::vector<std::string>> fields = Fields(line);
        if (!fields || !ReadLine(*fields, state)) {
            throw Error(MessageId::DamagedSyncState, {path});
        }
    }
    // Only a file with no line at all gets here unsigned: an empty file is damaged, not an empty
    // state.
    if (!signed_) {
        throw Error(MessageId::DamagedSyncState, {path});
    }
    return state;
}

void WriteSyncState(const std::string& path, const SyncState& state) {
    std::string text(Signature);
    text += "\ncollection\t" + Escaped(state.collection) + "\ntoken\t" + Escaped(state.syncToken) +
            '\n';
    for (const SyncedEvent& event : state.events) {
        text += "event\t" + Escaped(event.href) + '\t' + Escaped(event.etag) + '\t' +
                Escaped(event.uid);
        // The word "row" keeps an event without a row apart from one whose cells are all empty.
        if (event.row) {
            text += "\trow";
            for (const std::string& cell : *event.row) {
                text += '\t' + Escaped(cell);
            }
        }
        text += '\n';
    }
    WriteFileAtomically(path, text);
}

} // namespace ternak::sync
