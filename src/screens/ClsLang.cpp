/*
 * Fills the shared text table ClsData::G_Lang_S from one of two fixed tables. LoadLangData copies
 * both into vectors, sizes the shared table to match and lets SetL copy the selected language over
 * it. Readers go by index alone, so a text must keep the same position in both languages.
 */
#include "screens/ClsLang.h"

#include "state/ClsData.h"

// ClsAD reads titles at kind + 2 and descriptions at kind + 6: kind 1 uses entries 3 and 7, kind 4
// uses 6 and 10.
const std::array<const char*, ClsLang::TextCount> ClsLang::English = {
    "Score",
    "Rescued",
    "Total Rescued",
    "Next Animal Change",
    "Animal UP",
    "Animal Down",
    "Animal Position Change",
    "Next animal Change.",
    "Click cell to Upgrade the cell's animal.",
    "Click cell to Downgrade the cell's animal.",
    "Adjacency Cells Animals with Exchange ",
    "* Click the cell of box 1, the animal of box 2 comes down to box line 1.",
    "* Descending animal is the same as the animal of the adjacent cell, the animal is terminated from the "
    "freezing state and is converted to the upper animal.",
    "* In this way, Disengage all animals from freezing.",
    "* You can use 4 items during game.",
    "* Items can be used up to 4 times for each Play.",
};

const std::array<const char*, ClsLang::TextCount> ClsLang::Korean = {
    "점수",
    "구출동물수",
    "전체 구출동물수",
    "다음동물 변경",
    "동물 업그레이드",
    "동물 다운그래이드",
    "동물 위치 교환",
    "다음에 나올 동물을 변경합니다.",
    "Cell을 Click하면 해당 Cell의 동물이 업그레이드 됩니다",
    "Cell을 Click하면 해당 Cell의 동물이 다운그레이드 됩니다",
    "인접한 Cell과 동물을 교환할수있습니다",
    "* 1번 Box의 Cell을 Click하면 2번 Box의 동물이 1번 Box 줄로 내려옵니다.",
    "* 내려온 동물이 인접한 Cell의 동물과 같으면 해당동물은 냉동상태에서 해지되며 상위동물로 변경됩니다.",
    "* 이와같은 방법으로 모든 동물을 냉동상태에서 해제합니다.",
    "* 게임중에는 4가지의 Item을 사용할수있습니다.",
    "* Item은 매 Play시마다 4번씩 사용할수 있습니다.",
};

void ClsLang::OnCreate() { ClaimInstance(instance); }

void ClsLang::Start() { LoadLangData(); }

void ClsLang::LoadLangData() {
    Lang_E.assign(English.begin(), English.end());
    Lang_K.assign(Korean.begin(), Korean.end());
    // A new array each time: the old one is replaced, never edited.
    ClsData::G_Lang_S = std::vector<std::string>(Lang_K.size());
    SetL();
}

void ClsLang::SetL() {
    const std::vector<std::string>& selected = ClsData::PlaySetting.LangSelect == 1 ? Lang_K : Lang_E;
    // Goes by the shared table's present length, so SetL alone on an empty table copies nothing.
    for (std::size_t i = 0; i < ClsData::G_Lang_S.size(); ++i) {
        ClsData::G_Lang_S[i] = selected.at(i);
    }
}
