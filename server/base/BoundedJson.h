#pragma once
// JSON from outside: parsed only when its nesting stays within a bound (the parser's own
// recursion and the value's destruction would otherwise follow an attacker's depth) and its
// strings are valid UTF-8 (checked by the parser).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

class BoundedJson {
public:
    static constexpr int DefaultMaxDepth = 8;
    // nullopt when the text is not JSON or nests deeper than `maxDepth`.
    static std::optional<nlohmann::json> Parse(std::string_view text, int maxDepth = DefaultMaxDepth);
    // Whether the brackets of `text`, outside strings, nest at most `maxDepth` deep.
    static bool DepthWithin(std::string_view text, int maxDepth);
};
