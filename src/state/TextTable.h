#pragma once
// Every text the screens show in the player's language, Korean and English, keyed by TextId, and
// the one lookup of a text in a language. The language table G_Lang_S is filled from the first
// LanguageTableSize entries (ClsLang); screens that write a label in "the current language" pick
// the language with Selected(state) (the settings' choice) or read G_Lang_S through FromLanguageTable.

#include "state/TextId.h"

#include <cstddef>
#include <cstdint>
#include <string>

class GameState;

enum class TextLanguage : std::uint8_t { Korean, English };

class TextTable {
public:
    // The entries of the language table G_Lang_S: TextIds 0 to 15.
    static constexpr std::size_t LanguageTableSize = 16;

    // The wording of `id` in `language`.
    static const char* Get(TextId id, TextLanguage language);
    // LangSelect 1 is Korean, any other value English.
    static TextLanguage Of(std::int32_t langSelect);
    // The language the play settings of `game` select now.
    static TextLanguage Selected(const GameState& game);
    // The wording of `id` in the language `game` selects: the lookup the screens use.
    static const char* Get(TextId id, const GameState& game);
    // Entry `id` of the filled language table G_Lang_S of `game`; throws std::out_of_range when
    // the table has no such entry (not filled yet, or `id` is not one of its entries).
    static const std::string& FromLanguageTable(const GameState& game, TextId id);
};
