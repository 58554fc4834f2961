#include "platform/system/termination_request.h"

namespace ternak::platform {

// No signals to turn into requests: the system's own way of ending the program stands.
struct TerminationRequest::System {};

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent), system_(new System) {}

TerminationRequest::~TerminationRequest() = default;

} // namespace ternak::platform
