#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace ternak::qtui {

// One window per folder of files. The first ternak started for a folder claims the folder's
// name, a local socket in the system's abstract namespace that ends with its process, however
// it ends; a later one for the same folder finds it taken, asks the running one to show its
// window and ends. Only the same user's programs are listened to.
class WindowInstance : public QObject {
    Q_OBJECT
public:
    // `folder` holds the settings and event files.
    explicit WindowInstance(const QString& folder, QObject* parent = nullptr);

    // True when this program is the folder's one; false when another one runs for it, which was
    // asked to show its window.
    bool Claim();

signals:
    // A later program for the same folder asked for the window.
    void ShowRequested();

private:
    bool AskRunningToShow() const;
    void Answer();

    QString name_;
    QLocalServer server_;
};

} // namespace ternak::qtui
