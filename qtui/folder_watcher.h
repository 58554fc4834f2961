#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace ternak::qtui {

// Tells when something in a folder changed, once it has settled: another program's save is a
// temporary file written and renamed, which the system reports as several changes.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    FolderWatcher(QString folder, QObject* parent);

    // Starts watching the folder once it is there; a missing folder is tried again at the next
    // call.
    void Watch();
    // Tells of the last change once more a little later, for a receiver that could not take it
    // now.
    void TellAgainLater();

signals:
    void Changed();

private:
    QString folder_;
    QFileSystemWatcher watcher_;
    QTimer settled_;
};

} // namespace ternak::qtui
