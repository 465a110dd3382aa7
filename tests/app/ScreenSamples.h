// The sample push of each push type a screen takes, by panel key: the every-key walk feeds each
// one to its screen, then fuzzed variants of it. A screen on the script channel needs a row for
// every one of its push types.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace screentest {

struct PushSample {
    std::string type;
    std::string body; // JSON text
};
using SampleTable = std::map<std::string, std::vector<PushSample>, std::less<>>;

const SampleTable& screenSamples();

} // namespace screentest
