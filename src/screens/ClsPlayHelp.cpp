/*
 * Keeps the shown page in the scene objects instead of a field: ShowOnly sets all three pages at
 * every call and ShownPage reads them back. PlayHelpWrite fills the labels separately, so turning
 * a page needs no text work. Handles without an object are skipped.
 */
#include "screens/ClsPlayHelp.h"

#include "screens/PlayTexts.h"

namespace {

void Write(const GameState& gameState, const Handle<Label>& label, TextId entry) {
    if (auto* target = label.TryGet()) {
        target->text = PlayTexts::At(gameState, entry);
    }
}

} // namespace

void ClsPlayHelp::OnCreate() { ClaimInstance(instance); }

void ClsPlayHelp::Start() { ShowImg1(); }

void ClsPlayHelp::ShowImg1() { ShowOnly(1); }
void ClsPlayHelp::ShowImg2() { ShowOnly(2); }
void ClsPlayHelp::ShowImg3() { ShowOnly(3); }

void ClsPlayHelp::ShowOnly(int page) {
    // The array order is the page order: for page 2 the loop hides index 0, shows index 1 (1 + 1
    // == 2) and hides index 2.
    const Handle<SceneObject>* pages[] = {&ImgHelp1, &ImgHelp2, &ImgHelp3};
    for (int i = 0; i < 3; ++i) {
        if (auto* object = pages[i]->TryGet()) {
            object->SetShown(i + 1 == page);
        }
    }
}

int ClsPlayHelp::ShownPage() const {
    const Handle<SceneObject>* pages[] = {&ImgHelp1, &ImgHelp2, &ImgHelp3};
    for (int i = 0; i < 3; ++i) {
        if (auto* object = pages[i]->TryGet(); object != nullptr && object->IsShown()) {
            return i + 1;
        }
    }
    return 0;
}

void ClsPlayHelp::PlayHelpWrite() {
    // Comes first because each Write below reads its text through PlayTexts.
    PlayTexts::EnsureTable(gameState);
    Write(gameState, txtH1Desc, TextId::HelpDrop);
    Write(gameState, txtH2Desc1, TextId::HelpMerge);
    Write(gameState, txtH2Desc2, TextId::HelpUnfreeze);
    Write(gameState, txtH3Desc01, TextId::HelpItems);
    Write(gameState, txtH3Desc02, TextId::HelpItemUses);
    Write(gameState, txtH3Desc1, TextId::NextAnimalChangeDescription);
    Write(gameState, txtH3Desc2, TextId::AnimalUpDescription);
    Write(gameState, txtH3Desc3, TextId::AnimalDownDescription);
    Write(gameState, txtH3Desc4, TextId::AnimalExchangeDescription);
}
