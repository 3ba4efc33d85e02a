/*
 * Keeps the cool-downs of the refill panels and grants their items. While the game runs, a
 * repeating tick subtracts engine time from the rows of the timer table; time spent paused or
 * closed is subtracted from the difference of two wall-clock times. Row 0 carries the time of the
 * last save and rows 1 to 4 belong to the panels. Start loads the table before it lets pause,
 * resume and quit touch it, and each save stamps row 0 so that the next load can work out the
 * absence.
 */
#include "refill/ClsADMgr.h"

#include "items/ClsItemText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/time/LocalDateTime.h"
#include "refill/ClsAD.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/GuardedSave.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {
// Gives 14 digits; the length test in CallADRestTime and the offsets in ReadableFromSaved depend
// on this layout.
constexpr std::string_view SavePattern = "yyyyMMddHHmmss";
constexpr std::string_view ReadablePattern = "yyyy-MM-dd HH:mm:ss";
constexpr double TickSeconds = 0.5;

ADInfoStru& Row(GameState& gameState, std::size_t i) { return gameState.ADInfo.at(i); }

// A grant stops at the stock's limit instead of overflowing.
void AddOneItem(std::int32_t& stock) { stock = StoredRecordBounds::AddToStock(stock, 1); }

// The grant of one item of a kind (its stock is ClsData::ItemUse of the totals): the routine's log
// prefix and the counter that shows (and stores) it.
struct Grant {
    const char* routine;
    void (ClsItemText::*showCounter)();
};
// Ordered by kind: BtnBonusClick takes entry kind - 1, so the order must not change.
constexpr std::array<Grant, 4> Grants = {{
    {"ClsADMgr::BtnBonus1Click Error=", &ClsItemText::SetBonusText1},
    {"ClsADMgr::BtnBonus2Click Error=", &ClsItemText::SetBonusText2},
    {"ClsADMgr::BtnBonus3Click Error=", &ClsItemText::SetBonusText3},
    {"ClsADMgr::BtnBonus4Click Error=", &ClsItemText::SetBonusText4},
}};

// "yyyyMMddHHmmss" rebuilt as "yyyy-MM-dd HH:mm:ss".
std::string ReadableFromSaved(const std::string& saved) {
    // Needs all 14 digits, which CallADRestTime checks first. The last six, 094500, become
    // 09:45:00.
    return saved.substr(0, 4) + "-" + saved.substr(4, 2) + "-" + saved.substr(6, 2) + " " + saved.substr(8, 2) + ":" +
           saved.substr(10, 2) + ":" + saved.substr(12, 2);
}
} // namespace

void ClsADMgr::OnCreate() { ClaimInstance(instance); }

void ClsADMgr::Start() {
    FileADInfoLoad();
    // Set only after the load: a pause or quit before it would otherwise save a table that was
    // never read over the stored one.
    timersLoaded_ = true;
    pauset1 = LocalDateTime::Now();
    StartSequence(IfnoCheck(), "IfnoCheck");
    // The manager outlives a scene change, and the tick with it; the panels are looked up by name
    // in FindAdScript.
    Owner().KeepAcrossScenes();
}

void ClsADMgr::OnPause() {
    if (timersLoaded_) {
        OnApplicationPause(true);
    }
}

void ClsADMgr::OnResume() {
    // Before the load the next start's correction (from the saved time) covers the absence.
    if (timersLoaded_) {
        OnApplicationPause(false);
    }
}

void ClsADMgr::OnQuit() {
    if (timersLoaded_) {
        FileADInfoSave();
    }
}

Sequence ClsADMgr::IfnoCheck() {
    for (;;) {
        CalCheckAD();
        co_await WaitSeconds(TickSeconds);
    }
}

