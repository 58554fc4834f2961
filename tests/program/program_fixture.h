#pragma once

#include "common/temp_folder.h"
#include "events/table_builder.h"
#include "program/recording_screen.h"
#include "program/reminder_program.h"

#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace ternak::testing {

// Lines ended by CR LF, as the program's files hold them.
inline std::string Crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// An event file's text: the header and then the rows.
inline std::string Events(std::initializer_list<std::string> rows) {
    return Crlf({R"--(День;Месяц;Год;"за ...(дн)";Название;"Следующая дата";Активно)--"}) +
           Crlf(rows);
}

// The program with its files in a folder of its own, on 15 March 2025, on a recording screen.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        environment.appDir = folder.Path("");
        environment.defaultOutputPath = folder.Path("rs.bmp");
        environment.dateFormat = DateFormat::Reference();
        environment.today = [] { return Ymd(2025, 3, 15); };
        environment.screenWidth = 1280;
        environment.screenHeight = 1024;
    }

    // The program, made at the first call from the environment as it stands then.
    program::ReminderProgram& Program() {
        if (!program_) {
            program_ = std::make_unique<program::ReminderProgram>(std::move(environment), screen);
        }
        return *program_;
    }

    // Started and shown, as the window is when the user first gets to it; what the screen saw
    // until then is forgotten.
    program::ReminderProgram& Started() {
        Program().Start();
        Program().WindowShown();
        screen.calls.clear();
        return *program_;
    }

    // The window is gone, and the program with it.
    void EndProgram() { program_.reset(); }

    // A settings file without a wallpaper, with these entries besides.
    void WriteSettings(std::initializer_list<std::string> entries = {}) const {
        std::string text = "[Настройки]\r\nИмя файла=__________\r\n";
        for (const std::string& entry : entries) {
            text += entry + "\r\n";
        }
        folder.Write("ternak.ini", text);
    }

    TempFolder folder;
    program::ProgramEnvironment environment;
    RecordingScreen screen;

private:
    std::unique_ptr<program::ReminderProgram> program_;
};

} // namespace ternak::testing
