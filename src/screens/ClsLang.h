#pragma once
// The language table: the game's short texts in Korean and English (taken from TextTable), and
// the fill of gameState.G_Lang_S, which every
// screen reads by index when it writes a label. One copy per scene; it fills the table on its
// first frame and again when the settings are saved. LangSelect 1 is Korean, anything else
// English.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "state/TextTable.h"

#include <string>
#include <vector>

class GameState;

class ClsLang : public Component {
public:
    explicit ClsLang(GameState& game) : gameState(game) {}

    static inline Handle<ClsLang> instance;

    // The number of entries of the language table (its texts are TextTable's first entries).
    static constexpr std::size_t TextCount = TextTable::LanguageTableSize;

    std::vector<std::string> Lang_K;
    std::vector<std::string> Lang_E;

    void OnCreate() override;
    void Start() override;

    // Rebuilds both tables, gives G_Lang_S a new array of their length, then SetL().
    void LoadLangData();
    // Copies the selected table into G_Lang_S.
    void SetL();

private:
    GameState& gameState;
};
