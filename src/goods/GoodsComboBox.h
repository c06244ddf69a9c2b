#pragma once

#include "ui/DropDownComboBox.h"

// The goods windows' editable boxes whose lists are read just before they drop down.
using GoodsComboBox = DropDownComboBox;
