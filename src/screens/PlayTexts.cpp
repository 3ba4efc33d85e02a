#include "screens/PlayTexts.h"

#include "state/GameState.h"

void PlayTexts::EnsureTable(GameState& gameState) {
    if (gameState.G_Lang_S.size() >= TextTable::LanguageTableSize) {
        return;
    }
    gameState.G_Lang_S.clear();
    for (std::size_t i = 0; i < TextTable::LanguageTableSize; ++i) {
        gameState.G_Lang_S.emplace_back(TextTable::Get(static_cast<TextId>(i), TextTable::Selected()));
    }
}

const std::string& PlayTexts::At(TextId id) { return TextTable::FromLanguageTable(id); }

TextLanguage PlayTexts::Language() {
    return At(TextId::Score) == TextTable::Get(TextId::Score, TextLanguage::Korean) ? TextLanguage::Korean
                                                                                    : TextLanguage::English;
}
