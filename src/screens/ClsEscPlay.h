#pragma once
// The back-key watcher of the play scene. The play screen ignores the back key: its popups stay
// as they are and the game goes on, so onBack stays empty unless the play scene sets it.

#include "screens/BackKeyWatcher.h"

class ClsEscPlay : public BackKeyWatcher {
public:
    ClsEscPlay() : BackKeyWatcher("ClsEscPlay::Update Error=") {}
};
