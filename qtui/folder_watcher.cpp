/*
 * Turns a burst of directory notifications into one Changed signal through a single-shot timer
 * that each notification restarts.
 */
#include "qtui/folder_watcher.h"

#include <QFileInfo>

namespace ternak::qtui {
namespace {

constexpr int SettleMilliseconds = 300;
constexpr int RetryMilliseconds = 1000;

} // namespace

FolderWatcher::FolderWatcher(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    settled_.setSingleShot(true);
    connect(&settled_, &QTimer::timeout, this, &FolderWatcher::Changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { settled_.start(SettleMilliseconds); });
    Watch();
}

void FolderWatcher::Watch() {
    // Qt drops a removed folder from its list, so an empty list also lets a recreated folder be
    // watched again.
    if (watcher_.directories().isEmpty() && QFileInfo(folder_).isDir()) {
        watcher_.addPath(folder_);
    }
}

void FolderWatcher::TellAgainLater() {
    settled_.start(RetryMilliseconds);
}

} // namespace ternak::qtui
