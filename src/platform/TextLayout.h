#pragma once
// Breaks UTF-8 text into lines that fit a width: at line feeds, at blanks, and inside words
// that are wider than the line. Blanks are kept as typed, so a run of blanks can push the rest
// of a line down. Labels use it; it is separate so that it can be tested with any measure.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextLayout {
public:
    using Measure = std::function<float(std::string_view)>;

    static std::vector<std::string> Wrap(std::string_view text, float maxWidth, const Measure& measure);
    // Splits text into UTF-8 code points (invalid bytes become one unit each).
    static std::vector<std::string_view> CodePoints(std::string_view text);
};
