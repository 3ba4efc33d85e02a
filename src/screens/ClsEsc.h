#pragma once
// The back-key watcher of the menu scene: every frame the back key is down it runs the menu's
// back handling. The menu scene sets onBack to call ClsPlayMenu::instance->EscMode(), which
// keeps this file free of the menu's headers.

#include "screens/BackKeyWatcher.h"

class ClsEsc : public BackKeyWatcher {
public:
    ClsEsc() : BackKeyWatcher("ClsEsc::Update Error=") {}
};
