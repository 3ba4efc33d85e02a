#include "refill/ClsADMgr.h"

#include "items/ClsItemText.h"
#include "platform/Engine.h"
#include "platform/LocalDateTime.h"
#include "platform/SceneObject.h"
#include "refill/ClsAD.h"
#include "state/ClsData.h"
#include "state/Guard.h"
#include "state/GuardedSave.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
constexpr std::string_view SavePattern = "yyyyMMddHHmmss";
constexpr std::string_view ReadablePattern = "yyyy-MM-dd HH:mm:ss";
constexpr double TickSeconds = 0.5;

ClsData::ADInfoStru& Row(std::size_t i) { return ClsData::ADInfo.at(i); }

// A grant stops at the stock's limit instead of overflowing.
void AddOneItem(std::int32_t& stock) { stock = StoredRecordBounds::AddToStock(stock, 1); }

// "yyyyMMddHHmmss" rebuilt as "yyyy-MM-dd HH:mm:ss".
std::string ReadableFromSaved(const std::string& saved) {
    return saved.substr(0, 4) + "-" + saved.substr(4, 2) + "-" + saved.substr(6, 2) + " " + saved.substr(8, 2) +
           ":" + saved.substr(10, 2) + ":" + saved.substr(12, 2);
}
} // namespace

void ClsADMgr::OnCreate() { ClaimInstance(instance); }

void ClsADMgr::Start() {
    FileADInfoLoad();
    timersLoaded_ = true;
    pauset1 = LocalDateTime::Now();
    StartSequence(IfnoCheck(), "IfnoCheck");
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
        if (AdTime1 == -1) {
            AdTime1 = now; // the first tick only records the time
            return;
        }
        const double d = now - AdTime1;
        AdTime1 = now;
        for (ClsData::ADInfoStru& row : ClsData::ADInfo) {
            if (d >= CoolDownSeconds) {
                row.timeRest_ = 0;
            } else {
                row.timeRest_ = std::max(0.0f, row.timeRest_ - static_cast<float>(d));
            }
        }
    });
}

void ClsADMgr::SubtractFromPanels(double elapsed) {
    for (std::size_t i = 1; i < TimerRows; ++i) {
        ClsData::ADInfoStru& row = Row(i);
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
                throw std::runtime_error("no refill panel named " + name);
            }
            LstADScript[i] = script;
        }
    });
}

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
    switch (kind_) {
    case 1:
        BtnBonus1Click();
        return;
    case 2:
        BtnBonus2Click();
        return;
    case 3:
        BtnBonus3Click();
        return;
    case 4:
        BtnBonus4Click();
        return;
    default:
        throw std::out_of_range("no item of kind " + std::to_string(kind_));
    }
}

void ClsADMgr::BtnBonus1Click() {
    Guarded("ClsADMgr::BtnBonus1Click Error=", [] {
        AddOneItem(ClsData::ItemUse(ClsData::GamePlayTotal, 1));
        ClsItemText::instance->SetBonusText1();
    });
}

void ClsADMgr::BtnBonus2Click() {
    Guarded("ClsADMgr::BtnBonus2Click Error=", [] {
        AddOneItem(ClsData::ItemUse(ClsData::GamePlayTotal, 2));
        ClsItemText::instance->SetBonusText2();
    });
}

void ClsADMgr::BtnBonus3Click() {
    Guarded("ClsADMgr::BtnBonus3Click Error=", [] {
        AddOneItem(ClsData::ItemUse(ClsData::GamePlayTotal, 3));
        ClsItemText::instance->SetBonusText3();
    });
}

void ClsADMgr::BtnBonus4Click() {
    Guarded("ClsADMgr::BtnBonus4Click Error=", [] {
        AddOneItem(ClsData::ItemUse(ClsData::GamePlayTotal, 4));
        ClsItemText::instance->SetBonusText4();
    });
}

void ClsADMgr::FileADInfoSave() {
    GuardedSave("ClsADMgr::FileADInfoSave=", [](const SaveFiles& files) {
        Row(0).SDate = LocalDateTime::Format(LocalDateTime::Now(), SavePattern);
        files.WriteADInfo(ClsData::ADInfo);
    });
}

void ClsADMgr::FileADInfoLoad() {
    Guarded("ClsADMgr::FileADInfoLoad=", [this] {
        try {
            auto read = SaveFiles::OfGame().ReadADInfo();
            switch (read.outcome) {
            case SaveFiles::Outcome::Missing:
            case SaveFiles::Outcome::Empty:
                SetADInfoInit();
                return;
            case SaveFiles::Outcome::Failed:
                throw std::runtime_error(read.message);
            case SaveFiles::Outcome::Loaded:
                break;
            }
            if (read.value->size() < TimerRows) {
                // The panels index rows 1 to 4; a shorter table is no usable timer file.
                throw std::runtime_error("the timer file holds " + std::to_string(read.value->size()) + " rows");
            }
            ClsData::ADInfo = std::move(*read.value);
            SetAdInfoStd();
            CallADRestTime();
        } catch (...) {
            SetADInfoInit(); // fresh timers before the line is written
            throw;
        }
    });
}

void ClsADMgr::SetADInfoInit() {
    Guarded("ClsADMgr::SetADInfoInit=", [this] {
        if (ClsData::ADInfo.size() < TimerRows) {
            ClsData::ADInfo.resize(TimerRows);
        }
        for (std::size_t i = 0; i < ClsData::ADInfo.size(); ++i) {
            ClsData::ADInfo[i].Kind_ = static_cast<std::int32_t>(i);
            ClsData::ADInfo[i].timeRest_ = 0;
        }
        SetAdInfoStd();
        Row(0).timeRest_ = CoolDownSeconds;
    });
}

void ClsADMgr::SetAdInfoStd() {
    for (std::size_t i = 0; i < TimerRows; ++i) {
        Row(i).timeStd_ = CoolDownSeconds;
    }
}

void ClsADMgr::CallADRestTime() {
    const std::string saved = Row(0).SDate.value_or("");
    if (saved.size() < 14) {
        // Without a full save time rows 1 up to the second-to-last are readied; the last keeps
        // its stored time.
        for (std::size_t i = 1; i + 1 < ClsData::ADInfo.size(); ++i) {
            ClsData::ADInfo[i].timeRest_ = 0;
        }
        return;
    }
    const DateTime current =
        LocalDateTime::Parse(LocalDateTime::Format(LocalDateTime::Now(), ReadablePattern), ReadablePattern);
    const DateTime savedTime = LocalDateTime::Parse(ReadableFromSaved(saved), ReadablePattern);
    SubtractFromPanels(LocalDateTime::SecondsBetween(current, savedTime));
}
