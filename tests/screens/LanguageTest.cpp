// The language tables, the choice at the first start from the device language (and never
// again once the play settings are stored), and the settings popup's toggles, which change
// the language for good only through the save button.

#include "platform/engine/Toggle.h"
#include "screens/ClsLang.h"
#include "screens/ClsPlayMenu.h"
#include "screens/MenuHarness.h"
#include "state/GameState.h"
#include "state/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Expects UTF-8. Continuation bytes lie in 80 to BF and so cannot match by accident. For example
// 점, U+C810, is EC A0 90 and is found by its first byte. The test is coarse, as EA to ED lead
// everything from U+A000 to U+DFFF.
bool HasHangul(const std::string& text) {
    // The Hangul syllables U+AC00..U+D7A3 start with the UTF-8 bytes EA to ED.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the byte EA would be negative and fail the comparison without this
        // cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xEA && byte <= 0xED;
    });
}

TEST(TextTable, EveryTextHasBothLanguages) {
    // Shown the same in both languages: the cloud popup's titles and each language's own name.
    const std::set<TextId> sameInBoth = {TextId::LanguageKorean,   TextId::LanguageEnglish, TextId::CloudSaveTitle,
                                         TextId::CloudSavingTitle, TextId::CloudLoadTitle,  TextId::CloudLoadingTitle,
                                         TextId::CloudDoneTitle,   TextId::CloudErrorTitle};
    // Goes through the ids by number, so a newly added text is checked without a change here. One
    // that is meant to read the same in both languages must be added to the set above.
    for (std::size_t i = 0; i < TextIdCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const std::string korean = TextTable::Get(id, TextLanguage::Korean);
        const std::string english = TextTable::Get(id, TextLanguage::English);
        SCOPED_TRACE("text " + std::to_string(i) + " \"" + english + "\"");
        EXPECT_FALSE(korean.empty());
        EXPECT_FALSE(english.empty());
        if (sameInBoth.count(id) == 0) {
            EXPECT_NE(korean, english) << "not translated";
            EXPECT_TRUE(HasHangul(korean)) << "the Korean column holds another language";
        }
        // This is the one id whose English text may hold Hangul.
        if (id != TextId::LanguageKorean) {
            EXPECT_FALSE(HasHangul(english)) << "the English column holds Korean";
        }
    }
}

// A sample of texts pinned character by character, spaces included: "Load Cloud " ends with one.
// Changing such a text in the table means changing it here too.
TEST(TextTable, TextsKeepTheirExactSpelling) {
    const struct {
        TextId id;
        TextLanguage language;
        const char* text;
    } cases[] = {
        {TextId::AnimalExchangeDescription, TextLanguage::English, "Adjacency Cells Animals with Exchange "},
        {TextId::AnimalExchangeDescription, TextLanguage::Korean, "인접한 Cell과 동물을 교환할수있습니다"},
        {TextId::NextAnimalChangeTitle, TextLanguage::English, "Next Animal Change"},
        {TextId::AnimalDownTitle, TextLanguage::Korean, "동물 다운그래이드"},
        {TextId::AnimalDownDescription, TextLanguage::Korean,
         "Cell을 Click하면 해당 Cell의 동물이 다운그레이드 됩니다"},
        {TextId::HelpItemUses, TextLanguage::English, "* Items can be used up to 4 times for each Play."},
        {TextId::VersionCanUpgrade, TextLanguage::English, "There is a new version.Do you want to upgrade?"},
        {TextId::CloudLoadingTitle, TextLanguage::Korean, "Load Cloud "},
        {TextId::StartPrompt, TextLanguage::Korean, "화면을 터치하세요"},
    };
    for (const auto& c : cases) {
        // Compares the characters, where EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(TextTable::Get(c.id, c.language), c.text);
    }
}

TEST(LanguageTable, TheFillTakesTheTextTablesFirstEntriesInOrder) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    // Both languages run in the same harness, so the second pass also shows that starting the menu
    // again refills a table that already holds Korean.
    for (const auto language : {TextLanguage::Korean, TextLanguage::English}) {
        // Must be set before the menu starts, because that is when the table is filled.
        gameState.PlaySetting.LangSelect = language == TextLanguage::Korean ? 1 : 0;
        menu.StartMenu();
        // Stops here on a wrong size, so the loop below cannot index past the end.
        ASSERT_EQ(gameState.G_Lang_S.size(), TextTable::LanguageTableSize);
        for (std::size_t i = 0; i < TextTable::LanguageTableSize; ++i) {
            EXPECT_EQ(gameState.G_Lang_S[i], TextTable::Get(static_cast<TextId>(i), language)) << i;
        }
    }
    // This id lies beyond the part of the text table that is copied, so looking it up through the
    // language table throws instead of returning another text.
    EXPECT_THROW(TextTable::FromLanguageTable(gameState, TextId::StartPrompt), std::out_of_range)
        << "only the first entries are in the language table";
}

TEST(LanguageTable, OnlyLangSelectOneIsKorean) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    // Besides the two real choices, 2 and -1 stand for values outside the range, and both must
    // fall back to English.
    for (const int select : {1, 0, 2, -1}) {
        gameState.PlaySetting.LangSelect = select;
        menu.StartMenu();
        ASSERT_EQ(gameState.G_Lang_S.size(), ClsLang::TextCount);
        EXPECT_EQ(gameState.G_Lang_S[0], select == 1 ? "점수" : "Score") << select;
    }
}

