/*
 * Writes captions by looking up each TextId in one language and remembers the LangSelect value it
 * used, so Update rewrites the labels only once that value has changed.
 */
#include "screens/MenuCaptions.h"

#include "state/GameState.h"
#include "state/TextTable.h"

void MenuCaptions::OnCreate() {
    if (ClaimInstance(instance)) {
        Apply();
    }
}

void MenuCaptions::Update() {
    if (gameState.PlaySetting.LangSelect != appliedLanguage_) {
        Apply();
    }
}

void MenuCaptions::Add(Label& label, TextId text, std::string suffix) {
    captions.push_back({label.Self<Label>(), text, std::move(suffix)});
}

void MenuCaptions::Apply() {
    appliedLanguage_ = gameState.PlaySetting.LangSelect;
    const TextLanguage language = TextTable::Of(appliedLanguage_);
    for (const Caption& caption : captions) {
        // A handle that yields no label is skipped; its entry stays in the list.
        if (Label* label = caption.label.TryGet()) {
            label->text = std::string(TextTable::Get(caption.text, language)) + caption.suffix;
        }
    }
}
