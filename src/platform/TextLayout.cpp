#include "platform/TextLayout.h"

namespace {

// Tokens of a line: words and single blanks, so that blanks survive as typed.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            tokens.push_back(line.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t end = line.find(' ', i);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        tokens.push_back(line.substr(i, end - i));
        i = end;
    }
    return tokens;
}

void WrapLine(std::string_view line, float maxWidth, const TextLayout::Measure& measure,
              std::vector<std::string>& out) {
    std::string current;
    for (std::string_view token : Tokens(line)) {
        std::string candidate = current + std::string(token);
        if (current.empty() || measure(candidate) <= maxWidth) {
            current = std::move(candidate);
        } else {
            out.push_back(current);
            current = std::string(token);
        }
        // A token wider than the whole line is broken between code points.
        while (measure(current) > maxWidth && TextLayout::CodePoints(current).size() > 1) {
            std::string head;
            for (std::string_view cp : TextLayout::CodePoints(current)) {
                if (!head.empty() && measure(head + std::string(cp)) > maxWidth) {
                    break;
                }
                head += cp;
            }
            out.push_back(head);
            current.erase(0, head.size());
        }
    }
    out.push_back(current);
}

} // namespace

std::vector<std::string> TextLayout::Wrap(std::string_view text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        WrapLine(line, maxWidth, measure, lines);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> TextLayout::CodePoints(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (i + length > text.size()) {
            length = 1;
        }
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}
