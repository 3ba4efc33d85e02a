#pragma once
// Breaks UTF-8 text into lines that fit a width: at line feeds, at runs of BlankRunBreak or more
// blanks (the texts pad with blanks to start a sentence on its own line), at single blanks,
// and inside words that are wider than the line. A blank at a soft break is dropped; other
// blanks are kept as typed. Labels use it; it is separate so that it can be tested with any measure.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextLayout {
public:
    using Measure = std::function<float(std::string_view)>;
    static constexpr std::size_t BlankRunBreak = 3;

    static std::vector<std::string> Wrap(std::string_view text, float maxWidth, const Measure& measure);
    // Splits text into UTF-8 code points (invalid bytes become one unit each).
    static std::vector<std::string_view> CodePoints(std::string_view text);
};
