/*
 * Builds the two language tables from TextTable and copies the selected one into the shared
 * G_Lang_S. Start does both; SetL alone only switches the language.
 */
#include "screens/ClsLang.h"

#include "state/GameState.h"

namespace {
std::vector<std::string> TableIn(TextLanguage language) {
    std::vector<std::string> texts;
    texts.reserve(ClsLang::TextCount);
    for (std::size_t i = 0; i < ClsLang::TextCount; ++i) {
        texts.emplace_back(TextTable::Get(static_cast<TextId>(i), language));
    }
    return texts;
}
} // namespace

void ClsLang::OnCreate() { ClaimInstance(instance); }

void ClsLang::Start() { LoadLangData(); }

void ClsLang::LoadLangData() {
    Lang_E = TableIn(TextLanguage::English);
    Lang_K = TableIn(TextLanguage::Korean);
    // A new array each time: the old one is replaced, never edited.
    gameState.G_Lang_S = std::vector<std::string>(Lang_K.size());
    // Must follow the resize: SetL fills as many entries as G_Lang_S has, so an empty array would
    // stay empty.
    SetL();
}

void ClsLang::SetL() {
    const std::vector<std::string>& selected = TextTable::Selected(gameState) == TextLanguage::Korean ? Lang_K : Lang_E;
    for (std::size_t i = 0; i < gameState.G_Lang_S.size(); ++i) {
        gameState.G_Lang_S[i] = selected.at(i);
    }
}