TEST(LanguageTable, AFillReplacesTheTableInsteadOfEditingIt) {
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    menu.StartMenu();
    // A full copy, so the refill cannot touch it. Its second entry confirms below that the table
    // started out in English.
    const std::vector<std::string> before = gameState.G_Lang_S;
    gameState.PlaySetting.LangSelect = 1;
    // Called directly, which shows that the table can change language without the menu being
    // started again.
    ClsLang::instance->LoadLangData();
    EXPECT_EQ(before[1], "Rescued");
    EXPECT_EQ(gameState.G_Lang_S[1], "구출동물수");
}

// Runs the logo scene's first frame (which reads the settings), then the menu.
void StartApp(MenuHarness& app) {
    // The order matters: the menu fills its texts from LangSelect, so the logo scene must have
    // settled that value first.
    app.GetEngine().StartScene(GameScenes::Logo);
    app.Harness().StepFrames(1);
    app.StartMenu();
}

TEST(LanguageChoice, DeviceLanguageChoosesAtTheFirstStartAndNeverAgain) {
    MenuHarness app({1440, 2560}, "ko");
    GameState& gameState = app.gameState;
    StartApp(app);
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 1);
    EXPECT_EQ(gameState.G_Lang_S[0], "점수");
    // From here on a stored choice exists, and that is what stops the device language from being
    // used at the next start.
    ClsPlayMenu::FilePlaySettingSave(gameState); // as the first game does

    // The device now asks for English, which would give 0, so a 1 afterwards can come only from
    // the stored settings.
    app.Restart("en");
    StartApp(app);
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 1) << "the stored choice wins over the device";
    EXPECT_EQ(gameState.G_Lang_S[0], "점수");
}

TEST(LanguageChoice, OtherDeviceLanguagesStartInEnglish) {
    // A device language that is neither of the two supported ones.
    MenuHarness app({1440, 2560}, "de");
    GameState& gameState = app.gameState;
    StartApp(app);
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 0);
    EXPECT_EQ(gameState.G_Lang_S[2], "Total Rescued");
}

// Korean stored, then the English toggle is chosen and the popup closed one way or the other.
void ChooseEnglishAndClose(MenuHarness& app, const char* closeButton) {
    GameState& gameState = app.gameState;
    gameState.PlaySetting.LangSelect = 1;
    // Korean is now both in memory and on disk. The helper does not check the file after closing;
    // its callers restart the app to see whether the 0 chosen below was written over this 1.
    ClsPlayMenu::FilePlaySettingSave(gameState);
    ASSERT_TRUE(app.Tap("BtnSetting"));
    app.Harness().StepFrames(1);
    // Confirms that the popup shows the current choice, so that the next tap is a real change.
    ASSERT_TRUE(app.Find("ToggleLangK").GetComponent<Toggle>()->IsOn());
    ASSERT_TRUE(app.Tap("ToggleLangE"));
    EXPECT_FALSE(app.Find("ToggleLangK").GetComponent<Toggle>()->IsOn()) << "the two toggles are exclusive";
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 0) << "the choice is in memory at once";
    ASSERT_TRUE(app.Tap(closeButton));
    EXPECT_FALSE(app.Find("PopUPSetting").IsShown());
}

TEST(LanguageChoice, CloseButtonKeepsTheChoiceInMemoryOnly) {
    MenuHarness app;
    GameState& gameState = app.gameState;
    StartApp(app);
    ChooseEnglishAndClose(app, "BtnSettingClose");
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 0);
    // The table was filled before the helper set Korean in memory, and nothing has filled it
    // since.
    EXPECT_EQ(gameState.G_Lang_S[0], "Score") << "this menu already showed English before";

    // With an English device a fresh choice would be 0, so the 1 expected below must have been
    // read from the file.
    app.Restart("en");
    StartApp(app);
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 1) << "the old language comes back";
}

TEST(LanguageChoice, SaveButtonStoresTheChoice) {
    MenuHarness app;
    GameState& gameState = app.gameState;
    StartApp(app);
    ChooseEnglishAndClose(app, "BtnSaveSetting");
    // The device is Korean this time, so a 0 after the restart proves that the save button stored
    // the choice.
    app.Restart("ko");
    StartApp(app);
    EXPECT_EQ(gameState.PlaySetting.LangSelect, 0);
    EXPECT_EQ(gameState.G_Lang_S[0], "Score");
}

// The settings name the game's version in the chosen language, for a player's report.
TEST(LanguageChoice, TheSettingsShowTheVersionInEitherLanguage) {
    MenuHarness app;
    StartApp(app);
    ASSERT_TRUE(app.Tap("BtnSetting"));
    app.Harness().StepFrames(1);
    // Tapped explicitly so that the check does not depend on the language the app started in.
    ASSERT_TRUE(app.Tap("ToggleLangE"));
    app.Harness().StepFrames(1);
    EXPECT_EQ(app.Text("AboutText"), "ZooDrop version 1.0.0");
    // The label follows the toggle while the popup stays open, without a save. Both expected texts
    // contain the version number and must change with it.
    ASSERT_TRUE(app.Tap("ToggleLangK"));
    app.Harness().StepFrames(1);
    EXPECT_EQ(app.Text("AboutText"), "ZooDrop 버전 1.0.0");
}

} // namespace
