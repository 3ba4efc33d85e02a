/*
 * Keeps one gallery slot in step with its kind's rescue count. Start takes the kind from the
 * object's name, which must therefore begin with a number, and SetResqueCnt picks the lock or the
 * count, starting the flash when a locked slot opens.
 */
#include "board/CellAni.h"

#include "state/DisplayFormat.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <string>

void CellAni::Start() {
    Guarded("CellAni::Start Error=", [this] {
        txtRank->text = Owner().Name();
        Rank_ = std::stoi(Owner().Name());
        SetResqueCnt();
    });
}

void CellAni::SetResqueCnt() {
    Guarded("CellAni::SetResqueCnt Error=", [this] {
        const double count =
            Rank_ < 1 ? 0.0 : gameState.GamePlayCurr.PlayRescueCount_.value().at(static_cast<std::size_t>(Rank_ - 1));
        Label& rescue = *txtRescue;
        if (!(count > 0)) {
            ShowPart(ImgLock, true);
            rescue.text.clear();
            return;
        }
        // Empty text doubles as the locked mark, so it is read before being overwritten: a count
        // going from 0 to 1 flashes, from 1 to 2 does not.
        const bool unlocksNow = rescue.text.empty();
        ShowPart(ImgLock, false);
        rescue.text = DisplayFormat::Grouped(count);
        if (unlocksNow) {
            StopSequence(FlashSequenceName);
            StartSequence(IESetAni(), FlashSequenceName);
        }
    });
}

void CellAni::SetImage(std::string sprite_) {
    Guarded("CellAni::SetImage Error=", [&] { ImgMaxAnimal->picture = sprite_; });
}

Sequence CellAni::IESetAni() {
    ShowPart(ObjB1, true);
    ShowPart(ObjB2, true);
    co_await WaitSeconds(FlashSeconds);
    ShowPart(ObjB1, false);
    ShowPart(ObjB2, false);
}

void CellAni::ShowPart(const Handle<SceneObject>& part, bool shown) {
    if (auto* object = part.TryGet()) {
        object->SetShown(shown);
    }
}
