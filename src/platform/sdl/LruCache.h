#pragma once
// A cache bounded by a total cost: the least recently used entries are dropped first once the
// cost of what is kept passes the budget. The canvas keeps its rendered text lines in one, so
// labels that change every frame cannot fill the memory.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>> class LruCache {
public:
    explicit LruCache(std::size_t costBudget) : budget_(costBudget) {}

    // Called with each value as it leaves the cache (dropped over the budget, replaced, erased or
    // cleared), for a cache whose values stand for something held elsewhere.
    void OnDrop(std::function<void(Value&)> handler) { onDrop_ = std::move(handler); }

    // The cached value, marked as just used; nullptr when absent.
    Value* Find(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    // Stores a value (replacing one of the same key), then drops old entries over the budget;
    // the new entry itself is kept even when it alone passes the budget.
    Value& Insert(const Key& key, Value value, std::size_t cost) {
        Erase(key);
        entries_.push_front(Entry{key, std::move(value), cost});
        index_[key] = entries_.begin();
        total_ += cost;
        while (total_ > budget_ && entries_.size() > 1) {
            Erase(entries_.back().key);
        }
        return entries_.front().value;
    }

    void Erase(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) {
            return;
        }
        total_ -= found->second->cost;
        if (onDrop_) {
            onDrop_(found->second->value);
        }
        entries_.erase(found->second);
        index_.erase(found);
    }

    void Clear() {
        if (onDrop_) {
            for (Entry& entry : entries_) {
                onDrop_(entry.value);
            }
        }
        index_.clear();
        entries_.clear();
        total_ = 0;
    }

    std::size_t Size() const { return entries_.size(); }
    std::size_t TotalCost() const { return total_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };

    std::size_t budget_;
    std::size_t total_ = 0;
    std::function<void(Value&)> onDrop_;
    std::list<Entry> entries_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};
