// The language tables, the choice at the first start from the device language (and never
// again once the play settings are stored), and the settings popup's toggles, which change
// the language for good only through the save button.

#include "platform/engine/Toggle.h"
#include "screens/ClsLang.h"
#include "screens/ClsPlayMenu.h"
#include "screens/MenuHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LanguageTable, BothTablesHaveEveryTextWithTheirExactSpelling) {
    EXPECT_EQ(ClsLang::English.size(), ClsLang::Korean.size());
    EXPECT_STREQ(ClsLang::English[10], "Adjacency Cells Animals with Exchange ");
    EXPECT_STREQ(ClsLang::Korean[10], "인접한 Cell과 동물을 교환할수있습니다");
    EXPECT_STREQ(ClsLang::English[3], "Next Animal Change");
    EXPECT_STREQ(ClsLang::Korean[5], "동물 다운그래이드");
    EXPECT_STREQ(ClsLang::Korean[9], "Cell을 Click하면 해당 Cell의 동물이 다운그레이드 됩니다");
    EXPECT_STREQ(ClsLang::English[15], "* Items can be used up to 4 times for each Play.");
    for (std::size_t i = 0; i < ClsLang::TextCount; ++i) {
        EXPECT_GT(std::strlen(ClsLang::English.at(i)), 0u) << i;
        EXPECT_GT(std::strlen(ClsLang::Korean.at(i)), 0u) << i;
    }
}

TEST(LanguageTable, OnlyLangSelectOneIsKorean) {
    MenuHarness menu;
    for (const int select : {1, 0, 2, -1}) {
        ClsData::PlaySetting.LangSelect = select;
        menu.StartMenu();
        ASSERT_EQ(ClsData::G_Lang_S.size(), ClsLang::TextCount);
        EXPECT_EQ(ClsData::G_Lang_S[0], select == 1 ? "점수" : "Score") << select;
    }
}

TEST(LanguageTable, AFillReplacesTheTableInsteadOfEditingIt) {
    MenuHarness menu;
    menu.StartMenu();
    const std::vector<std::string> before = ClsData::G_Lang_S;
    ClsData::PlaySetting.LangSelect = 1;
    ClsLang::instance->LoadLangData();
    EXPECT_EQ(before[1], "Rescued");
    EXPECT_EQ(ClsData::G_Lang_S[1], "구출동물수");
}

// Runs the logo scene's first frame (which reads the settings), then the menu.
void StartApp(MenuHarness& app) {
    app.GetEngine().StartScene(GameScenes::Logo);
    app.Harness().StepFrames(1);
    app.StartMenu();
}

TEST(LanguageChoice, DeviceLanguageChoosesAtTheFirstStartAndNeverAgain) {
    MenuHarness app({1440, 2560}, "ko");
    StartApp(app);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 1);
    EXPECT_EQ(ClsData::G_Lang_S[0], "점수");
    ClsPlayMenu::FilePlaySettingSave(); // as the first game does

    app.Restart("en");
    StartApp(app);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 1) << "the stored choice wins over the device";
    EXPECT_EQ(ClsData::G_Lang_S[0], "점수");
}

TEST(LanguageChoice, OtherDeviceLanguagesStartInEnglish) {
    MenuHarness app({1440, 2560}, "de");
    StartApp(app);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0);
    EXPECT_EQ(ClsData::G_Lang_S[2], "Total Rescued");
}

// Korean stored, then the English toggle is chosen and the popup closed one way or the other.
void ChooseEnglishAndClose(MenuHarness& app, const char* closeButton) {
    ClsData::PlaySetting.LangSelect = 1;
    ClsPlayMenu::FilePlaySettingSave();
    ASSERT_TRUE(app.Tap("BtnSetting"));
    app.Harness().StepFrames(1);
    ASSERT_TRUE(app.Find("ToggleLangK").GetComponent<Toggle>()->IsOn());
    ASSERT_TRUE(app.Tap("ToggleLangE"));
    EXPECT_FALSE(app.Find("ToggleLangK").GetComponent<Toggle>()->IsOn()) << "the two toggles are exclusive";
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0) << "the choice is in memory at once";
    ASSERT_TRUE(app.Tap(closeButton));
    EXPECT_FALSE(app.Find("PopUPSetting").IsShown());
}

TEST(LanguageChoice, CloseButtonKeepsTheChoiceInMemoryOnly) {
    MenuHarness app;
    StartApp(app);
    ChooseEnglishAndClose(app, "BtnSettingClose");
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0);
    EXPECT_EQ(ClsData::G_Lang_S[0], "Score") << "this menu already showed English before";

    app.Restart("en");
    StartApp(app);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 1) << "the old language comes back";
}

TEST(LanguageChoice, SaveButtonStoresTheChoice) {
    MenuHarness app;
    StartApp(app);
    ChooseEnglishAndClose(app, "BtnSaveSetting");
    app.Restart("ko");
    StartApp(app);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0);
    EXPECT_EQ(ClsData::G_Lang_S[0], "Score");
}

// The settings name the game's version in the chosen language, for a player's report.
TEST(LanguageChoice, TheSettingsShowTheVersionInEitherLanguage) {
    MenuHarness app;
    StartApp(app);
    ASSERT_TRUE(app.Tap("BtnSetting"));
    app.Harness().StepFrames(1);
    ASSERT_TRUE(app.Tap("ToggleLangE"));
    app.Harness().StepFrames(1);
    EXPECT_EQ(app.Text("AboutText"), "ZooDrop version 1.0.0");
    ASSERT_TRUE(app.Tap("ToggleLangK"));
    app.Harness().StepFrames(1);
    EXPECT_EQ(app.Text("AboutText"), "ZooDrop 버전 1.0.0");
}

} // namespace
