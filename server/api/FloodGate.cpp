#include "api/FloodGate.h"

#include <algorithm>
#include <cmath>

long FloodGate::Admit(const std::string& address, std::int64_t nowMs) {
    if (rate_ <= 0) {
        return 0;
    }
    const std::lock_guard lock(mutex_);
    if (nowMs - lastSweepMs_ > 60'000 || buckets_.size() > 100'000) {
        // A bucket idle for a minute is full again: forgetting it changes nothing.
        std::erase_if(buckets_, [nowMs](const auto& entry) { return nowMs - entry.second.updatedMs > 60'000; });
        lastSweepMs_ = nowMs;
    }
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, nowMs});
    Bucket& bucket = it->second;
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * rate_);
    bucket.updatedMs = nowMs;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    return std::max(1L, static_cast<long>(std::ceil((1.0 - bucket.tokens) / rate_)));
}
