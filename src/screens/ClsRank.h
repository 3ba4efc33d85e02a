#pragma once
// One row of the ranking popup: rank, captions, score, rescued count, the top animal (value
// and picture, "C" before the value for the unfinished game), the date, and the rank's medal,
// background and, for ranks 1 to 3, a flower. Reads its rank from its object's name.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneObject.h"
#include "platform/time/DateTime.h"
#include "screens/ClsRankMgr.h"

class GameState;

class ClsRank : public Component {
public:
    explicit ClsRank(GameState& game) : gameState(game) {}

    Handle<Label> txtRank;
    Handle<Label> txtScore; // caption
    Handle<Label> txtScoreValue;
    Handle<Label> txtResque; // caption
    Handle<Label> txtResqueValue;
    Handle<Label> txtMaxValue;
    Handle<Label> txtTime;
    Handle<Image> ImgMaxAnimal;
    Handle<Image> ImgAvata;
    Handle<Image> ImgMedal;
    Handle<Image> ImgFlower;
    Handle<Image> ImgBg;
    // Shown on the row of the game that can be exported as a replay (the game log's game).
    Handle<SceneObject> BtnReplay;
    int rank_ = 0;

    // Captions in the current language, rank from the name, flower, medal.
    void Start() override;
    // The two captions from the current language table (again after a language switch).
    void WriteCaptions();

    // An empty row (score not above 0) clears its values; the picture keeps its content.
    void SetData(double Score_, double ResqueCnt_, int MaxValue_, DateTime Time_, const ClsRankMgr::Picture& sprite_,
                 bool isCurrPlay);
    void SetMedal();
    // The row's replay button: the game as a replay file, its name on the popup's line.
    void ReplayClick();

private:
    GameState& gameState;
};
