#include "engine/host/RecordingHost.h"

#include "engine/host/HostMethods.h"

namespace engine {

RecordingHost::RecordingHost(HostBridge& bridge, Behaviour behaviour)
    : bridge_(bridge), behaviour_(std::move(behaviour)) {
    for (const host::MethodInfo& info : host::standardMethods()) {
        std::string className(info.className), name(info.name), signature(info.signature);
        bool returnsObject = info.signature == host::kReturnsActivity;
        // The lambda keeps `this`, which is why the methods must leave the bridge before this
        // object dies. The call is recorded before the behaviour runs, so a behaviour that
        // inspects calls() finds it there.
        bridge_.registerMethod(className, name, signature,
                               [this, className, name, returnsObject](const std::optional<std::string>& arg) {
                                   RecordedHostCall call{className, name, arg};
                                   calls_.push_back(call);
                                   if (behaviour_) behaviour_(call);
                                   return returnsObject ? std::string("activity") : std::string();
                               });
    }
}

// Empties the bridge's whole method table, including methods registered by others.
RecordingHost::~RecordingHost() { bridge_.unregisterMethods(); }

std::vector<std::string> RecordingHost::argumentsOf(const std::string& method) const {
    std::vector<std::string> args;
    for (const RecordedHostCall& call : calls_)
        if (call.method == method) args.push_back(call.arg.value_or(std::string()));
    return args;
}

int RecordingHost::countOf(const std::string& method) const {
    int n = 0;
    for (const RecordedHostCall& call : calls_) n += call.method == method ? 1 : 0;
    return n;
}

}  // namespace engine
