#include "screens/LocalLeaderboardScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "screens/UiKit.h"

#include <algorithm>

namespace {

constexpr float CardWidth = 1240;
constexpr float CardHeight = 2000;
constexpr float RowHeight = 124;
constexpr float FirstRowY = 560;
constexpr std::size_t MaxNameCharacters = 16;

struct Captions {
    const char* title;
    const char* rank;
    const char* player;
    const char* score;
    const char* empty;
    const char* close;
};

constexpr Captions English{"Leaderboard", "#", "Player", "Score", "No scores yet", "Close"};
constexpr Captions Korean{"리더보드", "순위", "플레이어", "점수", "아직 점수가 없습니다", "닫기"};

void AddRow(SceneObject& card, const std::string& name, float y, const GameServicesClient::ScoreEntry& entry,
            bool mine) {
    SceneObject& row = UiKit::AddObject(card, name, {0, y});
    if (mine) {
        UiKit::AddPanel(row, "Mine", {0, 0}, {CardWidth - 80, RowHeight - 12}, UiTheme::Highlight, 24);
    }
    UiKit::AddLabel(row, "Rank", {-480, 0}, {160, RowHeight}, std::to_string(entry.rank));
    UiKit::AddLabel(row, "Name", {-60, 0}, {680, RowHeight},
                    LocalLeaderboardScreen::Shorten(entry.userName, MaxNameCharacters), UiTheme::BodySize,
                    UiTheme::Text, Label::HAlign::Left);
    UiKit::AddLabel(row, "Score", {400, 0}, {320, RowHeight}, LocalLeaderboardScreen::GroupDigits(entry.value),
                    UiTheme::BodySize, UiTheme::Text, Label::HAlign::Right);
}

} // namespace

std::string LocalLeaderboardScreen::GroupDigits(std::int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so that the lowest value does not overflow.
    std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

std::string LocalLeaderboardScreen::Shorten(const std::string& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == maxCharacters) {
                return text.substr(0, i) + "…";
            }
            ++characters;
        }
    }
    return text;
}

void LocalLeaderboardScreen::Close(Engine& engine) {
    for (const auto& child : engine.SceneRoot().Children()) {
        if (child->Name() == ObjectName && child->IsAlive()) {
            child->Destroy();
        }
    }
}

SceneObject& LocalLeaderboardScreen::Show(Engine& engine, const std::vector<GameServicesClient::ScoreEntry>& entries,
                                          const std::string& playerId, bool korean) {
    Close(engine);
    const Captions& captions = korean ? Korean : English;
    const Vec2 screen = engine.ScreenSize();
    return engine.Instantiate(
        [&](SceneObject& root) {
            // Designed on the 1440 x 2560 screen; smaller screens scale it down whole, and the
            // backdrop still covers them.
            const float scale = std::min({1.0f, screen.x / 1440, screen.y / 2560});
            SceneObject& popup = UiKit::AddPopup(root, "Popup", screen * (1.0f / scale), {CardWidth, CardHeight});
            popup.SetScale(scale);
            SceneObject& card = popup.FindOrThrow("Card");
            UiKit::AddImage(card, "Trophy", {-420, 860}, {140, 140}, "trophy");
            UiKit::AddLabel(card, "Title", {0, 860}, {700, 140}, captions.title, UiTheme::TitleSize);
            SceneObject& header = UiKit::AddObject(card, "Header", {0, 700});
            UiKit::AddLabel(header, "Rank", {-480, 0}, {160, RowHeight}, captions.rank, UiTheme::SmallSize,
                            UiTheme::TextMuted);
            UiKit::AddLabel(header, "Name", {-60, 0}, {680, RowHeight}, captions.player, UiTheme::SmallSize,
                            UiTheme::TextMuted, Label::HAlign::Left);
            UiKit::AddLabel(header, "Score", {400, 0}, {320, RowHeight}, captions.score, UiTheme::SmallSize,
                            UiTheme::TextMuted, Label::HAlign::Right);
            if (entries.empty()) {
                UiKit::AddLabel(card, "Empty", {0, 200}, {1000, 140}, captions.empty, UiTheme::BodySize,
                                UiTheme::TextMuted);
            }
            const std::size_t shown = std::min(entries.size(), ShownRows);
            for (std::size_t i = 0; i < shown; ++i) {
                AddRow(card, "Row" + std::to_string(i + 1), FirstRowY - RowHeight * static_cast<float>(i), entries[i],
                       entries[i].userId == playerId);
            }
            // The player below the shown rows still sees their own place, after a gap.
            auto mine = std::find_if(entries.begin(), entries.end(),
                                     [&](const GameServicesClient::ScoreEntry& e) { return e.userId == playerId; });
            if (mine != entries.end() && static_cast<std::size_t>(mine - entries.begin()) >= shown) {
                const float y = FirstRowY - RowHeight * static_cast<float>(shown);
                UiKit::AddLabel(card, "Gap", {0, y}, {200, RowHeight}, "…", UiTheme::BodySize, UiTheme::TextMuted);
                AddRow(card, "RowMine", y - RowHeight, *mine, true);
            }
            UiKit::AddButton(card, "BtnClose", {0, -860}, {520, 150}, captions.close,
                             [&engine] { LocalLeaderboardScreen::Close(engine); });
        },
        engine.SceneRoot(), ObjectName);
}
