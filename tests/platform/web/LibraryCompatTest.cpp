// The C++20 library parts the browser build supplies itself (src/platform/web/LibraryCompat.h):
// floating-point std::to_chars gives the shortest text that reads back as the value, in the
// format std::to_chars defines, and std::from_chars reads what it accepts and rejects the rest.
// Built by the browser build and run with node (its CTest: ctest --test-dir build/wasm).

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

namespace {
// Checks floating-point std::to_chars and std::from_chars, and std::bit_cast, without a test
// framework. Each group passes its results to Expect, which adds to two shared counters and prints
// the failures. A failed check does not stop the run; main turns the failure count into the exit
// code at the end.
int passed = 0;
int failed = 0;

void Expect(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

template <class T> std::string Text(T value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the text ends at the returned pointer.
    return std::string(buffer, result.ptr);
}

std::string Text(double value, std::chars_format format) {
    // Fixed format can be long: the largest double takes 309 digits, which still fits.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

void ShortestText() {
    // Without a format the shorter of fixed and scientific wins, and fixed wins a tie: 1e15 takes
    // 5 characters against 16 digits, while 0.001 and 1e-03 both take 5, so 0.001 stays fixed. The
    // exponent has at least two digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {123.456, "123.456"},
        {1e15, "1e+15"},
        {1e-7, "1e-07"},
        {0.001, "0.001"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.30000000000000004, "0.30000000000000004"},
        {0.0, "0"},
    };
    for (const auto& c : cases) {
        Expect(Text(c.value) == c.text, "to_chars(" + std::string(c.text) + ") gave " + Text(c.value));
    }
    Expect(Text(0.25f) == "0.25", "float 0.25 gave " + Text(0.25f));
    // The float must be converted as a float: widened to double, 0.3f would need many more digits
    // to read back.
    Expect(Text(0.3f) == "0.3", "float 0.3 gave " + Text(0.3f));
    Expect(Text(1.0f / 3) == "0.33333334", "float 1/3 gave " + Text(1.0f / 3));
    Expect(Text(1234.0, std::chars_format::scientific) == "1.234e+03", "scientific 1234");
    // Forces the long form; the shortest text would be 1e+20.
    Expect(Text(1e20, std::chars_format::fixed) == "100000000000000000000", "fixed 1e20");
    Expect(Text(0.001, std::chars_format::fixed) == "0.001", "fixed 0.001");
    // 123.25 needs six characters, so three must give an error instead of cut-off text.
    char tiny[3];
    Expect(std::to_chars(tiny, tiny + sizeof tiny, 123.25).ec == std::errc::value_too_large, "a short buffer");
}

void ReadsBack() {
    for (double value : {0.1, 1.0 / 3, 2.0 / 3 * 1e100, 123456789.125, 6.02214076e23, 1e-300}) {
        const std::string text = Text(value);
        double back = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        // The comparison is exact, with no tolerance: the shortest text must still identify the
        // very same double, and all of it must be read.
        Expect(result.ec == std::errc() && result.ptr == text.data() + text.size() && back == value,
               "round trip of " + text);
    }
}

void FromChars() {
    const struct {
        const char* text;
        std::errc error;
        // Characters read before stopping: "-0.75e2x" stops at the x after 7, and "0x10" reads
        // just the 0, as hexadecimal prefixes are not part of the format. A number out of range is
        // still consumed whole, so 1e400 gives 5.
        std::size_t consumed;
        double value;
    } cases[] = {
        {"12.5", std::errc(), 4, 12.5},
        {"-0.75e2x", std::errc(), 7, -75},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"--1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"0x10", std::errc(), 1, 0},
        {"1e400", std::errc::result_out_of_range, 5, 0},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The value counts only on success, so the zeros in the error rows are placeholders.
        const bool ok = result.ec == c.error && static_cast<std::size_t>(result.ptr - text.data()) == c.consumed &&
                        (c.error != std::errc() || value == c.value);
        Expect(ok, std::string("from_chars(\"") + c.text + "\")");
    }
}

void BitCast() {
    // The float 1.0 has a biased exponent of 127 and an empty fraction: 127 shifted left by 23 is
    // 0x3F800000.
    Expect(std::bit_cast<std::uint32_t>(1.0f) == 0x3F800000u, "bit_cast of 1.0f");
    Expect(std::bit_cast<double>(std::uint64_t{0x4000000000000000}) == 2.0, "bit_cast to 2.0");
}
} // namespace

int main() {
    ShortestText();
    ReadsBack();
    FromChars();
    BitCast();
    std::printf("%d passed, %d failed\n", passed, failed);
    // A nonzero exit code is how the test runner learns of a failure.
    return failed == 0 ? 0 : 1;
}
