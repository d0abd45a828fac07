// The input-script parser on any text: a malformed line is a ScriptError naming "fuzz:LINE:"; a script
// that parses holds only finite, in-range numbers and times that never go back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/input_script.h"

namespace {

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "input script: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nl;
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    try {
        script = InputScript::Parse(text, "fuzz");
    } catch (const ScriptError& e) {
        if (std::string(e.what()).rfind("fuzz:", 0) != 0) Broken(std::string("an error without its line: ") + e.what());
        return 0;
    }
    double last = 0;
    for (const ScriptCommand& c : script.commands()) {
        if (!std::isfinite(c.time) || c.time < last) Broken("a time that is not finite or goes back");
        last = c.time;
        for (float n : c.numbers)
            if (!std::isfinite(n)) Broken("a number that is not finite");
        if (c.verb == "axis" && (c.numbers.size() != 1 || std::fabs(c.numbers[0]) > 1))
            Broken("an axis value outside -1 to 1");
        if (c.verb == "touch" && c.numbers.size() != 2) Broken("a touch without its point");
    }
    // Handing the commands out takes each exactly once.
    std::size_t handed = script.Due(last / 2).size();
    handed += script.Due(last).size();
    if (handed != script.commands().size() || !script.Finished()) Broken("commands were not handed out once each");
    return 0;
}
