#pragma once
// The play scene's access to the language table G_Lang_S. The menu fills the table; a play
// scene started on its own (tests, the tour, a direct start) fills it here from the settings'
// language, so that the item popup and the help always have their texts.

#include <cstddef>
#include <string>

class PlayTexts {
public:
    // Fills G_Lang_S from the built-in tables when it is shorter than they are.
    static void EnsureTable();
    // Entry `index` of the current table; throws std::out_of_range when it has none.
    static const std::string& At(std::size_t index);
    // Whether the table holds the Korean texts. The screen's own captions ask this rather than
    // LangSelect: a choice closed in the settings without saving changes LangSelect only, and
    // the table keeps the language the rest of the screen shows.
    static bool IsKorean();
};
