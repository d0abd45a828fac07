#pragma once
// Timed input scripts: one command a line, "#" starts a comment, times in unscaled seconds since the
// first scene started.
//   0.00 axis Vertical 1    |  4.00 key space down   |  5.00 click NAME
//   6.00 touch 640 360 down [FINGER] |  7.00 call OPERATION [ARG]  |  9.00 quit
#include <stdexcept>
#include <string>
#include <vector>

namespace nl {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptCommand {
    double time = 0;
    int line = 0;
    std::string verb;               // axis, key, click, touch, call, quit
    std::vector<std::string> args;  // as written
    std::vector<float> numbers;     // checked numbers: axis VALUE (-1 to 1), touch X Y (pixels)
};

class InputScript {
public:
    // Parses the whole script; a malformed line throws ScriptError naming source and line number.
    // Numbers are plain decimals (no nan, inf or hex), finite and in range; times never go back.
    static InputScript Parse(const std::string& text, const std::string& source);
    // A file that is missing, a folder or larger than kMaxBytes throws ScriptError naming it.
    static InputScript Load(const std::string& file);
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // Commands due at or before unscaledTime that were not handed out yet, in file order.
    std::vector<ScriptCommand> Due(double unscaledTime);
    bool Finished() const { return next_ >= commands_.size(); }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
};

}  // namespace nl
