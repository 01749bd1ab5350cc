// A host that offers every standard method and only records the calls: the headless host and
// what game tests inspect. A behaviour hook lets a host add effects of its own (the headless
// host switches multi-touch with it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

struct RecordedHostCall {
    std::string className;
    std::string method;
    std::optional<std::string> arg;
};

class RecordingHost {
public:
    using Behaviour = std::function<void(const RecordedHostCall& call)>;

    // Registers every standard method on `bridge`; unregisters them all when destroyed.
    explicit RecordingHost(HostBridge& bridge = HostBridge::shared(), Behaviour behaviour = {});
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    const std::vector<RecordedHostCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The arguments of every call of `method`, in order (an empty string for calls without one).
    std::vector<std::string> argumentsOf(const std::string& method) const;
    int countOf(const std::string& method) const;

private:
    HostBridge& bridge_;
    Behaviour behaviour_;
    std::vector<RecordedHostCall> calls_;
};

}  // namespace engine
