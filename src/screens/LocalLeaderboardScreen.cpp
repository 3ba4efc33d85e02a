/*
 * Builds the leaderboard popup out of a LeaderboardView. Both Show overloads end in Build, which
 * removes a screen already present and lays out title, tabs, rows and close button anew. A tab
 * does not change the popup in place: its click calls Build again with another index. The tab
 * handlers share ownership of the view, so the data lasts through the replacement. On the card y
 * falls from the title at 860 to the close button at -860.
 */
#include "screens/LocalLeaderboardScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "screens/UiKit.h"
#include "state/TextTable.h"

#include <algorithm>
#include <optional>

namespace {

constexpr float CardWidth = 1240;
constexpr float CardHeight = 2000;
constexpr float RowHeight = 124;
constexpr std::size_t MaxNameCharacters = 16;

struct Captions {
    const char* title;
    const char* rank;
    const char* player;
    const char* score;
    const char* empty;
    const char* close;
    // The server's boards and their failure.
    const char* allTime;
    const char* week;
    const char* day;
    const char* failed;
};

// The screen's captions in one language, from the text table.
Captions CaptionsIn(TextLanguage language) {
    const auto text = [language](TextId id) { return TextTable::Get(id, language); };
    // Filled by position: the order must match the members of Captions, and since all of them are
    // of one type the compiler would not notice a swap.
    return {text(TextId::LeaderboardTitle),   text(TextId::LeaderboardRank),
            text(TextId::LeaderboardPlayer),  text(TextId::Score),
            text(TextId::NoScoresYet),        text(TextId::Close),
            text(TextId::LeaderboardAllTime), text(TextId::LeaderboardWeek),
            text(TextId::LeaderboardDay),     text(TextId::LeaderboardFailed)};
}

// Where the rows go: the folder client's single board as it always was, and a tighter one below
// the tabs.
struct Layout {
    float headerY;
    float firstRowY;
    float rowHeight;
};
constexpr Layout Single{700, 560, RowHeight};
// Ten rows end at 480 - 9 * 108 = -492; the gap line and the player's own row then follow at -600
// and -708, above the close button.
constexpr Layout Tabbed{590, 480, 108};

// Gives the ending of a tab's object name, such as "TabWeek"; the text the player reads comes from
// TabCaption.
const char* PeriodKey(LeaderboardView::Period period) {
    switch (period) {
    case LeaderboardView::Period::Week:
        return "Week";
    case LeaderboardView::Period::Day:
        return "Day";
    case LeaderboardView::Period::AllTime:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return "All";
}

const char* TabCaption(const Captions& captions, LeaderboardView::Period period) {
    switch (period) {
    case LeaderboardView::Period::Week:
        return captions.week;
    case LeaderboardView::Period::Day:
        return captions.day;
    case LeaderboardView::Period::AllTime:
        break;
    }
    return captions.allTime;
}

void AddRow(SceneObject& card, const std::string& name, float y, float height,
            const GameServicesClient::ScoreEntry& entry, bool mine) {
    // The row object carries the y position, so its parts are placed relative to it at y 0 and use
    // the same columns as the header.
    SceneObject& row = UiKit::AddObject(card, name, {0, y});
    if (mine) {
        // The mark is 12 lower than the row, 96 in a row of 108, which keeps it off the
        // neighbouring rows.
        UiKit::AddPanel(row, "Mine", {0, 0}, {CardWidth - 80, height - 12}, UiTheme::Highlight, 24);
    }
    UiKit::AddLabel(row, "Rank", {-480, 0}, {160, height}, std::to_string(entry.rank));
    UiKit::AddLabel(row, "Name", {-60, 0}, {680, height},
                    LocalLeaderboardScreen::Shorten(entry.userName, MaxNameCharacters), UiTheme::BodySize,
                    UiTheme::Text, Label::HAlign::Left);
    UiKit::AddLabel(row, "Score", {400, 0}, {320, height}, LocalLeaderboardScreen::GroupDigits(entry.value),
                    UiTheme::BodySize, UiTheme::Text, Label::HAlign::Right);
}

// Draws the header, up to ShownRows entries and, where needed, the player's own place below them.
void AddBoard(SceneObject& card, const LeaderboardView::Board& board, const std::string& playerId,
              const Captions& captions, const Layout& layout) {
    SceneObject& header = UiKit::AddObject(card, "Header", {0, layout.headerY});
    UiKit::AddLabel(header, "Rank", {-480, 0}, {160, layout.rowHeight}, captions.rank, UiTheme::SmallSize,
                    UiTheme::TextMuted);
    UiKit::AddLabel(header, "Name", {-60, 0}, {680, layout.rowHeight}, captions.player, UiTheme::SmallSize,
                    UiTheme::TextMuted, Label::HAlign::Left);
    UiKit::AddLabel(header, "Score", {400, 0}, {320, layout.rowHeight}, captions.score, UiTheme::SmallSize,
                    UiTheme::TextMuted, Label::HAlign::Right);
    const auto& entries = board.top;
    // There is no return here: with no entries the loop below runs zero times, and board.mine can
    // still add the player's row.
    if (board.failed || entries.empty()) {
        UiKit::AddLabel(card, "Empty", {0, 200}, {1100, 140}, board.failed ? captions.failed : captions.empty,
                        UiTheme::BodySize, UiTheme::TextMuted);
    }
    const std::size_t shown = std::min(entries.size(), LocalLeaderboardScreen::ShownRows);
    bool mineShown = false;
    for (std::size_t i = 0; i < shown; ++i) {
        // An empty player id means the player is unknown; without this test it would match entries
        // whose user id is empty.
        const bool mine = !playerId.empty() && entries[i].userId == playerId;
        mineShown = mineShown || mine;
        AddRow(card, "Row" + std::to_string(i + 1), layout.firstRowY - layout.rowHeight * static_cast<float>(i),
               layout.rowHeight, entries[i], mine);
    }
    // The player below the shown rows still sees their own place, after a gap.
    std::optional<GameServicesClient::ScoreEntry> mine = board.mine;
    // The board's own entry for the player comes first. Without one the whole list is searched,
    // beyond the shown rows too: a player at index 14 of 20 entries is found here and drawn below
    // the gap.
    if (!mine) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const GameServicesClient::ScoreEntry& e) { return e.userId == playerId; });
        if (!playerId.empty() && found != entries.end()) {
            mine = *found;
        }
    }
    // mineShown keeps a player who is already marked among the rows from appearing twice.
    if (mine && !mineShown) {
        // The gap takes the slot after the last row shown, so it moves up when the list is short.
        const float y = layout.firstRowY - layout.rowHeight * static_cast<float>(shown);
        UiKit::AddLabel(card, "Gap", {0, y}, {200, layout.rowHeight}, "…", UiTheme::BodySize, UiTheme::TextMuted);
        AddRow(card, "RowMine", y - layout.rowHeight, layout.rowHeight, *mine, true);
    }
}

} // namespace

