#include "platform/engine/TextLayout.h"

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

void TrimTrailingBlanks(std::string& line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
}

void WrapLine(std::string_view line, float maxWidth, const TextLayout::Measure& measure,
              std::vector<std::string>& out) {
    std::string current;
    bool wrapped = false; // the current line began at a soft break
    for (std::string_view token : Tokens(line)) {
        if (token == " " && wrapped && current.empty()) {
            continue; // a wrapped line does not start with the blank it was broken at
        }
        std::string candidate = current + std::string(token);
        if (current.empty() || measure(candidate) <= maxWidth) {
            current = std::move(candidate);
        } else {
            TrimTrailingBlanks(current);
            out.push_back(current);
            wrapped = true;
            current = token == " " ? std::string() : std::string(token);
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

// Where the next line begins: after a line feed, or after a run of blanks long enough to mean
// one (texts typed for a fixed-width box pad with blanks to start a sentence on its own line).
struct LineEnd {
    std::size_t end;  // first character not on this line
    std::size_t next; // first character of the next line, npos after the last line
};

LineEnd FindLineEnd(std::string_view text, std::size_t start) {
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == '\n') {
            return {i, i + 1};
        }
        if (text[i] == ' ') {
            std::size_t run = text.find_first_not_of(' ', i);
            if (run == std::string_view::npos) {
                run = text.size();
            }
            if (run - i >= TextLayout::BlankRunBreak && run < text.size()) {
                return {i, run};
            }
            i = run - 1;
        }
    }
    return {text.size(), std::string_view::npos};
}

} // namespace

std::vector<std::string> TextLayout::Wrap(std::string_view text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const LineEnd lineEnd = FindLineEnd(text, start);
        WrapLine(text.substr(start, lineEnd.end - start), maxWidth, measure, lines);
        if (lineEnd.next == std::string_view::npos) {
            break;
        }
        start = lineEnd.next;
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
