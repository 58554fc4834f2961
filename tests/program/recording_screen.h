#pragma once

#include "program/program_screen.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ternak::testing {

// A screen that keeps what the program asked of it and answers as the test says. Without
// GoogleTest, so that the Qt tests drive the program's grid actions through it too.
class RecordingScreen : public program::ProgramScreen {
public:
    // The name of every call, in order: "ask", "message", "report", "end", "pick wallpaper",
    // "pick import", "pick export", "pick font", "pick colour", "pick date", "ask sync settings",
    // "settings", "screen size", "start-up font", "refresh", "select cell", "show", "hide",
    // "minimise", "hide when idle".
    std::vector<std::string> calls;
    // What was shown: questions as caption|text, messages, error reports.
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<std::string> reports;
    // What the program showed last and what the choosers started from.
    std::optional<Settings> shownSettings;
    std::string startUpFont;
    int screenWidth = -1;
    int screenHeight = -1;
    std::vector<TextFont> fontsOffered;
    std::vector<Color> coloursOffered;
    std::vector<Date> datesOffered;
    std::vector<program::SyncDialogValues> syncSettingsOffered;
    // The cells made current, as {row, column}.
    std::vector<std::pair<int, int>> selectedCells;

    // The user's answers. A chooser left without a value is cancelled.
    bool answerYes = false;
    program::ErrorReportChoice reportChoice = program::ErrorReportChoice::GoOn;
    std::string wallpaperFile;
    std::string importFile;
    std::string exportFile;
    std::optional<TextFont> fontChoice;
    std::optional<Color> colourChoice;
    std::optional<Date> dateChoice;
    std::optional<program::SyncDialogValues> syncChoice;
    // Runs when the program asks the grid to show the table anew, and while a question is open.
    std::function<void()> onRefreshGrid;
    std::function<void()> onAsk;

    long Count(std::string_view call) const { return std::ranges::count(calls, call); }

    bool AskYesNo(const std::string& caption, const std::string& text) override {
        calls.emplace_back("ask");
        questions.push_back(caption + "|" + text);
        if (onAsk) {
            onAsk();
        }
        return answerYes;
    }
    void ShowMessage(const std::string& text) override {
        calls.emplace_back("message");
        messages.push_back(text);
    }
    program::ErrorReportChoice ReportError(const std::string& text) override {
        calls.emplace_back("report");
        reports.push_back(text);
        return reportChoice;
    }
    void EndProgramAtOnce() override { calls.emplace_back("end"); }
    std::string PickWallpaperFile() override {
        calls.emplace_back("pick wallpaper");
        return wallpaperFile;
    }
    std::string PickImportFile() override {
        calls.emplace_back("pick import");
        return importFile;
    }
    std::string PickExportFile() override {
        calls.emplace_back("pick export");
        return exportFile;
    }
    std::optional<TextFont> PickFont(const TextFont& current) override {
        calls.emplace_back("pick font");
        fontsOffered.push_back(current);
        return fontChoice;
    }
    std::optional<Color> PickColor(Color current) override {
        calls.emplace_back("pick colour");
        coloursOffered.push_back(current);
        return colourChoice;
    }
    Date PickDate(Date initial) override {
        calls.emplace_back("pick date");
        datesOffered.push_back(initial);
        return dateChoice.value_or(initial);
    }
    std::optional<program::SyncDialogValues>
    AskSyncSettings(const program::SyncDialogValues& current) override {
        calls.emplace_back("ask sync settings");
        syncSettingsOffered.push_back(current);
        return syncChoice;
    }
    void ShowSettings(const Settings& settings) override {
        calls.emplace_back("settings");
        shownSettings = settings;
    }
    void ShowScreenSize(int width, int height) override {
        calls.emplace_back("screen size");
        screenWidth = width;
        screenHeight = height;
    }
    void ShowStartUpFont(const std::string& text) override {
        calls.emplace_back("start-up font");
        startUpFont = text;
    }
    void RefreshGrid() override {
        calls.emplace_back("refresh");
        if (onRefreshGrid) {
            onRefreshGrid();
        }
    }
    void SelectCell(int row, int column) override {
        calls.emplace_back("select cell");
        selectedCells.emplace_back(row, column);
    }
    void ShowWindow() override { calls.emplace_back("show"); }
    void HideWindow() override { calls.emplace_back("hide"); }
    void MinimiseWindow() override { calls.emplace_back("minimise"); }
    void HideWindowWhenIdle() override { calls.emplace_back("hide when idle"); }
};

} // namespace ternak::testing
