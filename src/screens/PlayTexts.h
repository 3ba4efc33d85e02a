#pragma once
// The play scene's access to the language table G_Lang_S. The menu fills the table; a play
// scene started on its own (tests, the tour, a direct start) fills it here from the settings'
// language, so that the item popup and the help always have their texts.

#include "state/TextTable.h"

#include <string>

class GameState;

class PlayTexts {
public:
    // Fills G_Lang_S from the text table when it is shorter than the language table.
    static void EnsureTable(GameState& gameState);
    // Entry `id` of the current table; throws std::out_of_range when it has none.
    static const std::string& At(const GameState& gameState, TextId id);
    // The language the table holds. The screen's own captions are written in it rather than in
    // LangSelect's: a choice closed in the settings without saving changes LangSelect only, and
    // the table keeps the language the rest of the screen shows. Read after EnsureTable.
    static TextLanguage Language(const GameState& gameState);
};
