#pragma once
// What the menu's cloud popup is doing, shared by the menu (which chooses the direction and
// resets both when the popup closes) and the cloud save (which sets the outcome). The numbers
// are those the two have always used for these states.

#include <cstdint>

enum class CloudOperation : std::int32_t { None = 0, Save = 1, Load = 2 };

enum class CloudOutcome : std::int32_t { Idle = 0, Confirming = 1, Succeeded = 3, Failed = 9 };
