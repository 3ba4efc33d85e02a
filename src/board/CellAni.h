#pragma once
// One slot of the rescued-animal gallery: the kind's picture and number, a lock while no animal
// of the kind has been rescued in this game, then the rescue count; a short highlight when it
// unlocks. Made by CellAniMgr, which names the slot object after its kind number.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sequence.h"

#include <cstdint>
#include <string>

class GameState;

class CellAni : public Component {
public:
    explicit CellAni(GameState& game) : gameState(game) {}

    static constexpr const char* FlashSequenceName = "IESetAni";
    static constexpr double FlashSeconds = 0.5;

    Handle<Label> txtRank;
    Handle<Label> txtRescue;
    Handle<Image> ImgMaxAnimal;
    Handle<SceneObject> ImgLock;
    Handle<SceneObject> ObjB1;
    Handle<SceneObject> ObjB2;
    std::int32_t Rank_ = -1;

    // Reads the kind number from the object's name, then shows the lock or the count.
    void Start() override;

    void SetResqueCnt();
    void SetImage(std::string sprite_);
    // The unlock flash: both highlights for 0.5 s.
    Sequence IESetAni();

private:
    void ShowPart(const Handle<SceneObject>& part, bool shown);

private:
    GameState& gameState;
};
