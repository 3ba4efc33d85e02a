#pragma once
// The form of every routine that reads a save file into the game's state, by its row of the
// reader table: a loaded record goes to `loaded`; a missing file runs `fallback`, and so does an
// empty one unless the routine gives `empty` for it. A failed read, or any failure of these
// steps, runs `fallback` and is then logged as the routine's one line "<prefix><message>" (see
// Guarded). Returns whether the routine completed.

#include "state/Guard.h"
#include "state/SaveFiles.h"

#include <stdexcept>
#include <string_view>
#include <utility>

template <class Read, class Loaded, class Fallback, class Empty>
bool GuardedLoad(std::string_view prefix, Read&& read, Loaded&& loaded, Fallback&& fallback, Empty&& empty) {
    return Guarded(prefix, [&] {
        try {
            auto result = read();
            switch (result.outcome) {
            case SaveFiles::Outcome::Loaded:
                loaded(std::move(*result.value));
                return;
            case SaveFiles::Outcome::Empty:
                empty();
                return;
            case SaveFiles::Outcome::Missing:
                fallback();
                return;
            case SaveFiles::Outcome::Failed:
                throw std::runtime_error(result.message);
            }
            throw std::logic_error("unknown read outcome");
        } catch (...) {
            fallback(); // the state is whole before the line is written
            throw;
        }
    });
}

template <class Read, class Loaded, class Fallback>
bool GuardedLoad(std::string_view prefix, Read&& read, Loaded&& loaded, Fallback&& fallback) {
    return GuardedLoad(prefix, std::forward<Read>(read), std::forward<Loaded>(loaded), fallback, fallback);
}
