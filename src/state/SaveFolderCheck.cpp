/*
 * Lists the folder, looks the names up in a fixed table of save files and runs the game's reader
 * for the matching row, collecting a problem where that reader gives a message. A name without a
 * row is a problem as well. The table also holds the player's wording, so Describe looks the names
 * up again and leaves the reader's message to the log.
 */
#include "state/SaveFolderCheck.h"

#include "state/ClsData.h"
#include "state/SaveFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string_view>

namespace {

struct Kind {
    std::string_view fileName;
    std::string_view english;
    std::string_view korean;
    // The reader's message when the game cannot use the file, or empty.
    std::function<std::string(const SaveFiles&)> problem;
};

// Missing and Empty give the same empty text as Loaded, so neither stops an import.
template <class T> std::string ProblemOf(const SaveFiles::Result<T>& read) {
    return read.outcome == SaveFiles::Outcome::Failed ? read.message : std::string();
}

// A board can decode without error and still not fit the grid, so its size is compared here too. A
// read without a value falls through to ProblemOf.
std::string BoardProblem(const SaveFiles& files) {
    const auto read = files.ReadBoardImage();
    const auto positions =
        static_cast<std::size_t>(ClsData::G_PlayCols) * static_cast<std::size_t>(ClsData::G_PlayRows);
    if (read.value && read.value->size() != positions) {
        return "a board image of " + std::to_string(read.value->size()) + " positions, not " +
               std::to_string(positions);
    }
    return ProblemOf(read);
}

// Keep the array size equal to the number of rows: a left-over element would have an empty
// fileName, on which substr(1) in KindOf throws. The game log has no row, so it counts as an
// unknown file.
const std::array<Kind, 8>& Kinds() {
    static const std::array<Kind, 8> kinds{{
        {SaveFiles::PlaySettingFile, "the settings", "설정",
         [](const SaveFiles& f) { return ProblemOf(f.ReadPlaySetting()); }},
        {SaveFiles::SoundSettingFile, "the sound settings", "사운드 설정",
         [](const SaveFiles& f) { return ProblemOf(f.ReadSoundSetting()); }},
        {SaveFiles::GamePlayTotalFile, "the totals", "누적 기록",
         [](const SaveFiles& f) { return ProblemOf(f.ReadGamePlayTotal()); }},
        {SaveFiles::RankFile, "the ranking", "랭킹", [](const SaveFiles& f) { return ProblemOf(f.ReadRank()); }},
        {SaveFiles::ADInfoFile, "the item timers", "아이템 타이머",
         [](const SaveFiles& f) { return ProblemOf(f.ReadADInfo()); }},
        {SaveFiles::BoardImageFile, "the board", "게임판", BoardProblem},
        {SaveFiles::GamePlayCurrFile, "the game record", "게임 기록",
         [](const SaveFiles& f) { return ProblemOf(f.ReadGamePlayCurr()); }},
        {SaveFiles::UndoCountFile, "the undo count", "되돌리기 횟수",
         [](const SaveFiles& f) { return ProblemOf(f.ReadUndoCount()); }},
    }};
    return kinds;
}

const Kind* KindOf(std::string_view fileName) {
    const auto& kinds = Kinds();
    // Table names begin with a slash and folder entries do not, hence substr(1).
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [fileName](const Kind& kind) { return kind.fileName.substr(1) == fileName; });
    return found == kinds.end() ? nullptr : &*found;
}

} // namespace

std::vector<SaveFolderCheck::Problem> SaveFolderCheck::Check(const std::string& folder) {
    // The names are gathered before the first read, because reading a refused file puts a
    // ".refused" copy into this same folder, which could then be listed as an unknown file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const SaveFiles files(folder, false);
    std::vector<Problem> problems;
    for (const std::string& name : names) {
        const Kind* kind = KindOf(name);
        if (kind == nullptr) {
            problems.push_back({name, "not a save file of the game"});
        } else if (std::string message = kind->problem(files); !message.empty()) {
            problems.push_back({name, std::move(message)});
        }
    }
    return problems;
}

std::string SaveFolderCheck::Describe(const std::vector<Problem>& problems, bool korean) {
    std::string list;
    for (const Problem& problem : problems) {
        const Kind* kind = KindOf(problem.fileName);
        const std::string_view what = kind == nullptr ? (korean ? "알 수 없는 파일" : "an unknown file")
                                                      : (korean ? kind->korean : kind->english);
        // A bad ranking file and a stray "notes.txt" give "the ranking, an unknown file".
        if (!list.empty()) {
            list += ", ";
        }
        list += what;
    }
    if (korean) {
        return "이 저장 게임은 불러올 수 없습니다. 읽을 수 없는 부분: " + list + ". 지금 게임은 그대로 남아 있습니다.";
    }
    return "This saved game cannot be imported: " + list + " cannot be read. Your current game is kept.";
}
