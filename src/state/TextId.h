#pragma once
// The name of every text the screens show in the player's language; TextTable holds the wordings.
// The first LanguageTableSize names are the language table's entries (G_Lang_S) in index order:
// keep them first and in that order.

#include <cstddef>
#include <cstdint>

enum class TextId : std::uint8_t {
    // The language table, index 0 to 15.
    Score,
    Rescued,
    TotalRescued,
    NextAnimalChangeTitle,
    AnimalUpTitle,
    AnimalDownTitle,
    AnimalExchangeTitle,
    NextAnimalChangeDescription,
    AnimalUpDescription,
    AnimalDownDescription,
    AnimalExchangeDescription,
    HelpDrop,
    HelpMerge,
    HelpUnfreeze,
    HelpItems,
    HelpItemUses,
    // Start-up: the logo scene and the version popup.
    StartPrompt,
    Loading,
    VersionCanUpgrade,
    VersionMustUpgrade,
    Update,
    // The menu.
    BestScoreCaption,
    MyItemsCaption,
    Play,
    RankingTile,
    ItemShopTile,
    SettingsTitle,
    LanguageCaption,
    LanguageKorean,
    LanguageEnglish,
    SoundCaption,
    Effects,
    Music,
    CloudCaption,
    SaveToCloud,
    LoadFromCloud,
    SaveSettings,
    AboutVersion,
    RankingTitle,
    OnlineBest,
    ItemRefillTitle,
    ShopHint,
    QuitQuestion,
    Quit,
    Cancel,
    Ok,
    Close,
    // The leaderboard screen.
    LeaderboardTitle,
    LeaderboardRank,
    LeaderboardPlayer,
    NoScoresYet,
    LeaderboardAllTime,
    LeaderboardWeek,
    LeaderboardDay,
    LeaderboardFailed,
    // The play screen's own captions.
    GameOver,
    NewBest,
    StartNewGame,
    // The cloud popup: titles, then messages.
    CloudSaveTitle,
    CloudSavingTitle,
    CloudLoadTitle,
    CloudLoadingTitle,
    CloudDoneTitle,
    CloudErrorTitle,
    CloudSaveConfirm,
    CloudSaveRunning,
    CloudSaveSucceeded,
    CloudSaveFailed,
    CloudLoadConfirm,
    CloudLoadRunning,
    CloudLoadSucceeded,
    CloudLoadFailed,
    // The daily game.
    DailyGame,
    DailyBest,
    // Replays: export and playback.
    ReplayExport,
    ReplaySaved,
    ReplaySaveFailed,
    ReplayLaterRules,
    ReplayUnreadable,
    Count // not a text: the number of texts
};

inline constexpr std::size_t TextIdCount = static_cast<std::size_t>(TextId::Count);
