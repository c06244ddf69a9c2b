#pragma once

#include "intake/staging/CapturedOrderStaging.h"

class QLabel;
class QProgressBar;

// A flagging pass shown in a window: its texts in `label` (repainted at once) and its position
// in `bar`, letting the window's events run at every step.
FlagProgress FlagProgressShownIn(QLabel *label, QProgressBar *bar);
