#pragma once
// How far two frames of the same size (one 32-bit pixel each) are apart: the tests that compare
// a frame drawn one way with the same frame drawn another state their tolerance in these terms.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct PixelDifference {
    int pixels = 0;  // pixels that differ at all
    int largest = 0; // the largest difference of one channel

    static PixelDifference Between(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        PixelDifference d;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) {
                continue;
            }
            ++d.pixels;
            for (int shift = 0; shift < 32; shift += 8) {
                const int left = static_cast<int>((a[i] >> shift) & 255);
                const int right = static_cast<int>((b[i] >> shift) & 255);
                d.largest = std::max(d.largest, std::abs(left - right));
            }
        }
        return d;
    }
};