std::string LocalLeaderboardScreen::GroupDigits(std::int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so that the lowest value does not overflow.
    std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 (six left) and i = 4 (three left); the test i > 0 prevents a leading comma
        // in 123.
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
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others count. The cut
        // always falls in front of a character's first byte and never splits one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Tested before counting, so a text of exactly the limit stays whole. With a limit of
            // 16, a seventeenth character makes the result the first 16 plus the ellipsis.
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
        // Screens are found by name among the root's children; one that is destroyed but still
        // listed is skipped.
        if (child->Name() == ObjectName && child->IsAlive()) {
            child->Destroy();
        }
    }
}

SceneObject& LocalLeaderboardScreen::Show(Engine& engine, const std::vector<GameServicesClient::ScoreEntry>& entries,
                                          const std::string& playerId, bool korean) {
    LeaderboardView view;
    view.playerId = playerId;
    view.korean = korean;
    LeaderboardView::Board board;
    board.top = entries;
    // A single board, so Build draws no tabs and uses the roomier layout.
    view.boards.push_back(std::move(board));
    return Show(engine, view);
}

SceneObject& LocalLeaderboardScreen::Show(Engine& engine, const LeaderboardView& view, std::size_t selected) {
    // Copies the view into shared ownership, because the tab handlers need it after the caller's
    // own view may be gone.
    return Build(engine, std::make_shared<const LeaderboardView>(view), selected);
}

SceneObject& LocalLeaderboardScreen::Build(Engine& engine, const std::shared_ptr<const LeaderboardView>& view,
                                           std::size_t selected) {
    // Must precede the creation below: the new screen has the same name, and a later Close would
    // remove it as well.
    Close(engine);
    const Captions captions = CaptionsIn(view->korean ? TextLanguage::Korean : TextLanguage::English);
    const Vec2 screen = engine.ScreenSize();
    const bool tabbed = view->boards.size() > 1;
    // An index out of range falls back to the first board. With no boards it is 0 as well, and the
    // empty check below keeps it from being used.
    if (selected >= view->boards.size()) {
        selected = 0;
    }
    return engine.Instantiate(
        [&](SceneObject& root) {
            // Designed on the 1440 x 2560 screen; smaller screens scale it down whole, and the
            // backdrop still covers them.
            const float scale = std::min({1.0f, screen.x / 1440, screen.y / 2560});
            // The popup is sized in unscaled units, so the division cancels the scaling. A 1080 x
            // 2400 screen gives the scale 0.75 and a size of 1440 x 3200, which shrinks back to
            // exactly the screen.
            SceneObject& popup = UiKit::AddPopup(root, "Popup", screen * (1.0f / scale), {CardWidth, CardHeight});
            popup.SetScale(scale);
            SceneObject& card = popup.FindOrThrow("Card");
            UiKit::AddImage(card, "Trophy", {-420, 860}, {140, 140}, "trophy");
            UiKit::AddLabel(card, "Title", {0, 860}, {700, 140}, captions.title, UiTheme::TitleSize);
            if (tabbed) {
                SceneObject& tabs = UiKit::AddObject(card, "Tabs", {0, 720});
                // There is room for three tabs, at x = -380, 0 and 380; being 360 wide they leave
                // 20 between them. Further boards get no tab.
                for (std::size_t i = 0; i < view->boards.size() && i < 3; ++i) {
                    const float x = (static_cast<float>(i) - 1) * 380;
                    const std::string name = std::string("Tab") + PeriodKey(view->boards[i].period);
                    // The handler holds its own reference to the view, since its click destroys
                    // the screen this button belongs to. The engine is held by plain reference and
                    // must outlive the screen.
                    UiKit::AddButton(
                        tabs, name, {x, 0}, {360, 110}, TabCaption(captions, view->boards[i].period),
                        [&engine, view, i] { LocalLeaderboardScreen::Build(engine, view, i); },
                        i == selected ? UiTheme::Primary : UiTheme::Disabled, UiTheme::SmallSize);
                }
            }
            if (!view->boards.empty()) {
                AddBoard(card, view->boards[selected], view->playerId, captions, tabbed ? Tabbed : Single);
            } else {
                UiKit::AddLabel(card, "Empty", {0, 200}, {1100, 140}, captions.empty, UiTheme::BodySize,
                                UiTheme::TextMuted);
            }
            UiKit::AddButton(card, "BtnClose", {0, -860}, {520, 150}, captions.close,
                             [&engine] { LocalLeaderboardScreen::Close(engine); });
        },
        engine.SceneRoot(), ObjectName);
}
