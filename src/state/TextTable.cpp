/*
 * Keeps the wordings of the screens' texts in one compile-time table, Korean and English side by
 * side for each TextId, and answers lookups in it. A lookup uses the id's number as the row index
 * and does no searching, so the check after the table stops the build when a row is out of place.
 * The language is either passed in or worked out from the play settings at the call, so a changed
 * setting counts from the next lookup. FromLanguageTable goes another way: it reads strings
 * already filled into the GameState and looks at neither this table nor the setting.
 */
#include "state/TextTable.h"

#include "state/GameState.h"

#include <array>
#include <stdexcept>

namespace {

// The id is stored although the row's index already implies it, so that InTextIdOrder can compare
// the two. The wordings point to string literals, which last as long as the program, so a caller
// may keep the pointer and must not free it.
struct Entry {
    TextId id;
    const char* korean;
    const char* english;
};

// One row a text, in the order of TextId. The texts are the game's own: keep them byte for byte
// (English entry 10 ends with a blank; the runs of blanks in the cloud's confirmations push their
// second sentence to the next line of the popup's label).
constexpr std::array<Entry, TextIdCount> Entries = {{
    // The language table.
    {TextId::Score, "점수", "Score"},
    {TextId::Rescued, "구출동물수", "Rescued"},
    {TextId::TotalRescued, "전체 구출동물수", "Total Rescued"},
    {TextId::NextAnimalChangeTitle, "다음동물 변경", "Next Animal Change"},
    {TextId::AnimalUpTitle, "동물 업그레이드", "Animal UP"},
    {TextId::AnimalDownTitle, "동물 다운그래이드", "Animal Down"},
    {TextId::AnimalExchangeTitle, "동물 위치 교환", "Animal Position Change"},
    {TextId::NextAnimalChangeDescription, "다음에 나올 동물을 변경합니다.", "Next animal Change."},
    {TextId::AnimalUpDescription, "Cell을 Click하면 해당 Cell의 동물이 업그레이드 됩니다",
     "Click cell to Upgrade the cell's animal."},
    {TextId::AnimalDownDescription, "Cell을 Click하면 해당 Cell의 동물이 다운그레이드 됩니다",
     "Click cell to Downgrade the cell's animal."},
    {TextId::AnimalExchangeDescription, "인접한 Cell과 동물을 교환할수있습니다",
     "Adjacency Cells Animals with Exchange "},
    {TextId::HelpDrop, "* 1번 Box의 Cell을 Click하면 2번 Box의 동물이 1번 Box 줄로 내려옵니다.",
     "* Click the cell of box 1, the animal of box 2 comes down to box line 1."},
    {TextId::HelpMerge,
     "* 내려온 동물이 인접한 Cell의 동물과 같으면 해당동물은 냉동상태에서 해지되며 상위동물로 변경됩니다.",
     "* Descending animal is the same as the animal of the adjacent cell, the animal is terminated from the "
     "freezing state and is converted to the upper animal."},
    {TextId::HelpUnfreeze, "* 이와같은 방법으로 모든 동물을 냉동상태에서 해제합니다.",
     "* In this way, Disengage all animals from freezing."},
    {TextId::HelpItems, "* 게임중에는 4가지의 Item을 사용할수있습니다.", "* You can use 4 items during game."},
    {TextId::HelpItemUses, "* Item은 매 Play시마다 4번씩 사용할수 있습니다.",
     "* Items can be used up to 4 times for each Play."},
    // Start-up.
    {TextId::StartPrompt, "화면을 터치하세요", "Touch to Start"},
    {TextId::Loading, "불러오는 중...", "Loading..."},
    {TextId::VersionCanUpgrade, "새로운 버전이 있습니다.업그레이드 하시겠습니까?",
     "There is a new version.Do you want to upgrade?"},
    {TextId::VersionMustUpgrade, "새로운 버전이 있습니다.업그레이드 하십시오.",
     "There is a new version.Please upgrade."},
    {TextId::Update, "업데이트", "Update"},
    // The menu.
    {TextId::BestScoreCaption, "최고 점수", "BEST SCORE"},
    {TextId::MyItemsCaption, "보유 아이템", "MY ITEMS"},
    {TextId::Play, "게임 시작", "PLAY"},
    {TextId::RankingTile, "랭킹", "RANKING"},
    {TextId::ItemShopTile, "아이템 충전", "ITEM SHOP"},
    {TextId::SettingsTitle, "설정", "Settings"},
    {TextId::LanguageCaption, "언어", "Language"},
    // Each language's toggle carries its own name in both.
    {TextId::LanguageKorean, "한국어", "한국어"},
    {TextId::LanguageEnglish, "English", "English"},
    {TextId::SoundCaption, "사운드", "Sound"},
    {TextId::Effects, "효과음", "Effects"},
    {TextId::Music, "배경음악", "Music"},
    {TextId::CloudCaption, "클라우드", "Cloud"},
    {TextId::SaveToCloud, "클라우드 저장", "Save to cloud"},
    {TextId::LoadFromCloud, "클라우드 불러오기", "Load from cloud"},
    {TextId::SaveSettings, "저장", "Save"},
    {TextId::AboutVersion, "ZooDrop 버전 ", "ZooDrop version "},
    {TextId::RankingTitle, "랭킹", "Ranking"},
    {TextId::OnlineBest, "온라인 최고 기록", "Online best"},
    {TextId::ItemRefillTitle, "아이템 충전", "Item Refill"},
    {TextId::ShopHint, "패널을 누르면 아이템 1개! 15분 뒤에 다시 채워져요.",
     "Tap a panel for one item. It refills in 15 minutes."},
    {TextId::QuitQuestion, "게임을 종료하시겠습니까?", "Quit the game?"},
    {TextId::Quit, "종료", "Quit"},
    {TextId::Cancel, "취소", "Cancel"},
    {TextId::Ok, "확인", "OK"},
    {TextId::Close, "닫기", "Close"},
    // The leaderboard screen.
    {TextId::LeaderboardTitle, "리더보드", "Leaderboard"},
    {TextId::LeaderboardRank, "순위", "#"},
    {TextId::LeaderboardPlayer, "플레이어", "Player"},
    {TextId::NoScoresYet, "아직 점수가 없습니다", "No scores yet"},
    {TextId::LeaderboardAllTime, "전체", "All time"},
    {TextId::LeaderboardWeek, "이번 주", "This week"},
    {TextId::LeaderboardDay, "오늘", "Today"},
    {TextId::LeaderboardFailed, "리더보드를 불러오지 못했습니다", "The leaderboard could not be loaded"},
    // The play screen.
    {TextId::GameOver, "게임 오버", "Game Over"},
    {TextId::NewBest, "최고 기록!", "New best!"},
    {TextId::StartNewGame, "새 게임을 시작할까요?", "Start a new game?"},
    // The cloud popup's titles are English in both languages; a save's outcomes carry the load's
    // titles, and the loading title ends with a blank.
    {TextId::CloudSaveTitle, "Cloud Save", "Cloud Save"},
    {TextId::CloudSavingTitle, "Cloud Saving", "Cloud Saving"},
    {TextId::CloudLoadTitle, "Cloud Load", "Cloud Load"},
    {TextId::CloudLoadingTitle, "Load Cloud ", "Load Cloud "},
    {TextId::CloudDoneTitle, "Load Cloud OK", "Load Cloud OK"},
    {TextId::CloudErrorTitle, "Load Cloud Error", "Load Cloud Error"},
    // 20 blanks in Korean, 16 in English.
    {TextId::CloudSaveConfirm,
     "현재 게임 자료를 클라우드에 저장하시겠습니까?"
     "                    "
     "저장하면 클라우드의 자료가 현재 게임 자료로 변경됩니다.",
     "Save the current game Data to the cloud?"
     "                "
     "When you save, the data in the cloud will change to the current game data."},
    {TextId::CloudSaveRunning, "클라우드에 자료를 저장중입니다.", "Saving Data to the cloud."},
    {TextId::CloudSaveSucceeded, "클라우드에 자료를 저장 하였습니다.", "Saved the cloud data."},
    {TextId::CloudSaveFailed, "클라우드에 자료를 저장하던중 오류가 발생했습니다.",
     "An error saving the Data in the cloud."},
    // 19 blanks in Korean, 15 in English.
    {TextId::CloudLoadConfirm,
     "클라우드의 게임 자료를 로드하시겠습니까?"
     "                   "
     "로드하면 현재 게임 자료가 클라우드의 자료로 변경됩니다.",
     "Load the game's data in the cloud?"
     "               "
     "Loaded, the current game data will change to the data in the cloud."},
    {TextId::CloudLoadRunning, "클라우드의 자료를 로드중입니다.", "Loading data from the cloud."},
    {TextId::CloudLoadSucceeded, "클라우드의 자료를 로드하였습니다.", "Loaded the cloud's data."},
    {TextId::CloudLoadFailed, "클라우드의 자료를 로드하던중 오류가 발생했습니다.",
     "An error loading data from the cloud."},
    // The daily game.
    {TextId::DailyGame, "오늘의 게임", "DAILY GAME"},
    {TextId::DailyBest, "오늘 최고", "Today's best"},
    // Replays: export and playback (the saved file's name follows ReplaySaved).
    {TextId::ReplayExport, "리플레이 저장", "SAVE REPLAY"},
    {TextId::ReplaySaved, "리플레이를 저장했습니다: ", "Replay saved: "},
    {TextId::ReplaySaveFailed, "리플레이를 저장하지 못했습니다.", "The replay could not be saved."},
    {TextId::ReplayLaterRules,
     "이 리플레이는 더 새로운 버전의 게임에서 기록되어 재생할 수 없습니다. 게임을 업데이트하세요.",
     "This replay was recorded by a newer version of the game and cannot be played. Please update the game."},
    {TextId::ReplayUnreadable, "리플레이 파일을 읽을 수 없습니다.", "This file is not a replay that can be played."},
}};

// Compares each row's id with its index. Without the row of Loading (17), for example, row 17
// would hold VersionCanUpgrade (18) and the check fails there. A row left out at the end is found
// too: std::array fills the missing place with zeros, so its id reads as Score, number 0, which is
// not the last index. A row too many does not compile in the first place.
constexpr bool InTextIdOrder() {
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (static_cast<std::size_t>(Entries.at(i).id) != i) {
            return false;
        }
    }
    return true;
}
// Evaluated while compiling, so a new TextId needs its row at the matching place before the
// program builds again.
static_assert(InTextIdOrder(), "the rows of the text table follow TextId");

} // namespace

