#pragma once

class QLineEdit;

// A text box whose placeholder is wider than the box shows the placeholder as its tool tip,
// so a cut hint can still be read. Boxes with a tool tip of their own keep it.

// Watches every text box of the application from now on (the programs call it at start).
void InstallPlaceholderTips();

// Brings the tool tip of `box` in line with its placeholder and width now.
void UpdatePlaceholderTip(QLineEdit *box);
