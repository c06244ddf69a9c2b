#pragma once

class QPushButton;
class QWidget;

// The add, modify and delete buttons of a catalogue window whose rows are entered beside the
// list (see CatalogueEditState), owned by `parent`: "BitBtn1" 新建[&N], "BitBtn2" 修改[&M]
// and "BitBtn3" 删除[&D].
void NewCatalogueButtons(QWidget *parent, QPushButton *&add, QPushButton *&modify,
                         QPushButton *&remove);