// TextId::Loading is 17 and so reads the eighteenth row. at() throws std::out_of_range for a
// number past the rows, and TextId::Count is such a number because it equals the number of rows.
const char* TextTable::Get(TextId id, TextLanguage language) {
    const Entry& entry = Entries.at(static_cast<std::size_t>(id));
    return language == TextLanguage::Korean ? entry.korean : entry.english;
}

// Takes the raw number from the settings, so a value outside the known choices, say 0 or 7, still
// gives a usable language instead of an error.
TextLanguage TextTable::Of(std::int32_t langSelect) {
    return langSelect == 1 ? TextLanguage::Korean : TextLanguage::English;
}

TextLanguage TextTable::Selected(const GameState& game) { return Of(game.PlaySetting.LangSelect); }

// The result is a plain pointer with no tie to the setting: a label written from it keeps its old
// wording after a change of language until the text is looked up and written again.
const char* TextTable::Get(TextId id, const GameState& game) { return Get(id, Selected(game)); }

// The string is in the language the table was filled in, even if the setting has changed since.
// The reference leads into `game`, so it must not outlive it, and a refill of the table can change
// what it shows.
const std::string& TextTable::FromLanguageTable(const GameState& game, TextId id) {
    const auto index = static_cast<std::size_t>(id);
    // Checked apart from the at() below, because a valid TextId need not belong to the language
    // table: HelpItemUses, 15, passes, while StartPrompt, 16, is refused whatever G_Lang_S holds.
    if (index >= LanguageTableSize) {
        throw std::out_of_range("not an entry of the language table");
    }
    // at() covers the other failure, a table not filled yet, where even Score, index 0, throws
    // instead of reading past the end.
    return game.G_Lang_S.at(index);
}
