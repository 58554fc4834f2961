/*
 * Holds the command table of the command line and the handlers behind it. CommandFor finds a
 * command by name and checks the number of arguments, so a handler may index args up to its
 * minimum without testing again. Handlers that change events work on the session's table in memory
 * and then call SaveEvents; an exception on the way leaves before that call. Wrong input is
 * reported as UsageError.
 */
#include "cli/commands.h"

#include "cli/calendar_commands.h"
#include "cli/invocation.h"
#include "cli/picture_commands.h"
#include "cli/table_text.h"
#include "events/normalize.h"
#include "events/row_operations.h"
#include "platform/system/app_dir.h"
#include "platform/system/autostart.h"
#include "platform/system/executable_path.h"
#include "settings/boolean_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace ternak::cli {
namespace {

// An event row number as given on the command line; row 1 is the first event row.
int RowArgument(const std::string& text) {
    int row = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    // The whole text must be one number: "3x", an empty text and a number too large for int are
    // all refused. Whether the table has such a row is not checked here.
    if (error != std::errc() || end != text.data() + text.size() || row < 1) {
        throw UsageError("not a row number: " + text);
    }
    return row;
}

void List(Session& session, const Arguments&, std::ostream& out) {
    out << TableText(session.Table());
}

void Normalize(Session& session, const Arguments&, std::ostream&) {
    NormalizeEvents(session.Table(), session.Dates());
    session.SaveEvents();
}

void Insert(Session& session, const Arguments& args, std::ostream&) {
    InsertEventRow(session.Table(), RowArgument(args[0]));
    session.SaveEvents();
}

// The row operations that report unsaved changes; the command saves anyway.
template <void (*Operation)(EventTable&, int, bool&)>
void SimpleRowCommand(Session& session, const Arguments& args, std::ostream&) {
    // The operation demands somewhere to report a change; the value is not read afterwards.
    bool changed = false;
    Operation(session.Table(), RowArgument(args[0]), changed);
    session.SaveEvents();
}

// The same for operations that also need today's date and the user's date format from the session.
template <void (*Operation)(EventTable&, int, const DateContext&, bool&)>
void DatedRowCommand(Session& session, const Arguments& args, std::ostream&) {
    bool changed = false;
    Operation(session.Table(), RowArgument(args[0]), session.Dates(), changed);
    session.SaveEvents();
}

void SetDate(Session& session, const Arguments& args, std::ostream&) {
    const DateContext& dates = session.Dates();
    // ChangeNextDate asks a function for the new date; this one ignores the date it is handed and
    // answers with the one typed, read in the user's format.
    ChangeNextDate(session.Table(), RowArgument(args[0]), dates,
                   [&](Date) { return ParseDateText(args[1], dates.format, dates.today); });
    session.SaveEvents();
}

void Actions(Session& session, const Arguments& args, std::ostream& out) {
    const RowActionState state = RowActionStateOf(session.Table(), RowArgument(args[0]));
    out << "done=" << state.doneEnabled << " close=" << state.closeEnabled
        << " reopen=" << state.reopenEnabled << '\n';
}

// Appends the event and ends the edit as the grid does: a named event without a flag becomes
// "Да" and the table is put in order; a row without a name is left as typed.
void Add(Session& session, const Arguments& args, std::ostream&) {
    // A cell whose option is not given stays empty, except the lead days, which start at "0".
    std::array<std::string, EventColumnCount> cells{};
    cells[ColLeadDays] = std::string("0"); // a literal trips a false GCC 12 -Wrestrict
    std::size_t i = 0;
    // Takes option and value in pairs while at least two arguments remain, so the last one is left
    // over as the name. For "--day 5 Tea" i goes from 0 to 2 and stops there. An option given
    // twice keeps its last value.
    for (; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const EventColumn column = option == "--day"     ? ColDay
                                   : option == "--month" ? ColMonth
                                   : option == "--year"  ? ColYear
                                   : option == "--lead"  ? ColLeadDays
                                                         : ColName;
        // ColName here means "none of the options", so an unknown word ends the loop.
        if (column == ColName) {
            break;
        }
        cells[column] = args[i + 1];
    }
    // Exactly one argument must be left. "--day 5" alone ends with i at 2 of 2, and "Tea party"
    // unquoted stops with i at 0 of 2; both are refused, before the table is touched.
    if (i + 1 != args.size()) {
        throw UsageError("add takes its options, then the event's name");
    }
    cells[ColName] = args[i];

    EventTable& table = session.Table();
    // The count before growing is the index of the new last row.
    const int row = table.RowCount();
    table.SetRowCount(row + 1);
    for (int col = 0; col < EventColumnCount; ++col) {
        table.Cells(col, row) = cells[static_cast<std::size_t>(col)];
    }
    // Comes after all cells are filled, since it judges the row by them. It may reorder the table,
    // so row need not be this event's index afterwards.
    FinishRowEdit(table, row, session.Dates());
    session.SaveEvents();
}

void PrintSettings(Session& session, const Arguments&, std::ostream& out) {
    // One "key=value" per line in a fixed order. The font flags are written by BooleanText,
    // autoAdvance as 1 or 0.
    const Settings& s = session.CurrentSettings();
    out << "wallpaperPath=" << s.wallpaperPath << '\n'
        << "fontName=" << s.font.name << '\n'
        << "fontSize=" << s.font.size << '\n'
        << "fontColor=" << s.font.color << '\n'
        << "fontBold=" << BooleanText(s.font.bold) << '\n'
        << "fontItalic=" << BooleanText(s.font.italic) << '\n'
        << "boxColor=" << s.boxColor << '\n'
        << "textX=" << s.textX << '\n'
        << "textY=" << s.textY << '\n'
        << "outputPath=" << s.outputPath << '\n'
        << "maxLineLength=" << s.maxLineLength << '\n'
        << "autoAdvance=" << (s.autoAdvance ? "1" : "0") << '\n';
}

void Save(Session& session, const Arguments&, std::ostream&) {
    // Unlike the event commands, which call SaveEvents, this writes the settings too.
    session.SaveAll();
}

// The window program, which is installed beside this one.
std::string WindowProgram() {
    // The name is appended directly, which relies on FolderOfPath leaving the separator at the
    // end.
    return platform::FolderOfPath(platform::ExecutablePath()) + "ternak";
}

// Takes no Session, so its row in the table fills the last slot and has nullptr in the usual one.
void Autostart(const Arguments& args, std::ostream& out) {
    const std::string& what = args[0];
    if (what == "on") {
        platform::EnableAutostart(WindowProgram());
    } else if (what == "off") {
        platform::DisableAutostart();
    } else if (what == "status") {
        out << (platform::AutostartEnabled() ? "on" : "off") << '\n';
    } else {
        throw UsageError("autostart takes on, off or status");
    }
}

// The most arguments add can take: four options with a value each, and the name, 4 * 2 + 1.
constexpr std::size_t Many = 9;

constexpr std::array CommandTable = {
    Command{"list", "", "print the event table", 0, 0, LockMode::Shared, List},
    Command{"normalize", "", "fill in and order the events, then save them", 0, 0,
            LockMode::Exclusive, Normalize},
    Command{"insert", "R", "insert an empty row at event row R", 1, 1, LockMode::Exclusive, Insert},
    Command{"delete", "R", "delete event row R", 1, 1, LockMode::Exclusive,
            SimpleRowCommand<DeleteEventRow>},
    Command{"done", "R", "mark event R done: move it to its next date", 1, 1, LockMode::Exclusive,
            DatedRowCommand<MarkEventDone>},
    Command{"close", "R", "close event R", 1, 1, LockMode::Exclusive, DatedRowCommand<CloseEvent>},
    Command{"reopen", "R", "put closed event R back to work", 1, 1, LockMode::Exclusive,
            DatedRowCommand<ReopenEvent>},
    Command{"set-date", "R DATE", "set the next date of event R", 2, 2, LockMode::Exclusive,
            SetDate},
    Command{"actions", "R", "which of done, close and reopen event R allows", 1, 1,
            LockMode::Shared, Actions},
    Command{"add", "[--day D] [--month M] [--year Y] [--lead N] NAME", "append an event", 1, Many,
            LockMode::Exclusive, Add},
    Command{"settings", "", "print the settings", 0, 0, LockMode::Shared, PrintSettings},
    Command{"save", "", "write the settings and the events as the program saves them", 0, 0,
            LockMode::Exclusive, Save},
    Command{"autostart", "on|off|status", "start ternak at login, or not", 1, 1, LockMode::Shared,
            nullptr, Autostart},
};

} // namespace

std::span<const Command> Commands() {
    // Built at the first call and kept for the rest of the run, so the span returned here and the
    // references CommandFor gives out stay valid.
    static const std::vector<Command> all = [] {
        std::vector<Command> commands(CommandTable.begin(), CommandTable.end());
        const std::span<const Command> pictures = PictureCommands();
        commands.insert(commands.end(), pictures.begin(), pictures.end());
        const std::span<const Command> calendars = CalendarCommands();
        commands.insert(commands.end(), calendars.begin(), calendars.end());
        return commands;
    }();
    return all;
}

const Command& CommandFor(std::string_view name, std::size_t argumentCount) {
    const std::span<const Command> commands = Commands();
    // The first match wins, so a command of this file's table would hide a picture or calendar
    // command of the same name.
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& command) { return command.name == name; });
    if (found == commands.end()) {
        throw UsageError("unknown command " + std::string(name));
    }
    // Both limits are inclusive; with 1 and 1 exactly one argument is accepted.
    if (argumentCount < found->minArguments || argumentCount > found->maxArguments) {
        throw UsageError("wrong number of arguments for " + std::string(name));
    }
    return *found;
}

} // namespace ternak::cli
