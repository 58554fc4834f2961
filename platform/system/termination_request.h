#pragma once

#include <memory>

#include <QObject>

namespace ternak::platform {

// The system asks the program to end: SIGTERM at logout or shutdown, SIGHUP when the session or
// terminal goes, SIGINT from Ctrl+C. The request reaches the event loop as a signal, so that the
// program can save first instead of dying where it stands. One per program; where the system
// sends no such requests it never comes.
class TerminationRequest : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequest(QObject* parent = nullptr);
    ~TerminationRequest() override;

signals:
    void Requested();

private:
    struct System;
    std::unique_ptr<System> system_;
};

} // namespace ternak::platform
