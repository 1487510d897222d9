#pragma once

// Kept for code written before the split: the registered messages, the command event and
// the main-window registry now have a header each.
#include "platform/command_event.h"
#include "platform/main_window.h"
#include "platform/registered_messages.h"