void ClsADMgr::CalCheckAD() {
    Guarded("ClsADMgr::CalCheckAD Error=", [this] {
        const double now = GetEngine().Time();
        // -1 means that no tick has been recorded, so there is no interval to subtract yet.
        if (AdTime1 == -1) {
            AdTime1 = now; // the first tick only records the time
            return;
        }
        // Uses the time that really passed and not TickSeconds, so a late tick loses nothing. From
        // 10.0 to 10.5 a rest of 30 falls to 29.5, and one of 0.3 stops at 0.
        const double d = now - AdTime1;
        AdTime1 = now;
        for (ADInfoStru& row : gameState.ADInfo) {
            if (d >= CoolDownSeconds) {
                row.timeRest_ = 0;
            } else {
                row.timeRest_ = std::max(0.0f, row.timeRest_ - static_cast<float>(d));
            }
        }
    });
}

void ClsADMgr::SubtractFromPanels(double elapsed) {
    // Starts at 1 because row 0 belongs to no panel. With a rest of 100, an `elapsed` of 40 leaves
    // 60, while -40 would give 140 and is held to timeStd_, which must therefore be set before
    // this runs.
    for (std::size_t i = 1; i < TimerRows; ++i) {
        ADInfoStru& row = Row(gameState, i);
        if (elapsed >= CoolDownSeconds) {
            row.timeRest_ = 0;
        } else {
            // The times are local wall-clock text, so a clock set back (by hand, a daylight-saving
            // change, a flight west) gives a negative `elapsed`; no cool-down grows past its length.
            row.timeRest_ = std::max(0.0f, std::min(row.timeRest_ - static_cast<float>(elapsed), row.timeStd_));
        }
    }
}

void ClsADMgr::OnApplicationPause(bool pauseStatus) {
    Guarded("ClsADMgr::OnApplicationPause Error=", [this, pauseStatus] {
        const DateTime now = LocalDateTime::Now();
        if (pauseStatus) {
            // Remembers when the pause began for the subtraction on resume; the save covers a game
            // that ends while paused, as the next load then corrects from the file.
            pauset1 = now;
            FileADInfoSave();
            return;
        }
        pauset2 = now;
        SubtractFromPanels(LocalDateTime::SecondsBetween(pauset2, pauset1));
    });
}

void ClsADMgr::FindAdScript() {
    Guarded("ClsADMgr::FindAdScript=", [this] {
        for (std::size_t i = 0; i < LstADScript.size(); ++i) {
            const std::string name = "TADItem" + std::to_string(i);
            SceneObject* panel = GetEngine().FindObject(name);
            Handle<ClsAD> script = panel != nullptr ? panel->GetHandle<ClsAD>() : Handle<ClsAD>();
            if (!script) {
                // Panels found before the missing one stay in the list; the later entries keep
                // what they held.
                throw std::runtime_error("no refill panel named " + name);
            }
            LstADScript[i] = script;
        }
    });
}

// FindAdScript must have filled the list before this and SetAD2, since both go through every
// entry.
void ClsADMgr::SetAD1() {
    Guarded("ClsADMgr::SetAD=", [this] {
        for (const Handle<ClsAD>& panel : LstADScript) {
            panel->SetAD1();
        }
    });
}

void ClsADMgr::SetAD2() {
    Guarded("ClsADMgr::SetAD=", [this] {
        for (const Handle<ClsAD>& panel : LstADScript) {
            panel->SetAD2();
        }
    });
}

void ClsADMgr::BtnBonusClick(int kind_) {
    // Checked outside Guarded, so a wrong kind reaches the caller as an exception and no stock
    // changes.
    if (kind_ < 1 || kind_ > static_cast<int>(Grants.size())) {
        throw std::out_of_range("no item of kind " + std::to_string(kind_));
    }
    const Grant& grant = Grants.at(static_cast<std::size_t>(kind_ - 1));
    Guarded(grant.routine, [this, &grant, kind_] {
        // The stock is raised first, because the counter called next shows and stores the new
        // number.
        AddOneItem(ItemUse(gameState.GamePlayTotal, kind_));
        ((*ClsItemText::instance).*grant.showCounter)();
    });
}

void ClsADMgr::BtnBonus1Click() { BtnBonusClick(1); }
void ClsADMgr::BtnBonus2Click() { BtnBonusClick(2); }
void ClsADMgr::BtnBonus3Click() { BtnBonusClick(3); }
void ClsADMgr::BtnBonus4Click() { BtnBonusClick(4); }

