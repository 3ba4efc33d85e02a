/*
 * Copies the selected built-in language into the shared G_Lang_S; At doesn't fill it, so
 * EnsureTable must run first.
 */
#include "screens/PlayTexts.h"

#include "screens/ClsLang.h"
#include "state/ClsData.h"

void PlayTexts::EnsureTable() {
    if (ClsData::G_Lang_S.size() >= ClsLang::TextCount) {
        return;
    }
    const auto& selected = ClsData::PlaySetting.LangSelect == 1 ? ClsLang::Korean : ClsLang::English;
    ClsData::G_Lang_S.assign(selected.begin(), selected.end());
}

const std::string& PlayTexts::At(std::size_t index) { return ClsData::G_Lang_S.at(index); }

bool PlayTexts::IsKorean() {
    EnsureTable();
    // Entry 0 alone decides, so it must differ between languages.
    return At(0) == ClsLang::Korean[0];
}
