/*
 * Compares LangSelect with the language last written on every Update, so whoever changes the
 * language need not notify anyone.
 */
#include "screens/MenuCaptions.h"

#include "state/ClsData.h"

void MenuCaptions::OnCreate() {
    if (ClaimInstance(instance)) {
        Apply();
    }
}

void MenuCaptions::Update() {
    if (ClsData::PlaySetting.LangSelect != appliedLanguage_) {
        Apply();
    }
}

// Only registers the wordings; the label keeps its text until the next Apply.
void MenuCaptions::Add(Label& label, std::string korean, std::string english) {
    captions.push_back({label.Self<Label>(), std::move(korean), std::move(english)});
}

void MenuCaptions::Apply() {
    appliedLanguage_ = ClsData::PlaySetting.LangSelect;
    const bool korean = appliedLanguage_ == 1;
    for (const Caption& caption : captions) {
        if (Label* label = caption.label.TryGet()) {
            label->text = korean ? caption.korean : caption.english;
        }
    }
}
