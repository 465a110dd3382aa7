// The sample push of each push type a screen takes, by panel key: the every-key walk feeds each
// one to its screen, then fuzzed variants of it. A screen on the script channel needs a row for
// every one of its push types. A row may also hold what opens its screen with data (a push that
// the network client turns into the opening, or a typed message): the walk sends it and its fuzzed
// variants each to a closed screen.
#pragma once
#include "core/ByteArray.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace screentest {

struct PushSample {
    PushSample(std::string type, std::string body, bool opens = false,
               std::function<void(const std::string& body)> send = nullptr, std::string openWith = {})
        : type(std::move(type)), body(std::move(body)), opens(opens), send(std::move(send)),
          openWith(std::move(openWith)) {}

    std::string type;
    std::string body; // JSON text
    // The sample opens the screen rather than feeding an open one.
    bool opens = false;
    // How the body reaches the client when it is not a script push of this type (a typed message).
    std::function<void(const std::string& body)> send;
    // The open record's fields (JSON text) that the screen needs before this push reaches anything,
    // e.g. the page that takes it; empty: opened by its key alone.
    std::string openWith;
};
using SampleTable = std::map<std::string, std::vector<PushSample>, std::less<>>;

const SampleTable& screenSamples();

// The samples of a screen's row that feed the open screen with pushes of one type, in order, each
// with the seed of its hostile variants: key + type for the first, then key + type + "#" + its
// index among them.
struct FedSample {
    const PushSample* sample;
    std::string seed;
};
std::vector<FedSample> fedSamples(const std::string& key, const std::vector<PushSample>& row, const std::string& type);

// Where the messages a sample's send builds go: the network client's ParseMsg unless a sink is set
// (the screens' benchmark times them apart from building them). Returns the sink it replaces.
using MessageSink = std::function<void(core::ByteArray& message)>;
MessageSink setSampleMessageSink(MessageSink sink);

} // namespace screentest