void ClsADMgr::FileADInfoSave() {
    GuardedSave(gameState, "ClsADMgr::FileADInfoSave=", [this](const SaveFiles& files) {
        // Stamped in the same step that writes the rows, so the saved time and the remaining times
        // belong together.
        Row(gameState, 0).SDate = LocalDateTime::Format(LocalDateTime::Now(), SavePattern);
        files.WriteADInfo(gameState.ADInfo);
    });
}

void ClsADMgr::FileADInfoLoad() {
    static constexpr std::string_view Prefix = "ClsADMgr::FileADInfoLoad=";
    GuardedLoad(
        Prefix, [this] { return SaveFiles::OfGame(gameState).ReadADInfo(); },
        [this](std::vector<ADInfoStru> stored) {
            if (stored.size() < TimerRows) {
                // The panels index rows 1 to 4; a shorter table is no usable timer file.
                throw std::runtime_error("the timer file holds " + std::to_string(stored.size()) + " rows");
            }
            std::string corrected;
            for (std::size_t i = 0; i < stored.size(); ++i) {
                // The bounding corrects the row in place and returns a text when there is
                // something to report; the texts are joined into one log line, as in "row 2: ...;
                // row 4: ...".
                const std::string row = StoredRecordBounds::BoundTimerRow(stored[i]);
                if (!row.empty()) {
                    corrected += (corrected.empty() ? "row " : "; row ") + std::to_string(i) + ": " + row;
                }
            }
            LogCorrection(Prefix, corrected);
            // The game's table is replaced only after the size check and the bounding, so a file
            // refused above leaves it untouched.
            gameState.ADInfo = std::move(stored);
            // Must come before CallADRestTime, which limits each rest to timeStd_.
            SetAdInfoStd();
            CallADRestTime();
        },
        [this] { SetADInfoInit(); });
}

void ClsADMgr::SetADInfoInit() {
    Guarded("ClsADMgr::SetADInfoInit=", [this] {
        // Only grows the table, so that the fixed row numbers used elsewhere exist; further rows
        // are kept and reset too.
        if (gameState.ADInfo.size() < TimerRows) {
            gameState.ADInfo.resize(TimerRows);
        }
        for (std::size_t i = 0; i < gameState.ADInfo.size(); ++i) {
            gameState.ADInfo[i].Kind_ = static_cast<std::int32_t>(i);
            gameState.ADInfo[i].timeRest_ = 0;
        }
        SetAdInfoStd();
        // Comes after the loop that cleared every row: the panels start ready, row 0 with a full
        // time.
        Row(gameState, 0).timeRest_ = CoolDownSeconds;
    });
}

void ClsADMgr::SetAdInfoStd() {
    for (std::size_t i = 0; i < TimerRows; ++i) {
        Row(gameState, i).timeStd_ = CoolDownSeconds;
    }
}

void ClsADMgr::CallADRestTime() {
    const std::string saved = Row(gameState, 0).SDate.value_or("");
    // A shorter text would leave ReadableFromSaved with missing fields or a position past its end.
    if (saved.size() < 14) {
        // Without a full save time rows 1 up to the second-to-last are readied; the last keeps
        // its stored time.
        for (std::size_t i = 1; i + 1 < gameState.ADInfo.size(); ++i) {
            gameState.ADInfo[i].timeRest_ = 0;
        }
        return;
    }
    // Formatting and parsing the present time cuts it to whole seconds, like the saved one. Saved
    // at 09:45:00 and loaded at 09:46:30, 90 seconds are subtracted, and a rest of 120 becomes 30
    // if the full cool-down is longer than 90.
    const DateTime current =
        LocalDateTime::Parse(LocalDateTime::Format(LocalDateTime::Now(), ReadablePattern), ReadablePattern);
    const DateTime savedTime = LocalDateTime::Parse(ReadableFromSaved(saved), ReadablePattern);
    SubtractFromPanels(LocalDateTime::SecondsBetween(current, savedTime));
}
