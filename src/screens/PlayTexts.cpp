/*
 * Fills the play scene's language table when it is too short and reads texts and the language back
 * out of it.
 */
#include "screens/PlayTexts.h"

#include "state/GameState.h"

void PlayTexts::EnsureTable(GameState& gameState) {
    if (gameState.G_Lang_S.size() >= TextTable::LanguageTableSize) {
        return;
    }
    // A partly filled table is rebuilt from entry 0, so that each index matches its TextId.
    gameState.G_Lang_S.clear();
    for (std::size_t i = 0; i < TextTable::LanguageTableSize; ++i) {
        gameState.G_Lang_S.emplace_back(TextTable::Get(static_cast<TextId>(i), gameState));
    }
}

const std::string& PlayTexts::At(const GameState& gameState, TextId id) {
    return TextTable::FromLanguageTable(gameState, id);
}

TextLanguage PlayTexts::Language(const GameState& gameState) {
    return At(gameState, TextId::Score) == TextTable::Get(TextId::Score, TextLanguage::Korean) ? TextLanguage::Korean
                                                                                               : TextLanguage::English;
}
