#pragma once

namespace ternak::platform {

// While it lives, whatever the process writes to its standard error goes nowhere. For a library
// call that prints its complaints there itself (a picture decoder, or a codec under it) where the
// caller reports the failure in its own words. Everything else written meanwhile is lost as well, so it
// is kept around that one call.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1; // the standard error it had, while it is diverted
};

} // namespace ternak::platform
