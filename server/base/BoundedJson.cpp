/*
 * Parses JSON only after a flat scan of its characters has bounded the nesting, so the recursive
 * parser never starts on text that is too deep.
 */
#include "base/BoundedJson.h"

bool BoundedJson::DepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> BoundedJson::Parse(std::string_view text, int maxDepth) {
    if (!DepthWithin(text, maxDepth)) {
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    // Bad text gives a discarded value, not an exception; the JSON text null is a real value and
    // is returned.
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}
